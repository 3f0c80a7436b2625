#pragma once
#include "data/sql.h"
#include <QString>

// Finding a guest by part of the mobile number while the clerk types on the stay screen.
// A number of four digits or more that few guests' numbers contain is found through the tails of
// every number (customer_phone_tail), an index range; a short or common one by walking the phone
// index (small, it holds the number and the guest key), which stops at the first rows it needs.
// Either way the list shows at most `shown` guests, in number order, and says when more match.
// The screen waits for a pause in the typing before it asks.
namespace GuestLookup {
constexpr int shown = 50;

// Guests whose number contains digits: customerid, firstname, cust_phone; at most shown + 1
// rows, so that the caller can tell that more match.
SqlRows byPhone(QSqlDatabase db, const QString &digits);

// The pause after the last key before the search runs (ms). Tests set 0: the search then runs
// as soon as the number changes.
int typingPause();
void setTypingPause(int ms);
}
