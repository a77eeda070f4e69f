#pragma once

#include <QString>

// Files that are either whole or not there. A writer puts its bytes into a file beside the
// target (QSaveFile does this for streams; libraries that want a path get TempFileBeside),
// and only a complete file replaces the target, in one rename.

// A new name beside target (same directory, so that the rename stays on one file system).
QString TempFileBeside(const QString &target);
// Puts the bytes of finished on disk, renames it over target and makes the rename durable.
// On failure finished is removed, target stays as it was, and error says why.
bool ReplaceFile(const QString &finished, const QString &target, QString *error);
// Puts a written file's bytes on disk; false when the file system refuses.
bool SyncFile(const QString &fileName);
