#pragma once
#include "app/childscreen.h"

class VL_StatusRoom : public ChildScreen {
    Q_OBJECT
public:
    VL_StatusRoom(Velmora *mainWindow, QWidget *parent);
};
