/*
 * Holds one report template and the data it prints. Variables and named data sets given to AddVar
 * and AddDataSet are mirrored into a TReportContext. Templates are read from and written to the
 * report table, or to XML files. Preview and Design load a template by id and then pass the report
 * to a window hook set through static setters; without a hook they only load. CreateLayout refuses
 * templates whose expressions nest too deeply and then builds a layout from the template and the
 * context. TProjRep starts with the company and operator variables.
 */
#include "reports/Rep.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/Numbering.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "reports/ReportLayout.h"

#include <QFile>

namespace {
// Function-local statics, so each hook exists before first use and is shared by every TRep.
TRep::TWindowHook &PreviewHook()
{
    static TRep::TWindowHook hook;
    return hook;
}

TRep::TWindowHook &DesignHook()
{
    static TRep::TWindowHook hook;
    return hook;
}
} // namespace

TRep::TRep() = default;
TRep::~TRep() = default;

void TRep::SetPreviewHook(TWindowHook hook) { PreviewHook() = std::move(hook); }
void TRep::SetDesignHook(TWindowHook hook) { DesignHook() = std::move(hook); }

void TRep::Preview(int id)
{
    LoadTemplate(id);
    if (PreviewHook())
        PreviewHook()(*this);
}

void TRep::Design(int id)
{
    LoadTemplate(id);
    if (DesignHook())
        DesignHook()(*this);
}

// An empty name is ignored and an empty text is stored as a single space. A repeated name is
// appended again, and FindVariable reads its last value. The whole list is pushed to the context
// on each call.
void TRep::AddVar(const QString &name, const QString &text)
{
    if (name.isEmpty())
        return;
    m_varNames.append(name);
    m_varValues.append(text.isEmpty() ? QStringLiteral(" ") : text);
    m_context.SetVariables(m_varNames, m_varValues);
}

// A name already present keeps its slot and gets the new pointer. The match here is
// case-sensitive, while the context compares names without regard to case.
void TRep::AddDataSet(const QString &name, TDataSet *dataSet)
{
    const int at = m_dataSetNames.indexOf(name);
    if (at >= 0) {
        m_dataSets[at] = dataSet;
    } else {
        m_dataSetNames.append(name);
        m_dataSets.append(dataSet);
    }
    m_context.AddDataSet(name, dataSet);
}

void TRep::AddDataSets(const QList<TDataSet *> &dataSets)
{
    // Names the sets d0, d1, … by position. TReportContext::Total falls back to d0.
    for (int i = 0; i < dataSets.size(); ++i)
        AddDataSet(QStringLiteral("d%1").arg(i), dataSets[i]);
}

TDataSet *TRep::DataSetByName(const QString &name) const
{
    const int at = m_dataSetNames.indexOf(name);
    // Returns nullptr for a name that was never added.
    return at >= 0 ? m_dataSets[at] : nullptr;
}

bool TRep::FindVariable(const QString &name, QString *value) const
{
    return m_context.FindVariable(name, value);
}

QString TRep::UserField(const QString &name) const { return m_context.UserField(name); }

void TRep::LoadTemplate(int id)
{
    // The template is reset first, so an id with no row leaves an empty template. m_group then
    // keeps its previous value.
    m_report = TReportTemplate();
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select * from report where Id=:Id"),
                {DBParam(QStringLiteral("Id"), id)});
    TDataSet *d = set.DataSet();
    if (!d->IsEmpty()) {
        m_group = d->FieldByName(QStringLiteral("GrpId"))->AsInteger();
        const QByteArray bytes = d->FieldByName(QStringLiteral("Fr3File"))->AsBytes();
        QString error;
        // An empty blob also gives an empty template. A blob that fails to parse throws
        // EConvertError with the parser's message.
        if (!bytes.isEmpty() && !m_report.FromXml(bytes, &error))
            throw EConvertError(error);
    }
    // m_tag is set even when no row was found, so a later SaveTemplate inserts a row under this
    // id.
    m_tag = id;
}

int TRep::NewTemplate(const QString &title, int group)
{
    // A fresh id from the report numbering. The row starts with no template blob.
    const int id = NewId(QStringLiteral("report"));
    TheDatabase().ExecSQL(
        QStringLiteral("insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)"),
        {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("GroupId"), group),
         DBParam(QStringLiteral("Title"), title)});
    return id;
}

void TRep::RenameTemplate(int id, const QString &title)
{
    TheDatabase().ExecSQL(QStringLiteral("update report set Title=:Title where Id=:Id"),
                          {DBParam(QStringLiteral("Title"), title),
                           DBParam(QStringLiteral("Id"), id)});
}

void TRep::DeleteTemplate(int id)
{
    TheDatabase().ExecSQL(QStringLiteral("delete from report where Id=:Id"),
                          {DBParam(QStringLiteral("Id"), id)});
}

void TRep::SaveTemplate()
{
    // Serialized before the transaction opens.
    const QByteArray bytes = m_report.ToXml();
    TTransaction transaction;
    TRecordSet set;
    // OpenSQL's return value is treated as a row count; above 0 means the row exists.
    const bool exists = set.OpenSQL(QStringLiteral("select 1 from report where Id=:Id"),
                                    {DBParam(QStringLiteral("Id"), m_tag)}) > 0;
    const QString sql = exists
        ? QStringLiteral("update report set Fr3File=:Fr3File where Id=:Id")
        : QStringLiteral("insert into report (Fr3File,Id)values(:Fr3File,:Id)");
    // The blob goes in a separate xDBParam list, apart from the plain Id parameter.
    transaction.Database().ExecSQL(sql, {DBParam(QStringLiteral("Id"), m_tag)},
                                   {xDBParam(QStringLiteral("Fr3File"), &bytes)});
    transaction.Commit();
}

bool TRep::SaveToFile(const QString &fileName, QString *error) const
{
    QFile file(fileName);
    // Any non-negative byte count from write counts as success.
    if (file.open(QIODevice::WriteOnly) && file.write(m_report.ToXml()) >= 0)
        return true;
    if (error)
        *error = QStringLiteral("无法写入文件 %1: %2").arg(fileName, file.errorString());
    return false;
}

bool TRep::LoadFromFile(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取文件 %1: %2").arg(fileName, file.errorString());
        return false;
    }
    // Parsed into a temporary, so a failed read leaves the current template unchanged.
    TReportTemplate report;
    if (!report.FromXml(file.readAll(), error))
        return false;
    m_report = report;
    return true;
}

std::unique_ptr<TReportLayout> TRep::CreateLayout()
{
    // Refused before anything is laid out, with the reason, rather than printed with a hole.
    for (const TReportBand &band : std::as_const(m_report.Bands)) {
        for (const TReportObject &o : band.Objects) {
            const QString refusal = TReportContext::NestingRefusal(o.Text);
            if (!refusal.isEmpty())
                throw EConvertError(refusal);
        }
    }
    // Re-adding every set replaces the context's sources by name with fresh TDataSetSource
    // objects. Each layout therefore starts from the sets' current records with empty sum caches.
    for (int i = 0; i < m_dataSets.size(); ++i)
        m_context.AddDataSet(m_dataSetNames[i], m_dataSets[i]);
    return std::make_unique<TReportLayout>(m_report, m_context);
}

// Company details come from the first Company row by Id. With no rows, each variable gets an empty
// text, which AddVar stores as a space.
TProjRep::TProjRep()
{
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select CompanyName,Tel,Fax,Address,Zip from Company order by Id"));
    const auto text = [&](int column) {
        return set.DataSet()->IsEmpty() ? QString() : set.DataSet()->Field(column)->AsString();
    };
    AddVar(QStringLiteral("u_Company"), text(0));
    AddVar(QStringLiteral("u_Tel"), text(1));
    AddVar(QStringLiteral("u_Fax"), text(2));
    AddVar(QStringLiteral("u_Address"), text(3));
    AddVar(QStringLiteral("u_Zip"), text(4));
    AddVar(QStringLiteral("u_Operator"), TheOperator().LoginId);
}
