// The navigation bar through the real screens: each button's screen, caption and the bar's
// disabling, the dashboard button's reload, sign-out, the web back office, the clock, and the
// check-out alarm with its sound.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/programfolder.h"
#include "lists/vl_dashboard.h"
#include "signin/vl_login.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Each test builds its own Velmora main window on the shared "header" database, with the stay
// tables emptied and the clock fixed. Recorders capture dialogs and external programs, so no real
// message box, browser or sound is involved.
class TestHeader : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // The moment every test runs at, since init hands it to Clock. The alarm tests set check-outs
    // just before, at, or after it.
    const QDateTime now = QDateTime(QDate(2025, 3, 23), QTime(10, 0));

    // A stay in the house leaving at the given moment; returns its booking number.
    QString addStay(const QString &checkOut)
    {
        // The next id is one past the largest bookedid. Since init empties booked_info, the first
        // stay in a test gets id 1, padded to the booking number "00000001" that the dashboard
        // test expects in its list.
        const int id = int(db->number(QStringLiteral("SELECT COALESCE(MAX(bookedid),0)+1 FROM booked_info")));
        const QString number = QString::number(id).rightJustified(8, '0');
        db->exec(QStringLiteral("INSERT INTO customerinfo(customerid,customernumber,firstname,cust_phone) VALUES (?,?,?,?)"),
                 {id, QString::number(id).rightJustified(4, '0'), QStringLiteral("Mr Guest %1").arg(id), QStringLiteral("0811")});
        // Status '4' is the status the holds tests use for a stay in the house. Only the check-out
        // moment varies between calls, so each test's stays differ by check-out alone.
        db->exec(QStringLiteral(
                     "INSERT INTO booked_info(bookedid,booking_number,roomid,room_no,total_price,paid_amount,"
                     "full_guest_name,checkindate,checkoutdate,cutomerid,bookingstatus) "
                     "VALUES (?,?,1,'101','500000','500000','Mr Guest','2025-03-21 14:00:00',?,?,'4')"),
                 {id, number, checkOut, QString::number(id)});
        // Each stay also gets a bare booked_details row under the same id, next to its booked_info
        // row.
        db->exec(QStringLiteral("INSERT INTO booked_details(bookedid) VALUES (?)"), {id});
        return number;
    }
    // A failing QVERIFY here returns only from this helper, so the calling test goes on but is
    // still marked failed.
    static void signIn(Velmora &w)
    {
        Desk::signInAsAdministrator(w);
        QVERIFY(w.vlDashboard->isVisibleTo(&w));
    }
    // Visibility is checked relative to the main window, which is never shown. The result lists
    // the working screens that would be in front, letting tests assert that exactly one screen is
    // open.
    static QStringList visibleScreens(Velmora &w)
    {
        QStringList names;
        for (QWidget *s : w.workingScreens()) {
            if (s->isVisibleTo(&w))
                names << s->objectName();
        }
        return names;
    }

private slots:
    // The database is created once for the whole class. If it is not usable, no test can run
    // meaningfully.
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("header"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase()
    {
        // The clock gets an empty QDateTime before the database is deleted, undoing the fixed
        // moment init set.
        Clock::setNow(QDateTime());
        delete db;
    }
    void init()
    {
        // The demo data is restored first, then the stay tables are emptied. Counters therefore
        // start at 0 and lists show "Page 1 of 0" unless a test adds stays.
        QVERIFY(db->reset(true));
        // The demo hotel's stays are replaced by the ones each test needs.
        for (const char *table : {"booked_info", "booked_details", "booked_room", "customerinfo"})
            QVERIFY(db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
        // The clock is fixed after the reset, so every test starts at the same moment.
        Clock::setNow(now);
    }

    // Each row gives the button's object name, the screen it should bring forward, the caption
    // mode expected while it is open, and whether it is a list screen that reloads and clears its
    // search.
    void buttonsOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("loadsList");
        QTest::newRow("check in") << "B_Resev" << "VL_Booking" << "Direct Check In" << false;
        QTest::newRow("booking list") << "B_Booking" << "VL_BookingList" << "Booking List" << true;
        QTest::newRow("room status") << "B_Status" << "VL_StatusRoom" << "Room Status" << false;
        QTest::newRow("pending payments") << "B_Pendingan" << "VL_Pending" << "Payment Pending" << false;
        QTest::newRow("breakfast packages") << "B_Break" << "VL_Add" << "Additional Price" << false;
        QTest::newRow("card status") << "B_ReadCard" << "VL_Print" << "Card Status" << false;
    }
    void buttonsOpenTheirScreens()
    {
        QFETCH(QString, button);
        QFETCH(QString, screen);
        QFETCH(QString, mode);
        QFETCH(bool, loadsList);
        Dialogs::Recorder dialogs;
        ExternalProgramsRecorder programs;
        Velmora w;
        signIn(w);
        VL_Header *bar = w.vlHeader;
        // A list screen comes with its list loaded and its search box emptied.
        QLineEdit *search = w.findChild<QWidget *>(screen)->findChild<QLineEdit *>(QStringLiteral("T_Cari"));
        if (loadsList)
            search->setText(QStringLiteral("left over"));
        TestScreens::click(bar->findChild<QPushButton *>(button));
        QCOMPARE(visibleScreens(w), QStringList{screen});
        if (loadsList) {
            QCOMPARE(search->text(), QString());
            // With the stays deleted in init, a freshly loaded list has no pages.
            QCOMPARE(w.findChild<QWidget *>(screen)->findChild<QLabel *>(QStringLiteral("L_TotalPage"))->text(),
                     QStringLiteral("Page 1 of 0"));
        }
        QWidget *opened = w.findChild<QWidget *>(screen);
        // The opened screen sits directly below the bar and is exactly as wide as it.
        QCOMPARE(opened->geometry().topLeft(), QPoint(0, bar->height()));
        QCOMPARE(opened->width(), bar->width());
        QVERIFY(bar->isVisibleTo(&w));
        QVERIFY(!bar->isEnabled());
        QCOMPARE(w.caption(), Caption::of(mode));
        // A disabled bar opens nothing else.
        TestScreens::click(bar->B_Booking == bar->findChild<QPushButton *>(button) ? bar->B_Status : bar->B_Booking);
        QCOMPARE(visibleScreens(w), QStringList{screen});
        // The screen's own close button: the bar enabled again, the dashboard in front.
        QPushButton *close = opened->findChild<QPushButton *>(QStringLiteral("B_Close"));
        QVERIFY(close);
        TestScreens::click(close);
        QCOMPARE(visibleScreens(w), QStringList{QStringLiteral("VL_Dashboard")});
        QVERIFY(bar->isEnabled());
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    // The stay is added after sign-in, so the counter still reads 0 until B_Dash reloads. Its
    // check-out lies after the fixed moment, so it is listed without being overdue.
    void dashboardButtonReloadsCountersListAndSearch()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        signIn(w);
        VL_Dashboard *d = w.vlDashboard;
        QCOMPARE(d->L_Checkin->text(), QStringLiteral("0"));
        addStay(QStringLiteral("2025-03-25 12:00:00"));
        d->T_Cari->setText(QStringLiteral("Guest"));
        TestScreens::click(w.vlHeader->B_Dash);
        QCOMPARE(d->L_Checkin->text(), QStringLiteral("1"));
        // Column 1 of the first row holds the booking number produced by addStay for id 1.
        QCOMPARE(d->Db_Checkin->item(0, 1)->text(), QStringLiteral("00000001"));
        QCOMPARE(d->T_Cari->text(), QString());
        QVERIFY(w.vlHeader->isEnabled());
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // The question names the clerk signed in by Desk, who is Ayu. Either answer leaves the caption
    // at Dashboard. Only "yes" hides the bar, returns to the login screen and empties its fields.
    void signOut()
    {
        QFETCH(bool, yes);
        Dialogs::Recorder dialogs;
        Velmora w;
        signIn(w);
        // Dialogs from sign-in are cleared, so the only one counted is the sign-out question.
        dialogs.clear();
        dialogs.answer(yes);
        TestScreens::click(w.vlHeader->B_Close);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Question);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Are you sure Logout your Account Ayu?"));
        if (yes) {
            QCOMPARE(visibleScreens(w), QStringList{QStringLiteral("VL_Login")});
            QVERIFY(!w.vlHeader->isVisibleTo(&w));
            QCOMPARE(w.vlLogin->T_Email->text(), QString());
            QCOMPARE(w.vlLogin->T_Pass->text(), QString());
        } else {
            QCOMPARE(visibleScreens(w), QStringList{QStringLiteral("VL_Dashboard")});
            QVERIFY(w.vlHeader->isVisibleTo(&w));
            QCOMPARE(w.vlHeader->L_Nama->text(), QStringLiteral("Ayu"));
        }
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
    }

    // The first click opens the back-office page through the recorder without any dialog. With no
    // browser available, the same click shows an exclamation instead. B_Meeting only shows a
    // message, leaving the dashboard in front and the bar enabled.
    void webBackOfficeAndMeeting()
    {
        Dialogs::Recorder dialogs;
        ExternalProgramsRecorder programs;
        Velmora w;
        signIn(w);
        dialogs.clear();
        TestScreens::click(w.vlHeader->B_Setting);
        QCOMPARE(programs.openedPages, QStringList{VL_Header::BackOfficeUrl});
        QVERIFY(VL_Header::BackOfficeUrl.startsWith(QLatin1String("https://")));
        QVERIFY(dialogs.shown.isEmpty());
        programs.browserAvailable = false;
        TestScreens::click(w.vlHeader->B_Setting);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Exclamation);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Google Chrome is not found in the default location."));
        TestScreens::click(w.vlHeader->B_Meeting);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Waiting for Update System"));
        QCOMPARE(visibleScreens(w), QStringList{QStringLiteral("VL_Dashboard")});
        QVERIFY(w.vlHeader->isEnabled());
    }

    // No sign-in is needed because the clock labels are driven by T_Date every 100 ms.
    // QTRY_COMPARE waits for a tick after the clock change to pick up the new time.
    void clockShowsDateAndTwentyFourHourTime()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Clock::setNow(QDateTime(QDate(2025, 3, 23), QTime(21, 5, 9)));
        QTRY_COMPARE(w.vlHeader->L_Waktu->text(), QStringLiteral("21:05:09"));
        QCOMPARE(w.vlHeader->L_Tanggal->text(), QStringLiteral("2025-03-23"));
        QVERIFY(w.vlHeader->T_Date->isActive());
        QCOMPARE(w.vlHeader->T_Date->interval(), 100);
    }

    // Where the overdue stay stands on the page does not matter: any one arms the alarm.
    void anyOverdueStayArmsTheAlarm_data()
    {
        QTest::addColumn<QStringList>("checkOuts");   // oldest stay first; the page shows newest first
        QTest::addColumn<bool>("armed");
        QTest::newRow("last row overdue") << QStringList{"2025-03-23 09:00:00", "2025-03-24 12:00:00"} << true;
        QTest::newRow("first row overdue") << QStringList{"2025-03-24 12:00:00", "2025-03-23 09:00:00"} << true;
        // A check-out equal to the current moment does not count; only one strictly earlier arms
        // the alarm.
        QTest::newRow("leaving this very minute is not overdue") << QStringList{"2025-03-23 10:00:00"} << false;
        QTest::newRow("none overdue") << QStringList{"2025-03-24 12:00:00"} << false;
    }
    // The stays exist before the window is built, yet Timer1 stays idle until sign-in. It is then
    // armed only when some stay is overdue, always with a one-minute interval.
    void anyOverdueStayArmsTheAlarm()
    {
        QFETCH(QStringList, checkOuts);
        QFETCH(bool, armed);
        for (const QString &c : checkOuts)
            addStay(c);
        Dialogs::Recorder dialogs;
        Velmora w;
        QVERIFY(!w.vlHeader->Timer1->isActive());
        signIn(w);
        QCOMPARE(w.vlHeader->Timer1->isActive(), armed);
        QCOMPARE(w.vlHeader->Timer1->interval(), 60000);
    }

    void alarmLoopsWhileTheMessageIsOpen()
    {
        addStay(QStringLiteral("2025-03-23 09:00:00"));
        Dialogs::Recorder dialogs;
        ExternalProgramsRecorder programs;
        Velmora w;
        signIn(w);
        QVERIFY(w.vlHeader->Timer1->isActive());
        dialogs.clear();
        // A stay arriving meanwhile shows that the list is read again after the message.
        addStay(QStringLiteral("2025-03-26 12:00:00"));
        bool playingWhileOpen = false;
        QStringList playedWhileOpen;
        // The hook runs while the message is open. It records whether the sound is playing then,
        // and which files were played, showing that checkout.mp3 plays only for as long as the
        // message stays up.
        dialogs.onShow = [&](const Dialogs::Shown &) {
            playingWhileOpen = programs.playing;
            playedWhileOpen = programs.played;
        };
        w.vlHeader->Timer1_Timer();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Check Out Room"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Number Color Blue Time is Check Out"));
        QVERIFY(playingWhileOpen);
        QCOMPARE(playedWhileOpen, QStringList{ProgramFolder::file(QStringLiteral("checkout.mp3"))});
        QVERIFY(!programs.playing);
        QCOMPARE(programs.stops, 1);
        QCOMPARE(w.vlDashboard->Db_Checkin->rowCount(), 2);
        // Still overdue: armed again for the next minute.
        QVERIFY(w.vlHeader->Timer1->isActive());

        // A tick while the message is open starts no second alarm.
        int shownWhileOpen = -1;
        dialogs.clear();
        // The first show triggers a nested tick while the message is still open. shownWhileOpen
        // staying 1 proves the nested call showed no second message. The sound is stopped once
        // more, bringing the total to two.
        dialogs.onShow = [&](const Dialogs::Shown &) {
            if (shownWhileOpen < 0) {
                shownWhileOpen = 0;
                w.vlHeader->Timer1_Timer();
                shownWhileOpen = dialogs.shown.size();
            }
        };
        w.vlHeader->Timer1_Timer();
        QCOMPARE(shownWhileOpen, 1);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(programs.stops, 2);

        // A reload that can not reach the database leaves the alarm armed, not lost.
        dialogs.clear();
        // Closing every connection while the message is open makes the reload that follows it
        // fail.
        dialogs.onShow = [&](const Dialogs::Shown &s) {
            if (s.title == QLatin1String("Check Out Room"))
                Connection::closeAll();
        };
        w.vlHeader->Timer1_Timer();
        QVERIFY(dialogs.contains(QStringLiteral("Koneksi database tidak aktif!")));
        QVERIFY(w.vlHeader->Timer1->isActive());
        dialogs.onShow = nullptr;
        // The connection is reopened so the rest of the test can reach the database again.
        QVERIFY(Connection::OpenConnection2());

        // Once the stay has left, the reload after the next alarm disarms it.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET bookingstatus='5' WHERE bookedid=1")));
        w.vlHeader->Timer1_Timer();
        QVERIFY(!w.vlHeader->Timer1->isActive());
    }

    // With the booking list in front, a tick neither plays sound nor shows the check-out message.
    // It keeps Timer1 running so the alarm is not lost.
    void noAlarmWhileAnotherScreenIsInFront()
    {
        addStay(QStringLiteral("2025-03-23 09:00:00"));
        Dialogs::Recorder dialogs;
        ExternalProgramsRecorder programs;
        Velmora w;
        signIn(w);
        TestScreens::click(w.vlHeader->B_Booking);
        QVERIFY(w.vlHeader->Timer1->isActive());
        dialogs.clear();
        w.vlHeader->Timer1_Timer();
        QVERIFY(programs.played.isEmpty());
        QVERIFY(!dialogs.contains(QStringLiteral("Number Color Blue Time is Check Out")));
        // The alarm waits for the dashboard rather than being lost.
        QVERIFY(w.vlHeader->Timer1->isActive());
    }

    // After every stay's status changes, the dashboard reload lists nothing and shows "Page 1 of
    // 0", and that empty list stops Timer1.
    void alarmFallsSilentWhenNoStayIsListed()
    {
        addStay(QStringLiteral("2025-03-23 09:00:00"));
        Dialogs::Recorder dialogs;
        Velmora w;
        signIn(w);
        QVERIFY(w.vlHeader->Timer1->isActive());
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET bookingstatus='5'")));
        w.vlHeader->B_Dash_Click();
        QCOMPARE(w.vlDashboard->L_TotalPage->text(), QStringLiteral("Page 1 of 0"));
        QVERIFY(!w.vlHeader->Timer1->isActive());
    }
};

// QTEST_MAIN supplies main, creating the application object and running every private slot of
// TestHeader.
QTEST_MAIN(TestHeader)
#include "test_header.moc"
