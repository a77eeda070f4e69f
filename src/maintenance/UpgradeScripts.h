#pragma once

#include "data/QuerySet.h"

#include <functional>

// The upgrade scripts of older releases, one row of `upgrade` per source version, held in
// memory for the script editor: edits, new rows and deletions reach the table with SaveAll.
class TUpgradeSet : public TQuerySet
{
    Q_OBJECT
public:
    TUpgradeSet();

    TField *IdFld;
    TField *VersionFld;
    TField *SqlTextFld;
    TField *DeleIdFld;      // the deletion mark: the row's Id, 1 for a new row, 0 when deleted

    // Every script, deleted ones filtered out.
    void Load();
    // Locates the first row of that version.
    bool FindVersion(const QString &version);
    void AppendVersion(const QString &version);
    void MarkDeleted();
    // Writes updates, new rows (Id = max+1) and deletions in one transaction.
    void SaveAll();
};

// Runs one upgrade script: line 1 names the old database (a file beside the program for the
// single-user installation, which statements reach as the schema "old"), then one statement,
// comment ("//"), message ("msg:") or question ("cnf:") per line, all statements in one
// transaction. "%dir" and "%mdb" (any letter case) become the program's folder and the old
// file's full path.
class TScriptRunner
{
public:
    // Shows a message line; answers a question line (false: stop and roll back).
    std::function<void(const QString &)> OnMessage;
    std::function<bool(const QString &)> OnConfirm;
    // (line, lines) before each line runs.
    std::function<void(int line, int lines)> OnProgress;
    // The folder "%dir" stands for; the program's folder when empty.
    QString ProgramDir;

    // True on success. False with the message to show in error, or with an empty error when
    // the operator stopped it at a question.
    bool Run(const QString &script, QString *error);
};
