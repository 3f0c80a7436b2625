#pragma once
#include "data/schemalevel.h"
#include <QString>
#include <optional>

// The statements of signing in: whether this desk's version is still listed, whether the database
// has had its upgrade, and the clerk's account. They run on the connection for writes and the
// login, which reconnect() re-opens (telling the clerk when the database is out of reach).
namespace SignInStore {

// Re-opens the sign-in connection; false when the database can not be reached.
bool reconnect();

// Whether the database has had the upgrade this program needs; Unknown without a connection.
SchemaLevel::State schemaState();

enum class Version {
    Listed,      // the table of desk versions lists this one
    NotListed,   // it does not: the desk is out of date
    Unknown,     // the question could not be asked
};
Version checkVersion(const QString &version);

// Whether an account has this e-mail address. A look-up that fails finds none and, when error is
// given, says why there (the sign-in must not then tell the clerk the address is unknown).
bool emailRegistered(const QString &email, QString *error = nullptr);

struct User {
    QString isAdmin;     // is_admin, as stored
    QString firstName;   // firstname
};
// The account of this e-mail address and password. The digest is computed by the server, so
// passwords stored by the web back office match. Empty when they do not match (or the look-up
// failed; error then says why).
std::optional<User> signIn(const QString &email, const QString &password, QString *error = nullptr);

}
