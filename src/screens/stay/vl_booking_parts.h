#pragma once
// Small helpers the files of the stay screen share.
#include "data/dialogs.h"
#include "data/failure.h"
#include "data/formatting.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QString>

namespace BookingParts {

// "The value of" a money box: its digits as a number; text that is no number counts as 0.
inline double moneyValue(const QLineEdit *box) { return MoneyToNumberText(box->text()).toDouble(); }

// What the breakfast list shows for a room line whose package has been deleted since it was sold.
inline QString packageNoLongerOffered() { return QStringLiteral("Package no longer offered"); }

inline void letWindowRepaint() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// A read that failed in the database is said, not mistaken for "nothing found": the caller then
// leaves the screen as it was.
inline bool readOk(bool ok, const QString &error, const QString &what)
{
    if (ok)
        return true;
    Dialogs::critical(what + QStringLiteral(" could not be read: ") + Failure::plain(error));
    return false;
}

// Any result of StayStore: ok and error say whether it was read.
template <typename Result>
bool readOk(const Result &r, const QString &what)
{
    return readOk(r.ok, r.error, what);
}

}
