#pragma once
#include <QString>

// The folder the program reads its own files from (My.ini, Update.exe, checkout.mp3, Img/).
// It is the executable's folder; tests point it at a temporary folder.
namespace ProgramFolder {
QString path();
void setPath(const QString &folder);
QString file(const QString &relative);   // path() joined with a relative name, '/' separated
}
