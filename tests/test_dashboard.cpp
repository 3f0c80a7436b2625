// The dashboard through the real screens: its five counters, its paged list and search driven
// by its own buttons, the double-click into a stay, and its look at 1366x768.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "common/pagedlist.h"
#include "lists/vl_dashboard.h"
#include "signin/vl_login.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/hotelseed.h"
#include "support/testdb.h"
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

// Each test builds a fresh Velmora window, signs in as administrator through the desk helpers and
// drives the dashboard's own widgets, against a database that init resets and seeds before every
// test.
class TestDashboard : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // The fixed moment that init hands the clock, 10:00 on 23 March 2025; the counters' idea of
    // today follows from it, so 2025-03-23 00:00:00 is today while 2025-03-22 23:59:59 and
    // 2025-03-24 00:00:00 are not.
    const QDateTime now = QDateTime(QDate(2025, 3, 23), QTime(10, 0));

    // One stay or reservation with its guest and details; returns its booking number.
    QString addBooking(const QString &status, const QString &checkIn, const QString &checkOut,
                       const QString &guest = QStringLiteral("Mr Guest"), const QString &paid = QStringLiteral("0"))
    {
        // Ids run on from the highest booked id, so the first booking in a reset table gets 1;
        // with id 2 the booking number is "00000002", the customer number "0002", the phone
        // "08112" and the room number 102, which the search rows rely on.
        const int id = int(db->number(QStringLiteral("SELECT COALESCE(MAX(bookedid),0)+1 FROM booked_info")));
        const QString number = QString::number(id).rightJustified(8, '0');
        db->exec(QStringLiteral("INSERT INTO customerinfo(customerid,customernumber,firstname,cust_phone) VALUES (?,?,?,?)"),
                 {id, QString::number(id).rightJustified(4, '0'), guest, QStringLiteral("0811%1").arg(id)});
        // The total price is always '500000', so passing that figure as paid marks the booking as
        // fully settled; the customer link is the id as text, matching the customer row written
        // just above.
        db->exec(QStringLiteral(
                     "INSERT INTO booked_info(bookedid,booking_number,roomid,room_no,total_price,paid_amount,"
                     "full_guest_name,checkindate,checkoutdate,cutomerid,bookingstatus) VALUES (?,?,1,?,'500000',?,?,?,?,?,?)"),
                 {id, number, QString::number(100 + id), paid, guest, checkIn, checkOut, QString::number(id), status});
        // Every booking also gets a details row under the same id.
        db->exec(QStringLiteral("INSERT INTO booked_details(bookedid) VALUES (?)"), {id});
        return number;
    }
    // Status "4" is the stay in the house that the counters data counts under Total Checkin; each
    // one arrived the day before the fixed clock and leaves two days after it.
    void addStays(int n)
    {
        for (int i = 0; i < n; ++i)
            addBooking(QStringLiteral("4"), QStringLiteral("2025-03-22 14:00:00"), QStringLiteral("2025-03-25 12:00:00"));
    }

    // A missing item reads as an empty string, so blank or padded rows can be compared with
    // QString() instead of dereferencing a null item.
    static QString cell(const VL_Dashboard *d, int row, int col)
    {
        QTableWidgetItem *i = d->Db_Checkin->item(row, col);
        return i ? i->text() : QString();
    }
    // The order matches each expected list in counters_data: Today Booking, Total Booking, Total
    // Checkin, Total Check Out, Corporate Pending.
    static QStringList counters(const VL_Dashboard *d)
    {
        return {d->L_Booking->text(), d->L_TBooking->text(), d->L_Checkin->text(), d->L_Checkout->text(),
                d->L_Cor->text()};
    }

private slots:
    void initTestCase()
    {
        // The program's style is applied before any window exists, so the sizes measured in
        // looksRightAt1366x768 are the ones the program itself produces.
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("dashboard"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase()
    {
        // The clock is handed an empty QDateTime in place of the fixed moment, before the database
        // goes away.
        Clock::setNow(QDateTime());
        delete db;
    }
    void init()
    {
        // The bare reset, unlike the reset(true) used by the demo-hotel tests, is followed by a
        // seed of one Deluxe room type and the administrator, so each test adds exactly the
        // bookings it counts.
        QVERIFY(db->reset(false));
        QVERIFY(HotelSeed::seed(*db, {.standardTimes = false, .roomTypes = {{1, QStringLiteral("Deluxe"), 2, 300}},
                                      .users = {HotelSeed::administrator()}}));
        Clock::setNow(now);
    }

    // Each row: one booking; the figures expected in Today Booking, Total Booking, Total Checkin,
    // Total Check Out and Corporate Pending.
    void counters_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("checkIn");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QStringList>("expected");
        // All status "0" rows count in Total Booking whatever their day, but only those arriving
        // from midnight of the 23rd up to, not including, midnight of the 24th count in Today
        // Booking.
        QTest::newRow("reservation arriving today") << "0" << "2025-03-23 14:00:00" << "0"
                                                    << QStringList{"1", "1", "0", "0", "0"};
        QTest::newRow("reservation at midnight today") << "0" << "2025-03-23 00:00:00" << "0"
                                                       << QStringList{"1", "1", "0", "0", "0"};
        QTest::newRow("reservation arriving tomorrow midnight") << "0" << "2025-03-24 00:00:00" << "0"
                                                                << QStringList{"0", "1", "0", "0", "0"};
        QTest::newRow("reservation arrived yesterday") << "0" << "2025-03-22 23:59:59" << "0"
                                                       << QStringList{"0", "1", "0", "0", "0"};
        // A stay in the house arriving today counts only under Total Checkin, not under Today
        // Booking.
        QTest::newRow("stay in the house arriving today") << "4" << "2025-03-23 14:00:00" << "0"
                                                          << QStringList{"0", "0", "1", "0", "0"};
        QTest::newRow("status 3") << "3" << "2025-03-23 14:00:00" << "0" << QStringList{"0", "0", "0", "1", "0"};
        // A checked-out stay is Corporate Pending while paid is below the total: "0" of 500000
        // counts, "500000" of 500000 does not.
        QTest::newRow("checked out, nothing paid") << "5" << "2025-03-20 14:00:00" << "0"
                                                   << QStringList{"0", "0", "0", "0", "1"};
        QTest::newRow("checked out and paid") << "5" << "2025-03-20 14:00:00" << "500000"
                                              << QStringList{"0", "0", "0", "0", "0"};
        // A cancelled booking, status "2", counts nowhere.
        QTest::newRow("cancelled") << "2" << "2025-03-23 14:00:00" << "0" << QStringList{"0", "0", "0", "0", "0"};
    }
    void counters()
    {
        QFETCH(QString, status);
        QFETCH(QString, checkIn);
        QFETCH(QString, paid);
        QFETCH(QStringList, expected);
        // The recorder keeps every dialog the screens raise, so the test can read their kind and
        // text and check that none appeared.
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        // All zeros here because the booking is written only after sign-in has drawn the
        // dashboard.
        QCOMPARE(counters(w.vlDashboard), QStringList({"0", "0", "0", "0", "0"}));
        addBooking(status, checkIn, QStringLiteral("2025-03-26 12:00:00"), QStringLiteral("Mr Guest"), paid);
        // The list's refresh leaves the counters alone; the bar's dashboard button counts again.
        TestScreens::click(w.vlDashboard->B_Ref);
        QCOMPARE(counters(w.vlDashboard), QStringList({"0", "0", "0", "0", "0"}));
        w.vlHeader->B_Dash_Click();
        QCOMPARE(counters(w.vlDashboard), expected);
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
    }

    void pagingThroughItsButtons_data()
    {
        QTest::addColumn<int>("stays");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("nextGives");
        // With no stays the grid still shows one blank row and the label reads "Page 1 of 0"; a
        // page holds ten rows, so ten stays make one page and eleven make two.
        QTest::newRow("none") << 0 << "Page 1 of 0" << 1 << "This is the last page!";
        QTest::newRow("ten") << 10 << "Page 1 of 1" << 10 << "This is the last page!";
        QTest::newRow("eleven") << 11 << "Page 1 of 2" << 10 << "Page 2 of 2";
    }
    void pagingThroughItsButtons()
    {
        QFETCH(int, stays);
        QFETCH(QString, label);
        QFETCH(int, rows);
        QFETCH(QString, nextGives);
        addStays(stays);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        VL_Dashboard *d = w.vlDashboard;
        QCOMPARE(d->L_TotalPage->text(), label);
        QCOMPARE(d->Db_Checkin->rowCount(), rows);
        QCOMPARE(d->L_Checkin->text(), QString::number(stays));
        // On the first page the previous button only raises a message and leaves the page as it
        // was.
        TestScreens::click(d->B_Prev);
        QCOMPARE(dialogs.lastText(), QStringLiteral("This is the first page!"));
        TestScreens::click(d->B_Next);
        if (nextGives.startsWith(QLatin1String("Page"))) {
            QCOMPARE(d->L_TotalPage->text(), nextGives);
            QCOMPARE(d->Db_Checkin->rowCount(), 1);
            // Page two holds the single oldest stay, 00000001, and the first column reads 1; back
            // on page one the top row is 00000011, so the list runs from the highest booking
            // number down.
            QCOMPARE(cell(d, 0, 0), QStringLiteral("1"));
            QCOMPARE(cell(d, 0, 1), QStringLiteral("00000001"));
            TestScreens::click(d->B_Prev);
            QCOMPARE(d->L_TotalPage->text(), label);
            QCOMPARE(cell(d, 0, 1), QStringLiteral("00000011"));
        } else {
            QCOMPARE(dialogs.lastText(), nextGives);
        }
    }

    void pageBeyondTheCountAfterCheckOuts()
    {
        // Twenty-one stays make three pages of 10, 10 and 1 rows.
        addStays(21);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        VL_Dashboard *d = w.vlDashboard;
        TestScreens::click(d->B_Next);
        TestScreens::click(d->B_Next);
        QCOMPARE(d->L_TotalPage->text(), QStringLiteral("Page 3 of 3"));
        // Checking out bookings 1 and 2 leaves 19 stays, which need only two pages.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET bookingstatus='5' WHERE bookedid <= 2")));
        // The page is kept when the desk comes back to the dashboard.
        w.vlHeader->B_Dash_Click();
        // The kept page index now lies past the page count, so the label reads "Page 3 of 2" and
        // the grid holds no booking in its first row.
        QCOMPARE(d->L_TotalPage->text(), QStringLiteral("Page 3 of 2"));
        QCOMPARE(cell(d, 0, 1), QString());
        TestScreens::click(d->B_Next);
        QCOMPARE(dialogs.lastText(), QStringLiteral("This is the last page!"));
        TestScreens::click(d->B_Prev);
        QCOMPARE(d->L_TotalPage->text(), QStringLiteral("Page 2 of 2"));
        // Page two of 19 stays holds the remaining 9 rows.
        QCOMPARE(d->Db_Checkin->rowCount(), 9);
    }

    void search_data()
    {
        QTest::addColumn<QString>("guest");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        // The stored name carries its title, yet only the name after the title is matched, so "Mrs
        // Sample" finds nothing.
        QTest::newRow("name without its title") << "Mrs Sample Guest" << "Sample" << true;
        QTest::newRow("title is not searched") << "Mrs Sample Guest" << "Mrs Sample" << false;
        // In the name, % and _ act as LIKE wildcards; the booking number takes % literally, so
        // "0000000%" matches no booking.
        QTest::newRow("% is a wildcard of the name") << "Mrs Sample Guest" << "Sam%Guest" << true;
        QTest::newRow("_ is a wildcard of the name") << "Mrs Sample Guest" << "S_mple" << true;
        QTest::newRow("% is not a wildcard of the booking number") << "Mrs Sample Guest" << "0000000%" << false;
        QTest::newRow("quote in the name") << "Mr O'Brien" << "O'Brien" << true;
        // A quoted condition is treated as plain text and matches nothing, while a real quote in a
        // name is still found.
        QTest::newRow("quote cannot widen the search") << "Mr Sample" << "x' OR '1'='1" << false;
        QTest::newRow("booking number") << "Mr Sample" << "00000002" << true;
        QTest::newRow("room number") << "Mr Sample" << "102" << true;
    }
    void search()
    {
        QFETCH(QString, guest);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Booking 1 is the other guest, booking 2 the searched guest in room 102, and booking 3 a
        // reservation of the same guest that must not appear, so the list starts with two rows.
        addBooking(QStringLiteral("4"), QStringLiteral("2025-03-22 14:00:00"), QStringLiteral("2025-03-25 12:00:00"),
                   QStringLiteral("Mr Other"));
        addBooking(QStringLiteral("4"), QStringLiteral("2025-03-22 14:00:00"), QStringLiteral("2025-03-25 12:00:00"), guest);
        // A reservation of the same guest is not a stay in the house.
        addBooking(QStringLiteral("0"), QStringLiteral("2025-03-24 14:00:00"), QStringLiteral("2025-03-25 12:00:00"), guest);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        VL_Dashboard *d = w.vlDashboard;
        QCOMPARE(d->Db_Checkin->rowCount(), 2);
        QTest::keyClicks(d->T_Cari, text);
        // Return in the search box runs the search without the search button.
        QTest::keyClick(d->T_Cari, Qt::Key_Return);
        if (found) {
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
            QCOMPARE(d->Db_Checkin->rowCount(), 1);
            QCOMPARE(cell(d, 0, 1), QStringLiteral("00000002"));
            // Column 10 shows the stay's status as text.
            QCOMPARE(cell(d, 0, 10), QStringLiteral("Check In"));
            QCOMPARE(d->L_TotalPage->text(), QStringLiteral("Page 1 of 1"));
        } else {
            // When nothing matches, the message names the typed text and the grid keeps its two
            // rows.
            QCOMPARE(dialogs.lastText(), QStringLiteral("Check In Search By ") + text + QStringLiteral(" Not Found"));
            QCOMPARE(d->Db_Checkin->rowCount(), 2);
        }
        // Refresh shows every stay again and empties the search box.
        TestScreens::click(d->B_Ref);
        QCOMPARE(d->Db_Checkin->rowCount(), 2);
        QCOMPARE(d->T_Cari->text(), QString());
    }

    void searchButtonAndEmptySearch()
    {
        addStays(3);
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        VL_Dashboard *d = w.vlDashboard;
        // Spaces alone count as an empty search: one exclamation asking for a keyword, and no
        // search is run.
        d->T_Cari->setText(QStringLiteral("   "));
        TestScreens::click(d->B_Check);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Exclamation);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Masukkan kata kunci pencarian!"));
        d->T_Cari->setText(QStringLiteral("00000003"));
        TestScreens::click(d->B_Check);
        // The count stays at one, so a search that finds the stay raises no dialog of its own.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(d->Db_Checkin->rowCount(), 1);
        QCOMPARE(cell(d, 0, 1), QStringLiteral("00000003"));
    }

    // With no bookings the grid's only row is blank; double-clicking it gives a message and the
    // desk stays on the dashboard with the bar still enabled.
    void doubleClickOnTheBlankRow()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::signInAsAdministrator(w);
        VL_Dashboard *d = w.vlDashboard;
        QCOMPARE(d->L_TotalPage->text(), QStringLiteral("Page 1 of 0"));
        d->Db_Checkin->setCurrentCell(0, 1);
        d->Db_Checkin_DblClick();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Not Data Selection"));
        QVERIFY(d->isVisibleTo(&w));
        QVERIFY(w.vlHeader->isEnabled());
        QVERIFY(w.isMode(Caption::Dashboard));
    }

    // After a search, a click and a double-click on the found stay open it on the stay screen.
    void doubleClickOpensTheStay()
    {
        // The demo hotel is loaded with the fixed clock dropped, and the window is shown and
        // exposed so mouse events land on real cell geometry.
        QVERIFY(db->reset(true));
        Clock::setNow(QDateTime());
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Desk::signInAsAdministrator(w);
        VL_Dashboard *d = w.vlDashboard;
        // In the demo data "Sari" matches exactly one stay in the house, booking 00000002.
        QTest::keyClicks(d->T_Cari, QStringLiteral("Sari"));
        TestScreens::click(d->B_Check);
        QCOMPARE(d->Db_Checkin->rowCount(), 1);
        QCOMPARE(cell(d, 0, 1), QStringLiteral("00000002"));
        QWidget *cells = d->Db_Checkin->viewport();
        const QPoint at = d->Db_Checkin->visualItemRect(d->Db_Checkin->item(0, 4)).center();
        QTest::mouseClick(cells, Qt::LeftButton, {}, at);
        // A single click selects the row, counted from 1, and paints it in the list's highlight
        // colour.
        QCOMPARE(d->list->SelectedRow, 1);
        QCOMPARE(d->Db_Checkin->item(0, 4)->background().color(), PagedList::highlight);
        // The double-click opens the stay screen on that booking, hides the dashboard, disables
        // the bar and sets the View Checkin caption, all without any unexpected question.
        QTest::mouseDClick(cells, Qt::LeftButton, {}, at);
        QCOMPARE(w.vlBooking->L_BookNo->text(), QStringLiteral("00000002"));
        QVERIFY(w.vlBooking->isVisibleTo(&w));
        QVERIFY(!d->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isEnabled());
        QCOMPARE(w.caption(), Caption::of(Caption::ViewCheckin));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    // The look at the smallest supported screen, with the demo hotel: every counter and caption
    // fully readable, the grid's columns and ten rows visible without scrolling, nothing of the
    // bar outside the window. VELMORA_SCREENSHOTS=<folder> also saves the pictures.
    void looksRightAt1366x768()
    {
        QVERIFY(db->reset(true));
        Clock::setNow(QDateTime());
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::showExposed(w);
        // Pictures are saved only when the variable names a folder; mkpath creates it if needed.
        const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(w.grab().save(folder + QStringLiteral("/login.png")));
        }
        Desk::signInAsAdministrator(w);
        QVERIFY(w.vlDashboard->isVisible());
        // Pending events are processed so the layout settles before the grab and the measurements.
        QApplication::processEvents();
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(folder + QStringLiteral("/dashboard.png")));
        VL_Dashboard *d = w.vlDashboard;
        // These are the demo hotel's figures.
        QCOMPARE(counters(d), QStringList({"1", "3", "4", "0", "1"}));
        QList<QLabel *> labels = d->findChildren<QLabel *>() + w.vlHeader->findChildren<QLabel *>();
        for (QLabel *l : labels) {
            // Hidden, empty and word-wrapping labels are skipped, since a wrapping label may
            // rightly be narrower than its one-line size hint.
            if (!l->isVisible() || l->text().isEmpty() || l->wordWrap())
                continue;
            // A label narrower than its size hint would cut its text; the second check keeps its
            // right edge inside the window.
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->objectName() + ": " + l->text()));
            QVERIFY2(l->mapTo(&w, QPoint(l->width(), l->height())).x() <= w.width(), qPrintable(l->objectName()));
        }
        QVERIFY(!d->Db_Checkin->horizontalScrollBar()->isVisible());
        // Each button of the bar is mapped into window coordinates and must lie wholly inside the
        // window.
        for (QWidget *b : w.vlHeader->findChildren<QPushButton *>()) {
            const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
            QVERIFY2(w.rect().contains(r), qPrintable(b->objectName()));
        }
        // Ten stays fit on the page without scrolling.
        addStays(10);
        // Ten more stays are added after sign-in, so the dashboard button reloads a full page
        // before the scroll bars are checked.
        w.vlHeader->B_Dash_Click();
        QApplication::processEvents();
        QVERIFY(!d->Db_Checkin->verticalScrollBar()->isVisible());
        QVERIFY(!d->Db_Checkin->horizontalScrollBar()->isVisible());
    }
};

QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"
