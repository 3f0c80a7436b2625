// The main window: login in front at start, the window frame's buttons, the placement rules of
// the screens, the caption table.
#include "app/captions.h"
#include "app/childscreen.h"
#include "data/dialogs.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "lists/vl_dashboard.h"
#include "signin/vl_login.h"
#include "stay/vl_booking.h"
#include "support/hotelseed.h"
#include "support/testdb.h"
#include <QCloseEvent>
#include <QTest>

// Each test builds its own Velmora window; the test database is opened and seeded once, here, and
// deleted after the last test.
class TestMainWindow : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

private slots:
    // If opening or seeding fails, the whole run stops, and the database's own error text is
    // shown.
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("mainwindow"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(HotelSeed::seed(*db, {.standardTimes = false}));
    }
    void cleanupTestCase() { delete db; }

    void startsWithTheLoginScreenAlone()
    {
        // The recorder exists before the window is built, so dialogs raised during construction
        // are caught. The last check needs its unexpectedQuestions list to stay empty.
        Dialogs::Recorder dialogs;
        Velmora w;
        QCOMPARE(w.caption(), QStringLiteral("Velmora Hotel"));
        QVERIFY(w.vlLogin->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isVisibleTo(&w));
        // Only the login screen may be visible at start; a visible screen is reported by its
        // object name.
        for (QWidget *s : w.workingScreens()) {
            if (s != w.vlLogin)
                QVERIFY2(!s->isVisibleTo(&w), qPrintable(s->objectName()));
        }
        // Pins the number of working screens at nine, so adding or removing a screen changes this
        // check.
        QCOMPARE(w.workingScreens().size() + 1, 10);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    void windowFrameHasNoCloseAndNoMaximise()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        const Qt::WindowFlags f = w.windowFlags();
        QVERIFY(!(f & Qt::WindowCloseButtonHint));
        QVERIFY(!(f & Qt::WindowMaximizeButtonHint));
        QVERIFY(f & Qt::WindowMinimizeButtonHint);
        // Closing through the frame (Alt+F4) is refused while the program runs.
        QCloseEvent e;
        // sendEvent delivers the event synchronously. A QCloseEvent starts out accepted, so it
        // reads as refused only if the window's close handling ignores it.
        QApplication::sendEvent(&w, &e);
        QVERIFY(!e.isAccepted());
    }

    // The 1000x700 row is narrower than the screens' frames. Centring would put them at a negative
    // x there, which the placement clamps to 0.
    void placementRules_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("narrower than a frame") << QSize(1000, 700);
    }
    void placementRules()
    {
        QFETCH(QSize, size);
        Dialogs::Recorder dialogs;
        Velmora w;
        w.resize(size);
        w.show();
        // The geometry is read only after the window is exposed, when the layout has run at the
        // requested size.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The checks below measure against the scaled inner area, not against the window's raw
        // width and height.
        const int W = w.scaleWidth();
        const int H = w.scaleHeight();

        // Login: the whole inner area; logo and panel centred one above the other, 20 apart.
        QCOMPARE(w.vlLogin->geometry(), QRect(0, 0, W, H));
        VL_Login *l = w.vlLogin;
        // Logo and panel form one block centred vertically. For example, H 700 with a 100-high
        // logo and a 300-high panel gives (700 - 420) / 2 = 140 for the logo's top and 260 for the
        // panel's top.
        QCOMPARE(l->Logo->x(), (W - l->Logo->width()) / 2);
        QCOMPARE(l->Logo->y(), (H - (l->Logo->height() + 20 + l->Fr_Login->height())) / 2);
        QCOMPARE(l->Fr_Login->x(), (W - l->Fr_Login->width()) / 2);
        QCOMPARE(l->Fr_Login->y(), l->Logo->y() + l->Logo->height() + 20);
        QCOMPARE(l->Image3->geometry(), QRect(0, 0, W, H));

        // A working screen below the bar: full inner width and height, top at the bar's height.
        w.vlHeader->show();
        // Resizing to the current size sends no resize event in Qt. The detour through a larger
        // size makes the placement run with the booking screen in front.
        w.bringToFront(w.vlBooking);
        w.resize(size + QSize(10, 10));
        w.resize(size);
        // Integer division: 1380 / 15 is 92.
        QCOMPARE(w.vlHeader->height(), 1380 / 15);
        QCOMPARE(w.vlHeader->width(), W);
        // The screen starts 92 below the top but keeps the full height H, not H minus the bar.
        QCOMPARE(w.vlBooking->geometry(), QRect(0, 1380 / 15, W, H));
        ChildScreen *s = w.vlBooking;
        // Centred against the window's width, not W. A frame wider than the window gives a
        // negative x, which becomes 0.
        const int x = (w.width() - s->mainFrame()->width()) / 2;
        QCOMPARE(s->mainFrame()->x(), x >= 0 ? x : 0);
        QCOMPARE(s->mainFrame()->y(), 0);
        QVERIFY(s->mainFrame()->x() >= 0);
        QCOMPARE(s->Bg->geometry(), QRect(0, 0, W, H));
        // The bar's own frame is centred against the bar.
        const int hx = (w.vlHeader->width() - w.vlHeader->Fr_Header->width()) / 2;
        QCOMPARE(w.vlHeader->Fr_Header->x(), hx >= 0 ? hx : 0);

        // However the bar is resized, it returns to its height.
        w.vlHeader->resize(W, 300);
        // Resizing the bar to 300 is undone: its height returns to 92.
        QCOMPARE(w.vlHeader->height(), 1380 / 15);
    }

    void logoutShowsTheLoginUnderTheLastCaption()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        w.vlHeader->show();
        w.bringToFront(w.vlBooking);
        w.setMode(Caption::BookingList);
        w.vlLogin->T_Email->setText(QStringLiteral("someone@hotel"));
        // Form_Load is the logout path. It must hide the working screens and the bar, clear the
        // e-mail field and keep the window shown.
        w.Form_Load();
        // The window itself stays on screen while the frame's buttons are locked again.
        QVERIFY(w.isVisible());
        QVERIFY(w.vlLogin->isVisibleTo(&w));
        QVERIFY(!w.vlBooking->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isVisibleTo(&w));
        QCOMPARE(w.vlLogin->T_Email->text(), QString());
        // The caption keeps the mode set before logout, after the long program title.
        QCOMPARE(w.caption(), QStringLiteral("Velmora Hotel Management System Ver. 1.00.01 - Booking List"));
    }

    // Mode texts must match exactly, spelling included ("Ekstend", "Checkin"). Any mode not listed
    // falls back to the booking-room board caption.
    void roomStatusCaptions_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("boardMode");
        QTest::newRow("walk-in") << "Direct Check In" << "Direct Check In - Room Status";
        QTest::newRow("booked update") << "Booked Update" << "Booked Update - Room Status";
        QTest::newRow("move") << "View Check In - Move Rooms" << "View Check In - Move Rooms - Room Status";
        QTest::newRow("edit room") << "Booked Update - Edit Room" << "Booked Update - Edit Room - Room Status";
        QTest::newRow("extend") << "View Checkin - Ekstend Rooms" << "View Checkin - Ekstend Rooms - Room Status";
        QTest::newRow("new reservation") << "Booking Room" << "Booking Room - Room Status";
        QTest::newRow("any other mode") << "View Checkin" << "Booking Room - Room Status";
    }
    void roomStatusCaptions()
    {
        QFETCH(QString, mode);
        QFETCH(QString, boardMode);
        QCOMPARE(Caption::roomStatusCaptionFor(Caption::of(mode)), Caption::of(boardMode));
        // Round trip: the mode text taken back out of a caption equals the text it was made from.
        QCOMPARE(Caption::modeOf(Caption::of(mode)), mode);
    }
};

// QTEST_MAIN creates a full application object, which the widgets need.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
