#pragma once
#include <QString>

class Velmora;
class VL_Booking;

// The front desk as the screen tests drive it: the main window shown offscreen, a user signed
// in, a stay paid through the stay screen. One place, so that every suite shows, signs in and
// pays the same way and a change to the sign-in or the payment controls is made once.
namespace Desk {

// The window at the desk's screen size, waited for until it is on screen.
void showExposed(Velmora &w);
// The window shown and made the active one (key presses and focus need it).
void showActive(Velmora &w);

// Signs in through the login screen with these credentials, as the clerk types them.
void signInWith(Velmora &w, const QString &email, const QString &password);
// Signs in through the login screen as the administrator every hotel seed has.
void signInAsAdministrator(Velmora &w);
inline const char *administratorEmail = "admin@velmora.test";
inline const char *administratorPassword = "admin123";

// Shows the window with the bar as after a sign-in (the user's name and role, the bar locked
// while a stay is open) and the stay screen in front, without a round trip through the login.
enum class Role { Clerk, Administrator };
void openStayScreenAs(Velmora &w, const QString &name, Role role);

// Chooses the payment mode (and bank, when given) and the amount paid on the stay screen as the
// clerk does, with no charge, then recalculates.
void pay(VL_Booking *b, const QString &mode, const QString &paid, const QString &bank = QString());

}
