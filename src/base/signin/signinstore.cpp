/*
 * Runs the sign-in queries on connection 2. reconnect() is the only function here that opens the
 * connection; the others take Connection::db2() as it stands and rely on it having been opened
 * already. The desk version, the e-mail address and the password are all bound as parameters.
 */
#include "signin/signinstore.h"
#include "data/connection.h"
#include "data/sql.h"

namespace SignInStore {

bool reconnect() { return Connection::OpenConnection2(); }

SchemaLevel::State schemaState() { return SchemaLevel::check(Connection::db2()); }

Version checkVersion(const QString &version)
{
    const SqlRows rows = Sql::select(Connection::db2(), QStringLiteral("SELECT * FROM dekstopupdate WHERE versi= ? "),
                                     {version});
    if (!rows.ok)
        return Version::Unknown;
    return rows.isEmpty() ? Version::NotListed : Version::Listed;
}

bool emailRegistered(const QString &email, QString *error)
{
    const SqlRows rows = Sql::select(Connection::db2(), QStringLiteral("SELECT * FROM user WHERE email = ? "), {email});
    if (!rows.ok && error)
        *error = rows.error;
    return !rows.isEmpty();
}

std::optional<User> signIn(const QString &email, const QString &password, QString *error)
{
    const SqlRows rows = Sql::select(Connection::db2(),
                                     QStringLiteral("SELECT * FROM user WHERE email = ? AND password = MD5(?)"),
                                     {email, password});
    if (!rows.ok && error)
        *error = rows.error;
    // An empty result covers both a wrong password and a failed query, so only the error text
    // tells the two apart.
    if (rows.isEmpty())
        return std::nullopt;
    return User{rows.text(QStringLiteral("is_admin")), rows.text(QStringLiteral("firstname"))};
}

}
