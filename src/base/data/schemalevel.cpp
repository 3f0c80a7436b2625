#include "data/schemalevel.h"
#include "data/sql.h"

namespace SchemaLevel {

State check(QSqlDatabase db)
{
    const SqlRows rows = Sql::select(db, QStringLiteral("SELECT MAX(level) AS level FROM velmora_schema"));
    if (!rows.ok) {
        // A database that never had the upgrade has no such table (1146); anything else is a
        // connection that failed, which its own message tells.
        const QString e = rows.error;
        if (e.contains(QLatin1String("1146")) || e.contains(QLatin1String("doesn't exist"), Qt::CaseInsensitive))
            return State::NotUpgraded;
        return State::Unknown;
    }
    return rows.text(QStringLiteral("level")).toInt() >= kRequired ? State::Ready : State::NotUpgraded;
}

QString message()
{
    return QStringLiteral(
        "The hotel's database must be updated before Velmora can work with it. Nothing has been changed. "
        "Ask the administrator to run \"velmora-upgrade-database\" for this database (see the README), "
        "then start Velmora again.");
}

}
