/*
 * Converts money, dates and text in fixed formats that do not follow the system locale, except for
 * day and month names. FormatCurrencyIDR and MoneyToNumberText go opposite ways between a display
 * amount and a whole number. FormatDateTime reads a pattern as runs of letters; DateText applies
 * it with the program's fixed patterns, and parseDb reads values coming back from the database.
 */
#include "data/formatting.h"
#include <QLocale>
#include <QVariant>
#include <cfenv>
#include <cmath>

// Rounds to cents first so the sign and the digits agree: -0.004 rounds to -0.0, which is not
// below zero, so no minus is written. A comma goes before each group of three digits from the
// right: 1250000 gives "Rp 1,250,000.00" and -1234.5 gives "Rp -1,234.50".
QString FormatCurrencyIDR(double amount)
{
    const double rounded = std::round(amount * 100.0) / 100.0;
    const bool negative = rounded < 0;
    QString fixed = QString::number(std::fabs(rounded), 'f', 2);   // "1250000.00"
    const int dot = fixed.indexOf('.');
    QString whole = fixed.left(dot);
    const QString decimals = fixed.mid(dot);
    QString grouped;
    const int n = whole.size();
    for (int i = 0; i < n; ++i) {
        grouped += whole[i];
        const int left = n - i - 1;
        if (left > 0 && left % 3 == 0)
            grouped += ',';
    }
    if (negative && rounded != 0.0)
        grouped.prepend('-');
    return QStringLiteral("Rp ") + grouped + decimals;
}

// Strips "Rp", every ".00" and every comma, then accepts only an optional sign, ASCII digits and
// at most one dot. The value is rounded to the nearest whole number, ties to even under
// FE_TONEAREST, and must fit a 32-bit int; otherwise an empty string is returned. Example: "Rp
// 1,250,000.00" gives "1250000", "2.5" gives "2" and "3.5" gives "4".
QString MoneyToNumberText(const QString &text)
{
    QString s = text;
    s.remove(QStringLiteral("Rp"), Qt::CaseSensitive);
    s.remove(QStringLiteral(".00"), Qt::CaseSensitive);
    s.remove(QLatin1Char(','));
    s = s.trimmed();
    if (s.isEmpty())
        return QString();
    // Plain decimal notation only: optional sign, digits, optional fraction.
    int i = 0;
    if (s[0] == '-' || s[0] == '+')
        ++i;
    bool digits = false;
    bool dot = false;
    for (; i < s.size(); ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128)
            digits = true;
        else if (s[i] == '.' && !dot)
            dot = true;
        else
            return QString();
    }
    if (!digits)
        return QString();
    bool ok = false;
    const double value = QLocale::c().toDouble(s, &ok);
    if (!ok)
        return QString();
    // The caller's rounding mode is saved and restored, so only this call uses round-to-nearest.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(oldMode);
    if (r < -2147483648.0 || r > 2147483647.0)
        return QString();
    return QString::number(static_cast<qint64>(r));
}

// Cuts the text into pieces of width characters, each followed by CR LF, then trims spaces only
// from the start and end of the whole result. Example: "abcde" with width 2 gives
// "ab\r\ncd\r\ne\r\n". A width of zero or less, or empty text, gives an empty string.
QString WrapText(const QString &text, int width)
{
    if (width <= 0 || text.isEmpty())
        return QString();
    QString out;
    for (int start = 0; start < text.size(); start += width) {
        out += text.mid(start, width);
        out += QStringLiteral("\r\n");
    }
    // Only blanks are trimmed: the closing CR LF stays.
    int b = 0;
    while (b < out.size() && out[b] == ' ')
        ++b;
    int e = out.size();
    while (e > b && out[e - 1] == ' ')
        --e;
    return out.mid(b, e - b);
}

// Reads the pattern as runs of one letter, case ignored. A y run of two or fewer gives a two-digit
// year, longer gives four digits. A d run of one or two gives the day number; three gives the
// short day name and more gives the long one. h, n and s give the hour, minute and second. Any
// other run is copied as it is.
QString FormatDateTime(const QDateTime &moment, const QString &pattern)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    QString out;
    bool afterHour = false;
    const QString p = pattern;
    int i = 0;
    auto run = [&](QChar c) {
        int j = i;
        while (j < p.size() && p[j].toLower() == c)
            ++j;
        return j - i;
    };
    while (i < p.size()) {
        const QChar c = p[i].toLower();
        const int len = run(c);
        if (c == 'y') {
            out += len <= 2 ? QString::number(d.year() % 100).rightJustified(2, '0')
                            : QString::number(d.year()).rightJustified(4, '0');
            afterHour = false;
        } else if (c == 'd') {
            out += len >= 3 ? QLocale::system().dayName(d.dayOfWeek(), len == 3 ? QLocale::ShortFormat : QLocale::LongFormat)
                            : QString::number(d.day()).rightJustified(2, '0');
            afterHour = false;
        } else if (c == 'h') {
            out += QString::number(t.hour()).rightJustified(2, '0');
            afterHour = true;
        } else if (c == 'n') {
            out += QString::number(t.minute()).rightJustified(2, '0');
            afterHour = false;
        } else if (c == 's') {
            out += QString::number(t.second()).rightJustified(2, '0');
            afterHour = false;
        } else if (c == 'm') {
            if (afterHour && len <= 2)
                out += QString::number(t.minute()).rightJustified(2, '0');
            else if (len >= 4)
                out += QLocale::system().monthName(d.month(), QLocale::LongFormat);
            else if (len == 3)
                out += QLocale::system().monthName(d.month(), QLocale::ShortFormat);
            else
                out += QString::number(d.month()).rightJustified(2, '0');
            afterHour = false;
        } else {
            out += p.mid(i, len);
        }
        i += len;
    }
    return out;
}

namespace DateText {
QString dbDateTime(const QDateTime &m) { return FormatDateTime(m, QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
QString dbDate(const QDateTime &m) { return FormatDateTime(m, QStringLiteral("yyyy-MM-dd")); }
QString dbDate(const QDate &d) { return dbDate(QDateTime(d, QTime(0, 0))); }
// This pattern spells minutes with n, whereas the others reach minutes through m after H or h.
QString time(const QDateTime &m) { return FormatDateTime(m, QStringLiteral("hh:nn:ss")); }
QString gridDateTime(const QDateTime &m) { return FormatDateTime(m, QStringLiteral("dd-MM-yyyy hh:mm:ss")); }
QString printDate(const QDateTime &m) { return FormatDateTime(m, QStringLiteral("dd-mm-yyyy")); }
QString cardDateTime(const QDateTime &m) { return FormatDateTime(m, QStringLiteral("dd-mm-yyyy hh:mm")); }
QString longDate(const QDateTime &m) { return FormatDateTime(m, QStringLiteral("dd mmmm yyyy")); }

// Date and datetime values are used directly. Anything else is read as text: a "T" becomes a space
// and anything past 19 characters, such as fractional seconds, is dropped. Three fixed formats are
// then tried, from longest to shortest, and an invalid QDateTime results when none matches.
QDateTime parseDb(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.metaType().id() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    QString s = value.toString().trimmed();
    s.replace('T', ' ');
    if (s.size() > 19)
        s.truncate(19);
    for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    return QDateTime();
}
}
