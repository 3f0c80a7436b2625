// Qt's log lines: a missing sound output or browser is told once in one plain line, however often
// Qt and its back ends complain; every other line passes unchanged.
#include "app/messagelog.h"
#include <QLoggingCategory>
#include <QTest>

namespace {
Q_LOGGING_CATEGORY(playerLog, "qt.multimedia.player")
Q_LOGGING_CATEGORY(sqlLog, "qt.sql.odbc")
}

class TestMessageLog : public QObject {
    Q_OBJECT
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };
    QList<Line> lines;

private slots:
    void init()
    {
        lines.clear();
        MessageLog::install([this](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            lines.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
        });
    }
    void cleanup() { MessageLog::uninstall(); }

    void classifiesTheComplaintsOfAbsentComponents_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("absent");
        const int none = int(MessageLog::Absent::None), sound = int(MessageLog::Absent::Sound),
                  browser = int(MessageLog::Absent::Browser);
        QTest::newRow("player cannot connect") << "qt.multimedia.player" << "Warning: \"Failed to connect: Connection refused\"" << sound;
        QTest::newRow("pulse audio absent") << "default" << "PulseAudioService: pa_context_connect() failed" << sound;
        QTest::newRow("gstreamer") << "default" << "GStreamer; Unable to pause - \"file:///x/checkout.mp3\"" << sound;
        QTest::newRow("no browser") << "default" << "Unable to detect a web browser to launch 'https://hotel.example'" << browser;
        QTest::newRow("platform without browser") << "default" << "This plugin does not support QPlatformServices::openUrl() for 'https://hotel.example'." << browser;
        QTest::newRow("opening a workbook is not a browser") << "default" << "This plugin does not support QPlatformServices::openUrl() for 'file:///tmp/x.xlsx'." << none;
        QTest::newRow("database driver") << "qt.sql.odbc" << "QODBCDriver::open: Unable to connect" << none;
        QTest::newRow("plain warning") << "default" << "QWidget::setLayout: already has a layout" << none;
    }
    void classifiesTheComplaintsOfAbsentComponents()
    {
        QFETCH(QString, category);
        QFETCH(QString, text);
        QFETCH(int, absent);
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

        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0].type, QtInfoMsg);
        QCOMPARE(lines[0].category, QStringLiteral("velmora"));
        QVERIFY(lines[0].text.startsWith(QStringLiteral("no sound output is available")));
        QVERIFY(lines[0].text.contains(QStringLiteral("Failed to connect")));
        QCOMPARE(lines[1].category, QStringLiteral("velmora"));
        QVERIFY(lines[1].text.startsWith(QStringLiteral("no web browser could be started")));
        QCOMPARE(lines[2].type, QtWarningMsg);
        QCOMPARE(lines[2].category, QStringLiteral("qt.sql.odbc"));
        QCOMPARE(lines[2].text, QStringLiteral("QODBCDriver::open: Unable to connect"));
        QCOMPARE(lines[3].text, QStringLiteral("QWidget::setLayout: already has a layout"));
    }
};

QTEST_GUILESS_MAIN(TestMessageLog)
#include "test_messagelog.moc"
