#pragma once
class QApplication;

// The program's look: calm colours, readable type, buttons with hover and pressed colours.
namespace Style {
void apply(QApplication &app);
}
