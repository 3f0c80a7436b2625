// Money text, its parsing, cell wrapping and the date patterns.
#include "data/formatting.h"
#include <QTest>

class TestFormatting : public QObject {
    Q_OBJECT
private slots:
    // The amount is prefixed "Rp ", grouped by thousands with commas and given two decimals. A
    // minus sign comes after the prefix.
    void currency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "Rp 0.00";
        QTest::newRow("750") << 750.0 << "Rp 750.00";
        QTest::newRow("thousand") << 1000.0 << "Rp 1,000.00";
        QTest::newRow("1.25 million") << 1250000.0 << "Rp 1,250,000.00";
        QTest::newRow("negative") << -500.0 << "Rp -500.00";
        QTest::newRow("negative thousands") << -1500.0 << "Rp -1,500.00";
        QTest::newRow("cents") << 650.5 << "Rp 650.50";
        QTest::newRow("billions") << 3000000000.0 << "Rp 3,000,000,000.00";
    }
    void currency()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(FormatCurrencyIDR(amount), text);
    }

    // MoneyToNumberText drops the "Rp" prefix, commas and blanks and rounds to a whole number,
    // halves to even: 650.50 gives 650, 651.50 gives 652. The result is empty for text that is not
    // a number, for a lower-case prefix, or for a result beyond 32-bit range.
    void moneyToNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::newRow("1.25 million") << "Rp 1,250,000.00" << "1250000";
        QTest::newRow("minus 1500") << "Rp -1,500.00" << "-1500";
        QTest::newRow("zero") << "Rp 0.00" << "0";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("letters") << "abc" << "";
        QTest::newRow("half to even down") << "Rp 650.50" << "650";
        QTest::newRow("half to even up") << "Rp 651.50" << "652";
        QTest::newRow("three quarters") << "Rp 650.75" << "651";
        QTest::newRow("lower-case rp kept") << "rp 650.00" << "";
        QTest::newRow("beyond 32 bits") << "Rp 3,000,000,000.00" << "";
        QTest::newRow("plain digits") << "  800 " << "800";
        QTest::newRow("largest 32-bit") << "2147483647" << "2147483647";
    }
    void moneyToNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, number);
        QCOMPARE(MoneyToNumberText(text), number);
    }

    // Every amount here fits in 32 bits, so each one must come back unchanged; 3,000,000,000 would
    // come back empty.
    void roundTrip()
    {
        for (int amount : {0, 5, 999, 1000, 123456, -98765, 2000000000})
            QCOMPARE(MoneyToNumberText(FormatCurrencyIDR(amount)), QString::number(amount));
    }

    // WrapText drops leading blanks, cuts the text into pieces of at most eight characters and
    // ends each piece, the last included, with "\r\n". "101, 102, 103" splits as "101, 102" and ",
    // 103".
    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wrapped");
        QTest::newRow("13 chars") << "101, 102, 103" << "101, 102\r\n, 103\r\n";
        QTest::newRow("exactly 8") << "12345678" << "12345678\r\n";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("leading blank trimmed") << " 101" << "101\r\n";
        QTest::newRow("25 chars") << "101,102,103,104,105,1067" << "101,102,\r\n103,104,\r\n105,1067\r\n";
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(QString, wrapped);
        QCOMPARE(WrapText(text, 8), wrapped);
    }

    // Every spelling in a group must render the same moment. "mm" in the date part is the month
    // and in the time part the minute, both "hh" and "HH" give 14, and "nn" gives minutes.
    void datePatterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        for (const char *p : {"yyyy-MM-dd HH:mm:ss", "yyyy-mm-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss", "yyyy-mm-dd HH:mm:ss"})
            QTest::newRow(p) << p << "2025-03-03 14:05:09";
        for (const char *p : {"yyyy-mm-dd", "yyyy-MM-dd", "YYYY-MM-DD"})
            QTest::newRow(p) << p << "2025-03-03";
        for (const char *p : {"hh:mm:ss", "HH:mm:ss", "hh:nn:ss"})
            QTest::newRow(p) << p << "14:05:09";
        QTest::newRow("dd-MM-yyyy hh:mm:ss") << "dd-MM-yyyy hh:mm:ss" << "03-03-2025 14:05:09";
        QTest::newRow("dd-mm-yyyy") << "dd-mm-yyyy" << "03-03-2025";
        QTest::newRow("dd-mm-yyyy hh:mm") << "dd-mm-yyyy hh:mm" << "03-03-2025 14:05";
    }
    void datePatterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(FormatDateTime(QDateTime(QDate(2025, 3, 3), QTime(14, 5, 9)), pattern), expected);
    }

    // An evening time checks the 24-hour clock. Only the ends of longDate are checked, because the
    // month name between them is not pinned. parseDb must read dbDateTime's form back to the same
    // moment.
    void twentyFourHourClockAndMonthName()
    {
        const QDateTime evening(QDate(2025, 3, 23), QTime(21, 7, 0));
        QCOMPARE(DateText::dbDateTime(evening), QStringLiteral("2025-03-23 21:07:00"));
        QCOMPARE(DateText::time(evening), QStringLiteral("21:07:00"));
        QVERIFY(DateText::longDate(evening).startsWith(QStringLiteral("23 ")));
        QVERIFY(DateText::longDate(evening).endsWith(QStringLiteral(" 2025")));
        QCOMPARE(DateText::parseDb(QStringLiteral("2025-03-23 21:07:00")), evening);
    }
};

// No widgets are used here, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestFormatting)
#include "test_formatting.moc"
