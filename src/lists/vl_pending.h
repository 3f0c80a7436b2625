#pragma once
#include "app/childscreen.h"

class VL_Pending : public ChildScreen {
    Q_OBJECT
public:
    VL_Pending(Velmora *mainWindow, QWidget *parent);
};
