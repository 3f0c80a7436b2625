// The program against a server of its own that is hung (SIGSTOP: connections are accepted and
// never answered), killed (SIGKILL) and started again:
//  - the window is never frozen for more than about a second per click, the clerk sees one message
//    per action, and the first action after the server is back works by itself;
//  - killed again and again in the middle of the desks' saves, the server comes back with every
//    save wholly there or wholly absent, and the desks carry on by reconnecting.
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "lists/vl_dashboard.h"
#include "signin/vl_login.h"
#include "app/captions.h"
#include "data/formatting.h"
#include "stay/vl_booking.h"
#include "stay/invariants.h"
#include "support/privateserver.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include "support/workstations.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <csignal>
#include <random>
#include <thread>

class TestServerFaults : public QObject {
    Q_OBJECT
    PrivateServer *server = nullptr;
    TestDatabase *db = nullptr;

    static QStringList counters(const VL_Dashboard *d)
    {
        return {d->L_Booking->text(), d->L_TBooking->text(), d->L_Checkin->text(), d->L_Checkout->text(),
                d->L_Cor->text()};
    }
    QSqlDatabase checker()
    {
        QSqlDatabase c = Connection::openSeparate(QStringLiteral("faults_checker"));
        return c;
    }

private slots:
    void initTestCase()
    {
        server = new PrivateServer(QStringLiteral("faults_%1").arg(QCoreApplication::applicationPid()), true);
        QVERIFY2(server->ok(), qPrintable(server->error()));
        server->useHere();
        db = new TestDatabase(QStringLiteral("faults"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase()
    {
        delete db;
        if (QSqlDatabase::contains(QStringLiteral("faults_checker")))
            QSqlDatabase::database(QStringLiteral("faults_checker"), false).close();
        delete server;
    }

    // Each row: how the server fails, and how it comes back.
    void windowStaysResponsive_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("recovery");
        QTest::newRow("hung (SIGSTOP)") << int(SIGSTOP) << int(SIGCONT);
        QTest::newRow("gone (SIGKILL)") << int(SIGKILL) << 0;
    }
    void windowStaysResponsive()
    {
        QFETCH(int, fault);
        QFETCH(int, recovery);
        QVERIFY(db->reset(true));
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        w.vlHeader->B_Dash_Click();
        const QStringList before = counters(w.vlDashboard);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));

        QVERIFY(server->signal(fault));
        // Whatever happens below, a hung server is let go again at the end.
        struct Resume {
            PrivateServer *server;
            ~Resume() { server->signal(SIGCONT); }
        } resume{server};
        // Clicks of the bar's dashboard button (five counters and the list) and of the list's
        // refresh, with the server gone: each is over in about a second, with one message.
        const std::function<void()> actions[] = {
            [&] { w.vlHeader->B_Dash_Click(); },
            [&] { TestScreens::click(w.vlDashboard->B_Ref); },
            [&] { w.vlHeader->B_Dash_Click(); },
        };
        qint64 longest = 0;
        for (const auto &act : actions) {
            dialogs.clear();
            QElapsedTimer t;
            t.start();
            act();
            longest = std::max(longest, t.elapsed());
            QVERIFY2(dialogs.shown.size() == 1, qPrintable(dialogs.texts().join(" | ")));
            QVERIFY(!dialogs.lastText().isEmpty());
            QTest::qWait(20);   // back in the event loop: the next click is a new action
        }
        qInfo("longest freeze with the server %s: %lld ms", QTest::currentDataTag(), longest);
        QVERIFY2(longest < 1500, qPrintable(QStringLiteral("%1 ms").arg(longest)));

        // The server comes back; the next click works without any help.
        if (recovery)
            QVERIFY(server->signal(recovery));
        else
            QVERIFY2(server->start(), qPrintable(server->error()));
        dialogs.clear();
        w.vlHeader->B_Dash_Click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(counters(w.vlDashboard), before);
    }

    // The server hangs (or dies) in the middle of a dashboard action: that action is over in about
    // a second with one message. Once the server is back, the next actions work by themselves
    // with no message, whichever way the clerk reloads: the refresh button reloads only the list,
    // and must not keep using the connection the driver gave up on.
    void backAfterTheServerReturns_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("recovery");
        QTest::addColumn<bool>("hitByRefresh");   // else by the dashboard button
        QTest::addColumn<bool>("backByRefresh");
        QTest::newRow("hung in a refresh, then refresh") << int(SIGSTOP) << int(SIGCONT) << true << true;
        QTest::newRow("hung in a refresh, then the button") << int(SIGSTOP) << int(SIGCONT) << true << false;
        QTest::newRow("hung in the button, then refresh") << int(SIGSTOP) << int(SIGCONT) << false << true;
        QTest::newRow("killed in a refresh, then refresh") << int(SIGKILL) << 0 << true << true;
    }
    void backAfterTheServerReturns()
    {
        QFETCH(int, fault);
        QFETCH(int, recovery);
        QFETCH(bool, hitByRefresh);
        QFETCH(bool, backByRefresh);
        QVERIFY(db->reset(true));
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        VL_Dashboard *d = w.vlDashboard;
        w.vlHeader->B_Dash_Click();
        const QStringList before = counters(d);
        const QString pageBefore = d->L_TotalPage->text();
        const int rowsBefore = d->Db_Checkin->rowCount();
        QVERIFY(!pageBefore.isEmpty());
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        auto act = [&](bool refresh) {
            if (refresh)
                TestScreens::click(d->B_Ref);
            else
                w.vlHeader->B_Dash_Click();
        };

        QVERIFY(server->signal(fault));
        struct Resume {
            PrivateServer *server;
            ~Resume() { server->signal(SIGCONT); }
        } resume{server};
        QElapsedTimer t;
        t.start();
        act(hitByRefresh);
        const qint64 frozen = t.elapsed();
        QVERIFY2(frozen < 1500, qPrintable(QStringLiteral("%1 ms").arg(frozen)));
        QVERIFY2(dialogs.shown.size() == 1, qPrintable(dialogs.texts().join(" | ")));
        QTest::qWait(20);   // back in the event loop: the next click is a new action

        if (recovery)
            QVERIFY(server->signal(recovery));
        else
            QVERIFY2(server->start(), qPrintable(server->error()));
        for (int attempt = 1; attempt <= 2; ++attempt) {
            dialogs.clear();
            act(backByRefresh);
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(QStringLiteral("try %1: %2").arg(attempt).arg(dialogs.texts().join(" | "))));
            QCOMPARE(d->L_TotalPage->text(), pageBefore);
            QCOMPARE(d->Db_Checkin->rowCount(), rowsBefore);
            QTest::qWait(20);
        }
        w.vlHeader->B_Dash_Click();
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QCOMPARE(counters(d), before);
    }

    // A walk-in saved from the stay screen while the server is hung or gone: one message, the
    // window back within about a second, nothing stored and the screen kept as typed; once the
    // server is back the same click stores the stay.
    void saveWithTheServerGone_data() { windowStaysResponsive_data(); }
    void saveWithTheServerGone()
    {
        QFETCH(int, fault);
        QFETCH(int, recovery);
        QVERIFY(db->reset(true));
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Ayu"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        const QString bookNo = b->L_BookNo->text();
        b->L_CustId->setText(QStringLiteral("7"));
        b->T_Name->setText(QStringLiteral("Ms Dewi Anggraini"));
        b->T_TypeR->setOnly(QStringLiteral("Standard"), 1);
        b->L_RoomId->setText(QStringLiteral("1"));
        b->T_NoR->setOnly(QStringLiteral("102"), 2);
        b->L_RoomAssignId->setText(QStringLiteral("2"));
        b->T_Adul->setText(QStringLiteral("2"));
        b->T_Chil->setText(QStringLiteral("0"));
        b->T_HargaR->setText(FormatCurrencyIDR(450000));
        b->L_Idbreak->setText(QStringLiteral("0"));
        b->T_TotalR->setText(FormatCurrencyIDR(450000));
        b->B_AddRoom->show();
        dialogs.answer(true);
        TestScreens::click(b->B_AddRoom);
        b->T_Payment_DropDown();
        b->T_Payment->setCurrentIndex(b->T_Payment->findText(QStringLiteral("Cash Payment")));
        b->T_Payment_Click();
        b->T_Charge->setText(QStringLiteral("0"));
        b->T_Bayar->setText(QStringLiteral("Rp 450,000.00"));
        TestScreens::click(b->B_RefPayment);
        QVERIFY(b->Fr_BCheckin->isVisible());

        QVERIFY(server->signal(fault));
        struct Resume {
            PrivateServer *server;
            ~Resume() { server->signal(SIGCONT); }
        } resume{server};
        dialogs.clear();
        dialogs.answer(true);
        QElapsedTimer t;
        t.start();
        TestScreens::click(b->B_CheckIn);
        const qint64 frozen = t.elapsed();
        qInfo("check-in click with the server %s: %lld ms, %d message(s): %s", QTest::currentDataTag(), frozen,
              int(dialogs.shown.size()), qPrintable(dialogs.texts().join(" | ")));
        QVERIFY2(dialogs.shown.size() == 1, qPrintable(dialogs.texts().join(" | ")));
        QVERIFY2(frozen < 2500, qPrintable(QStringLiteral("%1 ms").arg(frozen)));
        QVERIFY(b->isVisible());
        QCOMPARE(b->T_Bayar->text(), QStringLiteral("Rp 450,000.00"));
        QTest::qWait(20);   // back in the event loop: the next click is a new action

        if (recovery)
            QVERIFY(server->signal(recovery));
        else
            QVERIFY2(server->start(), qPrintable(server->error()));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?"), {bookNo}),
                 qint64(0));
        dialogs.clear();
        dialogs.answer(true);
        TestScreens::click(b->B_CheckIn);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Direct Check In Sucess")});
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?"), {bookNo}),
                 qint64(1));
    }

    // Twenty kills at random moments while four desks save, each followed by a restart; then the
    // whole database is checked.
    void killedMidSaveLeavesNoHalfSave()
    {
        QVERIFY(db->reset(true));
        QVERIFY(Workstations::addRooms(db->admin(), 24));
        bool ok = false;
        const Invariants::Baseline baseline = Invariants::snapshot(checker(), &ok);
        QVERIFY(ok);
        std::atomic<bool> stop{false};
        Workstations::Options options;
        options.desks = 4;
        options.seconds = 600;
        options.seed = 20;
        options.stop = &stop;
        Workstations::Report report;
        std::thread desks([&] { report = Workstations::run(options); });
        std::mt19937 rng(20);
        constexpr int kKills = 20;
        int kills = 0;
        for (int i = 0; i < kKills; ++i) {
            QTest::qWait(std::uniform_int_distribution<int>(150, 700)(rng));
            if (server->signal(SIGKILL))
                ++kills;
            QTest::qWait(100);
            if (!server->start()) {
                qWarning("the server did not start again: %s", qPrintable(server->error()));
                break;
            }
        }
        QTest::qWait(1000);
        stop = true;
        desks.join();
        QCOMPARE(kills, kKills);

        QSqlDatabase c = checker();
        QVERIFY(c.isOpen());
        const QVector<Invariants::Violation> violations = Invariants::check(c, baseline);
        int lost = 0, storedWhole = 0;
        QStringList lostNumbers;
        for (const QString &bookNo : report.savedNewStays) {
            const qint64 n = Sql::count(c, QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?"), {bookNo});
            if (n != 1) {
                ++lost;
                lostNumbers << bookNo + '=' + QString::number(n);
            }
        }
        for (const QString &bookNo : report.failedNewStays)
            storedWhole += Sql::count(c, QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?"), {bookNo}) == 1;
        qInfo().noquote() << "\n" << report.table();
        qInfo("kills %d; actions completed %d; actions failed by the kills %d; new stays saved %lld (lost after "
              "restart %d); new stays whose save failed %lld: rolled back %lld, committed whole before the "
              "reply was lost %d; stays left open %d; violations %lld",
              kills, report.done(), report.failed(), qint64(report.savedNewStays.size()), lost,
              qint64(report.failedNewStays.size()), qint64(report.failedNewStays.size() - storedWhole), storedWhole,
              report.cleanupsLeft, qint64(violations.size()));
        QVERIFY2(violations.isEmpty(), qPrintable(Invariants::describe(violations)));
        // A desk told that a stay was stored must find it after any number of restarts.
        QVERIFY2(lost == 0, qPrintable(QStringLiteral("reported stored but absent after the restarts: ")
                                       + lostNumbers.join(' ')));
        QCOMPARE(report.cleanupsLeft, 0);
        QVERIFY(report.failed() > 0);   // the kills did land in the middle of work
        QVERIFY(report.done() > 0);
    }
};

QTEST_MAIN(TestServerFaults)
#include "test_serverfaults.moc"
