#pragma once
#include "cards/encoderlink.h"
class QApplication;
class QPushButton;

// The program's look: calm colours, readable type, buttons with hover and pressed colours.
namespace Style {
void apply(QApplication &app);
// A card reader status button (the login's and the navigation bar's copy): the status's caption on
// its colour, black text on the light "detected" colour and white on the others.
void paintReaderStatus(QPushButton *button, EncoderLink::Status status);
}
