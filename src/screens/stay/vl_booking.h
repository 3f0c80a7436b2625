#pragma once
#include "app/childscreen.h"
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <functional>
#include <optional>
#include "stay/staysaves.h"

class DropDown;
struct LineChange;
struct LineOutcome;
class QKeyEvent;

// The stay screen: reservations, walk-in check-ins, check-in of reservations, changes, room
// moves, extensions and check-outs. The workflow in progress is the main window's caption; all
// working values live in the controls and hidden labels below, the rooms of the stay in the cart
// table booked_temp keyed by the booking number.
//
// Source files of this class:
//   vl_booking.cpp          layout, wiring, opening procedures, loading a stored stay, guest
//                           look-up, room / breakfast / date inputs and line pricing
//   vl_booking_cart.cpp     the room cart: adding, deleting, copying in, grid and paging, room states
//   vl_booking_payment.cpp  payment calculation, payment mode and account
//   vl_booking_save.cpp     the finishing buttons: reservation, check-in, hand-over to printing
//   vl_booking_change.cpp   changes of a stored stay: reservation update and cancellation,
//                           check-out, room move, extension
//   vl_booking_close.cpp    the close button: undo what the workflow left, or step back
//   vl_booking_hold.cpp     the desk's hold on the stay; look-only while another desk has it
// The constructor (vl_booking.cpp) connects every control's signal to its handler below, so the
// other files only define the handlers.
class VL_Booking : public ChildScreen {
    Q_OBJECT
public:
    VL_Booking(Velmora *mainWindow, QWidget *parent);

    // ---- frames -------------------------------------------------------------------------
    QGroupBox *Fr_Checkindetail = nullptr;   // " Check In Date "
    QFrame *Fr_Ekstend = nullptr;
    QGroupBox *Fr_Cust = nullptr;            // " Customer Details "
    QGroupBox *Fr_Room = nullptr;            // " Room Details "
    QGroupBox *Fr_RoomCheckin = nullptr;     // " Room Check In List - Show 6 Entries "
    QGroupBox *Fr_Payment = nullptr;         // " Payment Details "
    QFrame *Fr_Chose = nullptr;

    // ---- check-in details ---------------------------------------------------------------
    QDateTimeEdit *T_TglIn = nullptr;
    QDateTimeEdit *T_TimeIn = nullptr;
    QDateTimeEdit *T_TglOut = nullptr;
    QDateTimeEdit *T_TimeOut = nullptr;
    QLabel *L_Hari = nullptr;
    QLineEdit *T_Remaks = nullptr;
    QPushButton *B_Ref = nullptr;
    QLabel *L_BookNo = nullptr;
    QLabel *L_Bookid = nullptr;              // hidden

    // ---- extension ----------------------------------------------------------------------
    DropDown *T_Day = nullptr;
    QSpinBox *Sel_Eks = nullptr;
    QLabel *L_Qty = nullptr;
    QLabel *L_SatuanEks = nullptr;
    QLabel *L_CheckOutEks = nullptr;

    // ---- guest --------------------------------------------------------------------------
    QLineEdit *T_Name = nullptr;
    QLineEdit *T_Hp = nullptr;
    QPushButton *B_Cari = nullptr;
    QPushButton *B_AddCust = nullptr;
    QLabel *L_CustId = nullptr;              // hidden
    QListWidget *Ls_CariNo = nullptr;

    // ---- room inputs --------------------------------------------------------------------
    DropDown *T_TypeR = nullptr;
    DropDown *T_NoR = nullptr;
    QPushButton *B_RoomStatus = nullptr;
    QLineEdit *T_Cap = nullptr;
    QLineEdit *T_Adul = nullptr;
    QLineEdit *T_Chil = nullptr;
    QLineEdit *T_HargaR = nullptr;
    DropDown *T_Service = nullptr;
    QLineEdit *T_BreakPrice = nullptr;
    QLineEdit *T_TotalR = nullptr;
    QPushButton *B_RefRoom = nullptr;
    QPushButton *B_AddRoom = nullptr;
    QLabel *L_RoomId = nullptr;              // hidden
    QLabel *L_RoomAssignId = nullptr;        // hidden
    QLabel *L_roomtempid = nullptr;          // hidden
    QLabel *L_Idbreak = nullptr;             // hidden
    QLabel *L_IdStatus = nullptr;            // hidden
    QLabel *L_StatusRoom = nullptr;

    // ---- cart grid ----------------------------------------------------------------------
    QTableWidget *Db_Room = nullptr;
    QLineEdit *T_Cari = nullptr;
    QPushButton *B_Check = nullptr;
    QPushButton *B_RefCheckin = nullptr;
    QPushButton *B_Prev = nullptr;
    QPushButton *B_Next = nullptr;
    QLabel *L_TotalPage = nullptr;
    QPushButton *B_Hapus = nullptr;

    // ---- payment ------------------------------------------------------------------------
    QLineEdit *T_Note = nullptr;
    QLineEdit *T_Charge = nullptr;
    QLineEdit *T_Disc = nullptr;
    QLineEdit *T_NomDisc = nullptr;
    QLineEdit *T_TotNom = nullptr;
    DropDown *T_Payment = nullptr;
    QLabel *L_Chose = nullptr;               // "Choose Bank", inside Fr_Chose
    DropDown *T_Bank = nullptr;
    QLineEdit *T_Bayar = nullptr;
    QLineEdit *T_Balance = nullptr;
    QLabel *L_StatusBayar = nullptr;
    QPushButton *B_RefPayment = nullptr;
    QLabel *L_IDPayment = nullptr;           // hidden
    QLabel *L_PHead = nullptr;               // hidden
    QLabel *L_HCode = nullptr;               // hidden

    // ---- finishing buttons, each in a frame of its own ------------------------------------
    QFrame *Fr_BPrint = nullptr;
    QPushButton *B_Cetak = nullptr;
    QFrame *Fr_BPayment = nullptr;
    QPushButton *B_Payment = nullptr;
    QFrame *Fr_BEkstend = nullptr;
    QPushButton *B_Ekstend = nullptr;
    QFrame *Fr_BCancel = nullptr;
    QPushButton *B_Cancel = nullptr;
    QFrame *Fr_BUpdate = nullptr;
    QPushButton *B_Update = nullptr;
    QFrame *Fr_BBooking = nullptr;
    QPushButton *B_Booking = nullptr;
    QFrame *Fr_BSave = nullptr;
    QPushButton *B_Save = nullptr;
    QFrame *Fr_BCheckout = nullptr;
    QPushButton *B_Checkout = nullptr;
    QFrame *Fr_BCheckin = nullptr;
    QPushButton *B_CheckIn = nullptr;
    QPushButton *B_Close = nullptr;
    // Shown while another desk has the stay open: who, since when, and that it can only be looked at.
    QLabel *L_Hold = nullptr;

    // ---- page state of the cart grid --------------------------------------------------------
    int PageNo = 1;
    int PageSize = 6;
    int PageCount = 1;
    int SelectedRow = 0;   // 1-based data row last highlighted; 0 = none

    // ======================================================================================
    // Opening and loading (vl_booking.cpp)
    // ======================================================================================
    void Run_Kosong();
    void DataRoom_Kosong();
    void Run_Checkin();
    void Run_Booked();
    void Run_CheckinList();
    void Run_BookingList();
    void Run_UpdateCheckIn();
    void Run_UpdateBooking();
    void Run_EkstendRoom();
    // Draws the next booking number into L_BookNo (claimed at once, see BookingNumbers);
    // false, after saying why, when none could be drawn.
    bool No_Booking();
    // Load a stored stay; false (after "Check In Data Problem" and the hand-over to the
    // dashboard) when it cannot be read.
    bool Cari_CheckinList();
    bool Cari_BookingList();
    void EditRoom_Aktif();
    void EditRoom_NonAktif();
    void EkstendRoom_Aktif();
    void EkstendRoom_NonAktif();
    void B_Payment_Click();
    void B_Update_Click();
    void B_Ekstend_Click();

    // ======================================================================================
    // Guest look-up (vl_booking.cpp)
    // ======================================================================================
    void T_Hp_Change();
    // A change of T_Hp: a number set by the program is searched at once, one typed by the clerk
    // once the typing pauses (guestSearchPause), so a fast typist causes one search, not one a key.
    void T_Hp_TextChanged();
    class QTimer *guestSearchPause = nullptr;
    // Puts a guest already read by key into T_Hp without searching its number again: the list
    // then holds that guest alone, hidden and with nothing picked, so a later Enter picks nobody
    // by mistake.
    void showPickedGuest(const QString &customerId, const QString &name, const QString &phone);
    void Ls_CariNo_Click();
    void Ls_CariNo_DblClick();
    void B_Cari_Click();
    void Cari_Customer();
    void B_AddCust_Click();
    void AddCust_Checkin();
    void AddCust_Booking();

    // ======================================================================================
    // Room, breakfast and date inputs (vl_booking.cpp)
    // ======================================================================================
    void B_Ref_Click();
    void Ref_Checkin();
    void Hitung_Hari();
    void T_Day_DropDown();
    void T_Day_Click();
    void Sel_Eks_Change();
    void Ref_Ekstend();
    void T_TypeR_DropDown();
    void T_TypeR_Click();
    void T_NoR_DropDown();
    void T_NoR_Click();
    void Cari_Kapasitas();
    void B_RoomStatus_Click();
    void Buka_StatusRoom(const QString &caption);
    void T_Service_DropDown();
    void T_Service_Click();
    void B_RefRoom_Click();
    void RefRoom_Checkin();
    void RefRoomUpdate_Booking();
    void RefMoveRoom_Booking();
    void RefRoom_Ekstend();

    // ======================================================================================
    // Room cart (vl_booking_cart.cpp)
    // ======================================================================================
    void Aktif_AddRoom();
    void Panggil_Room();
    void NextPage();
    void PreviousPage();
    void T_Cari_Change();
    void B_Check_Click();
    void B_RefCheckin_Click();
    void B_Prev_Click();
    void B_Next_Click();
    void B_AddRoom_Click();
    void TambahRoom_CheckIn();
    void TambahRoom_Booked();
    void TambahRoom_UpdateBooked();
    void TambahRoom_Ekstend();
    void Hapus_CheckinList();
    void Hapus_BookingList();
    void Hapus_BookedTemp();
    void Tampil_RoomCheckinList();
    void Tampil_DataRoom();
    void StatusRoom_Booking();
    void StatusRoom_Checkin();
    void StatusRoom_Ready();
    void StatusRoom_Clean();
    void StatusRoom_BatalMove();
    void StatusRoom_BatalUpdate();
    void Db_Room_Click(int row);   // data row of the grid, 0 = first

    // ======================================================================================
    // Payment calculation (vl_booking_payment.cpp)
    // ======================================================================================
    void Payment_Hitung();
    void B_RefPayment_Click();
    void T_Payment_DropDown();
    void T_Payment_Click();
    void Cari_COA();
    void T_Bank_DropDown();
    void T_Bank_Click();
    void T_Note_GotFocus();
    void T_Charge_GotFocus();
    void T_Bayar_GotFocus();
    // Offers or withdraws the finishing button of the workflow after a recalculation.
    void Cek_StatusBayar(const QString &caption);

    // ======================================================================================
    // Saves and finishing buttons (vl_booking_save.cpp)
    // ======================================================================================
    void Simpan_Booked();
    void Simpan_DirectCheckIn();
    void Simpan_BookedCheckIn();
    // L_Bookid from the key of the booking row a save wrote.
    void ID_Booking(const QString &bookedId);
    // Hands the stay to the registration card screen.
    void Print_Payment();
    void B_Booking_Click();
    void B_CheckIn_Click();
    void B_Save_Click();
    void B_Cancel_Click();
    void B_Checkout_Click();
    void B_Cetak_Click();
    // The screen's values as a save takes them.
    StayForm gatherForm() const;

    // ======================================================================================
    // Changes of a stored stay (vl_booking_change.cpp)
    // ======================================================================================
    void Simpan_BookedUpdate();
    void Batal_Booking();
    void Simpan_Checkout();
    void Simpan_MoveRoomCheckIn();
    void Simpan_Ekstend();
    void RefRoomEks_Update();
    // The room inputs as a change of one cart line takes them.
    LineChange gatherLineChange() const;

    // ======================================================================================
    // Picking a line and closing (vl_booking_close.cpp): leave the screen or step back
    // ======================================================================================
    void B_Close_Click();
    // Picks a cart line (data row, 0 = first) for changing or deleting, as the workflow allows.
    void Db_Room_DblClick(int row);
    void B_Hapus_Click();
    void Ref_BookingUpdateRun();
    void RefMoveRoom_Checkin();

    // True when a key may reach a numeric box: digits, Backspace and Enter (keys that type no
    // character, such as arrows and Tab, always pass).
    static bool isNumericKey(const QKeyEvent *event);

    // ======================================================================================
    // Hand-overs with other screens (connected by the main window)
    // ======================================================================================
    // From the dashboard: the checked-in stay of the booking number, viewed.
    void openCheckin(const QString &bookingNo);
    // From the booking list: a reservation to check in, or a new reservation.
    void openBooking(const QString &bookingNo);
    void startBooking();
    // From guest registration: the guest just stored becomes the stay's guest.
    void takeRegisteredGuest(const QString &customerId, const QString &name, const QString &phone);
    // From guest registration closed while a reservation is entered: back to it.
    void resumeAfterRegistration();
    // From the room board: the room picked becomes the room input; or the pick ended.
    void takePickedRoom(const QString &roomNo, const QString &roomAssignId);
    void returnFromBoard();
    void focusService();

signals:
    // A new guest is to be registered (guest registration shown, emptied, a number drawn).
    void newGuestWanted();
    // A room of this type is to be picked on the room board.
    void roomPickWanted(const QString &roomType, const QString &roomId);
    // The stay just checked in goes to the registration card screen.
    void registrationCardWanted(const QString &bookingNo, const QString &name, const QString &checkin,
                                const QString &checkout, const QString &total);

protected:
    // Key filters of T_Hp, T_Adul, T_Chil and T_Charge, Enter in T_Hp and Ls_CariNo, and the
    // focus handlers of T_Note, T_Charge and T_Bayar.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void wireHandlers();
    // The frame and button state of an opening procedure.
    void applyFrames(const QString &mode);
    void hideButtonFrames();
    QList<QFrame *> buttonFrames() const;
    // The check-in and check-out moments of the four pickers.
    QDateTime checkInMoment() const;
    QDateTime checkOutMoment() const;
    // Room-line price for the three new-line workflows; false when a check failed.
    bool priceRoomLine();
    bool roomInputsPresent();
    // Reads the setting row into the pickers (Run_Checkin / Run_Booked).
    void applyDefaultTimes(bool reservation);
    // Shared tail of Cari_CheckinList / Cari_BookingList; first row of rows.
    void loadStayHead(const struct StoredStay &stay);
    // A stored stay that cannot be read: the message, then back to the dashboard.
    void stayDataProblem(const QString &databaseError);
    bool isCaption(const QString &mode) const;
    // Places the guest search list under T_Hp, above the frames below it.
    void placeGuestList();
    // Tells the clerk why a save stored nothing; false when it was stored (or had nothing to store).
    bool reportRefusal(const SaveOutcome &outcome, const QString &what);
    bool reportLineRefusal(const LineOutcome &outcome, const QString &vanished);
    // Runs a save on connection 2; the outcome when it stored the stay (L_BookNo and L_Bookid
    // then follow it), nothing when there was nothing to store or the clerk was told why not.
    std::optional<SaveOutcome> runSave(const QString &what, const std::function<SaveOutcome()> &save);
    // Asks "Are You Sure Room No. <stored room>" + questionTail about the picked line, then runs
    // the change; true when it was made.
    bool changePickedLine(const QString &questionTail, const QString &vanished,
                          const std::function<LineOutcome(class StayChanges &)> &change);
    QString storedRoomOfPickedLine();
    // The booking number this screen claimed last; given back at the next draw.
    QString claimedNumber;

    // ---- holds on stays (vl_booking_hold.cpp) ----------------------------------------------------
public:
    // True while the stay shown is open on another desk: it may be looked at, not changed.
    bool isLookOnly() const { return lookOnly; }
    // The booking number this screen holds for its desk; "" when none.
    QString heldStay() const { return heldNumber; }

private:
    // Takes the hold of the stored stay in L_BookNo for this desk. When another desk has it, the
    // clerk is told who (once per opening) and the screen becomes look-only.
    void holdStoredStay(bool tellClerk);
    // Holds the booking number just drawn for a new stay (its cart).
    // previous: the hold of the stay shown before, let go in the same call.
    void holdNewNumber(const QString &previous = QString());
    // Lets go of the hold this screen has (the stay saved, closed, or another one opened).
    void letGoOfStay();
    // The finishing buttons and the inputs that change the stay off (look-only) or back on.
    void applyHoldState();
    bool lookOnly = false;
    QString lookOnlyReason;
    QString heldNumber;
};
