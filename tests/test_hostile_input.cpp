// Hostile text pasted and typed into the boxes of every screen that stores or searches with text:
// quotes, backslashes, markers, SQL fragments, very long text and text just too long for its
// column, multi-byte text and emoji, control characters. No statement may break; what is stored is
// exactly what the box held (read back byte for byte), or the save is refused with a message that
// names the field; number boxes never take anything but a number; a search finds the row that
// holds the text it was given. The figures are printed at the end.
#include "app/captions.h"
#include "app/externalprograms.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "cards/vl_print.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "lists/vl_bookinglist.h"
#include "lists/vl_dashboard.h"
#include "lists/vl_pending.h"
#include "lists/vl_statusroom.h"
#include "masterdata/customerstore.h"
#include "masterdata/vl_add.h"
#include "masterdata/vl_customer.h"
#include "signin/vl_login.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

struct Hostile {
    QString name;
    QString text;
};

QString longText()
{
    const QString piece = QStringLiteral("Long remark with 'quotes', \"doubles\", \\ and ? marks. ");
    QString t;
    while (t.size() < 10000)
        t += piece;
    return t.left(10000);
}

// The values every box is given.
QList<Hostile> hostileTexts()
{
    return {
        {"single quote", QStringLiteral("O'Neil")},
        {"double quotes", QStringLiteral("The \"Suite\" guest")},
        {"backslashes", QStringLiteral("C:\\temp\\ends\\")},
        {"question marks", QStringLiteral("why? ? ?")},
        {"drop table", QStringLiteral("'; DROP TABLE customerinfo; --")},
        {"always true", QStringLiteral("' OR '1'='1")},
        {"per cent", QStringLiteral("100% off")},
        {"underscore", QStringLiteral("room_no")},
        {"multi-byte", QString::fromUtf8("Zo\xC3\xAB \xC3\x91" "and\xC3\xBA \xE6\x9D\xB1\xE4\xBA\xAC")},
        {"emoji", QString::fromUtf8("Guest \xF0\x9F\x98\x80 \xF0\x9F\x8F\xA8 \xE2\x9C\x88")},
        {"control characters", QStringLiteral("a\tb\r\nc\x1b[31m")},
        {"NUL", QStringLiteral("nul") + QChar(0) + QStringLiteral("byte")},
        {"10,000 characters", longText()},
    };
}

QString hexOf(const QString &s) { return QString::fromLatin1(s.toUtf8().toHex().toUpper()); }

bool isNumberText(const QString &s)
{
    static const QRegularExpression number(QStringLiteral("^(Rp ?)?-?[0-9,]*(\\.[0-9]*)?$"));
    return number.match(s).hasMatch();
}

// A message that tells of a statement the database refused or could not run.
bool tellsOfBrokenStatement(const QString &text)
{
    return text.contains(QLatin1String("could not"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("ODBC"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("SQL"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("syntax"), Qt::CaseInsensitive);
}

// What the whole suite tried and found, printed at the end.
struct Figures {
    QSet<QString> boxes;
    QSet<QString> values;
    QStringList broken;
    QStringList differ;
    QStringList refusals;
    QStringList problems;   // any other expectation not met
};

Figures &figures()
{
    static Figures f;
    return f;
}

// Pastes text into a box as the clerk's paste does: the box's own checks (its validator and the
// number of characters it takes) apply, its key filter does not.
void paste(QLineEdit *box, const QString &text)
{
    box->clear();
    box->insert(text);
}

}

class TestHostileInput : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    // Records what the messages shown for one box and value tell; false when a statement broke.
    bool noneBroken(const Dialogs::Recorder &dialogs, const QString &box, const Hostile &v)
    {
        figures().boxes << box;
        figures().values << v.name;
        bool ok = true;
        for (const Dialogs::Shown &s : dialogs.shown) {
            if (tellsOfBrokenStatement(s.text)) {
                figures().broken << box + " / " + v.name + ": " + s.text.left(200);
                ok = false;
            }
        }
        return ok;
    }
    // The stored text (read as HEX(...) by sql) against what the box held.
    void compareStored(const QString &box, const Hostile &v, const QString &expected, const QString &sql,
                       const QVariantList &params)
    {
        const QString stored = db->text(sql, params);
        if (stored != hexOf(expected))
            figures().differ << box + " / " + v.name + QStringLiteral(": %1 bytes stored, %2 typed")
                                                           .arg(stored.size() / 2).arg(hexOf(expected).size() / 2);
    }
    void problem(const QString &box, const Hostile &v, const QString &what)
    {
        figures().problems << box + " / " + v.name + ": " + what;
    }

    static void showSignedIn(Velmora &w)
    {
        Desk::showExposed(w);
        Desk::signInAsAdministrator(w);
        QVERIFY(w.vlDashboard->isVisibleTo(&w));
    }

    static QStringList column(const QTableWidget *grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem *i = grid->item(r, c);
            if (i && !i->text().isEmpty())
                out << i->text();
        }
        return out;
    }

    // A guest and a stay of the given status whose guest name holds text; its booking number.
    QString stayNamed(const QString &text, const QString &status, int n)
    {
        const QString number = QStringLiteral("7%1").arg(n, 7, 10, QLatin1Char('0'));
        const QString name = QStringLiteral("Mr ") + text;
        if (!db->exec(QStringLiteral("INSERT INTO customerinfo(customernumber,firstname,cust_phone) VALUES (?,?,?)"),
                      {QStringLiteral("H%1").arg(n), name, QStringLiteral("0899%1").arg(n)}))
            return QString();
        const QString customer = db->text(QStringLiteral("SELECT MAX(customerid) FROM customerinfo"));
        if (!db->exec(QStringLiteral(
                "INSERT INTO booked_info(booking_number,date_time,roomid,nuofpeople,children,total_room,room_no,roomrate,"
                "total_price,paid_amount,full_guest_name,coments,checkindate,checkoutdate,cutomerid,bookingstatus,isSeen) "
                "VALUES (?,NOW(),'1','2','0','1','999','450000','450000','0',?,'',"
                "NOW() - INTERVAL 1 DAY, NOW() + INTERVAL 1 DAY,?,?,'1')"),
                {number, name, customer, status}))
            return QString();
        const QString id = db->text(QStringLiteral("SELECT bookedid FROM booked_info WHERE booking_number = ?"), {number});
        if (!db->exec(QStringLiteral("INSERT INTO booked_details(bookedid,payment_method) VALUES (?,'Cash Payment')"), {id}))
            return QString();
        return number;
    }

    // The stay screen's walk-in, every free-text and number box given the hostile value, then the
    // check-in button. box: which free-text box gets the value; the number boxes always do.
    // Returns the booking number drawn.
    QString walkIn(Velmora &w, Dialogs::Recorder &dialogs, QLineEdit *box, const QString &value)
    {
        VL_Booking *b = w.vlBooking;
        w.vlHeader->setEnabled(false);
        w.bringToFront(b);
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        const QString bookNo = b->L_BookNo->text();
        b->L_CustId->setText(QStringLiteral("7"));
        b->T_Name->setText(QStringLiteral("Ms Dewi Anggraini"));
        paste(box, value);
        // The room: a ready Standard room, its people pasted (refused) and then typed.
        b->T_TypeR->setOnly(QStringLiteral("Standard"), 1);
        b->L_RoomId->setText(QStringLiteral("1"));
        b->T_NoR->setOnly(QStringLiteral("102"), 2);
        b->L_RoomAssignId->setText(QStringLiteral("2"));
        for (QLineEdit *n : {b->T_Adul, b->T_Chil}) {
            paste(n, value);
            if (!isNumberText(n->text()))
                figures().problems << QStringLiteral("%1 holds \"%2\"").arg(n->objectName(), n->text().left(40));
        }
        QTest::keyClicks(b->T_Adul, QStringLiteral("2"));
        QTest::keyClicks(b->T_Chil, QStringLiteral("0"));
        b->T_HargaR->setText(FormatCurrencyIDR(450000));
        b->L_Idbreak->setText(QStringLiteral("0"));
        b->T_BreakPrice->clear();
        b->T_TotalR->setText(FormatCurrencyIDR(450000));
        b->B_AddRoom->show();
        dialogs.answer(true);
        TestScreens::click(b->B_AddRoom);
        // The payment: every money box first pasted with the value, then typed as the clerk does.
        b->T_Payment_DropDown();
        b->T_Payment->setCurrentIndex(b->T_Payment->findText(QStringLiteral("Cash Payment")));
        b->T_Payment_Click();
        for (QLineEdit *m : {b->T_Charge, b->T_Disc, b->T_NomDisc, b->T_Bayar}) {
            paste(m, value);
            if (!isNumberText(m->text()))
                figures().problems << QStringLiteral("%1 holds \"%2\"").arg(m->objectName(), m->text().left(40));
        }
        const bool note = !b->T_Note->text().isEmpty();
        b->T_Charge->clear();
        QTest::keyClicks(b->T_Charge, note ? QStringLiteral("10000") : QStringLiteral("0"));
        b->T_Disc->clear();
        b->T_NomDisc->clear();
        QTest::keyClicks(b->T_NomDisc, QStringLiteral("5000"));
        b->T_Bayar->clear();
        QTest::keyClicks(b->T_Bayar, QStringLiteral("500000"));
        TestScreens::click(b->B_RefPayment);
        if (!b->Fr_BCheckin->isVisible())
            return bookNo + QStringLiteral(" (check-in not offered: ") + dialogs.texts().join(" | ") + ')';
        dialogs.clear();
        TestScreens::click(b->B_CheckIn);
        return bookNo;
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("hostile_input"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
        QVERIFY(db->reset(true));
    }
    void cleanupTestCase()
    {
        const Figures &f = figures();
        QStringList boxes = f.boxes.values();
        boxes.sort();
        qInfo().noquote() << QStringLiteral(
            "\nHostile input figures\n"
            "  boxes tried:                        %1 (%2)\n"
            "  values tried:                       %3\n"
            "  broken statements:                  %4\n"
            "  stored differently from the box:    %5\n"
            "  refusals:                           %6")
            .arg(boxes.size()).arg(boxes.join(QStringLiteral(", "))).arg(f.values.size())
            .arg(f.broken.size()).arg(f.differ.size()).arg(f.refusals.size());
        for (const QString &r : f.refusals)
            qInfo().noquote() << QStringLiteral("    refused: ") + r;
        Clock::setNow(QDateTime());
        delete programs;
        delete db;
    }
    void init()
    {
        figures().broken.clear();
        figures().differ.clear();
        figures().problems.clear();
    }
    // Every test ends with its findings: nothing broken, nothing stored otherwise than typed.
    void cleanup()
    {
        const Figures &f = figures();
        QVERIFY2(f.broken.isEmpty(), qPrintable(f.broken.join(QStringLiteral("\n"))));
        QVERIFY2(f.differ.isEmpty(), qPrintable(f.differ.join(QStringLiteral("\n"))));
        QVERIFY2(f.problems.isEmpty(), qPrintable(f.problems.join(QStringLiteral("\n"))));
    }

    // A user whose address and password are the hostile text signs in with exactly them, and
    // with nothing else: a wrong password or an unknown address is told as such.
    void signInBoxes()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        const QList<Hostile> values = hostileTexts();
        for (const Hostile &v : values) {
            const QString email = v.text + QStringLiteral("@velmora.test");
            const bool fits = email.size() <= 191;
            if (fits)
                QVERIFY(db->exec(QStringLiteral("INSERT INTO `user`(email,password,firstname,is_admin) "
                                                "VALUES (?, MD5(?), 'Hostile', '0')"), {email, v.text}));
            for (const QString &password : {v.text + QStringLiteral("x"), v.text}) {
                dialogs.clear();
                w.vlHeader->hide();
                w.bringToFront(w.vlLogin);
                paste(w.vlLogin->T_Email, email);
                paste(w.vlLogin->T_Pass, password);
                TestScreens::click(w.vlLogin->B_Login);
                noneBroken(dialogs, QStringLiteral("VL_Login.T_Email"), v);
                figures().boxes << QStringLiteral("VL_Login.T_Pass");
                const bool right = password == v.text;
                const QString expected = !fits ? QStringLiteral("Email yang anda masukkan tidak terdaftar")
                    : right ? QString() : QStringLiteral("Password yang anda masukkan Salah!!");
                if (dialogs.lastText() != expected)
                    problem(QStringLiteral("sign-in"), v, QStringLiteral("told \"%1\"").arg(dialogs.lastText().left(80)));
                if (fits && right && w.vlHeader->L_Nama->text() != QLatin1String("Hostile"))
                    problem(QStringLiteral("sign-in"), v, QStringLiteral("did not sign in"));
            }
            if (fits)
                QVERIFY(db->exec(QStringLiteral("DELETE FROM `user` WHERE firstname = 'Hostile'")));
        }
    }

    // Guest registration: every text box stores what it held; the number boxes take no letters.
    void guestRegistrationBoxes()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        showSignedIn(w);
        VL_Customer *c = w.vlCustomer;
        int n = 0;
        QList<Hostile> values = hostileTexts();
        values << Hostile{QStringLiteral("one beyond the column"), QString(151, QLatin1Char('f'))};
        for (const Hostile &v : values) {
            ++n;
            w.vlHeader->setEnabled(false);
            w.setMode(Caption::DirectCheckIn);
            w.bringToFront(w.vlBooking);
            w.vlBooking->B_AddCust_Click();
            c->T_Tittle->showPopup();
            c->T_Tittle->hidePopup();
            c->T_Tittle->setCurrentIndex(c->T_Tittle->findText(QStringLiteral("Mr")));
            for (QLineEdit *t : {c->T_First, c->T_Last, c->T_Email, c->T_Type})
                paste(t, v.text);
            for (QLineEdit *d : {c->T_Hp, c->T_Id}) {
                paste(d, v.text);
                if (!d->text().isEmpty())
                    problem(d->objectName(), v, QStringLiteral("the number box took \"%1\"").arg(d->text().left(40)));
            }
            const QString phone = QStringLiteral("0877%1").arg(n, 4, 10, QLatin1Char('0'));
            QTest::keyClicks(c->T_Hp, phone);
            QTest::keyClicks(c->T_Id, QStringLiteral("3201"));
            const QString first = CustomerStore::properFirstName(c->T_First->text());
            const QString last = c->T_Last->text();
            const QString idType = c->T_Type->text();
            dialogs.clear();
            dialogs.answer(true);    // the data is correct
            dialogs.answer(false);   // not copied to the stay
            TestScreens::click(c->B_Simpan);
            noneBroken(dialogs, QStringLiteral("VL_Customer.T_First"), v);
            for (const char *box : {"T_First", "T_Last", "T_Type", "T_Email", "T_Hp", "T_Id"})
                figures().boxes << QStringLiteral("VL_Customer.") + box;
            if (first.contains(QChar(0))) {
                // The connection would read the name back cut at the NUL: refused, nothing stored.
                if (dialogs.texts() != QStringList{QStringLiteral("First Name Can't contain a NUL character")}
                    || db->number(QStringLiteral("SELECT COUNT(*) FROM customerinfo WHERE cust_phone = ?"), {phone}) != 0)
                    problem(QStringLiteral("VL_Customer"), v, QStringLiteral("not refused: ") + dialogs.texts().join(" | ").left(200));
                else
                    figures().refusals << QStringLiteral("VL_Customer.T_First, %1: \"%2\"").arg(v.name, dialogs.lastText());
                TestScreens::click(c->B_Close);
                continue;
            }
            if (dialogs.texts().value(1) != QLatin1String("Customer Successfully Saved, Copy to Direct Check In / Booking ?")) {
                problem(QStringLiteral("VL_Customer"), v, QStringLiteral("not saved: ") + dialogs.texts().join(" | ").left(200));
                continue;
            }
            const QVariantList key{phone};
            compareStored("T_First", v, QStringLiteral("Mr ") + first,
                          QStringLiteral("SELECT HEX(firstname) FROM customerinfo WHERE cust_phone = ?"), key);
            compareStored("T_Last", v, last, QStringLiteral("SELECT HEX(lastname) FROM customerinfo WHERE cust_phone = ?"), key);
            compareStored("T_Type", v, idType, QStringLiteral("SELECT HEX(pitype) FROM customerinfo WHERE cust_phone = ?"), key);
            compareStored("T_Id", v, QStringLiteral("3201"),
                          QStringLiteral("SELECT HEX(pid) FROM customerinfo WHERE cust_phone = ?"), key);
        }
        QVERIFY(db->number(QStringLiteral("SELECT COUNT(*) FROM customerinfo")) > 0);
    }

    // Breakfast packages: the name is stored as it was typed and found again by it; the price box
    // takes digits only.
    void breakfastBoxes()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        showSignedIn(w);
        VL_Add *a = w.vlAdd;
        QList<Hostile> values = hostileTexts();
        values << Hostile{QStringLiteral("one beyond the column"), QString(151, QLatin1Char('p'))};
        for (const Hostile &v : values) {
            TestScreens::click(w.vlHeader->B_Break);
            paste(a->T_Name, v.text);
            paste(a->T_Price, v.text);
            if (!a->T_Price->text().isEmpty())
                problem(QStringLiteral("VL_Add.T_Price"), v, QStringLiteral("took \"%1\"").arg(a->T_Price->text().left(40)));
            QTest::keyClicks(a->T_Price, QStringLiteral("25000"));
            const QString name = a->T_Name->text();
            dialogs.clear();
            TestScreens::click(a->findChild<QPushButton *>(QStringLiteral("B_AddRoom")));
            noneBroken(dialogs, QStringLiteral("VL_Add.T_Name"), v);
            figures().boxes << QStringLiteral("VL_Add.T_Price");
            if (name.contains(QChar(0))) {
                if (dialogs.texts() != QStringList{QStringLiteral("Pack Name Can't contain a NUL character")}
                    || db->number(QStringLiteral("SELECT COUNT(*) FROM break_price WHERE namapaket LIKE 'nul%'")) != 0)
                    problem(QStringLiteral("VL_Add"), v, QStringLiteral("not refused: ") + dialogs.texts().join(" | ").left(200));
                else
                    figures().refusals << QStringLiteral("VL_Add.T_Name, %1: \"%2\"").arg(v.name, dialogs.lastText());
                continue;
            }
            if (dialogs.lastText() != QLatin1String("Breakfast Sucess adding")) {
                problem(QStringLiteral("VL_Add"), v, QStringLiteral("not saved: ") + dialogs.texts().join(" | ").left(200));
                continue;
            }
            const QString id = db->text(QStringLiteral("SELECT MAX(idbreak) FROM break_price"));
            compareStored("VL_Add.T_Name", v, name, QStringLiteral("SELECT HEX(namapaket) FROM break_price WHERE idbreak = ?"), {id});
            if (db->text(QStringLiteral("SELECT harga FROM break_price WHERE idbreak = ?"), {id}) != QLatin1String("25000"))
                problem(QStringLiteral("VL_Add.T_Price"), v, QStringLiteral("price not stored as typed"));

            // Found again by its own name.
            dialogs.clear();
            paste(a->T_Cari, name);
            noneBroken(dialogs, QStringLiteral("VL_Add.T_Cari"), v);
            if (!column(a->Db_Checkin, 1).contains(id))
                problem(QStringLiteral("VL_Add.T_Cari"), v, QStringLiteral("the package is not found by its name"));
            a->T_Cari->clear();
        }
    }

    // The stay screen: the booking and service remarks are stored as typed or refused with the
    // field's name and limit, never cut; the number boxes never take the text; nothing of a
    // refused stay is stored.
    void stayScreenBoxes()
    {
        Clock::setNow(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        Dialogs::Recorder dialogs;
        Velmora w;
        showSignedIn(w);
        VL_Booking *b = w.vlBooking;
        struct Box {
            QLineEdit *box;
            QString column;
            int limit;   // characters the column holds (0: bytes decide)
            QString tooLong;
        };
        // One character more than the column holds; for the remarks (a TEXT column, limited in
        // bytes) three-byte characters one beyond the bytes it holds.
        const QList<Box> boxes = {
            {b->T_Remaks, QStringLiteral("remarks"), 0, QString(21846, QChar(0x6771))},
            {b->T_Note, QStringLiteral("advance_remarks"), 255, QString(256, QLatin1Char('n'))},
        };
        for (const Box &box : boxes) {
            QList<Hostile> values = hostileTexts();
            values << Hostile{QStringLiteral("one beyond the column"), box.tooLong}
                   << Hostile{QStringLiteral("70,000 characters"), QString(70000, QLatin1Char('r'))};
            for (const Hostile &v : values) {
                QVERIFY(db->exec(QStringLiteral("DELETE FROM booked_temp")));
                QVERIFY(db->exec(QStringLiteral("UPDATE tbl_roomnofloorassign SET status = '1' WHERE roomassignid = 2")));
                dialogs.clear();
                const QString bookNo = walkIn(w, dialogs, box.box, v.text);
                const QString typed = box.box->text();
                const QString name = QStringLiteral("VL_Booking.") + box.box->objectName();
                // The box itself cuts nothing: what it can not keep is left to the save to refuse.
                if (typed != v.text)
                    problem(name, v, QStringLiteral("the box kept %1 of %2 characters").arg(typed.size()).arg(v.text.size()));
                noneBroken(dialogs, name, v);
                for (const char *n : {"T_Adul", "T_Chil", "T_Charge", "T_Disc", "T_NomDisc", "T_Bayar"})
                    figures().boxes << QStringLiteral("VL_Booking.") + n;
                const qint64 stored = db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?"), {bookNo});
                // Whether the column holds what the box held: in characters, or for the remarks in bytes.
                const bool nul = typed.contains(QChar(0));
                const bool fits = !nul && (box.limit > 0 ? typed.toUcs4().size() <= box.limit
                                                         : typed.toUtf8().size() <= 65535);
                const QString message = dialogs.lastText();
                if (fits) {
                    if (dialogs.texts() != QStringList{QStringLiteral("Direct Check In Sucess")} || stored != 1) {
                        problem(name, v, QStringLiteral("not stored: ") + dialogs.texts().join(" | ").left(200));
                        continue;
                    }
                    const QString id = db->text(QStringLiteral("SELECT bookedid FROM booked_info WHERE booking_number = ?"), {bookNo});
                    compareStored(name, v, typed, QStringLiteral("SELECT HEX(%1) FROM booked_details WHERE bookedid = ?").arg(box.column), {id});
                    // The number boxes, given the text before their numbers were typed, hold the numbers.
                    const QString numbers = db->text(QStringLiteral(
                        "SELECT CONCAT_WS('|', I.nuofpeople, I.children, I.paid_amount, D.discountamount, D.advance_amount) "
                        "FROM booked_info I JOIN booked_details D ON D.bookedid = I.bookedid WHERE I.bookedid = ?"), {id});
                    if (numbers != QLatin1String("2|0|500000|5000|500000"))
                        problem(name, v, QStringLiteral("numbers stored as ") + numbers);
                    continue;
                }
                // Refused: the field and its limit are told, and nothing of the stay is stored.
                const QString field = box.box == b->T_Note ? QStringLiteral("Service Remarks") : QStringLiteral("Remarks");
                const QString told = nul ? field + QStringLiteral(" Can't contain a NUL character")
                                         : field + QStringLiteral(" Can't be longer than ");
                if (!message.startsWith(told) || stored != 0) {
                    problem(name, v, QStringLiteral("neither stored nor refused plainly: ") + dialogs.texts().join(" | ").left(200));
                    continue;
                }
                figures().refusals << QStringLiteral("%1, %2 (%3 characters): \"%4\"")
                                          .arg(name, v.name).arg(typed.size()).arg(message);
                if (!nul && box.limit > 0 && message != field + QStringLiteral(" Can't be longer than %1 characters").arg(box.limit))
                    problem(name, v, QStringLiteral("wrong limit told: ") + message);
            }
        }
    }

    // The guest look-up of the stay screen finds a guest whose number holds the text pasted, and
    // only such guests.
    void guestLookup()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        showSignedIn(w);
        VL_Booking *b = w.vlBooking;
        int n = 0;
        for (const Hostile &v : hostileTexts()) {
            ++n;
            const bool fits = v.text.size() <= 30;
            if (fits)
                QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo(customernumber,firstname,cust_phone) VALUES (?,?,?)"),
                                 {QStringLiteral("L%1").arg(n), QStringLiteral("Mr Lookup%1").arg(n), v.text}));
            w.vlHeader->setEnabled(false);
            w.bringToFront(b);
            w.setMode(Caption::DirectCheckIn);
            b->Run_Checkin();
            b->Hitung_Hari();
            dialogs.clear();
            paste(b->T_Hp, v.text);
            b->T_Hp_Change();
            noneBroken(dialogs, QStringLiteral("VL_Booking.T_Hp"), v);
            QStringList listed;
            for (int i = 0; i < b->Ls_CariNo->count(); ++i)
                listed << b->Ls_CariNo->item(i)->data(Qt::UserRole).toString();
            const QString wanted = db->text(QStringLiteral("SELECT customerid FROM customerinfo WHERE customernumber = ?"),
                                            {QStringLiteral("L%1").arg(n)});
            if (fits && !listed.contains(wanted))
                problem(QStringLiteral("VL_Booking.T_Hp"), v, QStringLiteral("the guest is not listed: ") + listed.join(" | ").left(200));
            if (fits && !v.text.contains(QLatin1Char('%')) && !v.text.contains(QLatin1Char('_')) && listed.size() != 1)
                problem(QStringLiteral("VL_Booking.T_Hp"), v, QStringLiteral("other guests listed: ") + listed.join(" | ").left(200));
            b->T_Hp->clear();
        }
    }

    // The searches of the dashboard, the booking list and the pending payments find the stay of a
    // guest whose name holds the text, and nothing breaks where no name can hold it.
    void listSearches()
    {
        QVERIFY(db->reset(true));
        struct List {
            const char *name;
            QString status;
        };
        const QList<List> lists = {{"VL_Dashboard.T_Cari", QStringLiteral("4")},
                                   {"VL_BookingList.T_Cari", QStringLiteral("0")},
                                   {"VL_Pending.T_Cari", QStringLiteral("5")}};
        const QList<Hostile> values = hostileTexts();
        QHash<QString, QString> numbers;   // list + value -> booking number
        int n = 0;
        for (const List &l : lists) {
            for (const Hostile &v : values) {
                if (v.text.size() + 3 > 255)
                    continue;
                const QString number = stayNamed(v.text, l.status, ++n);
                QVERIFY2(!number.isEmpty(), qPrintable(v.name));
                numbers.insert(QString::fromLatin1(l.name) + v.name, number);
            }
        }
        Dialogs::Recorder dialogs;
        Velmora w;
        showSignedIn(w);
        for (const List &l : lists) {
            for (const Hostile &v : values) {
                QLineEdit *search = nullptr;
                QTableWidget *grid = nullptr;
                QAbstractButton *check = nullptr;
                if (l.status == QLatin1String("4")) {
                    TestScreens::click(w.vlHeader->B_Dash);
                    search = w.vlDashboard->T_Cari;
                    grid = w.vlDashboard->Db_Checkin;
                    check = w.vlDashboard->B_Check;
                } else if (l.status == QLatin1String("0")) {
                    TestScreens::click(w.vlHeader->B_Booking);
                    search = w.vlBookingList->T_Cari;
                    grid = w.vlBookingList->Db_Checkin;
                    check = w.vlBookingList->B_Check;
                } else {
                    TestScreens::click(w.vlHeader->B_Pendingan);
                    search = w.vlPending->T_Cari;
                    grid = w.vlPending->Db_Checkin;
                    check = w.vlPending->B_Check;
                }
                dialogs.clear();
                paste(search, v.text);
                TestScreens::click(check);
                noneBroken(dialogs, QString::fromLatin1(l.name), v);
                const QString number = numbers.value(QString::fromLatin1(l.name) + v.name);
                const QStringList found = dialogs.shown.isEmpty() ? column(grid, 1) : QStringList();
                // A box that takes fewer characters than the text searches for what it holds.
                const bool whole = search->text() == v.text;
                if (!number.isEmpty() && whole && !found.contains(number))
                    problem(QString::fromLatin1(l.name), v, QStringLiteral("the stay is not found: ")
                                                                 + (found.join(",") + dialogs.texts().join(" | ")).left(200));
                if (!number.isEmpty() && whole && !v.text.contains(QLatin1Char('%')) && !v.text.contains(QLatin1Char('_'))
                    && found.size() != 1)
                    problem(QString::fromLatin1(l.name), v, QStringLiteral("other stays found: ") + found.join(","));
            }
        }
    }

    // The remaining searches: the cart of the stay screen, the registration card screen's rooms
    // and the room board. None breaks, and text no room holds finds nothing.
    void roomSearches()
    {
        QVERIFY(db->reset(true));
        Dialogs::Recorder dialogs;
        Velmora w;
        showSignedIn(w);
        for (const Hostile &v : hostileTexts()) {
            // The cart of a stay in the house.
            VL_Booking *b = w.vlBooking;
            w.vlHeader->setEnabled(false);
            w.bringToFront(b);
            b->Run_Kosong();
            b->L_BookNo->setText(QStringLiteral("00000002"));
            b->Run_CheckinList();
            dialogs.clear();
            paste(b->T_Cari, v.text);
            TestScreens::click(b->B_Check);
            noneBroken(dialogs, QStringLiteral("VL_Booking.T_Cari"), v);
            if (!dialogs.contains(QStringLiteral("Room Not Found in Booking No. 00000002")))
                problem(QStringLiteral("VL_Booking.T_Cari"), v, QStringLiteral("told: ") + dialogs.texts().join(" | ").left(200));

            // The rooms of the registration card screen.
            VL_Print *p = w.vlPrint;
            w.bringToFront(p);
            p->L_Book->setText(QStringLiteral("00000002"));
            p->T_Cari->clear();
            dialogs.clear();
            paste(p->T_Cari, v.text);
            noneBroken(dialogs, QStringLiteral("VL_Print.T_Cari"), v);
            if (!dialogs.contains(QStringLiteral("Room not Found")))
                problem(QStringLiteral("VL_Print.T_Cari"), v, QStringLiteral("told: ") + dialogs.texts().join(" | ").left(200));

            // The room board's search by room number.
            w.vlHeader->setEnabled(true);
            TestScreens::click(w.vlHeader->B_Status);
            VL_StatusRoom *s = w.vlStatusRoom;
            dialogs.clear();
            paste(s->T_Cari, v.text);
            TestScreens::click(s->B_Check);
            noneBroken(dialogs, QStringLiteral("VL_StatusRoom.T_Cari"), v);
            if (!dialogs.contains(QStringLiteral("Room Nomor Not Found!!")))
                problem(QStringLiteral("VL_StatusRoom.T_Cari"), v, QStringLiteral("told: ") + dialogs.texts().join(" | ").left(200));
            TestScreens::click(w.vlHeader->B_Dash);
        }
    }

    // The pending payment panel's paid amount and the extension's count take a number and
    // nothing else.
    void otherNumberBoxes()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        showSignedIn(w);
        QSpinBox *count = w.vlBooking->Sel_Eks;
        QLineEdit *countText = count->findChild<QLineEdit *>();
        QVERIFY(countText);
        for (const Hostile &v : hostileTexts()) {
            paste(w.vlPending->T_Bayar, v.text);
            figures().boxes << QStringLiteral("VL_Pending.T_Bayar") << QStringLiteral("VL_Booking.Sel_Eks");
            figures().values << v.name;
            if (!isNumberText(w.vlPending->T_Bayar->text()))
                problem(QStringLiteral("VL_Pending.T_Bayar"), v, QStringLiteral("took \"%1\"").arg(w.vlPending->T_Bayar->text().left(40)));
            count->setValue(3);
            countText->selectAll();
            countText->insert(v.text);
            count->interpretText();
            if (count->value() != 3 || countText->text() != QLatin1String("3"))
                problem(QStringLiteral("VL_Booking.Sel_Eks"), v, QStringLiteral("holds \"%1\"").arg(countText->text().left(40)));
        }
        QVERIFY(dialogs.shown.isEmpty());
    }
};

QTEST_MAIN(TestHostileInput)
#include "test_hostile_input.moc"
