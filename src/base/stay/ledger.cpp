#include "stay/ledger.h"
#include "data/formatting.h"
#include "data/sql.h"

namespace Ledger {

namespace {
// The number an invoice text stands for: a number of digits alone is read whole (past 999999 the
// series goes on with seven digits); otherwise the leading digits of its last six characters,
// so "INV000041" reads 41 like "000041".
qint64 invoiceValue(const QString &invoice)
{
    bool allDigits = !invoice.isEmpty();
    for (const QChar c : invoice)
        allDigits = allDigits && c.isDigit();
    const QString digits = allDigits ? invoice.left(18) : invoice.right(6);
    qint64 n = 0;
    for (const QChar c : digits) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}
}

QString followingInvoice(const QString &largest)
{
    if (largest.isEmpty())
        return QStringLiteral("000001");
    // Six digits with leading zeros while six suffice; after 999999 comes 1000000, not a 000000
    // that every later payment would draw again.
    const QString next = QString::number(invoiceValue(largest) + 1);
    return next.size() < 6 ? (QStringLiteral("000000") + next).right(6) : next;
}

QString accountText(const QString &paymentType, const QString &bankName)
{
    return paymentType == QLatin1String("Cash Payment") ? QStringLiteral("Cash") : bankName;
}

qint64 amountOf(const QString &digits)
{
    const QString t = digits.trimmed();
    qint64 n = 0;
    bool negative = false;
    int i = 0;
    if (t.startsWith('-')) {
        negative = true;
        i = 1;
    }
    for (; i < t.size() && t[i].isDigit(); ++i)
        n = n * 10 + t[i].digitValue();
    return negative ? -n : n;
}

PaymentOutcome saveGuestPayment(QSqlDatabase db, const GuestPayment &p)
{
    PaymentOutcome out;
    const SqlRows existing = Sql::select(db, QStringLiteral(
        "SELECT * FROM tbl_guestpayments WHERE bookedid = ? ORDER BY bookedid ASC"), {p.bookedId});
    if (!existing.ok)
        return out;
    const QString now = DateText::dbDateTime(p.when);
    if (existing.isEmpty()) {
        // A locking read: it sees the numbers committed up to now, not the transaction's snapshot
        // taken at its first read (a long save would otherwise draw a number taken long ago and
        // lose the race again on every retry), and a second desk drawing at the same moment
        // waits for this one.
        const SqlRows largest = Sql::select(db, QStringLiteral(
            "SELECT MAX(invoice) AS MaxInvoice FROM tbl_guestpayments FOR UPDATE"));
        if (!largest.ok)
            return out;
        // As text "999999" sorts after "1000000": the newest payment's invoice (by key) is read
        // too, and the larger of the two counts.
        const SqlRows newest = Sql::select(db, QStringLiteral(
            "SELECT invoice FROM tbl_guestpayments WHERE id = (SELECT MAX(id) FROM tbl_guestpayments) FOR UPDATE"));
        if (!newest.ok)
            return out;
        // A number claimed but not (or not yet, on this node of a cluster) stored counts too: the
        // next number is past it, instead of colliding with its claim again on every retry.
        const SqlRows claimed = Sql::select(db, QStringLiteral(
            "SELECT invoice FROM invoice_claim ORDER BY CHAR_LENGTH(invoice) DESC, invoice DESC LIMIT 1"));
        if (!claimed.ok)
            return out;
        QString top = largest.text(QStringLiteral("MaxInvoice"));
        for (const QString &other : {newest.text(QStringLiteral("invoice")), claimed.text(QStringLiteral("invoice"))}) {
            if (invoiceValue(other) > invoiceValue(top))
                top = other;
        }
        out.invoice = followingInvoice(top);
        // The claim decides: a number another workstation claimed first fails here on the claim's
        // key, and the caller's transaction then draws again from the start. (The payments table
        // itself can carry no unique key: a hotel's history may hold an invoice number twice.)
        // Claims are kept a day, long enough for every node of a cluster to have the payment
        // that used the number. Older ones go with every tenth draw (through the index of their
        // age, so the rows of the draws going on at the same moment are not locked).
        if (invoiceValue(out.invoice) % 10 == 0
            && !Sql::exec(db, QStringLiteral("DELETE FROM invoice_claim WHERE claimed_at < ?"),
                          {DateText::dbDateTime(p.when.addDays(-1))}).ok)
            return out;
        if (!Sql::exec(db, QStringLiteral("INSERT INTO invoice_claim (invoice, claimed_at) VALUES (?, ?)"),
                       {out.invoice, now}).ok)
            return out;
        if (!Sql::exec(db, QStringLiteral(
                "INSERT INTO tbl_guestpayments (bookedid, invoice, paydate, paymenttype, paymentamount, details, book_type) "
                "VALUES (?, ?, ?, ?, ?, ?, '0')"),
                {p.bookedId, out.invoice, now, p.paymentType, p.amount, p.details}).ok)
            return out;
        out.created = true;
    } else {
        out.invoice = existing.text(QStringLiteral("invoice"));
        if (!Sql::exec(db, QStringLiteral(
                "UPDATE tbl_guestpayments set paydate =  ?, paymenttype = ?, paymentamount = ?, details = ? "
                "WHERE bookedid = ?"),
                {now, p.paymentType, p.amount, p.details, p.bookedId}).ok)
            return out;
    }
    out.ok = true;
    return out;
}

namespace {

// invoiceValue on the server: the number an invoice text stands for (digits alone read whole, up
// to eighteen of them; otherwise the leading digits of its last six characters; nothing is 0).
QString invoiceValueSql(const QString &x)
{
    return QStringLiteral("CAST(COALESCE(NULLIF(REGEXP_SUBSTR(IF(%1 REGEXP '^[0-9]+\\\\z', LEFT(%1, 18), RIGHT(%1, 6)), "
                          "'^[0-9]+'), ''), '0') AS UNSIGNED)").arg(x);
}

}

QList<Sql::Statement> guestPaymentStatements(const GuestPayment &p, const QString &when)
{
    const QString now = DateText::dbDateTime(p.when);
    const QString write = QStringLiteral("(") + when + QStringLiteral(")");
    QList<Sql::Statement> list;
    // The booking's own row decides between a rewrite and a new row with a new number.
    list << Sql::Statement{QStringLiteral("SET @velmora_pay_new = ") + write + QStringLiteral(
                               " AND NOT EXISTS (SELECT 1 FROM tbl_guestpayments WHERE bookedid = @velmora_bookedid)"), {}};
    // The largest number in use, read with locks as saveGuestPayment reads it (committed rows, and a
    // second desk drawing at the same moment waits), the newest payment's (as text "999999" sorts
    // after "1000000") and the largest claimed; read only for a new row.
    list << Sql::Statement{QStringLiteral(
        "SET @velmora_invoice_a = IF(@velmora_pay_new, (SELECT MAX(invoice) FROM tbl_guestpayments FOR UPDATE), NULL)"), {}};
    list << Sql::Statement{QStringLiteral(
        "SET @velmora_invoice_b = IF(@velmora_pay_new, (SELECT invoice FROM tbl_guestpayments WHERE id = "
        "(SELECT MAX(id) FROM tbl_guestpayments) LIMIT 1 FOR UPDATE), NULL)"), {}};
    list << Sql::Statement{QStringLiteral(
        "SET @velmora_invoice_c = IF(@velmora_pay_new, (SELECT invoice FROM invoice_claim "
        "ORDER BY CHAR_LENGTH(invoice) DESC, invoice DESC LIMIT 1), NULL)"), {}};
    list << Sql::Statement{QStringLiteral("SET @velmora_invoice_next = GREATEST(%1, %2, %3) + 1")
                               .arg(invoiceValueSql(QStringLiteral("@velmora_invoice_a")),
                                    invoiceValueSql(QStringLiteral("@velmora_invoice_b")),
                                    invoiceValueSql(QStringLiteral("@velmora_invoice_c"))), {}};
    // followingInvoice: six digits with leading zeros while six suffice.
    list << Sql::Statement{QStringLiteral(
        "SET @velmora_invoice = IF(@velmora_pay_new, IF(CHAR_LENGTH(@velmora_invoice_next) < 6, "
        "LPAD(@velmora_invoice_next, 6, '0'), CAST(@velmora_invoice_next AS CHAR)), IF(") + write + QStringLiteral(
        ", (SELECT invoice FROM tbl_guestpayments WHERE bookedid = @velmora_bookedid ORDER BY bookedid ASC LIMIT 1), NULL))"),
        {}};
    // As saveGuestPayment: claims older than a day go with every tenth draw; the claim's key
    // decides between two desks that drew the same number (the loser's transaction runs again).
    list << Sql::Statement{QStringLiteral(
        "DELETE FROM invoice_claim WHERE claimed_at < IF(@velmora_pay_new AND @velmora_invoice_next % 10 = 0, ?, NULL)"),
        {DateText::dbDateTime(p.when.addDays(-1))}};
    list << Sql::Statement{QStringLiteral(
        "INSERT INTO invoice_claim (invoice, claimed_at) SELECT @velmora_invoice, ? FROM DUAL WHERE @velmora_pay_new"), {now}};
    list << Sql::Statement{QStringLiteral(
        "INSERT INTO tbl_guestpayments (bookedid, invoice, paydate, paymenttype, paymentamount, details, book_type) "
        "SELECT @velmora_bookedid, @velmora_invoice, ?, ?, ?, ?, '0' FROM DUAL WHERE @velmora_pay_new"),
        {now, p.paymentType, p.amount, p.details}};
    list << Sql::Statement{QStringLiteral(
        "UPDATE tbl_guestpayments set paydate =  ?, paymenttype = ?, paymentamount = ?, details = ? "
        "WHERE bookedid = @velmora_bookedid AND NOT @velmora_pay_new AND ") + write,
        {now, p.paymentType, p.amount, p.details}};
    return list;
}

namespace {

// A balance moved by amount, and journalled when its row exists (moveAccount, journal).
QList<Sql::Statement> posting(const QString &update, const QVariantList &updateValues, const QVariant &headCode,
                              const QVariant &customerId, qint64 amount, const QString &source, const QDateTime &when)
{
    return {Sql::Statement{update, updateValues},
            Sql::Statement{QStringLiteral("SET @velmora_moved = ROW_COUNT()"), {}},
            Sql::Statement{QStringLiteral(
                "INSERT INTO ledger_posting (posted_at, bookedid, headcode, customerid, amount, source) "
                "SELECT ?, @velmora_bookedid, ?, ?, ?, ? FROM DUAL WHERE @velmora_moved > 0"),
                {DateText::dbDateTime(when), headCode, customerId, amount, source}}};
}

}

QList<Sql::Statement> accountPostingStatements(const QString &headCode, qint64 amount, const QString &source,
                                               const QDateTime &when)
{
    if (amount == 0)
        return {};
    const QString move = QStringLiteral(
        "Update tbl_openingbalance Set current_balance = current_balance + ? where headcode = ? ");
    return posting(move, {amount, headCode}, headCode, QVariant(), amount, source, when)
        + posting(move, {-amount, kCounterAccount}, kCounterAccount, QVariant(), -amount, source, when);
}

QList<Sql::Statement> guestPostingStatements(const QString &customerId, qint64 amount, const QString &source,
                                             const QDateTime &when)
{
    if (amount == 0 || customerId.trimmed().isEmpty())
        return {};
    return posting(QStringLiteral("Update customerinfo Set balance = balance + ? where customerid = ?"),
                   {amount, customerId}, QVariant(), QVariant(customerId.toLongLong()), amount, source, when);
}

namespace {

bool journal(QSqlDatabase db, const QDateTime &when, const QString &bookedId, const QVariant &headCode,
             const QVariant &customerId, qint64 amount, const QString &source)
{
    return Sql::exec(db, QStringLiteral(
        "INSERT INTO ledger_posting (posted_at, bookedid, headcode, customerid, amount, source) VALUES (?, ?, ?, ?, ?, ?)"),
        {DateText::dbDateTime(when), bookedId.isEmpty() ? QVariant() : QVariant(bookedId.toLongLong()), headCode,
         customerId, amount, source}).ok;
}

// Moves every row of the account by amount (never zero here); true also when the account has
// no row.
bool moveAccount(QSqlDatabase db, const QString &headCode, qint64 amount, const QString &bookedId,
                 const QString &source, const QDateTime &when)
{
    const Sql::Result moved = Sql::exec(db, QStringLiteral(
        "Update tbl_openingbalance Set current_balance = current_balance + ? where headcode = ? "), {amount, headCode});
    if (!moved.ok)
        return false;
    if (moved.rowsAffected <= 0)
        return true;   // no row for this account: nothing to post
    return journal(db, when, bookedId, headCode, QVariant(), amount, source);
}

}

bool postToAccounts(QSqlDatabase db, const QString &headCode, qint64 amount, const QString &bookedId,
                    const QString &source, const QDateTime &when)
{
    if (amount == 0)
        return true;
    return moveAccount(db, headCode, amount, bookedId, source, when)
        && moveAccount(db, kCounterAccount, -amount, bookedId, source, when);
}

bool postToGuest(QSqlDatabase db, const QString &customerId, qint64 amount, const QString &bookedId,
                 const QString &source, const QDateTime &when)
{
    if (amount == 0 || customerId.trimmed().isEmpty())
        return true;
    const Sql::Result moved = Sql::exec(db, QStringLiteral(
        "Update customerinfo Set balance = balance + ? where customerid = ?"), {amount, customerId});
    if (!moved.ok)
        return false;
    if (moved.rowsAffected <= 0)
        return true;   // no such guest: nothing to post
    return journal(db, when, bookedId, QVariant(), QVariant(customerId.toLongLong()), amount, source);
}

}
