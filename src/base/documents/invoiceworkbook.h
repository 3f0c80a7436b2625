#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The invoice of a stay as a one-sheet .xlsx workbook, laid out cell by cell, saved in the
// temporary folder under the booking number and opened with the desktop's spreadsheet program.
// The registration card screen and the pending payment screen both build it here; they differ
// only in the options they hand in.
namespace InvoiceWorkbook {

// The hotel's own lines on the invoice.
struct Hotel {
    QString name;
    QString city;
    QString street;
    QString phone;
    QString bank;
    QString accountNumber;
    QString accountHolder;
    QString web;
    QString social;
};
const Hotel &velmora();

// One group of room lines (same room type and breakfast package).
struct RoomGroup {
    QString description;   // room type, " - " and the package name; "" when the package is unknown
    QString price;         // one line's price as a money text
    QString checkin;       // "dd-MM-yyyy HH:mm:ss"
    QString checkout;
    QString qty;           // "2Room"
    QString sum;           // the group's summed price as a money text
};

// Everything the sheet shows, read from the database.
struct Data {
    bool ok = false;
    QString error;

    bool hasHeader = false;   // booking, guest and payment row found
    QString guestName;
    QString guestPhone;
    QString payDate;          // "dd-mm-yyyy"
    QString invoiceNo;

    QVector<RoomGroup> rooms;

    bool hasTotals = false;   // booking and details row found
    bool hasDiscount = false;
    QString discount;         // money text
    bool hasPostedBill = false;
    QString serviceName;      // scharge
    QString serviceCharge;    // money text
    double total = 0;
    double paid = 0;
};

Data load(QSqlDatabase db, const QString &bookingNo);

struct Options {
    QString bookingNo;
    QString frontDesk;       // the signed-in user's name, under the signature line
    QString logoPath;        // "" or a missing file: no logo
    QString outputFolder;    // where the workbook is saved
    QDate today;             // the date beside the city
};

// The options of the program's own invoices: the logo from the program folder, the temporary
// folder, today's date.
Options forStay(const QString &bookingNo, const QString &frontDesk);

// The file name for a booking number: its letters, digits, '-' and '_' only, + ".xlsx".
QString fileName(const QString &bookingNo);

struct Written {
    bool ok = false;
    QString path;
    QString error;
};
Written write(const Data &data, const Options &options);

// Loads, writes and opens the workbook, telling the clerk about a missing logo, a workbook that
// could not be made, and one that no program could open. Returns the saved file ("" when none).
QString exportAndOpen(QSqlDatabase db, const Options &options);

}
