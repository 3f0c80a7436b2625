#pragma once
#include "data/sql.h"
#include <QString>

// What a screen tells the clerk about a failure a store reported: one plain sentence, never the
// server's or the driver's words (those go to the log). Screens use this, not the SQL helper.
namespace Failure {
inline QString plain(const QString &error) { return Sql::plainReason(error); }
// Whether a save failed at its commit with no answer: it may or may not have been stored.
inline bool unconfirmed(const QString &error) { return Sql::isUnconfirmedCommit(error); }
}
