#pragma once
#include "data/sql.h"
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// A guest as the registration screen collects it.
struct NewGuest {
    QString title;       // "Mr", "Ms", "Mrs", "Dr" or "Engineer"
    QString firstName;   // already capitalised (CustomerStore::properFirstName)
    QString lastName;
    QString idType;
    QString idNumber;
    QString phone;
};

// A stored guest as the stay screen takes it over after registration.
struct RegisteredGuest {
    bool ok = false;      // the look-up ran
    bool found = false;
    QString error;
    QString id;           // customerid
    QString name;         // firstname: title and first name
    QString phone;        // cust_phone
};

// The statements of guest registration: guest numbers, the mobile-number check, the new row.
class CustomerStore {
public:
    explicit CustomerStore(QSqlDatabase db) : db(db) {}
    // The registration screen's store, on the connection for writes (re-opened first). Empty when
    // the database can not be reached; the connection has told the clerk so already.
    static std::optional<CustomerStore> open();

    // The number after the largest one in use: its last four digits plus one, four digits with
    // leading zeros ("" gives "0001", "0041" gives "0042", "9999" gives "0000").
    static QString numberAfter(const QString &largest);
    // " mARIA " becomes "Maria"; an empty or blank name stays "".
    static QString properFirstName(const QString &name);
    // What the firstname column holds: title, one blank, first name.
    static QString storedName(const QString &title, const QString &firstName);

    // What the clerk is told when a text of the guest can not be stored as typed (too long for its
    // column, or holding a NUL character), naming the first such field; "" when all can.
    QString textRefusal(const NewGuest &guest) const;

    // The next guest number as it stands now; "" (with *error) when the table can not be read.
    QString nextNumber(QString *error = nullptr) const;
    // Whether another guest already has this mobile number; *error set when the check failed.
    bool phoneInUse(const QString &phone, QString *error = nullptr) const;
    // Draws the next number and stores the guest with it, both in one transaction: when another
    // workstation stored the same number meanwhile, the unique key refuses it and the whole
    // draw is repeated. Returns the number stored, "" (with *error) on failure.
    QString insert(const NewGuest &guest, const QDate &signupDate, QString *error = nullptr) const;
    // The stored guest of a guest number (customerid, firstname, cust_phone ...).
    SqlRows byNumber(const QString &number) const;
    // The same guest, typed.
    RegisteredGuest guest(const QString &number) const;

private:
    QSqlDatabase db;
};
