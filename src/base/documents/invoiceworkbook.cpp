/*
 * Builds a stay's invoice as a one-sheet .xlsx workbook with libxlsxwriter. load reads the
 * booking, guest, payment, room groups, totals and posted bill into Data, forStay fills in the
 * usual Options, and write lays Data out cell by cell into a file. exportAndOpen chains them in
 * that order and reports each failure to the clerk. Inside write, a Sheet turns 1-based rows and
 * column letters into libxlsxwriter's zero-based cells and keeps one format per distinct Look. The
 * sheet has a fixed layout: the hotel block in rows 2 to 6, the guest block in rows 9 to 12, the
 * table heading in row 14, one row per room group from row 15, then the totals block below them.
 */
#include "documents/invoiceworkbook.h"
#include "data/failure.h"
#include "app/externalprograms.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "data/programfolder.h"
#include "data/formatting.h"
#include "data/sql.h"
#include "masterdata/breakfaststore.h"
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QPainter>
#include <algorithm>
#include <xlsxwriter.h>

namespace InvoiceWorkbook {

// The function-local static is built on the first call, and every later call returns the same
// object.
const Hotel &velmora()
{
    static const Hotel h{
        QStringLiteral("VELMORA"),
        QStringLiteral("BANDUNG"),
        QStringLiteral("Jl. Braga No. 88, Bandung 40111"),
        QStringLiteral("Tel. +62 22 4200 880"),
        QStringLiteral("Bank Central Asia (BCA)"),
        QStringLiteral("Acc. No. 888 012 3456"),
        QStringLiteral("PT Velmora Hospitality Indonesia"),
        QStringLiteral("www.velmorahotel.co.id"),
        QStringLiteral("@velmorahotel"),
    };
    return h;
}

namespace {

// Gives empty text for a value that does not parse as a date, so a null column leaves the cell
// blank rather than showing a bogus date.
QString dateText(const QVariant &value, const QString &pattern)
{
    const QDateTime m = DateText::parseDb(value);
    return m.isValid() ? FormatDateTime(m, pattern) : QString();
}

}

// Each query that fails returns d at once, with ok false, that query's error, and whatever was
// filled in before it. An empty result is not a failure: it only leaves hasHeader or hasTotals
// false, and write then leaves that block out.
Data load(QSqlDatabase db, const QString &bookingNo)
{
    Data d;
    // Captures d by reference, so the returned Data carries every field filled in before the
    // failure.
    auto failed = [&d](const SqlRows &rows) {
        d.ok = false;
        d.error = rows.error;
        return d;
    };

    // The join gives one row per payment, ordered by payment id. The paydate is read from row 0,
    // which is the earliest payment.
    const SqlRows header = Sql::select(db, QStringLiteral(
        "SELECT * FROM booked_info As A Join customerinfo As B On B.customerid = A.cutomerid "
        " Join tbl_guestpayments As C On C.bookedid = A.bookedid WHERE A.booking_number = ? ORDER BY C.id ASC"),
        {bookingNo});
    if (!header.ok)
        return failed(header);
    if (!header.isEmpty()) {
        d.hasHeader = true;
        d.guestName = header.text(QStringLiteral("firstname"));
        d.guestPhone = header.text(QStringLiteral("cust_phone"));
        d.payDate = dateText(header.value(0, QStringLiteral("paydate")), QStringLiteral("dd-mm-yyyy"));
        d.invoiceNo = header.text(QStringLiteral("invoice"));
    }

    // Groups by room and breakfast package, so Jumlah and qty add up the group's lines. For
    // example, two lines at 500000 give qty 2 and Jumlah 1000000. total_price, checkin and
    // checkout come from one of the group's rows.
    const SqlRows lines = Sql::select(db, QStringLiteral(
        "SELECT B.roomtype, A.bookedid, A.checkin, A.checkout, A.idbreak, A.total_price, SUM(A.total_price) AS Jumlah, "
        " COUNT(*) AS qty FROM booked_room As A Join roomdetails As B On B.roomid = A.roomid "
        " WHERE A.bookedid = ? GROUP BY A.roomid, A.idbreak ORDER BY A.roomid, A.idbreak ASC"), {bookingNo});
    if (!lines.ok)
        return failed(lines);
    for (int k = 0; k < lines.size(); ++k) {
        RoomGroup g;
        const QVariant idbreak = lines.value(k, QStringLiteral("idbreak"));
        const QString roomType = lines.text(k, QStringLiteral("roomtype"));
        // An idbreak of "0" means no package. A null idbreak, or a package that is not found,
        // leaves description empty.
        if (idbreak.toString() == QLatin1String("0")) {
            g.description = roomType;
        } else if (!idbreak.isNull()) {
            // A failing package query ends the load just as the main queries do.
            const SqlRows package = BreakfastStore(db).invoicePackage(idbreak.toString());
            if (!package.ok)
                return failed(package);
            if (!package.isEmpty())
                g.description = roomType + QStringLiteral(" - ") + package.text(QStringLiteral("namapaket"));
        }
        // Amounts are read as text and converted. Text that is not a number becomes 0.
        g.price = FormatCurrencyIDR(lines.text(k, QStringLiteral("total_price")).toDouble());
        g.checkin = dateText(lines.value(k, QStringLiteral("checkin")), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        g.checkout = dateText(lines.value(k, QStringLiteral("checkout")), QStringLiteral("dd-MM-yyyy HH:mm:ss"));
        // The words are joined with no space, so a qty of "2" becomes "2Room".
        g.qty = lines.text(k, QStringLiteral("qty")) + QStringLiteral("Room");
        g.sum = FormatCurrencyIDR(lines.text(k, QStringLiteral("Jumlah")).toDouble());
        d.rooms << g;
    }

    const SqlRows totals = Sql::select(db, QStringLiteral(
        "SELECT * FROM booked_info As A Join booked_details As B On B.bookedid = A.bookedid "
        " WHERE A.booking_number = ?"), {bookingNo});
    if (!totals.ok)
        return failed(totals);
    if (!totals.isEmpty()) {
        d.hasTotals = true;
        // This row's booking id is the key for the posted-bill lookup below.
        const QString bookedId = totals.text(QStringLiteral("Bookedid"));
        const QVariant discount = totals.value(0, QStringLiteral("discountamount"));
        // A discount shows only when the value is not null and its text is not exactly "0".
        d.hasDiscount = !discount.isNull() && discount.toString() != QLatin1String("0");
        d.discount = FormatCurrencyIDR(discount.toString().toDouble());
        d.total = totals.text(QStringLiteral("total_price")).toDouble();
        d.paid = totals.text(QStringLiteral("paid_amount")).toDouble();
        // Only the first row's scharge and charge are used. With no posted bill, hasPostedBill
        // stays false and the service row is left out.
        const SqlRows bill = Sql::select(db, QStringLiteral("SELECT * FROM tbl_postedbills WHERE bookedid = ?"),
                                         {bookedId});
        if (!bill.ok)
            return failed(bill);
        if (!bill.isEmpty()) {
            d.hasPostedBill = true;
            d.serviceName = bill.text(QStringLiteral("scharge"));
            d.serviceCharge = FormatCurrencyIDR(bill.text(QStringLiteral("charge")).toDouble());
        }
    }
    d.ok = true;
    return d;
}

// The output folder is the system temporary folder, and the date comes from Clock, which also
// supplies the date printed beside the city.
Options forStay(const QString &bookingNo, const QString &frontDesk)
{
    Options o;
    o.bookingNo = bookingNo;
    o.frontDesk = frontDesk;
    o.logoPath = ProgramFolder::file(QStringLiteral("Img/Velmora.PNG"));
    o.outputFolder = QDir::tempPath();
    o.today = Clock::now().date();
    return o;
}

// Keeps only ASCII letters and digits, '-' and '_', so "AB/12 3" becomes "AB123.xlsx". A name with
// nothing left becomes "invoice.xlsx".
QString fileName(const QString &bookingNo)
{
    QString safe;
    for (const QChar c : bookingNo) {
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            safe += c;
    }
    if (safe.isEmpty())
        safe = QStringLiteral("invoice");
    return safe + QStringLiteral(".xlsx");
}

namespace {

// Cell formats of the sheet, made once per distinct look.
struct Look {
    bool bold = false;
    double size = 12;
    uint8_t halign = LXW_ALIGN_NONE;   // general
    uint8_t valign = LXW_ALIGN_NONE;   // not set
    bool wrap = false;
    bool bottom = false;               // thin line on the bottom edge
    bool heading = false;              // medium lines on top and bottom edges
    bool signature = false;            // medium line on the top edge
    lxw_color_t fill = 0;              // 0: none
    lxw_color_t fontColour = 0;        // 0: automatic
    const char *numberFormat = nullptr;

    // Every setting goes into the key, so two Looks with equal settings share one lxw_format and
    // any difference makes a new one.
    QString key() const
    {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
            .arg(bold).arg(size).arg(halign).arg(valign).arg(wrap).arg(bottom).arg(heading).arg(signature)
            .arg(fill).arg(fontColour).arg(QString::fromLatin1(numberFormat ? numberFormat : ""));
    }
};

constexpr lxw_color_t kHeadingFill = 0x9D9D9D;   // RGB(157, 157, 157)
constexpr lxw_color_t kAccent = 0xD33939;        // RGB(211, 57, 57)
constexpr lxw_color_t kWhite = 0xFFFFFF;

// The lxw_format pointers in the cache are made by the workbook, so they can be used only until
// workbook_close.
class Sheet {
public:
    Sheet(lxw_workbook *wb, lxw_worksheet *ws) : wb(wb), ws(ws) {}

    // Returns the cached format when the key is known. Otherwise it adds a format to the workbook
    // and sets only the properties that differ from their defaults. libxlsxwriter sets horizontal
    // and vertical alignment through the same call.
    lxw_format *format(const Look &l)
    {
        const QString k = l.key();
        if (lxw_format *f = formats.value(k))
            return f;
        lxw_format *f = workbook_add_format(wb);
        format_set_font_size(f, l.size);
        if (l.bold)
            format_set_bold(f);
        if (l.halign != LXW_ALIGN_NONE)
            format_set_align(f, l.halign);
        if (l.valign != LXW_ALIGN_NONE)
            format_set_align(f, l.valign);
        if (l.wrap)
            format_set_text_wrap(f);
        if (l.bottom)
            format_set_bottom(f, LXW_BORDER_THIN);
        if (l.heading) {
            format_set_top(f, LXW_BORDER_MEDIUM);
            format_set_bottom(f, LXW_BORDER_MEDIUM);
        }
        if (l.signature)
            format_set_top(f, LXW_BORDER_MEDIUM);
        if (l.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, l.fill);
        }
        if (l.fontColour)
            format_set_font_color(f, l.fontColour);
        if (l.numberFormat)
            format_set_num_format(f, l.numberFormat);
        formats.insert(k, f);
        return f;
    }

    // Rows and columns as the sheet counts them (row 1, column 'A').
    void text(int row, char col, const QString &value, const Look &l)
    {
        // The UTF-8 bytes must stay alive until the library call returns.
        const QByteArray utf8 = value.toUtf8();
        // Empty text is written as a formatted blank, so a cell with no text still shows its
        // borders and fill.
        if (value.isEmpty())
            worksheet_write_blank(ws, row - 1, col - 'A', format(l));
        else
            worksheet_write_string(ws, row - 1, col - 'A', utf8.constData(), format(l));
    }
    void number(int row, char col, double value, const Look &l)
    {
        worksheet_write_number(ws, row - 1, col - 'A', value, format(l));
    }
    // A lastRow of 0 merges one row only. merged(2, 'D', 'H', ..., 6) covers D2:H6.
    void merged(int row, char first, char last, const QString &value, const Look &l, int lastRow = 0)
    {
        const QByteArray utf8 = value.toUtf8();
        worksheet_merge_range(ws, row - 1, first - 'A', (lastRow ? lastRow : row) - 1, last - 'A',
                              utf8.constData(), format(l));
    }
    // Widths are in characters and heights in points, and both use the default format.
    void width(char col, double w) { worksheet_set_column(ws, col - 'A', col - 'A', w, nullptr); }
    void height(int row, double h) { worksheet_set_row(ws, row - 1, h, nullptr); }

    lxw_workbook *wb;
    lxw_worksheet *ws;

private:
    QMap<QString, lxw_format *> formats;
};

// Column width in characters to pixels as the spreadsheet program draws it (7-pixel digits).
int pixels(double width)
{
    // Worked example: a width of 3 gives int(21.5) + 5 = 26 pixels, 15 gives 110, and 0.5 gives 6.
    return width < 1 ? int(width * 12 + 0.5) : int(width * 7 + 0.5) + 5;
}

// Encodes the image as PNG in memory, for worksheet_insert_image_buffer_opt.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}

// Nothing reaches the disk until workbook_close. An error from creating or closing the workbook is
// returned with ok false, and path is set either way.
Written write(const Data &d, const Options &o)
{
    Written out;
    QDir().mkpath(o.outputFolder);
    out.path = QDir(o.outputFolder).filePath(fileName(o.bookingNo));
    // libxlsxwriter takes a char path, so the native path is handed over in the local 8-bit
    // encoding.
    const QByteArray path = QDir::toNativeSeparators(out.path).toLocal8Bit();
    lxw_workbook *wb = workbook_new(path.constData());
    if (!wb) {
        out.error = QStringLiteral("The workbook could not be created.");
        return out;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    Sheet s(wb, ws);
    const Hotel &hotel = velmora();

    // Page: A4 portrait, one page wide and tall, half-inch margins.
    worksheet_set_portrait(ws);
    worksheet_set_paper(ws, 9);
    worksheet_fit_to_pages(ws, 1, 1);
    worksheet_set_margins(ws, 0.5, 0.5, 0.5, 0.5);

    s.width('A', 3);
    s.width('B', 15);
    s.width('C', 25);
    for (int r = 2; r <= 4; ++r)
        s.height(r, 20);
    s.height(5, 15);
    s.height(6, 15);

    // The logo keeps its proportions: as tall as rows 2 to 6, but never wider than the space
    // left of the hotel's name, so it never covers the address block.
    const QImage logo = o.logoPath.isEmpty() ? QImage() : QImage(o.logoPath);
    if (!logo.isNull()) {
        // Row heights in points are times 4/3 in pixels, so the 90 points of rows 2 to 6 give 120
        // pixels. boxWidth is 26 + 110 - 13.33 - 4 ≈ 118.7 pixels.
        const double boxHeight = (20 + 20 + 20 + 15 + 15) * 4.0 / 3.0;
        const double offset = 10 * 4.0 / 3.0;
        const double boxWidth = pixels(3) + pixels(15) - offset - 4;
        // The smaller ratio wins. A 400×200 logo gives min(0.6, 0.297) and is drawn about 119×59
        // pixels.
        const double scale = std::min(boxHeight / logo.height(), boxWidth / logo.width());
        const QImage scaled = logo.scaled(int(logo.width() * scale + 0.5), int(logo.height() * scale + 0.5),
                                          Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QByteArray bytes = png(scaled.convertToFormat(QImage::Format_ARGB32));
        lxw_image_options opt{};
        opt.x_offset = int(offset + 0.5);
        // Centres the logo in the box: (120 - 59) / 2 = 30 pixels down.
        opt.y_offset = int((boxHeight - scaled.height()) / 2);
        opt.x_scale = 1;
        opt.y_scale = 1;
        // The image moves with its cells but keeps its pixel size when rows or columns are
        // resized.
        opt.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        // Zero-based row 1, column 0 is cell A2.
        worksheet_insert_image_buffer_opt(ws, 1, 0, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                          size_t(bytes.size()), &opt);
    }

    Look big;
    big.bold = true;
    big.size = 16;
    big.valign = LXW_ALIGN_VERTICAL_CENTER;
    s.text(3, 'C', hotel.name, big);
    s.text(4, 'C', hotel.city, big);
    Look small;
    small.size = 10;
    small.valign = LXW_ALIGN_VERTICAL_TOP;
    s.text(5, 'C', hotel.street, small);
    s.text(6, 'C', hotel.phone, small);
    Look title;
    title.bold = true;
    title.size = 45;
    title.halign = LXW_ALIGN_CENTER;
    // The title covers D2:H6 and is centred across those columns.
    s.merged(2, 'D', 'H', QStringLiteral("INVOICE"), title, 6);

    Look plain;
    plain.valign = LXW_ALIGN_VERTICAL_CENTER;
    Look plainBold = plain;
    plainBold.bold = true;
    if (d.hasHeader) {
        // Columns D to H get their widths only when the header was found. Otherwise they keep the
        // default width.
        s.width('D', 20);
        s.width('E', 15);
        s.width('F', 15);
        s.width('G', 10);
        s.width('H', 20);
        // The accent line across row 8, at half its height, from A to a point beyond H.
        const int lineWidth = pixels(3) + pixels(15) + pixels(25) + pixels(20) + pixels(15) + pixels(15)
            + pixels(10) + pixels(20) + 1;
        QImage line(lineWidth, 3, QImage::Format_RGB32);
        line.fill(QColor(211, 57, 57));
        const QByteArray bytes = png(line);
        lxw_image_options opt{};
        // The 3-pixel line starts at pixel 9, which centres it on a default row of 20 pixels.
        opt.y_offset = 20 / 2 - 1;
        opt.x_scale = 1;
        opt.y_scale = 1;
        opt.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
        opt.description = const_cast<char *>("accent line");
        // Zero-based row 7 is row 8.
        worksheet_insert_image_buffer_opt(ws, 7, 0, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                          size_t(bytes.size()), &opt);

        s.merged(9, 'B', 'C', QStringLiteral("To:"), plain);
        s.merged(10, 'B', 'C', d.guestName, plainBold);
        s.merged(11, 'B', 'C', d.guestPhone, plain);
        s.text(9, 'F', QStringLiteral("Date:"), plain);
        s.text(10, 'F', d.payDate, plain);
        s.text(11, 'F', QStringLiteral("Invoice #:"), plain);
        s.text(12, 'F', d.invoiceNo, plainBold);
    }

    // Table heading.
    s.height(14, 30);
    Look head;
    head.bold = true;
    head.size = 14;
    head.halign = LXW_ALIGN_CENTER;
    head.fill = kHeadingFill;
    head.heading = true;
    Look headMiddle = head;
    headMiddle.valign = LXW_ALIGN_VERTICAL_CENTER;
    // Only Description and Qty are centred vertically in the 30-point heading row.
    s.merged(14, 'B', 'C', QStringLiteral("Description"), headMiddle);
    s.text(14, 'D', QStringLiteral("Price"), head);
    s.text(14, 'E', QStringLiteral("Check In"), head);
    s.text(14, 'F', QStringLiteral("Check Out"), head);
    s.text(14, 'G', QStringLiteral("Qty"), headMiddle);
    s.text(14, 'H', QStringLiteral("Total"), head);

    // Room lines, one row per group.
    Look centred;
    centred.halign = LXW_ALIGN_CENTER;
    centred.valign = LXW_ALIGN_VERTICAL_CENTER;
    centred.bottom = true;
    Look centredWrap = centred;
    centredWrap.wrap = true;
    Look across;
    across.halign = LXW_ALIGN_CENTER;
    across.bottom = true;
    for (int k = 0; k < d.rooms.size(); ++k) {
        const RoomGroup &g = d.rooms[k];
        // The k-th group goes to row 15 + k, so three groups fill rows 15 to 17.
        const int row = 15 + k;
        s.height(row, 30);
        s.merged(row, 'B', 'C', g.description, centred);
        s.text(row, 'D', g.price, centred);
        s.text(row, 'E', g.checkin, centredWrap);
        s.text(row, 'F', g.checkout, centredWrap);
        s.text(row, 'G', g.qty, centred);
        // The Total cell is centred horizontally only, unlike the other cells in the row.
        s.text(row, 'H', g.sum, across);
    }

    if (d.hasTotals) {
        // R is the first row below the room lines, for example 18 after three groups.
        const int R = 15 + int(d.rooms.size());
        // Rows R to R+2 are ruled across B to H; their empty cells are right-aligned.
        Look ruled;
        ruled.halign = LXW_ALIGN_RIGHT;
        ruled.bottom = true;
        // The ruled blanks come first. The discount and service cells are then written over some
        // of them.
        for (int row = R; row <= R + 2; ++row) {
            for (char c = 'B'; c <= 'H'; ++c)
                s.text(row, c, QString(), ruled);
        }
        Look hCentred;
        hCentred.halign = LXW_ALIGN_CENTER;
        hCentred.bottom = true;
        Look rightMiddle;
        rightMiddle.halign = LXW_ALIGN_RIGHT;
        rightMiddle.valign = LXW_ALIGN_VERTICAL_CENTER;
        rightMiddle.bottom = true;
        // The service charge takes row R unless the discount has taken it, and then row R+1. Row
        // R+2 stays a ruled blank.
        int serviceRow = R;
        if (d.hasDiscount) {
            s.merged(R, 'B', 'C', QStringLiteral("Discount "), hCentred);
            s.text(R, 'H', d.discount, hCentred);
            serviceRow = R + 1;
        }
        if (d.hasPostedBill) {
            s.merged(serviceRow, 'B', 'C', d.serviceName, centred);
            s.text(serviceRow, 'H', d.serviceCharge, d.hasDiscount ? rightMiddle : hCentred);
        }

        // The totals sit three rows below R. With R = 18 they fill rows 21 to 23.
        const int T = R + 3;
        Look label;
        label.bold = true;
        label.halign = LXW_ALIGN_RIGHT;
        Look amount = label;
        amount.numberFormat = "#,##0.00";
        amount.bottom = true;
        Look firstAmount = amount;
        firstAmount.valign = LXW_ALIGN_VERTICAL_CENTER;
        s.text(T, 'G', QStringLiteral("Total :  Rp"), label);
        s.number(T, 'H', d.total, firstAmount);
        s.text(T + 1, 'G', QStringLiteral("Paid :  Rp"), label);
        s.number(T + 1, 'H', d.paid, amount);
        s.text(T + 2, 'G', QStringLiteral("Balance :  Rp"), label);
        // Paid minus total: with 800000 paid of 1000000, the balance shows -200000.00.
        s.number(T + 2, 'H', d.paid - d.total, amount);

        Look leftMiddle;
        leftMiddle.halign = LXW_ALIGN_LEFT;
        leftMiddle.valign = LXW_ALIGN_VERTICAL_CENTER;
        Look leftMiddleBold = leftMiddle;
        leftMiddleBold.bold = true;
        Look leftBold;
        leftBold.halign = LXW_ALIGN_LEFT;
        leftBold.bold = true;
        Look right;
        right.halign = LXW_ALIGN_RIGHT;
        s.text(T + 4, 'B', QStringLiteral("Payment:"), leftMiddle);
        // Sets the city beside the long date of o.today, at midnight, merged across G:H.
        s.merged(T + 4, 'G', 'H', hotel.city + QStringLiteral(", ") + DateText::longDate(QDateTime(o.today, QTime(0, 0))),
                 right);
        s.text(T + 5, 'B', hotel.bank, leftMiddle);
        s.text(T + 6, 'B', hotel.accountNumber, leftMiddleBold);
        s.text(T + 7, 'B', hotel.accountHolder, leftBold);
        Look signature;
        signature.bold = true;
        signature.halign = LXW_ALIGN_RIGHT;
        signature.signature = true;
        // The signature's top border draws the line the front desk name sits under, ten rows below
        // the Total row.
        s.merged(T + 10, 'G', 'H', QStringLiteral("Front Desk : ") + o.frontDesk, signature);
        Look band;
        band.bold = true;
        band.halign = LXW_ALIGN_LEFT;
        band.fill = kAccent;
        band.fontColour = kWhite;
        s.merged(T + 12, 'A', 'D', hotel.web, band);
        // Changing the alignment gives a different key, so the right half of the band gets its own
        // format.
        band.halign = LXW_ALIGN_RIGHT;
        s.merged(T + 12, 'E', 'H', hotel.social, band);
    }

    // Closing writes the file and frees the workbook. Any error becomes the library's own message
    // text.
    const lxw_error closed = workbook_close(wb);
    if (closed != LXW_NO_ERROR) {
        out.error = QString::fromLatin1(lxw_strerror(closed));
        return out;
    }
    out.ok = true;
    return out;
}

// Works on a copy so that a missing logo can be cleared without touching the caller's options.
QString exportAndOpen(QSqlDatabase db, const Options &options)
{
    Options o = options;
    // A logo path that does not exist is reported to the clerk and then dropped, and the invoice
    // is still made without the logo.
    if (!o.logoPath.isEmpty() && !QFileInfo::exists(o.logoPath)) {
        Dialogs::exclamation(QStringLiteral("File gambar tidak ditemukan: ") + QDir::toNativeSeparators(o.logoPath),
                             QStringLiteral("Error"));
        o.logoPath.clear();
    }
    // A failed load stops here, before any file is written, and returns "".
    const Data data = load(db, o.bookingNo);
    if (!data.ok) {
        Dialogs::critical(QStringLiteral("The invoice could not be read from the database, so no workbook was made: ")
                          + Failure::plain(data.error));
        return QString();
    }
    const Written written = write(data, o);
    if (!written.ok) {
        Dialogs::critical(QStringLiteral("The invoice workbook could not be saved as ")
                          + QDir::toNativeSeparators(written.path) + QStringLiteral(": ") + written.error);
        return QString();
    }
    // When no program can open the file, the clerk is told where it was saved, and the path is
    // still returned because the workbook exists.
    if (!ExternalPrograms::instance().openFile(written.path))
        Dialogs::exclamation(QStringLiteral("No spreadsheet program could open the invoice. It has been saved as ")
                             + QDir::toNativeSeparators(written.path)
                             + QStringLiteral(" and can be opened, printed or sent from there."));
    return written.path;
}

}
