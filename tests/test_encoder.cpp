// The key-card encoder link through the real serial port code, with a simulated encoder on a
// pseudo-terminal: finding and opening the reader, the status on both status buttons, the READ
// command, every reply the encoder gives, replies split over two receive events, and the card
// payload down to the bytes the encoder receives.
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "cards/encoderlink.h"
#include "cards/vl_print.h"
#include "signin/vl_login.h"
#include "support/encodersim.h"
#include "support/hotelseed.h"
#include "support/testdb.h"
#include <QSerialPort>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTest>

namespace {
// Green is expected only with the "Reader Detected" caption; every other caption is checked
// against Red (see the colour choice in readerStatusAtStart).
const QColor Green(0x00, 0xFF, 0x00);
const QColor Red(0xFF, 0x00, 0x00);

// These are all the dialog texts an encoder reply can raise. When a replies() row expects no
// message, none of them may appear, which tells a reply taken as a card code apart from one that
// raised a message.
QStringList replyMessages()
{
    return {QStringLiteral("Put the Card in the Reader"), QStringLiteral("Take and Put the Card in the Reader"),
            QStringLiteral("Select the Room to be Read"), QStringLiteral("Make to Card Success"),
            QStringLiteral("Make to Card Failed"), QStringLiteral("ID Card Not Registered")};
}
}

// Each test builds its own Velmora window against one shared test database. The card screen
// configures the encoder link while the window is built, so a test that needs a reader creates its
// EncoderSimulator first. It lists the simulator's pseudo-terminal in a FakeDeviceInventory and
// stores it as this workstation's port before it constructs the window.
class TestEncoder : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // The recorder lives for the whole test case. It is made after the database is seeded and
    // deleted before the database.
    ExternalProgramsRecorder *programs = nullptr;

    // The stored port of this workstation; "" leaves it without a row.
    void storePort(const QString &port)
    {
        // Clearing the table first leaves at most one row. A port stored by an earlier test can
        // therefore never decide which port a later window picks up.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_reader")));
        // No row is written for an empty port. The "no row" cases depend on the table holding
        // nothing for this workstation, which makes the window fall back to port "1".
        if (!port.isEmpty())
            QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"),
                             {VL_Login::GetWorkstationName(), port}));
    }

    // The login screen's button and the header's button must both carry the same caption and
    // colour. A mismatch on either one fails the test.
    static void verifyStatus(Velmora &w, const QString &caption, const QColor &colour)
    {
        for (QPushButton *b : {w.vlLogin->L_StatusReader, w.vlHeader->L_StatusReader}) {
            QCOMPARE(b->text(), caption);
            QCOMPARE(b->palette().color(QPalette::Button), colour);
        }
    }

    // The card screen in front with the window active, so focus can be checked.
    static void showCardScreen(Velmora &w)
    {
        // Focus can only be checked once the window is active. qWaitForWindowActive fails the test
        // if the window never becomes active; otherwise B_Search would never report focus in any
        // replies() row.
        w.show();
        w.bringToFront(w.vlPrint);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    // One database named "encoder" serves every test. Seeding must succeed before anything runs,
    // and QVERIFY2 reports the database's own error text.
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("encoder"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(HotelSeed::seed(*db, {.standardTimes = false}));
        programs = new ExternalProgramsRecorder;
    }
    void cleanupTestCase()
    {
        delete programs;
        delete db;
    }

    // Each row gives the fake devices and the stored port, then what the window must show right
    // after start: the text of L_ComPort, the status caption and whether the link is open. "$SIM"
    // is replaced at run time because the simulator's terminal name is only known once the
    // simulator exists.
    void readerStatusAtStart_data()
    {
        QTest::addColumn<QStringList>("devices");   // kind:port, "$SIM" is the simulator's port
        QTest::addColumn<QString>("stored");        // "" = no row for this workstation
        QTest::addColumn<QString>("comPort");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("open");

        QTest::newRow("CH340 at the stored port")
            << QStringList{QStringLiteral("other:ttyS0"), QStringLiteral("ch340:$SIM")} << QStringLiteral("$SIM")
            << QStringLiteral("$SIM") << QStringLiteral("Reader Detected") << true;
        // The device name here says nothing about the reader, so it can only be recognised by the
        // vendor and product ids set in the loop below.
        QTest::newRow("USB id 1a86:7523 without the name")
            << QStringList{QStringLiteral("usbid:$SIM")} << QStringLiteral("$SIM") << QStringLiteral("$SIM")
            << QStringLiteral("Reader Detected") << true;
        // The simulator sits at the stored port, but a device there that is not a CH340 is not
        // opened, and the clerk is asked for another port.
        QTest::newRow("device at the port is no CH340")
            << QStringList{QStringLiteral("other:$SIM")} << QStringLiteral("$SIM") << QStringLiteral("$SIM")
            << QStringLiteral("Change Port Reader") << false;
        QTest::newRow("no device at all")
            << QStringList{} << QStringLiteral("$SIM") << QStringLiteral("$SIM")
            << QStringLiteral("Change Port Reader") << false;
        // Without a row port 1 is tried: a CH340 listed as COM1 is found there (and can not be
        // opened on this system), one elsewhere is not.
        QTest::newRow("no row: port 1, CH340 there")
            << QStringList{QStringLiteral("ch340:COM1")} << QString() << QStringLiteral("1")
            << QStringLiteral("Reader Not Detected") << false;
        QTest::newRow("no row: port 1, CH340 elsewhere")
            << QStringList{QStringLiteral("ch340:$SIM")} << QString() << QStringLiteral("1")
            << QStringLiteral("Change Port Reader") << false;
        // No terminal with this name exists. The inventory lists a CH340 there, but opening it
        // fails, which gives "Reader Not Detected" rather than "Change Port Reader".
        QTest::newRow("CH340 listed, opening fails")
            << QStringList{QStringLiteral("ch340:pts/999999")} << QStringLiteral("pts/999999")
            << QStringLiteral("pts/999999") << QStringLiteral("Reader Not Detected") << false;
    }
    void readerStatusAtStart()
    {
        QFETCH(QStringList, devices);
        QFETCH(QString, stored);
        QFETCH(QString, comPort);
        QFETCH(QString, caption);
        QFETCH(bool, open);

        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        FakeDeviceInventory inventory;
        // Each entry has the form "kind:port". section() splits at the first colon only, so the
        // port keeps everything after it. Taking d by value lets replace() work without changing
        // the data row.
        for (QString d : devices) {
            d.replace(QStringLiteral("$SIM"), sim.portName());
            const QString kind = d.section(':', 0, 0);
            const QString port = d.section(':', 1);
            if (kind == QLatin1String("ch340")) {
                inventory.list << FakeDeviceInventory::ch340(port);
            } else if (kind == QLatin1String("usbid")) {
                // The device carries a generic name plus the ids, so only the id check can mark it
                // as the reader.
                SerialDevice usb = FakeDeviceInventory::other(port, QStringLiteral("USB Serial"));
                usb.hasUsbIds = true;
                usb.vendorId = 0x1a86;
                usb.productId = 0x7523;
                inventory.list << usb;
            } else {
                inventory.list << FakeDeviceInventory::other(port);
            }
        }
        // The stored value is replaced in place before it is stored. An empty value stays empty,
        // and storePort then writes no row.
        storePort(stored.replace(QStringLiteral("$SIM"), sim.portName()));
        comPort.replace(QStringLiteral("$SIM"), sim.portName());

        // The recorder keeps every dialog raised while it lives. Starting the window must raise
        // none, whatever the row.
        Dialogs::Recorder dialogs;
        Velmora w;   // the card screen configures the link as it is made
        QCOMPARE(w.vlPrint->L_ComPort->text(), comPort);
        verifyStatus(w, caption, caption == QLatin1String("Reader Detected") ? Green : Red);
        QCOMPARE(w.vlPrint->encoder()->isOpen(), open);
        // Whatever the reader's status, the settings button stays visible and the reader settings
        // frame stays hidden.
        QVERIFY(!w.vlLogin->B_Setting->isHidden());
        QVERIFY(w.vlLogin->Fr_SettReader->isHidden());
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join('|')));
        // Only an opened link has port settings worth checking and a terminal that can receive. A
        // click on B_Search must then deliver exactly the bytes "READ", with nothing after them,
        // which QTRY_COMPARE waits for.
        if (open) {
            // It is the simulator's terminal that was opened, at 9600 8N1.
            QCOMPARE(w.vlPrint->encoder()->serialPort()->baudRate(), 9600);
            QCOMPARE(w.vlPrint->encoder()->serialPort()->dataBits(), QSerialPort::Data8);
            QCOMPARE(w.vlPrint->encoder()->serialPort()->parity(), QSerialPort::NoParity);
            QCOMPARE(w.vlPrint->encoder()->serialPort()->stopBits(), QSerialPort::OneStop);
            w.vlPrint->B_Search->click();
            QTRY_COMPARE(sim.received(), QByteArray("READ"));
        }
    }

    void startsWithoutDatabaseOrReader()
    {
        // A server nobody answers at: the program still starts, tries port 1 and says so.
        QTcpServer probe;
        // listen() picks a free local port. Closing the server right away leaves a port number at
        // which nothing answers.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString deadPort = QString::number(probe.serverPort());
        probe.close();
        // The settings now point the program at that dead port. The call without arguments after
        // the inner block restores them, once the window has been destroyed, so that later tests
        // reach the database again.
        db->writeSettings(QStringLiteral("127.0.0.1"), deadPort, db->name());
        // The inventory is empty, so there is no reader either.
        FakeDeviceInventory inventory;
        Dialogs::Recorder dialogs;
        {
            Velmora w;
            // With no database to read a stored port from, port "1" is tried, the status asks for
            // another port, and the login screen is still shown.
            QCOMPARE(w.vlPrint->L_ComPort->text(), QStringLiteral("1"));
            verifyStatus(w, QStringLiteral("Change Port Reader"), Red);
            QVERIFY(w.vlLogin->isVisibleTo(&w));
        }
        db->writeSettings();
        // Only the connection's own message, no second one about the reader.
        QCOMPARE(dialogs.shown.size(), 1);
        for (const Dialogs::Shown &s : dialogs.shown)
            QVERIFY2(s.text.startsWith(QStringLiteral("Tidak ada koneksi ke database..! ")), qPrintable(s.text));
    }

    // A click on either status button configures the link again from the current inventory and
    // stored port. The window starts with no row and no device, so the status is red at first.
    void statusClickConfiguresAgain()
    {
        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        FakeDeviceInventory inventory;
        storePort(QString());
        Dialogs::Recorder dialogs;
        Velmora w;
        verifyStatus(w, QStringLiteral("Change Port Reader"), Red);

        // The reader is plugged in and its port saved: a click on the bar's status finds it.
        inventory.list << FakeDeviceInventory::ch340(sim.portName());
        storePort(sim.portName());
        // The header's button is clicked here. Clicking the login button afterwards, while the
        // port is open, must leave the port open and still reach the same simulator.
        w.vlHeader->L_StatusReader->click();
        verifyStatus(w, QStringLiteral("Reader Detected"), Green);
        QVERIFY(w.vlPrint->encoder()->isOpen());

        // A second click with the port open keeps it, and the link still reaches the encoder.
        w.vlLogin->L_StatusReader->click();
        verifyStatus(w, QStringLiteral("Reader Detected"), Green);
        w.vlPrint->B_Search->click();
        // commands() lists every command the simulator has parsed. Exactly one READ shows that
        // neither status click sent anything to the encoder.
        QTRY_COMPARE(sim.commands(), QStringList{QStringLiteral("READ")});
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The simulator is made on the heap so it can be destroyed part-way through. Destroying it
    // closes its terminal, the way a pulled-out adapter would.
    void unpluggedReaderIsOpenedAgainWhenBack()
    {
        auto *sim = new EncoderSimulator;
        QVERIFY2(sim->ok(), qPrintable(sim->error()));
        FakeDeviceInventory inventory({FakeDeviceInventory::ch340(sim->portName())});
        storePort(sim->portName());
        Dialogs::Recorder dialogs;
        Velmora w;
        QVERIFY(w.vlPrint->encoder()->isOpen());

        // The adapter is pulled out: its terminal hangs up.
        inventory.list.clear();
        delete sim;
        // The link notices the hang-up by itself and closes. The status click that follows sees an
        // empty inventory and turns red.
        QTRY_VERIFY(!w.vlPrint->encoder()->isOpen());
        w.vlLogin->L_StatusReader->click();
        verifyStatus(w, QStringLiteral("Change Port Reader"), Red);

        // Plugged in again (a new terminal) and its port saved: the link opens it.
        EncoderSimulator again;
        QVERIFY2(again.ok(), qPrintable(again.error()));
        inventory.list << FakeDeviceInventory::ch340(again.portName());
        storePort(again.portName());
        w.vlHeader->L_StatusReader->click();
        verifyStatus(w, QStringLiteral("Reader Detected"), Green);
        w.vlPrint->B_Search->click();
        QTRY_COMPARE(again.commands(), QStringList{QStringLiteral("READ")});
    }

    // With no stored row and no device, the link stays closed. READ must then raise exactly one
    // information dialog, and bytesToWrite of 0 shows that no command was buffered to be sent
    // later.
    void readWithThePortClosedTellsTheClerk()
    {
        FakeDeviceInventory inventory;
        storePort(QString());
        Dialogs::Recorder dialogs;
        Velmora w;
        QVERIFY(!w.vlPrint->encoder()->isOpen());
        w.vlPrint->B_Search->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Card Reader Port is not detected. Please check the connection."));
        QVERIFY(!w.vlPrint->encoder()->serialPort()->isOpen());
        QCOMPARE(w.vlPrint->encoder()->serialPort()->bytesToWrite(), qint64(0));
    }

    // Each row sets the encoder's answer to READ and gives the screen state expected afterwards.
    // Before the reply the test fills T_CdCard, T_NoR, T_Register and T_HexCDCard, and it shows or
    // hides the two buttons.
    void replies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");      // "" = none of the reply messages
        QTest::addColumn<QString>("cardCode");     // T_CdCard afterwards (it held "5555")
        QTest::addColumn<QString>("room");         // T_NoR afterwards (it held "101")
        QTest::addColumn<bool>("buttonsBefore");   // B_Card and B_Delete shown before the reply
        QTest::addColumn<bool>("buttonsAfter");
        QTest::addColumn<bool>("focusOnRead");     // focus moved to B_Search
        QTest::addColumn<bool>("codesCleared");    // template, codes and payload emptied

        const QString code = QStringLiteral("5555");
        const QString room = QStringLiteral("101");
        // Of the known replies, only "Tempel Kartu Ulang" keeps the card code and room and shows
        // the buttons. "Otentikasi gagal!" also leaves the buttons shown, and "Penulisan
        // berhasil!" is the only reply that empties the codes. Every other known reply clears both
        // fields and hides the buttons.
        QTest::newRow("Tempel Kartu") << QStringLiteral("Tempel Kartu") << QStringLiteral("Put the Card in the Reader")
                                      << QString() << QString() << true << false << true << false;
        QTest::newRow("Tempel Kartu Ulang") << QStringLiteral("Tempel Kartu Ulang")
                                            << QStringLiteral("Take and Put the Card in the Reader") << code << room
                                            << false << true << false << false;
        QTest::newRow("Otentikasi gagal!") << QStringLiteral("Otentikasi gagal!")
                                           << QStringLiteral("Select the Room to be Read") << QString() << QString()
                                           << true << true << true << false;
        QTest::newRow("Penulisan berhasil!") << QStringLiteral("Penulisan berhasil!")
                                             << QStringLiteral("Make to Card Success") << QString() << QString()
                                             << true << false << false << true;
        QTest::newRow("Penulisan gagal") << QStringLiteral("Penulisan gagal") << QStringLiteral("Make to Card Failed")
                                         << QString() << QString() << true << false << true << false;
        QTest::newRow("tidak dikenali") << QStringLiteral("tidak dikenali") << QStringLiteral("ID Card Not Registered")
                                        << QString() << QString() << true << false << true << false;
        // The blanks around the reply are dropped before it is matched, so it acts exactly like
        // the bare reply.
        QTest::newRow("blanks around a reply") << QStringLiteral("  tidak dikenali ")
                                               << QStringLiteral("ID Card Not Registered") << QString() << QString()
                                               << true << false << true << false;
        // A reply that matches no known text is taken as a card code. It is written into T_CdCard
        // as received, the room is emptied, the buttons are hidden, focus stays where it was and
        // no message is raised.
        QTest::newRow("card code") << QStringLiteral("3456789012") << QString() << QStringLiteral("3456789012")
                                   << QString() << true << false << false << false;
        // A trailing line end is not dropped the way blanks are. The reply no longer matches and
        // lands in T_CdCard whole, with its line end.
        QTest::newRow("success with a line end is a card code")
            << QStringLiteral("Penulisan berhasil!\r\n") << QString() << QStringLiteral("Penulisan berhasil!\r\n")
            << QString() << true << false << false << false;
        // Matching is case-sensitive, so the upper-case form of a known reply is a card code.
        QTest::newRow("letter case counts") << QStringLiteral("PENULISAN GAGAL") << QString()
                                            << QStringLiteral("PENULISAN GAGAL") << QString() << true << false
                                            << false << false;
    }
    void replies()
    {
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QFETCH(QString, cardCode);
        QFETCH(QString, room);
        QFETCH(bool, buttonsBefore);
        QFETCH(bool, buttonsAfter);
        QFETCH(bool, focusOnRead);
        QFETCH(bool, codesCleared);

        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        FakeDeviceInventory inventory({FakeDeviceInventory::ch340(sim.portName())});
        storePort(sim.portName());
        Dialogs::Recorder dialogs;
        Velmora w;
        VL_Print *p = w.vlPrint;
        QVERIFY(p->encoder()->isOpen());
        // The screen must be shown and active before focus is moved away. Otherwise focusOnRead
        // could not tell whether the reply put focus on B_Search.
        showCardScreen(w);

        p->T_CdCard->setText(QStringLiteral("5555"));
        p->T_NoR->setText(QStringLiteral("101"));
        p->T_Register->setText(QStringLiteral("0102"));
        p->T_HexCDCard->setText(QStringLiteral("15B3"));
        // When buttonsBefore is false, only a reply that itself shows the buttons can make
        // buttonsAfter true.
        p->B_Card->setVisible(buttonsBefore);
        p->B_Delete->setVisible(buttonsBefore);
        // Focus is parked on a header button first, so B_Search can only hold focus if the reply
        // moves it there.
        w.vlHeader->B_Dash->setFocus();
        // Dialogs from building and showing the window are dropped, so shown[0] is the dialog
        // raised by the reply.
        dialogs.clear();

        // The spy counts the link's receive events. Waiting for exactly one means the whole reply
        // arrived in a single event before any check runs.
        QSignalSpy events(p->encoder(), &EncoderLink::received);
        sim.replyTo(QStringLiteral("READ"), {reply});
        p->B_Search->click();
        QTRY_COMPARE(events.count(), 1);
        QCOMPARE(sim.commands(), QStringList{QStringLiteral("READ")});

        // Only the six reply messages are ruled out here; other dialogs are not checked in this
        // branch.
        if (message.isEmpty()) {
            for (const QString &m : replyMessages())
                QVERIFY2(!dialogs.contains(m), qPrintable(m));
        } else {
            // Only the first dialog is compared with the expected message.
            QVERIFY(!dialogs.shown.isEmpty());
            QCOMPARE(dialogs.shown[0].text, message);
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
            QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora"));
        }
        QCOMPARE(p->T_CdCard->text(), cardCode);
        QCOMPARE(p->T_NoR->text(), room);
        // isHidden reads the widget's own flag. isVisible would also depend on the parent being
        // shown.
        QCOMPARE(!p->B_Card->isHidden(), buttonsAfter);
        QCOMPARE(!p->B_Delete->isHidden(), buttonsAfter);
        QCOMPARE(p->B_Search->hasFocus(), focusOnRead);
        QCOMPARE(p->T_Register->text().isEmpty(), codesCleared);
        QCOMPARE(p->T_HexCDCard->text().isEmpty(), codesCleared);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    // The reply comes as two chunks, "Tempel " and then "Kartu" after a pause. Each chunk is
    // handled as its own event, so neither matches a known reply, each is written as a card code,
    // and the message of the joined text is never raised.
    void replySplitOverTwoEventsIsTwoCardCodes()
    {
        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        FakeDeviceInventory inventory({FakeDeviceInventory::ch340(sim.portName())});
        storePort(sim.portName());
        Dialogs::Recorder dialogs;
        Velmora w;
        VL_Print *p = w.vlPrint;
        QVERIFY(p->encoder()->isOpen());

        QSignalSpy events(p->encoder(), &EncoderLink::received);
        QSignalSpy codes(p->T_CdCard, &QLineEdit::textChanged);
        sim.replyTo(QStringLiteral("READ"), {QStringLiteral("Tempel "), QStringLiteral("Kartu")}, 300);
        p->B_Search->click();
        QTRY_COMPARE(events.count(), 2);
        // The first chunk comes out without its trailing blank, so the text carried by an event is
        // already trimmed.
        QCOMPARE(events[0][0].toString(), QStringLiteral("Tempel"));
        QCOMPARE(events[1][0].toString(), QStringLiteral("Kartu"));
        // T_CdCard may change more than twice, so only its first value and its final text are
        // pinned.
        QVERIFY(codes.count() >= 2);
        QCOMPARE(codes[0][0].toString(), QStringLiteral("Tempel"));
        QCOMPARE(p->T_CdCard->text(), QStringLiteral("Kartu"));
        QVERIFY(!dialogs.contains(QStringLiteral("Put the Card in the Reader")));
    }

    // ConvertStringToHex4Digit gives the last four upper-case hex digits of the text's leading
    // number. 1234 is 0x04D2; 70000 is 0x11170, which keeps "1170"; "12ab" reads as 12 and gives
    // 000C. Empty text, or text without leading digits, gives "0000".
    void cardCodeInHex_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("hex");
        QTest::newRow("1234") << QStringLiteral("1234") << QStringLiteral("04D2");
        QTest::newRow("beyond four digits") << QStringLiteral("70000") << QStringLiteral("1170");
        QTest::newRow("no leading digits") << QStringLiteral("AB12") << QStringLiteral("0000");
        QTest::newRow("empty") << QString() << QStringLiteral("0000");
        QTest::newRow("digits then letters") << QStringLiteral("12ab") << QStringLiteral("000C");
        QTest::newRow("leading blank") << QStringLiteral(" 255") << QStringLiteral("00FF");
        // -1 as 32 bits is 0xFFFFFFFF, and 2147483647 is 0x7FFFFFFF, so both give FFFF. Halves
        // round to even, so 2.5 gives 2 and 3.5 gives 4. One past the 32-bit range gives an empty
        // string.
        QTest::newRow("negative") << QStringLiteral("-1") << QStringLiteral("FFFF");
        QTest::newRow("half rounds to even, down") << QStringLiteral("2.5") << QStringLiteral("0002");
        QTest::newRow("half rounds to even, up") << QStringLiteral("3.5") << QStringLiteral("0004");
        QTest::newRow("largest 32-bit") << QStringLiteral("2147483647") << QStringLiteral("FFFF");
        QTest::newRow("beyond 32 bits fails") << QStringLiteral("2147483648") << QString();
    }
    void cardCodeInHex()
    {
        QFETCH(QString, code);
        QFETCH(QString, hex);
        QCOMPARE(VL_Print::ConvertStringToHex4Digit(code), hex);
    }

    // checkoutDate reads "dd-MM-yyyy" with or without a time, and also the database form. The code
    // is a day count in two hex digits, and the time of day never changes it. 23-03-2025 is 0x37
    // (55), 1 April is nine days later (64, 0x40), 12 February is 39 days earlier (16, 0x10), and
    // 9 October is 200 days later (255, 0xFF).
    void checkoutDayCode_data()
    {
        QTest::addColumn<QString>("checkout");
        QTest::addColumn<QString>("code");
        QTest::newRow("reference day, early") << QStringLiteral("23-03-2025 00:00:00") << QStringLiteral("37");
        QTest::newRow("reference day, late") << QStringLiteral("23-03-2025 23:59:59") << QStringLiteral("37");
        QTest::newRow("next day") << QStringLiteral("24-03-2025 08:00:00") << QStringLiteral("38");
        QTest::newRow("1 April") << QStringLiteral("01-04-2025 12:00:00") << QStringLiteral("40");
        QTest::newRow("first two-digit day") << QStringLiteral("12-02-2025") << QStringLiteral("10");
        QTest::newRow("last two-digit day") << QStringLiteral("09-10-2025 11:00") << QStringLiteral("FF");
        QTest::newRow("database form") << QStringLiteral("2025-03-24 12:00:00") << QStringLiteral("38");
    }
    void checkoutDayCode()
    {
        QFETCH(QString, checkout);
        QFETCH(QString, code);
        QCOMPARE(CardPayload::checkoutDayCode(CardPayload::checkoutDate(checkout)), code);
    }

    // FillCardCodes reads T_CdCard and L_Checkout to fill the hex code and the day code, so both
    // are set first. It keeps the card's bytes in spaced form and as 32 joined digits.
    void writeAndErasePayloadsReachTheEncoder()
    {
        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        FakeDeviceInventory inventory({FakeDeviceInventory::ch340(sim.portName())});
        storePort(sim.portName());
        Dialogs::Recorder dialogs;
        Velmora w;
        VL_Print *p = w.vlPrint;
        QVERIFY(p->encoder()->isOpen());

        p->L_Checkout->setText(QStringLiteral("23-03-2025 14:00:00"));
        p->T_CdCard->setText(QStringLiteral("1234"));
        p->FillCardCodes(QStringLiteral("01 02 03 04 05 06 07 AA 08 09 0A 0B 0C 0D BB CC"));
        QCOMPARE(p->T_IDCardR->text(), QStringLiteral("01 02 03 04 05 06 07 AA 08 09 0A 0B 0C 0D BB CC"));
        QCOMPARE(p->T_ConvIDCardR->text(), QStringLiteral("01020304050607AA08090A0B0C0DBBCC"));
        QCOMPARE(p->T_HexCDCard->text(), QStringLiteral("04D2"));
        QCOMPARE(p->T_HexCheckout->text(), QStringLiteral("37"));
        // The payload keeps seven card bytes, puts the day code in place of the eighth (AA), keeps
        // the next six, and puts the four-digit card code in place of the last two (BB CC):
        // 14+2+12+4 = 32 digits.
        p->BuildCardPayload();
        const QString payload = p->T_Register->text();
        QCOMPARE(payload.size(), 32);
        QCOMPARE(payload.mid(0, 14), QStringLiteral("01020304050607"));
        QCOMPARE(payload.mid(14, 2), QStringLiteral("37"));
        QCOMPARE(payload.mid(16, 12), QStringLiteral("08090A0B0C0D"));
        QCOMPARE(payload.mid(28, 4), QStringLiteral("04D2"));

        // A write is "WRITE:" followed by the payload with no line ending, and an erase writes 32
        // zeros. clear() empties what was received so the erase is compared on its own.
        p->SendCardWrite();
        QTRY_COMPARE(sim.received(), QByteArray("WRITE:010203040506073708090A0B0C0D04D2"));
        sim.clear();
        p->SendCardErase();
        QTRY_COMPARE(sim.received(), QByteArray("WRITE:00000000000000000000000000000000"));

        // A card code beyond the 32-bit range: its first four characters stand in.
        p->T_CdCard->setText(QStringLiteral("98765432101"));
        // The card bytes are accepted here without spaces too.
        p->FillCardCodes(QStringLiteral("01020304050607AA08090A0B0C0DBBCC"));
        QCOMPARE(p->T_HexCDCard->text(), QStringLiteral("9876"));
    }
};

// QTEST_MAIN creates the full application object, which the widgets in these tests need.
QTEST_MAIN(TestEncoder)
#include "test_encoder.moc"
