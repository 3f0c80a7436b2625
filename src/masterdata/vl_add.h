#pragma once
#include "app/childscreen.h"

class VL_Add : public ChildScreen {
    Q_OBJECT
public:
    VL_Add(Velmora *mainWindow, QWidget *parent);
};
