// The room cart against the real server: line keys, refusing a room twice, deleting lines (never
// the last), paging, copying stored lines in once, the room states that follow the cart, and two
// workstations racing for the same room or the same key. Then the same cart through the stay
// screen's own buttons and grid.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "data/connection.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "stay/cartstore.h"
#include "stay/dropdown.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/hotelseed.h"
#include "support/testdb.h"
#include <QApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <latch>
#include <set>
#include <thread>

namespace {

const QString kStay = QStringLiteral("00000050");
const QString kOther = QStringLiteral("00000099");

}

class TestCart : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    // Rooms 1..12: raid n is room "1nn" of type Deluxe (1) for n <= 8, Suite (2) above.
    static QString roomNo(int raid) { return QString::number(100 + raid); }

    static CartLine line(const QString &bookNo, int raid, int total = 300000, const QString &idBreak = "0")
    {
        CartLine l;
        l.bookNo = bookNo;
        l.raid = QString::number(raid);
        l.checkin = QDateTime(QDate(2025, 3, 25), QTime(9, 30));
        l.checkout = QDateTime(QDate(2025, 3, 27), QTime(12, 0));
        l.roomId = raid <= 8 ? "1" : "2";
        l.idBreak = idBreak;
        l.roomNo = roomNo(raid);
        l.adults = "2";
        l.children = "0";
        l.priceRoom = "150000";
        l.priceBreak = idBreak == "0" ? QString() : "75000";
        l.totalPrice = QString::number(total);
        return l;
    }

    CartStore store() { return CartStore(Connection::db2()); }

    QString status(int raid)
    {
        return db->text(QStringLiteral("SELECT status FROM tbl_roomnofloorassign WHERE roomassignid = ?"), {raid});
    }
    qint64 cartLines(const QString &bookNo)
    {
        return db->number(QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?"), {bookNo});
    }
    void store(int key, const QString &bookNo, int raid, int total = 300000)
    {
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_room(booktempid,bookedid,raid,checkin,checkout,roomid,idbreak,room_no,nuofpeople,Child,"
            "price_room,price_break,total_price) VALUES (?,?,?,'2025-03-20 10:00:00','2025-03-27 12:00:00',?,'0',?,"
            "'2','0','150000','',?)"),
            {key, bookNo, QString::number(raid), raid <= 8 ? "1" : "2", roomNo(raid), QString::number(total)}));
    }
    void addOk(const CartLine &l, CartStore::Hold hold = CartStore::Hold::EveryCartRoom)
    {
        const CartStore::AddResult r = store().addLine(l, hold);
        QVERIFY2(r.outcome == CartStore::Added::Ok, qPrintable(r.error));
    }

    // A second workstation: its own connection, opened and used on its own thread.
    template <typename Work>
    static void onWorkstation(const QString &name, std::latch &ready, Work work)
    {
        {
            QSqlDatabase c = Connection::openSeparate(name);
            ready.arrive_and_wait();
            work(c);
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    VL_Booking *openDirectCheckIn(Velmora &w)
    {
        w.resize(1366, 768);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the main window was not exposed");
        w.bringToFront(w.vlBooking);
        w.setMode(Caption::DirectCheckIn);
        w.vlBooking->Run_Checkin();
        return w.vlBooking;
    }
    // The room inputs as pricing leaves them for raid.
    static void priced(VL_Booking *b, int raid, int total = 600000)
    {
        b->T_TypeR->setOnly(raid <= 8 ? "Deluxe" : "Suite", raid <= 8 ? 1 : 2);
        b->L_RoomId->setText(raid <= 8 ? "1" : "2");
        b->T_NoR->setOnly(roomNo(raid), raid);
        b->L_RoomAssignId->setText(QString::number(raid));
        b->T_Adul->setText("2");
        b->T_Chil->setText("0");
        b->T_HargaR->setText("Rp 300,000.00");
        b->L_Idbreak->setText("0");
        b->T_BreakPrice->clear();
        b->T_TotalR->setText(FormatCurrencyIDR(total));
        b->B_AddRoom->show();
    }
    static QString cell(VL_Booking *b, int row, int col)
    {
        QTableWidgetItem *i = b->Db_Room->item(row, col);
        return i ? i->text() : QString();
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("cart"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
        Clock::setNow(QDateTime(QDate(2025, 3, 25), QTime(9, 30)));
    }
    void cleanupTestCase()
    {
        Clock::setNow(QDateTime());
        delete programs;
        delete db;
    }
    void init()
    {
        QVERIFY(db->reset(false));
        HotelSeed::Hotel hotel{.roomTypes = {{1, QStringLiteral("Deluxe"), 2, 300000}, {2, QStringLiteral("Suite"), 3, 500000}},
                               .breakfasts = {{1, QStringLiteral("Continental Breakfast"), QStringLiteral("75000")}}};
        for (int raid = 1; raid <= 12; ++raid)
            hotel.rooms.append({raid, raid <= 8 ? 1 : 2, roomNo(raid)});
        QVERIFY(HotelSeed::seed(*db, hotel));
        QVERIFY(Connection::OpenConnection2());
    }

    // ---- keys ------------------------------------------------------------------------------

    void keys_data()
    {
        QTest::addColumn<int>("largestStored");     // 0: nothing stored
        QTest::addColumn<int>("otherCartKey");      // a line of another stay's cart, 0: none
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::newRow("empty database") << 0 << 0 << qint64(1) << qint64(2);
        QTest::newRow("continues the stored lines") << 57 << 0 << qint64(58) << qint64(59);
        QTest::newRow("passes over a key another cart holds") << 57 << 58 << qint64(59) << qint64(60);
    }
    void keys()
    {
        QFETCH(int, largestStored);
        QFETCH(int, otherCartKey);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        if (largestStored > 0)
            store(largestStored, "00000001", 12);
        if (otherCartKey > 0)
            QVERIFY(db->exec("INSERT INTO booked_temp(bookedid,booktempid,raid,roomid,room_no) VALUES (?,?,'11','2','111')",
                             {kOther, otherCartKey}));
        CartStore::AddResult a = store().addLine(line(kStay, 1), CartStore::Hold::EveryCartRoom);
        CartStore::AddResult b = store().addLine(line(kStay, 2), CartStore::Hold::EveryCartRoom);
        QCOMPARE(a.key, first);
        QCOMPARE(b.key, second);
        QCOMPARE(db->text("SELECT GROUP_CONCAT(booktempid ORDER BY booktempid) FROM booked_temp WHERE bookedid = ?", {kStay}),
                 QString::number(first) + "," + QString::number(second));
    }

    // A reservation's stored lines sit among other bookings' lines: a new line must not take a
    // key a stored line of another booking has, and deleting a line of this booking never
    // reaches another booking's stored line.
    void storedKeysOfOtherBookingsAreNeverShared()
    {
        store(10, kStay, 1);
        store(11, kOther, 9);
        store(30, kOther, 10);
        QCOMPARE(store().copyStoredLines(kStay), 1);
        CartStore::AddResult added = store().addLine(line(kStay, 2), CartStore::Hold::EveryCartRoom);
        QCOMPARE(added.outcome, CartStore::Added::Ok);
        QCOMPARE(added.key, qint64(31));

        const CartStore::RemoveResult removed = store().removeBookingLine(kStay, 10);
        QCOMPARE(removed.outcome, CartStore::Removed::Ok);
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_room WHERE bookedid = ?", {kStay}), qint64(0));
        QCOMPARE(db->number("SELECT COUNT(*) FROM booked_room WHERE bookedid = ?", {kOther}), qint64(2));
        QCOMPARE(status(1), QStringLiteral("1"));
    }

    // ---- adding ----------------------------------------------------------------------------

    void roomIsTakenOnce()
    {
        addOk(line(kStay, 1));
        QCOMPARE(status(1), QStringLiteral("2"));
        // The same room again in the same cart.
        QCOMPARE(store().addLine(line(kStay, 1), CartStore::Hold::EveryCartRoom).outcome,
                 CartStore::Added::AlreadyInCart);
        // Another stay asking for a room that is no longer ready: refused, nothing written.
        QCOMPARE(store().addLine(line(kOther, 1), CartStore::Hold::EveryCartRoom).outcome,
                 CartStore::Added::RoomNotReady);
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status='5' WHERE roomassignid=3"));
        QCOMPARE(store().addLine(line(kOther, 3), CartStore::Hold::EveryCartRoom).outcome,
                 CartStore::Added::RoomNotReady);
        QCOMPARE(status(3), QStringLiteral("5"));
        QCOMPARE(cartLines(kStay), qint64(1));
        QCOMPARE(cartLines(kOther), qint64(0));
    }

    // ---- deleting --------------------------------------------------------------------------

    void deleting_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("otherBookingsKey");   // ask for the key of another stay's line
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("linesAfter");
        QTest::newRow("one of two") << 2 << false << int(CartStore::Removed::Ok) << 1;
        QTest::newRow("the last line") << 1 << false << int(CartStore::Removed::LastLine) << 1;
        QTest::newRow("another stay's line") << 2 << true << int(CartStore::Removed::NoSuchLine) << 2;
    }
    void deleting()
    {
        QFETCH(int, lines);
        QFETCH(bool, otherBookingsKey);
        QFETCH(int, outcome);
        QFETCH(int, linesAfter);
        for (int raid = 1; raid <= lines; ++raid)
            addOk(line(kStay, raid));
        addOk(line(kOther, 9));
        const qint64 key = otherBookingsKey
            ? db->number("SELECT booktempid FROM booked_temp WHERE bookedid = ?", {kOther})
            : db->number("SELECT MAX(booktempid) FROM booked_temp WHERE bookedid = ?", {kStay});
        const CartStore::RemoveResult r = store().removeCheckinLine(kStay, key);
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(cartLines(kStay), qint64(linesAfter));
        QCOMPARE(cartLines(kOther), qint64(1));
        QCOMPARE(status(9), QStringLiteral("2"));
        // Only a deleted line gives its room back.
        QCOMPARE(status(lines), QString(outcome == int(CartStore::Removed::Ok) ? "1" : "2"));
        if (lines == 2)
            QCOMPARE(status(1), QStringLiteral("2"));   // the line kept keeps its room
    }

    // ---- paging ----------------------------------------------------------------------------

    void sevenLinesMakeTwoPages()
    {
        for (int raid = 1; raid <= 7; ++raid)
            addOk(line(kStay, raid, 100000 * raid, raid == 7 ? "1" : "0"));
        addOk(line(kOther, 9));
        CartPage p1 = store().page(kStay, QString(), 1, 6);
        QVERIFY(p1.ok);
        QCOMPARE(p1.total, qint64(7));
        QCOMPARE(p1.pageCount, 2);
        QCOMPARE(p1.rows.size(), 6);
        QCOMPARE(p1.rows.first().roomNo, QStringLiteral("107"));   // newest first
        QCOMPARE(p1.rows.first().description(), QStringLiteral("Deluxe - Continental Breakfast"));
        QCOMPARE(p1.rows.last().roomNo, QStringLiteral("102"));
        CartPage p2 = store().page(kStay, QString(), 2, 6);
        QCOMPARE(p2.rows.size(), 1);
        QCOMPARE(p2.rows.first().roomNo, QStringLiteral("101"));
        QCOMPARE(p2.rows.first().description(), QStringLiteral("Deluxe"));
        // A page past the end is clamped to the last; a search filters and counts.
        CartPage p9 = store().page(kStay, QString(), 9, 6);
        QCOMPARE(p9.pageNo, 2);
        CartPage found = store().page(kStay, QStringLiteral("105"), 1, 6);
        QCOMPARE(found.total, qint64(1));
        QCOMPARE(found.rows.first().totalPrice, QStringLiteral("500000"));
        // A package that no longer exists leaves the room type alone.
        QVERIFY(db->exec("DELETE FROM break_price"));
        QCOMPARE(store().page(kStay, QString(), 1, 6).rows.first().description(), QStringLiteral("Deluxe"));
        CartPage none = store().page(kStay, QStringLiteral("Penthouse' OR '1'='1"), 1, 6);
        QVERIFY(none.ok);
        QCOMPARE(none.total, qint64(0));
        QCOMPARE(none.pageCount, 1);
    }

    // ---- copying stored lines in -----------------------------------------------------------

    void openingAStoredStayTwiceCopiesNothingTwice()
    {
        store(20, kStay, 1);
        store(21, kStay, 2);
        QCOMPARE(store().copyStoredLines(kStay), 2);
        QCOMPARE(store().copyStoredLines(kStay), 0);
        QCOMPARE(cartLines(kStay), qint64(2));
        QCOMPARE(db->text("SELECT GROUP_CONCAT(booktempid ORDER BY booktempid) FROM booked_temp WHERE bookedid = ?", {kStay}),
                 QStringLiteral("20,21"));
        QCOMPARE(db->text("SELECT CAST(checkin AS CHAR) FROM booked_temp WHERE booktempid = 20"),
                 QStringLiteral("2025-03-20 10:00:00"));
    }

    // ---- room states -----------------------------------------------------------------------

    void newStayHoldsItsRoomsUntilClosed()
    {
        addOk(line(kStay, 1));
        addOk(line(kStay, 2));
        QCOMPARE(status(1) + status(2), QStringLiteral("22"));
        QVERIFY(store().release(kStay));
        QCOMPARE(status(1) + status(2), QStringLiteral("11"));
        QCOMPARE(cartLines(kStay), qint64(0));
    }

    void extensionKeepsOccupiedRooms()
    {
        store(20, kStay, 1);
        store(21, kStay, 2);
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status='4' WHERE roomassignid IN (1,2)"));
        QCOMPARE(store().copyStoredLines(kStay), 2);
        addOk(line(kStay, 3), CartStore::Hold::AddedRoomOnly);
        QCOMPARE(status(1) + status(2) + status(3), QStringLiteral("442"));
        // Leaving the extension gives back the added room only.
        QCOMPARE(store().setRoomStatus(kStay, "1", CartStore::Rooms::Held), 1);
        QCOMPARE(status(1) + status(2) + status(3), QStringLiteral("441"));
    }

    void leavingAReservationChangeReleasesOnlyTheAddedRoom()
    {
        store(20, kStay, 1);
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status='2' WHERE roomassignid = 1"));
        QCOMPARE(store().copyStoredLines(kStay), 1);
        addOk(line(kStay, 2));
        QCOMPARE(status(1) + status(2), QStringLiteral("22"));
        QCOMPARE(store().setRoomStatus(kStay, "1", CartStore::Rooms::HeldWithoutStoredLine), 1);
        QCOMPARE(status(1) + status(2), QStringLiteral("21"));
    }

    // A save runs the room states and the emptying of the cart inside its own transaction; when
    // a later step fails, they are undone with it.
    void roomStatesJoinTheSaveThatRunsThem()
    {
        addOk(line(kStay, 1));
        QString error;
        const bool saved = Sql::transaction(Connection::db2(), [&] {
            return store().setRoomStatus(kStay, "4", CartStore::Rooms::All) == 1
                && store().clear(kStay)
                && Sql::exec(Connection::db2(), "INSERT INTO no_such_table VALUES (1)").ok;
        }, &error);
        QVERIFY(!saved);
        QCOMPARE(status(1), QStringLiteral("2"));
        QCOMPARE(cartLines(kStay), qint64(1));
    }

    // ---- two workstations ------------------------------------------------------------------

    // Both workstations are made to meet: a third connection holds the rooms locked until both
    // additions wait on them, then lets go. The claim must still give the room to exactly one,
    // and the two first lines, drawn from the same stored lines, must still get two keys.
    void twoWorkstationsAtTheSameMoment_data()
    {
        QTest::addColumn<int>("raidA");
        QTest::addColumn<int>("raidB");
        QTest::newRow("same room") << 1 << 1;
        QTest::newRow("two rooms, first lines of two stays") << 1 << 6;
    }
    void twoWorkstationsAtTheSameMoment()
    {
        QFETCH(int, raidA);
        QFETCH(int, raidB);
        store(57, "00000001", 12);
        // For the same room the second stay's key is drawn far from the first one's, so that
        // only the claim can keep the two apart.
        if (raidA == raidB)
            QVERIFY(db->exec("INSERT INTO booked_temp(bookedid,booktempid,raid,roomid,room_no) VALUES (?,500,'11','2','111')",
                             {kOther}));
        CartStore::AddResult a, b;
        {
            QSqlDatabase holder = Connection::openSeparate(QStringLiteral("ws-holder"));
            QVERIFY(holder.isOpen());
            QVERIFY(holder.transaction());
            QVERIFY(Sql::select(holder, "SELECT * FROM tbl_roomnofloorassign WHERE roomassignid IN (?,?) FOR UPDATE",
                                {raidA, raidB}).ok);
            std::latch ready(2);
            std::thread ta([&] { onWorkstation("ws-a", ready, [&](QSqlDatabase c) {
                a = CartStore(c).addLine(line(kStay, raidA), CartStore::Hold::EveryCartRoom); }); });
            std::thread tb([&] { onWorkstation("ws-b", ready, [&](QSqlDatabase c) {
                b = CartStore(c).addLine(line(kOther, raidB), CartStore::Hold::EveryCartRoom); }); });
            bool bothWaiting = false;
            for (int i = 0; i < 200 && !bothWaiting; ++i) {
                // Both claims are running while the rooms are held: they are waiting for them.
                bothWaiting = db->number("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = DATABASE() "
                                         "AND COMMAND = 'Query' AND INFO LIKE 'Update tbl_roomnofloorassign%'") == 2;
                if (!bothWaiting)
                    QThread::msleep(25);
            }
            const bool released = holder.commit();
            ta.join();
            tb.join();
            holder.close();
            QVERIFY(released);
            QVERIFY2(bothWaiting, "the two additions never waited at the same time");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ws-holder"));
        if (raidA == raidB) {
            QCOMPARE(std::set<int>({int(a.outcome), int(b.outcome)}),
                     std::set<int>({int(CartStore::Added::Ok), int(CartStore::Added::RoomNotReady)}));
            QCOMPARE(db->number("SELECT COUNT(*) FROM booked_temp WHERE raid = ?", {QString::number(raidA)}), qint64(1));
            QCOMPARE(status(raidA), QStringLiteral("2"));
        } else {
            QCOMPARE(a.outcome, CartStore::Added::Ok);
            QCOMPARE(b.outcome, CartStore::Added::Ok);
            QCOMPARE(std::set<qint64>({a.key, b.key}), std::set<qint64>({58, 59}));
        }
    }

    // Many additions at once from two workstations: none fails, no key is given twice.
    void twoWorkstationsKeepAdding()
    {
        store(57, "00000001", 12);
        std::latch ready(2);
        std::atomic<int> failed{0};
        auto addRooms = [&](const QString &bookNo, int firstRaid) {
            return [&, bookNo, firstRaid](QSqlDatabase c) {
                for (int raid = firstRaid; raid < firstRaid + 5; ++raid) {
                    if (CartStore(c).addLine(line(bookNo, raid), CartStore::Hold::EveryCartRoom).outcome
                        != CartStore::Added::Ok)
                        ++failed;
                }
            };
        };
        std::thread a([&] { onWorkstation(QStringLiteral("ws-keys-a"), ready, addRooms(kStay, 1)); });
        std::thread b([&] { onWorkstation(QStringLiteral("ws-keys-b"), ready, addRooms(kOther, 6)); });
        a.join();
        b.join();
        QCOMPARE(failed.load(), 0);
        QCOMPARE(db->number("SELECT COUNT(DISTINCT booktempid) FROM booked_temp"), qint64(10));
        QCOMPARE(db->number("SELECT MIN(booktempid) FROM booked_temp"), qint64(58));
    }

    // ---- through the stay screen -----------------------------------------------------------

    void addingThroughTheScreen()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = openDirectCheckIn(w);
        const QString stay = b->L_BookNo->text();
        priced(b, 1);
        rec.answer(true);
        TestScreens::click(b->B_AddRoom);
        QCOMPARE(rec.texts().join(" / "), QStringLiteral("are you sure Room No. 101 to be Added? / Room Added Success"));
        QCOMPARE(status(1), QStringLiteral("2"));
        QVERIFY(b->B_AddRoom->isHidden());
        QVERIFY(!b->Fr_Payment->isHidden());
        QVERIFY(!b->Fr_RoomCheckin->isHidden());
        QVERIFY(b->T_NoR->currentText().isEmpty());        // the room inputs are cleared
        QCOMPARE(b->Db_Room->rowCount(), 1);
        QCOMPARE(cell(b, 0, 0), QStringLiteral("1"));
        QCOMPARE(cell(b, 0, 1), QStringLiteral("Deluxe"));
        QCOMPARE(cell(b, 0, 2), QStringLiteral("101"));
        QCOMPARE(cell(b, 0, 3), QStringLiteral("Rp 600,000.00"));
        QCOMPARE(cell(b, 0, 4), QStringLiteral("25-03-2025 12:00:00"));
        QCOMPARE(cell(b, 0, 5), db->text("SELECT booktempid FROM booked_temp WHERE bookedid = ?", {stay}));
        QCOMPARE(b->T_TotNom->text(), QStringLiteral("Rp 600,000.00"));
        QCOMPARE(db->text("SELECT CONCAT_WS('|',raid,roomid,idbreak,room_no,nuofpeople,Child,price_room,price_break,"
                          "total_price,checkin,checkout) FROM booked_temp WHERE bookedid = ?", {stay}),
                 QStringLiteral("1|1|0|101|2|0|300000||600000|2025-03-25 09:30:00|2025-03-25 12:00:00"));

        // The same room again, and a room another workstation took meanwhile.
        rec.clear();
        priced(b, 1);
        rec.answer(true);
        TestScreens::click(b->B_AddRoom);
        QCOMPARE(rec.lastText(), QStringLiteral("Check Room Status"));
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status='2' WHERE roomassignid = 2"));
        priced(b, 2);
        rec.answer(true);
        TestScreens::click(b->B_AddRoom);
        QCOMPARE(rec.lastText(), QStringLiteral("Check Room Status"));
        QCOMPARE(cartLines(stay), qint64(1));

        // Checks before anything is asked.
        rec.clear();
        priced(b, 3);
        b->T_NoR->empty();
        TestScreens::click(b->B_AddRoom);
        QCOMPARE(rec.texts(), QStringList({"Room Number Can't be Empty"}));
        QVERIFY(b->B_AddRoom->isHidden());
        priced(b, 3);
        b->T_BreakPrice->setText("Rp 75,000.00");
        rec.clear();
        TestScreens::click(b->B_AddRoom);
        QCOMPARE(rec.texts(), QStringList({"Breakfeast can't be Empty"}));
        QVERIFY(rec.unexpectedQuestions.isEmpty());
    }

    // Seven lines: six on the first page, the oldest alone on the second; deleting one there
    // leaves a single page of six. The last line of a stay is never deleted.
    void pagingAndDeletingOnTheScreen()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = openDirectCheckIn(w);
        const QString stay = b->L_BookNo->text();
        for (int raid = 1; raid <= 7; ++raid)
            addOk(line(stay, raid, 100000 * raid));
        b->PageNo = 1;
        b->Panggil_Room();
        QCOMPARE(b->Db_Room->rowCount(), 6);
        QCOMPARE(b->L_TotalPage->text(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(cell(b, 0, 0) + cell(b, 5, 0), QStringLiteral("16"));
        QCOMPARE(cell(b, 0, 2), QStringLiteral("107"));
        TestScreens::click(b->B_Next);
        QCOMPARE(b->Db_Room->rowCount(), 1);
        QCOMPARE(b->L_TotalPage->text(), QStringLiteral("Page 2 of 2"));
        QCOMPARE(cell(b, 0, 0), QStringLiteral("1"));
        QCOMPARE(cell(b, 0, 2), QStringLiteral("101"));
        TestScreens::click(b->B_Next);
        QCOMPARE(rec.lastText(), QStringLiteral("This is the last page!"));

        // Pick room 101 on page 2 and delete it.
        b->L_roomtempid->setText(cell(b, 0, 5));
        b->Tampil_DataRoom();
        QCOMPARE(b->T_NoR->currentText(), QStringLiteral("101"));
        QCOMPARE(b->L_RoomAssignId->text(), QStringLiteral("1"));
        QCOMPARE(b->T_TotalR->text(), QStringLiteral("100000"));
        rec.clear();
        rec.answer(true);
        b->Hapus_CheckinList();
        QCOMPARE(rec.texts(), QStringList({"are You Sure Room No. 101 to be Delete?",
                                           "the Room has been Delete from Check In List"}));
        QCOMPARE(status(1), QStringLiteral("1"));
        QCOMPARE(b->Db_Room->rowCount(), 6);
        QCOMPARE(b->L_TotalPage->text(), QStringLiteral("Page 1 of 1"));
        QCOMPARE(b->T_TotNom->text(), QStringLiteral("Rp 2,700,000.00"));

        // Search: one match, then none (the payment frame hides), then back to all.
        rec.clear();
        b->T_Cari->setText("105");
        QCOMPARE(b->Db_Room->rowCount(), 1);
        QCOMPARE(cell(b, 0, 2), QStringLiteral("105"));
        b->T_Cari->setText("999");
        QCOMPARE(rec.lastText(), "Room Not Found in Booking No. " + stay);
        QVERIFY(b->Fr_Payment->isHidden());
        TestScreens::click(b->B_RefCheckin);
        QCOMPARE(b->Db_Room->rowCount(), 6);

        // Down to one line: that one stays.
        QVERIFY(db->exec("DELETE FROM booked_temp WHERE bookedid = ? AND room_no <> '107'", {stay}));
        b->L_roomtempid->setText(db->text("SELECT booktempid FROM booked_temp WHERE bookedid = ?", {stay}));
        b->Tampil_DataRoom();
        rec.clear();
        rec.answer(true);
        b->Hapus_CheckinList();
        QCOMPARE(rec.lastText(), QStringLiteral("Room can't be Deleted from Check In List, Add Room First"));
        QCOMPARE(cartLines(stay), qint64(1));
        QCOMPARE(status(7), QStringLiteral("2"));
        QVERIFY(rec.unexpectedQuestions.isEmpty());
    }

    // An extension adds a room next to the stay's occupied rooms: only the added room is held,
    // and its line leaves at the new check-out.
    void addingToAnExtension()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = openDirectCheckIn(w);
        store(20, kStay, 1);
        store(21, kStay, 2);
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status='4' WHERE roomassignid IN (1,2)"));
        b->L_BookNo->setText(kStay);
        b->Tampil_RoomCheckinList();
        w.setMode(Caption::ExtendRooms);
        b->L_CheckOutEks->setText("29-03-2025 12:00:00");
        priced(b, 3);
        rec.answer(true);
        TestScreens::click(b->B_AddRoom);
        QCOMPARE(rec.lastText(), QStringLiteral("Room Added Success"));
        QCOMPARE(status(1) + status(2) + status(3), QStringLiteral("442"));
        QCOMPARE(db->text("SELECT CAST(checkout AS CHAR) FROM booked_temp WHERE bookedid = ? AND raid = '3'", {kStay}),
                 QStringLiteral("2025-03-29 12:00:00"));
        QCOMPARE(b->Db_Room->rowCount(), 3);
        b->StatusRoom_BatalMove();
        QCOMPARE(status(1) + status(2) + status(3), QStringLiteral("441"));
    }

    // Deleting a line while changing a reservation takes the stored line too, at once; the
    // screen then only lets the clerk save.
    void deletingFromAReservation()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = openDirectCheckIn(w);
        store(20, kStay, 1);
        store(21, kStay, 2);
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status='2' WHERE roomassignid IN (1,2)"));
        b->L_BookNo->setText(kStay);
        b->Tampil_RoomCheckinList();
        w.setMode(Caption::BookedUpdateEditRoom);
        b->L_roomtempid->setText("21");
        b->Tampil_DataRoom();
        // The inputs may still name another room (a second double-click replaces only the key):
        // the room given back is the deleted line's own, never a room another stay holds.
        QVERIFY(db->exec("UPDATE tbl_roomnofloorassign SET status='2' WHERE roomassignid = 9"));
        b->L_RoomAssignId->setText("9");
        rec.clear();
        rec.answer(true);
        b->Hapus_BookingList();
        QCOMPARE(rec.texts(), QStringList({"are You Sure Room No. 102 to be Delete?",
                                           "the Room has been Delete from Booking List"}));
        QCOMPARE(db->text("SELECT GROUP_CONCAT(booktempid) FROM booked_room WHERE bookedid = ?", {kStay}),
                 QStringLiteral("20"));
        QCOMPARE(cartLines(kStay), qint64(1));
        QCOMPARE(status(1) + status(2) + status(9), QStringLiteral("212"));
        QVERIFY(!b->B_Close->isEnabled());
        QVERIFY(!b->Fr_BSave->isHidden());
        QVERIFY(b->Fr_Payment->isHidden());
        QCOMPARE(w.caption(), Caption::of(Caption::BookedUpdate));
    }

    // The screen's procedures for leaving a new stay: its rooms back to ready, the cart emptied.
    void closingANewStayGivesItsRoomsBack()
    {
        Dialogs::Recorder rec;
        Velmora w;
        VL_Booking *b = openDirectCheckIn(w);
        const QString stay = b->L_BookNo->text();
        for (int raid : {1, 2}) {
            priced(b, raid);
            rec.answer(true);
            TestScreens::click(b->B_AddRoom);
        }
        QCOMPARE(status(1) + status(2), QStringLiteral("22"));
        b->StatusRoom_Ready();
        b->Hapus_BookedTemp();
        QCOMPARE(status(1) + status(2), QStringLiteral("11"));
        QCOMPARE(cartLines(stay), qint64(0));
        QVERIFY(rec.unexpectedQuestions.isEmpty());
    }
    // The stay screen's reads of the cart come back as typed values: a line with its room type and
    // breakfast package, a line without one, a key of no line; the line of a room (or none) that
    // an extension prices from; the sum the payment starts from.
    void cartLinesReadBackTyped()
    {
        addOk(line(kStay, 3, 450000, "1"));
        addOk(line(kStay, 9, 300000, "0"));
        addOk(line(kOther, 5, 100000, "0"));
        auto keyOf = [&](int raid) {
            return db->number(QStringLiteral("SELECT booktempid FROM booked_temp WHERE bookedid = ? AND raid = ?"),
                              {kStay, QString::number(raid)});
        };

        CartLineView v = StayStore::cartLine(keyOf(3));
        QVERIFY2(v.ok, qPrintable(v.error));
        QVERIFY(v.found);
        QCOMPARE(QStringList({v.roomId, v.raid, v.roomType, v.roomNo, v.adults, v.children, v.priceRoom,
                              v.priceBreak, v.totalPrice, v.idBreak}),
                 QStringList({"1", "3", "Deluxe", "103", "2", "0", "150000", "75000", "450000", "1"}));
        QCOMPARE(v.capacity.toInt(), 2);
        QVERIFY(v.hasPackage);
        QCOMPARE(v.packageName, QStringLiteral("Continental Breakfast"));
        QCOMPARE(v.packageId, QStringLiteral("1"));
        QCOMPARE(v.packagePrice.toDouble(), 75000.0);

        v = StayStore::cartLine(keyOf(9));
        QVERIFY(v.ok && v.found);
        QCOMPARE(v.roomType, QStringLiteral("Suite"));
        QCOMPARE(v.idBreak, QStringLiteral("0"));
        QVERIFY(!v.hasPackage);

        v = StayStore::cartLine(999999);
        QVERIFY(v.ok);
        QVERIFY(!v.found);

        // The line of a room: only the booking's own.
        const struct {
            int raid;
            bool found;
            double total;
            const char *idBreak;
        } rooms[] = {{3, true, 450000, "1"}, {9, true, 300000, "0"}, {4, false, 0, ""}, {5, false, 0, ""}};
        for (const auto &r : rooms) {
            const CartLineOfRoom l = StayStore::cartLineOfRoom(kStay, QString::number(r.raid));
            QVERIFY2(l.ok, qPrintable(l.error));
            QCOMPARE(l.found, r.found);
            QCOMPARE(l.total, r.total);
            QCOMPARE(l.idBreak, QString::fromLatin1(r.idBreak));
        }

        const CartSum sum = StayStore::cartSum(kStay);
        QVERIFY2(sum.ok, qPrintable(sum.error));
        QVERIFY(!sum.empty);
        QCOMPARE(sum.sum, 750000.0);
        const CartSum none = StayStore::cartSum(QStringLiteral("00000777"));
        QVERIFY(none.ok);
        QVERIFY(none.empty);
        QCOMPARE(none.sum, 0.0);
    }
};

QTEST_MAIN(TestCart)
#include "test_cart.moc"
