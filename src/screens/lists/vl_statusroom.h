#pragma once
#include "app/childscreen.h"
#include "lists/roomboardmodel.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

class DropDown;

// The room status board: every room of the hotel as a picture of its status, six counters on
// top. Opened from the navigation bar, housekeeping sets rooms to ready, cleaning or repair;
// opened from the stay screen, the clerk double-clicks a ready room of the chosen type and it
// goes back to the stay screen. The main window's caption tells the two uses apart.
class VL_StatusRoom : public ChildScreen {
    Q_OBJECT
public:
    VL_StatusRoom(Velmora *mainWindow, QWidget *parent);

    QListView *lvwData = nullptr;
    RoomBoardModel *model = nullptr;
    RoomImageList imgList;

    QLabel *L_Checkin = nullptr;
    QLabel *L_TBooking = nullptr;
    QLabel *L_MT = nullptr;
    QLabel *L_Clean = nullptr;
    QLabel *L_Ready = nullptr;
    QLabel *L_Total = nullptr;

    DropDown *T_TypeR = nullptr;
    QLineEdit *T_Cari = nullptr;
    QPushButton *B_Check = nullptr;
    QPushButton *B_Ref = nullptr;
    QPushButton *B_Close = nullptr;

    QFrame *Fr_Change = nullptr;
    QLabel *L_NoRoom = nullptr;
    QLabel *L_TypeRoom = nullptr;
    QLabel *L_StatusName = nullptr;   // the status in words under the picture
    QLabel *I_Status = nullptr;
    QLabel *L_Holder = nullptr;       // which desk's cart holds a booked room, and since when
    QPushButton *B_Ready = nullptr;
    QPushButton *B_Clean = nullptr;
    QPushButton *B_MT = nullptr;

    QLabel *L_Id = nullptr;       // hidden: roomassignid of the room last double-clicked
    QLabel *L_RoomId = nullptr;   // hidden: roomid of the room type the list is limited to

    // List set-up: icon view of 64 x 64 pictures, nothing dragged.
    void ConfigureListViewGrid();
    // All rooms, one type, a room number in any type, a room number within the type.
    void LoadImagesToGrid();
    void Sortir_Room();
    void Cari_AllRoom();
    void Cari_RoomType();
    // The six counters, in the order Check In, Total Room, Booking, Clean, Repair, Ready.
    void Hitung_Room();

    void B_Ref_Click();
    // The rooms and counters read again (the refresh without letting go of dead desks' carts).
    void showRooms();
    // The refresh's reset of the choice (type "ALL", search and detail emptied) without reading
    // the rooms: an opening that goes on to read them its own way reads them once.
    void clearChoice();
    void T_TypeR_DropDown();
    void T_TypeR_Click();
    void B_Check_Click();
    void lvwData_DblClick();
    void B_Ready_Click();
    void B_Clean_Click();
    void B_MT_Click();
    void B_Close_Click();

    // Whether the board was opened by the stay screen to pick a room.
    bool picking() const;
    // The status the detail panel shows for the room in L_Id ("" before a double-click).
    QString shownStatus() const { return shown; }

    // From the stay screen: the board shown to pick a room of this type (the main window connects
    // it).
    void startPick(const QString &roomType, const QString &roomId);

signals:
    // A ready room was picked for the stay screen.
    void roomPicked(const QString &roomNo, const QString &roomAssignId);
    // The pick was closed without a room: the stay screen comes back.
    void pickClosed();
    // The pick ended on a workflow whose next input is the stay screen's service.
    void serviceFocusWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *counterCard(QLabel *&figure, const char *name, const QString &caption, const QString &pictureKey);
    // Replaces the list with the rooms read; a failed read says so and leaves the list as it was.
    // Returns whether any room was listed.
    bool showRooms(const RoomBoardStore::Rooms &rooms, bool searching);
    // Ends a pick: board hidden, the stay screen's workflow caption back, focus where it goes.
    void endPick();
    void changeStatus(int target, const QString &success, const QString &refusal);
    void showDetail(const BoardRoom &room);

    QString shown;
};
