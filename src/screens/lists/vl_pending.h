#pragma once
#include "app/childscreen.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

class PagedList;
class DropDown;

// Corporate bills left pending at check-out: the list (ten a page, with a search) and the
// payment panel that settles one of them in full by cash or bank, then hands out its invoice.
class VL_Pending : public ChildScreen {
    Q_OBJECT
public:
    VL_Pending(Velmora *mainWindow, QWidget *parent);

    QLabel *L_Cor = nullptr;          // "Corporate Pending"

    QTableWidget *Db_Checkin = nullptr;
    QLineEdit *T_Cari = nullptr;
    QPushButton *B_Check = nullptr;
    QPushButton *B_Ref = nullptr;
    QPushButton *B_Prev = nullptr;
    QPushButton *B_Next = nullptr;
    QLabel *L_TotalPage = nullptr;
    PagedList *list = nullptr;

    // The payment panel.
    QFrame *Fr_Payment = nullptr;
    QLabel *L_BookNo = nullptr;
    QLabel *L_Bookid = nullptr;       // hidden
    QLineEdit *T_TotNom = nullptr;
    DropDown *T_Payment = nullptr;
    QLabel *L_IDPayment = nullptr;    // hidden
    QFrame *Fr_Chose = nullptr;
    DropDown *T_Bank = nullptr;
    QLabel *L_PHead = nullptr;        // hidden
    QLabel *L_HCode = nullptr;        // hidden
    QLineEdit *T_Bayar = nullptr;
    QLineEdit *T_Balance = nullptr;
    QLabel *L_StatusBayar = nullptr;
    QPushButton *B_RefPayment = nullptr;
    QPushButton *B_Pay = nullptr;
    QPushButton *B_Close = nullptr;

    void Cari_Pending();
    void Panggil_CheckinAll();
    void Panggil_CariCheckin();
    void Payment_Kosong();
    void Db_Checkin_DblClick();
    void T_Payment_DropDown();
    void T_Payment_Click();
    void Cari_COA();
    void T_Bank_DropDown();
    void T_Bank_Click();
    void B_RefPayment_Click();
    void Payment_Hitung();
    void B_Pay_Click();
    void Simpan_PayPendingan();
    // The invoice of the stay in L_BookNo.
    void ExportInvoiceWorkbook();
    // Closes the payment panel, or leaves the screen when it is closed.
    void B_Close_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    QWidget *buildPaymentPanel();
    void offerCheck();
};
