/*
 * Qt Test cases for the dataset layer. A local line set and two criteria records declare their
 * fields, either directly or through the criterion helpers. The TstDataSet slots then drive them
 * through append, edit, cancel and post, and through sorting, filtering, bookmarks, model binding,
 * where-clause building and Assign. Each slot builds its own objects on the stack, so no state
 * carries from one test to the next. Names reads column 1 of every visible row, which lets a test
 * check row order as one joined string.
 */
#include "data/TestObjects.h"

#include "data/CustomWhere.h"
#include "data/DataSetModel.h"
#include "data/Dialect.h"
#include "data/Exceptions.h"
#include "data/KsClientDataSet.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {
// A line set as the bills declare theirs.
class TLineSet : public TKsClientDataSet
{
public:
    // All field definitions must come before CreateDataSet. Declaration order gives the column
    // indexes, so Name is column 1; both Names and the header check in modelFollowsDataSet rely on
    // that. The fourth argument is the caption the model shows as the column header.
    TLineSet()
    {
        IdFld = AddFieldDef<TIntegerField>("dlId", 0, false);
        NameFld = AddFieldDef<TWideStringField>("Name", 50, true, "品名");
        LongFld = AddFieldDef<TWideStringField>("LongText", 200, true);
        ShortFld = AddFieldDef<TWideStringField>("Short", 10, true);
        QtyFld = AddFieldDef<TFloatField>("Qty", 0, true, "数量");
        FundFld = AddFieldDef<TCurrencyField>("Fund", 0, true, "金额");
        DateFld = AddFieldDef<TDateTimeField>("BizDate", 0, true);
        CreateDataSet();
    }
    // Appends one row, sets only id, name and quantity, and posts it, so any BeforePost hook runs.
    // Every other field of the row stays null.
    void Add(int id, const QString &name, double qty)
    {
        m_data->Append();
        IdFld->SetAsInteger(id);
        NameFld->SetAsString(name);
        QtyFld->SetAsFloat(qty);
        m_data->Post();
    }
    TField *IdFld, *NameFld, *LongFld, *ShortFld, *QtyFld, *FundFld, *DateFld;
};

// A criteria record with plain field definitions. CreateCriteriaRow leaves its single row in
// Insert state, and that state still holds after Clear.
class TSearch : public TCustomWhere
{
public:
    TSearch()
    {
        BeginDateFld = AddFieldDef<TDateTimeField>("BeginDate", 0, true);
        SupplierIdFld = AddFieldDef<TIntegerField>("SupplierId", 0, true);
        OrdlIdFld = AddFieldDef<TIntegerField>("OrdlId", 0, true);
        CodeFld = AddFieldDef<TWideStringField>("Code", 30, true);
        CheckedFld = AddFieldDef<TBooleanField>("Checked", 0, true);
        CreateCriteriaRow();
    }
    TField *BeginDateFld, *SupplierIdFld, *OrdlIdFld, *CodeFld, *CheckedFld;
};

// One criterion of every kind, declared as the criteria classes of the documents do.
class TKinds : public TCustomWhere
{
public:
    // Passing a pointer to AddLookup adds a name field right after the id field. That is why the
    // record has ten fields but only eight criteria: the two name fields carry no criterion of
    // their own.
    TKinds()
    {
        BeginDateFld = AddFromDate("BeginDate");
        SupplierIdFld = AddLookup("SupplierId", "supplier", &SupplierNameFld);
        CataCodeFld = AddLookup("CataCode", "wareclass", &CataNameFld);
        WareIdFld = AddLookup("WareId", "ware");
        ChecksFld = AddChoice("Checks", Choices::Audit());
        FinishedFld = AddChoice("Finished", Choices::Completion());
        UnFinishedFld = AddFlag("UnFinished", 1);
        OrdlIdFld = AddLink("OrdlId");
        CreateCriteriaRow();
    }
    TField *BeginDateFld, *SupplierIdFld, *SupplierNameFld, *CataCodeFld, *CataNameFld;
    TField *WareIdFld, *ChecksFld, *FinishedFld, *UnFinishedFld, *OrdlIdFld;
};

// Walks the visible rows in their current sort and filter order and joins their column-1 values
// with commas.
QString Names(const TDataSet *d)
{
    QStringList names;
    for (int pos = 0; pos < d->RecordCount(); ++pos)
        names << d->ValueAt(pos, 1).toString();
    return names.join(u',');
}
} // namespace

class TstDataSet : public QObject
{
    Q_OBJECT
private slots:
    // Declared sizes are not always kept as given: 200 reads back as 140 and 10 as 20. Assigned
    // text is cut to the stored size: 200 characters read back as 140, and 30 as 20.
    void stringSizes()
    {
        TLineSet set;
        QCOMPARE(set.NameFld->Size, 50);
        QCOMPARE(set.LongFld->Size, 140);
        QCOMPARE(set.ShortFld->Size, 20);
        set.DataSet()->Append();
        set.LongFld->SetAsString(QString(200, u'长'));
        set.ShortFld->SetAsString(QString(30, u'x'));
        QCOMPARE(set.LongFld->AsString().size(), 140);
        QCOMPARE(set.ShortFld->AsString().size(), 20);
    }

    // A value that fails to convert throws EConvertError and leaves the field's earlier value in
    // place, so the id still reads 1.
    void conversionErrorLeavesValue()
    {
        TLineSet set;
        set.Add(1, "a", 2);
        set.DataSet()->Edit();
        QVERIFY_THROWS_EXCEPTION(EConvertError, set.IdFld->SetValue(QStringLiteral("abc")));
        QVERIFY_THROWS_EXCEPTION(EConvertError, set.DateFld->SetValue(QStringLiteral("2013-13-45")));
        QCOMPARE(set.IdFld->AsInteger(), 1);
    }

    // Checks Cancel in both edit and insert, and what happens when the BeforePost hook throws.
    void editCancelAndBeforePost()
    {
        TLineSet set;
        TDataSet *d = set.DataSet();
        // The hook derives the amount, as bill lines do.
        d->BeforePost = [&](TDataSet &) { set.FundFld->SetAsFloat(set.QtyFld->AsFloat() * 2); };
        set.Add(1, "a", 3);
        // The hook ran during Post of Add(1, "a", 3), so Fund is 3 * 2 = 6.
        QCOMPARE(set.FundFld->AsFloat(), 6.0);
        d->Edit();
        set.QtyFld->SetAsFloat(10);
        d->Cancel();
        QCOMPARE(set.QtyFld->AsFloat(), 3.0);
        QCOMPARE(d->State(), TDataSetState::Browse);
        d->Insert();
        // An inserted row is counted before it is posted, and Cancel removes it again.
        QCOMPARE(d->RecordCount(), 2);
        d->Cancel();
        QCOMPARE(d->RecordCount(), 1);
        // A failing hook keeps the row in edit state with its values.
        d->BeforePost = [](TDataSet &) { throw EConvertError("bad"); };
        d->Edit();
        set.QtyFld->SetAsFloat(7);
        QVERIFY_THROWS_EXCEPTION(EConvertError, d->Post());
        QCOMPARE(d->State(), TDataSetState::Edit);
        QCOMPARE(set.QtyFld->AsFloat(), 7.0);
        // The comma operator runs Cancel first, which returns the set to Browse. Assigning a field
        // outside Edit or Insert then throws EDatabaseError.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, (d->Cancel(), set.QtyFld->SetAsFloat(1)));
    }

    // A bookmark survives a sort, becomes invalid while a filter hides its row, becomes usable
    // again once the filter is cleared, and is invalid for good after its row is deleted.
    void sortFilterAndBookmarks()
    {
        TLineSet set;
        TDataSet *d = set.DataSet();
        set.Add(1, "b", 2);
        set.Add(2, "a", 2);
        set.Add(3, "c", 1);
        set.Add(4, "a", 1);
        d->Locate("dlId", 3);
        const TBookmark mark = d->GetBookmark();
        d->SetSortText("Qty DESC;Name");
        // Sorting by Qty DESC, then Name: the Qty 2 rows come first as a(2), b(1), then the Qty 1
        // rows as a(4), c(3).
        QCOMPARE(Names(d), QStringLiteral("a,b,a,c"));
        QCOMPARE(set.IdFld->AsInteger(), 3);     // the current row is kept
        // The filter gets a stored row id rather than a position, so it reads through StoredValue
        // by field index, not through the current record.
        d->SetFilter([&](const TDataSet &ds, int row) {
            return ds.StoredValue(row, set.NameFld->Index()).toString() == u"a";
        });
        QCOMPARE(d->RecordCount(), 2);
        QVERIFY(!d->BookmarkValid(mark));
        d->ClearFilter();
        d->First();
        d->GotoBookmark(mark);
        QCOMPARE(set.IdFld->AsInteger(), 3);
        d->Delete();
        QCOMPARE(d->RecordCount(), 3);
        QVERIFY(!d->BookmarkValid(mark));
    }

    // A column is stored by the kind of its first value; a value of another type, a null
    // or an edit must still read back exactly as written, type included.
    void cellsReadBackAsWritten_data()
    {
        // The values cover a 64-bit integer beyond the int range, a null, the same string twice, a
        // negative zero, an unsigned integer, bytes with an embedded zero, and both local and UTC
        // date-times.
        const QVariantList values = {
            qint64(5000000000), QStringLiteral("五金"), 2.5, QVariant(), 7,
            QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), QDate(2024, 1, 1), true,
            QByteArray("\0x", 2), quint64(9), QStringLiteral("五金"), -0.0,
            QDateTime(QDate(2024, 3, 1), QTime(1, 2, 3), Qt::UTC)};
        QTest::addColumn<QVariantList>("values");
        // Every rotation lets another type come first.
        for (int first = 0; first < values.size(); ++first) {
            QVariantList rotated = values.mid(first) + values.mid(0, first);
            // An invalid QVariant has no type name, so the null row gets the tag "null" instead.
            QTest::addRow("%s first", values[first].isNull() ? "null"
                                                             : values[first].typeName())
                << rotated;
        }
    }

    void cellsReadBackAsWritten()
    {
        QFETCH(QVariantList, values);
        TDataSet d;
        // A Variant column has no fixed type. Each value is appended and posted in turn, and every
        // row is read back by its stored row id.
        TField *f = d.AddField(TFieldType::Variant, QStringLiteral("V"));
        d.Open();
        for (const QVariant &v : values) {
            d.Append();
            f->SetValue(v);
            d.Post();
        }
        // Edited and cancelled, the first row keeps its value.
        d.First();
        d.Edit();
        f->SetValue(QStringLiteral("changed"));
        d.Cancel();
        for (int pos = 0; pos < values.size(); ++pos) {
            const QVariant got = d.StoredValue(d.RowIdAt(pos), 0);
            const QVariant &want = values[pos];
            // A null is checked only for being null. The type is compared only for non-null
            // values.
            QCOMPARE(got.isNull(), want.isNull());
            if (want.isNull())
                continue;
            QCOMPARE(got.typeId(), want.typeId());
            QCOMPARE(got, want);
        }
    }

    void navigationFlags()
    {
        TLineSet set;
        TDataSet *d = set.DataSet();
        // An empty set reports both Eof and Bof, so a First/Eof/Next loop over it runs no times.
        QVERIFY(d->Eof() && d->Bof());
        set.Add(1, "a", 1);
        set.Add(2, "b", 1);
        int seen = 0;
        for (d->First(); !d->Eof(); d->Next())
            ++seen;
        QCOMPARE(seen, 2);
        d->Last();
        d->Prior();
        // RecNo counts from 1: Last on two rows gives 2, and Prior then gives 1.
        QCOMPARE(d->RecNo(), 1);
    }

    // FieldSum returns 0 on an empty set, counts a null quantity as 0 (1.5 + 2.25 + 0 = 3.75), and
    // restores the current record afterwards.
    void fieldSumKeepsPosition()
    {
        TLineSet set;
        QCOMPARE(set.FieldSum(set.QtyFld), 0.0);
        set.Add(1, "a", 1.5);
        set.Add(2, "b", 2.25);
        set.DataSet()->Append();
        set.DataSet()->Post();               // a line with no quantity counts as 0
        set.DataSet()->SetRecNo(2);
        QCOMPARE(set.FieldSum(set.QtyFld), 3.75);
        QCOMPARE(set.DataSet()->RecNo(), 2);
    }

    void modelFollowsDataSet()
    {
        TLineSet set;
        TDataSetModel model(set.DataSet());
        // The tester checks the model's consistency after every signal. Each posted Add must emit
        // its own rowsInserted.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        set.Add(1, "螺丝", 1000);
        set.Add(2, "垫片", 2.5);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(model.rowCount(), 2);
        set.DataSet()->Edit();
        set.FundFld->SetAsFloat(1234567.891);
        set.DataSet()->Post();
        // Row 1 is the record still current after the second Add. The currency column shows
        // thousands separators and two decimals, so 1234567.891 becomes "1,234,567.89".
        QCOMPARE(model.data(model.index(1, set.FundFld->Index())).toString(),
                 QStringLiteral("1,234,567.89"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("品名"));
        // setData puts the record into edit, but the change is kept only after the explicit Post.
        QVERIFY(model.setData(model.index(0, set.QtyFld->Index()), 7));
        set.DataSet()->Post();
        set.DataSet()->First();
        QCOMPARE(set.QtyFld->AsFloat(), 7.0);
        // Many changes with controls disabled reach the view as one reset.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        set.DataSet()->DisableControls();
        for (int i = 0; i < 50; ++i)
            set.Add(10 + i, "x", i);
        set.DataSet()->EnableControls();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 52);
        set.DataSet()->SetSortText("Qty");
        set.DataSet()->First();
        set.DataSet()->Delete();
        // Sorted ascending by Qty, the first row is the one added with quantity 0. Deleting it
        // removes exactly one row from the model.
        QCOMPARE(model.rowCount(), 51);
    }

    void criteriaClearAndConditions()
    {
        TSearch where;
        TSqliteDialect dialect;
        Q_UNUSED(dialect);
        // With every criterion null, the builder adds no conditions, and AsWhere of an empty
        // string stays empty.
        TWhereBuilder none;
        none.Id("m.SupplierId", where.SupplierIdFld).Link("d.OrdlId", where.OrdlIdFld)
            .Contains("m.Code", where.CodeFld).Audited(where.CheckedFld);
        QCOMPARE(none.Conditions(), QString());
        QCOMPARE(none.AsWhere(), QString());

        where.SupplierIdFld->SetAsInteger(0);      // 0 is not set
        where.OrdlIdFld->SetAsInteger(0);          // a link of 0 is: lines drawn from no order
        where.CodeFld->SetAsString("O'Brien");
        where.CheckedFld->SetAsBoolean(true);
        TWhereBuilder b;
        b.Id("m.SupplierId", where.SupplierIdFld).Link("d.OrdlId", where.OrdlIdFld)
            .Contains("m.Code", where.CodeFld).Audited(where.CheckedFld);
        // Id skips 0, while Link keeps 0. Contains doubles the single quote and adds an escape
        // clause. Audited with true requires a non-null CheckTime.
        QCOMPARE(b.Conditions(), QStringLiteral(" and d.OrdlId=0 and m.Code like '%O''Brien%' "
                                                "escape '\\' and (not m.CheckTime is null)"));
        // Only the leading " and " becomes " where "; any later "and" is left as written.
        QCOMPARE(TWhereBuilder::AsWhere(" and a=1 and b=2"), QStringLiteral(" where a=1 and b=2"));

        where.Clear();
        for (TField *f : where.DataSet()->Fields())
            QVERIFY2(f->IsNull(), qPrintable(f->FieldName));
        QCOMPARE(where.DataSet()->State(), TDataSetState::Insert);
    }

    // The kinds a panel builds its controls from, and the fields each declares.
    void criteriaKinds()
    {
        TKinds where;
        QStringList names;
        for (TField *f : where.DataSet()->Fields())
            names << f->FieldName;
        QCOMPARE(names, QStringList({"BeginDate", "SupplierId", "SupplierName", "CataCode",
                                     "CataName", "WareId", "Checks", "Finished", "UnFinished",
                                     "OrdlId"}));
        const TCriterion *supplier = where.CriterionOf(where.SupplierIdFld);
        QVERIFY(supplier && supplier->Kind == TCriterionKind::Lookup);
        QCOMPARE(supplier->NameField, where.SupplierNameFld);
        QCOMPARE(supplier->Table, QStringLiteral("supplier"));
        // A category is chosen by its code, so its field holds text.
        QVERIFY(where.CataCodeFld->IsString());
        QCOMPARE(where.CriterionOf(where.WareIdFld)->NameField, nullptr);
        QCOMPARE(where.ChecksFld->DataType(), TFieldType::Boolean);
        QCOMPARE(where.FinishedFld->DataType(), TFieldType::Integer);
        // The Completion choice stores an integer and offers three items. The Audit choice gives a
        // Boolean field instead.
        QCOMPARE(where.CriterionOf(where.FinishedFld)->Items.size(), 3);
        QCOMPARE(where.CriterionOf(where.UnFinishedFld)->CheckedValue, QVariant(1));
        QCOMPARE(where.CriterionOf(where.OrdlIdFld)->Kind, TCriterionKind::Link);
        QCOMPARE(where.CriterionOf(where.SupplierNameFld), nullptr);
        QCOMPARE(where.Criteria().size(), 8);

        // Assign takes what the other record holds under the same names, nulls included.
        TSearch other;
        other.SupplierIdFld->SetAsInteger(7);
        other.OrdlIdFld->SetAsInteger(0);
        where.WareIdFld->SetAsInteger(3);
        where.BeginDateFld->SetAsDateTime(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
        where.Assign(other);
        QCOMPARE(where.SupplierIdFld->AsInteger(), 7);
        QCOMPARE(where.OrdlIdFld->Value(), QVariant(0));
        QVERIFY(where.BeginDateFld->IsNull());
        QCOMPARE(where.WareIdFld->AsInteger(), 3);
    }
};

// Each call builds a new TstDataSet for the caller to run.
QObject *NewDataSetTest()
{
    return new TstDataSet;
}

#include "tst_dataset.moc"
