/*
 * Reads and settles corporate bills left pending at check-out, and feeds the pending screen's
 * drop-down lists and counter. The calls at the end open connection 1 or 2 and pass its database
 * to the plain query functions above them. A settlement runs as one transaction: it claims the
 * booking row, then, when the booking has a details row, rewrites that row, saves the guest
 * payment and posts the amount to accounts through Ledger.
 */
#include "lists/pendingstore.h"
#include "stay/ledger.h"
#include "data/connection.h"
#include "documents/invoiceworkbook.h"

namespace PendingStore {

qint64 countPending(QSqlDatabase db)
{
    return Sql::count(db, QStringLiteral(
        "SELECT COUNT(*) From booked_info WHERE bookingstatus ='5' And paid_amount = '0' "));
}

SqlRows paymentModes(QSqlDatabase db)
{
    return Sql::select(db, QStringLiteral(
        "SELECT payment_method_id, payment_method FROM payment_method ORDER BY payment_method_id ASC"));
}

SqlRows accounts(QSqlDatabase db, const QString &parentHead)
{
    return Sql::select(db, QStringLiteral(
        "SELECT HeadCode, HeadName FROM acc_coa where PHeadName = ? ORDER BY HeadCode ASC"), {parentHead});
}

QString accountText(const QString &paymentMode, const QString &bankName)
{
    return paymentMode == QLatin1String("Cash Payment") ? QStringLiteral("Cash In Hand")
                                                        : QStringLiteral("Card/Account Bank Name: ") + bankName;
}

Outcome settle(QSqlDatabase db, const Settlement &s)
{
    Outcome out;
    // The amount is checked before any transaction starts, so a zero, negative or unreadable
    // amount touches no row and returns Failed with a message.
    const qint64 amount = Ledger::amountOf(s.amount);
    if (amount <= 0) {
        out.error = QStringLiteral("The paid amount is not a positive number.");
        return out;
    }
    QString error;
    // Returning false from the body rolls the transaction back; returning true commits, so
    // NotFound and AlreadySettled end with a commit that has changed nothing.
    const bool ok = Sql::transaction(db, [&]() -> bool {
        // Every attempt starts afresh (a retried transaction runs the whole body again).
        out = Outcome();
        const SqlRows booking = Sql::select(db, QStringLiteral(
            "SELECT * FROM booked_info WHERE booking_number = ?"), {s.bookingNo});
        if (!booking.ok)
            return false;
        if (booking.isEmpty()) {
            out.result = Result::NotFound;
            return true;
        }
        out.bookedId = booking.text(QStringLiteral("bookedid"));
        // Only a bill that is still pending is claimed: a second settlement waits for the first
        // one's lock on the row, then finds it paid and changes nothing.
        const Sql::Result claimed = Sql::exec(db, QStringLiteral(
            "UPDATE booked_info set paid_amount = ?, coments = ?, isSeen ='0' "
            "where booking_number = ? And bookingstatus ='5' And paid_amount = '0'"),
            {QString::number(amount), QStringLiteral("Update Payment From ") + s.userName, s.bookingNo});
        if (!claimed.ok)
            return false;
        // No row changed means the booking exists but its status is no longer "5" or its paid
        // amount no longer "0".
        if (claimed.rowsAffected <= 0) {
            out.result = Result::AlreadySettled;
            return true;
        }
        const SqlRows details = Sql::select(db, QStringLiteral(
            "SELECT * FROM booked_details WHERE bookedid = ?"), {out.bookedId});
        if (!details.ok)
            return false;
        // Without a details row no payment row is written and nothing is posted, yet the claimed
        // row stays paid and the result is Settled with an empty invoice.
        if (!details.isEmpty()) {
            if (!Sql::exec(db, QStringLiteral(
                    "UPDATE booked_details set payment_method =  ?, advance_amount =  ? where bookedid = ?"),
                    {s.paymentMode, QString::number(amount), out.bookedId}).ok)
                return false;
            const Ledger::PaymentOutcome paid = Ledger::saveGuestPayment(db, {out.bookedId, s.paymentMode,
                QString::number(amount), accountText(s.paymentMode, s.bankName), s.when});
            if (!paid.ok)
                return false;
            out.invoice = paid.invoice;
            if (!Ledger::postToAccounts(db, s.headCode, amount, out.bookedId, QStringLiteral("pending payment"), s.when))
                return false;
        }
        out.result = Result::Settled;
        return true;
    }, &error);
    if (!ok) {
        // The fields filled by a rolled-back attempt (booked id, invoice) are dropped so the
        // caller sees only the failure; the transaction's own message is preferred over the
        // driver's last error.
        out = Outcome();
        out.result = Result::Failed;
        out.error = error.isEmpty() ? Sql::lastError().text().trimmed() : error;
    }
    return out;
}


namespace {
Choices choicesOf(const SqlRows &rows, const QString &textColumn, const QString &keyColumn)
{
    Choices c;
    // Callers reach this only after their connection opened, so connected is true even when the
    // query failed and ok is false.
    c.connected = true;
    c.ok = rows.ok;
    c.error = rows.error;
    for (int i = 0; i < rows.size(); ++i)
        c.items.append({rows.text(i, textColumn), rows.text(i, keyColumn)});
    return c;
}
}

Choices loadPaymentModes()
{
    // A default Choices has connected false, which tells the screen the open failed rather than
    // that the list is empty.
    if (!Connection::OpenConnection1())
        return {};
    return choicesOf(paymentModes(Connection::db1()), QStringLiteral("payment_method"),
                     QStringLiteral("payment_method_id"));
}

Choices loadAccounts(const QString &parentHead)
{
    if (!Connection::OpenConnection1())
        return {};
    return choicesOf(accounts(Connection::db1(), parentHead), QStringLiteral("HeadName"), QStringLiteral("HeadCode"));
}

PendingCount countOnDesk()
{
    PendingCount c;
    if (!Connection::OpenConnection2())
        return c;
    c.connected = true;
    c.value = countPending(Connection::db2());
    // A negative count from countPending is taken as a failed query, and the driver's last error
    // is kept for the screen.
    if (c.value < 0)
        c.error = Sql::lastError().text().trimmed();
    return c;
}

bool openForSettlement() { return Connection::OpenConnection2(); }

std::optional<Outcome> settleOnDesk(const Settlement &s)
{
    // nullopt means the connection could not be opened, as distinct from an Outcome of Failed,
    // where a statement failed inside the transaction.
    if (!Connection::OpenConnection2())
        return std::nullopt;
    return settle(Connection::db2(), s);
}

void exportInvoice(const QString &bookingNo, const QString &frontDesk)
{
    if (!Connection::OpenConnection2())
        return;
    InvoiceWorkbook::exportAndOpen(Connection::db2(), InvoiceWorkbook::forStay(bookingNo, frontDesk));
}

}
