/*
 * Helpers for the category tree tests that clear goods and categories, reset settings and log in
 * an operator. They store a tree given as a shape string and read the stored tree back as a shape,
 * as codes or as raw rows. Other helpers look up a category's Id, store goods, and count query
 * results.
 */
#include "CatsFixture.h"

#include "config/KeyValue2.h"
#include "config/Operator.h"
#include "config/Settings.h"
#include "data/RecordSet.h"

#include <QHash>
#include <QTest>

void OpenCatsDatabase()
{
    TheDatabase().ExecSQL(QStringLiteral("delete from ware"));
    TheDatabase().ExecSQL(QStringLiteral("delete from wareclass"));
    TheKeyValue2().Reopen();
    LoadCommonSettings();
    TheOperator().Clear();
    TheOperator().LoginId = QStringLiteral("sa");
}

// Parses a shape such as "A(B,C),D": a name ends at any delimiter, '(' makes the last stored node
// the parent of what follows, and ')' ends that level. That example gives parents -1, 0, 0, -1.
// Blank names are skipped, and a store failure ends the run.
RWareCatas StoreTree(const QString &shape)
{
    RWareCatas tree;
    QList<int> parents;
    QList<int> stack{-1};
    QString name;
    auto flush = [&] {
        if (name.trimmed().isEmpty())
            return;
        RWareCata c;
        c.Name = name.trimmed();
        tree.append(c);
        parents.append(stack.last());
        name.clear();
    };
    for (const QChar ch : shape) {
        if (ch == u'(') {
            flush();
            stack.append(int(tree.size()) - 1);
        } else if (ch == u')') {
            flush();
            stack.removeLast();
        } else if (ch == u',') {
            flush();
        } else {
            name += ch;
        }
    }
    flush();
    TWareCataSet stored;
    // SaveTree also receives the tree currently stored.
    if (!TWareCataSet::Renumber(tree, parents) || !TWareCataSet::SaveTree(tree, stored.LoadTree()))
        qFatal("cannot store the tree %s", qPrintable(shape));
    return tree;
}

// Rebuilds the shape string that StoreTree takes. ParentIndexes gives each node's parent index,
// with -1 for roots, and write recurses from the roots.
QString StoredShape()
{
    TWareCataSet set;
    const RWareCatas tree = set.LoadTree();
    const QList<int> parents = TWareCataSet::ParentIndexes(tree);
    // Children per node in stored order, then written out recursively.
    std::function<QString(int)> write = [&](int parent) {
        QStringList parts;
        for (int i = 0; i < tree.size(); ++i) {
            if (parents[i] != parent)
                continue;
            const QString children = write(i);
            parts << tree[i].Name + (children.isEmpty() ? QString() : u'(' + children + u')');
        }
        return parts.join(u',');
    };
    return write(-1);
}

QString StoredCodes()
{
    TWareCataSet set;
    QStringList out;
    for (const RWareCata &c : set.LoadTree())
        out << c.Name + u'=' + c.Code;
    return out.join(u' ');
}

// Returns one line per category ordered by Id, with cells joined by '|', so whole-table states
// compare as one string.
QString DumpCategories()
{
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select Id, Code, Name, [Note], SlfId, PrtId from wareclass "
                               "order by Id"));
    QStringList rows;
    TDataSet *d = set.DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        QStringList cells;
        for (int i = 0; i < d->FieldCount(); ++i)
            cells << d->Field(i)->AsString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

int CategoryId(const QString &name)
{
    TRecordSet set;
    set.OpenSQL(QStringLiteral("select Id from wareclass where Name=:Name"),
                {DBParam(QStringLiteral("Name"), name)});
    // Returns 0 when no category has that name.
    return set.DataSet()->IsEmpty() ? 0 : set.DataSet()->Field(0)->AsInteger();
}

int StoreGoods(const QString &code, const QString &name, const QString &category)
{
    RWare w;
    w.Code = code;
    w.Name = name;
    // An empty category name leaves the goods without a category.
    if (!category.isEmpty())
        w.ClassId = CategoryId(category);
    if (!TWareSet::Save(w))
        qFatal("cannot store goods %s", qPrintable(code));
    return w.Id;
}

int CountOf(const QString &sql)
{
    TRecordSet set;
    set.OpenSQL(sql);
    return set.DataSet()->Field(0)->AsInteger();
}
