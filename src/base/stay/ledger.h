#pragma once
#include "data/sql.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The money side of a stay: its payment row with the invoice number (tbl_guestpayments), the
// postings to the ledger accounts (tbl_openingbalance) and to the guest's running balance
// (customerinfo). No widget here: the stay screen, the pending-bill screen, tests and the load
// tool hand in plain values.
//
// Every operation is meant to run inside the caller's Sql::transaction, together with the
// booking rows it belongs to:
//  - an invoice number is the largest in use plus one, inserted under the unique key on
//    tbl_guestpayments.invoice; when another workstation took the same number first, the insert
//    fails with a duplicate key and the caller's transaction is retried as a whole;
//  - a balance moves by an increment on the server (current_balance = current_balance + ?), never
//    by writing back a total read earlier, so two postings at the same moment both count; each
//    posting is also journalled in ledger_posting.
namespace Ledger {

// The account head that takes the other side of every posting.
inline const QString kCounterAccount = QStringLiteral("30301");

// The number after largest: its last six characters read as a number (leading digits; nothing
// readable is 0), plus one, written with six digits. "000001" when largest is "".
QString followingInvoice(const QString &largest);

// The account text the stay screen writes to a payment row: "Cash" for the mode "Cash Payment",
// otherwise the chosen bank's name (empty when none).
QString accountText(const QString &paymentType, const QString &bankName);

struct GuestPayment {
    QString bookedId;      // booked_info.bookedid
    QString paymentType;   // payment mode name
    QString amount;        // whole rupiah digits ("" is stored as it is)
    QString details;       // account text
    QDateTime when;
};

struct PaymentOutcome {
    bool ok = false;
    bool created = false;  // a new row (with a new invoice number) rather than a rewrite
    QString invoice;
};

// Creates the booking's payment row with the next invoice number, or rewrites date, mode,
// amount and account of every row it already has (keeping invoice and book_type).
PaymentOutcome saveGuestPayment(QSqlDatabase db, const GuestPayment &payment);

// Posts amount to the receiving account and the opposite to the counter-account. Each side
// moves only when its account row exists. source names the posting in the journal
// ("check-out", "pending payment" ...).
bool postToAccounts(QSqlDatabase db, const QString &headCode, qint64 amount, const QString &bookedId,
                    const QString &source, const QDateTime &when);

// Adds amount to the guest's running balance (nothing when the guest does not exist).
bool postToGuest(QSqlDatabase db, const QString &customerId, qint64 amount, const QString &bookedId,
                 const QString &source, const QDateTime &when);

// The same three as statements for a batch of a save (Sql::batch), for the booking whose key the
// batch has put in the session variable @velmora_bookedid:
//  - the payment row, written only when the SQL condition when holds: rewritten when the booking
//    has one, otherwise created with the next invoice number, drawn and claimed on the server as
//    saveGuestPayment draws it; the invoice (NULL when none was written) in @velmora_invoice.
QList<Sql::Statement> guestPaymentStatements(const GuestPayment &payment, const QString &when);
//  - postToAccounts and postToGuest for that booking.
QList<Sql::Statement> accountPostingStatements(const QString &headCode, qint64 amount, const QString &source,
                                               const QDateTime &when);
QList<Sql::Statement> guestPostingStatements(const QString &customerId, qint64 amount, const QString &source,
                                             const QDateTime &when);

// A money amount as the database stores it ("" and text that is no number read as 0).
qint64 amountOf(const QString &digits);

}
