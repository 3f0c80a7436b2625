// Which My.ini the program reads: its own folder's copy as always, else the copy the workstation
// keeps for an installed program (the user's before the machine's).
#include "data/connection.h"
#include "data/programfolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestSettingsLocation : public QObject {
    Q_OBJECT
    QTemporaryDir root;

    QString folder(const QString &name) const { return root.filePath(name); }
    static void writeIni(const QString &folderPath, const QByteArray &server)
    {
        QDir().mkpath(folderPath);
        QFile f(QDir(folderPath).filePath(QStringLiteral("My.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Konfig]\r\nSERVER=" + server + "\r\nDATABASE=hotel\r\nUSER=desk\r\nPASSWORD=pw\r\nPORT=3306\r\n");
    }

private slots:
    void init()
    {
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
        QDir().mkpath(folder("program"));
        ProgramFolder::setPath(folder("program"));
        ProgramFolder::setWorkstationFolders({folder("user"), folder("machine")});
    }
    void cleanupTestCase()
    {
        ProgramFolder::setPath(QString());
        ProgramFolder::setWorkstationFolders({});
    }

    void theCopyRead_data()
    {
        QTest::addColumn<QStringList>("copies");   // folders holding a My.ini
        QTest::addColumn<QString>("read");         // the folder whose My.ini is read
        QTest::newRow("program folder wins over both") << QStringList{"program", "user", "machine"} << "program";
        QTest::newRow("program folder alone") << QStringList{"program"} << "program";
        QTest::newRow("user before machine") << QStringList{"user", "machine"} << "user";
        QTest::newRow("machine alone") << QStringList{"machine"} << "machine";
        QTest::newRow("none: the program folder's") << QStringList{} << "program";
    }
    void theCopyRead()
    {
        QFETCH(QStringList, copies);
        QFETCH(QString, read);
        for (const QString &c : copies)
            writeIni(folder(c), c.toLatin1() + ".hotel.lan");
        QCOMPARE(Connection::settingsPath(), QDir(folder(read)).filePath(QStringLiteral("My.ini")));
        const QString expectedServer = copies.contains(read) ? read + QStringLiteral(".hotel.lan") : QString();
        QCOMPARE(Connection::connectionString(),
                 QStringLiteral("DRIVER={MySQL ODBC 3.51 Driver};SERVER=%1;DATABASE=%2;UID=%3;PWD=%4;PORT=%5;OPTION=3")
                     .arg(expectedServer, copies.isEmpty() ? QString() : QStringLiteral("hotel"),
                          copies.isEmpty() ? QString() : QStringLiteral("desk"),
                          copies.isEmpty() ? QString() : QStringLiteral("pw"),
                          copies.isEmpty() ? QString() : QStringLiteral("3306")));
    }

    // A folder named My.ini is no settings file; an empty program-folder file still wins, so a
    // desk that writes its own copy beside the program is never overruled by the machine's.
    void onlyFilesCount()
    {
        QDir().mkpath(QDir(folder("user")).filePath(QStringLiteral("My.ini")));
        writeIni(folder("machine"), "machine.hotel.lan");
        QCOMPARE(Connection::settingsPath(), QDir(folder("machine")).filePath(QStringLiteral("My.ini")));
        QFile empty(QDir(folder("program")).filePath(QStringLiteral("My.ini")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QCOMPARE(Connection::settingsPath(), empty.fileName());
    }

    // The defaults: the user's configuration folder, then /etc/velmora.
    void defaultWorkstationFolders()
    {
        ProgramFolder::setWorkstationFolders({});
        const QStringList folders = ProgramFolder::workstationFolders();
        QCOMPARE(folders.size(), 2);
        QVERIFY(folders[0].endsWith(QStringLiteral("/velmora")));
        QVERIFY(folders[0].startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
        QCOMPARE(folders[1], QStringLiteral("/etc/velmora"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "test_settings_location.moc"
