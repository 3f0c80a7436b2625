#pragma once
#include "data/sql.h"
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

// Corporate bills left pending at check-out (booking status "5", nothing paid) and their
// settlement. No widget here: the pending screen gathers the values, calls and shows messages.
namespace PendingStore {

// "SELECT * From booked_info WHERE bookingstatus ='5' And paid_amount = '0' ", as a count.
qint64 countPending(QSqlDatabase db);

// The payment modes (payment_method_id, payment_method) in key order.
SqlRows paymentModes(QSqlDatabase db);
// The accounts under a parent account name (HeadCode, HeadName) in code order.
SqlRows accounts(QSqlDatabase db, const QString &parentHead);

// The account text of a settled bill's payment row: "Cash In Hand" for the mode "Cash Payment",
// otherwise "Card/Account Bank Name: " and the bank.
QString accountText(const QString &paymentMode, const QString &bankName);

struct Settlement {
    QString bookingNo;
    QString paymentMode;   // text of the mode chosen
    QString bankName;      // "" for cash
    QString amount;        // whole rupiah digits
    QString headCode;      // account that receives the money
    QString userName;      // the signed-in user, written into the booking's comment
    QDateTime when;
};

enum class Result {
    Settled,          // paid, payment row written, accounts posted
    NotFound,         // no booking with that number
    AlreadySettled,   // the bill is no longer pending (another workstation, a second click)
    Failed,           // a statement failed; nothing of the settlement stays
};

struct Outcome {
    Result result = Result::Failed;
    QString bookedId;
    QString invoice;   // of the payment row; "" when the booking has no details row
    QString error;
};

// Settles a pending bill in one transaction. The booking row is claimed by an update that only
// matches while the bill is still pending, so of two settlements at the same moment exactly one
// goes through and the other posts nothing.
Outcome settle(QSqlDatabase db, const Settlement &s);


// ---- The pending screen's calls. Each opens (or re-opens) the connection it reads: the
// drop-down lists connection 1, the count and the settlement connection 2. When an open fails the
// connection has shown its own message and nothing else happens.

// One entry of a drop-down list: its text and its key.
struct Choice {
    QString text;
    QString key;
};
struct Choices {
    bool connected = false;
    bool ok = false;
    QString error;
    QVector<Choice> items;
};

// The payment modes, keyed by payment_method_id.
Choices loadPaymentModes();
// The accounts under a parent account (PaymentLists::CashHead, BankHead), keyed by HeadCode.
Choices loadAccounts(const QString &parentHead);

struct PendingCount {
    bool connected = false;
    qint64 value = -1;   // -1: the count failed (error says why)
    QString error;
};
PendingCount countOnDesk();

// Opens connection 2 for the settlement about to be checked (a failure shows its message).
bool openForSettlement();
// The settlement on connection 2; nothing when the connection could not be opened.
std::optional<Outcome> settleOnDesk(const Settlement &s);
// Writes the stay's invoice workbook and opens it, on connection 2.
void exportInvoice(const QString &bookingNo, const QString &frontDesk);

}
