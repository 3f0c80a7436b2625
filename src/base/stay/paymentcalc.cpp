#include "stay/paymentcalc.h"
#include "data/formatting.h"

namespace PaymentCalc {

double valueOf(const QString &moneyText) { return MoneyToNumberText(moneyText).toDouble(); }

QString status(const QString &total, const QString &balance)
{
    if (total == QLatin1String("Rp 0.00"))
        return Pending;
    // A character-by-character comparison: "-800" and "" sort before "0", any amount owed
    // nothing does not.
    if (MoneyToNumberText(balance) < QLatin1String("0"))
        return Pending;
    return Success;
}

Output calculate(const Input &in)
{
    Output out;
    out.charge = in.charge;
    out.paid = in.paid;
    // Whole rupiah throughout; the discount is an amount, never a percentage.
    const double base = in.cartEmpty ? 0.0 : in.cartSum - valueOf(in.discount);

    double total = 0;
    const bool noCharge = in.charge == QLatin1String("Rp 0.00") || in.charge.isEmpty() || in.charge == QLatin1String("0");
    if (!in.note.isEmpty() && !noCharge) {
        // The charge is typed as digits and shown as money once counted; counting it again
        // from its money text gives the same amount.
        const double charge = valueOf(in.charge);
        total = base + charge;
        out.charge = FormatCurrencyIDR(charge);
    } else if (!in.note.isEmpty()) {
        out.chargeMissing = true;
        out.status = Pending;
        total = 0;
    } else {
        out.charge = FormatCurrencyIDR(0);
        total = base;
    }

    // Whether anything is owed at all is decided before the charge: a charge alone is no stay.
    if (base != 0) {
        out.total = FormatCurrencyIDR(total);
        if (out.paid.isEmpty())
            out.paid = FormatCurrencyIDR(0);
        out.balance = FormatCurrencyIDR(valueOf(out.paid) - total);
    } else {
        out.total = QStringLiteral("0");
        out.balance = QString();
    }
    out.status = status(out.total, out.balance);
    return out;
}

}

namespace PaymentLists {

SqlRows methods(QSqlDatabase db)
{
    return Sql::select(db, QStringLiteral(
        "SELECT payment_method_id, payment_method FROM payment_method ORDER BY payment_method_id ASC"));
}

SqlRows accounts(QSqlDatabase db, const QString &parentHead)
{
    return Sql::select(db, QStringLiteral(
        "SELECT HeadCode, HeadName FROM acc_coa where PHeadName = ? ORDER BY HeadCode ASC"), {parentHead});
}

}
