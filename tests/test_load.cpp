// Four desks working on one hotel at once for ten seconds through the real operations: nothing is
// lost, no room is sold twice, and every balance is proved by its postings afterwards.
#include "data/connection.h"
#include "stay/invariants.h"
#include "support/testdb.h"
#include "support/workstations.h"
#include <QTest>

class TestLoad : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("load"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(db->reset(true));
        QVERIFY(Workstations::addRooms(db->admin(), 48));
    }
    void cleanupTestCase() { delete db; }

    void fourDesksKeepEveryInvariant()
    {
        bool ok = false;
        const Invariants::Baseline baseline = Invariants::snapshot(db->admin(), &ok);
        QVERIFY(ok);
        Workstations::Options options;
        options.desks = 4;
        options.seconds = 10;
        options.seed = 13;
        const Workstations::Report report = Workstations::run(options);
        qInfo().noquote() << "\n" << report.table();
        const QVector<Invariants::Violation> violations = Invariants::check(db->admin(), baseline);
        QVERIFY2(violations.isEmpty(), qPrintable(Invariants::describe(violations)));
        QCOMPARE(report.cleanupsLeft, 0);
        // Without faults the database refuses nothing: races end in a refusal the program expects,
        // never in a failure.
        QVERIFY2(report.failed() == 0, qPrintable(report.table()));
        QVERIFY(report.done() > 100);
        for (const QString &bookNo : report.savedNewStays)
            QCOMPARE(db->number("SELECT COUNT(*) FROM booked_info WHERE booking_number = ?", {bookNo}), qint64(1));
    }
};

QTEST_MAIN(TestLoad)
#include "test_load.moc"
