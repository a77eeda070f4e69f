#pragma once

class QWidget;

// The maintenance steps of the program's start-up and closing order.

// After connecting: a database of an older schema version is upgraded, after a backup, when
// the operator agrees; one of a newer version is refused. False when the program is to end.
// Nothing is asked when the database is current.
bool CheckDatabaseVersion(QWidget *parent = nullptr);

// Before disconnecting at exit: the automatic backup when the plan says so today. A failure
// is shown and the program ends normally. True when a backup was written.
bool AutoBackupAtExit();
