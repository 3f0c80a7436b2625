// The registration card and key card screen through the real screen, the real serial code and a
// simulated encoder on a pseudo-terminal: the stay's details and paged room list after a
// check-in, reading a card and looking up its door, choosing a room, writing and erasing a card
// down to the bytes the encoder receives, the encoder's answers after a write, the refused
// writes that send nothing, the bar's card reading, and the invoice button.
#include "app/captions.h"
#include "app/externalprograms.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "cards/vl_print.h"
#include "lists/vl_dashboard.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/programfolder.h"
#include "signin/vl_login.h"
#include "support/encodersim.h"
#include "support/screens.h"
#include "support/testdb.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {
// Booking number whose four room lines are seeded in initTestCase: rooms 101, 103, 104 and 201.
// The choosingARoom test expects room 104 to be the one the screen treats as having no lock.
const QString kStay = QStringLiteral("26120001");     // four rooms, one of them without a lock
const QString kBigStay = QStringLiteral("26120002");  // seven rooms
// Lock template the screen is expected to show in T_IDCardR for room 101, as spaced hexadecimal
// pairs. refusedWritesSendNothing writes it back into card_checkin after changing it.
const QString kTemplate101 = QStringLiteral("0A 1B 2C 3D 4E 5F 60 71 82 93 A4 B5 C6 D7 E8 F9");
}

// One TestDatabase serves every test function in declaration order. Each test builds its own Rig
// and Velmora window, so serial ports, dialogs and windows do not carry over between tests;
// database rows do.
class TestCardScreen : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // Created in initTestCase and deleted in cleanupTestCase. It records the files the program
    // asks to open, and its fileOpenSucceeds flag decides whether such an open reports success.
    ExternalProgramsRecorder *programs = nullptr;
    // Its path becomes TMPDIR in initTestCase, and printButtonOpensTheInvoice expects the invoice
    // file inside this folder.
    QTemporaryDir tmp;

    // Inserts one booked_room line. The line is checked in on 2025-03-21 14:00, holds 2 adults and
    // 1 child, has an empty raid and price_break, and uses the total as both price_room and
    // total_price.
    void roomLine(const QString &bookingNo, int key, const QString &room, int type, const QString &pkg,
                  const QString &checkout, const QString &total)
    {
        // The bind order follows the placeholders: key, booking number, checkout, room type,
        // package, room number, total twice, then the booking number again for booking_number.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_room (booktempid, bookedid, raid, checkin, checkout, roomid, idbreak, room_no, "
            "nuofpeople, Child, price_room, price_break, total_price, booking_number) "
            "VALUES (?, ?, '', '2025-03-21 14:00:00', ?, ?, ?, ?, '2', '1', ?, '', ?, ?)"),
            {key, bookingNo, checkout, type, pkg, room, total, total, bookingNo}));
    }

    // What the stay screen's hand-over does after a check-in is saved.
    static void openAfterCheckin(Velmora &w, const QString &bookingNo)
    {
        // The same VL_Print instance is reused across calls, so the second call in
        // detailsAndPagedRoomList opens over the state the first one left.
        VL_Print *p = w.vlPrint;
        w.bringToFront(p);
        // Runs before any label is filled, so the texts set below are the ones Panggil_Room and
        // the later assertions see.
        p->Kosong();
        p->L_Book->setText(bookingNo);
        p->L_Name->setText(QStringLiteral("Mr John Miller"));
        p->L_Checkin->setText(QStringLiteral("21-03-2025 14:00:00"));
        p->L_Checkout->setText(QStringLiteral("23-03-2025 12:00:00"));
        p->L_Total->setText(QStringLiteral("Rp 2,250,000.00"));
        p->L_Judul->setText(QStringLiteral("Registration Card Room and Export Invoice"));
        // Loads the room list for the booking number now in L_Book. For a booking with no lines,
        // the test at the end of detailsAndPagedRoomList expects exactly one "Room not Found"
        // dialog.
        p->Panggil_Room();
        p->B_Cetak->show();
        p->B_Search->show();
        // The write and erase buttons start hidden; the tests expect them to appear only after a
        // room is chosen.
        p->B_Card->hide();
        p->B_Delete->hide();
        p->FR_Details->show();
        p->Fr_RoomCheckin->show();
        // The mode is set last, after every widget is in its post-check-in state.
        w.setMode(Caption::RegistrationCard);
    }

    // Searches only the rows on the page now shown, comparing column 2 (Room No.). It returns -1
    // when the room is on another page. The null check covers a grid left with rows but no items
    // after a search without matches.
    static int rowOfRoom(VL_Print *p, const QString &room)
    {
        for (int r = 0; r < p->Db_Room->rowCount(); ++r) {
            if (p->Db_Room->item(r, 2) && p->Db_Room->item(r, 2)->text() == room)
                return r;
        }
        return -1;
    }

    // A double-click on the room's row, as the clerk does it.
    static void doubleClickRoom(VL_Print *p, const QString &room)
    {
        // A room that is not on the current page fails the test here, naming the room.
        const int row = rowOfRoom(p, room);
        QVERIFY2(row >= 0, qPrintable(room));
        QTableWidget *g = p->Db_Room;
        // The click lands on the centre of the Description cell, in viewport coordinates, because
        // mouse events go to the table's viewport.
        const QRect r = g->visualRect(g->model()->index(row, 1));
        // A single click comes first so the row is selected before the double-click, as happens
        // with a real mouse.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Arms the simulator to answer READ with the code, then presses Search. It waits until the
    // command arrives and the code shows in T_CdCard, then clears the simulator so later checks of
    // received() and commands() only see what comes after the read.
    static void readCard(EncoderSimulator &sim, VL_Print *p, const QString &code)
    {
        sim.replyTo(QStringLiteral("READ"), {code});
        TestScreens::click(p->B_Search);
        QTRY_VERIFY(sim.commands().contains(QStringLiteral("READ")));
        QTRY_COMPARE(p->T_CdCard->text(), code);
        sim.clear();
    }

    // Nothing at all reaches the encoder within a generous wait.
    static void verifyNothingSent(EncoderSimulator &sim)
    {
        // Serial writes happen through the event loop, so the wait gives any write time to arrive
        // before asserting that no byte came.
        QTest::qWait(250);
        QCOMPARE(sim.received(), QByteArray());
    }

    QString codeCard(const QString &room)
    {
        // Reads the card code stored for a room in card_checkin. The tests use it to tell whether
        // a write stored the card before any answer came back.
        return db->text(QStringLiteral("SELECT code_card FROM card_checkin WHERE roomno = ?"), {room});
    }

    // Holds the simulated encoder, the fake list of serial devices and the dialog recorder. Each
    // test declares its Rig before its Velmora, so the window is destroyed first and the port and
    // recorder outlive it.
    struct Rig {
        EncoderSimulator sim;
        FakeDeviceInventory inventory;
        Dialogs::Recorder dialogs;
    };

    // Each test calls this before constructing Velmora. It lists the simulator's port as a CH340
    // device and leaves tbl_reader with a single row mapping this workstation's name to that port;
    // readLookUpWriteAndErase expects the encoder to be open once the window is shown.
    void startReader(Rig &rig)
    {
        QVERIFY2(rig.sim.ok(), qPrintable(rig.sim.error()));
        rig.inventory.list << FakeDeviceInventory::ch340(rig.sim.portName());
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_reader")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"),
                         {VL_Login::GetWorkstationName(), rig.sim.portName()}));
    }

    static void show(Velmora &w)
    {
        // This is the size looksRightAt1366x768 checks against. Waiting for activation lets focus
        // checks such as B_Search->hasFocus() pass.
        w.resize(1366, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.vlHeader->show();
    }

private slots:
    void initTestCase()
    {
        // The style is applied before any widget exists, so every screen the tests build uses it.
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("cardscreen"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        // The database is reset once for the whole run. Rows that one test changes are seen by the
        // tests after it, which is why refusedWritesSendNothing restores its rows.
        QVERIFY(db->reset(true));
        db->writeSettings();
        ProgramFolder::setPath(db->programFolder());
        programs = new ExternalProgramsRecorder;
        // Set before any window exists. The invoice test expects the saved workbook under this
        // folder.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());

        // A stay in the house with three locked rooms and one without a lock.
        roomLine(kStay, 101, QStringLiteral("101"), 1, QStringLiteral("1"), QStringLiteral("2025-03-23 12:00:00"),
                 QStringLiteral("900000"));
        // Line keys do not follow room numbers: key 102 is room 103, key 103 is room 104, and key
        // 104 is room 201 of type 2.
        roomLine(kStay, 102, QStringLiteral("103"), 1, QStringLiteral("0"), QStringLiteral("2025-03-24 12:00:00"),
                 QStringLiteral("450000"));
        roomLine(kStay, 103, QStringLiteral("104"), 1, QStringLiteral("0"), QStringLiteral("2025-03-24 12:00:00"),
                 QStringLiteral("450000"));
        roomLine(kStay, 104, QStringLiteral("201"), 2, QStringLiteral("0"), QStringLiteral("2025-03-24 12:00:00"),
                 QStringLiteral("600000"));
        // Keys 200 to 206 map to rooms 301 to 307. Only the last line (room 307, key 206) has
        // package 3, which becomes the first row shown: "Deluxe - Full Buffet Breakfast" with 206
        // in the hidden column.
        for (int i = 0; i < 7; ++i)
            roomLine(kBigStay, 200 + i, QStringLiteral("30%1").arg(i + 1), 3, i == 6 ? QStringLiteral("3") : QStringLiteral("0"),
                     QStringLiteral("2025-03-25 12:00:00"), QStringLiteral("850000"));
        // Card 1234 opens room 101 and card 5555 opens room 103. Any other code, such as 777 or
        // 8888, is expected to bring "Card Not Registered to any Door".
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_card (id_card, roomno) VALUES ('1234', '101'), ('5555', '103')")));
    }
    void cleanupTestCase()
    {
        // Runs after every test, so the recorder and database outlive all windows.
        delete programs;
        delete db;
    }

    void detailsAndPagedRoomList()
    {
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        VL_Print *p = w.vlPrint;
        openAfterCheckin(w, kBigStay);
        // Opening a stay that has lines shows no dialog.
        QVERIFY(rig.dialogs.shown.isEmpty());
        QCOMPARE(p->L_Judul->text(), QStringLiteral("Registration Card Room and Export Invoice"));
        QCOMPARE(p->L_Book->text(), kBigStay);
        QVERIFY(p->isVisibleTo(&w));
        QVERIFY(p->Fr_RoomCheckin->isVisibleTo(p));
        QVERIFY(p->B_Cetak->isVisibleTo(p));

        // Seven rooms, six a page, newest line first; the oldest line is on page two.
        QCOMPARE(p->L_TotalPage->text(), QStringLiteral("Page 1 of 2"));
        // Seven lines at six a page: the first page is full and the count reads 2 pages.
        QCOMPARE(p->Db_Room->rowCount(), 6);
        QStringList headers;
        for (int c = 0; c < 6; ++c)
            headers << p->Db_Room->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"No", "Description", "Room No.", "Adult", "Children", "Rent"}));
        // The hidden column 6 holds the line's key; the expected first row carries 206.
        QVERIFY(p->Db_Room->isColumnHidden(6));
        // The highest key, 206 (room 307), comes first, so "newest" is judged by key.
        const QStringList first = {"1", "Deluxe - Full Buffet Breakfast", "307", "2", "1", "Rp 850,000.00", "206"};
        for (int c = 0; c < 7; ++c)
            QCOMPARE(p->Db_Room->item(0, c)->text(), first[c]);
        // Row numbering starts again at 1 on each page, so the single row on page 2 is numbered 1
        // and is room 301, key 200.
        TestScreens::click(p->B_Next);
        QCOMPARE(p->L_TotalPage->text(), QStringLiteral("Page 2 of 2"));
        QCOMPARE(p->Db_Room->rowCount(), 1);
        QCOMPARE(p->Db_Room->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(p->Db_Room->item(0, 2)->text(), QStringLiteral("301"));
        // Next on the last page leaves the page as it is and only shows the message.
        TestScreens::click(p->B_Next);
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("This is the last page!"));
        // The first Prev returns to page 1; the second one, already on page 1, brings the
        // first-page message.
        TestScreens::click(p->B_Prev);
        TestScreens::click(p->B_Prev);
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("This is the first page!"));

        // The search filters as it is typed; quotes are searched for as typed.
        rig.dialogs.clear();
        // keyClicks types one character at a time, and the list is filtered after each one. After
        // "305" a single row remains, on a single page.
        QTest::keyClicks(p->T_Cari, QStringLiteral("305"));
        QCOMPARE(p->Db_Room->rowCount(), 1);
        QCOMPARE(p->Db_Room->item(0, 2)->text(), QStringLiteral("305"));
        QCOMPARE(p->L_TotalPage->text(), QStringLiteral("Page 1 of 1"));
        // A quote in the search text must match nothing rather than upset the lookup. The grid is
        // emptied, so row 0 has no Description item.
        p->T_Cari->setText(QStringLiteral("O'Neil"));
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("Room not Found"));
        QCOMPARE(p->Db_Room->item(0, 1), nullptr);
        // Refreshing empties the search box and brings back the full first page of six.
        TestScreens::click(p->B_RefCheckin);
        QCOMPARE(p->T_Cari->text(), QString());
        QCOMPARE(p->Db_Room->rowCount(), 6);
        // Check with an empty search box is refused with a message.
        TestScreens::click(p->B_Check);
        QCOMPARE(rig.dialogs.lastText(), QStringLiteral("Search Room can't be Empty"));

        // A clicked row is marked dark red; the mark moves with the next click.
        p->Db_Room_Click(1);
        QCOMPARE(p->Db_Room->item(1, 3)->background().color(), QColor(128, 0, 0));
        p->Db_Room_Click(2);
        QCOMPARE(p->Db_Room->item(1, 3)->background().color(), QColor(Qt::white));
        QCOMPARE(p->Db_Room->item(2, 3)->background().color(), QColor(128, 0, 0));

        // A stay without room lines.
        rig.dialogs.clear();
        // A booking number with no lines gives exactly one dialog.
        openAfterCheckin(w, QStringLiteral("99999999"));
        QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Room not Found")});
    }

    void readLookUpWriteAndErase()
    {
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        VL_Print *p = w.vlPrint;
        // The encoder port is opened from the tbl_reader row that startReader wrote.
        QVERIFY(p->encoder()->isOpen());
        openAfterCheckin(w, kStay);
        QVERIFY(db->exec(QStringLiteral("UPDATE card_checkin SET code_card = 'old' WHERE roomno = '101'")));

        // A card registered to room 101: looked up without a complaint, then the room is left
        // open for the clerk's choice.
        QSignalSpy lookups(p->T_NoR, &QLineEdit::textChanged);
        // Reading 1234 sets T_NoR to 101 while the door is looked up, then clears it again. The
        // spy sees at least two changes, the first one being "101".
        readCard(rig.sim, p, QStringLiteral("1234"));
        QVERIFY(!rig.dialogs.contains(QStringLiteral("Card Not Registered to any Door")));
        // At least one change after "101" is the clearing checked on the next lines.
        QVERIFY(lookups.count() >= 2);
        QCOMPARE(lookups[0][0].toString(), QStringLiteral("101"));
        QCOMPARE(p->T_NoR->text(), QString());
        QVERIFY(p->B_Card->isHidden());

        // Choosing room 101 takes its lock, its own check-out and the codes of the card.
        doubleClickRoom(p, QStringLiteral("101"));
        // The chosen room takes its own line's check-out (23-03), not the stay's label value.
        QCOMPARE(p->T_NoR->text(), QStringLiteral("101"));
        QCOMPARE(p->L_Checkout->text(), QStringLiteral("23-03-2025 12:00:00"));
        // The template is shown spaced, as stored.
        QCOMPARE(p->T_IDCardR->text(), kTemplate101);
        // The spaces are removed, leaving the 32 hexadecimal digits.
        QCOMPARE(p->T_ConvIDCardR->text(), QStringLiteral("0A1B2C3D4E5F60718293A4B5C6D7E8F9"));
        // The card code 1234 in four hexadecimal digits: 4×256 + 13×16 + 2 = 1234, so 04D2.
        QCOMPARE(p->T_HexCDCard->text(), QStringLiteral("04D2"));
        // Two-digit day code for the 23-03-2025 check-out; it goes into positions 15-16 of the
        // write.
        QCOMPARE(p->T_HexCheckout->text(), QStringLiteral("37"));
        // A card read and a locked room chosen: both buttons are shown.
        QVERIFY(!p->B_Card->isHidden());
        QVERIFY(!p->B_Delete->isHidden());

        // Written: template characters 1-14, day code 37, characters 17-28, card code 04D2.
        TestScreens::click(p->B_Card);
        // Traced: "0A1B2C3D4E5F60" (template 1-14) + "37" + "8293A4B5C6D7" (template 17-28) +
        // "04D2" gives 32 digits. Template positions 15-16 ("71") and 29-32 ("E8F9") are replaced.
        QTRY_COMPARE(rig.sim.received(), QByteArray("WRITE:0A1B2C3D4E5F60378293A4B5C6D704D2"));
        // The card is stored as soon as the command is sent, before the encoder answers.
        QCOMPARE(codeCard(QStringLiteral("101")), QStringLiteral("1234"));
        rig.dialogs.clear();
        // send() pushes an answer the encoder was not asked for. Success clears the card, room and
        // register fields, hides both buttons and reloads the four rows of the stay.
        rig.sim.send("Penulisan berhasil!");
        QTRY_VERIFY(rig.dialogs.contains(QStringLiteral("Make to Card Success")));
        QCOMPARE(p->T_CdCard->text(), QString());
        QCOMPARE(p->T_NoR->text(), QString());
        QCOMPARE(p->T_Register->text(), QString());
        QVERIFY(p->B_Card->isHidden());
        QVERIFY(p->B_Delete->isHidden());
        QCOMPARE(p->Db_Room->rowCount(), 4);

        // Erased: the same 32 zeros whatever the room, and the room's card forgotten.
        rig.sim.clear();
        // Card 5555 is registered to room 103, so the read shows no complaint.
        readCard(rig.sim, p, QStringLiteral("5555"));
        doubleClickRoom(p, QStringLiteral("103"));
        QCOMPARE(p->L_Checkout->text(), QStringLiteral("24-03-2025 12:00:00"));
        TestScreens::click(p->B_Delete);
        // Erasing sends 32 zeros after WRITE:, whatever the room's template.
        QTRY_COMPARE(rig.sim.received(), QByteArray("WRITE:00000000000000000000000000000000"));
        // The erased room's stored card code is emptied.
        QCOMPARE(codeCard(QStringLiteral("103")), QString());
        // Every question the screen asked had an answer prepared.
        QVERIFY(rig.dialogs.unexpectedQuestions.isEmpty());
    }

    void choosingARoom_data()
    {
        // An empty card skips reading, so the room is chosen with no card in T_CdCard.
        QTest::addColumn<QString>("card");      // "" = no card read
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("buttons");
        QTest::newRow("no card read") << QString() << QStringLiteral("101") << QStringLiteral("Read the Card First") << false;
        // Room 104 has no lock, so choosing it is refused even with a registered card.
        QTest::newRow("room without a lock") << QStringLiteral("1234") << QStringLiteral("104")
                                             << QStringLiteral("ID Card for Unregistered Access Door") << false;
        // An unknown card on a locked room brings no message when chosen and shows both buttons;
        // its complaint came earlier, at reading.
        QTest::newRow("unregistered card, locked room") << QStringLiteral("777") << QStringLiteral("201") << QString() << true;
    }
    void choosingARoom()
    {
        QFETCH(QString, card);
        QFETCH(QString, room);
        QFETCH(QString, message);
        QFETCH(bool, buttons);
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        VL_Print *p = w.vlPrint;
        openAfterCheckin(w, kStay);
        if (!card.isEmpty())
            readCard(rig.sim, p, card);
        // A code no door knows is said once, on reading.
        QCOMPARE(rig.dialogs.contains(QStringLiteral("Card Not Registered to any Door")), card == QLatin1String("777"));
        // Dialogs from the read are dropped, so only the dialogs from choosing the room are
        // checked.
        rig.dialogs.clear();
        doubleClickRoom(p, room);
        if (message.isEmpty())
            QVERIFY2(rig.dialogs.shown.isEmpty(), qPrintable(rig.dialogs.texts().join('|')));
        else
            QCOMPARE(rig.dialogs.texts(), QStringList{message});
        // Without a card, focus is moved to the Search button so the clerk reads one next.
        if (card.isEmpty())
            QVERIFY(p->B_Search->hasFocus());
        QCOMPARE(!p->B_Card->isHidden(), buttons);
        QCOMPARE(!p->B_Delete->isHidden(), buttons);
        // Choosing a room never sends anything to the encoder, whatever the case.
        verifyNothingSent(rig.sim);
    }

    void encoderAnswersAfterAWrite_data()
    {
        // Each row pairs an encoder answer with the message the clerk should see first.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fieldsKept");   // T_CdCard and T_NoR still hold the card and room
        QTest::addColumn<bool>("buttons");
        QTest::newRow("written") << QStringLiteral("Penulisan berhasil!") << QStringLiteral("Make to Card Success") << false << false;
        QTest::newRow("write failed") << QStringLiteral("Penulisan gagal") << QStringLiteral("Make to Card Failed") << false << false;
        // Only this answer keeps the card and room in place, so the clerk can write again with
        // both buttons shown.
        QTest::newRow("put the card again") << QStringLiteral("Tempel Kartu Ulang")
                                            << QStringLiteral("Take and Put the Card in the Reader") << true << true;
        QTest::newRow("no card") << QStringLiteral("Tempel Kartu") << QStringLiteral("Put the Card in the Reader") << false << false;
        // After an authentication failure the fields are cleared but the buttons stay shown.
        QTest::newRow("authentication failed") << QStringLiteral("Otentikasi gagal!")
                                               << QStringLiteral("Select the Room to be Read") << false << true;
        QTest::newRow("not recognised") << QStringLiteral("tidak dikenali") << QStringLiteral("ID Card Not Registered")
                                        << false << false;
    }
    void encoderAnswersAfterAWrite()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QFETCH(bool, fieldsKept);
        QFETCH(bool, buttons);
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        VL_Print *p = w.vlPrint;
        openAfterCheckin(w, kStay);
        QVERIFY(db->exec(QStringLiteral("UPDATE card_checkin SET code_card = '' WHERE roomno = '101'")));
        readCard(rig.sim, p, QStringLiteral("1234"));
        doubleClickRoom(p, QStringLiteral("101"));
        // replyTo makes the simulator answer as soon as the WRITE command arrives, unlike send()
        // in readLookUpWriteAndErase.
        rig.sim.replyTo(QStringLiteral("WRITE"), {reply});
        rig.dialogs.clear();
        TestScreens::click(p->B_Card);
        QTRY_VERIFY(rig.dialogs.contains(message));
        // The mapped message must be the first dialog, not just one among several.
        QCOMPARE(rig.dialogs.shown[0].text, message);
        // Only the write went out, because readCard cleared the READ before it.
        QCOMPARE(rig.sim.commands(), QStringList{QStringLiteral("WRITE:0A1B2C3D4E5F60378293A4B5C6D704D2")});
        // The room's card is stored as the command goes out, whatever the answer.
        QCOMPARE(codeCard(QStringLiteral("101")), QStringLiteral("1234"));
        QCOMPARE(p->T_CdCard->text(), fieldsKept ? QStringLiteral("1234") : QString());
        QCOMPARE(p->T_NoR->text(), fieldsKept ? QStringLiteral("101") : QString());
        QCOMPARE(!p->B_Card->isHidden(), buttons);
        QCOMPARE(!p->B_Delete->isHidden(), buttons);
    }

    void refusedWritesSendNothing_data()
    {
        // Each row changes room 101's line or template so that the write is refused before any
        // byte is sent.
        QTest::addColumn<QString>("checkout");   // the room line's check-out
        QTest::addColumn<QString>("lock");       // the room's template
        QTest::addColumn<QStringList>("said");   // parts of the message
        // The refusal names the allowed check-out dates, 12-02-2025 to 09-10-2025. Rows fall one
        // day outside either end and also check that the refused date is named.
        const QStringList window = {QStringLiteral("date window"), QStringLiteral("must be settled"),
                                    QStringLiteral("12-02-2025"), QStringLiteral("09-10-2025")};
        QTest::newRow("day after the window: three-digit day code")
            << QStringLiteral("2025-10-10 12:00:00") << kTemplate101 << (QStringList(window) << QStringLiteral("10-10-2025"));
        QTest::newRow("a check-out today")
            << QStringLiteral("2026-12-14 12:00:00") << kTemplate101 << (QStringList(window) << QStringLiteral("14-12-2026"));
        QTest::newRow("day before the window: one-digit day code")
            << QStringLiteral("2025-02-11 12:00:00") << kTemplate101 << (QStringList(window) << QStringLiteral("11-02-2025"));
        // Fifteen pairs give only 30 digits, two short of the 32 needed.
        QTest::newRow("template too short")
            << QStringLiteral("2025-03-23 12:00:00") << QStringLiteral("0A 1B 2C 3D 4E 5F 60 71 82 93 A4 B5 C6 D7 E8")
            << QStringList{QStringLiteral("lock template"), QStringLiteral("32 hexadecimal digits"), QStringLiteral("must be settled")};
        // The last pair "FG" is not hexadecimal.
        QTest::newRow("template not hexadecimal")
            << QStringLiteral("2025-03-23 12:00:00") << QStringLiteral("0A 1B 2C 3D 4E 5F 60 71 82 93 A4 B5 C6 D7 E8 FG")
            << QStringList{QStringLiteral("lock template"), QStringLiteral("32 hexadecimal digits")};
        // The tab inside the digits is expected to make the template refused.
        QTest::newRow("template with a tab")
            << QStringLiteral("2025-03-23 12:00:00") << QStringLiteral("0A1B2C3D4E5F6071\t8293A4B5C6D7E8F9")
            << QStringList{QStringLiteral("lock template")};
    }
    // Changes rows of the shared database before the window opens, so the screen loads the changed
    // line and template.
    void refusedWritesSendNothing()
    {
        QFETCH(QString, checkout);
        QFETCH(QString, lock);
        QFETCH(QStringList, said);
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_room SET checkout = ? WHERE booking_number = ? AND room_no = '101'"),
                         {checkout, kStay}));
        QVERIFY(db->exec(QStringLiteral("UPDATE card_checkin SET card_id = ?, code_card = 'kept' WHERE roomno = '101'"), {lock}));
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        VL_Print *p = w.vlPrint;
        openAfterCheckin(w, kStay);
        readCard(rig.sim, p, QStringLiteral("1234"));
        doubleClickRoom(p, QStringLiteral("101"));
        rig.dialogs.clear();
        TestScreens::click(p->B_Card);
        // A refusal is exactly one exclamation dialog.
        QCOMPARE(rig.dialogs.shown.size(), 1);
        QCOMPARE(rig.dialogs.shown[0].kind, Dialogs::Kind::Exclamation);
        for (const QString &part : said)
            QVERIFY2(rig.dialogs.shown[0].text.contains(part), qPrintable(rig.dialogs.shown[0].text + " / " + part));
        // The refusal names the room it is about.
        QVERIFY(rig.dialogs.shown[0].text.contains(QStringLiteral("room 101")));
        verifyNothingSent(rig.sim);
        QCOMPARE(codeCard(QStringLiteral("101")), QStringLiteral("kept"));

        // Puts back room 101's check-out and template, so tests after this one start from the
        // seeded line.
        QVERIFY(db->exec(QStringLiteral("UPDATE booked_room SET checkout = '2025-03-23 12:00:00' WHERE booking_number = ? AND room_no = '101'"),
                         {kStay}));
        QVERIFY(db->exec(QStringLiteral("UPDATE card_checkin SET card_id = ?, code_card = '' WHERE roomno = '101'"), {kTemplate101}));
    }

    // Both buttons are shown by force, with no card read and no room chosen.
    void writeOrEraseWithoutARoomOrLock()
    {
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        VL_Print *p = w.vlPrint;
        openAfterCheckin(w, kStay);
        p->B_Card->show();
        p->B_Delete->show();
        TestScreens::click(p->B_Card);
        TestScreens::click(p->B_Delete);
        // With no room, the write and the erase each bring the same refusal.
        QCOMPARE(rig.dialogs.texts(), (QStringList{"Room can't be Empty", "Room can't be Empty"}));
        rig.dialogs.clear();
        // Room 104 has no lock, so both buttons bring their messages without sending anything.
        p->T_NoR->setText(QStringLiteral("104"));
        TestScreens::click(p->B_Card);
        TestScreens::click(p->B_Delete);
        QCOMPARE(rig.dialogs.texts(), (QStringList{"Card has been Created with room 104", "Card has been Delete with room 104"}));
        verifyNothingSent(rig.sim);
    }

    void readingACardFromTheBar()
    {
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        VL_Print *p = w.vlPrint;
        p->L_Book->setText(kStay);
        // Opening from the header disables the header until the screen is closed.
        TestScreens::click(w.vlHeader->B_ReadCard);
        QVERIFY(p->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isEnabled());
        QVERIFY(w.windowTitle().endsWith(QStringLiteral(" - Card Status")));
        QCOMPARE(p->L_Judul->text(), QStringLiteral("Read Registered Card for Room"));
        QCOMPARE(p->L_Book->text(), QString());
        QVERIFY(p->FR_Details->isVisibleTo(p));
        // Here there is no room list and no invoice button, only the details and Search.
        QVERIFY(!p->Fr_RoomCheckin->isVisibleTo(p));
        QVERIFY(!p->B_Cetak->isVisibleTo(p));
        QVERIFY(p->B_Search->isVisibleTo(p));

        // A registered card shows nothing; the unknown 8888 shows one complaint.
        readCard(rig.sim, p, QStringLiteral("5555"));
        QVERIFY(rig.dialogs.shown.isEmpty());
        readCard(rig.sim, p, QStringLiteral("8888"));
        QCOMPARE(rig.dialogs.texts(), QStringList{QStringLiteral("Card Not Registered to any Door")});
        // A reply that only contains the request to put the card on is not taken as a code.
        rig.dialogs.clear();
        // Sets an encoder answer that only asks for the card. The field is emptied rather than
        // kept as a code, and the clerk is asked to put the card in again.
        p->T_CdCard->setText(QStringLiteral("xTEMPEL KARTU"));
        QCOMPARE(rig.dialogs.shown.value(0).text, QStringLiteral("Take and Put the Card in the Reader"));
        QCOMPARE(p->T_CdCard->text(), QString());

        // Closing returns to the dashboard and enables the header again.
        TestScreens::click(p->B_Close);
        QVERIFY(w.vlDashboard->isVisibleTo(&w));
        QVERIFY(w.vlHeader->isEnabled());
    }

    void printButtonOpensTheInvoice()
    {
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        w.vlHeader->L_Nama->setText(QStringLiteral("Ayu"));
        VL_Print *p = w.vlPrint;
        // The invoice is named after the booking number and saved under TMPDIR, which is the
        // temporary folder here.
        openAfterCheckin(w, QStringLiteral("00000003"));
        programs->openedFiles.clear();
        TestScreens::click(p->B_Cetak);
        const QString expected = QDir(tmp.path()).filePath(QStringLiteral("00000003.xlsx"));
        QCOMPARE(programs->openedFiles, QStringList{expected});
        // The file exists and is not empty, even though the logo was missing.
        QVERIFY(QFileInfo(expected).size() > 0);
        // The logo is missing from the program folder: said, and the invoice is still made.
        QCOMPARE(rig.dialogs.shown.size(), 1);
        // Exactly one dialog, titled "Error", reports the missing image and carries its path after
        // the prefix.
        QCOMPARE(rig.dialogs.shown[0].title, QStringLiteral("Error"));
        QVERIFY(rig.dialogs.shown[0].text.startsWith(QStringLiteral("File gambar tidak ditemukan: ")));

        // No program for spreadsheets: the clerk is told where the saved file is.
        QDir(db->programFolder()).mkpath(QStringLiteral("Img"));
        // With the logo in place, the second print shows no logo error, so its single dialog comes
        // from the failed open.
        QVERIFY(QFile::copy(TestDatabase::sourceDir() + QStringLiteral("/assets/Velmora.PNG"),
                            db->programFolder() + QStringLiteral("/Img/Velmora.PNG")));
        rig.dialogs.clear();
        programs->fileOpenSucceeds = false;
        TestScreens::click(p->B_Cetak);
        // Reset right after the click, so the recorder reports success again for later opens.
        programs->fileOpenSucceeds = true;
        QCOMPARE(rig.dialogs.shown.size(), 1);
        QCOMPARE(rig.dialogs.shown[0].kind, Dialogs::Kind::Exclamation);
        // When no program opens the file, the clerk is shown the saved file's path.
        QVERIFY(rig.dialogs.shown[0].text.contains(expected));
        // The copied logo is removed, so later runs again start without it.
        QFile::remove(db->programFolder() + QStringLiteral("/Img/Velmora.PNG"));
    }

    // The look at 1366x768 after a check-in, with a card read and a room chosen, and as the bar's
    // card reading: everything inside the window, nothing clipped, six rooms without scrolling.
    // VELMORA_SCREENSHOTS=<folder> also saves the pictures.
    void looksRightAt1366x768()
    {
        // Pictures are saved only when this variable names a folder, which is created if needed.
        const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        if (!folder.isEmpty())
            QDir().mkpath(folder);
        Rig rig;
        startReader(rig);
        Velmora w;
        show(w);
        w.vlHeader->L_Nama->setText(QStringLiteral("Ayu"));
        // Both pictures are taken with the header disabled and the clerk's name shown.
        w.vlHeader->setEnabled(false);
        VL_Print *p = w.vlPrint;
        openAfterCheckin(w, kBigStay);
        readCard(rig.sim, p, QStringLiteral("1234"));
        // Room 302 is on page 1, where rows run from 307 down to 302. With card 1234 this is the
        // unregistered-card, locked-room case, so the buttons show.
        doubleClickRoom(p, QStringLiteral("302"));
        QVERIFY(!p->B_Card->isHidden());
        // Lets pending layout and show events run before sizes are measured.
        QApplication::processEvents();
        checkNothingClipped(w);
        // Six rows fit without either scroll bar.
        QVERIFY(!p->Db_Room->verticalScrollBar()->isVisible());
        QVERIFY(!p->Db_Room->horizontalScrollBar()->isVisible());
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(folder + QStringLiteral("/card-after-checkin.png")));

        // Closes the post-check-in view, then reopens the screen as the bar's card reading for the
        // second check.
        TestScreens::click(p->B_Close);
        TestScreens::click(w.vlHeader->B_ReadCard);
        QApplication::processEvents();
        checkNothingClipped(w);
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(folder + QStringLiteral("/card-status.png")));
    }

private:
    // Checks every visible widget under the screen's main frame. Its rectangle, mapped into window
    // coordinates, must lie inside the window. A label with text and no word wrap must be at least
    // as wide as its size hint, allowing one pixel.
    static void checkNothingClipped(Velmora &w)
    {
        VL_Print *p = w.vlPrint;
        const QRect window(QPoint(0, 0), w.size());
        for (QWidget *child : p->mainFrame()->findChildren<QWidget *>()) {
            // isVisible is false when the widget or any ancestor is hidden, so hidden frames are
            // skipped with all their children.
            if (!child->isVisible())
                continue;
            const QRect r(child->mapTo(&w, QPoint(0, 0)), child->size());
            QVERIFY2(window.contains(r), qPrintable(child->objectName() + QStringLiteral(" outside the window")));
            if (auto *l = qobject_cast<QLabel *>(child)) {
                if (!l->text().isEmpty() && !l->wordWrap())
                    QVERIFY2(l->sizeHint().width() <= l->width() + 1, qPrintable(l->text()));
            }
        }
    }
};

QTEST_MAIN(TestCardScreen)
#include "test_cardscreen.moc"
