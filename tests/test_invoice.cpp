// The invoice workbook as another program reads it: the .xlsx the program writes for a stay of
// one room and for a stay of several rooms (grouped by type and package, with a discount and a
// service charge) and for a stay without a payment, read back with openpyxl and compared cell by
// cell with a table of what the invoice must show.
#include "data/connection.h"
#include "documents/invoiceworkbook.h"
#include "support/testdb.h"
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One expectation: a cell and some of its properties as "field=value" pairs separated by ';'.
struct Cell {
    // The cell's address, such as "B15", the key used to look it up in the reader's "cells"
    // object.
    QString cell;
    // Pairs such as "bold=true;v=". A field with nothing after '=' expects an empty or absent
    // property, because asText turns null and undefined into an empty string.
    QString expect;
};

// Debian's interpreter, which has the python3-openpyxl package, before any other on the path.
QString python()
{
    // An absolute interpreter path is used when it exists; otherwise python3 is looked up on PATH.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// Turns a property the reader emitted into the text the expectations use. Numbers get 12
// significant digits, so 900000 reads "900000" and not "9e+05"; null and undefined become empty.
QString asText(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 12);
    if (v.isNull() || v.isUndefined())
        return QString();
    return v.toString();
}

// The column width the workbook records for a width in characters (the program adds the
// cell padding of five pixels, as the spreadsheet program does).
double recorded(double characters)
{
    // The width in characters becomes whole pixels, with five added, and then becomes characters
    // again, rounded down to 1/256. For 15: int(105.5) = 105, plus 5 is 110 px; 110 / 7 * 256 =
    // 4022.86, floored to 4022, divided by 256 is 15.7109375.
    const int px = int(characters * 7 + 0.5) + 5;
    return std::floor(px / 7.0 * 256) / 256;
}

}

// Each test writes one booking's invoice into a temporary folder, reads it back with
// tests/support/read_xlsx.py, which prints JSON, and compares the sheet's page setup, widths,
// heights, merges, images and cells with the tables below.
class TestInvoice : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;
    // Every workbook is written here, and the folder goes away with the test object.
    QTemporaryDir out;

    // Load and write errors only raise a warning, so a failed step shows up as an empty or wrong
    // object. QJsonDocument::fromJson on unreadable output gives an empty object, which is why
    // each caller checks !sheet.isEmpty().
    QJsonObject readBack(const QString &bookingNo, const QString &logo = QString())
    {
        InvoiceWorkbook::Options o;
        o.bookingNo = bookingNo;
        o.frontDesk = QStringLiteral("Ayu");
        // The default logo is the project's asset; stayWithoutAPayment passes a path that does not
        // exist to get a sheet with no images.
        o.logoPath = logo.isEmpty() ? TestDatabase::sourceDir() + QStringLiteral("/assets/Velmora.PNG") : logo;
        o.outputFolder = out.path();
        // A fixed today keeps the footer's date at "12 December 2026" on any day the tests run.
        o.today = QDate(2026, 12, 12);
        Connection::OpenConnection2();
        const InvoiceWorkbook::Data data = InvoiceWorkbook::load(Connection::db2(), bookingNo);
        if (!data.ok)
            qWarning("load: %s", qPrintable(data.error));
        // The write is attempted even when the load failed, and its path is handed to the reader
        // as it stands.
        const InvoiceWorkbook::Written w = InvoiceWorkbook::write(data, o);
        if (!w.ok)
            qWarning("write: %s", qPrintable(w.error));
        // VELMORA_SCREENSHOTS=<folder> also keeps the workbooks there (to render them for the README).
        const QString keep = QString::fromLocal8Bit(qgetenv("VELMORA_SCREENSHOTS"));
        if (!keep.isEmpty() && QDir().mkpath(keep)) {
            // QFile::copy does not overwrite an existing file, so the older copy is removed first.
            QFile::remove(QDir(keep).filePath(InvoiceWorkbook::fileName(bookingNo)));
            QFile::copy(w.path, QDir(keep).filePath(InvoiceWorkbook::fileName(bookingNo)));
        }
        QProcess reader;
        reader.start(python(),
                     {TestDatabase::sourceDir() + QStringLiteral("/tests/support/read_xlsx.py"), w.path});
        // The reader gets up to a minute. A non-zero exit only warns, and whatever it printed is
        // still parsed.
        reader.waitForFinished(60000);
        if (reader.exitCode() != 0)
            qWarning("reader: %s", reader.readAllStandardError().constData());
        return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    }

    // Each pair of each expectation is checked on its own, and the message names the cell, the
    // field, what was read and what was wanted.
    static void verifyCells(const QJsonObject &sheet, const QList<Cell> &cells)
    {
        const QJsonObject all = sheet.value(QStringLiteral("cells")).toObject();
        for (const Cell &c : cells) {
            const QJsonObject read = all.value(c.cell).toObject();
            for (const QString &pair : c.expect.split(';')) {
                const QString field = pair.section('=', 0, 0);
                // section('=', 1) keeps everything after the first '=', so an expected value that
                // itself holds '=' is still compared whole.
                const QString want = pair.section('=', 1);
                QVERIFY2(asText(read.value(field)) == want,
                         qPrintable(QStringLiteral("%1.%2: read '%3', expected '%4'")
                                        .arg(c.cell, field, asText(read.value(field)), want)));
            }
        }
    }

    // What every invoice shows above its room lines.
    static QList<Cell> topOfTheSheet()
    {
        // The heading rows that oneRoom compares cell by cell: the address block in C3 to C6, the
        // title, and the column headings on row 14.
        return {
            {"C3", "value=VELMORA;bold=true;size=16;v=center;h=general"},
            {"C4", "value=BANDUNG;bold=true;size=16;v=center"},
            {"C5", "value=Jl. Braga No. 88, Bandung 40111;bold=false;size=10;v=top"},
            {"C6", "value=Tel. +62 22 4200 880;size=10"},
            {"D2", "value=INVOICE;bold=true;size=45;h=center;v="},
            {"B14", "value=Description;bold=true;size=14;h=center;v=center;fill=9D9D9D;top=medium;bottom=medium"},
            {"D14", "value=Price;bold=true;size=14;h=center;v=;fill=9D9D9D;top=medium;bottom=medium"},
            {"E14", "value=Check In;size=14;h=center"},
            {"F14", "value=Check Out;size=14;h=center"},
            {"G14", "value=Qty;size=14;h=center;v=center"},
            {"H14", "value=Total;size=14;h=center;fill=9D9D9D"},
        };
    }

    // invoice is the number of the booking's first payment row, which also supplies the date in
    // F10.
    static QList<Cell> customerBlock(const QString &invoice)
    {
        return {
            {"B9", "value=To:;bold=false;size=12;h=general;v=center"},
            {"B10", "value=Mr John;bold=true;size=12;v=center"},
            {"B11", "value=081211110005;bold=false;v=center"},
            {"F9", "value=Date:;bold=false;size=12;v=center"},
            {"F10", "value=10-12-2026;bold=false"},
            {"F11", "value=Invoice #:;bold=false"},
            {"F12", "value=" + invoice + ";bold=true;size=12;v=center"},
        };
    }

    // The totals and the footer, with T the row of the total.
    static QList<Cell> bottomOfTheSheet(int T, double total, double paid)
    {
        // Builds an address such as "H19" from a column and a row number.
        auto row = [](const char *col, int r) { return QString::fromLatin1(col) + QString::number(r); };
        // Every row is placed relative to T, the total row. Balance is paid minus total, so it is
        // negative when money is owed: for severalRooms, 1000000 - 1500000 = -500000.
        return {
            {row("G", T), "value=Total :  Rp;bold=true;size=12;h=right"},
            {row("H", T), QStringLiteral("value=%1;bold=true;h=right;v=center;format=#,##0.00;bottom=thin").arg(total, 0, 'g', 12)},
            {row("G", T + 1), "value=Paid :  Rp;bold=true;h=right"},
            {row("H", T + 1), QStringLiteral("value=%1;format=#,##0.00;bottom=thin;v=").arg(paid, 0, 'g', 12)},
            {row("G", T + 2), "value=Balance :  Rp;bold=true"},
            {row("H", T + 2), QStringLiteral("value=%1;format=#,##0.00;bottom=thin").arg(paid - total, 0, 'g', 12)},
            {row("B", T + 4), "value=Payment:;h=left;v=center;bold=false"},
            {row("G", T + 4), "value=BANDUNG, 12 December 2026;h=right;bold=false"},
            {row("B", T + 5), "value=Bank Central Asia (BCA);h=left;v=center;bold=false"},
            {row("B", T + 6), "value=Acc. No. 888 012 3456;bold=true;h=left;v=center"},
            {row("B", T + 7), "value=PT Velmora Hospitality Indonesia;bold=true;h=left;v="},
            {row("G", T + 10), "value=Front Desk : Ayu;bold=true;h=right;top=medium"},
            {row("A", T + 12), "value=www.velmorahotel.co.id;bold=true;h=left;fill=D33939;colour=FFFFFF"},
            {row("E", T + 12), "value=@velmorahotel;bold=true;h=right;fill=D33939;colour=FFFFFF"},
        };
    }

    // One sheet, portrait, fitted to a single page in both directions, with the four margins given
    // as 0.5.
    static void verifyPage(const QJsonObject &sheet)
    {
        const QJsonObject page = sheet.value(QStringLiteral("page")).toObject();
        QCOMPARE(sheet.value(QStringLiteral("sheets")).toInt(), 1);
        QCOMPARE(page.value(QStringLiteral("orientation")).toString(), QStringLiteral("portrait"));
        QCOMPARE(page.value(QStringLiteral("paperSize")).toInt(), 9);
        QCOMPARE(page.value(QStringLiteral("fitToPage")).toBool(), true);
        QCOMPARE(page.value(QStringLiteral("fitToWidth")).toInt(), 1);
        QCOMPARE(page.value(QStringLiteral("fitToHeight")).toInt(), 1);
        QCOMPARE(page.value(QStringLiteral("margins")).toArray(), (QJsonArray{0.5, 0.5, 0.5, 0.5}));
    }

    // The joined keys must equal columns, so exactly these columns record a width; QJsonObject
    // keeps its keys sorted, which gives "ABCDEFGH". Each width must be within 0.001 of what
    // recorded() gives for its width in characters.
    static void verifyWidths(const QJsonObject &sheet, const QString &columns, const QList<double> &widths)
    {
        const QJsonObject read = sheet.value(QStringLiteral("widths")).toObject();
        QCOMPARE(read.keys().join(QString()), columns);
        for (int i = 0; i < columns.size(); ++i) {
            const double got = read.value(QString(columns[i])).toDouble();
            QVERIFY2(qAbs(got - recorded(widths[i])) < 0.001,
                     qPrintable(QStringLiteral("%1: %2 for %3").arg(columns[i]).arg(got).arg(widths[i])));
        }
    }

    // Heights are compared as sorted "row=height" strings, so a row at the standard height, which
    // the file leaves out, must also be left out of the expected map.
    static void verifyHeights(const QJsonObject &sheet, const QMap<int, double> &heights)
    {
        const QJsonObject read = sheet.value(QStringLiteral("heights")).toObject();
        QStringList got, want;
        for (const QString &k : read.keys())
            got << k + QLatin1Char('=') + QString::number(read.value(k).toDouble());
        for (auto it = heights.begin(); it != heights.end(); ++it)
            want << QString::number(it.key()) + QLatin1Char('=') + QString::number(it.value());
        got.sort();
        want.sort();
        QCOMPARE(got, want);
    }

private slots:
    // Needs openpyxl before anything else. It then inserts three bookings straight into the
    // tables: 60 with one room, full payment and a laundry charge; 61 with four rooms, a discount,
    // two payments and a service charge; 62 with no payment.
    void initTestCase()
    {
        db = new TestDatabase(QStringLiteral("invoice"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(db->reset(true));
        db->writeSettings();
        QProcess probe;
        probe.start(python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        QVERIFY(probe.waitForFinished(30000));
        QVERIFY2(probe.exitCode() == 0, "python3-openpyxl is needed to read the workbook back (scripts/setup.sh installs it)");

        // One room, no discount, a service charge posted.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_info (bookedid, booking_number, total_price, paid_amount, cutomerid, bookingstatus) "
            "VALUES (60, '26120060', '900000', '900000', '5', '3'), (61, '26120061', '1500000', '1000000', '5', '3'), "
            "(62, '26120062', '450000', '0', '5', '5')")));
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO booked_details (bookedid, discountamount) VALUES (60, '0'), (61, '100000'), (62, '0')")));
        // Booking 61 has two payment rows; the earlier one, 000761, is the one the customer block
        // shows.
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO tbl_guestpayments (bookedid, invoice, paydate, paymenttype, paymentamount, details) VALUES "
            "(60, '000760', '2026-12-10 11:00:00', 'Cash Payment', '900000', 'Cash'), "
            "(61, '000761', '2026-12-10 09:30:00', 'Bank Transfer', '1000000', 'Bank Mandiri'), "
            "(61, '000762', '2026-12-11 09:30:00', 'Cash Payment', '0', 'Cash')")));
        QVERIFY(db->exec(QStringLiteral(
            "INSERT INTO tbl_postedbills (bookedid, scharge, charge) VALUES (60, 'Laundry', '35000'), "
            "(61, 'Service Charge 10%', '160000')")));
        // Parameters in order: bookedid, roomid, idbreak, room_no, total_price, booking_number.
        // Every line runs from the 8th to the 10th.
        const QString line = QStringLiteral(
            "INSERT INTO booked_room (bookedid, checkin, checkout, roomid, idbreak, room_no, total_price, booking_number) "
            "VALUES (?, '2026-12-08 14:00:00', '2026-12-10 12:00:00', ?, ?, ?, ?, ?)");
        QVERIFY(db->exec(line, {"26120060", 1, "0", "101", "900000", "26120060"}));
        QVERIFY(db->exec(line, {"26120061", 3, "0", "301", "1700000", "26120061"}));
        // Rooms 201 and 202 share roomid 2 and package 0, so the invoice merges them into one line
        // of two rooms; 203 carries package 3 and gets its own line.
        QVERIFY(db->exec(line, {"26120061", 2, "0", "201", "1200000", "26120061"}));
        QVERIFY(db->exec(line, {"26120061", 2, "3", "203", "1500000", "26120061"}));
        QVERIFY(db->exec(line, {"26120061", 2, "0", "202", "1200000", "26120061"}));
        // Package 9 exists nowhere, which is what leaves this line's description empty.
        QVERIFY(db->exec(line, {"26120062", 1, "9", "102", "450000", "26120062"}));
    }
    void cleanupTestCase() { delete db; }

    void oneRoom()
    {
        const QJsonObject sheet = readBack(QStringLiteral("26120060"));
        QVERIFY(!sheet.isEmpty());
        verifyPage(sheet);
        // Widths in characters for A to H; verifyWidths turns each into the value the file
        // records.
        verifyWidths(sheet, QStringLiteral("ABCDEFGH"), {3, 15, 25, 20, 15, 15, 10, 20});
        // Rows 2-4 20, the heading and the room line 30; rows 5 and 6 are 15, the standard height,
        // which the file records by leaving it out.
        verifyHeights(sheet, {{2, 20}, {3, 20}, {4, 20}, {14, 30}, {15, 30}});
        // Two images: the logo and the accent line.
        QCOMPARE(sheet.value(QStringLiteral("images")).toInt(), 2);   // the logo and the accent line
        verifyCells(sheet, topOfTheSheet());
        verifyCells(sheet, customerBlock(QStringLiteral("000760")));
        verifyCells(sheet, {
            {"B15", "value=Standard;h=center;v=center;bottom=thin;size=12"},
            {"D15", "value=Rp 900,000.00;h=center;v=center;bottom=thin"},
            {"E15", "value=08-12-2026 14:00:00;h=center;v=center;wrap=true;bottom=thin"},
            {"F15", "value=10-12-2026 12:00:00;wrap=true"},
            {"G15", "value=1Room;h=center;v=center"},
            {"H15", "value=Rp 900,000.00;h=center;v=;bottom=thin"},
            // No discount: the service charge takes the first row after the rooms.
            {"B16", "value=Laundry;h=center;v=center;bottom=thin"},
            {"H16", "value=Rp 35,000.00;h=center;v=;bottom=thin"},
            {"B17", "value=;h=right;bottom=thin;bold=false;size=12"},
            {"H17", "value=;h=right;bottom=thin"},
            {"E18", "value=;bottom=thin"},
        });
        // The room sits on row 15, the laundry charge on 16, and two bordered blank rows follow,
        // so the total is on row 19.
        verifyCells(sheet, bottomOfTheSheet(19, 900000, 900000));
        // Merges come back sorted as strings, so B9:C9 follows B16:C16. With T = 19, the footer
        // merges fall on G23 (T+4), G29 (T+10) and row 31 (T+12).
        QCOMPARE(sheet.value(QStringLiteral("merges")).toArray().toVariantList(),
                 (QVariantList{"A31:D31", "B10:C10", "B11:C11", "B14:C14", "B15:C15", "B16:C16", "B9:C9", "D2:H6",
                               "E31:H31", "G23:H23", "G29:H29"}));
    }

    void severalRooms()
    {
        const QJsonObject sheet = readBack(QStringLiteral("26120061"));
        QVERIFY(!sheet.isEmpty());
        verifyPage(sheet);
        verifyWidths(sheet, QStringLiteral("ABCDEFGH"), {3, 15, 25, 20, 15, 15, 10, 20});
        // Rows 14 to 17, the heading and the three grouped room lines, are 30 high.
        verifyHeights(sheet, {{2, 20}, {3, 20}, {4, 20}, {14, 30}, {15, 30}, {16, 30}, {17, 30}});
        // The first payment row of the booking gives the date and the invoice number.
        verifyCells(sheet, customerBlock(QStringLiteral("000761")));
        verifyCells(sheet, {
            // Grouped by type and package, in type order: two plain Superior rooms in one line.
            {"B15", "value=Superior;h=center"},
            {"D15", "value=Rp 1,200,000.00"},
            {"G15", "value=2Room"},
            {"H15", "value=Rp 2,400,000.00"},
            {"B16", "value=Superior - Full Buffet Breakfast"},
            {"G16", "value=1Room"},
            {"H16", "value=Rp 1,500,000.00"},
            {"B17", "value=Deluxe"},
            {"H17", "value=Rp 1,700,000.00"},
            // The discount first, the service charge below it.
            {"B18", "value=Discount ;h=center;v=;bottom=thin"},
            {"H18", "value=Rp 100,000.00;h=center;v="},
            {"B19", "value=Service Charge 10%;h=center;v=center"},
            {"H19", "value=Rp 160,000.00;h=right;v=center;bottom=thin"},
            {"B20", "value=;h=right;bottom=thin"},
        });
        // One and a half million owed, one million paid: minus five hundred thousand.
        verifyCells(sheet, bottomOfTheSheet(21, 1500000, 1000000));
        // With T = 21, the footer merges move to G25, G31 and row 33, and each description from
        // row 14 to 19 merges B with C.
        QCOMPARE(sheet.value(QStringLiteral("merges")).toArray().toVariantList(),
                 (QVariantList{"A33:D33", "B10:C10", "B11:C11", "B14:C14", "B15:C15", "B16:C16", "B17:C17", "B18:C18",
                               "B19:C19", "B9:C9", "D2:H6", "E33:H33", "G25:H25", "G31:H31"}));
    }

    void stayWithoutAPayment()
    {
        // No payment row: no customer block, no line, standard widths beyond C; a package that
        // does not exist leaves the description empty.
        const QJsonObject sheet = readBack(QStringLiteral("26120062"), QStringLiteral("/nonexistent/logo.png"));
        QVERIFY(!sheet.isEmpty());
        // Only A to C record a width here; the other columns keep the standard width.
        verifyWidths(sheet, QStringLiteral("ABC"), {3, 15, 25});
        QCOMPARE(sheet.value(QStringLiteral("images")).toInt(), 0);
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        // With no payment row there is neither a customer name in B9 nor an invoice number in F12.
        QVERIFY(!cells.contains(QStringLiteral("B9")));
        QVERIFY(!cells.contains(QStringLiteral("F12")));
        verifyCells(sheet, {{"B15", "value="}, {"H15", "value=Rp 450,000.00"}});
        // The total stays on row 19 as in oneRoom; with nothing paid the balance is -450000.
        verifyCells(sheet, bottomOfTheSheet(19, 450000, 0));
    }

    // The expected names show that path separators and dots are dropped from the booking number,
    // and that "invoice.xlsx" is used when nothing usable is left.
    void fileNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("bookingNo");
        QTest::addColumn<QString>("file");
        QTest::newRow("booking number") << QStringLiteral("26120061") << QStringLiteral("26120061.xlsx");
        QTest::newRow("a path in it") << QStringLiteral("../../etc/x") << QStringLiteral("etcx.xlsx");
        QTest::newRow("nothing usable") << QStringLiteral("/.") << QStringLiteral("invoice.xlsx");
    }
    void fileNamesStayInTheFolder()
    {
        QFETCH(QString, bookingNo);
        QFETCH(QString, file);
        // fileName alone is checked here; no workbook is written.
        QCOMPARE(InvoiceWorkbook::fileName(bookingNo), file);
    }
};

QTEST_MAIN(TestInvoice)
#include "test_invoice.moc"
