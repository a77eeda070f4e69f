#pragma once

#include <QString>

// The process-wide texts of the program.
QString AppTitle();         // "OpenBuy采购管理系统": task bar, caption, about box
QString VersionText();      // shown in the banner and the caption
QString BuildText();
// Sets the application's names from the texts above. No display name is set: the toolkit
// would append it to every window caption, and the captions are the system's own.
void SetProcessTexts();
// The toolkit's own texts in Chinese: its dialogs and standard buttons, and a Chinese locale
// for dates, day and month names (the calendar of the date pickers).
void InstallChineseTexts();
// A file shipped beside the executable (readme.txt, whatsnew.txt).
QString ProgramFile(const QString &name);
