/*
 * Reads and writes each workstation's encoder port in tbl_reader. save looks the row up first,
 * then inserts or updates it on the write connection. The overloads without a database bind these
 * steps to the window's two connections, and lookUp opens the look-up connection before reading.
 */
#include "cards/readerstore.h"
#include "data/connection.h"
#include "data/sql.h"

namespace ReaderStore {

Stored find(QSqlDatabase db, const QString &workstation)
{
    Stored s;
    const SqlRows rows = Sql::select(db, QStringLiteral("SELECT * FROM tbl_reader where id = ? ORDER BY id ASC"),
                                     {workstation});
    s.ok = rows.ok;
    s.error = rows.error;
    // found needs ok as well, so a failed query never reports a row or fills port.
    s.found = rows.ok && !rows.isEmpty();
    if (s.found)
        s.port = rows.text(QStringLiteral("port"));
    return s;
}

bool save(QSqlDatabase lookupDb, QSqlDatabase writeDb, const QString &workstation, const QString &port,
          QString *error)
{
    static const QString update = QStringLiteral("Update tbl_reader Set port = ? where id = ?");
    const Stored stored = find(lookupDb, workstation);
    // A failed look-up stops the save, because without it an insert can not be told from an
    // update.
    if (!stored.ok) {
        if (error)
            *error = stored.error;
        return false;
    }
    Sql::Result r;
    if (!stored.found) {
        r = Sql::exec(writeDb, QStringLiteral("INSERT INTO tbl_reader(id,port) VALUES (?,?)"), {workstation, port});
        // Saved meanwhile from another session of this workstation: the row is there now.
        if (!r.ok && Sql::isDuplicateKey(Sql::lastError()))
            r = Sql::exec(writeDb, update, {port, workstation});
    } else {
        r = Sql::exec(writeDb, update, {port, workstation});
    }
    if (!r.ok && error)
        *error = r.error;
    return r.ok;
}

bool reconnect() { return Connection::OpenConnection1(); }

Stored lookUp(const QString &workstation)
{
    // The result of opening is ignored here; connected reports it afterwards, so a caller can tell
    // a closed connection from a missing row.
    Connection::OpenConnection1();
    Stored s = find(Connection::db1(), workstation);
    s.connected = Connection::isOpen1();
    return s;
}

bool save(const QString &workstation, const QString &port, QString *error)
{
    return save(Connection::db1(), Connection::db2(), workstation, port, error);
}

}
