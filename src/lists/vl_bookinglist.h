/*
 * Declares a screen that adds only a constructor to ChildScreen.
 */
#pragma once
#include "app/childscreen.h"

class VL_BookingList : public ChildScreen {
    Q_OBJECT
public:
    VL_BookingList(Velmora *mainWindow, QWidget *parent);
};
