// The paged stay list against the real server with the dashboard's statements: counts, page
// arithmetic, pages beyond the count, the title-blind parameterised search, row highlight.
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/connection.h"
#include "common/pagedlist.h"
#include "lists/stayliststore.h"
#include "support/testdb.h"
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

// Qt Test fixture for the paged stay list. The database lives for the whole run, while init and
// cleanup build and delete a fresh grid, label, search box and PagedList for each test slot.
class TestPaging : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    QTableWidget *grid = nullptr;
    QLabel *label = nullptr;
    QLineEdit *searchBox = nullptr;
    // Built over the three widgets above with the dashboard spec, so every grid, label and dialog
    // check in this file goes through the dashboard's statements.
    PagedList *list = nullptr;
    // Each value the list passes to its setAlarm callback, in call order, so a test can compare
    // the whole sequence and see both when the alarm is set and when it is not.
    QList<bool> alarm;

    // n stays in the house (status 4); stay i is guest "Mr Guest i", room 1i0, booking 000000i.
    void addStays(int n, const QString &status = QStringLiteral("4"))
    {
        // Ids continue from the current maximum bookedid, so a second call appends. In
        // failingStatementsLeaveThePage, 12 stays and then 10 more give ids 13 to 22.
        for (int i = 1; i <= n; ++i) {
            const int id = int(db->number(QStringLiteral("SELECT COALESCE(MAX(bookedid),0)+1 FROM booked_info")));
            // The customer id equals the stay id, and the phone is "0811" plus the id, so stay 3
            // reads back as "08113".
            QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo(customerid,customernumber,firstname,cust_phone) VALUES (?,?,?,?)"),
                             {id, QString::number(id).rightJustified(4, '0'), QStringLiteral("Mr Guest %1").arg(id),
                              QStringLiteral("0811%1").arg(id)}));
            // Booking number is the id padded to eight digits and room is 100 + id, so stay 7 is
            // "00000007" in room 107. Check-in on 20 March and check-out on 25 March lie either
            // side of the fixed clock, so no stay is overdue until a test moves its check-out.
            // Total 500000 with nothing paid shows as "Rp 500,000.00" and "Pending".
            QVERIFY(db->exec(QStringLiteral(
                "INSERT INTO booked_info(bookedid,booking_number,roomid,room_no,total_price,paid_amount,full_guest_name,"
                "checkindate,checkoutdate,cutomerid,bookingstatus) VALUES (?,?,1,?,?,?,?,'2025-03-20 14:00:00','2025-03-25 12:00:00',?,?)"),
                {id, QString::number(id).rightJustified(8, '0'), QString::number(100 + id), QStringLiteral("500000"),
                 QStringLiteral("0"), QStringLiteral("Mr Guest %1").arg(id), QString::number(id), status}));
            QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_details(bookedid) VALUES (?)"), {id}));
        }
    }

    // Gives an empty string for a cell with no item, so empty pages compare without null checks.
    QString cell(int row, int col) const
    {
        QTableWidgetItem *i = grid->item(row, col);
        return i ? i->text() : QString();
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("paging"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        // Fixed at 23 March 10:00, the moment that overdue stays are judged against: a check-out
        // at 09:59:59 is overdue and one at 10:00:00 is not.
        Clock::setNow(QDateTime(QDate(2025, 3, 23), QTime(10, 0)));
    }
    void cleanupTestCase() { delete db; }

    void init()
    {
        // Resets without the demo data (reset(true) in the payment tests brings it), so the only
        // room is the one inserted next, whose type "Deluxe" the store reads back.
        QVERIFY(db->reset(false));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO roomdetails(roomid,roomtype,capacity,rate) VALUES (1,'Deluxe',2,300)")));
        // Connection 2 is the one the lists and the counters read.
        QVERIFY(Connection::OpenConnection2());
        grid = new QTableWidget;
        label = new QLabel;
        searchBox = new QLineEdit;
        list = new PagedList(PagedListSpec::dashboard(), grid, label, searchBox);
        alarm.clear();
        // Replaces the list's alarm hook with one that only records, after clearing what the
        // previous test recorded.
        list->setAlarm = [this](bool on) { alarm << on; };
    }
    void cleanup()
    {
        // The list goes before the widgets it was handed.
        delete list;
        delete grid;
        delete label;
        delete searchBox;
    }

    // Pages hold ten rows, so 11 stays need two pages. With no stays the label reads "Page 1 of
    // 0", yet the grid keeps one empty row.
    void pageCounts_data()
    {
        QTest::addColumn<int>("stays");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("rowsOnPage1");
        QTest::newRow("none") << 0 << "Page 1 of 0" << 1;
        QTest::newRow("ten") << 10 << "Page 1 of 1" << 10;
        QTest::newRow("eleven") << 11 << "Page 1 of 2" << 10;
    }
    void pageCounts()
    {
        QFETCH(int, stays);
        QFETCH(QString, label);
        QFETCH(int, rowsOnPage1);
        addStays(stays);
        // Records the dialogs raised from here on; the test reads them back through texts(),
        // lastText() and shown.
        Dialogs::Recorder dialogs;
        list->Panggil_CheckinAll();
        QCOMPARE(this->label->text(), label);
        QCOMPARE(grid->rowCount(), rowsOnPage1);
        // Twelve columns, the last one being the payment status.
        QCOMPARE(grid->columnCount(), 12);
        QCOMPARE(grid->horizontalHeaderItem(11)->text(), QStringLiteral("Payment Status"));
        // With no stays the list refuses both ways: on page 1 of 0 NextPage reports the last page,
        // and PreviousPage reports the first.
        if (stays == 0) {
            QCOMPARE(cell(0, 1), QString());
            list->NextPage();
            list->PreviousPage();
            QCOMPARE(dialogs.texts(), QStringList({"This is the last page!", "This is the first page!"}));
            return;
        }
        // Newest first, numbered from 1 on every page.
        QCOMPARE(cell(0, 0), QStringLiteral("1"));
        // Newest first, so row 0 holds the highest booking number: with 11 stays that is
        // "00000011".
        QCOMPARE(cell(0, 1), QString::number(stays).rightJustified(8, '0'));
        // Money as "Rp" with thousands separators, status "4" as "Check In", nothing paid as
        // "Pending", and dates as day-month-year with seconds.
        QCOMPARE(cell(0, 8), QStringLiteral("Rp 500,000.00"));
        QCOMPARE(cell(0, 10), QStringLiteral("Check In"));
        QCOMPARE(cell(0, 11), QStringLiteral("Pending"));
        QCOMPARE(cell(0, 6), QStringLiteral("20-03-2025 14:00:00"));
        // The second of two pages holds only the oldest stay, "00000001", numbered 1 again.
        if (stays == 11) {
            list->NextPage();
            QCOMPARE(this->label->text(), QStringLiteral("Page 2 of 2"));
            QCOMPARE(grid->rowCount(), 1);
            QCOMPARE(cell(0, 0), QStringLiteral("1"));
            QCOMPARE(cell(0, 1), QStringLiteral("00000001"));
            list->NextPage();
            QCOMPARE(dialogs.lastText(), QStringLiteral("This is the last page!"));
        }
    }

    void pageBeyondTheCount()
    {
        // 25 stays at ten a page make 3 pages: 10, 10 and 5 rows.
        addStays(25);
        Dialogs::Recorder dialogs;
        // PageNo is set directly before the first load, so the load opens on page 3.
        list->PageNo = 3;
        list->Panggil_CheckinAll();
        QCOMPARE(label->text(), QStringLiteral("Page 3 of 3"));
        // Stays checked out meanwhile: page 3 no longer exists.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET bookingstatus='5' WHERE bookedid <= 10")));
        list->Panggil_CheckinAll();
        // Fifteen stays remain, so two pages, but the page number is kept at 3: the label says
        // "Page 3 of 2" and the grid shows one empty row.
        QCOMPARE(label->text(), QStringLiteral("Page 3 of 2"));
        QCOMPARE(cell(0, 1), QString());
        list->NextPage();
        QCOMPARE(dialogs.lastText(), QStringLiteral("This is the last page!"));
        // Going back from the stale page 3 lands on page 2, which holds the last 15 - 10 = 5
        // stays.
        list->PreviousPage();
        QCOMPARE(label->text(), QStringLiteral("Page 2 of 2"));
        QCOMPARE(grid->rowCount(), 5);
    }

    // A leading title word (Mr, Mrs, Engineer) is not searched. In the name, % and _ act as
    // wildcards and quotes are plain text. Booking and room numbers must match exactly, so
    // "0000000" and "1%" find nothing.
    void search_data()
    {
        QTest::addColumn<QString>("guest");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("name without title") << "Mrs Sample Guest" << "Sample" << true;
        QTest::newRow("title is not searched") << "Mrs Sample Guest" << "Mrs Sample" << false;
        QTest::newRow("engineer title removed") << "Engineer Putu" << "Putu" << true;
        QTest::newRow("% wildcard in the name") << "Mr Sample Guest" << "Sam%Guest" << true;
        QTest::newRow("_ wildcard in the name") << "Mr Sample Guest" << "S_mple" << true;
        QTest::newRow("quote in the text") << "Mr O'Brien" << "O'Brien" << true;
        QTest::newRow("quote does not break out") << "Mr Sample" << "x' OR '1'='1" << false;
        QTest::newRow("booking number exactly") << "Mr Sample" << "00000001" << true;
        QTest::newRow("booking number part") << "Mr Sample" << "0000000" << false;
        QTest::newRow("room exactly") << "Mr Sample" << "101" << true;
        QTest::newRow("room wildcard is not a wildcard") << "Mr Sample" << "1%" << false;
    }
    void search()
    {
        QFETCH(QString, guest);
        QFETCH(QString, text);
        QFETCH(bool, found);
        // Only one stay exists after the reset: booking "00000001" in room 101, which the
        // exact-match rows search for.
        addStays(1);
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET full_guest_name = ?"), {guest}));
        Dialogs::Recorder dialogs;
        // Surrounding spaces are added to show that the search box is trimmed back to the bare
        // text.
        searchBox->setText(QStringLiteral("  ") + text + QStringLiteral(" "));
        list->Panggil_CariCheckin();
        QCOMPARE(searchBox->text(), text);
        if (found) {
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
            QCOMPARE(cell(0, 1), QStringLiteral("00000001"));
            QCOMPARE(label->text(), QStringLiteral("Page 1 of 1"));
        } else {
            // A miss names the typed text in "Check In Search By … Not Found".
            QCOMPARE(dialogs.lastText(), QStringLiteral("Check In Search By ") + text + QStringLiteral(" Not Found"));
        }
    }

    void emptySearchAndSearchBeyondItsPages()
    {
        addStays(15);
        Dialogs::Recorder dialogs;
        // Text made only of spaces counts as empty and gives an exclamation, not a search.
        searchBox->setText(QStringLiteral("   "));
        list->Panggil_CariCheckin();
        QCOMPARE(dialogs.shown.last().kind, Dialogs::Kind::Exclamation);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Masukkan kata kunci pencarian!"));
        // On page 2 a search with five matches counts them but has nothing on its page 2.
        list->Panggil_CheckinAll();
        list->NextPage();
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET full_guest_name='Mr Match' WHERE bookedid <= 5")));
        searchBox->setText(QStringLiteral("Match"));
        // The search keeps the page number, 2. Five matches fill only page 1, so the empty page 2
        // is reported with the same Not Found message as a search with no match.
        list->Panggil_CariCheckin();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Check In Search By Match Not Found"));
    }

    void overdueStaysArmTheAlarm()
    {
        addStays(3);
        // Only the middle stay has left: its number turns blue and the alarm is armed even
        // though the last row of the page is not overdue.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET checkoutdate='2025-03-23 09:59:59' WHERE bookedid=2")));
        // Listed newest first as stays 3, 2 and 1, so the overdue stay 2 is on row 1.
        list->Panggil_CheckinAll();
        QCOMPARE(grid->item(1, 0)->background().color(), PagedList::overdue);
        QVERIFY(grid->item(0, 0)->background().color() != PagedList::overdue);
        QCOMPARE(alarm, QList<bool>({true}));
        // A check-out exactly at the fixed clock is not overdue, and the next load calls the alarm
        // hook again, now with false.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET checkoutdate='2025-03-23 10:00:00' WHERE bookedid=2")));
        list->Panggil_CheckinAll();
        QCOMPARE(alarm, QList<bool>({true, false}));
    }

    void longRoomListsWrapAndGrowTheRow()
    {
        addStays(1);
        // Seven comma-separated rooms with no spaces.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET room_no='101,102,103,104,105,106,7'")));
        list->Panggil_CheckinAll();
        // The test expects a line break after every second room, which gives four lines, and a row
        // height of 1300 / 15, that is 86 in integer arithmetic.
        QCOMPARE(cell(0, 3), QStringLiteral("101,102,\n103,104,\n105,106,\n7"));
        QCOMPARE(grid->rowHeight(0), 1300 / 15);
    }

    void highlightFollowsTheClick()
    {
        addStays(3);
        // Stay 3, the newest and so row 0, left on 1 March and is overdue.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET checkoutdate='2025-03-01 12:00:00' WHERE bookedid=3")));
        list->Panggil_CheckinAll();
        list->Db_Checkin_Click(0);
        // The click on row 0 gives SelectedRow 1: the selected row is counted from 1.
        QCOMPARE(list->SelectedRow, 1);
        QCOMPARE(grid->item(0, 5)->background().color(), PagedList::highlight);
        // The blue overdue number stays blue.
        QCOMPARE(grid->item(0, 0)->background().color(), PagedList::overdue);
        // A second click moves the highlight and turns the previous row's cell white again. It
        // also moves the grid's current row, so bookingNumberAt(currentRow()) reads row 2, booking
        // "00000001".
        list->Db_Checkin_Click(2);
        QCOMPARE(grid->item(0, 5)->background().color(), QColor(Qt::white));
        QCOMPARE(grid->item(2, 5)->background().color(), PagedList::highlight);
        QCOMPARE(list->bookingNumberAt(grid->currentRow()), QStringLiteral("00000001"));
        // Losing focus removes the highlight but keeps SelectedRow, here 3.
        list->Db_Checkin_LostFocus();
        QCOMPARE(grid->item(2, 5)->background().color(), QColor(Qt::white));
        QCOMPARE(list->SelectedRow, 3);
    }

    // The store hands the grid typed stays: every field from its own column, the page counted
    // first, the search by booking number, room number or name without its title.
    void storeReadsTypedStays()
    {
        addStays(12);
        // Stay 3 gets two rooms and half of its total paid, so typed fields can be told apart from
        // the defaults.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET room_no='103, 104', paid_amount='250000' WHERE bookedid=3")));
        const StayListStore dashboard(PagedListSpec::dashboard());
        StayPage page = dashboard.list(1, 10);
        QCOMPARE(page.outcome, StayPage::Outcome::Loaded);
        QVERIFY(page.counted);
        QCOMPARE(page.total, 12);
        QCOMPARE(page.pageCount, 2);
        QCOMPARE(page.stays.size(), 10);
        QCOMPARE(page.stays.first().bookingNumber, QStringLiteral("00000012"));
        // The tenth of stays 12 down to 3 is stay 3.
        const ListedStay third = page.stays[9];
        QCOMPARE(third.bookingNumber, QStringLiteral("00000003"));
        QCOMPARE(third.roomType, QStringLiteral("Deluxe"));
        QCOMPARE(third.roomNumbers, QStringLiteral("103, 104"));
        QCOMPARE(third.name, QStringLiteral("Mr Guest 3"));
        QCOMPARE(third.phone, QStringLiteral("08113"));
        QCOMPARE(third.checkIn, QDateTime(QDate(2025, 3, 20), QTime(14, 0)));
        QCOMPARE(third.checkOut, QDateTime(QDate(2025, 3, 25), QTime(12, 0)));
        QCOMPARE(third.status, QStringLiteral("4"));
        QCOMPARE(third.totalPrice.toDouble(), 500000.0);
        QCOMPARE(third.paidAmount.toDouble(), 250000.0);
        // The last page holds the rest, read from the near end, still in list order.
        page = dashboard.list(2, 10);
        QCOMPARE(page.stays.size(), 2);
        QCOMPARE(page.stays[0].bookingNumber, QStringLiteral("00000002"));
        QCOMPARE(page.stays[1].bookingNumber, QStringLiteral("00000001"));

        // A search's expected total and the booking number expected first on its page.
        struct Search {
            const char *text;
            qint64 total;
            const char *first;
        };
        const Search searches[] = {
            {"00000007", 1, "00000007"},   // booking number
            {"104", 1, "00000004"},        // a room number matches the stored text as a whole:
            {"103", 0, ""},                // not the stay whose rooms are "103, 104"
            {"103, 104", 1, "00000003"},
            {"Guest 1", 4, "00000012"},    // title left out: Guest 1, 10, 11, 12
            {"Nobody", 0, ""},
        };
        // Every expected total is at most ten, so a whole result fits on page 1 and its size
        // equals the total. "Guest 1" lists stay 12 first because it is the newest.
        for (const Search &s : searches) {
            const StayPage found = dashboard.search(QString::fromLatin1(s.text), 1, 10);
            QVERIFY2(found.counted && found.outcome == StayPage::Outcome::Loaded, s.text);
            QCOMPARE(found.total, s.total);
            QCOMPARE(found.stays.size(), int(s.total));
            if (s.total > 0)
                QCOMPARE(found.stays.first().bookingNumber, QString::fromLatin1(s.first));
        }

        // The booking list reads no status column: the field stays empty.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_info SET bookingstatus='0' WHERE bookedid=5")));
        // The booking list counts only the stay set to status "0".
        page = StayListStore(PagedListSpec::bookingList()).list(1, 10);
        QCOMPARE(page.total, 1);
        QCOMPARE(page.stays.first().bookingNumber, QStringLiteral("00000005"));
        QCOMPARE(page.stays.first().status, QString());

        // The counters read connection 2 as the lists do.
        const CounterValue inHouse = StayListStore::count(StayCounters::checkin());
        QCOMPARE(inHouse.outcome, CounterValue::Outcome::Counted);
        // 12 stays less the one moved to status "0" leave 11 in the house, and that one stay is
        // the single booking.
        QCOMPARE(inHouse.value, 11);
        QCOMPARE(StayListStore::count(StayCounters::allBooking()).value, 1);
    }

    // A statement that fails tells the clerk what failed, in a plain sentence, and leaves the
    // page shown as it was. The count reads only the stays; the page also reads the guests.
    void failingStatementsLeaveThePage_data()
    {
        // The table is renamed for the one call under test and restored right after it.
        QTest::addColumn<QString>("table");     // renamed away while the list is shown
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("pageCountAfter");
        // Without booked_info the count fails, so PageCount keeps 2 from the first load. Without
        // customerinfo only the page read fails: the list's count of 22 stays gives 3, and the
        // search's four matches give 1.
        QTest::newRow("list: count") << "booked_info" << false << "The list could not be loaded: " << 2;
        // The count went through: the page count follows it even though the page could not be read.
        QTest::newRow("list: page") << "customerinfo" << false << "The list could not be loaded: " << 3;
        QTest::newRow("search: count") << "booked_info" << true << "The search could not be run: " << 2;
        QTest::newRow("search: page") << "customerinfo" << true << "The search could not be run: " << 1;
    }
    void failingStatementsLeaveThePage()
    {
        QFETCH(QString, table);
        QFETCH(bool, searching);
        QFETCH(QString, message);
        QFETCH(int, pageCountAfter);
        addStays(12);
        list->Panggil_CheckinAll();
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        // Ten more stays after the first load, so a count that went through would change the page
        // count.
        addStays(10);
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE %1 TO %1_away").arg(table)));
        const QList<bool> alarmBefore = alarm;
        Dialogs::Recorder dialogs;
        // Only the search path reads this text. With stays 1 to 22, "Guest 2" matches 2 and 20 to
        // 22.
        searchBox->setText(QStringLiteral("Guest 2"));   // Guest 2, 20, 21, 22: one page
        searching ? list->Panggil_CariCheckin() : list->Panggil_CheckinAll();
        // Restored before any assertion, so a failing check does not leave the table renamed for
        // later tests.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE %1_away TO %1").arg(table)));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, Dialogs::Kind::Critical);
        QVERIFY2(dialogs.lastText().startsWith(message), qPrintable(dialogs.lastText()));
        // In a plain sentence: the table and the server's words are for the log, not the clerk.
        QVERIFY2(!dialogs.lastText().contains(table), qPrintable(dialogs.lastText()));
        QVERIFY2(!dialogs.lastText().contains(QStringLiteral("SELECT"), Qt::CaseInsensitive), qPrintable(dialogs.lastText()));
        QVERIFY2(dialogs.lastText().endsWith(QStringLiteral("please try again, and call for help if it happens again.")),
                 qPrintable(dialogs.lastText()));
        // Only PageCount follows a count that went through. The label, the ten rows from the first
        // load and the alarm all stay as they were.
        QCOMPARE(list->PageCount, pageCountAfter);
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(grid->rowCount(), 10);
        QCOMPARE(cell(0, 1), QStringLiteral("00000012"));
        QCOMPARE(alarm, alarmBefore);

        // The counters say why they could not be read.
        if (table == QLatin1String("booked_info")) {
            // Renamed again to read the counter on its own; unlike the clerk's message, its error
            // names the table.
            QVERIFY(db->exec(QStringLiteral("RENAME TABLE booked_info TO booked_info_away")));
            const CounterValue c = StayListStore::count(StayCounters::checkin());
            QVERIFY(db->exec(QStringLiteral("RENAME TABLE booked_info_away TO booked_info")));
            QCOMPARE(c.outcome, CounterValue::Outcome::Failed);
            QVERIFY2(c.error.contains(QStringLiteral("booked_info")), qPrintable(c.error));
        }
    }

    void closedConnectionIsReported()
    {
        // Every connection is closed, so the list reports it, and the store returns NotConnected
        // rather than a failure.
        Connection::closeAll();
        Dialogs::Recorder dialogs;
        list->Panggil_CheckinAll();
        QCOMPARE(dialogs.lastText(), QStringLiteral("Koneksi database tidak aktif!"));
        // The store asks nothing of a closed connection; it says so.
        QCOMPARE(StayListStore(PagedListSpec::dashboard()).list(1, 10).outcome, StayPage::Outcome::NotConnected);
    }
};

// Generates the main function that runs every private slot of TestPaging.
QTEST_MAIN(TestPaging)
#include "test_paging.moc"
