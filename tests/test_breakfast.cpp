// The breakfast package screen through the real screen: the list and its search, adding,
// renaming and re-pricing a package, deleting one, and the messages of each; a package that
// stays or carts still name is kept.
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

class TestBreakfast : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

    static void show(Velmora &w)
    {
        Desk::showExposed(w);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.vlHeader->show();
        w.vlHeader->setEnabled(true);
        w.bringToFront(w.vlDashboard);
    }
    // The grid as rows of "No|ID|Pack Name|Price".
    static QStringList grid(VL_Add *a)
    {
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
        q.exec(QStringLiteral("SELECT idbreak, namapaket, harga FROM break_price ORDER BY idbreak"));
        while (q.next())
            out << q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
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
        QCOMPARE(grid(a), (QStringList{"1|1|Continental|30000", "2|2|Buffet|50000", "3|3|Nasi Goreng|35000"}));
        QStringList headings;
        for (int c = 0; c < 4; ++c)
            headings << a->Db_Checkin->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"No", "ID", "Pack Name", "Price"}));
        QVERIFY(a->Db_Checkin->isColumnHidden(1));
        QCOMPARE(a->Db_Checkin->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(a->Db_Checkin->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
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
        QTest::keyClicks(a->T_Price, QStringLiteral("6a5b000"));   // letters never reach the box
        QCOMPARE(a->T_Price->text(), QStringLiteral("65000"));
        QTest::keyClick(a->T_Price, Qt::Key_Return);
        QVERIFY(a->B_AddRoom->hasFocus());
        QTest::keyClick(a->B_AddRoom, Qt::Key_Return);   // Enter on the button saves
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Breakfast Sucess adding")});
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Information);
        QCOMPARE(packages().last(), QStringLiteral("4|Chef's \"Special\"|65000"));
        QCOMPARE(grid(a).last(), QStringLiteral("4|4|Chef's \"Special\"|65000"));
        QVERIFY(a->T_Name->text().isEmpty() && a->T_Price->text().isEmpty() && a->L_Id->text().isEmpty());
        QCOMPARE(w.caption(), Caption::of(Caption::AdditionalPrice));
        QVERIFY(!w.vlHeader->isEnabled());

        choose(a, QStringLiteral("Buffet"));
        QCOMPARE(a->L_Id->text(), QStringLiteral("2"));
        QCOMPARE(a->T_Name->text(), QStringLiteral("Buffet"));
        QCOMPARE(a->T_Price->text(), QStringLiteral("50000"));
        QVERIFY(!a->B_Hapus->isHidden());
        QVERIFY(a->T_Name->hasFocus());
        a->T_Name->setText(QStringLiteral("Grand Buffet"));
        a->T_Price->setText(QStringLiteral("55000"));
        TestScreens::click(a->B_AddRoom);
        QCOMPARE(dialogs.lastText(), QStringLiteral("Breakfast Sucess Update"));
        QCOMPARE(packages(), (QStringList{"1|Continental|30000", "2|Grand Buffet|55000", "3|Nasi Goreng|35000",
                                          "4|Chef's \"Special\"|65000"}));
        QVERIFY(a->B_Hapus->isHidden());
        QVERIFY(a->L_Id->text().isEmpty());

        // After the reopening the next save adds again.
        a->T_Name->setText(QStringLiteral("Kids"));
        a->T_Price->setText(QStringLiteral("20000"));
        TestScreens::click(a->B_AddRoom);
        QCOMPARE(packages().size(), 5);
    }

    void saveRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no name") << "" << "1000" << "Pack Name Can't be Empty" << "T_Name";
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

    // Deleting asks first; a package no stay or cart names goes, one they name stays with a
    // message that says why, one deleted elsewhere meanwhile gives the screen's own refusal.
    void deleting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("left");
        QTest::newRow("unused, yes") << "Continental" << true << "" << "Breakkfast Sucess Delete" << 2;
        QTest::newRow("unused, no") << "Continental" << false << "" << "" << 3;
        QTest::newRow("named by a stay") << "Buffet" << true << ""
            << "Breakkfast Can't be Delete: Buffet is still used by 1 room line(s) of bookings, stays or carts. "
               "Change its name or price instead." << 3;
        QTest::newRow("named by a cart") << "Nasi Goreng" << true << ""
            << "Breakkfast Can't be Delete: Nasi Goreng is still used by 1 room line(s) of bookings, stays or carts. "
               "Change its name or price instead." << 3;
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
        dialogs.answer(yes);
        TestScreens::click(a->B_Hapus);
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Question);
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Are you sure Delete Breakfast :  ") + name + QStringLiteral(" ?"));
        QCOMPARE(dialogs.shown.size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty())
            QCOMPARE(dialogs.lastText(), message);
        QCOMPARE(packages().size(), left);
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
        QVERIFY(db->exec(QStringLiteral("DELETE FROM break_price WHERE idbreak = 1")));
        a->T_Price->setText(QStringLiteral("31000"));
        TestScreens::click(a->B_AddRoom);
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("The breakfast package Continental no longer exists; nothing was saved.")});
        QCOMPARE(dialogs.shown[0].kind, Dialogs::Kind::Critical);
        QCOMPARE(packages(), (QStringList{"2|Buffet|50000", "3|Nasi Goreng|35000"}));
        QCOMPARE(grid(a), (QStringList{"1|2|Buffet|50000", "2|3|Nasi Goreng|35000"}));
    }

    // The search lists, as typed, the packages whose name or price contains the text.
    void searching_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("part of a name") << "oreng" << QStringList{"1|3|Nasi Goreng|35000"};
        QTest::newRow("any case") << "BUFF" << QStringList{"1|2|Buffet|50000"};
        QTest::newRow("price digits") << "300" << QStringList{"1|1|Continental|30000"};
        QTest::newRow("digits in several prices") << "000"
            << QStringList{"1|1|Continental|30000", "2|2|Buffet|50000", "3|3|Nasi Goreng|35000"};
        QTest::newRow("nothing") << "zzz" << QStringList{"|||"};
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
        for (QWidget *c : a->mainFrame()->findChildren<QWidget *>()) {
            if (!c->isVisible())
                continue;
            const QRect r(c->mapTo(&w, QPoint(0, 0)), c->size());
            QVERIFY2(window.contains(r), qPrintable(c->objectName() + QStringLiteral(" outside the window")));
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
        for (const SqlRows &row : {store->cartPackage(idBreak), store->invoicePackage(idBreak)}) {
            QVERIFY(row.ok);
            QCOMPARE(row.text(QStringLiteral("namapaket")), name);
            QCOMPARE(row.text(QStringLiteral("harga")), price);
        }
        // The typed list the package screen shows holds the same package.
        const BreakfastPackages all = store->allPackages();
        QVERIFY(all.ok);
        QCOMPARE(all.packages.size(), 3);
        const bool listed = std::any_of(all.packages.cbegin(), all.packages.cend(), [&](const BreakfastPackage &p) {
            return p.id == idBreak.trimmed() && p.name == name && p.price == price;
        });
        QCOMPARE(listed, !name.isEmpty());
    }
};

QTEST_MAIN(TestBreakfast)
#include "test_breakfast.moc"
