#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// The promises the whole database keeps however many workstations write to it at once, checked
// in one pass: rooms are never sold twice and their states follow the stays that hold them,
// numbers are never handed out twice, a stay is never stored in part, and every running balance
// is proved by the postings journalled beside it.
//
// Used by the workstation load tool after a run, by the server-kill test after each restart, and
// by tests. Widget-free; reads only.
namespace Invariants {

struct Violation {
    QString kind;   // short key: "room held twice", "room state", "duplicate booking number" ...
    QString text;   // what was found, naming the rows
};

// What the balances stood at apart from their journalled postings when the check began: for each
// account row (tbl_openingbalance.opbalance_id) and each guest, balance minus the sum of its
// postings. An account or guest missing here is expected to hold exactly its postings.
struct Baseline {
    QHash<qint64, qint64> accountRows;
    QHash<qint64, qint64> guests;
    // Numbers already there twice when the check began (a hotel's history may hold some): kind and
    // value to how often. Only a number doubled since, or doubled again, is a violation.
    QHash<QString, qint64> doubles;
};

// Reads the baseline; ok is false (and the baseline empty) when it could not be read.
Baseline snapshot(QSqlDatabase db, bool *ok = nullptr);

// Every violation found. A statement that fails is reported as a violation of kind "check failed"
// so that a broken check can never look like a clean database.
QVector<Violation> check(QSqlDatabase db, const Baseline &baseline);

// One line per violation, for logs and test output.
QString describe(const QVector<Violation> &violations);

}
