#pragma once
#include <QDateTime>

// The one source of "now". Tests set the current moment; it then stays fixed until changed.
namespace Clock {
QDateTime now();
void setNow(const QDateTime &moment);   // an invalid moment returns to the real clock
}
