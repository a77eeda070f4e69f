/*
 * Parses the three definition texts into a TSchema and turns it into DDL and database actions.
 * Parse reads the table definition line by line, then splits the rows text into statements, and
 * finally parses the versions text. Version steps are checked against the tables just read, so
 * that order is required. The DDL helpers build statements through a TDialect. CreateDatabase runs
 * those statements, the rows and the registered row providers inside one transaction.
 * ExistingTables and MissingObjects compare the definition with what the dialect's listing queries
 * return.
 */
#include "data/Schema.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/Exceptions.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

// Names match case-insensitively; the pointer points into Columns and is null when no column
// matches.
const TSchema::TColumn *TSchema::TTable::FindColumn(const QString &name) const
{
    for (const TColumn &c : Columns)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace {
QString ReadResource(const QString &path)
{
    QFile file(path);
    // A resource that cannot be opened raises EDatabaseError instead of parsing as an empty
    // definition.
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("无法读取数据库定义 %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// Splits the rows file into statements: a statement ends with ';' outside quotes.
QStringList SplitStatements(const QString &text)
{
    QStringList statements;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        // Every single quote toggles the state, so a doubled quote inside a string stays inside
        // it. In "x='a''b;c'; y" the quotes go in, out, in, so the first ';' is kept and the
        // second splits.
        if (c == u'\'')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            // Empty pieces, as between ";;" or after a final ';', are dropped.
            if (!current.trimmed().isEmpty())
                statements.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    // Text after the last ';' still becomes a statement, so the rows file need not end with one.
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

TSchema::TColumnType ParseType(const QString &word, int *size, int lineNo)
{
    using T = TSchema::TColumnType;
    // Only text takes a size: "text(40)" sets *size to 40. Every other type word leaves *size
    // alone and must match a key exactly, case included.
    static const QRegularExpression textRe(QStringLiteral("^text\\((\\d+)\\)$"));
    const auto m = textRe.match(word);
    if (m.hasMatch()) {
        *size = m.captured(1).toInt();
        return T::Text;
    }
    static const QHash<QString, T> types = {
        {QStringLiteral("integer"), T::Integer}, {QStringLiteral("float"), T::Float},
        {QStringLiteral("money"), T::Money},     {QStringLiteral("memo"), T::Memo},
        {QStringLiteral("datetime"), T::DateTime}, {QStringLiteral("boolean"), T::Boolean},
        {QStringLiteral("blob"), T::Blob},       {QStringLiteral("variant"), T::Variant},
    };
    // An unknown or missing type word, e.g. a column line with only a name, is reported with its
    // line.
    if (!types.contains(word))
        throw EDatabaseError(QStringLiteral("数据库定义第 %1 行: 未知类型 %2").arg(lineNo).arg(word));
    return types.value(word);
}
} // namespace

const TSchema &TSchema::Standard()
{
    // Built on the first call from the embedded resources. If parsing throws, the static stays
    // uninitialized and the next call parses again.
    static const TSchema schema =
        Parse(ReadResource(QStringLiteral(":/schema/openbuy.schema")),
              ReadResource(QStringLiteral(":/schema/rows.sql")),
              ReadResource(QStringLiteral(":/schema/versions.schema")));
    return schema;
}

namespace {
// Marked noreturn so callers can use what they checked right after the test, e.g. table->Name
// after the null check.
[[noreturn]] void VersionsError(int lineNo, const QString &what)
{
    throw EDatabaseError(QStringLiteral("版本定义第 %1 行: %2").arg(lineNo).arg(what));
}

// One step line of schema/versions.schema, checked against the definition.
TSchema::TStep ParseStep(const TSchema &schema, const QString &raw, int lineNo)
{
    using K = TSchema::TStep::TKind;
    TSchema::TStep step;
    step.Line = lineNo;
    const QString line = raw.trimmed();
    // SQL steps are matched on the trimmed raw line before any '#' is cut, so a '#' inside the
    // statement survives. The prefix "sql:" means both dialects and leaves Dialect empty.
    static const QRegularExpression sqlRe(QStringLiteral("^(sql|sqlite|postgresql):\\s*(.+)$"));
    if (const auto m = sqlRe.match(line); m.hasMatch()) {
        step.Kind = K::Sql;
        step.Dialect = m.captured(1) == u"sql" ? QString() : m.captured(1);
        step.Sql = m.captured(2).trimmed();
        return step;
    }
    QString plain = line;
    // For structural steps '#' starts a comment and runs of spaces collapse, so "add  table Foo
    // # note" becomes "add table Foo".
    if (const qsizetype hash = plain.indexOf(u'#'); hash >= 0)
        plain.truncate(hash);
    plain = plain.simplified();
    static const QRegularExpression tableRe(QStringLiteral("^(add table|rebuild) (\\w+)$"));
    static const QRegularExpression columnRe(
        QStringLiteral("^add (column|index) (\\w+)\\.(\\w+)$"));
    static const QRegularExpression compositeRe(
        QStringLiteral("^add index (\\w+) ?\\(([^)]*)\\)$"));
    // "add index t.c" matches the single-column pattern; "add index t (a, b)" matches only the
    // composite one.
    if (const auto m = tableRe.match(plain); m.hasMatch()) {
        step.Kind = m.captured(1) == u"rebuild" ? K::Rebuild : K::AddTable;
        step.Table = m.captured(2);
    } else if (const auto m = columnRe.match(plain); m.hasMatch()) {
        step.Kind = m.captured(1) == u"column" ? K::AddColumn : K::AddIndex;
        step.Table = m.captured(2);
        step.Columns = {m.captured(3)};
    } else if (const auto m = compositeRe.match(plain); m.hasMatch()) {
        step.Kind = K::AddIndex;
        step.Table = m.captured(1);
        // The list is split on commas and trimmed, so "(a, b)" gives {"a", "b"}.
        for (const QString &c : m.captured(2).split(u','))
            step.Columns.append(c.trimmed());
    } else {
        VersionsError(lineNo, QStringLiteral("不认识的步骤 %1").arg(line));
    }
    const TSchema::TTable *table = schema.FindTable(step.Table);
    if (!table)
        VersionsError(lineNo, QStringLiteral("数据库定义中没有表 %1").arg(step.Table));
    // Names are replaced by the definition's spelling, so a step written in another case produces
    // the same DDL names as the definition.
    step.Table = table->Name;
    for (QString &c : step.Columns) {
        const TSchema::TColumn *column = table->FindColumn(c);
        if (!column)
            VersionsError(lineNo, QStringLiteral("表 %1 没有列 %2").arg(table->Name, c));
        c = column->Name;
    }
    // An index step must name an index the definition already has. That is either one column
    // marked index or unique, or a composite list equal to the step's columns in the same order,
    // ignoring case. A step for (b, a) does not match a definition of (a, b).
    if (step.Kind == K::AddIndex) {
        const TSchema::TColumn *first = table->FindColumn(step.Columns[0]);
        const bool single = step.Columns.size() == 1 && (first->Index || first->Unique);
        bool composite = false;
        for (const QStringList &cols : table->Indexes)
            composite = composite || cols.join(u',').compare(step.Columns.join(u','),
                                                             Qt::CaseInsensitive) == 0;
        if (!single && !composite)
            VersionsError(lineNo, QStringLiteral("数据库定义中没有索引 %1(%2)")
                                      .arg(table->Name, step.Columns.join(QStringLiteral(", "))));
    }
    return step;
}

QList<TSchema::TVersion> ParseVersions(const TSchema &schema, const QString &text)
{
    QList<TSchema::TVersion> versions;
    static const QRegularExpression versionRe(QStringLiteral("^version (\\d+)$"));
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString &raw = lines[i];
        QString plain = raw;
        const qsizetype hash = plain.indexOf(u'#');
        if (hash >= 0)
            plain.truncate(hash);
        plain = plain.simplified();
        if (plain.isEmpty())
            continue;
        if (const auto m = versionRe.match(plain); m.hasMatch()) {
            TSchema::TVersion version;
            version.Number = m.captured(1).toInt();
            // Versions must run consecutively from 2, version 1 being the release before any
            // steps. For "version 2", "version 3", "version 5", the third header fails with
            // "should be 4".
            const int expected = versions.isEmpty() ? 2 : versions.last().Number + 1;
            if (version.Number != expected)
                VersionsError(i + 1, QStringLiteral("版本号应为 %1").arg(expected));
            if (hash >= 0)
                version.Comment = raw.mid(hash + 1).trimmed();
            versions.append(version);
            continue;
        }
        // A step line before the first version header has nothing to belong to and is rejected.
        if (versions.isEmpty())
            VersionsError(i + 1, QStringLiteral("步骤不属于任何版本"));
        // The raw line is passed so that sql steps keep any '#' in their statement.
        versions.last().Steps.append(ParseStep(schema, raw, i + 1));
    }
    return versions;
}
} // namespace

TSchema TSchema::Parse(const QString &text, const QString &rowsText, const QString &versionsText)
{
    TSchema schema;
    const QStringList lines = text.split(u'\n');
    static const QRegularExpression indexRe(QStringLiteral("^index\\s*\\(([^)]*)\\)$"));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        const qsizetype hash = line.indexOf(u'#');
        if (hash >= 0)
            line.truncate(hash);
        line = line.simplified();
        if (line.isEmpty())
            continue;
        const int lineNo = i + 1;
        const QStringList words = line.split(u' ');
        // A "table" line starts a new table that all following column and index lines join. Its
        // name is the second word, and its comment is the raw text after '#'.
        if (words[0] == u"table") {
            TTable table;
            table.Name = words.value(1);
            const qsizetype comment = lines[i].indexOf(u'#');
            if (comment >= 0)
                table.Comment = lines[i].mid(comment + 1).trimmed();
            schema.Tables.append(table);
            continue;
        }
        // Column or index lines before the first table line have no table to join.
        if (schema.Tables.isEmpty())
            throw EDatabaseError(QStringLiteral("数据库定义第 %1 行: 列不属于任何表").arg(lineNo));
        TTable &table = schema.Tables.last();
        // An "index (a, b)" line records a composite index. Its names are not checked against the
        // columns here.
        if (const auto m = indexRe.match(line); m.hasMatch()) {
            QStringList cols;
            for (const QString &c : m.captured(1).split(u','))
                cols.append(c.trimmed());
            table.Indexes.append(cols);
            continue;
        }
        TColumn column;
        column.Name = words[0];
        column.Type = ParseType(words.value(1), &column.Size, lineNo);
        // Flags may come in any order. "default" takes the next word verbatim as the SQL default,
        // so the value cannot contain spaces. A trailing "default" without a value falls through
        // to the unknown-flag error.
        for (int w = 2; w < words.size(); ++w) {
            const QString &flag = words[w];
            if (flag == u"key")
                column.Key = true;
            else if (flag == u"auto")
                column.Auto = true;
            else if (flag == u"index")
                column.Index = true;
            else if (flag == u"unique")
                column.Unique = true;
            else if (flag == u"notnull")
                column.NotNull = true;
            else if (flag == u"default" && w + 1 < words.size())
                column.Default = words[++w];
            else
                throw EDatabaseError(QStringLiteral("数据库定义第 %1 行: 未知标记 %2")
                                         .arg(lineNo).arg(flag));
        }
        table.Columns.append(column);
    }
    // Rows and versions come after the tables because ParseStep looks up the tables parsed above.
    schema.Rows = SplitStatements(rowsText);
    schema.Versions = ParseVersions(schema, versionsText);
    return schema;
}

const TSchema::TTable *TSchema::FindTable(const QString &name) const
{
    for (const TTable &t : Tables)
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool TSchema::FindColumnType(const QString &column, TColumnType *type) const
{
    // Built once: the loader asks for every column of every select.
    static QHash<const TSchema *, QHash<QString, TColumnType>> maps;
    // The map is built on first use per schema object, with lower-case keys. When a name occurs in
    // several tables, the first table in definition order decides its type.
    auto &map = maps[this];
    if (map.isEmpty()) {
        for (const TTable &t : Tables)
            for (const TColumn &c : t.Columns)
                if (!map.contains(c.Name.toLower()))
                    map.insert(c.Name.toLower(), c.Type);
        // The empty key keeps the map non-empty for a schema without columns, so it is not rebuilt
        // on every call. Empty column names are still rejected below.
        map.insert(QString(), TColumnType::Integer);
    }
    const auto it = map.constFind(column.toLower());
    if (it == map.constEnd() || column.isEmpty())
        return false;
    *type = it.value();
    return true;
}

namespace {
QString ColumnIndexSql(const TDialect &dialect, const TSchema::TTable &table,
                       const TSchema::TColumn &c)
{
    // The index name is "ix_" plus the lower-case table and column names. Column Code of table
    // Goods marked unique gives "create unique index" named ix_goods_code.
    return QStringLiteral("create %1index %2 on %3 (%4)")
        .arg(c.Unique ? QStringLiteral("unique ") : QString(),
             dialect.QuoteName(QStringLiteral("ix_%1_%2")
                                   .arg(table.Name.toLower(), c.Name.toLower())),
             dialect.QuoteName(table.Name), dialect.QuoteName(c.Name));
}

QString CompositeIndexSql(const TDialect &dialect, const TSchema::TTable &table,
                          const QStringList &cols)
{
    QStringList quoted;
    for (const QString &c : cols)
        quoted.append(dialect.QuoteName(c));
    // Column names join with '_' in the name, so (Date, Shop) on Sales is named
    // ix_sales_date_shop.
    return QStringLiteral("create index %1 on %2 (%3)")
        .arg(dialect.QuoteName(QStringLiteral("ix_%1_%2")
                                   .arg(table.Name.toLower(), cols.join(u'_').toLower())),
             dialect.QuoteName(table.Name), quoted.join(QStringLiteral(", ")));
}
} // namespace

QString TSchema::ColumnDefinition(const TColumn &c, const TDialect &dialect) const
{
    QString def = dialect.QuoteName(c.Name) + u' ' + dialect.ColumnType(c);
    // An auto column takes the dialect's whole auto-key definition in place of name and type. Not
    // null and default are still appended.
    if (c.Auto)
        def = dialect.AutoKeyColumn(c.Name);
    if (c.NotNull)
        def += QStringLiteral(" not null");
    if (!c.Default.isEmpty())
        def += QStringLiteral(" default ") + c.Default;
    return def;
}

QStringList TSchema::TableStatements(const TTable &table, const TDialect &dialect,
                                     const QString &name) const
{
    QStringList defs;
    QStringList keys;
    for (const TColumn &c : table.Columns) {
        defs.append(ColumnDefinition(c, dialect));
        // Auto columns stay out of the primary key clause; their key comes only from
        // AutoKeyColumn.
        if (c.Key && !c.Auto)
            keys.append(dialect.QuoteName(c.Name));
    }
    if (!keys.isEmpty())
        defs.append(QStringLiteral("primary key (%1)").arg(keys.join(QStringLiteral(", "))));
    QStringList statements{QStringLiteral("create table %1 (%2)")
                               .arg(dialect.QuoteName(name.isEmpty() ? table.Name : name),
                                    defs.join(QStringLiteral(", ")))};
    // Index names derive from table.Name, so creating them for the table under another name would
    // repeat the names of the existing indexes. Only the table's own name gets its indexes.
    if (name.isEmpty())
        statements += IndexStatements(table, dialect);
    return statements;
}

QStringList TSchema::IndexStatements(const TTable &table, const TDialect &dialect) const
{
    QStringList statements;
    for (const TColumn &c : table.Columns)
        if (c.Index || c.Unique)
            statements.append(ColumnIndexSql(dialect, table, c));
    for (const QStringList &cols : table.Indexes)
        statements.append(CompositeIndexSql(dialect, table, cols));
    return statements;
}

QStringList TSchema::CreateStatements(const TDialect &dialect) const
{
    QStringList statements;
    for (const TTable &table : Tables)
        statements += TableStatements(table, dialect);
    // Tables come in definition order, followed by whatever extra statements the dialect adds.
    statements += dialect.ExtraSchemaStatements();
    return statements;
}

QStringList TSchema::ExistingTables(TDatabase &database)
{
    TRecordSet set(database);
    set.OpenSQL(database.Dialect().ListTablesSql());
    QStringList tables;
    for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next())
        tables.append(d->Field(0)->AsString());
    return tables;
}

namespace {
QList<TSchema::TRowProvider> &RowProviders()
{
    // Providers run in registration order, so they must be added before CreateDatabase is called.
    static QList<TSchema::TRowProvider> providers;
    return providers;
}
} // namespace

void TSchema::AddRowProvider(TRowProvider provider) { RowProviders().append(std::move(provider)); }

bool TSchema::CreateDatabase(TDatabase &database, QString *error) const
{
    const QStringList existing = ExistingTables(database);
    // Any existing table makes the database unsuitable. The message gives the count and at most
    // the first five names.
    if (!existing.isEmpty()) {
        if (error)
            *error = QStringLiteral("数据库中已经有 %1 个表 (%2 …), 不能在其中新建数据库")
                         .arg(existing.size())
                         .arg(existing.mid(0, 5).join(QStringLiteral(", ")));
        return false;
    }
    try {
        TTransaction transaction(database);
        // DDL, then rows.sql, then providers, all in this order inside one transaction. A failure
        // throws before Commit, so nothing is committed.
        for (const QString &sql : CreateStatements(database.Dialect()))
            database.ExecCommand(sql);
        for (const QString &sql : Rows)
            database.ExecCommand(sql);
        for (const TRowProvider &provider : RowProviders())
            provider(database);
        // The version row is written only when the definition has a dbversion table. It stamps
        // Version(), the last version number or 1.
        if (FindTable(QStringLiteral("dbversion")))
            database.ExecCommand(QStringLiteral("insert into dbversion(Version, UpgradeTime)"
                                                "values(:Version, :UpgradeTime)"),
                                 {DBParam(QStringLiteral("Version"), Version()),
                                  DBParam(QStringLiteral("UpgradeTime"),
                                          QDateTime::currentDateTime())});
        transaction.Commit();
    } catch (const EOpenBuyError &e) {
        if (error)
            *error = e.Message();
        return false;
    }
    return true;
}

QStringList TSchema::MissingObjects(TDatabase &database) const
{
    QStringList missing;
    const QStringList existing = ExistingTables(database);
    for (const TTable &table : Tables) {
        // The lower-cased name is compared with the listing as is, which relies on that listing
        // being lower case. A missing table is reported once, without its columns.
        if (!existing.contains(table.Name.toLower())) {
            missing.append(QStringLiteral("表 %1").arg(table.Name));
            continue;
        }
        TRecordSet set(database);
        set.OpenSQL(database.Dialect().ListColumnsSql(table.Name));
        QStringList columns;
        for (TDataSet *d = set.DataSet(); !d->Eof(); d->Next())
            columns.append(d->Field(0)->AsString());
        for (const TColumn &c : table.Columns)
            if (!columns.contains(c.Name.toLower()))
                missing.append(QStringLiteral("列 %1.%2").arg(table.Name, c.Name));
    }
    return missing;
}
