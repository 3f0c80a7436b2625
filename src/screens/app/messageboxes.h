#pragma once

// Makes the real message boxes the way every Dialogs message reaches the clerk. The main window
// installs them when it is built; a test's Recorder still takes precedence.
namespace MessageBoxes {
void install();
}
