#pragma once
#include "app/childscreen.h"

class VL_Print : public ChildScreen {
    Q_OBJECT
public:
    VL_Print(Velmora *mainWindow, QWidget *parent);
};
