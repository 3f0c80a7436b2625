// Holds on stays: a stay is changed on one desk at a time, the second desk is told who has it and
// may only look; a desk that dies lets go of its stays and carts once its holds expire. The desks
// are real stay screens (two main windows, each its own desk) and, for the dead desk, a child
// process killed with SIGKILL.
#include "app/captions.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/connection.h"
#include "data/sql.h"
#include "lists/roomboardstore.h"
#include "lists/roomboardmodel.h"
#include "lists/vl_statusroom.h"
#include "signin/vl_login.h"
#include "stay/bookingnumbers.h"
#include "stay/cartstore.h"
#include "stay/deskholds.h"
#include "stay/holdstore.h"
#include "stay/vl_booking.h"
#include "support/desk.h"
#include "support/screens.h"
#include "support/testdb.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <latch>
#include <set>
#include <thread>

namespace {

// The child desk: takes the hold of a stored stay (copying its lines into the cart, as the stay
// screen does) and a new walk-in with one room in its cart, through the program's own stores, says
// "ready <booking number>" and then keeps renewing its holds until it is killed.
int holdingDesk(const QString &stayNo, const QString &raid, const QString &roomNo)
{
    QSqlDatabase c = Connection::openSeparate(QStringLiteral("holding-desk"),
                                              qEnvironmentVariable("VELMORA_CHILD_CONNECTION"));
    if (!c.isOpen())
        return 2;
    HoldStore holds(c, {HoldDesk::newToken(), QStringLiteral("KILLED-DESK"), QStringLiteral("Dewi")});
    if (holds.take(stayNo).outcome != HoldStore::Taken::Ours || CartStore(c).copyStoredLines(stayNo) < 0)
        return 3;
    const QString number = BookingNumbers::next(c);
    if (number.isEmpty() || !holds.takeNew(number))
        return 4;
    CartLine line;
    line.bookNo = number;
    line.raid = raid;
    line.checkin = QDateTime::currentDateTime();
    line.checkout = line.checkin.addDays(1);
    line.roomId = QStringLiteral("1");
    line.idBreak = QStringLiteral("0");
    line.roomNo = roomNo;
    line.adults = QStringLiteral("2");
    line.children = QStringLiteral("0");
    line.priceRoom = line.totalPrice = QStringLiteral("450000");
    if (CartStore(c).addLine(line, CartStore::Hold::EveryCartRoom).outcome != CartStore::Added::Ok)
        return 5;
    printf("ready %s\n", qPrintable(number));
    fflush(stdout);
    // Renews as a live desk does, until the test kills it (ten minutes at most).
    for (int i = 0; i < 3000; ++i) {
        holds.renewAll();
        QThread::msleep(200);
    }
    return 0;
}

}

class TestHolds : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    ExternalProgramsRecorder *programs = nullptr;

    QString stayOfStatus(const QString &status)
    {
        return db->text(QStringLiteral("SELECT I.booking_number FROM booked_info I WHERE I.bookingstatus = ? AND EXISTS "
                                       "(SELECT 1 FROM booked_room R WHERE R.bookedid = I.booking_number) "
                                       "ORDER BY I.bookedid LIMIT 1"), {status});
    }
    QString status(const QString &roomNo)
    {
        return db->text(QStringLiteral("SELECT status FROM tbl_roomnofloorassign WHERE roomno = ?"), {roomNo});
    }
    qint64 cartLines(const QString &bookNo)
    {
        return db->number(QStringLiteral("SELECT COUNT(*) FROM booked_temp WHERE bookedid = ?"), {bookNo});
    }
    QString holdingWorkstation(const QString &bookNo)
    {
        return db->text(QStringLiteral("SELECT workstation FROM stay_hold WHERE booking_number = ?"), {bookNo});
    }
    // A desk: its own main window, workstation and clerk, the stay screen in front.
    static void openDesk(Velmora &w, const QString &workstation, const QString &clerk)
    {
        w.vlLogin->L_IP->setText(workstation);
        Desk::openStayScreenAs(w, clerk, Desk::Role::Clerk);
    }
    static void openStored(Velmora &w, const QString &bookNo, bool reservation)
    {
        if (reservation)
            w.vlBooking->openBooking(bookNo);
        else
            w.vlBooking->openCheckin(bookNo);
    }
    // The buttons that would change the stay in the workflow's view.
    static QList<QPushButton *> changeButtons(VL_Booking *b, bool reservation)
    {
        if (reservation)
            return {b->B_Update, b->B_Cancel};
        return {b->B_Update, b->B_Ekstend, b->B_Payment, b->B_Cetak};
    }

private slots:
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("holds"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        programs = new ExternalProgramsRecorder;
    }
    void cleanupTestCase()
    {
        delete programs;
        delete db;
    }
    void init()
    {
        Clock::setNow(QDateTime());
        HoldStore::setExpirySeconds(120);
        QVERIFY(db->reset(true));
    }

    // ---- two desks, one stay -----------------------------------------------------------------------
    void theSecondDeskMayOnlyLookUntilTheFirstCloses_data()
    {
        QTest::addColumn<bool>("reservation");
        QTest::newRow("stay in the house") << false;
        QTest::newRow("reservation") << true;
    }
    void theSecondDeskMayOnlyLookUntilTheFirstCloses()
    {
        QFETCH(bool, reservation);
        const QString stay = stayOfStatus(reservation ? QStringLiteral("0") : QStringLiteral("4"));
        QVERIFY(!stay.isEmpty());
        Dialogs::Recorder rec;
        Velmora first, second;
        openDesk(first, QStringLiteral("FRONT-1"), QStringLiteral("Ayu"));
        openDesk(second, QStringLiteral("FRONT-2"), QStringLiteral("Budi"));

        openStored(first, stay, reservation);
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.texts().join('|')));
        QVERIFY(!first.vlBooking->isLookOnly());
        QCOMPARE(holdingWorkstation(stay), QStringLiteral("FRONT-1"));
        const qint64 lines = cartLines(stay);
        QVERIFY(lines > 0);

        // The second desk is told, in one sentence, which workstation and clerk have it since when.
        openStored(second, stay, reservation);
        VL_Booking *b = second.vlBooking;
        QCOMPARE(rec.shown.size(), 1);
        const QString told = rec.lastText();
        QCOMPARE(rec.shown.first().kind, Dialogs::Kind::Information);
        QVERIFY2(told.contains(QStringLiteral("workstation FRONT-1")) && told.contains(QStringLiteral("Ayu"))
                     && told.contains(QStringLiteral(" since ")) && told.contains(stay),
                 qPrintable(told));
        QVERIFY(b->isLookOnly());
        QCOMPARE(b->L_BookNo->text(), stay);
        QVERIFY(b->L_Hold->isVisibleTo(b));
        QCOMPARE(b->L_Hold->text(), told);
        // VELMORA_SCREENSHOTS=<folder> saves what the second desk sees.
        if (const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS")); !folder.isEmpty()) {
            QDir().mkpath(folder);
            second.resize(1366, 768);
            second.show();
            QApplication::processEvents();
            QVERIFY(second.grab().save(folder + (reservation ? QStringLiteral("/held-reservation.png")
                                                             : QStringLiteral("/held-stay.png"))));
        }
        for (QPushButton *button : changeButtons(b, reservation)) {
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
            QCOMPARE(button->toolTip(), told);
        }
        // A click on a disabled button changes nothing; the stay is shown with its rooms.
        TestScreens::click(b->B_Update);
        QCOMPARE(second.caption(), Caption::of(reservation ? Caption::BookedCheckIn : Caption::ViewCheckin));
        QVERIFY(b->Db_Room->item(0, 2) && !b->Db_Room->item(0, 2)->text().isEmpty());

        // Closing the look leaves the first desk's cart and hold alone.
        TestScreens::click(b->B_Close);
        QCOMPARE(cartLines(stay), lines);
        QCOMPARE(holdingWorkstation(stay), QStringLiteral("FRONT-1"));

        // The first desk closes: the stay is free, and the second desk's next opening may change it.
        TestScreens::click(first.vlBooking->B_Close);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM stay_hold WHERE booking_number = ?"), {stay}), qint64(0));
        rec.clear();
        second.bringToFront(second.vlBooking);
        openStored(second, stay, reservation);
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.texts().join('|')));
        QVERIFY(!b->isLookOnly());
        QVERIFY(b->L_Hold->isHidden());
        for (QPushButton *button : changeButtons(b, reservation))
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        QCOMPARE(holdingWorkstation(stay), QStringLiteral("FRONT-2"));
        // Signing out lets go of everything the desk held.
        second.Form_Load();
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM stay_hold")), qint64(0));
    }

    void aNewStayHoldsItsNumberUntilItIsLeft()
    {
        Dialogs::Recorder rec;
        Velmora w;
        openDesk(w, QStringLiteral("FRONT-1"), QStringLiteral("Ayu"));
        w.setMode(Caption::DirectCheckIn);
        w.vlBooking->Run_Checkin();
        const QString number = w.vlBooking->L_BookNo->text();
        QVERIFY(!number.isEmpty());
        QCOMPARE(holdingWorkstation(number), QStringLiteral("FRONT-1"));
        TestScreens::click(w.vlBooking->B_Close);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM stay_hold")), qint64(0));
        QVERIFY(rec.unexpectedQuestions.isEmpty());
    }

    // ---- the store on two connections ----------------------------------------------------------------
    void twoDesksTakingAtOnceGetItOnce()
    {
        const QString stay = stayOfStatus(QStringLiteral("4"));
        for (int round = 0; round < 5; ++round) {
            QVERIFY(db->exec(QStringLiteral("DELETE FROM stay_hold")));
            HoldStore::TakeResult a, b;
            std::latch ready(2);
            auto desk = [&](const QString &name, HoldStore::TakeResult &out) {
                {
                    QSqlDatabase c = Connection::openSeparate(name);
                    ready.arrive_and_wait();
                    out = HoldStore(c, {HoldDesk::newToken(), name, QStringLiteral("clerk")}).take(stay);
                    c.close();
                }
                QSqlDatabase::removeDatabase(name);
            };
            std::thread ta([&] { desk(QStringLiteral("desk-a"), a); });
            std::thread tb([&] { desk(QStringLiteral("desk-b"), b); });
            ta.join();
            tb.join();
            QCOMPARE(std::set<int>({int(a.outcome), int(b.outcome)}),
                     std::set<int>({int(HoldStore::Taken::Ours), int(HoldStore::Taken::Elsewhere)}));
            const HoldStore::TakeResult &loser = a.outcome == HoldStore::Taken::Elsewhere ? a : b;
            QCOMPARE(loser.holder.workstation, holdingWorkstation(stay));
            QVERIFY(loser.holder.since.isValid());
        }
    }

    void anExpiredHoldIsTakenOverWithItsCart()
    {
        // A dead desk was moving a stay in the house to room 102 (held "2", not stored) when it
        // stopped answering; its hold is older than the expiry.
        const QString stay = stayOfStatus(QStringLiteral("4"));
        QSqlDatabase c = Connection::openSeparate(QStringLiteral("takeover"));
        QVERIFY(c.isOpen());
        HoldStore dead(c, {HoldDesk::newToken(), QStringLiteral("DEAD"), QStringLiteral("Dewi")});
        QCOMPARE(dead.take(stay).outcome, HoldStore::Taken::Ours);
        QVERIFY(CartStore(c).copyStoredLines(stay) > 0);
        const QString storedRooms = db->text(QStringLiteral(
            "SELECT GROUP_CONCAT(A.status ORDER BY A.roomassignid) FROM booked_room R JOIN tbl_roomnofloorassign A "
            "ON A.roomassignid = R.raid WHERE R.bookedid = ?"), {stay});
        QVERIFY(db->exec(QStringLiteral("INSERT INTO booked_temp (booktempid, bookedid, raid, roomid, room_no) "
                                        "VALUES (9001, ?, '2', '1', '102')"), {stay}));
        QVERIFY(db->exec(QStringLiteral("UPDATE tbl_roomnofloorassign SET status = '2' WHERE roomassignid = 2")));

        HoldStore alive(c, {HoldDesk::newToken(), QStringLiteral("ALIVE"), QStringLiteral("Ayu")});
        QCOMPARE(alive.take(stay).outcome, HoldStore::Taken::Elsewhere);
        QVERIFY(db->exec(QStringLiteral("UPDATE stay_hold SET renewed_at = NOW() - INTERVAL 121 SECOND")));
        // Not renewed for longer than the expiry, by the server's clock: the desk is taken for dead.
        const HoldStore::TakeResult r = alive.take(stay);
        QCOMPARE(r.outcome, HoldStore::Taken::Ours);
        QVERIFY(r.tookOver);
        QCOMPARE(holdingWorkstation(stay), QStringLiteral("ALIVE"));
        QCOMPARE(cartLines(stay), qint64(0));
        QCOMPARE(status(QStringLiteral("102")), QStringLiteral("1"));
        // The stay's own rooms keep their status.
        QCOMPARE(db->text(QStringLiteral(
            "SELECT GROUP_CONCAT(A.status ORDER BY A.roomassignid) FROM booked_room R JOIN tbl_roomnofloorassign A "
            "ON A.roomassignid = R.raid WHERE R.bookedid = ?"), {stay}), storedRooms);
        // The dead desk's renewal no longer touches the stay.
        QCOMPARE(dead.renewAll(), 0);
        c.close();
    }

    // A dead desk's cart: its rooms go back to ready unless something else holds them; carts of
    // older programs (no hold row) stay as they are.
    void deadDesksCartsAreLetGo()
    {
        QSqlDatabase c = Connection::openSeparate(QStringLiteral("sweep"));
        QVERIFY(c.isOpen());
        HoldStore dead(c, {HoldDesk::newToken(), QStringLiteral("DEAD"), QStringLiteral("Dewi")});
        // Cart 90000001 (dead desk): rooms 102 and 103; 103 is also in cart 90000002 of a live desk.
        // Cart 90000003 has no hold row at all: room 105.
        QVERIFY(dead.takeNew(QStringLiteral("90000001")));
        HoldStore live(c, {HoldDesk::newToken(), QStringLiteral("LIVE"), QStringLiteral("Ayu")});
        QVERIFY(live.takeNew(QStringLiteral("90000002")));
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_temp (booktempid, bookedid, raid, roomid, room_no) VALUES "
            "(9001, '90000001', '2', '1', '102'), (9002, '90000001', '3', '1', '103'), "
            "(9003, '90000002', '3', '1', '103'), (9004, '90000003', '5', '1', '105')")));
        QVERIFY(db->exec(QStringLiteral("UPDATE tbl_roomnofloorassign SET status = '2' WHERE roomassignid IN (2,3,5)")));

        // The board shows who holds room 102, and refuses Ready while that desk is alive.
        RoomBoardStore board(c);
        Holder h = board.holderOf(QStringLiteral("2"));
        QVERIFY(h.ok && h.held && !h.expired);
        QCOMPARE(h.workstation, QStringLiteral("DEAD"));
        QCOMPARE(board.change(QStringLiteral("2"), QStringLiteral("2"), RoomBoardStore::Target::Ready),
                 RoomBoardStore::Outcome::Refused);
        QCOMPARE(dead.releaseExpired(10), 0);

        QVERIFY(db->exec(QStringLiteral("UPDATE stay_hold SET renewed_at = NOW() - INTERVAL 3 MINUTE WHERE desk = ?"),
                         {dead.desk().token}));
        h = board.holderOf(QStringLiteral("2"));
        QVERIFY(h.held && h.expired);
        // Ready on a room whose only holder is dead frees it (and the rest of that cart).
        QCOMPARE(board.change(QStringLiteral("2"), QStringLiteral("2"), RoomBoardStore::Target::Ready),
                 RoomBoardStore::Outcome::Changed);
        QCOMPARE(status(QStringLiteral("102")), QStringLiteral("1"));
        QCOMPARE(status(QStringLiteral("103")), QStringLiteral("2"));   // the live cart holds it
        QCOMPARE(cartLines(QStringLiteral("90000001")), qint64(0));
        QCOMPARE(cartLines(QStringLiteral("90000002")), qint64(1));
        QCOMPARE(cartLines(QStringLiteral("90000003")), qint64(1));
        QCOMPARE(status(QStringLiteral("105")), QStringLiteral("2"));
        QCOMPARE(board.change(QStringLiteral("5"), QStringLiteral("2"), RoomBoardStore::Target::Ready),
                 RoomBoardStore::Outcome::Refused);
        c.close();
    }

    // A beat that fires while a save repaints the window between its statements leaves the save's
    // transaction alone: nothing of the beat runs inside it, and the next beat does the work.
    void aBeatWaitsForASaveInProgress()
    {
        Velmora w;
        openDesk(w, QStringLiteral("FRONT-1"), QStringLiteral("Ayu"));
        QVERIFY(Connection::OpenConnection2());
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO stay_hold (booking_number, desk, workstation, clerk, taken_at, renewed_at) "
            "VALUES ('90000001', 'gone', 'FRONT-9', 'Dewi', NOW() - INTERVAL 1 HOUR, NOW() - INTERVAL 1 HOUR)")));
        QVERIFY(Sql::transaction(Connection::db2(), [&] {
            w.deskHolds->beat();
            return true;   // the save is stored
        }));
        // Nothing of the beat went in with the save.
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM stay_hold")), qint64(1));
        w.deskHolds->beat();
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM stay_hold")), qint64(0));
    }

    // ---- a desk killed while it holds a stay and a walk-in cart -----------------------------------
    void aKilledDeskLetsGoAfterTheExpiry()
    {
        const QString stay = stayOfStatus(QStringLiteral("4"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELMORA_CHILD_CONNECTION"), Connection::connectionString());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--holding-desk"), stay, QStringLiteral("5"), QStringLiteral("105")});
        QVERIFY(child.waitForStarted(10000));
        QByteArray said;
        for (int i = 0; i < 100 && !said.contains('\n'); ++i) {
            child.waitForReadyRead(100);
            said += child.readAllStandardOutput();
        }
        QVERIFY2(said.startsWith("ready "), said.constData());
        const QString walkIn = QString::fromLatin1(said.mid(6).trimmed());
        QCOMPARE(status(QStringLiteral("105")), QStringLiteral("2"));
        QCOMPARE(cartLines(walkIn), qint64(1));

        Dialogs::Recorder rec;
        Velmora w;
        openDesk(w, QStringLiteral("FRONT-1"), QStringLiteral("Ayu"));
        HoldStore::setExpirySeconds(2);
        openStored(w, stay, false);
        QVERIFY(w.vlBooking->isLookOnly());
        QVERIFY(rec.lastText().contains(QStringLiteral("workstation KILLED-DESK")));
        TestScreens::click(w.vlBooking->B_Close);

        // The room board names the desk that holds the walk-in's room, and Ready keeps it held.
        VL_StatusRoom *board = w.vlStatusRoom;
        w.vlHeader->setEnabled(true);
        w.vlHeader->B_Status_Click();
        const QModelIndexList found = board->model->match(board->model->index(0, 0), Qt::DisplayRole,
                                                          QStringLiteral("105"), 1, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        board->lvwData->scrollTo(found.first());
        const QPoint at = board->lvwData->visualRect(found.first()).center();
        QTest::mouseClick(board->lvwData->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(board->lvwData->viewport(), Qt::LeftButton, {}, at);
        QVERIFY2(board->L_Holder->isVisibleTo(board) && board->L_Holder->text().contains(QStringLiteral("KILLED-DESK")),
                 qPrintable(board->L_NoRoom->text() + QLatin1Char(' ') + board->L_Holder->text()));
        rec.clear();
        TestScreens::click(board->B_Ready);
        QCOMPARE(rec.lastText(), QStringLiteral("Room can't Change Status, Check Booking List or Check In List"));
        QCOMPARE(status(QStringLiteral("105")), QStringLiteral("2"));

        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        QElapsedTimer sinceKill;
        sinceKill.start();
        // Until the expiry has passed the dead desk still holds both.
        w.deskHolds->beat();
        QCOMPARE(status(QStringLiteral("105")), QStringLiteral("2"));

        // The heartbeat of the live desk lets the walk-in cart go once the hold has expired (by
        // the server's clock, to the second).
        for (int i = 0; i < 80 && status(QStringLiteral("105")) != QLatin1String("1"); ++i) {
            QTest::qWait(100);
            w.deskHolds->beat();
        }
        QCOMPARE(status(QStringLiteral("105")), QStringLiteral("1"));
        QCOMPARE(cartLines(walkIn), qint64(0));
        qInfo("rooms of the killed desk ready again %lld ms after the kill (expiry 2 s)", sinceKill.elapsed());

        // The stay opens on this desk to be changed.
        rec.clear();
        w.bringToFront(w.vlBooking);
        openStored(w, stay, false);
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.texts().join('|')));
        QVERIFY(!w.vlBooking->isLookOnly());
        QVERIFY(w.vlBooking->B_Update->isEnabled());
        QCOMPARE(holdingWorkstation(stay), QStringLiteral("FRONT-1"));
        QVERIFY(cartLines(stay) > 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--holding-desk") {
        QCoreApplication app(argc, argv);
        return holdingDesk(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QString::fromLocal8Bit(argv[4]));
    }
    QApplication app(argc, argv);
    TestHolds test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_holds.moc"
