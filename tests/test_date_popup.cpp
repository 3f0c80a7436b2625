// The month pop-ups of the stay screen's date pickers, styled as the program styles them, show
// every week they hold: no row of days is cut off at the bottom.
#include "app/captions.h"
#include "app/style.h"
#include "app/velmora.h"
#include "app/vl_header.h"
#include "data/clock.h"
#include "data/dialogs.h"
#include "stay/vl_booking.h"
#include "support/desk.h"
#include "support/testdb.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>

class TestDatePopup : public QObject {
    Q_OBJECT
    TestDatabase *db = nullptr;

private slots:
    void initTestCase()
    {
        Style::apply(*qApp);
        db = new TestDatabase(QStringLiteral("date_popup"));
        QVERIFY2(db->ok(), qPrintable(db->error()));
        QVERIFY(db->reset(true));
    }
    void cleanupTestCase()
    {
        Clock::setNow(QDateTime());
        delete db;
    }

    // Months starting on different weekdays fill the six rows differently; each is opened by a
    // click on the picker's arrow, as the clerk opens it.
    void lastWeekIsWhole_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::newRow("month starting on a Monday") << QDate(2025, 9, 1);
        QTest::newRow("month starting on a Sunday") << QDate(2025, 6, 1);
        QTest::newRow("February of a leap year") << QDate(2028, 2, 15);
    }
    void lastWeekIsWhole()
    {
        QFETCH(QDate, day);
        Clock::setNow(QDateTime(day, QTime(9, 0)));
        Dialogs::Recorder dialogs;
        Velmora w;
        Desk::showExposed(w);
        w.vlHeader->show();
        w.setMode(Caption::DirectCheckIn);
        w.bringToFront(w.vlBooking);
        w.vlBooking->Run_Checkin();

        QDateTimeEdit *picker = w.vlBooking->T_TglOut;
        QVERIFY(picker->calendarPopup());
        QVERIFY(picker->isEnabled());
        picker->setDate(day);
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
        QWidget *popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QVERIFY(popup->isAncestorOf(picker->calendarWidget()));
        QTest::qWait(50);

        auto *days = picker->calendarWidget()->findChild<QTableView *>();
        QVERIFY(days && days->isVisible());
        const int rows = days->model()->rowCount();
        QCOMPARE(rows, 7); // the weekday names and six weeks
        const int bottom = days->rowViewportPosition(rows - 1) + days->rowHeight(rows - 1);
        QVERIFY2(bottom <= days->viewport()->height(),
                 qPrintable(QStringLiteral("last week ends at %1, the pop-up shows %2 pixels")
                                .arg(bottom).arg(days->viewport()->height())));
        QVERIFY(days->rowHeight(rows - 1) >= days->fontMetrics().height());
        popup->close();
    }
};

QTEST_MAIN(TestDatePopup)
#include "test_date_popup.moc"
