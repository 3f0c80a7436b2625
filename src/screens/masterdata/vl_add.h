#pragma once
#include "app/childscreen.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

struct BreakfastPackages;

// The breakfast packages the stay screen offers with a room: listed, searched, added, renamed,
// re-priced and deleted. Every save or delete opens the screen afresh.
class VL_Add : public ChildScreen {
    Q_OBJECT
public:
    VL_Add(Velmora *mainWindow, QWidget *parent);

    QLineEdit *T_Name = nullptr;
    QLineEdit *T_Price = nullptr;
    QLabel *L_Id = nullptr;          // hidden: idbreak of the package being edited, "" for a new one
    QLineEdit *T_Cari = nullptr;
    QTableWidget *Db_Checkin = nullptr;
    QPushButton *B_AddRoom = nullptr;
    QPushButton *B_Hapus = nullptr;
    QPushButton *B_Close = nullptr;

    // What the navigation bar's opening runs: fields emptied, every package listed, delete
    // hidden, the name box focused.
    void Tampil();
    void Kosong();
    // Grid set-up: four centred columns, the ID column hidden.
    void Aktif_Tetap();
    void Panggil_Break();
    void Cari_Break();
    void Db_Checkin_DblClick();
    void B_AddRoom_Click();
    void B_Hapus_Click();
    void B_Close_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void fill(const BreakfastPackages &rows, const QString &what);
    // Opens the screen afresh, as the navigation bar does.
    void reopen();
};
