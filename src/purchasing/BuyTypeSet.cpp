/*
 * Reads every arrival type with its sign in key order, keeping key and sign out of view; AsData
 * copies the current row's key and name.
 */
#include "purchasing/BuyTypeSet.h"

TBuyTypeSet::TBuyTypeSet(TDatabase &database) : TRecordSet(database)
{
    IdFld = AddField<TIntegerField>(QStringLiteral("Id"), -1, false);
    NameFld = AddField<TWideStringField>(QStringLiteral("Name"), 20, true,
                                         QStringLiteral("类别"));
    SignFld = AddField<TIntegerField>(QStringLiteral("Sign"), -1, false);
}

void TBuyTypeSet::Query()
{
    OpenSQL(QStringLiteral("select Id, Name, Sign from buytype order by Id"));
}

RBuyType TBuyTypeSet::AsData() const
{
    return {IdFld->AsInteger(), NameFld->AsString()};
}
