// Qt's log lines: a missing sound output or browser is told once in one plain line, however often
// Qt and its back ends complain; every other line passes unchanged. The log file: a failure's
// detail (statement, server's words, workstation, clerk) is written there while the clerk reads a
// plain sentence; no password reaches it; it is rotated by size.
#include "app/messagelog.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/failure.h"
#include "data/faultlog.h"
#include "signin/signinstore.h"
#include "support/testdb.h"
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The category names match Qt's own multimedia and ODBC categories, so this test can emit lines
// that look like those back ends' complaints.
Q_LOGGING_CATEGORY(playerLog, "qt.multimedia.player")
Q_LOGGING_CATEGORY(sqlLog, "qt.sql.odbc")
}

// Every test gets a fresh log folder and a fresh message handler. Lines the handler passes on are
// collected in order, so the tests can check what reaches the terminal and what reaches the file.
class TestMessageLog : public QObject {
    Q_OBJECT
    struct Line {
        // The message type as the installed handler received it.
        QtMsgType type;
        // The logging category's name, or empty when the context has none.
        QString category;
        // The message text exactly as passed on.
        QString text;
    };
    // Cleared in init, so each test sees only its own lines.
    QList<Line> lines;
    TestDatabase *db = nullptr;
    // Replaced in init, so each test reads only the log it wrote itself.
    QTemporaryDir *logFolder = nullptr;

    // A file that cannot be opened reads as an empty string, so a missing log fails the contains
    // checks below instead of the open.
    QString logText(const QString &name = QStringLiteral("velmora.log")) const
    {
        QFile f(QDir(logFolder->path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // No technical word in what a clerk reads.
    static void verifyPlain(const QString &text)
    {
        // Case-insensitive, so a lower-case "select" fails the check as well.
        for (const char *word : {"SELECT", "FROM", "QODBC", "ODBC", "MariaDB", "[ma-", "1146", "doesn't exist",
                                 "statement failed", "Unable to"})
            QVERIFY2(!text.contains(QLatin1String(word), Qt::CaseInsensitive), qPrintable(text));
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("messagelog"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase() { delete db; }

    // MessageLog's settings are global and some tests change them. The folder, the rotation of 1
    // MiB with 4 files, the workstation, an empty clerk and the default connection settings are
    // therefore reset before the handler is installed.
    void init()
    {
        delete logFolder;
        logFolder = new QTemporaryDir;
        MessageLog::setFolder(logFolder->path());
        MessageLog::setRotation(1024 * 1024, 4);
        MessageLog::setWorkstation(QStringLiteral("FO-DESK-2"));
        MessageLog::setClerk(QString());
        db->writeSettings();
        lines.clear();
        // The context may carry a null category pointer, which is stored as an empty string.
        MessageLog::install([this](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            lines.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
        });
    }
    void cleanup()
    {
        // The handler is removed before the folder is cleared, so no line is written without a
        // folder.
        MessageLog::uninstall();
        MessageLog::setFolder(QString());
    }

    void classifiesTheComplaintsOfAbsentComponents_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("absent");
        // The Absent values are stored as ints so they fit a test column and compare as plain
        // numbers.
        const int none = int(MessageLog::Absent::None), sound = int(MessageLog::Absent::Sound),
                  browser = int(MessageLog::Absent::Browser);
        QTest::newRow("player cannot connect") << "qt.multimedia.player" << "Warning: \"Failed to connect: Connection refused\"" << sound;
        QTest::newRow("pulse audio absent") << "default" << "PulseAudioService: pa_context_connect() failed" << sound;
        QTest::newRow("gstreamer") << "default" << "GStreamer; Unable to pause - \"file:///x/checkout.mp3\"" << sound;
        QTest::newRow("no browser") << "default" << "Unable to detect a web browser to launch 'https://hotel.example'" << browser;
        QTest::newRow("platform without browser") << "default" << "This plugin does not support QPlatformServices::openUrl() for 'https://hotel.example'." << browser;
        // An openUrl complaint counts as a missing browser only for a web address; a file URL is
        // classified None.
        QTest::newRow("opening a workbook is not a browser") << "default" << "This plugin does not support QPlatformServices::openUrl() for 'file:///tmp/x.xlsx'." << none;
        QTest::newRow("database driver") << "qt.sql.odbc" << "QODBCDriver::open: Unable to connect" << none;
        QTest::newRow("plain warning") << "default" << "QWidget::setLayout: already has a layout" << none;
    }
    void classifiesTheComplaintsOfAbsentComponents()
    {
        QFETCH(QString, category);
        QFETCH(QString, text);
        QFETCH(int, absent);
        // The Latin-1 bytes are kept in a named array so the pointer passed to classify stays
        // valid during the call.
        const QByteArray cat = category.toLatin1();
        QCOMPARE(int(MessageLog::classify(cat.constData(), text)), absent);
    }

    void absentComponentsAreToldOnceAndOtherLinesPass()
    {
        for (int i = 0; i < 20; ++i) {
            qCWarning(playerLog) << "Warning: \"Failed to connect: Connection refused\"";
            qWarning("PulseAudioService: pa_context_connect() failed");
        }
        qWarning("Unable to detect a web browser to launch 'https://hotel.example'");
        qCWarning(sqlLog, "QODBCDriver::open: Unable to connect");
        qWarning("Unable to detect a web browser to launch 'https://hotel.example'");
        qWarning("QWidget::setLayout: already has a layout");

        // The 40 sound complaints collapse into one line and the two browser complaints into one.
        // The ODBC warning and the layout warning pass unchanged, which gives four lines.
        QCOMPARE(lines.size(), 4);
        // The summary lines are info messages in the program's own category, not the warnings that
        // caused them.
        QCOMPARE(lines[0].type, QtInfoMsg);
        QCOMPARE(lines[0].category, QStringLiteral("velmora"));
        QVERIFY(lines[0].text.startsWith(QStringLiteral("no sound output is available")));
        // The sound summary carries the text of the complaint that triggered it.
        QVERIFY(lines[0].text.contains(QStringLiteral("Failed to connect")));
        QCOMPARE(lines[1].category, QStringLiteral("velmora"));
        QVERIFY(lines[1].text.startsWith(QStringLiteral("no web browser could be started")));
        QCOMPARE(lines[2].type, QtWarningMsg);
        QCOMPARE(lines[2].category, QStringLiteral("qt.sql.odbc"));
        QCOMPARE(lines[2].text, QStringLiteral("QODBCDriver::open: Unable to connect"));
        QCOMPARE(lines[3].text, QStringLiteral("QWidget::setLayout: already has a layout"));
    }
    // A sign-in whose look-up fails: the clerk reads a plain sentence; the log has the statement
    // with its values, the server's own error, the workstation and the clerk, and not the password.
    void aFailedStatementIsLoggedInDetailAndToldPlainly()
    {
        // The clerk's name and address appear in the log exactly as set here.
        MessageLog::setClerk(QStringLiteral("Ayu <ayu@hotel.example>"));
        // With the user table renamed, the sign-in's look-up fails with a missing-table error. The
        // checks below find it by its text and its code.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE `user` TO user_away")));
        Dialogs::Recorder dialogs;
        // The connection must open, so the failure comes from the statement and not from
        // connecting.
        QVERIFY(Connection::OpenConnection2());
        QString error;
        const QString password = QStringLiteral("Secret-Pa55");
        const bool found = SignInStore::signIn(QStringLiteral("ayu@hotel.example"), password, &error).has_value();
        // The table is restored before any result is checked, so a failing check cannot leave
        // later tests without it.
        QVERIFY(db->exec(QStringLiteral("RENAME TABLE user_away TO `user`")));
        QVERIFY(!found);
        QVERIFY(!error.isEmpty());
        // Failure::plain gives the sentence the clerk reads; it must hold no technical word.
        verifyPlain(Failure::plain(error));

        const QString log = logText();
        QVERIFY2(log.contains(QStringLiteral("workstation=FO-DESK-2 clerk=Ayu <ayu@hotel.example> velmora.database warning")),
                 qPrintable(log));
        // Values are written inline. The password argument of MD5 shows only as ***.
        QVERIFY2(log.contains(QStringLiteral(
                     "statement: SELECT * FROM user WHERE email = 'ayu@hotel.example' AND password = MD5('***')")),
                 qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("doesn't exist")) && log.contains(QStringLiteral("(code 1146)")),
                 qPrintable(log));
        QVERIFY(!log.contains(password));
        // The password may not appear in hex form either, in any letter case.
        QVERIFY(!log.contains(QString::fromLatin1(password.toUtf8().toHex()), Qt::CaseInsensitive));
        // The program's own detail went to the file, not to the terminal.
        for (const Line &l : lines)
            QVERIFY2(!l.category.startsWith(QStringLiteral("velmora.")), qPrintable(l.text));
        // The sign-in reports its failure only through the error text; no dialog is shown.
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A connection that can not be made: the clerk's message names the server and settings file;
    // the log adds the database, account and driver's words; neither holds the password.
    void aFailedConnectionIsLoggedWithoutItsPassword()
    {
        // Listening and then closing yields a local port with nothing behind it, so the connection
        // attempt is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString deadPort = QString::number(probe.serverPort());
        probe.close();
        // init writes the default settings again before the next test.
        db->writeSettings(QStringLiteral("127.0.0.1"), deadPort, db->name());
        Dialogs::Recorder dialogs;
        QVERIFY(!Connection::OpenConnection2());
        // The dialog is shown after a short wait, not during the call, so the test waits before
        // counting it.
        QTest::qWait(10);   // the action ends
        QCOMPARE(dialogs.shown.size(), 1);
        verifyPlain(dialogs.shown.first().text);

        const QString log = logText();
        for (const QString &part : {QStringLiteral("connection velmora_connection2 could not be made"),
                                    QStringLiteral("server: 127.0.0.1 port: ") + deadPort,
                                    QStringLiteral("database: ") + db->name(), QStringLiteral("account: velmora_desk"),
                                    QStringLiteral("settings file: ") + Connection::settingsPath(),
                                    QStringLiteral("Can't connect"),
                                    QStringLiteral("shown to the clerk (information, \"Informasi\"): Tidak ada koneksi")})
            QVERIFY2(log.contains(part), qPrintable(part + QStringLiteral("\n") + log));
        // The desk account's password must be absent from the file.
        QVERIFY(!log.contains(TestDatabase::deskPassword()));
    }

    // A connection string repeated by a driver or tool has its password masked in the file.
    void connectionStringPasswordsAreMasked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "DRIVER={x};SERVER=h;UID=u;PWD=hunter2;PORT=1" << "DRIVER={x};SERVER=h;UID=u;PWD=***;PORT=1";
        // A braced value is masked as a whole, braces and the semicolon inside included.
        QTest::newRow("braced") << "UID=u;PWD={a;b};PORT=1" << "UID=u;PWD=***;PORT=1";
        QTest::newRow("last") << "PASSWORD=hunter2" << "PASSWORD=***";
        QTest::newRow("lower case") << "pwd=hunter2;" << "pwd=***;";
        // Text without a password key comes back unchanged.
        QTest::newRow("no password") << "SERVER=h;PORT=1" << "SERVER=h;PORT=1";
    }
    void connectionStringPasswordsAreMasked()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MessageLog::masked(text), expected);
        // The same text is sent as a driver warning, so the handler's file output must hold the
        // masked form and never the password.
        qWarning("QODBCDriver::open: %s", qPrintable(text));
        QVERIFY(logText().contains(expected));
        QVERIFY(!logText().contains(QStringLiteral("hunter2")));
    }

    // How a statement is written into the log: values readable, passwords masked, a "?" inside a
    // quoted text left alone.
    void statementsAreLoggedWithPasswordsMasked_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digest") << "SELECT * FROM user WHERE email = ? AND password = MD5(?)"
                                << QVariantList{"a@b", "pw"} << "SELECT * FROM user WHERE email = 'a@b' AND password = MD5('***')";
        QTest::newRow("set password") << "UPDATE user SET password = ? WHERE id = ?" << QVariantList{"pw", 3}
                                      << "UPDATE user SET password = '***' WHERE id = 3";
        // The spaces around the placeholder inside MD5 are kept, and non-ASCII text is written as
        // it is.
        QTest::newRow("guest insert") << "INSERT INTO c(name,pass) VALUES (?,MD5( ? ))" << QVariantList{"Zoë", "0812"}
                                      << "INSERT INTO c(name,pass) VALUES ('Zoë',MD5( '***' ))";
        // A quote inside a value is doubled, a null value becomes NULL, and the "?" in the quoted
        // literal is not a placeholder.
        QTest::newRow("quotes") << "SELECT ?, 'is it ?', ?" << QVariantList{"O'Brien", QVariant()}
                                << "SELECT 'O''Brien', 'is it ?', NULL";
        // Any column whose name contains "pass" is masked, so passport_no is masked too.
        QTest::newRow("any pass column, a passport too") << "UPDATE c SET passport_no = ?" << QVariantList{"X1"}
                                                 << "UPDATE c SET passport_no = '***'";
    }
    void statementsAreLoggedWithPasswordsMasked()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, expected);
        QCOMPARE(FaultLog::statementText(sql, params), expected);
    }

    // The file is rotated by size: a few older files are kept, the oldest entries go, every file
    // stays within the bound.
    void theFileIsRotatedBySize()
    {
        // The bound is 2000 bytes with two older files kept. One hundred entries exceed three
        // files, so the oldest entries must be dropped.
        MessageLog::setRotation(2000, 2);
        for (int i = 0; i < 100; ++i)
            qCWarning(velmoraDatabaseLog, "entry %03d of the rotation test", i);
        const QDir dir(logFolder->path());
        // Exactly the current file and two numbered ones, in name order.
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("velmora.log"), QStringLiteral("velmora.log.1"), QStringLiteral("velmora.log.2")}));
        for (const QString &name : dir.entryList(QDir::Files))
            QVERIFY2(QFileInfo(dir.filePath(name)).size() <= 2000, qPrintable(name));
        QVERIFY(logText().contains(QStringLiteral("entry 099")));
        // Every entry number begins with 0, so this only shows the oldest kept file holds entries.
        QVERIFY(logText(QStringLiteral("velmora.log.2")).contains(QStringLiteral("entry 0")));
        for (const QString &name : dir.entryList(QDir::Files))
            QVERIFY(!logText(name).contains(QStringLiteral("entry 000")));
        // Only the user can read it: it names guests and statements.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("velmora.log"))).permissions()
                     & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
    }

    // The state folder of the XDG base directories, and its default.
    void theLogLivesInTheUsersStateFolder()
    {
        // Clearing the override makes the folder follow the environment.
        MessageLog::setFolder(QString());
        // isNull tells an unset variable from an empty one, so the old state can be restored
        // exactly at the end.
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", "/var/tmp/state-of-ayu");
        QCOMPARE(MessageLog::filePath(), QStringLiteral("/var/tmp/state-of-ayu/velmora/velmora.log"));
        qunsetenv("XDG_STATE_HOME");
        // When XDG_STATE_HOME is unset, the folder defaults to .local/state/velmora in the home
        // folder.
        QCOMPARE(MessageLog::folder(), QDir::homePath() + QStringLiteral("/.local/state/velmora"));
        // The XDG base-directory rules ignore relative paths, so the default applies here too.
        qputenv("XDG_STATE_HOME", "relative/is/ignored");
        QCOMPARE(MessageLog::folder(), QDir::homePath() + QStringLiteral("/.local/state/velmora"));
        if (saved.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", saved);
    }
};

// No widgets are needed, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestMessageLog)
#include "test_messagelog.moc"
