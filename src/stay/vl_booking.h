/*
 * Declares VL_Booking, a ChildScreen built from the main window and a parent widget.
 */
#pragma once
#include "app/childscreen.h"

class VL_Booking : public ChildScreen {
    Q_OBJECT
public:
    VL_Booking(Velmora *mainWindow, QWidget *parent);
};
