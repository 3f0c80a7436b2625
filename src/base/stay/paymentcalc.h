#pragma once
#include "data/sql.h"
#include <QSqlDatabase>
#include <QString>

// What the guest owes for the stay being edited: the sum of the cart lines less the discount,
// plus a service charge when a service remark is given; against it the amount paid, and the
// balance between them with its payment status. Texts in, texts out, exactly as the payment
// boxes of the stay screen show them.
namespace PaymentCalc {

struct Input {
    bool cartEmpty = true;    // no cart line (the sum is NULL)
    double cartSum = 0;       // sum of the line totals, whole rupiah
    QString discount;         // T_NomDisc: digits or money text
    QString note;             // T_Note: service remarks
    QString charge;           // T_Charge: digits or money text
    QString paid;             // T_Bayar: digits or money text
};

struct Output {
    QString charge;           // T_Charge afterwards
    QString total;            // T_TotNom
    QString paid;             // T_Bayar
    QString balance;          // T_Balance
    QString status;           // L_StatusBayar: "Pending" or "Success"
    // A remark was given without a charge: the clerk is told, the total stays 0.
    bool chargeMissing = false;
};

inline const QString Pending = QStringLiteral("Pending");
inline const QString Success = QStringLiteral("Success");
inline const QString ChargeMissingText =
    QStringLiteral("Enter Charge Amount or Delete Contents in Service Remarks");

// "The value of" a money box: its whole-number text read as a number; no number counts as 0.
double valueOf(const QString &moneyText);

// "Pending" while the total reads "Rp 0.00" or the balance is owed (its whole-number text sorts
// before "0": a minus sign or no number at all); otherwise "Success".
QString status(const QString &total, const QString &balance);

Output calculate(const Input &in);

}

// The payment mode and account lists of the payment frame.
namespace PaymentLists {

inline const QString CashHead = QStringLiteral("Cash & Cash Equivalent");
inline const QString BankHead = QStringLiteral("Cash At Bank");

// payment_method_id, payment_method in key order.
SqlRows methods(QSqlDatabase db);
// HeadCode, HeadName of the accounts under a parent account, in code order.
SqlRows accounts(QSqlDatabase db, const QString &parentHead);

}
