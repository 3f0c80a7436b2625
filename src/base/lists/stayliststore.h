#pragma once
#include "lists/listqueries.h"
#include <QDateTime>
#include <QString>
#include <QVector>

// One stay as the three stay lists show it.
struct ListedStay {
    QString bookingNumber;
    QString roomType;
    QString roomNumbers;     // every room of the stay, as stored ("101, 102")
    QString name;
    QString phone;
    QDateTime checkIn;       // invalid when the stored value is not a moment
    QDateTime checkOut;
    QString checkInText;     // the stored values as text, shown when they are not moments
    QString checkOutText;
    QString status;          // booking status code; "" where the list does not read it
    QString totalPrice;      // stored amounts as text ("0" paid: nothing paid yet)
    QString paidAmount;
};

// One page of a stay list or of its search.
struct StayPage {
    enum class Outcome {
        Loaded,          // total, pageCount and stays hold the page
        NotConnected,    // the list's connection is not open; nothing was asked
        Failed,          // the count or the page statement failed (error says why)
    };
    Outcome outcome = Outcome::Failed;
    QString error;
    bool counted = false;    // total and pageCount hold the count (even when the page failed)
    qint64 total = 0;
    int pageCount = 0;
    QVector<ListedStay> stays;
};

// A counter above a list, read on the lists' connection.
struct CounterValue {
    enum class Outcome { Counted, NotConnected, Failed };
    Outcome outcome = Outcome::Failed;
    qint64 value = 0;
    QString error;
};

// Several counters read together: values in the order asked, when Counted.
struct CounterValues {
    CounterValue::Outcome outcome = CounterValue::Outcome::Failed;
    QVector<qint64> values;
    QString error;
};

// Loads the three stay lists. The lists and their counters read connection 2; the statements
// are PagedListSpec's and StayCounters', unchanged, so a store only chooses the connection,
// runs count then page, and hands back typed rows.
class StayListStore {
public:
    explicit StayListStore(PagedListSpec spec) : spec(std::move(spec)) {}

    // The whole list. It reads connection 2 only when that was opened before (the sign-in opened
    // it; a kept one found gone is made anew); one never opened is reported rather than opened
    // from here.
    StayPage list(int pageNo, int pageSize) const;
    // The search for text (booking number, room number or name without its title), on
    // connection 2 re-opened as for list().
    StayPage search(const QString &text, int pageNo, int pageSize) const;

    // A counter, with connection 2 opened (or re-opened) first; an open that fails has shown
    // the connection's own message.
    static CounterValue count(const StayCount &counter);
    // The counters of a screen in one statement, connection 2 opened first as for count().
    static CounterValues counts(const QVector<StayCount> &counters);

    // The typed stays of page rows as the list statements return them.
    static QVector<ListedStay> staysOf(const SqlRows &rows);

private:
    StayPage load(QSqlDatabase db, bool searching, const QVariantList &params, int pageNo, int pageSize) const;
    PagedListSpec spec;
    // The count of the list and of the last search as last read (-1: not read yet); it only
    // chooses how the next page is read, never what it shows.
    mutable qint64 lastTotal[2] = {-1, -1};
};
