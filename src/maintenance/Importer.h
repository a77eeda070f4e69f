#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class TDataSet;
class TField;
class TMasterSet;
struct TSheet;

// Imports the rows of a sheet into one master table: the table's record set, opened empty,
// holds the prepared rows (a client-side copy: nothing reaches the database before SaveRows),
// the targets are fields of that set, and every row is saved through the table's class-level
// Save, all in one transaction.
class TImporter
{
public:
    virtual ~TImporter();
    // The importer of a list's kind ("goods", "suppliers", "employees"); null for others.
    static std::unique_ptr<TImporter> Create(const QString &kind);

    // The wizard's title and the list it fills ("货品").
    virtual QString Title() const = 0;
    // The file name of the template workbook ("ware.xlsx").
    virtual QString TemplateName() const = 0;
    // The layout id of the preview grid.
    virtual int LayoutId() const = 0;

    // The fields offered as targets, in order.
    void ListTargets(QList<TField *> &targets) const;
    // Whether a target must be given a source column: no row saves without it.
    bool IsRequired(const TField *target) const;
    // The prepared rows.
    TDataSet *Rows() const;
    // Stores a value into a field of the row being prepared: blank is null, text is trimmed,
    // numbers and dates become the field's type. Raises EConvertError when it cannot, and
    // for a text longer than the field takes.
    void AssignValue(TField *field, const QVariant &value);

    // For every target the source column whose title equals its caption, else its field
    // name (letter case ignored), else empty.
    static QStringList DefaultMapping(const QList<TField *> &targets, const QStringList &titles);
    // Prepares one row per sheet row that holds anything, the mapped columns assigned to their
    // targets (mapping: a source title or empty per target). Replaces the rows prepared
    // before. False with the row, column and reason of the first value a target cannot take;
    // no row is prepared then.
    bool Prepare(const TSheet &sheet, const QStringList &mapping, QString *error);
    // Saves every prepared row (the rows deleted from the set are left out) in one
    // transaction: all or nothing. False with the sheet row and the reason of the first row
    // that is refused; that row is then the current one.
    bool SaveRows(QString *error);
    // The sheet row a prepared row came from (its bookmark in Rows()).
    int SheetRowOf(int rowId) const { return m_sheetRows.value(rowId); }
    // Called with (done, total) while preparing and saving, the last time before the save
    // commits; false stops: nothing is prepared or saved, and the call fails with
    // CancelledText().
    std::function<bool(int done, int total)> OnProgress;
    // Whether the last Prepare or SaveRows was stopped through OnProgress.
    bool WasCancelled() const { return m_cancelled; }
    static QString CancelledText();

    // Writes the template workbook: the targets' captions in its first row.
    bool WriteTemplate(const QString &path, QString *error) const;

protected:
    explicit TImporter(std::unique_ptr<TMasterSet> set);
    TMasterSet &Set() const { return *m_set; }
    virtual QStringList TargetNames() const = 0;
    // The targets every row needs (the table's Check refuses a row without them).
    virtual QStringList RequiredNames() const { return {QStringLiteral("Name")}; }
    // Checks and saves the current prepared row; false with the reason.
    virtual bool SaveCurrent(QString *reason) = 0;
    // Before the first row is saved (look-ups every row needs).
    virtual void BeforeSave() {}

private:
    std::unique_ptr<TMasterSet> m_set;
    // Asks OnProgress; false (and WasCancelled) when it says stop.
    bool GoOn(int done, int total);

    QHash<int, int> m_sheetRows;
    bool m_cancelled = false;
};
