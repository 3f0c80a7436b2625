#pragma once
#include "stay/cartstore.h"
#include "stay/staychanges.h"
#include "stay/staysaves.h"
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>

// The reads of the stay screen, as typed values: a stored stay, a guest, the choice lists of the
// room and payment frames, the standard times, cart lines. The store picks the connection each
// read has always used (connection 1 for look-ups and lists, connection 2 for the cart, the
// booking number and the settings) and opens it where the screen's procedure opens it, so the
// screen names no connection, statement or column.
//
// Every result says whether it could be read (ok, and error when not): a read that failed is
// reported by the screen, never mistaken for "nothing found".

// An item of a choice list: the text shown and its key.
struct Choice {
    QString text;
    QVariant key;
};

struct Choices {
    bool ok = false;
    QString error;
    QVector<Choice> items;
};

// A booking or stay as stored, for the screen that opens it from a list.
struct StoredStay {
    bool ok = false;
    QString error;
    bool found = false;
    QString bookedId;
    QDateTime checkIn;
    QDateTime checkOut;
    QString remarks;
    QString customerId;
    QString guestName;
    QString guestPhone;
    // Money as stored, whole rupiah.
    double discount = 0;
    double total = 0;
    double paid = 0;
    QString note;             // advance_remarks
    // A stay in the house only:
    QString paymentType;      // the payment mode's name
    QString paymentModeId;    // "1" cash, "2" bank, "3" corporate
    QString bankName;         // the bank chosen with mode "2"
};

struct Guest {
    bool ok = false;
    QString error;
    bool found = false;
    QString customerId;
    QString name;
    QString phone;
    // The guest's open booking, if any: a reservation ("0") or a stay in the house ("4").
    bool openBookingRead = false;   // false: the open booking could not be read (error says why)
    bool hasOpenBooking = false;
    QString openBookingStatus;
};

struct GuestMatch {
    qint64 customerId = 0;
    QString name;
    QString phone;
};

struct GuestMatches {
    bool ok = false;
    QString error;
    QVector<GuestMatch> guests;   // at most GuestLookup::shown + 1: one more says that more match
};

struct RoomTypeTerms {
    bool ok = false;
    QString error;
    bool found = false;
    QString capacity;
    double rate = 0;
};

struct BreakfastPrice {
    bool ok = false;
    QString error;
    bool found = false;
    double price = 0;
};

// The standard check-in and check-out times of the hotel (the setting row).
struct StandardTimes {
    bool ok = false;
    QString error;
    bool found = false;        // the setting row exists
    QTime checkIn;             // invalid when the stored text is no time
    QTime checkOut;
};

struct Account {
    QString code;              // HeadCode
    QString name;              // HeadName
};

struct Accounts {
    bool ok = false;
    QString error;
    QVector<Account> items;
};

struct AccountCode {
    bool ok = false;
    QString error;
    bool found = false;
    QString code;
};

// A cart line as the room inputs show it, with its room type and breakfast package.
struct CartLineView {
    bool ok = false;
    QString error;
    bool found = false;
    QString roomId;
    QString raid;
    QString idBreak;
    QString roomType;
    QString roomNo;
    QString capacity;
    QString adults;
    QString children;
    QString priceRoom;
    QString priceBreak;
    QString totalPrice;
    // The line's package; none when the line has no breakfast or the package is gone.
    bool hasPackage = false;
    QString packageName;
    QVariant packageKey;
    QString packageId;        // the key as text
    QString packagePrice;
    // The line names a package that has been deleted since (read without error, not found). The
    // line still has that breakfast, at its own stored price.
    bool packageGone = false;
};

// The cart line of a room of the booking, if there is one (an extension asks).
struct CartLineOfRoom {
    bool ok = false;
    QString error;
    bool found = false;
    double total = 0;
    QString idBreak;
};

struct CartSum {
    bool ok = false;
    QString error;
    bool empty = true;         // no cart line
    double sum = 0;
};

class StayStore {
public:
    // ---- connections --------------------------------------------------------------------------
    // Re-open connection 1 (look-ups) or 2 (the cart and the saves) where a procedure of the
    // screen opens it ahead of its reads; false when it can not be opened (the clerk is told).
    static bool openLookups();
    static bool openWrites();
    // The stores of the stay on connection 2 as it stands.
    static CartStore cart();
    static StaySaves saves();
    static StayChanges changes();

    // ---- booking number (connection 2) --------------------------------------------------------
    // Gives back unsavedClaim when it was never stored, then draws and claims the next number;
    // "" when the database refused (*error says why).
    static QString nextBookingNumber(const QString &unsavedClaim, QString *error);

    // ---- settings (connection 2 as it stands) ------------------------------------------------
    static StandardTimes standardTimes();

    // ---- stored stays (connection 1, opened here) --------------------------------------------
    // A stay in the house ("4") with its payment and payment mode.
    static StoredStay stayInHouse(const QString &bookNo);
    // A reservation ("0").
    static StoredStay reservation(const QString &bookNo);
    // The account of a bank under the parent account head (connection 1 as it stands).
    static AccountCode bankAccount(const QString &parentHead, const QString &bankName);

    // ---- guests (connection 1, opened here) ---------------------------------------------------
    static GuestMatches guestsByPhone(const QString &digits);
    // The guest by key, with the guest's open booking when the guest is found.
    static Guest guest(const QString &customerId);

    // ---- room inputs (connection 1, opened here) ---------------------------------------------
    static Choices roomTypes();
    // The ready rooms of a room type.
    static Choices readyRooms(const QString &roomId);
    static RoomTypeTerms roomTypeTerms(const QString &roomId);
    static Choices breakfastPackages();
    static BreakfastPrice breakfastPrice(const QString &idBreak);

    // ---- payment (connection 1, opened here) -------------------------------------------------
    static Choices paymentModes();
    static Accounts accounts(const QString &parentHead);

    // ---- cart (connection 2 as it stands) ----------------------------------------------------
    static CartSum cartSum(const QString &bookNo);
    static CartLineView cartLine(qint64 key);
    static CartLineOfRoom cartLineOfRoom(const QString &bookNo, const QString &raid);
    // The room number of the booking's stored line with the key; found false when there is none.
    struct StoredRoom {
        bool ok = false;
        QString error;
        bool found = false;
        QString roomNo;
    };
    static StoredRoom storedRoomOfLine(const QString &bookNo, qint64 key);
};

// What a failed save or change tells about its commit.
namespace SaveErrors {
// The work was done but the commit got no answer: it may have been stored or not.
bool unconfirmed(const QString &error);
// Another connection held the rows longer than the window may wait.
bool busy(const QString &error);
}
