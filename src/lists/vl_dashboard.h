/*
 * Declares a screen that adds only a constructor to ChildScreen.
 */
#pragma once
#include "app/childscreen.h"

class VL_Dashboard : public ChildScreen {
    Q_OBJECT
public:
    VL_Dashboard(Velmora *mainWindow, QWidget *parent);
};
