// A hotel's own database, as it stands before Velmora comes: the shared tables with only their
// shared columns (3-byte utf8, the guests in latin1), no unique keys, and numbers drawn twice in
// its history. The upgrade keeps every row of it and runs twice to the same result; new numbers
// go past the history and are drawn once; text a column's character set lacks is refused by
// field; a database without the upgrade is told at sign-in; and an empty server reaches its
// first sign-in by the README's steps. (The screens' own suites run on such a database too, as
// legacy_test_*.)
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/programfolder.h"
#include "data/schemalevel.h"
#include "data/sql.h"
#include "data/textlimits.h"
#include "lists/vl_dashboard.h"
#include "masterdata/customerstore.h"
#include "signin/vl_login.h"
#include "stay/bookingnumbers.h"
#include "stay/ledger.h"
#include "support/screens.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {
const QStringList kSharedTables = {
    QStringLiteral("user"), QStringLiteral("tbl_reader"), QStringLiteral("dekstopupdate"), QStringLiteral("setting"),
    QStringLiteral("roomdetails"), QStringLiteral("tbl_roomnofloorassign"), QStringLiteral("break_price"),
    QStringLiteral("customerinfo"), QStringLiteral("booked_info"), QStringLiteral("booked_details"),
    QStringLiteral("booked_room"), QStringLiteral("booked_temp"), QStringLiteral("tbl_guestpayments"),
    QStringLiteral("payment_method"), QStringLiteral("acc_coa"), QStringLiteral("tbl_openingbalance"),
    QStringLiteral("tbl_postedbills"), QStringLiteral("card_checkin"), QStringLiteral("booked_card")};
}

class TestLegacyDatabase : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    // Every row of a table as the hotel's other programs read it ("SELECT *"), in a fixed order.
    QStringList rowsOf(const QString &table)
    {
        QSqlQuery q(db->admin());
        if (!q.exec(QStringLiteral("SELECT * FROM `%1`").arg(table)))
            return {QStringLiteral("unreadable: ") + table};
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.record().fieldName(c) + QLatin1Char('=')
                        + (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
            rows << cells.join(QLatin1Char('|'));
        }
        rows.sort();
        return rows;
    }
    // What the upgrade could change: every table's definition and rows, the triggers' bodies.
    QStringList everything()
    {
        QStringList out;
        QSqlQuery tables(db->admin());
        tables.exec(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                                   "ORDER BY TABLE_NAME"));
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString &t : names) {
            QSqlQuery create(db->admin());
            create.exec(QStringLiteral("SHOW CREATE TABLE `%1`").arg(t));
            create.next();
            out << create.value(1).toString();
            out << rowsOf(t);
        }
        QSqlQuery triggers(db->admin());
        triggers.exec(QStringLiteral("SELECT TRIGGER_NAME, ACTION_STATEMENT FROM information_schema.TRIGGERS "
                                     "WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME"));
        while (triggers.next())
            out << triggers.value(0).toString() + QLatin1Char('\n') + triggers.value(1).toString();
        return out;
    }
    static bool signedIn(Velmora &w)
    {
        return w.vlHeader->isVisibleTo(&w) && w.vlDashboard->isVisibleTo(&w) && !w.vlLogin->isVisibleTo(&w);
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("legacy_database"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QFile::remove(ProgramFolder::file(QStringLiteral("Update.exe")));
    }
    void cleanupTestCase() { delete db; }

    void upgradeKeepsTheHistoryAndRunsTwiceToTheSameResult()
    {
        QVERIFY(db->resetLegacy(false));
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/tests/fixtures/legacy_history.sql")));
        QMap<QString, QStringList> before;
        for (const QString &t : kSharedTables)
            before[t] = rowsOf(t);
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql")));
        for (const QString &t : kSharedTables) {
            // Only the rows the upgrade registers for a first sign-in are added (this program's
            // version, the default times of an empty settings table).
            QStringList after = rowsOf(t);
            if (t == QLatin1String("dekstopupdate"))
                after.removeOne(QStringLiteral("versi=02"));
            if (t == QLatin1String("setting"))
                after.removeOne(QStringLiteral("checkintime=14:00:00|checkouttime=12:00:00"));
            QCOMPARE(after, before[t]);
        }
        // The tables keep their character sets; nothing was converted.
        QCOMPARE(db->text(QStringLiteral("SELECT CCSA.CHARACTER_SET_NAME FROM information_schema.TABLES AS T "
                                         "JOIN information_schema.COLLATION_CHARACTER_SET_APPLICABILITY AS CCSA "
                                         "ON CCSA.COLLATION_NAME = T.TABLE_COLLATION WHERE T.TABLE_SCHEMA = DATABASE() "
                                         "AND T.TABLE_NAME = 'customerinfo'")),
                 QStringLiteral("latin1"));
        QCOMPARE(db->number(QStringLiteral("SELECT MAX(level) FROM velmora_schema")), qint64(SchemaLevel::kRequired));
        const QStringList once = everything();
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql")));
        const QStringList twice = everything();
        QCOMPARE(twice.size(), once.size());
        for (int i = 0; i < once.size(); ++i)
            QCOMPARE(twice[i], once[i]);
        // The stays of the history are counted as the lists show them (each once).
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM stay_listing_exception")), qint64(0));
    }

    // Booking, invoice and guest numbers drawn twice in the history: the next ones go past them,
    // and a number another desk has claimed (stored on a node this one has not heard from yet, or
    // whose row was removed since) is never drawn again.
    void numbersGoPastTheHistoryAndTheClaims()
    {
        QVERIFY(db->resetLegacy(true));
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/tests/fixtures/legacy_history.sql")));
        Connection::OpenConnection2();
        QSqlDatabase desk = Connection::db2();
        QString error;
        QCOMPARE(BookingNumbers::next(desk, &error), QStringLiteral("00009001"));
        QCOMPARE(BookingNumbers::next(desk, &error), QStringLiteral("00009002"));

        auto pay = [&](const QString &bookedId) {
            Ledger::PaymentOutcome out;
            Sql::transaction(desk, [&] {
                out = Ledger::saveGuestPayment(desk, {bookedId, QStringLiteral("Cash Payment"), QStringLiteral("100"),
                                                      QStringLiteral("Cash"), QDateTime::currentDateTime()});
                return out.ok;
            }, &error);
            return out.invoice;
        };
        QCOMPARE(pay(QStringLiteral("9101")), QStringLiteral("000901"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO invoice_claim (invoice, claimed_at) VALUES ('000905', NOW())")));
        QCOMPARE(pay(QStringLiteral("9102")), QStringLiteral("000906"));
        // The back office removes the newest payment: its number stays used.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_guestpayments WHERE invoice = '000906'")));
        QCOMPARE(pay(QStringLiteral("9103")), QStringLiteral("000907"));

        const CustomerStore guests(desk);
        const NewGuest guest{QStringLiteral("Mr"), QStringLiteral("Joko"), QStringLiteral("Susilo"), QStringLiteral("KTP"),
                             QStringLiteral("1"), QStringLiteral("0811000001")};
        QCOMPARE(guests.insert(guest, QDate(2026, 12, 13), &error), QStringLiteral("0901"));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO customer_number_claim (customernumber, claimed_at) VALUES ('0950', NOW())")));
        NewGuest other = guest;
        other.phone = QStringLiteral("0811000002");
        QCOMPARE(guests.insert(other, QDate(2026, 12, 13), &error), QStringLiteral("0951"));
        // The history's doubled numbers are still there, as they were.
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booked_info WHERE booking_number = '00009000'")), qint64(2));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_guestpayments WHERE invoice = '000900'")), qint64(2));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM customerinfo WHERE customernumber = '0900'")), qint64(2));
    }

    void textTheColumnCanNotHoldIsRefusedByField_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusedFor");
        // customerinfo is latin1, booked_details 3-byte utf8.
        QTest::newRow("Cyrillic in a latin1 column") << "customerinfo" << "firstname" << "Mr Иван" << "И";
        QTest::newRow("accents latin1 has") << "customerinfo" << "firstname" << "Mrs Zoë José" << "";
        QTest::newRow("the euro sign latin1 has") << "customerinfo" << "lastname" << "Price €" << "";
        QTest::newRow("emoji in a latin1 column") << "customerinfo" << "lastname" << "Sun 🙂" << "🙂";
        QTest::newRow("Cyrillic in a 3-byte column") << "booked_details" << "remarks" << "Иван, late arrival" << "";
        QTest::newRow("emoji in a 3-byte column") << "booked_details" << "remarks" << "quiet room 🙂" << "🙂";
        QTest::newRow("emoji in a 4-byte column") << "stay_listing_exception" << "bookedid" << "🙂" << "";
    }
    void textTheColumnCanNotHoldIsRefusedByField()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, refusedFor);
        QVERIFY(db->resetLegacy(true));
        Connection::OpenConnection2();
        const TextLimits::Refusal r = TextLimits::firstTooLong(Connection::db2(), {{table, column, QStringLiteral("The Field"), value}});
        QCOMPARE(r.unstorable, refusedFor);
        QCOMPARE(r.any(), !refusedFor.isEmpty());
        if (r.any())
            QCOMPARE(TextLimits::message(r), QStringLiteral("The Field Can't contain \"") + refusedFor
                                                 + QStringLiteral("\": the hotel's database can not store this character"));
    }

    // Through the guest registration's own check, as its screen calls it: the field is named.
    void registrationNamesTheField()
    {
        QVERIFY(db->resetLegacy(true));
        Connection::OpenConnection2();
        const CustomerStore guests(Connection::db2());
        const NewGuest guest{QStringLiteral("Mr"), QStringLiteral("Иван"), QStringLiteral("Petrov"), QStringLiteral("KTP"),
                             QStringLiteral("1"), QStringLiteral("0811000003")};
        QCOMPARE(guests.textRefusal(guest),
                 QStringLiteral("First Name Can't contain \"И\": the hotel's database can not store this character"));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM customerinfo")), qint64(0));
    }

    void aDatabaseWithoutTheUpgradeIsToldAtStartAndSignIn()
    {
        QVERIFY(db->resetLegacy(false));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO `user` (email, password, firstname, is_admin) "
                                        "VALUES ('desk@hotel.example', MD5('desk123'), 'Budi', '0')")));
        {
            Dialogs::Recorder dialogs;
            Velmora w;
            w.show();
            // Told once at start, in one plain sentence, and not sent to the updater.
            QCOMPARE(dialogs.texts(), QStringList{SchemaLevel::message()});
            QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
            QVERIFY(!dialogs.shown[0].text.contains(QLatin1String("SQL"), Qt::CaseInsensitive));
            dialogs.clear();
            Desk::signInWith(w, QStringLiteral("desk@hotel.example"), QStringLiteral("desk123"));
            QCOMPARE(dialogs.texts(), QStringList{SchemaLevel::message()});
            QVERIFY(!signedIn(w));
            // The administrator runs the upgrade meanwhile: the next try signs in.
            QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql")));
            dialogs.clear();
            Desk::signInWith(w, QStringLiteral("desk@hotel.example"), QStringLiteral("desk123"));
            QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
            QVERIFY(signedIn(w));
        }
        Connection::closeAll();
    }

    // The README's walk from an empty server: the schema, one clerk account made with the
    // statement the README gives, and the first sign-in (no updater, no message).
    void fromAnEmptyServerToTheFirstSignIn()
    {
        QVERIFY(db->resetEmpty());
        QVERIFY(db->runFile(TestDatabase::sourceDir() + QStringLiteral("/db/schema.sql")));
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO `user` (email, password, firstname, is_admin) "
            "VALUES ('frontoffice@hotel.example', MD5('choose-a-password'), 'Ayu', '1');")));
        Dialogs::Recorder dialogs;
        Velmora w;
        w.show();
        Desk::signInWith(w, QStringLiteral("frontoffice@hotel.example"), QStringLiteral("choose-a-password"));
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.lastText()));
        QVERIFY(signedIn(w));
        QCOMPARE(w.vlHeader->L_SUser->text(), QStringLiteral("Admin"));
    }
};

QTEST_MAIN(TestLegacyDatabase)
#include "test_legacy_database.moc"
