// The settings file rules: section and key case, blanks, "[" in a value, first key wins,
// keys outside the section, CR / CR LF / LF line ends, a missing file.
#include "data/connection.h"
#include "data/programfolder.h"
#include "data/settings.h"
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Every call overwrites the same My.ini in the temporary folder, so each test row starts from
    // a file holding only its own content.
    QString write(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("My.ini"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }

private slots:
    void readsValues_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("upper header, CR LF") << QByteArray("[KONFIG]\r\nSERVER=db1\r\n") << "SERVER" << "db1";
        QTest::newRow("lower header") << QByteArray("[konfig]\r\nserver=db2\r\n") << "SERVER" << "db2";
        QTest::newRow("mixed header, key case ignored") << QByteArray("[KoNfIg]\r\nSeRvEr=Db3\r\n") << "server" << "Db3";
        // The next three rows show that a blank beside the header brackets or before "=" stops the
        // line from matching, so the lookup returns an empty string instead of "x".
        QTest::newRow("blank before header") << QByteArray(" [Konfig]\r\nSERVER=x\r\n") << "SERVER" << "";
        QTest::newRow("blank after header") << QByteArray("[Konfig] \r\nSERVER=x\r\n") << "SERVER" << "";
        QTest::newRow("blank before =") << QByteArray("[Konfig]\r\nSERVER =x\r\n") << "SERVER" << "";
        // The first SERVER line has an empty value and still wins; the later "late" is never
        // reached.
        QTest::newRow("nothing after =") << QByteArray("[Konfig]\r\nSERVER=\r\nSERVER=late\r\n") << "SERVER" << "";
        QTest::newRow("value keeps case and trailing blank") << QByteArray("[Konfig]\r\nPASSWORD=SeCrEt \r\n") << "PASSWORD" << "SeCrEt ";
        // Reading stops at the first "[" in a line, even inside a value, so both PASSWORD and
        // every key after it come back empty.
        QTest::newRow("[ in a value ends the section") << QByteArray("[Konfig]\r\nPASSWORD=a[b\r\nSERVER=s\r\n") << "PASSWORD" << "";
        QTest::newRow("[ in a value hides later keys") << QByteArray("[Konfig]\r\nPASSWORD=a[b\r\nSERVER=s\r\n") << "SERVER" << "";
        QTest::newRow("first key wins") << QByteArray("[Konfig]\r\nPORT=1\r\nPORT=2\r\n") << "PORT" << "1";
        QTest::newRow("key above the section") << QByteArray("PORT=9\r\n[Konfig]\r\nSERVER=s\r\n") << "PORT" << "";
        QTest::newRow("key in another section") << QByteArray("[Other]\r\nPORT=9\r\n[Konfig]\r\n") << "PORT" << "";
        // Once the section opens again under a different case, the lookup finds PORT=7 there;
        // PORT=8 under Other is not taken.
        QTest::newRow("same section twice") << QByteArray("[Konfig]\r\n[Other]\r\nPORT=8\r\n[konfig]\r\nPORT=7\r\n") << "PORT" << "7";
        // Bare CR and bare LF each end a line, and a last line with no line end is still read.
        QTest::newRow("bare CR ends") << QByteArray("[Konfig]\rSERVER=cr\rPORT=1\r") << "SERVER" << "cr";
        QTest::newRow("bare LF ends") << QByteArray("[Konfig]\nSERVER=lf\nPORT=1\n") << "SERVER" << "lf";
        QTest::newRow("LF last line without end") << QByteArray("[Konfig]\nPORT=3307") << "PORT" << "3307";
        QTest::newRow("= inside the value") << QByteArray("[Konfig]\r\nPASSWORD=a=b\r\n") << "PASSWORD" << "a=b";
    }

    void readsValues()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The section is always asked for as "Konfig", and the rows vary the case inside the file.
        QCOMPARE(ReadSettingValue(write(file), QStringLiteral("Konfig"), key), expected);
    }

    // Reading a file that does not exist returns an empty string and leaves an empty file at that
    // path.
    void missingFileIsCreatedEmpty()
    {
        const QString path = dir.filePath(QStringLiteral("My-missing.ini"));
        QFile::remove(path);
        QCOMPARE(ReadSettingValue(path, QStringLiteral("Konfig"), QStringLiteral("SERVER")), QString());
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFile(path).size(), 0);
    }

    // The file is made owner-read-only before the read; the value must still come back, and the
    // read must leave the file writable.
    void readOnlyFileBecomesWritable()
    {
        const QString path = write("[Konfig]\r\nSERVER=h\r\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QCOMPARE(ReadSettingValue(path, QStringLiteral("Konfig"), QStringLiteral("SERVER")), QStringLiteral("h"));
        QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner);
    }

    // The file is kept in memory while it stays the same; every way a desk's file can change is
    // seen by the next read, even when the new file has the same size and an old time.
    void changesAreSeenAtOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("rewritten in place") << "rewrite";
        QTest::newRow("rewritten, old time put back") << "oldtime";
        QTest::newRow("replaced by another file") << "replace";
        QTest::newRow("made read-only") << "readonly";
    }
    void changesAreSeenAtOnce()
    {
        QFETCH(QString, how);
        const QString path = write("[Konfig]\r\nSERVER=old1\r\n");
        // One hour back, so the file looks old enough for its content to be answered from memory.
        const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
        auto age = [&] {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        };
        age();
        QTest::qWait(1100);   // settled: from now on it is answered from memory
        // Two reads, so the second one is answered from memory before the file is changed.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(ReadSettingValue(path, QStringLiteral("Konfig"), QStringLiteral("SERVER")), QStringLiteral("old1"));
        QString expected = QStringLiteral("new2");
        // "old1" and "new2" have the same length, so the rewritten file keeps its size; in the
        // oldtime row the old modification time is also put back, and only the content differs.
        if (how == QLatin1String("rewrite") || how == QLatin1String("oldtime")) {
            write("[Konfig]\r\nSERVER=new2\r\n");
            if (how == QLatin1String("oldtime"))
                age();
        } else if (how == QLatin1String("replace")) {
            const QString other = dir.filePath(QStringLiteral("other.ini"));
            QFile o(other);
            QVERIFY(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
            o.write("[Konfig]\r\nSERVER=new2\r\n");
            o.close();
            // The old file is removed and another file is renamed into its place, so the path
            // names a new file.
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(other, path));
        } else {
            // Only the permissions change, so the value stays old1, but the read must still make
            // the file writable again.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
            expected = QStringLiteral("old1");
        }
        QCOMPARE(ReadSettingValue(path, QStringLiteral("Konfig"), QStringLiteral("SERVER")), expected);
        QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner);
    }

    void connectionStringIsBuiltInOrder()
    {
        // The test relies on the connection string being read from My.ini in the program folder,
        // which is where write() puts it.
        ProgramFolder::setPath(dir.path());
        // The password holds a ";", and the expected string carries it through with no escaping.
        write("[Konfig]\r\nSERVER=10.0.0.5\r\nDATABASE=hotel\r\nUSER=desk\r\nPASSWORD=p;w\r\nPORT=3306\r\n");
        QCOMPARE(Connection::connectionString(),
                 QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=10.0.0.5;DATABASE=hotel;UID=desk;PWD=p;w;"
                                "PORT=3306;OPTION=3"));
        // With an empty file every field comes out empty, while the driver name and OPTION=3 stay
        // fixed.
        write("");
        QCOMPARE(Connection::connectionString(),
                 QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=;DATABASE=;UID=;PWD=;PORT=;OPTION=3"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
