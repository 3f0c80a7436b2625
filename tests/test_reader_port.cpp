// The login screen's card reader port panel: the port list holds only CH340 adapters and fills
// as it drops down, choosing a port, saving it once per workstation (insert, then update), and
// the status button that configures the reader again (and leaves the port panel).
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
#include <QAbstractItemView>
#include <QTest>

// Each test builds its own Velmora window over one database shared by the whole run; the fields
// live from initTestCase to cleanupTestCase, and only tbl_reader is emptied between tests.
class TestReaderPort : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    // QVERIFY2 and QCOMPARE here return from this helper only, so a caller keeps running after a
    // failed choice; the popup is opened first because findText finds nothing in a list that has
    // not been filled.
    static void choosePort(VL_Login *l, const QString &port)
    {
        l->T_Port->showPopup();   // the list fills as it drops down
        const int row = l->T_Port->findText(port);
        QVERIFY2(row >= 0, qPrintable(port));
        QAbstractItemView *list = l->T_Port->view();
        list->setCurrentIndex(list->model()->index(row, 0));
        // Setting the current index only highlights the row; the Return key on the view commits it
        // as the combo box's choice and closes the popup, so the next line can read it as
        // currentText.
        QTest::keyClick(list, Qt::Key_Return);   // the clerk picks it
        QCOMPARE(l->T_Port->currentText(), port);
    }

    // The wait for an active window matters to the later hasFocus checks, which hold only in a
    // window that has focus.
    static void showLogin(Velmora &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

private slots:
    // The database is seeded once for every test, without standard times; a database that cannot
    // be reached stops the run here with its own error text.
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("readerport"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(HotelSeed::seed(*db, {.standardTimes = false}));
        programs = new ExternalProgramsRecorder;
    }
    void cleanupTestCase()
    {
        delete programs;
        delete db;
    }
    // Every test starts with no saved port for any workstation; the status button test needs this
    // for its red "Change Port Reader" start, and the save test needs it for its count of one row.
    void init() { QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_reader"))); }

    void settingOpensThePanelWithTheCh340Ports()
    {
        // The simulator supplies a real port that can be opened. Of the six devices listed, only
        // four are expected in the list: the one from the ch340 helper, one known by its USB ids
        // alone, one known only by a manufacturer text containing "ch340", and COM4. ttyS0 and the
        // modem are left out.
        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        SerialDevice byUsbId = FakeDeviceInventory::other(QStringLiteral("ttyUSB3"), QStringLiteral("USB Serial"));
        byUsbId.hasUsbIds = true;
        byUsbId.vendorId = 0x1a86;
        byUsbId.productId = 0x7523;
        SerialDevice byMaker = FakeDeviceInventory::other(QStringLiteral("ttyUSB4"), QStringLiteral("USB Serial"));
        byMaker.manufacturer = QStringLiteral("QinHeng ch340 bridge");
        FakeDeviceInventory inventory({FakeDeviceInventory::other(QStringLiteral("ttyS0")),
                                       FakeDeviceInventory::ch340(sim.portName()), byUsbId, byMaker,
                                       FakeDeviceInventory::other(QStringLiteral("ttyACM0"), QStringLiteral("Modem")),
                                       FakeDeviceInventory::ch340(QStringLiteral("COM4"))});
        Dialogs::Recorder dialogs;
        Velmora w;
        showLogin(w);
        VL_Login *l = w.vlLogin;
        // The stale text proves that opening the panel clears L_Port, which is checked below.
        l->L_Port->setText(QStringLiteral("stale"));

        // Opening the panel locks the sign-in, hides the setting button and centres the frame
        // under the logo. For example, with a login width of 800 and a frame width of 400, x is
        // (800 - 400) / 2 = 200.
        l->B_Setting->click();
        QVERIFY(l->Fr_SettReader->isVisible());
        QVERIFY(!l->T_Email->isEnabled());
        QVERIFY(!l->T_Pass->isEnabled());
        QVERIFY(!l->B_Login->isEnabled());
        QVERIFY(l->B_Setting->isHidden());
        QCOMPARE(l->L_Port->text(), QString());
        QVERIFY(l->T_Port->hasFocus());
        QCOMPARE(l->Fr_SettReader->x(), (l->width() - l->Fr_SettReader->width()) / 2);
        QCOMPARE(l->Fr_SettReader->y(), l->Logo->y() + l->Logo->height());

        l->T_Port->showPopup();
        QStringList items;
        for (int i = 0; i < l->T_Port->count(); ++i)
            items << l->T_Port->itemText(i);
        // The expected order is the inventory's order, with the two other devices dropped out.
        QCOMPARE(items, (QStringList{sim.portName(), QStringLiteral("ttyUSB3"), QStringLiteral("ttyUSB4"),
                                     QStringLiteral("COM4")}));
        QCOMPARE(l->T_Port->currentText(), QString());   // nothing chosen yet
        l->T_Port->hidePopup();

        // A Windows name loses its "COM"; a terminal keeps its whole name below /dev.
        choosePort(l, QStringLiteral("COM4"));
        QCOMPARE(l->L_Port->text(), QStringLiteral("4"));
        // A second choice replaces the first, so L_Port holds only the last port chosen.
        choosePort(l, sim.portName());
        QCOMPARE(l->L_Port->text(), sim.portName());

        // The list follows the devices each time it drops down.
        inventory.list.removeLast();
        l->T_Port->showPopup();
        // COM4 was last in the inventory, so removing it leaves three of the four listed before;
        // the count shows that the list was read again rather than kept.
        QCOMPARE(l->T_Port->count(), 3);
        l->T_Port->hidePopup();
        // Opening, listing and choosing never raise a dialog.
        QVERIFY(dialogs.shown.isEmpty());
    }

    void savingWithoutAPortAsksForOne()
    {
        FakeDeviceInventory inventory({FakeDeviceInventory::ch340(QStringLiteral("COM4"))});
        Dialogs::Recorder dialogs;
        Velmora w;
        showLogin(w);
        VL_Login *l = w.vlLogin;
        l->B_Setting->click();
        // Dropping the list down and closing it fills the list but chooses nothing; clearing the
        // recorder leaves only what Save shows to be checked.
        l->T_Port->showPopup();
        l->T_Port->hidePopup();
        dialogs.clear();

        // With no port chosen, Save shows a single Information message, gives focus back to the
        // port list, keeps the panel open and writes no row.
        l->B_Save->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Select Port Reader"));
        QVERIFY(l->T_Port->hasFocus());
        QVERIFY(l->Fr_SettReader->isVisible());
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_reader")), qint64(0));
    }

    void savingTwiceKeepsOneRowWithTheSecondPort()
    {
        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        FakeDeviceInventory inventory({FakeDeviceInventory::ch340(QStringLiteral("COM4")),
                                       FakeDeviceInventory::ch340(sim.portName())});
        // A row for another workstation proves that the save touches only the row whose id is
        // L_IP's text.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES ('another desk','9')")));
        Dialogs::Recorder dialogs;
        Velmora w;
        showLogin(w);
        VL_Login *l = w.vlLogin;
        // A workstation name with quotes is stored as it reads.
        const QString desk = QStringLiteral("Front 'Desk' 1");
        l->L_IP->setText(desk);

        l->B_Setting->click();
        choosePort(l, QStringLiteral("COM4"));
        dialogs.clear();
        // The first save for this desk inserts its row; its message title differs from the
        // "Velmora" title of the missing-port message.
        l->B_Save->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Card Reader Connected"));
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Velmora Front Office"));
        QCOMPARE(db->text(QStringLiteral("SELECT port FROM tbl_reader WHERE id = ?"), {desk}), QStringLiteral("4"));
        // The link was configured with the new port: the CH340 is listed at COM4, which does not
        // open on this system.
        QCOMPARE(w.vlPrint->L_ComPort->text(), QStringLiteral("4"));
        QCOMPARE(l->L_StatusReader->text(), QStringLiteral("Reader Not Detected"));
        // The save still succeeds and closes the panel although no reader was detected at COM4;
        // closing also gives the sign-in back and clears L_Port.
        QVERIFY(l->Fr_SettReader->isHidden());
        QVERIFY(l->T_Email->isEnabled());
        QVERIFY(l->T_Pass->isEnabled());
        QVERIFY(l->B_Login->isEnabled());
        QVERIFY(!l->B_Setting->isHidden());
        QVERIFY(l->T_Email->hasFocus());
        QCOMPARE(l->L_Port->text(), QString());

        l->B_Setting->click();
        choosePort(l, sim.portName());
        dialogs.clear();
        // The second save finds the desk's row and updates it: there is still one row, now holding
        // the simulator's port, while the other desk keeps "9".
        l->B_Save->click();
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Card Reader Connected")});
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_reader WHERE id = ?"), {desk}), qint64(1));
        QCOMPARE(db->text(QStringLiteral("SELECT port FROM tbl_reader WHERE id = ?"), {desk}), sim.portName());
        QCOMPARE(db->text(QStringLiteral("SELECT port FROM tbl_reader WHERE id = 'another desk'")), QStringLiteral("9"));
        // The login's status button and the header's status button must show the same detected
        // state, in both text and green button colour.
        for (QPushButton *b : {l->L_StatusReader, w.vlHeader->L_StatusReader}) {
            QCOMPARE(b->text(), QStringLiteral("Reader Detected"));
            QCOMPARE(b->palette().color(QPalette::Button), QColor(0x00, 0xFF, 0x00));
        }
        // A search from the print screen must reach the simulator as one READ, proving that the
        // link now talks to the new port; QTRY_COMPARE polls because the command may arrive later.
        w.vlPrint->B_Search->click();
        QTRY_COMPARE(sim.commands(), QStringList{QStringLiteral("READ")});
    }

    void statusButtonConfiguresTheReaderAgain()
    {
        EncoderSimulator sim;
        QVERIFY2(sim.ok(), qPrintable(sim.error()));
        FakeDeviceInventory inventory;
        Dialogs::Recorder dialogs;
        Velmora w;
        VL_Login *l = w.vlLogin;
        // The window is not shown here; with no reader row and no device, the status button starts
        // red with "Change Port Reader".
        QCOMPARE(l->L_StatusReader->text(), QStringLiteral("Change Port Reader"));
        QCOMPARE(l->L_StatusReader->palette().color(QPalette::Button), QColor(0xFF, 0x00, 0x00));

        // The device and the row are added after the window is built, so the detected state below
        // can come only from the click.
        inventory.list << FakeDeviceInventory::ch340(sim.portName());
        QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"), {l->L_IP->text(), sim.portName()}));
        // Clicked while the port panel is open: the panel closes and the sign-in is usable again.
        l->B_Setting->click();
        QVERIFY(!l->T_Email->isEnabled());
        // Clicked while the panel is open, the status button configures the reader from the saved
        // row and opens the encoder, with no dialog shown.
        l->L_StatusReader->click();
        QVERIFY(l->Fr_SettReader->isHidden());
        QVERIFY(!l->B_Setting->isHidden());
        for (QWidget *field : QList<QWidget *>{l->T_Email, l->T_Pass, l->B_Login})
            QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
        QCOMPARE(l->L_StatusReader->text(), QStringLiteral("Reader Detected"));
        QCOMPARE(w.vlHeader->L_StatusReader->text(), QStringLiteral("Reader Detected"));
        QCOMPARE(l->L_StatusReader->palette().color(QPalette::Button), QColor(0x00, 0xFF, 0x00));
        QVERIFY(w.vlPrint->encoder()->isOpen());
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestReaderPort)
#include "test_reader_port.moc"
