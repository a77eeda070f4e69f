#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDatabase;
class TDialect;

// The one definition of the database (schema/openbuy.schema), the rows a new database
// needs (schema/rows.sql) and the schema versions of the program's releases with the steps
// between them (schema/versions.schema). It produces the DDL of both dialects, creates a new
// database at the current version and checks an existing one for missing tables and columns.
class TSchema
{
public:
    enum class TColumnType { Integer, Float, Money, Text, Memo, DateTime, Boolean, Blob, Variant };
    struct TColumn
    {
        QString Name;
        TColumnType Type = TColumnType::Integer;
        int Size = 0;
        bool Key = false;
        bool Auto = false;              // numbered by the database
        bool Index = false;
        bool Unique = false;
        bool NotNull = false;
        QString Default;
    };
    struct TTable
    {
        QString Name;
        QString Comment;
        QList<TColumn> Columns;
        QList<QStringList> Indexes;     // composite indexes
        const TColumn *FindColumn(const QString &name) const;
    };

    // One step of an upgrade from the version before: the table and column name parts of
    // the definition (which says how they are made) or a statement for one dialect or both.
    struct TStep
    {
        enum class TKind { AddTable, AddColumn, AddIndex, Rebuild, Sql };
        TKind Kind = TKind::Sql;
        QString Table;
        QStringList Columns;            // the column added; the columns of an index
        QString Dialect;                // "sqlite", "postgresql" or empty for both
        QString Sql;
        int Line = 0;
    };
    struct TVersion
    {
        int Number = 0;
        QString Comment;
        QList<TStep> Steps;
    };

    static const TSchema &Standard();
    // Raises EDatabaseError naming the line when a text is malformed, or a step names a
    // table or column the definition lacks.
    static TSchema Parse(const QString &text, const QString &rowsText = QString(),
                         const QString &versionsText = QString());

    QList<TTable> Tables;
    QStringList Rows;                   // insert statements of a new database
    const TTable *FindTable(const QString &name) const;
    // The column type of a column name anywhere in the schema (first table that has it).
    bool FindColumnType(const QString &column, TColumnType *type) const;

    // Versions after the first release, in ascending order; a database without the
    // version table is at version 1.
    QList<TVersion> Versions;
    // The version a new database is created at.
    int Version() const { return Versions.isEmpty() ? 1 : Versions.last().Number; }

    QStringList CreateStatements(const TDialect &dialect) const;
    // The pieces of the DDL, also used by the upgrade steps.
    QString ColumnDefinition(const TColumn &column, const TDialect &dialect) const;
    // "create table" for the table under another name (empty: its own), then its indexes.
    QStringList TableStatements(const TTable &table, const TDialect &dialect,
                                const QString &name = QString()) const;
    QStringList IndexStatements(const TTable &table, const TDialect &dialect) const;

    // Tables of the connected database (lower case).
    static QStringList ExistingTables(TDatabase &database);
    // Creates every table, index, function and row in one transaction. Refuses, without
    // any change, a database that already has tables (error tells why).
    bool CreateDatabase(TDatabase &database, QString *error) const;
    // Rows that modules write into every new database after rows.sql, in the same
    // transaction (the report templates of a new installation).
    using TRowProvider = std::function<void(TDatabase &)>;
    static void AddRowProvider(TRowProvider provider);
    // "表 x" / "列 x.y" for every table or column of the definition that the database lacks.
    QStringList MissingObjects(TDatabase &database) const;
};
