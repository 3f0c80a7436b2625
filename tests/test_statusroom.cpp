// The room status board through the real screens: opened from the bar for housekeeping (counters,
// a picture per status, sorting, searching, status changes and their refusals, losing a race to
// another workstation) and opened from the stay screen to pick a ready room in every workflow
// that offers it.
#include "app/captions.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_statusroom.h"
#include "signin/vl_login.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/hotelseed.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>

class TestStatusRoom : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    QString status(const QString &roomNo)
    {
        return db->text(QStringLiteral("SELECT status FROM tbl_roomnofloorassign WHERE roomno = ?"), {roomNo});
    }
    static void show(Velmora &w)
    {
        Desk::showExposed(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.vlHeader->show();
        w.vlHeader->setEnabled(true);
        w.bringToFront(w.vlDashboard);
    }
    static QStringList rooms(VL_StatusRoom *s)
    {
        QStringList out;
        for (const BoardRoom &r : s->model->rooms())
            out << r.roomNo;
        return out;
    }
    static QModelIndex indexOf(VL_StatusRoom *s, const QString &roomNo)
    {
        const QModelIndexList found = s->model->match(s->model->index(0, 0), Qt::DisplayRole, roomNo, 1, Qt::MatchExactly);
        return found.isEmpty() ? QModelIndex() : found.first();
    }
    // A double-click with the mouse on the room's picture, as the clerk does it.
    static void doubleClickRoom(VL_StatusRoom *s, const QString &roomNo)
    {
        const QModelIndex index = indexOf(s, roomNo);
        QVERIFY2(index.isValid(), qPrintable(roomNo));
        s->lvwData->scrollTo(index);
        const QPoint at = s->lvwData->visualRect(index).center();
        QTest::mouseClick(s->lvwData->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->lvwData->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList counters(VL_StatusRoom *s)
    {
        return {s->L_Checkin->text(), s->L_TBooking->text(), s->L_MT->text(), s->L_Clean->text(), s->L_Ready->text(),
                s->L_Total->text()};
    }

private slots:
    void initTestCase()
    {
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("statusroom"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase()
    {
        Clock::setNow(QDateTime());
        delete db;
    }
    void init()
    {
        Clock::setNow(QDateTime(QDate(2025, 3, 1), QTime(9, 0)));
        QVERIFY(db->reset(false));
        // Standard: 101 ready, 102 booked by a reservation of that room alone, 103 cleaning,
        // 104 occupied by a stay of two rooms (room_no "104,201"), 105 repair, 106 booked with
        // nothing holding it (left behind). Deluxe: 201 occupied (same stay), 202 ready,
        // 203 held by a cart of a stay being entered, 204 with a status the board has no picture for.
        QVERIFY(HotelSeed::seed(*db, {.roomTypes = {{1, QStringLiteral("Standard"), 2, 300000},
                                                    {2, QStringLiteral("Deluxe"), 3, 500000}},
                                      .rooms = {{1, 1, QStringLiteral("101"), QStringLiteral("1")},
                                                {2, 1, QStringLiteral("102"), QStringLiteral("2")},
                                                {3, 1, QStringLiteral("103"), QStringLiteral("3")},
                                                {4, 1, QStringLiteral("104"), QStringLiteral("4")},
                                                {5, 1, QStringLiteral("105"), QStringLiteral("5")},
                                                {6, 1, QStringLiteral("106"), QStringLiteral("2")},
                                                {7, 2, QStringLiteral("201"), QStringLiteral("4")},
                                                {8, 2, QStringLiteral("202"), QStringLiteral("1")},
                                                {9, 2, QStringLiteral("203"), QStringLiteral("2")},
                                                {10, 2, QStringLiteral("204"), QStringLiteral("9")}},
                                      .breakfasts = {{1, QStringLiteral("Continental"), QStringLiteral("30000")}}}));
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) VALUES (1, '0001', 'Mr Zaki', '0812');"
            "INSERT INTO booked_info (bookedid, booking_number, cutomerid, room_no, bookingstatus) VALUES"
            "  (1, '00000001', '1', '102', '0'), (2, '00000002', '1', '104,201', '4'), (3, '00000003', '1', '105', '5');"
            "INSERT INTO booked_room (booktempid, bookedid, raid, roomid, room_no, booking_number) VALUES"
            "  (1, '00000001', '2', '1', '102', '00000001'), (2, '00000002', '4', '1', '104', '00000002'),"
            "  (3, '00000002', '7', '2', '201', '00000002'), (4, '00000003', '5', '1', '105', '00000003');"
            "INSERT INTO booked_temp (booktempid, bookedid, raid, roomid, room_no) VALUES (5, '00000009', '9', '2', '203');")));
    }

    // The bar's button: every room in room-number order, the six counters, the detail panel
    // waiting for a double-click; closing goes back to the dashboard.
    void openingFromTheBar()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Status);
        QCOMPARE(w.caption(), Caption::of(Caption::RoomStatus));
        QVERIFY(!w.vlHeader->isEnabled());
        QVERIFY(s->isVisibleTo(&w));
        QVERIFY(!w.vlDashboard->isVisibleTo(&w));
        QCOMPARE(rooms(s), (QStringList{"101", "102", "103", "104", "105", "106", "201", "202", "203", "204"}));
        // Check In, Booking, Repair, Clean, Ready, Total Room.
        QCOMPARE(counters(s), (QStringList{"2", "3", "1", "1", "2", "10"}));
        QCOMPARE(s->T_TypeR->currentText(), QStringLiteral("ALL"));
        QVERIFY(s->Fr_Change->isVisibleTo(s) && !s->Fr_Change->isEnabled());
        QVERIFY(s->L_NoRoom->text().isEmpty());
        QCOMPARE(s->I_Status->pixmap().size(), QSize(96, 96));
        // Item key, text and tag of the list items.
        const QModelIndex third = s->model->index(2, 0);
        QCOMPARE(third.data(RoomBoardModel::KeyRole).toString(), QStringLiteral("Item3"));
        QCOMPARE(third.data(Qt::DisplayRole).toString(), QStringLiteral("103"));
        QCOMPARE(third.data(RoomBoardModel::TagRole).toString(), QStringLiteral("3"));
        QCOMPARE(s->lvwData->viewMode(), QListView::IconMode);
        QCOMPARE(s->lvwData->iconSize(), QSize(64, 64));
        QVERIFY(dialogs.shown.isEmpty());

        TestScreens::click(s->B_Close);
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
        QVERIFY(w.vlHeader->isEnabled());
        QVERIFY(w.vlDashboard->isVisibleTo(&w));
        QVERIFY(!s->isVisibleTo(&w));
    }

    // Each status has its picture in the list and in the detail panel, and offers the changes
    // the desk may make from it.
    void picturesAndButtonsPerStatus_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("buttons");   // R(eady) C(lean) M (repair) shown
        QTest::newRow("1 ready") << "101" << "RoomReady" << "CM";
        QTest::newRow("2 booked") << "102" << "RoomBook" << "R";
        QTest::newRow("3 cleaning") << "103" << "RoomX" << "R";
        QTest::newRow("4 checked in") << "104" << "RoomIn" << "R";
        QTest::newRow("5 repair") << "105" << "RoomMT" << "RC";
        QTest::newRow("unknown status") << "204" << "" << "RC";
    }
    void picturesAndButtonsPerStatus()
    {
        QFETCH(QString, room);
        QFETCH(QString, picture);
        QFETCH(QString, buttons);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Status);
        const QModelIndex index = indexOf(s, room);
        QCOMPARE(index.data(RoomBoardModel::PictureKeyRole).toString(), picture);
        const QPixmap shown = index.data(Qt::DecorationRole).value<QPixmap>();
        if (picture.isEmpty()) {
            QVERIFY(shown.isNull());
        } else {
            QVERIFY(!shown.isNull());
            QCOMPARE(shown.cacheKey(), s->imgList.picture(picture).cacheKey());
        }

        doubleClickRoom(s, room);
        QCOMPARE(s->L_Id->text(), index.data(RoomBoardModel::TagRole).toString());
        QCOMPARE(s->L_NoRoom->text(), room);
        QCOMPARE(s->L_TypeRoom->text(), room.startsWith('1') ? QStringLiteral("Standard") : QStringLiteral("Deluxe"));
        QVERIFY(s->Fr_Change->isEnabled());
        QCOMPARE(s->I_Status->pixmap().isNull(), picture.isEmpty());
        QString visible;
        if (s->B_Ready->isVisibleTo(s))
            visible += 'R';
        if (s->B_Clean->isVisibleTo(s))
            visible += 'C';
        if (s->B_MT->isVisibleTo(s))
            visible += 'M';
        QCOMPARE(visible, buttons);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The three changes with their guards. Ready is refused while anything holds the room: a
    // reservation of the room alone, a stay of several rooms (only its room line names the
    // room), or a cart of a stay being entered; a room left booked with nothing holding it can
    // be released.
    void statusChanges_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        const QString refusedHeld = QStringLiteral("Room can't Change Status, Check Booking List or Check In List");
        const QString refused = QStringLiteral("Room can't Change Status");
        QTest::newRow("ready to clean") << "101" << "B_Clean" << "Room Change Status Cleaning Successfully" << "3";
        QTest::newRow("ready to repair") << "101" << "B_MT" << "Room Change Repair Status Successful" << "5";
        QTest::newRow("repair to clean") << "105" << "B_Clean" << "Room Change Status Cleaning Successfully" << "3";
        QTest::newRow("cleaning to ready") << "103" << "B_Ready" << "Room Change Status Ready Successful" << "1";
        QTest::newRow("repair to ready") << "105" << "B_Ready" << "Room Change Status Ready Successful" << "1";
        QTest::newRow("left booked to ready") << "106" << "B_Ready" << "Room Change Status Ready Successful" << "1";
        QTest::newRow("reserved room") << "102" << "B_Ready" << refusedHeld << "2";
        QTest::newRow("room of a two-room stay") << "104" << "B_Ready" << refusedHeld << "4";
        QTest::newRow("room in a cart") << "203" << "B_Ready" << refusedHeld << "2";
        QTest::newRow("clean a cleaning room") << "103" << "B_Clean" << refused << "3";
        QTest::newRow("repair an occupied room") << "201" << "B_MT" << refused << "4";
    }
    void statusChanges()
    {
        QFETCH(QString, room);
        QFETCH(QString, button);
        QFETCH(QString, message);
        QFETCH(QString, after);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Status);
        const QString before = status(room);
        doubleClickRoom(s, room);
        QPushButton *b = TestScreens::child<QPushButton>(s, button.toLatin1().constData());
        // A button the panel hides for this status is pressed through its handler, as a
        // workstation whose board is out of date could.
        if (b->isVisibleTo(s))
            TestScreens::click(b);
        else
            b->click();
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora"));
        QCOMPARE(status(room), after);
        const QString picture = indexOf(s, room).data(RoomBoardModel::PictureKeyRole).toString();
        QCOMPARE(picture, RoomImageList::keyOf(after));
        if (after != before) {
            // A change refreshes the board: panel emptied and disabled, counters current.
            QVERIFY(s->L_NoRoom->text().isEmpty());
            QVERIFY(!s->Fr_Change->isEnabled());
            QCOMPARE(s->L_Total->text(), QStringLiteral("10"));
            QCOMPARE(s->L_Clean->text().toInt(),
                     int(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_roomnofloorassign WHERE status = '3'"))));
            QCOMPARE(s->L_Ready->text().toInt(),
                     int(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_roomnofloorassign WHERE status = '1'"))));
        } else {
            QCOMPARE(s->L_NoRoom->text(), room);
        }
    }

    // Another workstation changes the room after this board showed it: the change is not made,
    // the board is refreshed and says so. An occupied or newly reserved room never becomes ready.
    void losingTheRaceToAnotherWorkstation_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("meanwhile");   // the other workstation's statement
        QTest::addColumn<QString>("after");
        QTest::newRow("sold while cleaning was chosen") << "101" << "B_Clean"
            << "UPDATE tbl_roomnofloorassign SET status = '2' WHERE roomno = '101'" << "2";
        QTest::newRow("sold while repair was chosen") << "202" << "B_MT"
            << "UPDATE tbl_roomnofloorassign SET status = '4' WHERE roomno = '202'" << "4";
        QTest::newRow("checked in before ready") << "105" << "B_Ready"
            << "UPDATE tbl_roomnofloorassign SET status = '4' WHERE roomno = '105'" << "4";
        QTest::newRow("cleaned and sold before ready") << "103" << "B_Ready"
            << "UPDATE tbl_roomnofloorassign SET status = '2' WHERE roomno = '103'" << "2";
        QTest::newRow("made ready elsewhere first") << "103" << "B_Ready"
            << "UPDATE tbl_roomnofloorassign SET status = '1' WHERE roomno = '103'" << "1";
    }
    void losingTheRaceToAnotherWorkstation()
    {
        QFETCH(QString, room);
        QFETCH(QString, button);
        QFETCH(QString, meanwhile);
        QFETCH(QString, after);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Status);
        doubleClickRoom(s, room);
        const QString shownBefore = s->shownStatus();
        QVERIFY(db->exec(meanwhile));
        TestScreens::click(TestScreens::child<QPushButton>(s, button.toLatin1().constData()));
        QCOMPARE(status(room), after);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QVERIFY2(dialogs.lastText().contains(QStringLiteral("was changed at another workstation")), qPrintable(dialogs.lastText()));
        QVERIFY(dialogs.lastText().startsWith(QStringLiteral("Room ") + room));
        // The board already shows the room as it is now.
        QCOMPARE(indexOf(s, room).data(RoomBoardModel::StatusRole).toString(), after);
        QVERIFY(s->L_NoRoom->text().isEmpty());
        QVERIFY(!s->Fr_Change->isEnabled());
        QVERIFY(shownBefore != after);
    }

    // The store on its own: the status the board showed must still be there, and a cart line
    // that claims a cleaning room keeps it from being made ready.
    void changeIsACompareAndSet()
    {
        QVERIFY(Connection::OpenConnection2());
        RoomBoardStore store(Connection::db2());
        // 103 is cleaning; a board that showed it as repair is out of date.
        QCOMPARE(store.change(QStringLiteral("3"), QStringLiteral("5"), RoomBoardStore::Target::Ready),
                 RoomBoardStore::Outcome::Moved);
        QCOMPARE(status(QStringLiteral("103")), QStringLiteral("3"));
        // A room that does not exist (deleted meanwhile).
        QCOMPARE(store.change(QStringLiteral("999"), QStringLiteral("3"), RoomBoardStore::Target::Ready),
                 RoomBoardStore::Outcome::Moved);
        bool ok = false;
        QVERIFY(!store.held(QStringLiteral("3"), QStringLiteral("103"), &ok));
        QVERIFY(ok);
        // A cart claims 103 while it is still cleaning.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_temp (booktempid, bookedid, raid, roomid, room_no) "
                                        "VALUES (6, '00000010', '3', '1', '103')")));
        QVERIFY(store.held(QStringLiteral("3"), QStringLiteral("103"), &ok));
        QCOMPARE(store.change(QStringLiteral("3"), QStringLiteral("3"), RoomBoardStore::Target::Ready),
                 RoomBoardStore::Outcome::Refused);
        QCOMPARE(status(QStringLiteral("103")), QStringLiteral("3"));
        // A reservation of several rooms whose room lines are not stored (written by another
        // program): its room_no list alone still holds 106.
        QVERIFY(!store.held(QStringLiteral("6"), QStringLiteral("106"), &ok));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_info (bookedid, booking_number, cutomerid, room_no, bookingstatus) "
                                        "VALUES (4, '00000004', '1', '110, 106', '0')")));
        QCOMPARE(store.change(QStringLiteral("6"), QStringLiteral("2"), RoomBoardStore::Target::Ready),
                 RoomBoardStore::Outcome::Refused);
        QCOMPARE(status(QStringLiteral("106")), QStringLiteral("2"));
        // Room 10 is not 110 nor 106.
        QVERIFY(!store.held(QStringLiteral("99"), QStringLiteral("10"), &ok));
    }

    // Sorting by type and searching by room number, with the search's messages.
    void sortingAndSearching_data()
    {
        QTest::addColumn<QString>("type");   // "" = nothing chosen
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("message");
        QTest::newRow("all, found") << "ALL" << "202" << QStringList{"202"} << "";
        QTest::newRow("all, unknown") << "ALL" << "999" << QStringList{} << "Room Nomor Not Found!!";
        QTest::newRow("type, found") << "Deluxe" << "201" << QStringList{"201"} << "";
        QTest::newRow("type, other type's room") << "Deluxe" << "101" << QStringList{} << "Room Nomor Not Found!!";
        QTest::newRow("quote in the number") << "ALL" << "1' OR '1'='1" << QStringList{} << "Room Nomor Not Found!!";
        QTest::newRow("no number") << "ALL" << "" << QStringList{"101", "102", "103", "104", "105", "106", "201", "202", "203", "204"}
                                   << "Room Number Can't Be Empty";
        QTest::newRow("no type") << "" << "101" << QStringList{} << "Choose Sort By First";
    }
    void sortingAndSearching()
    {
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QStringList, listed);
        QFETCH(QString, message);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Status);
        // Dropping the type list down reloads it from the database.
        s->T_TypeR_DropDown();
        QCOMPARE(s->T_TypeR->count(), 3);
        QCOMPARE(s->T_TypeR->itemText(0), QStringLiteral("ALL"));
        QCOMPARE(s->T_TypeR->itemText(2), QStringLiteral("Deluxe"));
        if (type.isEmpty()) {
            s->T_TypeR->clear();
            s->model->clear();
        } else {
            s->T_TypeR->setCurrentIndex(s->T_TypeR->findText(type));
            emit s->T_TypeR->activated(s->T_TypeR->currentIndex());
            if (type == QLatin1String("Deluxe")) {
                QCOMPARE(rooms(s), (QStringList{"201", "202", "203", "204"}));
                QCOMPARE(s->L_RoomId->text(), QStringLiteral("2"));
            }
        }
        s->T_Cari->setText(number);
        s->T_Cari->setFocus();
        QTest::keyClick(s->T_Cari, Qt::Key_Return);
        QCOMPARE(rooms(s), listed);
        QCOMPARE(dialogs.lastText(), message);
        if (!message.isEmpty())
            QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(status(QStringLiteral("101")), QStringLiteral("1"));
    }

    // Opened from the stay screen in each workflow that offers the room board: only rooms of the
    // chosen type, no status panel; a room that is not ready is refused and the board stays; a
    // ready room goes back to the stay screen with its capacity and rate, under the workflow's
    // own caption.
    void pickingARoomForTheStayScreen_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("serviceFocused");
        QTest::newRow("walk-in") << Caption::DirectCheckIn << true;
        QTest::newRow("reservation") << Caption::BookingRoom << true;
        QTest::newRow("reservation change") << Caption::BookedUpdate << true;
        QTest::newRow("reservation line edit") << Caption::BookedUpdateEditRoom << true;
        QTest::newRow("room move") << Caption::MoveRooms << false;
        QTest::newRow("extension") << Caption::ExtendRooms << false;
    }
    void pickingARoomForTheStayScreen()
    {
        QFETCH(QString, mode);
        QFETCH(bool, serviceFocused);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        VL_StatusRoom *s = w.vlStatusRoom;
        w.vlHeader->setEnabled(false);
        w.bringToFront(b);
        w.setMode(mode);
        // The clerk chooses the room type on the stay screen first.
        b->T_TypeR_DropDown();
        b->T_TypeR->setCurrentIndex(b->T_TypeR->findText(QStringLiteral("Deluxe")));
        b->T_TypeR_Click();
        TestScreens::click(b->B_RoomStatus);
        QCOMPARE(w.caption(), Caption::of(mode + QStringLiteral(" - Room Status")));
        QVERIFY(s->isVisibleTo(&w) && !b->isVisibleTo(&w));
        QCOMPARE(rooms(s), (QStringList{"201", "202", "203", "204"}));
        QCOMPARE(s->T_TypeR->count(), 1);
        QCOMPARE(s->T_TypeR->currentText(), QStringLiteral("Deluxe"));
        QVERIFY(!s->T_TypeR->isEnabled());
        QVERIFY(!s->Fr_Change->isVisibleTo(s));
        QCOMPARE(counters(s), (QStringList{"2", "3", "1", "1", "2", "10"}));

        doubleClickRoom(s, QStringLiteral("203"));
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Sorry, the Selected Room is not Ready to use")});
        QVERIFY(s->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::of(mode + QStringLiteral(" - Room Status")));

        // Searching within the type finds the ready room; it is picked from the search result.
        s->T_Cari->setText(QStringLiteral("202"));
        TestScreens::click(s->B_Check);
        QCOMPARE(rooms(s), QStringList{QStringLiteral("202")});
        doubleClickRoom(s, QStringLiteral("202"));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(!s->isVisibleTo(&w));
        QVERIFY(b->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::of(mode));
        QCOMPARE(b->T_NoR->count(), 1);
        QCOMPARE(b->T_NoR->currentText(), QStringLiteral("202"));
        QCOMPARE(b->T_NoR->currentData().toString(), QStringLiteral("8"));
        QCOMPARE(b->L_RoomAssignId->text(), QStringLiteral("8"));
        QCOMPARE(b->T_Cap->text(), QStringLiteral("3"));
        QCOMPARE(b->T_Adul->text(), QStringLiteral("3"));
        QCOMPARE(b->T_HargaR->text(), FormatCurrencyIDR(500000));
        QCOMPARE(b->T_Service->hasFocus(), serviceFocused);
        // Picking claims nothing: the cart does that when the line is added.
        QCOMPARE(status(QStringLiteral("202")), QStringLiteral("1"));
        QVERIFY(!w.vlHeader->isEnabled());
    }

    // The whole walk from the bar: a walk-in opened by its button, the board opened from it, a
    // room picked by double-click; the board opened later from the bar sorts by any type again.
    void walkInPickThenHousekeeping()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Booking *b = w.vlBooking;
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Resev);
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckIn));
        b->T_TypeR_DropDown();
        b->T_TypeR->setCurrentIndex(b->T_TypeR->findText(QStringLiteral("Standard")));
        b->T_TypeR_Click();
        TestScreens::click(b->B_RoomStatus);
        QCOMPARE(rooms(s), (QStringList{"101", "102", "103", "104", "105", "106"}));
        doubleClickRoom(s, QStringLiteral("101"));
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckIn));
        QCOMPARE(b->T_NoR->currentText(), QStringLiteral("101"));
        QCOMPARE(b->T_HargaR->text(), FormatCurrencyIDR(300000));

        // Closing the walk-in goes back to the dashboard; the board from the bar is whole again.
        TestScreens::click(b->B_Close);
        QVERIFY(w.vlHeader->isEnabled());
        TestScreens::click(w.vlHeader->B_Status);
        QCOMPARE(w.caption(), Caption::of(Caption::RoomStatus));
        QVERIFY(s->T_TypeR->isEnabled());
        QVERIFY(s->Fr_Change->isVisibleTo(s));
        QCOMPARE(s->model->rowCount(), 10);
        // In the housekeeping use a double-click opens the panel instead of picking.
        doubleClickRoom(s, QStringLiteral("202"));
        QVERIFY(s->isVisibleTo(&w));
        QCOMPARE(s->L_NoRoom->text(), QStringLiteral("202"));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    // The look at the smallest supported screen with the demo hotel: counters, tools, rooms and
    // the detail panel all inside the window and readable. VELMORA_SCREENSHOTS=<folder> also
    // saves the picture.
    void looksRightAt1366x768()
    {
        QVERIFY(db->reset(true));
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::showExposed(w);
        Desk::signInAsAdministrator(w);
        QVERIFY(w.vlDashboard->isVisible());
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Status);
        QVERIFY(s->isVisible());
        doubleClickRoom(s, QStringLiteral("102"));
        QCOMPARE(s->L_NoRoom->text(), QStringLiteral("102"));
        QApplication::processEvents();
        const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(w.grab().save(folder + QStringLiteral("/room-board.png")));
        }
        // Every room of the demo hotel fits without scrolling.
        QCOMPARE(s->lvwData->verticalScrollBar()->maximum(), 0);
        const QRect window(QPoint(0, 0), w.size());
        for (QWidget *c : s->mainFrame()->findChildren<QWidget *>()) {
            if (!c->isVisible())
                continue;
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            QVERIFY2(window.contains(r), qPrintable(c->objectName() + QStringLiteral(" outside the window")));
            if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty() && !l->wordWrap())
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->objectName() + ": " + l->text()));
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A failed read says what failed and leaves the board as it was.
    void aFailedReadKeepsTheBoard()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_StatusRoom *s = w.vlStatusRoom;
        TestScreens::click(w.vlHeader->B_Status);
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE roomdetails TO roomdetails_away")));
        TestScreens::click(s->B_Ref);
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE roomdetails_away TO roomdetails")));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
        QVERIFY(dialogs.lastText().startsWith(QStringLiteral("The rooms could not be read: ")));
        QCOMPARE(s->model->rowCount(), 10);
        QVERIFY(s->isVisibleTo(&w));
    }
};

QTEST_MAIN(TestStatusRoom)
#include "test_statusroom.moc"
