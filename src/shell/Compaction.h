#pragma once

#include <QString>

// Compacts the single-user database file after the program has disconnected: VACUUM INTO a
// new file beside it, a check of the copy, then the copy replaces the data file. Only when no
// other connection (another program, the console tool) uses the file; otherwise, and when any
// step fails, the data file stays as it was. True when the file was replaced.
bool CompactDatabaseFile(const QString &file, QString *error = nullptr);
