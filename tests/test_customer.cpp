// Guest registration through the real screens against the real server: guest numbers, the
// stored row, the checks, a mobile number in use, the hand-back to the stay screen, both ways
// of closing, and two workstations registering at once.
#include "app/captions.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "lists/vl_bookinglist.h"
#include "masterdata/customerstore.h"
#include "masterdata/vl_customer.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "support/hotelseed.h"
#include "support/testdb.h"
#include <QApplication>
#include <QListWidget>
#include <QMutex>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>

namespace {
// Defaults make a complete guest that passes every check; each test clears or overrides only the
// fields it exercises.
struct Entry {
    QString title = QStringLiteral("Mr");
    QString first = QStringLiteral("John");
    QString last = QStringLiteral("Doe");
    QString phone = QStringLiteral("08123456");
    QString email = QStringLiteral("john@example.com");
    QString idType = QStringLiteral("KTP");
    QString id = QStringLiteral("3201");
};
}

// Drives guest registration through the main window against the test server, with every question
// and message caught by a Dialogs::Recorder; init resets and seeds the database before each test
// and data row, so the customer table starts empty and the first drawn number is 0001.
class TestCustomer : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    // The stay screen's new-guest button in the given workflow, as the clerk uses it.
    void openRegistration(Velmora &w, const QString &mode)
    {
        w.vlHeader->show();
        // The header is left disabled, as during stay entry; the hand-back test later checks it is
        // still disabled, so that check depends on this state.
        w.vlHeader->setEnabled(false);
        w.setMode(mode);
        w.bringToFront(w.vlBooking);
        w.vlBooking->B_AddCust_Click();
        // A failing QVERIFY here returns only from this helper; the calling test is marked failed
        // but goes on running its own steps.
        QVERIFY2(w.vlCustomer->isVisibleTo(&w), "the registration screen did not open");
        QVERIFY(!w.vlBooking->isVisibleTo(&w));
    }

    // Name, email and ID type are set directly, but phone and ID are typed key by key, so the
    // fields' digit-only key filter applies just as it does for a clerk.
    void fill(VL_Customer *c, const Entry &e)
    {
        // An empty title leaves the combo with nothing selected, which is how the "Title Can't be
        // Empty" row is produced.
        if (!e.title.isEmpty()) {
            c->T_Tittle->showPopup();   // the list fills as it drops down
            c->T_Tittle->hidePopup();
            // findText gives -1 for a title not in the list, which clears the selection; the
            // comparison below then fails instead of saving a wrong title.
            c->T_Tittle->setCurrentIndex(c->T_Tittle->findText(e.title));
            QCOMPARE(c->T_Tittle->currentText(), e.title);
        }
        c->T_First->setText(e.first);
        c->T_Last->setText(e.last);
        QTest::keyClicks(c->T_Hp, e.phone);
        c->T_Email->setText(e.email);
        c->T_Type->setText(e.idType);
        QTest::keyClicks(c->T_Id, e.id);
    }

    // Counts through the test database's own connection, independent of the connection the screens
    // use.
    qint64 guests() { return db->number(QStringLiteral("SELECT COUNT(*) FROM customerinfo")); }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("customer"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
        // Fixed clock: the stored signupdate is compared to 2025-03-23.
        Clock::setNow(QDateTime(QDate(2025, 3, 23), QTime(10, 15)));
    }
    void cleanupTestCase()
    {
        delete programs;
        delete db;
    }
    void init()
    {
        QVERIFY(db->reset(false));
        QVERIFY(HotelSeed::seed(*db, {}));
    }

    void guestNumberFollowsTheLargest_data()
    {
        // A comma-separated list of numbers stored before drawing; an empty string means the table
        // stays empty.
        QTest::addColumn<QString>("largest");
        QTest::addColumn<QString>("next");
        QTest::newRow("none") << "" << "0001";
        // Four digits are kept with leading zeros: 0041 gives 0042, 0099 gives 0100.
        QTest::newRow("0041") << "0041" << "0042";
        QTest::newRow("0099") << "0099" << "0100";
        // The letter is dropped and the digits go on without padding: C20410 gives 20411.
        QTest::newRow("a prefix is dropped, the number goes on") << "C20410" << "20411";
        // Past four digits the number grows instead of wrapping to a 0000 taken again and again;
        // as text 9999 sorts after 10000, so the newest guest's number counts as well.
        QTest::newRow("after 9999") << "9999" << "10000";
        QTest::newRow("five digits stored after 9999") << "9999,10000" << "10001";
        // The next number follows the largest value, not the text maximum: 200000 beats 9999, so
        // 200001.
        QTest::newRow("two hundred thousand guests") << "9999,200000" << "200001";
    }
    void guestNumberFollowsTheLargest()
    {
        QFETCH(QString, largest);
        QFETCH(QString, next);
        if (!largest.isEmpty()) {
            // Each number becomes its own row, inserted directly and so past the screen's checks.
            for (const QString &number : largest.split(','))
                QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo(customernumber,firstname,cust_phone) VALUES (?,?,?)"),
                                 {number, QStringLiteral("Mr Old"), QStringLiteral("0800")}));
        }
        QVERIFY(Connection::OpenConnection2());
        // Built on the same second connection the screens use; nextNumber only reads, so nothing
        // is stored here.
        QCOMPARE(CustomerStore(Connection::db2()).nextNumber(), next);
    }

    void registersGuestsOneAfterAnother()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        openRegistration(w, Caption::DirectCheckIn);
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckInNewCustomer));
        VL_Customer *c = w.vlCustomer;
        // The number is drawn as the screen opens and held in the label even though the label
        // stays hidden.
        QCOMPARE(c->L_CustId->text(), QStringLiteral("0001"));
        QVERIFY(c->L_CustId->isHidden());
        QCOMPARE(c->T_Tittle->count(), 0);   // emptied on opening, filled when it drops down

        Entry maria;
        // Surrounding blanks and mixed case: the row must hold "Mr Maria", trimmed, capitalised
        // and with the title in front.
        maria.first = QStringLiteral(" mARIA ");
        maria.last = QStringLiteral("O'Neil");
        maria.phone = QStringLiteral("0812345678");
        maria.idType = QStringLiteral("Passport");
        maria.id = QStringLiteral("998877");
        fill(c, maria);
        QStringList titles;
        for (int i = 0; i < c->T_Tittle->count(); ++i)
            titles << c->T_Tittle->itemText(i);
        QCOMPARE(titles, QStringList({"Mr", "Ms", "Mrs", "Dr", "Engineer"}));

        // Answers are queued in the order the questions come: the confirmation first, then the
        // copy question.
        dialogs.answer(true);    // the data is correct
        dialogs.answer(false);   // not copied: the next guest follows
        QTest::mouseClick(c->B_Simpan, Qt::LeftButton);
        // The confirmation quotes the name exactly as typed, blanks included, hence the double
        // spaces.
        QCOMPARE(dialogs.texts(), QStringList({
            "Are you sure that the Customer Data with the Name  mARIA  is correct?",
            "Customer Successfully Saved, Copy to Direct Check In / Booking ?"}));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());

        // Read back through the admin connection, not the screen's.
        const SqlRows row = Sql::select(db->admin(), QStringLiteral("SELECT * FROM customerinfo"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row.text("customernumber"), QStringLiteral("0001"));
        QCOMPARE(row.text("firstname"), QStringLiteral("Mr Maria"));
        QCOMPARE(row.text("lastname"), QStringLiteral("O'Neil"));
        QCOMPARE(row.text("pitype"), QStringLiteral("Passport"));
        QCOMPARE(row.text("pid"), QStringLiteral("998877"));
        QCOMPARE(row.text("cust_phone"), QStringLiteral("0812345678"));
        // The stored password is the server's MD5 of the mobile number.
        QCOMPARE(row.text("pass"), db->text(QStringLiteral("SELECT MD5('0812345678')")));
        QCOMPARE(row.text("signupdate"), QStringLiteral("2025-03-23"));

        // Answered No: the screen stays open, emptied, with the next number already drawn.
        QVERIFY(c->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckInNewCustomer));
        // After a save answered No, the next number is drawn at once, before any second entry.
        QCOMPARE(c->L_CustId->text(), QStringLiteral("0002"));
        for (QLineEdit *e : {c->T_First, c->T_Last, c->T_Hp, c->T_Email, c->T_Type, c->T_Id})
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QCOMPARE(c->T_Tittle->currentText(), QString());

        Entry second;
        second.title = QStringLiteral("Engineer");
        second.phone = QStringLiteral("0899");
        fill(c, second);
        dialogs.clear();
        dialogs.answer(true);
        dialogs.answer(false);
        QTest::mouseClick(c->B_Simpan, Qt::LeftButton);
        // The title chosen in the second entry goes in front of the unchanged default first name.
        QCOMPARE(db->text(QStringLiteral("SELECT firstname FROM customerinfo WHERE customernumber = '0002'")),
                 QStringLiteral("Engineer John"));
        QCOMPARE(c->L_CustId->text(), QStringLiteral("0003"));
    }

    void incompleteEntriesAreRefused_data()
    {
        // Which field to leave out, the one message expected, and the object name of the widget
        // that must then hold focus.
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("title") << "title" << "Title Can't be Empty" << "T_Tittle";
        QTest::newRow("first name") << "first" << "First Name Can't be Empty" << "T_First";
        // A first name of blanks only counts as empty.
        QTest::newRow("first name of blanks") << "blank first" << "First Name Can't be Empty" << "T_First";
        QTest::newRow("mobile") << "phone" << "Mobile No. Can't be Empty" << "T_Hp";
        QTest::newRow("id") << "id" << "ID # Can't be Empty" << "T_Id";
    }
    void incompleteEntriesAreRefused()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Dialogs::Recorder dialogs;
        Velmora w;
        // Shown and active so QApplication::focusWidget reports the field the screen focuses.
        w.show();
        QApplication::setActiveWindow(&w);
        openRegistration(w, Caption::BookingRoom);
        VL_Customer *c = w.vlCustomer;
        Entry e;
        if (missing == "title")
            e.title.clear();
        if (missing == "first")
            e.first.clear();
        if (missing == "blank first")
            e.first = QStringLiteral("   ");
        if (missing == "phone")
            e.phone.clear();
        if (missing == "id")
            e.id.clear();
        // Because these are empty in every row, the only missing required field is the one the row
        // names.
        e.last.clear();   // optional fields may stay empty
        e.email.clear();
        e.idType.clear();
        fill(c, e);
        QTest::mouseClick(c->B_Simpan, Qt::LeftButton);
        // Exactly one message: a refused entry asks no confirmation question.
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(dialogs.shown.first().kind, Dialogs::Kind::Information);
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Velmora"));
        // focusWidget can be null, so an empty name is compared then and the row fails visibly.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        // A refusal stores nothing.
        QCOMPARE(guests(), qint64(0));
    }

    void mobileNumberInUseIsRefused()
    {
        // Stored as 0007, so the screen must draw 0008.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo(customernumber,firstname,lastname,pid,cust_phone) "
                                        "VALUES ('0007','Mrs Sample','Guest','1','0811222333')")));
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        QApplication::setActiveWindow(&w);
        openRegistration(w, Caption::DirectCheckIn);
        VL_Customer *c = w.vlCustomer;
        QCOMPARE(c->L_CustId->text(), QStringLiteral("0008"));
        Entry e;
        e.title = QStringLiteral("Dr");
        e.first = QStringLiteral("Other");
        e.phone = QStringLiteral("0811222333");
        fill(c, e);
        // One Yes is queued for the confirmation; the duplicate message must be the last text
        // shown.
        dialogs.answer(true);
        QTest::mouseClick(c->B_Simpan, Qt::LeftButton);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Customer Phone Number is Already"));
        // Focus returns to the mobile field so the clerk can change the number.
        QCOMPARE(QApplication::focusWidget(), c->T_Hp);
        QCOMPARE(guests(), qint64(1));
        QVERIFY(c->isVisibleTo(&w));

        // A number that only contains the stored one is another number.
        c->T_Hp->setText(QStringLiteral("08112223334"));
        dialogs.clear();
        // Two answers again: the confirmation, then No to copying.
        dialogs.answer(true);
        dialogs.answer(false);
        QTest::mouseClick(c->B_Simpan, Qt::LeftButton);
        // The longer number is stored as a second guest.
        QCOMPARE(guests(), qint64(2));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    void keysAndEmailCheck()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        QApplication::setActiveWindow(&w);
        // Waits for real activation so the focus comparisons below see actual keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        openRegistration(w, Caption::DirectCheckIn);
        VL_Customer *c = w.vlCustomer;
        // The title box holds the focus when the screen opens.
        QCOMPARE(QApplication::focusWidget(), c->T_Tittle);

        // Letters and quotes never reach the digit boxes.
        QTest::keyClicks(c->T_Hp, QStringLiteral("08a'1-2 b3"));
        // Letters, quote, dash and space are dropped: "08a'1-2 b3" leaves "08123".
        QCOMPARE(c->T_Hp->text(), QStringLiteral("08123"));
        QTest::keyClicks(c->T_Id, QStringLiteral("x9y8"));
        // "x9y8" leaves "98".
        QCOMPARE(c->T_Id->text(), QStringLiteral("98"));

        // Enter walks down the form.
        c->T_First->setFocus();
        QTest::keyClick(c->T_First, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c->T_Last);
        QTest::keyClick(c->T_Last, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c->T_Hp);
        QTest::keyClick(c->T_Hp, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c->T_Email);

        // An address without an at sign is reported and keeps the focus on Enter ...
        QTest::keyClicks(c->T_Email, QStringLiteral("john.example.com"));
        QTest::keyClick(c->T_Email, Qt::Key_Return);
        QCOMPARE(dialogs.texts(), QStringList{"Masukkan E-Mail yang valid"});
        QCOMPARE(QApplication::focusWidget(), c->T_Email);
        // ... and again when the field is left.
        c->T_Type->setFocus(Qt::TabFocusReason);
        QCOMPARE(dialogs.texts().size(), 2);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Masukkan E-Mail yang valid"));

        dialogs.clear();
        // The address is set directly, so typing it raises no message.
        c->T_Email->setText(QStringLiteral("john@example.com"));
        c->T_Email->setFocus();
        QTest::keyClick(c->T_Email, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c->T_Type);
        QTest::keyClick(c->T_Type, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), c->T_Id);
        QTest::keyClick(c->T_Id, Qt::Key_Return);
        // Enter in the ID field moves focus to the save button rather than saving.
        QCOMPARE(QApplication::focusWidget(), c->B_Simpan);
        QVERIFY(dialogs.shown.isEmpty());

        // Choosing a title moves on to the first name; Enter on the save button saves.
        c->T_Tittle->showPopup();
        c->T_Tittle->hidePopup();
        // setCurrentIndex does not emit activated, so the signal is emitted by hand as a clerk's
        // choice would; index 1 is "Ms" in the list order checked earlier.
        c->T_Tittle->setCurrentIndex(1);
        emit c->T_Tittle->activated(1);
        QCOMPARE(QApplication::focusWidget(), c->T_First);
        c->T_First->setText(QStringLiteral("john"));
        c->B_Simpan->setFocus();
        dialogs.answer(true);
        dialogs.answer(false);
        QTest::keyClick(c->B_Simpan, Qt::Key_Return);
        // "john" is stored capitalised, with the chosen title in front.
        QCOMPARE(db->text(QStringLiteral("SELECT firstname FROM customerinfo")), QStringLiteral("Ms John"));
        // The phone typed earlier is stored as filtered, "08123".
        QCOMPARE(db->text(QStringLiteral("SELECT cust_phone FROM customerinfo")), QStringLiteral("08123"));
    }

    void newGuestIsHandedToTheStayScreen_data()
    {
        // The workflow the stay screen is in, and the caption expected while registering from it.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("registering");
        QTest::newRow("walk-in") << Caption::DirectCheckIn << Caption::DirectCheckInNewCustomer;
        QTest::newRow("reservation") << Caption::BookingRoom << Caption::BookingRoomNewCustomer;
    }
    void newGuestIsHandedToTheStayScreen()
    {
        QFETCH(QString, mode);
        QFETCH(QString, registering);
        // Another guest whose number contains the new one: the stay screen's search list would show.
        QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo(customernumber,firstname,cust_phone) "
                                        "VALUES ('0001','Ms Other','0857123')")));
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        QApplication::setActiveWindow(&w);
        openRegistration(w, mode);
        QCOMPARE(w.caption(), Caption::of(registering));
        VL_Customer *c = w.vlCustomer;
        Entry e;
        e.first = QStringLiteral("mARIA");
        e.phone = QStringLiteral("0857");
        fill(c, e);
        dialogs.answer(true);
        dialogs.answer(true);   // copy to the stay
        QTest::mouseClick(c->B_Simpan, Qt::LeftButton);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());

        VL_Booking *stay = w.vlBooking;
        QCOMPARE(w.caption(), Caption::of(mode));
        QVERIFY(!c->isVisibleTo(&w));
        QVERIFY(stay->isVisibleTo(&w));
        // The stay screen gets the guest's customerid, not the displayed guest number.
        QCOMPARE(stay->L_CustId->text(),
                 db->text(QStringLiteral("SELECT customerid FROM customerinfo WHERE cust_phone = '0857'")));
        QCOMPARE(stay->T_Name->text(), QStringLiteral("Mr Maria"));
        QCOMPARE(stay->T_Hp->text(), QStringLiteral("0857"));
        // The guest is filled in directly, so the search list for the typed number stays hidden
        // despite the other match.
        QVERIFY(!stay->Ls_CariNo->isVisibleTo(stay));
        QVERIFY(stay->Fr_Room->isVisibleTo(stay));
        // Focus moves on to the room type, ready for the stay.
        QCOMPARE(QApplication::focusWidget(), stay->T_TypeR);
        QVERIFY(!w.vlHeader->isEnabled());
    }

    void closingReturnsToTheWorkflow()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();

        // From a reservation: the stay screen comes back as it was.
        w.vlHeader->show();
        // The booking list's add button opens the stay screen as a reservation with a booking
        // number.
        w.setMode(Caption::BookingList);
        w.bringToFront(w.vlBookingList);
        w.vlBookingList->B_AddCust_Click();
        QCOMPARE(w.caption(), Caption::of(Caption::BookingRoom));
        const QString bookingNo = w.vlBooking->L_BookNo->text();
        QVERIFY(!bookingNo.isEmpty());
        w.vlBooking->T_Remaks->setText(QStringLiteral("late arrival"));
        w.vlBooking->B_AddCust_Click();
        QVERIFY(w.vlCustomer->isVisibleTo(&w));
        QCOMPARE(w.caption(), Caption::of(Caption::BookingRoomNewCustomer));
        QTest::mouseClick(w.vlCustomer->B_Close, Qt::LeftButton);
        QCOMPARE(w.caption(), Caption::of(Caption::BookingRoom));
        QVERIFY(!w.vlCustomer->isVisibleTo(&w));
        QVERIFY(w.vlBooking->isVisibleTo(&w));
        QVERIFY(w.vlBooking->isEnabled());
        QVERIFY(!w.vlHeader->isEnabled());
        // Closing from a reservation keeps what was typed on the stay screen and its booking
        // number.
        QCOMPARE(w.vlBooking->T_Remaks->text(), QStringLiteral("late arrival"));
        QCOMPARE(w.vlBooking->L_BookNo->text(), bookingNo);

        // From a walk-in: the walk-in starts afresh.
        w.vlHeader->setEnabled(true);
        w.vlHeader->B_Resev_Click();
        // This button puts the window in the walk-in workflow.
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckIn));
        w.vlBooking->T_Remaks->setText(QStringLiteral("walk-in note"));
        w.vlBooking->B_AddCust_Click();
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckInNewCustomer));
        QTest::mouseClick(w.vlCustomer->B_Close, Qt::LeftButton);
        QCOMPARE(w.caption(), Caption::of(Caption::DirectCheckIn));
        QVERIFY(!w.vlCustomer->isVisibleTo(&w));
        QVERIFY(w.vlBooking->isVisibleTo(&w));
        QVERIFY(!w.vlHeader->isEnabled());
        // Closing from a walk-in clears the stay screen: the remark typed before is gone.
        QCOMPARE(w.vlBooking->T_Remaks->text(), QString());
        // Closing stores no guest.
        QCOMPARE(guests(), qint64(0));
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    void twoWorkstationsGetDifferentNumbers()
    {
        // Both desks open the registration before either saves: both are shown "0001".
        Dialogs::Recorder dialogs;
        Velmora desk1;
        Velmora desk2;
        openRegistration(desk1, Caption::DirectCheckIn);
        openRegistration(desk2, Caption::BookingRoom);
        QCOMPARE(desk1.vlCustomer->L_CustId->text(), QStringLiteral("0001"));
        QCOMPARE(desk2.vlCustomer->L_CustId->text(), QStringLiteral("0001"));
        Entry a;
        a.phone = QStringLiteral("0811");
        Entry b;
        b.title = QStringLiteral("Ms");
        b.first = QStringLiteral("Ann");
        b.phone = QStringLiteral("0822");
        fill(desk1.vlCustomer, a);
        fill(desk2.vlCustomer, b);
        // Two answers per desk: confirmation, then No to copying.
        for (int i = 0; i < 2; ++i) {
            dialogs.answer(true);
            dialogs.answer(false);
        }
        QTest::mouseClick(desk1.vlCustomer->B_Simpan, Qt::LeftButton);
        // The second desk stores 0002, not the 0001 its screen showed.
        QTest::mouseClick(desk2.vlCustomer->B_Simpan, Qt::LeftButton);
        // Four texts are the two questions from each desk, so neither save failed.
        QCOMPARE(dialogs.shown.size(), 4);   // no failure message
        QCOMPARE(db->text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(customernumber,'=',firstname) ORDER BY customernumber) "
                                         "FROM customerinfo")),
                 QStringLiteral("0001=Mr John,0002=Ms Ann"));

        // Truly at once: desks on connections of their own, drawing and storing in parallel.
        const int perDesk = 12;
        QList<QThread *> threads;
        QStringList failures;
        QMutex lock;
        for (int desk = 0; desk < 3; ++desk) {
            // Each thread opens and removes its own named connection, because a Qt database
            // connection may only be used from the thread that created it.
            threads << QThread::create([desk, perDesk, &failures, &lock] {
                const QString name = QStringLiteral("desk%1").arg(desk);
                {
                    QSqlDatabase c = Connection::openSeparate(name);
                    for (int i = 0; i < perDesk; ++i) {
                        NewGuest g;
                        g.title = QStringLiteral("Mr");
                        g.firstName = QStringLiteral("Desk%1 %2").arg(desk).arg(i);
                        // Phones are "07", the desk and a three-digit index, e.g. desk 1, guest 5
                        // gives 071005, so no two guests share a number.
                        g.phone = QStringLiteral("07%1%2").arg(desk).arg(i, 3, 10, QLatin1Char('0'));
                        g.idNumber = QStringLiteral("1");
                        QString error;
                        // insert returns an empty string on failure and fills error.
                        if (!c.isOpen() || CustomerStore(c).insert(g, QDate(2025, 3, 23), &error).isEmpty()) {
                            // The failure list is shared by all threads, so appends are serialised
                            // by the mutex.
                            QMutexLocker l(&lock);
                            failures << (c.isOpen() ? error : QStringLiteral("not connected"));
                        }
                    }
                    c.close();
                }
                // Called after the inner scope ends, so no QSqlDatabase handle to the connection
                // is still alive when it is removed.
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            // Waits at most two minutes per thread.
            QVERIFY(t->wait(120000));
            delete t;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QCOMPARE(guests(), qint64(2 + 3 * perDesk));
        // As many distinct numbers as rows: no number was handed out twice.
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(DISTINCT customernumber) FROM customerinfo")),
                 qint64(2 + 3 * perDesk));
        // The largest is 38 guests padded to four digits, "0038": the numbers ran on without gaps.
        QCOMPARE(db->text(QStringLiteral("SELECT MAX(customernumber) FROM customerinfo")),
                 QStringLiteral("%1").arg(2 + 3 * perDesk, 4, 10, QLatin1Char('0')));
    }
};

// QTEST_MAIN gives these tests the application object the widgets need.
QTEST_MAIN(TestCustomer)
#include "test_customer.moc"
