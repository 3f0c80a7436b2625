/*
 * Declares a screen that adds only a constructor to ChildScreen.
 */
#pragma once
#include "app/childscreen.h"

class VL_Customer : public ChildScreen {
    Q_OBJECT
public:
    VL_Customer(Velmora *mainWindow, QWidget *parent);
};
