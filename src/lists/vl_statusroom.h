#pragma once
#include "app/childscreen.h"
#include <QPushButton>

class VL_StatusRoom : public ChildScreen {
    Q_OBJECT
public:
    VL_StatusRoom(Velmora *mainWindow, QWidget *parent);

    QPushButton *B_Close = nullptr;
    // Opened from the navigation bar: back to the dashboard. Opened to pick a room for the stay
    // screen: back to the stay screen under the workflow it came from.
    void B_Close_Click();
};
