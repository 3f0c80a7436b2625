#pragma once
#include <QString>

// Reads KEY=value from the [section] of an ini file the way the desk program always has:
// section and key names ignore case, the header must stand alone on its line, any line holding
// "[" closes the section, the first matching key wins and the value is returned as written.
// Lines may end in CR, CR LF or LF. A missing file is created empty.
QString ReadSettingValue(const QString &path, const QString &section, const QString &key);
