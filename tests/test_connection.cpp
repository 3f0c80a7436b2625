// The two connections against the real server: quotes stored as typed, an unreachable server,
// reuse and recovery, transactions that retry, counts by COUNT(*).
#include "data/dialogs.h"
#include "data/connection.h"
#include "data/sql.h"
#include "support/testdb.h"
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTcpServer>
#include <thread>

class TestConnection : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("connection"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase() { delete db; }
    void init() { db->writeSettings(); }

    void quotesAreStoredAsTyped()
    {
        Dialogs::Recorder dialogs;
        QVERIFY(Connection::OpenConnection2());
        const QString name = QString::fromUtf8("Zoë O'Brien'); DROP TABLE customerinfo; -- ? \\");
        const QString phone = QStringLiteral("08'12");
        const Sql::Result r = Sql::exec(Connection::db2(),
            QStringLiteral("INSERT INTO customerinfo(customernumber,firstname,lastname,pitype,pid,cust_phone,pass,signupdate) "
                           "VALUES (?,?,?,?,?,?,MD5(?),?)"),
            {QStringLiteral("'001"), name, QStringLiteral("d'Arc"), QStringLiteral("K'TP"), QStringLiteral("'"), phone,
             phone, QStringLiteral("2025-03-23")});
        QVERIFY2(r.ok, qPrintable(r.error));
        const SqlRows rows = Sql::select(Connection::db2(),
            QStringLiteral("select * from customerinfo where cust_phone = ?"), {phone});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.text(QStringLiteral("FIRSTNAME")), name);
        QCOMPARE(rows.text(QStringLiteral("LastName")), QStringLiteral("d'Arc"));
        QCOMPARE(rows.text(QStringLiteral("customernumber")), QStringLiteral("'001"));
        QCOMPARE(rows.text(QStringLiteral("pid")), QStringLiteral("'"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void unreachableServerIsReportedAndProgramGoesOn()
    {
        // A port nobody listens on: take a free one and close it again.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString deadPort = QString::number(probe.serverPort());
        probe.close();
        db->writeSettings(QStringLiteral("127.0.0.1"), deadPort, db->name());

        Dialogs::Recorder dialogs;
        QVERIFY(!Connection::OpenConnection2());
        QVERIFY(!Connection::OpenConnection1());
        // One action, one message: the second connection is not tried again once the server
        // was found gone.
        QCOMPARE(dialogs.shown.size(), 1);
        for (const Dialogs::Shown &s : dialogs.shown) {
            // The program's sentence first, then the server and settings file it tried, never
            // the password or the driver's words.
            QVERIFY2(s.text.startsWith(QStringLiteral("Tidak ada koneksi ke database..! ")), qPrintable(s.text));
            QVERIFY2(s.text.contains(QStringLiteral("127.0.0.1:") + deadPort), qPrintable(s.text));
            QVERIFY2(s.text.contains(QDir::toNativeSeparators(Connection::settingsPath())), qPrintable(s.text));
            QVERIFY(!s.text.contains(TestDatabase::deskPassword()));
            QVERIFY(!s.text.contains(QStringLiteral("ODBC"), Qt::CaseInsensitive));
            QVERIFY(!s.text.contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive));
            QCOMPARE(s.text, Connection::failureMessage());
            QCOMPARE(s.title, QStringLiteral("Informasi"));
            QCOMPARE(s.kind, Dialogs::Kind::Information);
        }
        // Statements on the closed connection fail quietly instead of ending the program.
        QVERIFY(!Sql::exec(Connection::db2(), QStringLiteral("SELECT 1")).ok);
        QCOMPARE(Sql::count(Connection::db2(), QStringLiteral("SELECT COUNT(*) FROM user")), qint64(-1));

        // The server is back (settings mended): the next re-open connects.
        db->writeSettings();
        dialogs.clear();
        QVERIFY(Connection::OpenConnection2());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void reopenReusesAnAnsweringConnection()
    {
        Dialogs::Recorder dialogs;
        QVERIFY(Connection::OpenConnection2());
        const qint64 id1 = Sql::scalar(Connection::db2(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        QVERIFY(Connection::OpenConnection2());
        const qint64 id2 = Sql::scalar(Connection::db2(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        QCOMPARE(id2, id1);
        // A connection killed on the server is replaced at the next re-open.
        QVERIFY(db->exec(QStringLiteral("KILL %1").arg(id1)));
        QVERIFY(Connection::OpenConnection2());
        const qint64 id3 = Sql::scalar(Connection::db2(), QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
        QVERIFY(id3 != id1 && id3 > 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    void failedTransactionLeavesNothing()
    {
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        QString error;
        const bool ok = Sql::transaction(c, [&] {
            if (!Sql::exec(c, QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"), {"WS-T", "3"}).ok)
                return false;
            return Sql::exec(c, QStringLiteral("INSERT INTO no_such_table VALUES (1)")).ok;
        }, &error);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_reader WHERE id = 'WS-T'")), qint64(0));
    }

    // The connection dies after the work and before the commit (the server or the network went
    // away at that moment): the transaction reports a failure whose outcome is unknown, never a
    // success, and the server kept nothing of it.
    void commitWithoutAnswerIsNotASuccess()
    {
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        QString error;
        const bool ok = Sql::transaction(c, [&] {
            const qint64 id = Sql::scalar(c, QStringLiteral("SELECT CONNECTION_ID()")).toLongLong();
            return Sql::exec(c, QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"), {"WS-K", "3"}).ok
                && db->exec(QStringLiteral("KILL %1").arg(id));
        }, &error);
        QVERIFY(!ok);
        QVERIFY2(Sql::isUnconfirmedCommit(error), qPrintable(error));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_reader WHERE id = 'WS-K'")), qint64(0));
        // A failure inside the work is no unconfirmed commit.
        QVERIFY(Connection::OpenConnection2());
        c = Connection::db2();
        QVERIFY(!Sql::transaction(c, [&] { return Sql::exec(c, QStringLiteral("INSERT INTO no_such_table VALUES (1)")).ok; },
                                  &error));
        QVERIFY(!Sql::isUnconfirmedCommit(error));
    }

    // A transaction cut in two under the program's feet (a cluster node aborting it without a word:
    // what was done is rolled back, the statements after run in a new transaction) must not
    // commit its second half as if it were the whole. The cut is made here by a rollback sent in
    // the middle of the work.
    void transactionCutInTwoIsRunAgain_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("with the marker: run again whole") << true;
        QTest::newRow("without it: the half is committed") << false;
    }
    void transactionCutInTwoIsRunAgain()
    {
        QFETCH(bool, marked);
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_reader WHERE id LIKE 'WS-C%'")));
        Sql::markEveryTransaction(marked);
        int attempts = 0;
        const bool ok = Sql::transaction(c, [&] {
            ++attempts;
            if (!Sql::exec(c, QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"), {"WS-C1", "1"}).ok)
                return false;
            if (attempts == 1 && !Sql::exec(c, QStringLiteral("ROLLBACK")).ok)
                return false;
            return Sql::exec(c, QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"), {"WS-C2", "2"}).ok;
        });
        Sql::markEveryTransaction(false);
        QVERIFY(ok);
        QCOMPARE(attempts, marked ? 2 : 1);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_reader WHERE id = 'WS-C1'")), qint64(marked ? 1 : 0));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_reader WHERE id = 'WS-C2'")), qint64(1));
    }

    void duplicateKeyIsRetried()
    {
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_guestpayments")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_guestpayments(bookedid,invoice) VALUES (1,'000001')")));
        // The first attempt draws a number another workstation took meanwhile; the retry draws again.
        int attempts = 0;
        const bool ok = Sql::transaction(c, [&] {
            ++attempts;
            const QString invoice = attempts == 1 ? QStringLiteral("000001") : QStringLiteral("000002");
            return Sql::exec(c, QStringLiteral("INSERT INTO tbl_guestpayments(bookedid,invoice) VALUES (2,?)"), {invoice}).ok;
        });
        QVERIFY(ok);
        QCOMPARE(attempts, 2);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_guestpayments")), qint64(2));
    }

    // A real deadlock with another desk: the server makes this transaction the victim (it holds
    // less), and the whole of it is run again and goes through.
    void deadlockIsRetriedAsAWhole()
    {
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_reader WHERE id LIKE 'WS-D%'")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES ('WS-D1','1'),('WS-D2','2')")));
        QSqlDatabase other = Connection::openSeparate(QStringLiteral("deadlock_other"));
        QVERIFY(other.isOpen());
        int attempts = 0;
        std::thread peer;
        const bool ok = Sql::transaction(c, [&] {
            ++attempts;
            if (!Sql::exec(c, QStringLiteral("UPDATE tbl_reader SET port = 'a' WHERE id = 'WS-D1'")).ok)
                return false;
            if (attempts == 1) {
                // The other desk holds D2 (and enough else to be the one kept) and waits for D1.
                if (!Sql::exec(other, QStringLiteral("BEGIN")).ok
                    || !Sql::exec(other, QStringLiteral("UPDATE tbl_reader SET port = 'b' WHERE id = 'WS-D2'")).ok
                    || !Sql::exec(other, QStringLiteral("INSERT INTO tbl_reader(id,port) SELECT CONCAT('WS-DX', seq), '0' FROM seq_1_to_200")).ok)
                    return false;
                peer = std::thread([&] {
                    Sql::exec(other, QStringLiteral("UPDATE tbl_reader SET port = 'b' WHERE id = 'WS-D1'"));
                    Sql::exec(other, QStringLiteral("COMMIT"));
                });
                QTest::qWait(300);
            }
            return Sql::exec(c, QStringLiteral("UPDATE tbl_reader SET port = 'a' WHERE id = 'WS-D2'")).ok;
        });
        if (peer.joinable())
            peer.join();
        QVERIFY(ok);
        QCOMPARE(attempts, 2);
        QCOMPARE(db->text(QStringLiteral("SELECT port FROM tbl_reader WHERE id = 'WS-D2'")), QStringLiteral("a"));
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM tbl_reader WHERE id LIKE 'WS-DX%'")), qint64(200));
    }

    // Deadlocks one after another (the server raises one on every attempt): the transaction is
    // run again for about a second, not a fixed few times, then gives up, and the clerk reads a
    // plain sentence, not the server's.
    void deadlocksPastTheBudgetEndInAPlainSentence()
    {
        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        int attempts = 0;
        QString error;
        QElapsedTimer t;
        t.start();
        const bool ok = Sql::transaction(c, [&] {
            ++attempts;
            return Sql::exec(c, QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
                                               "MESSAGE_TEXT = 'Deadlock found when trying to get lock; try restarting transaction'")).ok;
        }, &error);
        const qint64 ms = t.elapsed();
        QVERIFY(!ok);
        QVERIFY2(attempts > 6, qPrintable(QString::number(attempts)));
        QVERIFY2(ms >= 600 && ms < 1500, qPrintable(QString::number(ms)));
        QVERIFY(Sql::isBusy(error));
        const QString plain = Sql::plainReason(error);
        QVERIFY(plain.contains(QStringLiteral("another workstation")));
        for (const char *word : {"Deadlock", "MariaDB", "ma-3", "QODBC", "transaction"})
            QVERIFY2(!plain.contains(QLatin1String(word)), qPrintable(plain));
    }

    // What the clerk reads for each way a statement can fail: one plain sentence, never the
    // server's or the driver's words.
    void failuresReadPlainly_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("says");
        QTest::newRow("deadlock") << "[ma-3.1.15][10.11.19-MariaDB-0+deb12u1]Deadlock found when trying to get lock; try "
                                     "restarting transaction QODBC: Unable to execute statement" << "another workstation";
        QTest::newRow("lock wait") << "[ma-3.1.15]Lock wait timeout exceeded; try restarting transaction" << "another workstation";
        QTest::newRow("node lost") << "[ma-3.1.15][10.11.19-MariaDB-0+deb12u1]Lost connection to server during query QODBC: "
                                      "Unable to execute statement" << "connection to the database was lost";
        QTest::newRow("dead handle") << "[ma-3.1.15]Connection not open QODBCResult::reset: Unable to allocate statement handle"
                                     << "connection to the database was lost";
        QTest::newRow("node not synced") << "[ma-3.1.15]WSREP has not yet prepared node for application use" << "connection to the database was lost";
        QTest::newRow("anything else") << "[ma-3.1.15]Table 'velmora.x' doesn't exist QODBC: Unable to execute statement"
                                       << "the database refused it";
    }
    void failuresReadPlainly()
    {
        QFETCH(QString, error);
        QFETCH(QString, says);
        const QString plain = Sql::plainReason(error);
        QVERIFY2(plain.contains(says), qPrintable(plain));
        for (const char *word : {"ma-3", "MariaDB", "QODBC", "WSREP", "Deadlock", "Lock wait", "statement", "velmora.x"})
            QVERIFY2(!plain.contains(QLatin1String(word)), qPrintable(plain));
    }

    // A statement interrupted while the server opens a table and parses its triggers leaves the
    // triggers marked unparseable in the server's table cache: every later statement on the table
    // fails with "Trigger ... has an error in its body", from every connection. Made here as a
    // cluster's aborts made it: statements stopped a few microseconds in, right after the table
    // left the cache. The program's next transaction on the table clears it and goes through.
    void triggersLeftUnparseableByAnInterruptAreReloaded()
    {
        QVERIFY(db->exec(QStringLiteral("DELETE FROM customerinfo WHERE customernumber = 'TRG1'")));
        QVERIFY(db->exec(QStringLiteral("INSERT INTO customerinfo (customernumber, firstname, cust_phone) VALUES ('TRG1', 'T', '0811')")));
        const qint64 guest = db->number(QStringLiteral("SELECT customerid FROM customerinfo WHERE customernumber = 'TRG1'"));
        // Flushing a table needs an administrator's right; the desk that heals it has a desk's.
        QSqlDatabase other = db->admin();
        QVERIFY(other.isOpen());
        const QString touch = QStringLiteral("UPDATE customerinfo SET balance = balance + 0 WHERE customerid = %1").arg(guest);
        bool broken = false;
        for (int i = 0; i < 400 && !broken; ++i) {
            Sql::exec(other, QStringLiteral("FLUSH TABLES customerinfo"));
            Sql::exec(other, QStringLiteral("SET STATEMENT max_statement_time = 0.00002 FOR ") + touch);
            const Sql::Result after = Sql::exec(other, touch);
            broken = !after.ok && after.error.contains(QStringLiteral("has an error in its body"));
        }
        QVERIFY2(broken, "the server never left the triggers unparseable");
        QVERIFY(!Sql::exec(other, touch).ok);   // it stays so, for every statement on the table

        QVERIFY(Connection::OpenConnection2());
        QSqlDatabase c = Connection::db2();
        QString error;
        const bool ok = Sql::transaction(c, [&] {
            return Sql::exec(c, QStringLiteral("UPDATE customerinfo SET cust_phone = '0812345678' WHERE customerid = ?"), {guest}).ok;
        }, &error);
        QVERIFY2(ok, qPrintable(error));
        // The triggers ran: the new number's tails are there for the guest search.
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM customer_phone_tail WHERE customerid = ? AND tail = '5678'"), {guest}),
                 qint64(1));
        QVERIFY(Sql::exec(other, touch).ok);
    }
};

QTEST_MAIN(TestConnection)
#include "test_connection.moc"
