/*
 * Ties the alias names WareS01 … WareS12 and WareF01 … WareF05 to ware columns and configured
 * captions. Builds the select list that exposes those columns under the aliases, and applies
 * captions and widths to data set fields. Columns and the alias lists share one order: entry i of
 * TextNames followed by NumberNames is column Columns[i].
 */
#include "masterdata/WareCaptions.h"

#include "config/Settings.h"
#include "data/DataSet.h"
#include "masterdata/WareSet.h"

namespace {
// The columns of ware behind WareS01 … WareS12 and WareF01 … WareF05, in order.
const char *const Columns[] = {"Code", "Name", "LookId", "PartNo", "Brand", "Package",
                               "Barcode", "S08", "S09", "S10", "S11", "Unit",
                               "F01", "F02", "F03", "F04", "F05"};
} // namespace

namespace WareCaptions {
QString Caption(const QString &name)
{
    return ::Caption(name);
}

QStringList TextNames()
{
    QStringList names;
    // A width of 2 with '0' fill gives WareS01 rather than WareS1, which matches the other names.
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("WareS%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

QStringList NumberNames()
{
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << QStringLiteral("WareF%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

QString SelectList(const QString &alias)
{
    QStringList parts;
    for (const QString &name : TextNames())
        parts << QStringLiteral("%1.%2 as %3").arg(alias, ColumnOf(name), name);
    return parts.join(QStringLiteral(", "));
}

QString ColumnOf(const QString &name)
{
    // The search runs over seventeen names without regard to case; for example, "wareF01" is at
    // index 12 and so maps to F01.
    const QStringList names = TextNames() + NumberNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return QLatin1String(Columns[i]);
    return QString();
}

void ShowAttributes(TDataSet &data, const std::array<int, 12> &widths)
{
    const QStringList names = TextNames();
    for (int i = 0; i < 12; ++i) {
        // Each field is used without a check, so the data set must contain all twelve alias
        // fields.
        TField *field = data.FieldByName(names.at(i));
        field->DisplayWidth = widths[i];
        // Any width of zero or below hides the column.
        field->Visible = widths[i] > 0;
    }
}

void Apply(TDataSet &data)
{
    const QStringList attributes = TextNames() + NumberNames();
    const QStringList lineAttributes = {QStringLiteral("WareColor"), QStringLiteral("WareSize"),
                                        QStringLiteral("WareProp")};
    for (TField *field : data.Fields()) {
        if (attributes.contains(field->FieldName, Qt::CaseInsensitive))
            field->DisplayLabel = WareCaptions::Caption(field->FieldName);
        else if (lineAttributes.contains(field->FieldName, Qt::CaseInsensitive))
            field->DisplayLabel =
                WareCaptions::Caption(field->FieldName + QStringLiteral("Label"));
    }
}
QString AttributeOf(const RWare &ware, const QString &alias)
{
    // The alias is resolved to a column and then matched against the twelve text members. A WareF
    // alias or an unknown name therefore yields an empty string.
    const QString column = ColumnOf(alias);
    const std::pair<const char *, const QString *> attributes[] = {
        {"Code", &ware.Code}, {"Name", &ware.Name}, {"LookId", &ware.LookId},
        {"PartNo", &ware.PartNo}, {"Brand", &ware.Brand}, {"Package", &ware.Package},
        {"Barcode", &ware.Barcode}, {"S08", &ware.S08}, {"S09", &ware.S09},
        {"S10", &ware.S10}, {"S11", &ware.S11}, {"Unit", &ware.Unit}};
    for (const auto &[name, value] : attributes)
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return *value;
    return QString();
}
} // namespace WareCaptions
