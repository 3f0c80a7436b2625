// The round trips the window waits for on the stay screen, counted by a relay between the program
// and the server: opening the screen for a walk-in, and the walk-in check-in, the reservation, the
// arrival of a reservation and the check-out, each as the screen runs it (the connection opened
// for the save, then the save). A desk across the hotel's network waits a round trip's time for
// each, so each action has a limit; a change that adds round trips to one of them fails here.
#include "app/captions.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "data/sql.h"
#include "data/textlimits.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include "stay/staystore.h"
#include "stay/vl_booking.h"
#include "support/desk.h"
#include "support/roundtripproxy.h"
#include "support/testdb.h"
#include <QApplication>
#include <QTest>
#include <functional>

namespace {

// The most round trips each action may wait for.
struct Limit {
    const char *action;
    int roundTrips;
};
// Each figure includes the round trip of openWrites' check that the kept connection still
// answers; the saves leave room for one more (a check that the stay is still this desk's).
const Limit kLimits[] = {
    {"walk-in open", 4},
    {"walk-in open after an unsaved one", 4},
    {"walk-in check-in", 5},
    {"reservation", 5},
    {"arrival", 5},
    {"check-out", 5},
};

int limitOf(const QString &action)
{
    for (const Limit &l : kLimits) {
        if (action == QLatin1String(l.action))
            return l.roundTrips;
    }
    return -1;
}

StayForm form(const QString &bookNo)
{
    StayForm f;
    f.bookNo = bookNo;
    f.customerId = QStringLiteral("7");
    f.guestName = QStringLiteral("Ms Dewi 'Anggraini'");
    f.arrival = QDateTime(QDate(2026, 12, 12), QTime(14, 0));
    f.departure = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    f.total = QStringLiteral("850000");
    f.paid = QStringLiteral("850000");
    f.discount = QStringLiteral("0");
    f.paymentType = QStringLiteral("Cash Payment");
    f.note = QStringLiteral("late arrival");
    f.remarks = QStringLiteral("quiet room");
    f.userName = QStringLiteral("Ayu");
    f.now = QDateTime(QDate(2026, 12, 12), QTime(10, 5, 7));
    f.headCode = QStringLiteral("1020101");
    f.seen = QStringLiteral("0");
    f.days = QStringLiteral("2");
    f.charge = QStringLiteral("0");
    return f;
}

}

class TestRoundTripsStay : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    RoundTripProxy *relay = nullptr;
    QMap<QString, qint64> counted;

    // The round trips of work, with the desk's connections already open as after a sign-in.
    qint64 roundTripsOf(const std::function<void()> &work)
    {
        relay->resetCounts();
        work();
        return relay->roundTrips();
    }
    void check(const QString &action, qint64 trips)
    {
        counted[action] = trips;
        const int limit = limitOf(action);
        QVERIFY2(trips > 0, qPrintable(action + QStringLiteral(": no round trip counted; is the relay in the way?")));
        QVERIFY2(trips <= limit, qPrintable(QStringLiteral("%1 waited for %2 round trips; at most %3")
                                                .arg(action).arg(trips).arg(limit)));
    }
    // A cart of one ready room of the demo hotel under a fresh number.
    QString cartOfOneRoom(const QString &raid, const QString &roomNo)
    {
        const QString bookNo = BookingNumbers::next(Connection::db2());
        CartLine l;
        l.bookNo = bookNo;
        l.raid = raid;
        l.checkin = QDateTime(QDate(2026, 12, 12), QTime(14, 0));
        l.checkout = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
        l.roomId = QStringLiteral("1");
        l.idBreak = QStringLiteral("0");
        l.roomNo = roomNo;
        l.adults = QStringLiteral("2");
        l.children = QStringLiteral("0");
        l.priceRoom = QStringLiteral("425000");
        l.totalPrice = QStringLiteral("850000");
        const CartStore::AddResult added = CartStore(Connection::db2()).addLine(l, CartStore::Hold::EveryCartRoom);
        if (added.outcome != CartStore::Added::Ok)
            qWarning("cart line refused: %s", qPrintable(added.error));
        return bookNo;
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("roundtrips_stay"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        relay = new RoundTripProxy(TestDatabase::host(), TestDatabase::port().toUShort());
        QVERIFY2(relay->start(), qPrintable(relay->error()));
    }
    void cleanupTestCase()
    {
        QStringList figures;
        for (const Limit &l : kLimits)
            figures << QStringLiteral("%1: %2 (at most %3)").arg(QLatin1String(l.action))
                           .arg(counted.value(QLatin1String(l.action), -1)).arg(l.roundTrips);
        qInfo("round trips: %s", qPrintable(figures.join(QStringLiteral("; "))));
        Connection::closeAll();
        delete relay;
        delete db;
    }
    void init()
    {
        QVERIFY(db->reset(true));
        db->writeSettings(relay->host(), QString::number(relay->port()), db->name());
        Connection::closeAll();
        // The desk as after a sign-in: both connections open, the column sizes known, and whether
        // the server is a cluster node asked (once for the life of a connection, by its first
        // transaction).
        QVERIFY(Connection::OpenConnection1());
        QVERIFY(Connection::OpenConnection2());
        for (const QString &table : {"booked_info", "booked_details", "tbl_postedbills"})
            TextLimits::fits(Connection::db2(), table, QStringLiteral("remarks"), QString());
        QVERIFY(Sql::transaction(Connection::db2(), [] { return true; }));
    }
    void cleanup() { Connection::closeAll(); }

    // A save's writes reach the server in one round trip, each statement's rows counted; a check
    // that does not hold stops the batch there, and the transaction keeps nothing of it.
    void batchIsOneRoundTripAndStopsAtAFailedCheck()
    {
        QSqlDatabase c = Connection::db2();
        QVERIFY(db->exec(QStringLiteral("DELETE FROM tbl_reader WHERE id LIKE 'RT-%'")));
        const QList<Sql::Statement> writes{
            {QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?), (?,?)"), {"RT-1", "1", "RT-2", "2"}},
            {QStringLiteral("UPDATE tbl_reader SET port = ? WHERE id LIKE 'RT-%'"), {"3"}},
            {QStringLiteral("DELETE FROM tbl_reader WHERE id = ?"), {"RT-2"}}};
        Sql::BatchResult done;
        const qint64 trips = roundTripsOf([&] { done = Sql::batch(c, writes); });
        QVERIFY2(done.ok, qPrintable(done.error));
        QCOMPARE(trips, qint64(1));
        QCOMPARE(done.rowsAffected, (QVector<qint64>{2, 2, 1}));

        Sql::BatchResult stopped;
        QString error;
        QVERIFY(!Sql::transaction(c, [&] {
            stopped = Sql::batch(c, {{QStringLiteral("UPDATE tbl_reader SET port = '9' WHERE id = 'RT-1'"), {}},
                                     Sql::check(QStringLiteral("ROW_COUNT() = 5")),
                                     {QStringLiteral("DELETE FROM tbl_reader WHERE id = 'RT-1'"), {}}},
                                 Sql::Ending::Commit);
            return stopped.ok;
        }, &error));
        QCOMPARE(stopped.failedAt, 1);
        QCOMPARE(db->text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(id, '=', port)) FROM tbl_reader WHERE id LIKE 'RT-%'")),
                 QStringLiteral("RT-1=3"));
        // A transaction joined into another one does not commit it: the outer one still rolls
        // everything back.
        bool inner = false;
        QVERIFY(!Sql::transaction(c, [&] {
            inner = Sql::transaction(c, [&] {
                return Sql::batch(c, {{QStringLiteral("UPDATE tbl_reader SET port = '7' WHERE id = 'RT-1'"), {}}},
                                  Sql::Ending::Commit).ok;
            });
            return false;
        }));
        QVERIFY(inner);
        QCOMPARE(db->text(QStringLiteral("SELECT port FROM tbl_reader WHERE id = 'RT-1'")), QStringLiteral("3"));
    }

    // The stay screen opened from the bar for a walk-in: a booking number drawn, the standard
    // times read, the frames set.
    void walkInOpens()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::showExposed(w);
        w.vlHeader->show();
        const qint64 trips = roundTripsOf([&] { w.vlHeader->B_Resev_Click(); });
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
        QVERIFY(!w.vlBooking->L_BookNo->text().isEmpty());
        QVERIFY(w.caption().endsWith(Caption::DirectCheckIn));
        check(QStringLiteral("walk-in open"), trips);
        // Opened again without saving: the number claimed for the first is given back with the
        // draw, and drawn again.
        const QString first = w.vlBooking->L_BookNo->text();
        const qint64 again = roundTripsOf([&] { w.vlHeader->B_Resev_Click(); });
        QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
        QCOMPARE(w.vlBooking->L_BookNo->text(), first);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM booking_number_claim WHERE booking_number = ?"), {first}),
                 qint64(1));
        check(QStringLiteral("walk-in open after an unsaved one"), again);
    }

    // Each save as the screen runs it: the write connection opened, then the save.
    void savesWaitForFewRoundTrips()
    {
        Dialogs::Recorder dialogs;
        auto save = [&](const std::function<SaveOutcome()> &work) {
            SaveOutcome out;
            const qint64 trips = roundTripsOf([&] {
                if (StayStore::openWrites())
                    out = work();
            });
            if (!out.saved())
                qWarning("not saved: %s", qPrintable(out.error));
            return std::make_pair(out, trips);
        };

        const QString walkIn = cartOfOneRoom(QStringLiteral("2"), QStringLiteral("102"));
        const auto [checkedIn, checkInTrips] = save([&] { return StayStore::saves().saveDirectCheckIn(form(walkIn)); });
        QVERIFY(checkedIn.saved());
        QVERIFY(!checkedIn.invoice.isEmpty());
        check(QStringLiteral("walk-in check-in"), checkInTrips);

        const QString reserved = cartOfOneRoom(QStringLiteral("3"), QStringLiteral("103"));
        const auto [booked, bookTrips] = save([&] { return StayStore::saves().saveReservation(form(reserved)); });
        QVERIFY(booked.saved());
        check(QStringLiteral("reservation"), bookTrips);

        // The reservation opened again from the list copies its lines into the cart.
        QVERIFY(CartStore(Connection::db2()).copyStoredLines(reserved) > 0);
        const auto [arrived, arrivalTrips] = save([&] { return StayStore::saves().saveBookedCheckIn(form(reserved)); });
        QVERIFY(arrived.saved());
        check(QStringLiteral("arrival"), arrivalTrips);

        QVERIFY(CartStore(Connection::db2()).copyStoredLines(walkIn) > 0);
        const auto [left, checkOutTrips] = save([&] { return StayStore::changes().checkOut(form(walkIn)); });
        QVERIFY(left.saved());
        check(QStringLiteral("check-out"), checkOutTrips);
        QCOMPARE(db->text(QStringLiteral("SELECT bookingstatus FROM booked_info WHERE booking_number = ?"), {walkIn}),
                 QStringLiteral("5"));
    }

    // On a cluster node the save's marker goes in with its first batch and is checked in the same
    // call as the COMMIT: the save is stored whole and waits for no round trip more.
    void markedSaveWaitsForNoMore()
    {
        const QString walkIn = cartOfOneRoom(QStringLiteral("2"), QStringLiteral("102"));
        Sql::markEveryTransaction(true);
        SaveOutcome out;
        const qint64 trips = roundTripsOf([&] {
            if (StayStore::openWrites())
                out = StayStore::saves().saveDirectCheckIn(form(walkIn));
        });
        Sql::markEveryTransaction(false);
        QVERIFY2(out.saved(), qPrintable(out.error));
        QCOMPARE(trips, counted.value(QStringLiteral("walk-in check-in"), trips));
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT_WS('|', I.bookingstatus, P.invoice, R.room_no, "
                                         "(SELECT status FROM tbl_roomnofloorassign WHERE roomassignid = 2)) "
                                         "FROM booked_info I JOIN tbl_guestpayments P ON P.bookedid = I.bookedid "
                                         "JOIN booked_room R ON R.bookedid = I.booking_number WHERE I.booking_number = ?"),
                          {walkIn}),
                 QStringLiteral("4|") + out.invoice + QStringLiteral("|102|4"));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestRoundTripsStay t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_roundtrips_stay.moc"
