#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// A fresh database of its own for one test suite on the private test server that the test
// command starts, with My.ini written into a temporary program folder pointing at it.
class TestDatabase {
public:
    explicit TestDatabase(const QString &suiteName);
    ~TestDatabase();

    bool ok() const { return ready; }
    QString error() const { return problem; }
    QString name() const { return dbName; }
    QString programFolder() const { return folder.path(); }

    // Drops every table and loads the schema again (and the demo hotel when asked).
    bool reset(bool withDemo = false);
    // Makes the database anew as a hotel's older one (tests/fixtures/legacy_hotel.sql), with or
    // without the upgrade of db/schema.sql run on it.
    bool resetLegacy(bool upgrade);
    // An empty database, as a new server gives it: no table at all.
    bool resetEmpty();
    // Runs a file of statements through the command-line client.
    bool runFile(const QString &path);
    bool runSql(const QString &sql);
    // An independent connection (not the program's) for checking and arranging rows.
    QSqlDatabase admin();
    // Shorthands on the admin connection; fail loudly in the test log.
    bool exec(const QString &sql, const QVariantList &params = {});
    QString text(const QString &sql, const QVariantList &params = {});
    qint64 number(const QString &sql, const QVariantList &params = {});

    // Writes My.ini (CR LF) in the program folder for this database; extra lines may be added.
    void writeSettings(const QString &server, const QString &port, const QString &database);
    void writeSettings();

    static QString host();
    static QString port();
    static QString user();
    static QString password();
    // The account the program itself signs in with: only the rights a front desk is given
    // (reading and changing rows, and temporary tables), so a statement needing more fails a test.
    static QString deskUser();
    static QString deskPassword();
    // Whether suites start from a hotel's own older database (the tables with only their shared
    // columns, in older character sets) upgraded by db/schema.sql, instead of an empty one.
    static bool legacy();
    static QString sourceDir();

private:
    bool make(bool asLegacy, bool upgrade, bool withDemo);
    QString client(const QStringList &args, const QByteArray &input, bool *ok);
    QTemporaryDir folder;
    QString dbName;
    QString problem;
    bool ready = false;
};
