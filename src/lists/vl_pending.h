#pragma once
#include "app/childscreen.h"
#include <QPushButton>

class VL_Pending : public ChildScreen {
    Q_OBJECT
public:
    VL_Pending(Velmora *mainWindow, QWidget *parent);

    QPushButton *B_Close = nullptr;
    // Enables the navigation bar again and returns to the dashboard.
    void B_Close_Click();
};
