// The breakfast package screen through the real screen: the list and its search, adding,
// renaming and re-pricing a package, deleting one, and the messages of each. A package that
// stays and carts still name can be deleted too, and every screen and document that shows their
// room lines still shows them with the prices they were sold at; a move, a changed reservation
// line or an extension keeps charging that breakfast at its stored price.
#include "app/captions.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/connection.h"
#include "data/dialogs.h"
#include "lists/vl_dashboard.h"
#include "masterdata/breakfaststore.h"
#include "masterdata/vl_add.h"
#include "stay/cartstore.h"
#include "cards/vl_print.h"
#include "data/formatting.h"
#include "documents/invoiceworkbook.h"
#include "lists/stayliststore.h"
#include "stay/dropdown.h"
#include "stay/vl_booking.h"
#include "support/screens.h"
#include "support/hotelseed.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTest>

// Works the breakfast package screen (VL_Add) on a small seeded hotel, then rebuilds the demo
// hotel with historyWithDeletedPackages to check every place that lists room lines once their
// packages are deleted.
class TestBreakfast : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    static void show(Velmora &w)
    {
        // The window is shown and made active before any test acts, because the focus checks
        // (hasFocus, focusWidget) only hold in an active window.
        Desk::showExposed(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.vlHeader->show();
        w.vlHeader->setEnabled(true);
        // The header is shown, enabled and the dashboard put in front, the state from which a
        // clerk presses a bar button.
        w.bringToFront(w.vlDashboard);
    }
    // The grid as rows of "No|ID|Pack Name|Price".
    static QStringList grid(VL_Add *a)
    {
        // Reads every column, the hidden ID included, with missing items as empty cells, so the
        // blank row of an empty table comes out as "|||".
        QStringList rows;
        for (int r = 0; r < a->Db_Checkin->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < a->Db_Checkin->columnCount(); ++c) {
                const QTableWidgetItem *item = a->Db_Checkin->item(r, c);
                cells << (item ? item->text() : QString());
            }
            rows << cells.join('|');
        }
        return rows;
    }
    static void choose(VL_Add *a, const QString &name)
    {
        // Uses the first exact text match anywhere in the grid; the click then double-click on its
        // centre loads that package into the edit boxes, as the clerk does.
        const QList<QTableWidgetItem *> found = a->Db_Checkin->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        const QRect cell = a->Db_Checkin->visualItemRect(found.first());
        QTest::mouseClick(a->Db_Checkin->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(a->Db_Checkin->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList packages()
    {
        QStringList out;
        const QSqlDatabase admin = db->admin();
        QSqlQuery q(admin);
        // Rows come back in idbreak order as "id|name|price", compared whole against expected
        // lists.
        q.exec(QStringLiteral("SELECT idbreak, namapaket, harga FROM break_price ORDER BY idbreak"));
        while (q.next())
            out << q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
        return out;
    }

    // Every stored and cart line, column by column.
    QString roomLines()
    {
        QString out;
        // Both tables are read in booktempid order, each line's columns joined by '|' and each
        // line ended by ';', giving one string to compare before and after a change.
        for (const char *table : {"booked_room", "booked_temp"}) {
            QSqlQuery q(db->admin());
            // CONCAT_WS skips NULL columns, so a NULL column shows as a missing field and compares
            // equal as long as it stays NULL.
            q.exec(QStringLiteral("SELECT CONCAT_WS('|', booktempid, bookedid, raid, roomid, idbreak, room_no, "
                                  "price_room, price_break, total_price) FROM %1 ORDER BY booktempid")
                       .arg(QLatin1String(table)));
            while (q.next())
                out += q.value(0).toString() + ';';
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // The program's style is applied before any window exists, so the label widths checked
        // later match those the program lays out.
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("breakfast"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase() { delete db; }
    void init()
    {
        QVERIFY(db->reset(false));
        // Buffet is named by a stored stay's room line, Nasi Goreng by a cart line.
        QVERIFY(HotelSeed::seed(*db, {.standardTimes = false, .roomTypes = {{1, QStringLiteral("Deluxe"), 2, 500000}},
                                      .breakfasts = {{1, QStringLiteral("Continental"), QStringLiteral("30000")},
                                                     {2, QStringLiteral("Buffet"), QStringLiteral("50000")},
                                                     {3, QStringLiteral("Nasi Goreng"), QStringLiteral("35000")}}}));
        // Package 2 is named by a stored stay's room line and package 3 by a cart line in
        // booked_temp, while package 1 is named by nothing; the deleting rows depend on this
        // split.
        QVERIFY(db->runSql(QStringLiteral(
            "INSERT INTO booked_room (booktempid, bookedid, raid, roomid, idbreak, room_no, booking_number) VALUES"
            "  (1, '00000001', '1', '1', '2', '101', '00000001');"
            "INSERT INTO booked_temp (booktempid, bookedid, raid, roomid, idbreak, room_no, total_price) VALUES"
            "  (2, '00000002', '2', '1', '3', '102', '535000');")));
    }

    // The bar's button lists every package by number; the grid has its four centred columns
    // with the ID hidden, and nothing is chosen.
    void openingFromTheBar()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Add *a = w.vlAdd;
        TestScreens::click(w.vlHeader->B_Break);
        QCOMPARE(w.caption(), Caption::of(Caption::AdditionalPrice));
        QVERIFY(!w.vlHeader->isEnabled());
        QVERIFY(a->isVisibleTo(&w));
        // The first column is the running row number and the hidden second one the idbreak, equal
        // here only because ids 1 to 3 run in order.
        QCOMPARE(grid(a), (QStringList{"1|1|Continental|30000", "2|2|Buffet|50000", "3|3|Nasi Goreng|35000"}));
        QStringList headings;
        for (int c = 0; c < 4; ++c)
            headings << a->Db_Checkin->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"No", "ID", "Pack Name", "Price"}));
        QVERIFY(a->Db_Checkin->isColumnHidden(1));
        QCOMPARE(a->Db_Checkin->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(a->Db_Checkin->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        // The delete button stays hidden until a package is chosen.
        QVERIFY(a->B_Hapus->isHidden());
        QVERIFY(a->L_Id->text().isEmpty());
        QVERIFY(a->T_Name->hasFocus());

        TestScreens::click(a->B_Close);
        QCOMPARE(w.caption(), Caption::of(Caption::Dashboard));
        QVERIFY(w.vlHeader->isEnabled());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void emptyTableShowsOneEmptyRow()
    {
        // Emptying the room lines and the cart together with break_price leaves the screen nothing
        // to list.
        QVERIFY(db->runSql(QStringLiteral("DELETE FROM booked_room; DELETE FROM booked_temp; DELETE FROM break_price;")));
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        TestScreens::click(w.vlHeader->B_Break);
        QCOMPARE(grid(w.vlAdd), QStringList{QStringLiteral("|||")});
        // The empty row chooses nothing.
        w.vlAdd->Db_Checkin->setCurrentCell(0, 2);
        w.vlAdd->Db_Checkin_DblClick();
        QVERIFY(w.vlAdd->B_Hapus->isHidden());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Saving with nothing chosen adds a package; choosing one and saving changes it in place.
    // Quotes are stored as typed. Every save opens the screen afresh.
    void addThenChange()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Add *a = w.vlAdd;
        TestScreens::click(w.vlHeader->B_Break);
        QTest::keyClicks(a->T_Name, QStringLiteral("Chef's \"Special\""));
        // The box takes digits only, so "6a5b000" arrives as "65000".
        QTest::keyClicks(a->T_Price, QStringLiteral("6a5b000"));   // letters never reach the box
        QCOMPARE(a->T_Price->text(), QStringLiteral("65000"));
        // Enter in the price box moves focus to the save button, and Enter there saves.
        QTest::keyClick(a->T_Price, Qt::Key_Return);
        QVERIFY(a->B_AddRoom->hasFocus());
        QTest::keyClick(a->B_AddRoom, Qt::Key_Return);   // Enter on the button saves
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Breakfast Sucess adding")});
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        // The new package gets id 4, and both quotes are stored exactly as typed.
        QCOMPARE(packages().last(), QStringLiteral("4|Chef's \"Special\"|65000"));
        QCOMPARE(grid(a).last(), QStringLiteral("4|4|Chef's \"Special\"|65000"));
        // After a save the boxes and the chosen id are emptied while the screen stays open with
        // the header still disabled.
        QVERIFY(a->T_Name->text().isEmpty() && a->T_Price->text().isEmpty() && a->L_Id->text().isEmpty());
        QCOMPARE(w.caption(), Caption::of(Caption::AdditionalPrice));
        QVERIFY(!w.vlHeader->isEnabled());

        choose(a, QStringLiteral("Buffet"));
        // Choosing Buffet puts its id 2 in L_Id, which turns the next save into an update of that
        // row.
        QCOMPARE(a->L_Id->text(), QStringLiteral("2"));
        QCOMPARE(a->T_Name->text(), QStringLiteral("Buffet"));
        QCOMPARE(a->T_Price->text(), QStringLiteral("50000"));
        QVERIFY(!a->B_Hapus->isHidden());
        QVERIFY(a->T_Name->hasFocus());
        a->T_Name->setText(QStringLiteral("Grand Buffet"));
        a->T_Price->setText(QStringLiteral("55000"));
        TestScreens::click(a->B_AddRoom);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Breakfast Sucess Update"));
        // The update keeps id 2 and changes name and price in place; the other rows are unchanged.
        QCOMPARE(packages(), (QStringList{"1|Continental|30000", "2|Grand Buffet|55000", "3|Nasi Goreng|35000",
                                          "4|Chef's \"Special\"|65000"}));
        QVERIFY(a->B_Hapus->isHidden());
        QVERIFY(a->L_Id->text().isEmpty());

        // After the reopening the next save adds again.
        a->T_Name->setText(QStringLiteral("Kids"));
        a->T_Price->setText(QStringLiteral("20000"));
        TestScreens::click(a->B_AddRoom);
        // The update cleared L_Id, so this save adds a fifth package instead of changing Buffet
        // again.
        QCOMPARE(packages().size(), 5);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << "" << "1000" << "Pack Name Can't be Empty" << "T_Name";
        // A name of spaces alone is refused like an empty one.
        QTest::newRow("blank name") << "   " << "1000" << "Pack Name Can't be Empty" << "T_Name";
        QTest::newRow("no price") << "Tea" << "" << "Price Can't be Empty" << "T_Price";
    }
    void saveRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Add *a = w.vlAdd;
        TestScreens::click(w.vlHeader->B_Break);
        // Continental is chosen first so a refusal must leave it unchanged in the table and still
        // chosen, with focus moved to the box at fault.
        choose(a, QStringLiteral("Continental"));
        a->T_Name->setText(name);
        a->T_Price->setText(price);
        TestScreens::click(a->B_AddRoom);
        QCOMPARE(dialogs.texts(), QStringList{message});
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
        QCOMPARE(packages().first(), QStringLiteral("1|Continental|30000"));
        QCOMPARE(packages().size(), 3);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(a->L_Id->text(), QStringLiteral("1"));
    }

    // Deleting asks first; a package goes whether or not stays or carts name it, and their room
    // lines stay exactly as they were; one deleted elsewhere meanwhile gives the screen's own
    // refusal.
    void deleting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("left");
        QTest::newRow("unused, yes") << "Continental" << true << "" << "Breakkfast Sucess Delete" << 2;
        // Answering no shows only the question and deletes nothing, leaving all three packages.
        QTest::newRow("unused, no") << "Continental" << false << "" << "" << 3;
        // Buffet is named by a stored room line and Nasi Goreng by a cart line; both are still
        // deleted.
        QTest::newRow("named by a stay") << "Buffet" << true << "" << "Breakkfast Sucess Delete" << 2;
        QTest::newRow("named by a cart") << "Nasi Goreng" << true << "" << "Breakkfast Sucess Delete" << 2;
        // The package is removed after it is chosen and before the delete is confirmed; two remain
        // because of that outside delete, and the screen gives its refusal.
        QTest::newRow("deleted elsewhere") << "Continental" << true << "DELETE FROM break_price WHERE idbreak = 1"
            << "Breakkfast Can't be Delete" << 2;
    }
    void deleting()
    {
        QFETCH(QString, name);
        QFETCH(bool, yes);
        QFETCH(QString, meanwhile);
        QFETCH(QString, message);
        QFETCH(int, left);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Add *a = w.vlAdd;
        TestScreens::click(w.vlHeader->B_Break);
        choose(a, name);
        if (!meanwhile.isEmpty())
            QVERIFY(db->exec(meanwhile));
        // The room lines are taken after the outside statement, so the comparison covers the
        // screen's delete alone.
        const QString lines = roomLines();
        dialogs.answer(yes);
        TestScreens::click(a->B_Hapus);
        QCOMPARE(roomLines(), lines);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Question);
        // The question text has two spaces after the colon.
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Are you sure Delete Breakfast :  ") + name + QStringLiteral(" ?"));
        QCOMPARE(dialogs.shown.size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty())
            QCOMPARE(dialogs.lastText(), message);
        QCOMPARE(packages().size(), left);
        // Only the success message counts as gone: in the "deleted elsewhere" row the grid still
        // lists Continental and it stays chosen.
        const bool gone = message == QLatin1String("Breakkfast Sucess Delete");
        QCOMPARE(a->Db_Checkin->findItems(name, Qt::MatchExactly).isEmpty(), gone);
        // Deleted: the screen opens afresh. Otherwise the package stays chosen.
        QCOMPARE(a->L_Id->text().isEmpty(), gone);
        QVERIFY(a->T_Name->hasFocus());
    }

    // A save of a package that another workstation deleted meanwhile saves nothing and says so.
    void changingAPackageDeletedElsewhere()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Add *a = w.vlAdd;
        TestScreens::click(w.vlHeader->B_Break);
        choose(a, QStringLiteral("Continental"));
        // Continental is deleted behind the screen after it was chosen, so the save of its new
        // price has no row to update.
        QVERIFY(db->exec(QStringLiteral("DELETE FROM break_price WHERE idbreak = 1")));
        a->T_Price->setText(QStringLiteral("31000"));
        TestScreens::click(a->B_AddRoom);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("The breakfast package Continental no longer exists; nothing was saved.")});
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
        QCOMPARE(packages(), (QStringList{"2|Buffet|50000", "3|Nasi Goreng|35000"}));
        // The grid is reloaded afterwards, renumbering Buffet and Nasi Goreng as rows 1 and 2
        // while their ids stay 2 and 3.
        QCOMPARE(grid(a), (QStringList{"1|2|Buffet|50000", "2|3|Nasi Goreng|35000"}));
    }

    // The search lists, as typed, the packages whose name or price contains the text.
    void searching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("part of a name") << "oreng" << QStringList{"1|3|Nasi Goreng|35000"};
        QTest::newRow("any case") << "BUFF" << QStringList{"1|2|Buffet|50000"};
        // "300" is in 30000 only, not in 35000 or 50000.
        QTest::newRow("price digits") << "300" << QStringList{"1|1|Continental|30000"};
        QTest::newRow("digits in several prices") << "000"
            << QStringList{"1|1|Continental|30000", "2|2|Buffet|50000", "3|3|Nasi Goreng|35000"};
        QTest::newRow("nothing") << "zzz" << QStringList{"|||"};
        // A quote finds nothing and raises no message; only the blank row is left.
        QTest::newRow("a quote") << "'" << QStringList{"|||"};
    }
    void searching()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, listed);
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Add *a = w.vlAdd;
        TestScreens::click(w.vlHeader->B_Break);
        // The list filters as each character is typed, with no Enter; clearing the box brings all
        // three rows back.
        QTest::keyClicks(a->T_Cari, text);
        QCOMPARE(grid(a), listed);
        a->T_Cari->clear();
        QCOMPARE(grid(a).size(), 3);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Readable at the smallest supported screen; VELMORA_SCREENSHOTS=<folder> saves the picture.
    void looksRightAt1366x768()
    {
        Dialogs::Recorder dialogs;
        Velmora w;
        show(w);
        VL_Add *a = w.vlAdd;
        TestScreens::click(w.vlHeader->B_Break);
        choose(a, QStringLiteral("Buffet"));
        QApplication::processEvents();
        const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(w.grab().save(folder + QStringLiteral("/breakfast.png")));
        }
        const QRect window(QPoint(0, 0), w.size());
        // Each visible child of the screen's frame must lie wholly inside the window.
        for (QWidget *c : a->mainFrame()->findChildren<QWidget *>()) {
            if (!c->isVisible())
                continue;
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            QVERIFY2(window.contains(r), qPrintable(c->objectName() + QStringLiteral(" outside the window")));
            // Each non-wrapping label with text must be at least as wide as its size hint, so its
            // text is not cut.
            if (auto *l = qobject_cast<QLabel *>(c); l && !l->text().isEmpty() && !l->wordWrap())
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->objectName() + ": " + l->text()));
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A package removed behind the program's back (another program sharing the database): the
    // cart still lists its line, by room type alone.
    void aCartLineWhosePackageIsGone()
    {
        QVERIFY(db->exec(QStringLiteral("DELETE FROM break_price WHERE idbreak = 3")));
        QVERIFY(Connection::OpenConnection2());
        const CartPage page = CartStore(Connection::db2()).page(QStringLiteral("00000002"), QString(), 1, 6);
        QVERIFY(page.ok);
        QCOMPARE(page.rows.size(), 1);
        // With the package gone the description falls back to the room type of roomid 1, Deluxe,
        // and the room number is unchanged.
        QCOMPARE(page.rows[0].description(), QStringLiteral("Deluxe"));
        QCOMPARE(page.rows[0].roomNo, QStringLiteral("102"));
    }

    // Every other part of the program reads a package through the store: the name beside a room
    // line (blank or unknown numbers name nothing) and the row the cart and the invoice price with.
    void packageReadsForOtherScreens_data()
    {
        QTest::addColumn<QString>("idBreak");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::newRow("a package") << "2" << "Buffet" << "50000";
        // A number of spaces alone, 0 and 99 all name no package, giving empty name and price from
        // every read.
        QTest::newRow("blank number") << "  " << "" << "";
        QTest::newRow("no package") << "0" << "" << "";
        QTest::newRow("number of no package") << "99" << "" << "";
    }
    void packageReadsForOtherScreens()
    {
        QFETCH(QString, idBreak);
        QFETCH(QString, name);
        QFETCH(QString, price);
        const std::optional<BreakfastStore> store = BreakfastStore::open();
        QVERIFY(store);
        QCOMPARE(store->packageName(idBreak), name);
        // The cart and the invoice each get their own read, and both must agree with packageName.
        for (const SqlRows &row : {store->cartPackage(idBreak), store->invoicePackage(idBreak)}) {
            QVERIFY(row.ok);
            QCOMPARE(row.text(QStringLiteral("namapaket")), name);
            QCOMPARE(row.text(QStringLiteral("harga")), price);
        }
        // The typed list the package screen shows holds the same package.
        const BreakfastPackages all = store->allPackages();
        QVERIFY(all.ok);
        QCOMPARE(all.packages.size(), 3);
        // allPackages is matched against the trimmed id; exactly the rows whose name was found are
        // listed, and none for the empty ones.
        const bool listed = std::any_of(all.packages.cbegin(), all.packages.cend(), [&](const BreakfastPackage &p) {
            return p.id == idBreak.trimmed() && p.name == name && p.price == price;
        });
        QCOMPARE(listed, !name.isEmpty());
    }

    // ---- packages deleted while stays use them ------------------------------------------------

    // The demo hotel with breakfast on some of its room lines, then packages 2 and 3 deleted as the
    // package screen deletes them:
    //   00000003 in the house: 206 Superior with Continental (1, kept) 2 x (600000 + 75000);
    //            302 Deluxe with Full Buffet (3, deleted) 2 x (850000 + 150000);
    //   00000006 a reservation: 208 Superior with Indonesian (2, deleted) 2 x (600000 + 90000);
    //   00000009 checked out and paid, with its invoice: 104 Standard with Indonesian, 1 x (450000 + 90000).
    // storedBreakfastOf208 replaces the reservation's stored breakfast price (an older line may
    // hold none).
    void historyWithDeletedPackages(const QString &storedBreakfastOf208 = QStringLiteral("90000"))
    {
        QVERIFY(db->reset(true));
        QVERIFY(db->exec(QStringLiteral(
            "UPDATE booked_room SET idbreak = CASE booktempid WHEN 3 THEN '1' WHEN 4 THEN '3' ELSE '2' END, "
            "price_break = CASE booktempid WHEN 3 THEN '75000' WHEN 4 THEN '150000' WHEN 7 THEN ? ELSE '90000' END, "
            "total_price = CASE booktempid WHEN 3 THEN '1350000' WHEN 4 THEN '2000000' WHEN 7 THEN '1380000' "
            "ELSE '540000' END WHERE booktempid IN (3, 4, 7, 10)"), {storedBreakfastOf208}));
        // The header rows are brought in line: booking 3's roomrate lists its two line totals and
        // its total is their sum, 1350000 + 2000000 = 3350000.
        QVERIFY(db->runSql(QStringLiteral(
            "UPDATE booked_info SET roomrate = '1350000,2000000', total_price = '3350000' WHERE bookedid = 3;"
            "UPDATE booked_info SET roomrate = '1380000', total_price = '1380000' WHERE bookedid = 6;"
            "UPDATE booked_info SET roomrate = '540000', total_price = '540000', paid_amount = '540000' WHERE bookedid = 9;"
            "UPDATE tbl_guestpayments SET paymentamount = '540000' WHERE bookedid = 9;")));
        const QString lines = roomLines();
        const std::optional<BreakfastStore> store = BreakfastStore::open();
        QVERIFY(store);
        // Packages 2 and 3 are removed through the store, as the package screen removes them, and
        // each must report Deleted.
        for (const char *id : {"2", "3"})
            QVERIFY(store->remove(QString::fromLatin1(id)) == BreakfastStore::Removal::Deleted);
        QCOMPARE(db->number(QStringLiteral("SELECT COUNT(*) FROM break_price")), qint64(1));
        // Only Continental is left, and the room lines must read exactly as before the deletes.
        QCOMPARE(roomLines(), lines);
    }
    static void openStored(VL_Booking *b, const QString &bookNo, bool reservation)
    {
        // The loader is given nothing but L_BookNo, so the number is set after Run_Kosong and
        // before Run_BookingList or Run_CheckinList.
        b->Run_Kosong();
        b->L_BookNo->setText(bookNo);
        if (reservation)
            b->Run_BookingList();
        else
            b->Run_CheckinList();
    }
    static int gridRowOfKey(VL_Booking *b, qint64 key)
    {
        // Column 5 holds the line's booktempid key; -1 means the key is not in the grid.
        for (int r = 0; r < b->Db_Room->rowCount(); ++r) {
            if (QTableWidgetItem *i = b->Db_Room->item(r, 5); i && i->text() == QString::number(key))
                return r;
        }
        return -1;
    }
    static QString cell(const QTableWidget *grid, int row, int col)
    {
        const QTableWidgetItem *i = grid->item(row, col);
        return i ? i->text() : QString();
    }
    // A grid's rows as the columns given, joined by '|'.
    static QStringList rowsOf(const QTableWidget *grid, std::initializer_list<int> columns)
    {
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << cell(grid, r, c);
            rows << cells.join('|');
        }
        return rows;
    }
    void saveScreenshot(QWidget &w, const QString &name)
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        // Screenshots are only taken when VELMORA_SCREENSHOTS names a folder.
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // Pending events are processed first so the picture shows the screen after its last
        // repaint.
        QApplication::processEvents();
        QVERIFY(w.grab().save(folder + '/' + name + QStringLiteral(".png")));
    }

    // Each place that shows the room lines of a stay, after their packages were deleted: every line
    // is there with its stored price; a deleted package is named nowhere (the room type alone on
    // the lists, an empty description on the invoice), a kept one still is.
    void deletedPackagesLeaveEveryLineShown_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("bookNo");
        QTest::addColumn<QStringList>("shown");
        // The 302 line shows only "Deluxe" because its package 3 was deleted, while 206 keeps the
        // name of the kept Continental package.
        QTest::newRow("stay screen, in the house") << "stay" << "00000003"
            << QStringList{"Deluxe|302|Rp 2,000,000.00", "Superior - Continental Breakfast|206|Rp 1,350,000.00",
                           "total Rp 3,350,000.00"};
        QTest::newRow("stay screen, reservation") << "reservation" << "00000006"
            << QStringList{"Superior|208|Rp 1,380,000.00", "total Rp 1,380,000.00"};
        QTest::newRow("registration card, in the house") << "card" << "00000003"
            << QStringList{"Deluxe|302|2|1|Rp 2,000,000.00", "Superior - Continental Breakfast|206|2|0|Rp 1,350,000.00"};
        QTest::newRow("registration card, checked out") << "card" << "00000009"
            << QStringList{"Standard|104|2|0|Rp 540,000.00"};
        // On the invoice a deleted package leaves an empty description, while its price, quantity
        // and sum stay as stored.
        QTest::newRow("invoice, in the house") << "invoice" << "00000003"
            << QStringList{"Superior - Continental Breakfast|Rp 1,350,000.00|1Room|Rp 1,350,000.00",
                           "|Rp 2,000,000.00|1Room|Rp 2,000,000.00", "total 3350000 paid 1500000"};
        QTest::newRow("invoice, checked out") << "invoice" << "00000009"
            << QStringList{"|Rp 540,000.00|1Room|Rp 540,000.00", "total 540000 paid 540000"};
        // The dashboard's room numbers come with spaces removed, "206,302", and the stay total is
        // the stored 3350000.
        QTest::newRow("dashboard") << "dashboard" << "00000003" << QStringList{"00000003|206,302|3350000"};
        QTest::newRow("booking list") << "bookinglist" << "00000006" << QStringList{"00000006|208|1380000"};
    }
    void deletedPackagesLeaveEveryLineShown()
    {
        QFETCH(QString, place);
        QFETCH(QString, bookNo);
        QFETCH(QStringList, shown);
        historyWithDeletedPackages();
        // The helper's QVERIFY returns only from the helper, so the test stops here rather than
        // checking a history that was never fully built.
        if (QTest::currentTestFailed())
            return;
        Dialogs::Recorder dialogs;
        QStringList got;
        if (place == QLatin1String("stay") || place == QLatin1String("reservation")) {
            Velmora w;
            Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
            VL_Booking *b = w.vlBooking;
            openStored(b, bookNo, place == QLatin1String("reservation"));
            got = rowsOf(b->Db_Room, {1, 2, 3});
            got << QStringLiteral("total ") + b->T_TotNom->text();
            saveScreenshot(w, QStringLiteral("deleted-package-") + place);
        } else if (place == QLatin1String("card")) {
            Velmora w;
            Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
            // The in-house stay reaches the card through the stay screen's print action; the
            // checked-out one is shown straight by showStay.
            if (bookNo == QLatin1String("00000003")) {
                // After the stay's print button, as the clerk reaches it.
                openStored(w.vlBooking, bookNo, false);
                w.vlBooking->Print_Payment();
            } else {
                w.vlPrint->showStay(bookNo, QStringLiteral("Mr Andi Wijaya"), QString(), QString(),
                                    QStringLiteral("Rp 540,000.00"));
            }
            QVERIFY(w.vlPrint->isVisible());
            // The card must take the stay screen's whole working area.
            QCOMPARE(w.vlPrint->geometry(), w.vlBooking->geometry());   // the whole working area, not a sliver
            QCOMPARE(w.vlPrint->L_Book->text(), bookNo);
            got = rowsOf(w.vlPrint->Db_Room, {1, 2, 3, 4, 5});
            saveScreenshot(w, QStringLiteral("deleted-package-card-") + bookNo);
        } else if (place == QLatin1String("invoice")) {
            // The invoice and the two lists are read through their stores on a second connection,
            // with no screen.
            QVERIFY(Connection::OpenConnection2());
            const InvoiceWorkbook::Data d = InvoiceWorkbook::load(Connection::db2(), bookNo);
            QVERIFY2(d.ok, qPrintable(d.error));
            QVERIFY(d.hasHeader && d.hasTotals);
            for (const InvoiceWorkbook::RoomGroup &g : d.rooms)
                got << QStringList{g.description, g.price, g.qty, g.sum}.join('|');
            got << QStringLiteral("total %1 paid %2").arg(qint64(d.total)).arg(qint64(d.paid));
        } else {
            QVERIFY(Connection::OpenConnection2());
            const StayListStore list(place == QLatin1String("dashboard") ? PagedListSpec::dashboard()
                                                                         : PagedListSpec::bookingList());
            const StayPage page = list.search(bookNo, 1, 10);
            QVERIFY2(page.outcome == StayPage::Outcome::Loaded, qPrintable(page.error));
            for (const ListedStay &stay : page.stays)
                got << QStringList{stay.bookingNumber, QString(stay.roomNumbers).remove(' '), stay.totalPrice}.join('|');
        }
        QCOMPARE(got, shown);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }

    // A line whose package was deleted keeps that breakfast at its stored price through a move, an
    // extension by days or by hours and a changed reservation line, asking nothing about breakfast;
    // only a line that never stored its breakfast price leaves the choice to the clerk.
    void changesKeepTheStoredBreakfast_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("storedBreakfast");   // of the reservation's line
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("storedAfter");       // raid|room_no|idbreak|price_break|total_price
        QTest::newRow("move") << "move" << "90000"
            << QStringList{"Are You Sure Room No. 302 Move to 301 ?", "Room Successfully Move to New Room", "Move Room Success"}
            << "17|301|3|150000|2000000";
        // Two more days double the stay to 4 nights, 4 x 1000000 = 4000000, still with breakfast
        // at 150000.
        QTest::newRow("extension by 2 days") << "days" << "90000"
            << QStringList{"Are You Sure Room No. 302 Ekstend Room 2Days ?", "Room Ekstend Successfully to 2Days",
                           "Are Ekstend Room ?", "ekstend Room Success"}
            << "18|302|3|150000|4000000";
        // Two more hours add 100000 to the 2000000, again with no breakfast question.
        QTest::newRow("extension by 2 hours") << "hours" << "90000"
            << QStringList{"Are You Sure Room No. 302 Ekstend Room 2Hours ?", "Room Ekstend Successfully to 2Hours",
                           "Are Ekstend Room ?", "ekstend Room Success"}
            << "18|302|3|150000|2100000";
        // The reservation line moves from 208 to 202 (raid 10) and keeps package 2 at 90000 and
        // its total of 1380000.
        QTest::newRow("reservation line to another room") << "reservation" << "90000"
            << QStringList{"Are You Sure Room No. 208 Move to 202 ?", "Room Successfully Update Booking List",
                           "Are Update Booking Data ?", "Update Booking Success"}
            << "10|202|2|90000|1380000";
        // With no stored breakfast price the clerk is asked whether to go on without breakfast;
        // after yes the line stores package 0, an empty price and 2 x 600000 = 1200000.
        QTest::newRow("reservation line without a stored breakfast price") << "reservation" << ""
            << QStringList{"Are you Sure Customer Check In without Breakfast??", "Are You Sure Room No. 208 Move to 202 ?",
                           "Room Successfully Update Booking List", "Are Update Booking Data ?", "Update Booking Success"}
            << "10|202|0||1200000";
    }
    void changesKeepTheStoredBreakfast()
    {
        QFETCH(QString, change);
        QFETCH(QString, storedBreakfast);
        QFETCH(QStringList, asked);
        QFETCH(QString, storedAfter);
        historyWithDeletedPackages(storedBreakfast);
        if (QTest::currentTestFailed())
            return;
        const bool reservation = change == QLatin1String("reservation");
        // Key 7 is the reservation's 208 line and key 4 the in-house 302 line.
        const qint64 key = reservation ? 7 : 4;
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        openStored(b, reservation ? QStringLiteral("00000006") : QStringLiteral("00000003"), reservation);
        const bool extension = change == QLatin1String("days") || change == QLatin1String("hours");
        if (extension) {
            TestScreens::click(b->B_Ekstend);
            QVERIFY(w.isMode(Caption::ExtendRooms));
            // The dropdown handler runs first, then the unit is set and the click handler runs, as
            // when the clerk picks Days or Hours.
            b->T_Day_DropDown();
            b->T_Day->setCurrentIndex(b->T_Day->findText(change == QLatin1String("days") ? "Days" : "Hours"));
            b->T_Day_Click();
            b->Sel_Eks->setValue(2);
            TestScreens::click(b->B_Ref);
        } else {
            TestScreens::click(b->B_Update);
        }
        // Double-clicking the line loads it into the edit boxes, where the deleted package shows
        // as no longer offered at its stored price.
        b->Db_Room_DblClick(gridRowOfKey(b, key));
        // The line shows what it was sold with: the breakfast as no longer offered, at its price.
        const QString price = reservation ? storedBreakfast : QStringLiteral("150000");
        // A line that never stored its price shows nothing in either box.
        QCOMPARE(b->T_Service->currentText(), price.isEmpty() ? QString() : QStringLiteral("Package no longer offered"));
        QCOMPARE(b->T_BreakPrice->text(), price);
        saveScreenshot(w, QStringLiteral("deleted-package-line-") + change);
        dialogs.clear();
        // Answers are queued before the click that raises each question, in the order the
        // questions come.
        if (change == QLatin1String("move")) {
            b->takePickedRoom(QStringLiteral("301"), QStringLiteral("17"));   // from the room status board
            dialogs.answer(true);
            TestScreens::click(b->B_RefRoom);
            TestScreens::click(b->B_Save);
        } else if (reservation) {
            b->takePickedRoom(QStringLiteral("202"), QStringLiteral("10"));
            // The extra yes answers the question about going on without breakfast, which comes
            // before the move question.
            if (storedBreakfast.isEmpty())
                dialogs.answer(true);   // on without breakfast
            dialogs.answer(true);
            TestScreens::click(b->B_RefRoom);
            dialogs.answer(true);
            TestScreens::click(b->B_Save);
        } else {
            dialogs.answer(true);
            TestScreens::click(b->B_RefRoom);
            Desk::pay(b, "Cash Payment", b->T_TotNom->text());
            QVERIFY(b->Fr_BCheckin->isVisible());
            dialogs.answer(true);
            TestScreens::click(b->B_CheckIn);
        }
        QCOMPARE(dialogs.texts(), asked);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
        // COALESCE turns a NULL price into an empty field, since CONCAT_WS would drop the NULL and
        // shift every later column.
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT_WS('|', raid, room_no, idbreak, COALESCE(price_break, ''), total_price) "
                                         "FROM booked_room WHERE booktempid = ?"), {key}),
                 storedAfter);
        // The other stored lines are untouched.
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT_WS('|', idbreak, price_break, total_price) FROM booked_room "
                                         "WHERE booktempid = 3")), QStringLiteral("1|75000|1350000"));
    }

    // A walk-in whose cart line's package another desk deletes before the check-in is saved: the
    // guest was sold the room with that breakfast, so the check-in stores the line as priced (its
    // package key, breakfast price and total) and every list shows it by its room type alone.
    void walkInWhosePackageIsDeletedMeanwhile()
    {
        QVERIFY(db->reset(true));
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::openStayScreenAs(w, QStringLiteral("Budi"), Desk::Role::Clerk);
        VL_Booking *b = w.vlBooking;
        // A walk-in starts in DirectCheckIn mode, and Run_Checkin gives it a fresh booking number.
        w.setMode(Caption::DirectCheckIn);
        b->Run_Checkin();
        const QString bookNo = b->L_BookNo->text();
        b->L_CustId->setText(QStringLiteral("7"));
        b->T_Name->setText(QStringLiteral("Ms Dewi Anggraini"));
        // B_Ref works out the nights in L_Hari, which the expected total then uses.
        TestScreens::click(b->B_Ref);
        const int nights = b->L_Hari->text().toInt();
        QVERIFY(nights > 0);
        b->T_TypeR->setOnly(QStringLiteral("Deluxe"), 3);
        b->L_RoomId->setText(QStringLiteral("3"));
        b->T_NoR->setOnly(QStringLiteral("301"), 17);
        b->T_NoR_Click();
        b->T_Service_DropDown();
        // Full Buffet Breakfast is package 3; on Deluxe 301 it brings the line to 1000000 a night.
        b->T_Service->setCurrentIndex(b->T_Service->findText(QStringLiteral("Full Buffet Breakfast")));
        b->T_Service_Click();
        TestScreens::click(b->B_RefRoom);
        // Two nights, for instance, give 2000000.
        const QString total = QString::number(qint64(nights) * 1000000);
        QCOMPARE(MoneyToNumberText(b->T_TotalR->text()), total);
        dialogs.answer(true);
        TestScreens::click(b->B_AddRoom);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Room Added Success"));

        // Another desk deletes the package.
        QVERIFY(BreakfastStore(db->admin()).remove(QStringLiteral("3")) == BreakfastStore::Removal::Deleted);
        // Panggil_Room reloads the cart: the line is named by its room type alone but keeps its
        // full price.
        b->Panggil_Room();
        QCOMPARE(rowsOf(b->Db_Room, {1, 2}), QStringList{"Deluxe|301"});
        QCOMPARE(MoneyToNumberText(cell(b->Db_Room, 0, 3)), total);

        Desk::pay(b, "Cash Payment", b->T_TotNom->text());
        QCOMPARE(MoneyToNumberText(b->T_TotNom->text()), total);
        QVERIFY(b->Fr_BCheckin->isVisible());
        dialogs.clear();
        TestScreens::click(b->B_CheckIn);
        QCOMPARE(dialogs.texts(), QStringList{"Direct Check In Sucess"});
        // The check-in still stores package 3 at 150000 and the line total, and the header's
        // roomrate and total are that same figure.
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT_WS('|', room_no, idbreak, price_break, total_price) FROM booked_room "
                                         "WHERE bookedid = ?"), {bookNo}),
                 QStringLiteral("301|3|150000|") + total);
        QCOMPARE(db->text(QStringLiteral("SELECT CONCAT_WS('|', roomrate, total_price) FROM booked_info "
                                         "WHERE booking_number = ?"), {bookNo}),
                 total + '|' + total);
        // The card shown after the check-in lists the line by room type and room, with the same
        // total.
        QVERIFY(w.vlPrint->isVisible());
        QCOMPARE(rowsOf(w.vlPrint->Db_Room, {1, 2}), QStringList{"Deluxe|301"});
        QCOMPARE(MoneyToNumberText(cell(w.vlPrint->Db_Room, 0, 5)), total);
        QVERIFY(dialogs.unexpectedQuestions.isEmpty());
    }
};

// Creates the QApplication and runs every private slot, with init before each test function and
// data rows fed from the matching _data slots.
QTEST_MAIN(TestBreakfast)
#include "test_breakfast.moc"
