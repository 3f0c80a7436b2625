// How many round trips to the server the window waits for in the main list actions, counted by a
// relay on loopback between the program and the server (tests/support/roundtripproxy.h). Across
// the hotel's network every round trip is a wait of its own (up to tens of milliseconds from an
// annexe or a hosted server), so each action has a limit here: a change that adds a statement or
// a check to one of them fails this test, and must either find another way or raise the limit
// knowingly.
#include "app/velmora.h"
#include "app/vl_header.h"
#include "common/pagedlist.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_pending.h"
#include "lists/vl_statusroom.h"
#include "support/desk.h"
#include "support/roundtripproxy.h"
#include "support/screens.h"
#include "support/testdb.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <functional>

class TestRoundTrips : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    RoundTripProxy *relay = nullptr;
    Velmora *w = nullptr;

    // Stays of every list, more than a page of each: in the house (dashboard), reservations
    // (booking list), checked out with nothing paid (pending).
    void addStays(const QString &status, int n, int first)
    {
        for (int id = first; id < first + n; ++id) {
            const QString number = QString::number(id).rightJustified(8, '0');
            db->exec(QStringLiteral("INSERT INTO customerinfo(customerid,customernumber,firstname,cust_phone) VALUES (?,?,?,?)"),
                     {id, QString::number(id).rightJustified(4, '0'), QStringLiteral("Sari %1").arg(id),
                      QStringLiteral("0811%1").arg(id)});
            db->exec(QStringLiteral(
                         "INSERT INTO booked_info(bookedid,booking_number,roomid,room_no,total_price,paid_amount,"
                         "full_guest_name,checkindate,checkoutdate,cutomerid,bookingstatus) "
                         "VALUES (?,?,1,?,'500000','0',?,'2025-03-22 14:00:00','2025-03-25 12:00:00',?,?)"),
                     {id, number, QString::number(100 + id % 50), QStringLiteral("Ms Sari %1").arg(id), QString::number(id),
                      status});
            db->exec(QStringLiteral("INSERT INTO booked_details(bookedid) VALUES (?)"), {id});
        }
    }

    // The action named, run once as the clerk does it; prepare is what comes before it (not counted).
    struct Action {
        std::function<void()> prepare;
        std::function<void()> run;
        std::function<bool()> done;   // the action showed what it should
    };
    Action action(const QString &name)
    {
        VL_Header *bar = w->vlHeader;
        VL_Dashboard *d = w->vlDashboard;
        VL_BookingList *b = w->vlBookingList;
        VL_Pending *p = w->vlPending;
        auto dashboard = [=] { bar->enableBar(); bar->B_Dash_Click(); };
        auto filled = [](QTableWidget *grid) { return grid->item(0, 1) && !grid->item(0, 1)->text().isEmpty(); };
        if (name == QLatin1String("dashboard open"))
            return {[=] { bar->enableBar(); }, [=] { bar->B_Dash_Click(); },
                    [=] {
                        return d->L_Checkin->text().toLongLong()
                                == db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE bookingstatus = '4'"))
                            && filled(d->Db_Checkin);
                    }};
        if (name == QLatin1String("dashboard refresh"))
            return {dashboard, [=] { TestScreens::click(d->B_Ref); }, [=] { return filled(d->Db_Checkin); }};
        if (name == QLatin1String("dashboard next page"))
            return {[=] { dashboard(); d->list->PageNo = 1; }, [=] { TestScreens::click(d->B_Next); },
                    [=] { return d->list->PageNo == 2 && filled(d->Db_Checkin); }};
        if (name == QLatin1String("dashboard search"))
            return {[=] { dashboard(); d->list->PageNo = 1; d->T_Cari->setText(QStringLiteral("Sari 100")); },
                    [=] { TestScreens::click(d->B_Check); }, [=] { return filled(d->Db_Checkin); }};
        if (name == QLatin1String("booking list open"))
            return {dashboard, [=] { bar->B_Booking_Click(); },
                    [=] {
                        return b->isVisibleTo(w)
                            && b->L_TBooking->text().toLongLong()
                                == db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE bookingstatus = '0'"))
                            && filled(b->Db_Checkin);
                    }};
        if (name == QLatin1String("booking list next page"))
            return {[=] { dashboard(); bar->B_Booking_Click(); b->list->PageNo = 1; }, [=] { TestScreens::click(b->B_Next); },
                    [=] { return b->list->PageNo == 2 && filled(b->Db_Checkin); }};
        if (name == QLatin1String("booking list search"))
            return {[=] {
                        dashboard();
                        bar->B_Booking_Click();
                        b->list->PageNo = 1;
                        b->T_Cari->setText(QStringLiteral("Sari 200"));
                    },
                    [=] { TestScreens::click(b->B_Check); }, [=] { return filled(b->Db_Checkin); }};
        if (name == QLatin1String("pending list open"))
            return {dashboard, [=] { bar->B_Pendingan_Click(); },
                    [=] { return p->isVisibleTo(w) && filled(p->Db_Checkin); }};
        if (name == QLatin1String("pending list search"))
            return {[=] {
                        dashboard();
                        bar->B_Pendingan_Click();
                        p->list->PageNo = 1;
                        p->T_Cari->setText(QStringLiteral("Sari 300"));
                    },
                    [=] { TestScreens::click(p->B_Check); }, [=] { return filled(p->Db_Checkin); }};
        if (name == QLatin1String("room board open"))
            return {dashboard, [=] { bar->B_Status_Click(); },
                    [=] { return w->vlStatusRoom->isVisibleTo(w) && w->vlStatusRoom->model->rowCount() > 0; }};
        return {};
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("roundtrips"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(db->reset(true));
        addStays(QStringLiteral("4"), 25, 1001);
        addStays(QStringLiteral("0"), 12, 2001);
        addStays(QStringLiteral("5"), 14, 3001);
        relay = new RoundTripProxy(TestDatabase::host(), TestDatabase::port().toUShort());
        QVERIFY2(relay->start(), qPrintable(relay->error()));
        db->writeSettings(relay->host(), QString::number(relay->port()), db->name());
        w = new Velmora;
        Desk::showExposed(*w);
        Desk::signInAsAdministrator(*w);
        QVERIFY(w->vlDashboard->isVisibleTo(w));
    }
    void cleanupTestCase()
    {
        delete w;
        Connection::closeAll();
        delete relay;
        delete db;
    }

    // Each action once before it is counted (the first of a kind may read what is kept after).
    void listActionsStayWithinTheirRoundTrips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limit");
        // Opening a list: its counters (one statement), its page with its count (one statement).
        QTest::newRow("dashboard open") << "dashboard open" << 2;
        QTest::newRow("booking list open") << "booking list open" << 2;
        QTest::newRow("pending list open") << "pending list open" << 2;
        // The board: its rooms and its counters.
        QTest::newRow("room board open") << "room board open" << 2;
        // A refresh, a page in the first half of the list, a search: the page with its count.
        QTest::newRow("dashboard refresh") << "dashboard refresh" << 1;
        QTest::newRow("dashboard next page") << "dashboard next page" << 1;
        QTest::newRow("dashboard search") << "dashboard search" << 1;
        QTest::newRow("booking list search") << "booking list search" << 1;
        QTest::newRow("pending list search") << "pending list search" << 1;
        // The last page of two is read from the end of the list: the count first, then the page.
        QTest::newRow("booking list last page") << "booking list next page" << 2;
    }
    void listActionsStayWithinTheirRoundTrips()
    {
        QFETCH(QString, name);
        QFETCH(int, limit);
        Dialogs::Recorder dialogs;
        const Action a = action(name);
        QVERIFY(a.run);
        for (int run = 1; run <= 2; ++run) {
            a.prepare();
            QTest::qWait(10);   // the action starts from the event loop, as a click does
            relay->resetCounts();
            a.run();
            const qint64 trips = relay->roundTrips();
            qInfo("%s: %lld round trips", qPrintable(name), trips);
            QVERIFY2(a.done(), qPrintable(name));
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
            if (run == 2)
                QVERIFY2(trips <= limit, qPrintable(QStringLiteral("%1: %2 round trips, at most %3").arg(name).arg(trips).arg(limit)));
        }
    }

    // The window does not ask the server whether a connection that has just answered is still
    // there; when the server did drop it meanwhile (here: killed), the first statement finds out,
    // the connection is made anew and the list shows as always, with no message.
    void aDroppedConnectionIsMadeAnewUnseen()
    {
        Dialogs::Recorder dialogs;
        VL_Dashboard *d = w->vlDashboard;
        w->vlHeader->enableBar();
        w->vlHeader->B_Dash_Click();
        const QString page = d->L_TotalPage->text();
        const QString first = d->Db_Checkin->item(0, 1)->text();
        const qint64 before = Sql::scalar(Connection::db2(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        QVERIFY(before > 0);
        QVERIFY(db->exec(QStringLiteral("KILL %1").arg(before)));
        QTest::qWait(10);
        relay->resetCounts();
        TestScreens::click(d->B_Ref);
        qInfo("refresh on a dropped connection: %lld round trips", relay->roundTrips());
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QStringLiteral(" | "))));
        QCOMPARE(d->L_TotalPage->text(), page);
        QCOMPARE(d->Db_Checkin->item(0, 1)->text(), first);
        const qint64 after = Sql::scalar(Connection::db2(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        QVERIFY(after > 0 && after != before);
    }
};

QTEST_MAIN(TestRoundTrips)
#include "test_roundtrips.moc"
