// The guest search of the stay screen on a hotel with many guests: the list shows a bounded
// number of guests and says when more match, the clerk's typing is searched once the typing
// pauses, and a number set by the program is searched at once.
#include "app/captions.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "stay/guestlookup.h"
#include "stay/vl_booking.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QListWidget>
#include <QTest>
#include <QTimer>

class TestGuestSearch : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    static QStringList shown(const QListWidget *l)
    {
        QStringList s;
        for (int i = 0; i < l->count(); ++i)
            s << l->item(i)->text();
        return s;
    }
    static void open(Velmora &w)
    {
        Desk::showExposed(w);
        w.vlHeader->show();
        w.bringToFront(w.vlBooking);
        w.setMode(Caption::DirectCheckIn);
        w.vlBooking->Fr_Cust->show();
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("guest_search"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        // 120 guests whose numbers contain "0812" (names in reverse order of their numbers), and
        // three more with other numbers.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) "
            "  SELECT seq, LPAD(seq, 4, '0'), CONCAT('Mr Guest ', LPAD(1000 - seq, 4, '0')), "
            "         CONCAT('0812', LPAD(seq * 37 % 1000, 6, '0'), LPAD(seq, 3, '0')) FROM seq_1_to_120;"
            "INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) VALUES "
            "  (200, '0200', 'Ms Maya', '0899777001'), (201, '0201', 'Dr Ani', '0899777002'), "
            "  (202, '0202', 'Mrs Sari', '0877123456');"
            "INSERT INTO dekstopupdate (versi) VALUES ('02');")));
    }
    void cleanupTestCase() { delete db; }
    void cleanup() { GuestLookup::setTypingPause(0); }

    // The guests found for a number are the ones the walk of the whole phone index finds (the
    // statement kept here as the oracle), in the same order and as many: for short, common, rare
    // and absent numbers, numbers that hold the digits twice or at their very end, and after
    // guests are added, renumbered, given a new number or removed.
    void sameGuestsAsTheWholeIndexWalk()
    {
        QSqlDatabase a = db->admin();
        auto oracle = [&](const QString &digits) {
            return Sql::select(a, QStringLiteral(
                "select customerid, firstname, cust_phone from customerinfo "
                "where CAST(cust_phone AS BINARY) like ? ORDER BY cust_phone ASC, customerid ASC LIMIT %1")
                                      .arg(GuestLookup::shown + 1),
                               {QStringLiteral("%") + digits + QStringLiteral("%")});
        };
        auto rows = [](const SqlRows &r) {
            QStringList out;
            for (int i = 0; i < r.size(); ++i)
                out << r.text(i, QStringLiteral("customerid")) + QLatin1Char('|') + r.text(i, QStringLiteral("firstname"))
                        + QLatin1Char('|') + r.text(i, QStringLiteral("cust_phone"));
            return out;
        };
        const char *changes[] = {
            "",
            "INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) VALUES "
            "  (300, '0300', 'Mr Twice', '5550055500'), (301, '0301', 'Mr End', '9995550'), (302, '0302', 'Mr Short', '555'),"
            "  (303, '0303', 'Mr Same', '0899777001'), (304, '0304', 'Mr Plus', '+62 877-1234'), (305, '0305', 'Mr Empty', '')",
            "UPDATE customerinfo SET cust_phone = '0877555012' WHERE customerid = 200",
            "UPDATE customerinfo SET customerid = 310 WHERE customerid = 301",
            "DELETE FROM customerinfo WHERE customerid IN (201, 300)",
        };
        for (const char *change : changes) {
            if (*change)
                QVERIFY(db->exec(QString::fromLatin1(change)));
            for (const char *digits : {"0", "08", "0812", "08120", "0899777", "0899777001", "777", "7770", "5550",
                                       "55500", "9995550", "1234", "8771234", "0877555012", "0123456789", "000"}) {
                const SqlRows found = GuestLookup::byPhone(a, QString::fromLatin1(digits));
                QVERIFY2(found.ok, qPrintable(found.error));
                QCOMPARE(rows(found), rows(oracle(QString::fromLatin1(digits))));
            }
        }
        QVERIFY(db->exec(QStringLiteral("DELETE FROM customerinfo WHERE customerid >= 300")));
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO customerinfo (customerid, customernumber, firstname, cust_phone) VALUES "
            "(201, '0201', 'Dr Ani', '0899777002')")));
        QVERIFY(db->exec(QStringLiteral("UPDATE customerinfo SET cust_phone = '0899777001' WHERE customerid = 200")));
    }

    // Every guest's number contains "08": the list shows the first guests in the order of their
    // numbers, sorted by name, and below them a line that can not be picked.
    void aLongListIsBounded()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        open(w);
        VL_Booking *b = w.vlBooking;
        QTest::keyClicks(b->T_Hp, QStringLiteral("08"));
        const QStringList s = shown(b->Ls_CariNo);
        QCOMPARE(s.size(), GuestLookup::shown + 1);
        QVERIFY(s.last().contains(QStringLiteral("more guests match")));
        QVERIFY(!(b->Ls_CariNo->item(s.size() - 1)->flags() & Qt::ItemIsSelectable));
        const QStringList names = s.mid(0, GuestLookup::shown);
        QStringList sorted = names;
        sorted.sort();
        QCOMPARE(names, sorted);
        // The fifty with the lowest numbers.
        QStringList expected;
        for (const QString &phone : db->text(QStringLiteral(
                 "SELECT GROUP_CONCAT(cust_phone ORDER BY cust_phone SEPARATOR ',') FROM "
                 "(SELECT cust_phone FROM customerinfo WHERE cust_phone LIKE '%08%' ORDER BY cust_phone LIMIT 50) x"))
                 .split(QLatin1Char(',')))
            expected << phone;
        QStringList phones;
        for (const QString &n : names)
            phones << n.section(QStringLiteral(" - "), 1);
        phones.sort();
        QCOMPARE(phones, expected);

        // Picking the "more" line picks nobody; a few more digits give the whole short list.
        QTest::mouseClick(b->Ls_CariNo->viewport(), Qt::LeftButton, {},
                          b->Ls_CariNo->visualItemRect(b->Ls_CariNo->item(s.size() - 1)).center());
        QVERIFY(b->L_CustId->text().isEmpty());
        b->T_Hp->clear();
        QTest::keyClicks(b->T_Hp, QStringLiteral("0899777"));
        QCOMPARE(shown(b->Ls_CariNo), (QStringList{"Dr Ani - 0899777002", "Ms Maya - 0899777001"}));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
    }

    // While the clerk types, nothing is searched; once the typing pauses, the number typed is.
    // Emptying the box hides the list at once, and a number the program sets is searched at once.
    void typingIsSearchedOnceItPauses()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        open(w);
        VL_Booking *b = w.vlBooking;
        GuestLookup::setTypingPause(150);
        QTest::keyClicks(b->T_Hp, QStringLiteral("0877"));
        QVERIFY(b->Ls_CariNo->isHidden());
        QVERIFY(b->guestSearchPause->isActive());
        // A table that can not be read shows that no search ran while typing went on.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE customerinfo TO customerinfo_away")));
        QTest::keyClicks(b->T_Hp, QStringLiteral("12"));
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE customerinfo_away TO customerinfo")));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
        QTRY_VERIFY(!b->Ls_CariNo->isHidden());
        QCOMPARE(shown(b->Ls_CariNo), QStringList{QStringLiteral("Mrs Sari - 0877123456")});
        QVERIFY(!b->guestSearchPause->isActive());

        b->T_Hp->clear();
        QVERIFY(b->Ls_CariNo->isHidden());
        QVERIFY(!b->guestSearchPause->isActive());

        // Enter right after typing picks from the list of what was typed.
        QTest::keyClicks(b->T_Hp, QStringLiteral("0899777002"));
        QVERIFY(b->guestSearchPause->isActive());
        QTest::keyClick(b->T_Hp, Qt::Key_Return);
        QVERIFY(!b->guestSearchPause->isActive());
        QCOMPARE(shown(b->Ls_CariNo), QStringList{QStringLiteral("Dr Ani - 0899777002")});
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Select Customer")});
        dialogs.clear();

        b->T_Hp->setText(QStringLiteral("0899777001"));
        QVERIFY(!b->guestSearchPause->isActive());
        QCOMPARE(shown(b->Ls_CariNo), QStringList{QStringLiteral("Ms Maya - 0899777001")});
        QVERIFY(!b->Ls_CariNo->isHidden());
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestGuestSearch)
#include "test_guest_search.moc"
