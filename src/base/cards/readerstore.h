#pragma once
#include <QSqlDatabase>
#include <QString>

// The encoder port each workstation uses (table tbl_reader, one row per workstation name).
namespace ReaderStore {

struct Stored {
    bool ok = false;      // the look-up ran
    bool found = false;   // the workstation has a row
    QString port;
    QString error;
    bool connected = false;   // the look-up connection was open (set by lookUp only)
};

// Re-opens the look-up connection the port is read on (telling the clerk when the database is out
// of reach); false when it can not be opened.
bool reconnect();

// The port of a workstation, read on the look-up connection, re-opened first.
Stored lookUp(const QString &workstation);

// save() with the look-up on the look-up connection and the write on the connection for writes.
bool save(const QString &workstation, const QString &port, QString *error = nullptr);

// "SELECT * FROM tbl_reader where id = ? ORDER BY id ASC"
Stored find(QSqlDatabase db, const QString &workstation);

// Inserts the workstation's row the first time and updates its port afterwards. The row is looked
// up on lookupDb and written on writeDb. Returns false (with *error) when nothing was stored.
bool save(QSqlDatabase lookupDb, QSqlDatabase writeDb, const QString &workstation, const QString &port,
          QString *error = nullptr);

}
