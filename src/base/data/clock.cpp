/*
 * Returns the real time unless setNow stored a valid moment, which is then returned until cleared.
 */
#include "data/clock.h"

namespace {
QDateTime &fixed()
{
    static QDateTime f;
    return f;
}
}

namespace Clock {
QDateTime now()
{
    if (fixed().isValid())
        return fixed();
    QDateTime n = QDateTime::currentDateTime();
    return n;
}
void setNow(const QDateTime &moment) { fixed() = moment; }
}
