#pragma once
#include "app/childscreen.h"
#include <QPushButton>

class VL_Add : public ChildScreen {
    Q_OBJECT
public:
    VL_Add(Velmora *mainWindow, QWidget *parent);

    QPushButton *B_Close = nullptr;
    // Enables the navigation bar again and returns to the dashboard.
    void B_Close_Click();
};
