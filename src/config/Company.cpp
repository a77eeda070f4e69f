/*
 * Keeps one company record in a process-wide instance. LoadCompany reads the first Company row by
 * Id into it, or resets it to default values when the table has no rows. SaveCompany writes the
 * instance back inside a transaction, updating the row with its Id or inserting one. The remaining
 * functions only read the instance: a fill check on the name's byte length, a CRLF text block, and
 * report variables that add the current operator's login. Readers see table values only after
 * LoadCompany has run.
 */
#include "config/Company.h"

#include "config/Operator.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"

TCompany &TheCompany()
{
    // A function-local static, created on the first call; every caller shares this one object.
    static TCompany company;
    return company;
}

void LoadCompany()
{
    TRecordSet set;
    // Filled as a local and assigned whole at the end, so an empty table leaves a default TCompany
    // rather than values from an earlier load.
    TCompany company;
    if (set.OpenSQL(QStringLiteral("select Id, CompanyName, Manager, Tel, Fax, Address, Zip, "
                                   "Profile, Updated from Company order by Id"))
        > 0) {
        // Only the current row is read, so with several rows the lowest Id wins.
        const TDataSet *d = set.DataSet();
        company.Id = d->Field(0)->AsInteger();
        company.CompanyName = d->Field(1)->AsString();
        company.Manager = d->Field(2)->AsString();
        company.Tel = d->Field(3)->AsString();
        company.Fax = d->Field(4)->AsString();
        company.Address = d->Field(5)->AsString();
        company.Zip = d->Field(6)->AsString();
        company.Profile = d->Field(7)->AsString();
        company.Updated = d->Field(8)->AsBoolean();
    }
    TheCompany() = company;
}

namespace {
void WriteCompany(TDatabase &db, const TCompany &c)
{
    // Id must stay the last entry: the existence check passes params.last() as its only parameter.
    const TDBParameters params = {
        DBParam(QStringLiteral("CompanyName"), c.CompanyName),
        DBParam(QStringLiteral("Manager"), c.Manager), DBParam(QStringLiteral("Tel"), c.Tel),
        DBParam(QStringLiteral("Fax"), c.Fax), DBParam(QStringLiteral("Address"), c.Address),
        DBParam(QStringLiteral("Zip"), c.Zip), DBParam(QStringLiteral("Profile"), c.Profile),
        DBParam(QStringLiteral("Updated"), c.Updated), DBParam(QStringLiteral("Id"), c.Id)};
    // Opened on the transaction's database, so the check and the write go through the same
    // database object.
    TRecordSet set(db);
    // Exactly one matching row means update; otherwise the full parameter set is inserted as a new
    // row.
    if (set.OpenSQL(QStringLiteral("select 1 from Company where Id=:Id"), {params.last()}) == 1)
        db.ExecCommand(QStringLiteral("update Company set CompanyName=:CompanyName, "
                                      "Manager=:Manager, Tel=:Tel, Fax=:Fax, Address=:Address, "
                                      "Zip=:Zip, Profile=:Profile, Updated=:Updated "
                                      "where Id=:Id"),
                       params);
    else
        db.ExecCommand(QStringLiteral("insert into Company(Id, CompanyName, Manager, Tel, Fax, "
                                      "Address, Zip, Profile, Updated)values(:Id, :CompanyName, "
                                      ":Manager, :Tel, :Fax, :Address, :Zip, :Profile, "
                                      ":Updated)"),
                       params);
}
} // namespace

void SaveCompany()
{
    // The Id is set on the shared instance itself, so after the save it carries 1 as well.
    TCompany &company = TheCompany();
    // An empty table: the first row gets the id 1.
    if (company.Id <= 0)
        company.Id = 1;
    // Commit is reached only after WriteCompany returns.
    TTransaction transaction;
    WriteCompany(transaction.Database(), company);
    transaction.Commit();
}

namespace {
// Bytes of the text in the Chinese code page: one per ASCII character, two per other
// character of the basic plane, four beyond it.
int CodePageBytes(const QString &text)
{
    int bytes = 0;
    // Counted per UTF-16 unit: "ab中" gives 1 + 1 + 2 = 4; a surrogate pair adds 4 once, and ++i
    // skips its low half.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80)
            bytes += 1;
        else if (ch.isHighSurrogate())
            bytes += 4, ++i;
        else
            bytes += 2;
    }
    return bytes;
}
} // namespace

bool CompanyFilled()
{
    // Needs at least 8 bytes: four Chinese characters (8) pass, three plus one ASCII letter (7) do
    // not.
    return CodePageBytes(TheCompany().CompanyName) > 7;
}

QString CompanyText()
{
    const TCompany &c = TheCompany();
    QString text;
    // Every field, empty ones included, ends in CRLF, so a line's position tells its field; Id and
    // Updated are left out.
    for (const QString &part : {c.CompanyName, c.Manager, c.Tel, c.Fax, c.Address, c.Zip,
                                c.Profile})
        text += part + QStringLiteral("\r\n");
    return text;
}

TReportVariables CompanyReportVariables()
{
    const TCompany &c = TheCompany();
    // u_Operator comes from TheOperator, so it names whoever is logged in when this is called.
    return {{QStringLiteral("u_Company"), c.CompanyName}, {QStringLiteral("u_Tel"), c.Tel},
            {QStringLiteral("u_Fax"), c.Fax}, {QStringLiteral("u_Address"), c.Address},
            {QStringLiteral("u_Zip"), c.Zip}, {QStringLiteral("u_Operator"),
                                               TheOperator().LoginId}};
}
