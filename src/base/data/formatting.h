#pragma once
#include <QDateTime>
#include <QString>

// Money: "Rp " + "#,##0.00" with "," for thousands and "." for decimals, whatever the locale.
QString FormatCurrencyIDR(double amount);
// Back from a money text to whole-number text: removes "Rp", ".00" and ","; converts to a 32-bit
// whole number (halves to even); "" when that fails.
QString MoneyToNumberText(const QString &text);
// Cuts text into pieces of width characters, each followed by CR LF (grid cells of room lists).
QString WrapText(const QString &text, int width);

// Date patterns. Letter case does not matter; "mm" is minutes right after an hour field and month
// otherwise; "nn" is minutes; hours are always 24-hour; "mmmm" is the month's name.
QString FormatDateTime(const QDateTime &moment, const QString &pattern);

namespace DateText {
QString dbDateTime(const QDateTime &m);   // 2025-03-23 14:05:09
QString dbDate(const QDateTime &m);       // 2025-03-23
QString dbDate(const QDate &d);
QString time(const QDateTime &m);         // 14:05:09
QString gridDateTime(const QDateTime &m); // 23-03-2025 14:05:09
QString printDate(const QDateTime &m);    // 23-03-2025
QString cardDateTime(const QDateTime &m); // 23-03-2025 14:05
QString longDate(const QDateTime &m);     // 23 March 2025
// Reads a date-time as the database returns it ("yyyy-MM-dd HH:mm:ss", with or without 'T',
// or a QDateTime variant). Invalid when it can not be read.
QDateTime parseDb(const QVariant &value);
}
