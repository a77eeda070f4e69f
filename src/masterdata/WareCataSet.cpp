/*
 * Reads, numbers, saves and restructures the goods category tree. LoadTree returns rows in SlfId
 * order, ParentIndexes turns each PrtId into an array index, and Paths and MoveCategory build on
 * those indexes. Renumber rewrites SlfId, PrtId and Code for a pre-order array, and SaveTree
 * writes such an array in one transaction, only while the stored rows still match the rows it was
 * edited from. MoveCategory chains all of these to move a subtree.
 */
#include "masterdata/WareCataSet.h"

#include "data/Numbering.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace {
// Path is loaded as the plain name; Paths computes the full path separately.
const char *SelectSql = "select Id, Code, Name, [Note], SlfId, PrtId, RowVer, Name as Path "
                        "from wareclass";
} // namespace

TWareCataSet::TWareCataSet() : m_fields(Decl().AddFields(*this))
{
    const auto field = [this](auto member) {
        // Each member's position in Decl picks the reader field bound to it.
        return m_fields.Fields()[size_t(Decl().IndexOf(member))];
    };
    IdFld = field(&RWareCata::Id);
    CodeFld = field(&RWareCata::Code);
    NameFld = field(&RWareCata::Name);
    NoteFld = field(&RWareCata::Note);
    PathFld = field(&RWareCata::Path);
    SlfIdFld = field(&RWareCata::SlfId);
    PrtIdFld = field(&RWareCata::PrtId);
}

const TRecordDecl<RWareCata> &TWareCataSet::Decl()
{
    static const TRecordDecl<RWareCata> decl(QStringLiteral("wareclass"), QStringLiteral("Id"),
                                             &RWareCata::Id, [](auto &d) {
        d.Text("Code", &RWareCata::Code, {50, "编码"})
            .Text("Name", &RWareCata::Name, {30, "类别名称"})
            .Text("Note", &RWareCata::Note, {50, "备注"})
            // The load gives the name; the tree makes the full path.
            .Text("Path", &RWareCata::Path, {250, "类别全称"}).Joined()
            .Plain("SlfId", &RWareCata::SlfId, {-1, nullptr, false})
            .Plain("PrtId", &RWareCata::PrtId, {-1, nullptr, false});
    });
    return decl;
}

RWareCata TWareCataSet::AsData() const
{
    return m_fields.Record();
}

RWareCatas TWareCataSet::LoadTree()
{
    // SlfId order is pre-order, which ParentIndexes and Paths rely on.
    OpenSQL(QLatin1String(SelectSql) + QStringLiteral(" order by SlfId"));
    RWareCatas tree;
    tree.reserve(DataSet()->RecordCount());
    for (DataSet()->First(); !DataSet()->Eof(); DataSet()->Next())
        tree.append(AsData());
    return tree;
}

QStringList TWareCataSet::Paths(const RWareCatas &tree)
{
    const QList<int> parents = ParentIndexes(tree);
    QStringList paths;
    paths.reserve(tree.size());
    for (int i = 0; i < tree.size(); ++i) {
        // Each ancestor's name is prepended in turn, and then a leading backslash is added. For
        // example, B under A gives "B\", then "A\B\", then "\A\B\".
        QString path = tree[i].Name + QLatin1Char('\\');
        // A loaded tree is in pre-order, so no walk up can loop; the bound guards a damaged one.
        for (int up = parents[i], steps = 0; up >= 0 && steps < tree.size();
             up = parents[up], ++steps)
            path.prepend(tree[up].Name + QLatin1Char('\\'));
        paths.append(QLatin1Char('\\') + path);
    }
    return paths;
}

bool TWareCataSet::GetById(int id, RWareCata &data)
{
    TWareCataSet set;
    if (set.OpenSQL(QLatin1String(SelectSql) + QStringLiteral(" where Id=:Id"),
                    {DBParam(QStringLiteral("Id"), id)}) != 1)
        return false;
    data = set.AsData();
    return true;
}

bool TWareCataSet::Renumber(RWareCatas &tree, const QList<int> &parentIndex, QString *message,
                            int *badIndex)
{
    // The work is done on a copy, so tree is unchanged when a blank name stops the numbering.
    RWareCatas out = tree;
    for (int i = 0; i < out.size(); ++i) {
        RWareCata &c = out[i];
        // The position plus one becomes SlfId. For example, [A, B child of A] gives A: SlfId 1,
        // PrtId 0, Code "1."; B: SlfId 2, PrtId 1, Code "1.2.".
        c.SlfId = i + 1;
        // A parent must come earlier in the array, because its SlfId and Code are read from out. A
        // missing entry in parentIndex counts as top level.
        const int parent = parentIndex.value(i, -1);
        c.PrtId = parent >= 0 ? out[parent].SlfId : 0;
        c.Code = (parent >= 0 ? out[parent].Code : QString()) + QString::number(c.SlfId) + u'.';
        if (c.Name.trimmed().isEmpty()) {
            if (message)
                *message = QStringLiteral("分类名称不能是空白,必须填写.");
            if (badIndex)
                *badIndex = i;
            return false;
        }
    }
    tree = out;
    return true;
}

QList<int> TWareCataSet::ParentIndexes(const RWareCatas &tree)
{
    QHash<int, int> bySlfId;
    QList<int> parents;
    parents.reserve(tree.size());
    for (int i = 0; i < tree.size(); ++i) {
        // A parent comes before its children; the first node with the number counts.
        parents.append(tree[i].PrtId > 0 ? bySlfId.value(tree[i].PrtId, -1) : -1);
        if (!bySlfId.contains(tree[i].SlfId))
            bySlfId.insert(tree[i].SlfId, i);
    }
    return parents;
}

namespace {
TResult TreeMovedOn()
{
    return TResult::Stale(QStringLiteral("货品类别已被其他用户修改, 请刷新后再保存."));
}

// Whether the stored categories are those that were loaded, each at the version loaded.
bool StoredAsLoaded(TDatabase &db, const RWareCatas &loaded)
{
    QHash<int, int> versions;
    for (const RWareCata &c : loaded)
        versions.insert(c.Id, c.RowVer);
    TRecordSet set(db);
    set.OpenSQL(QStringLiteral("select Id, RowVer from wareclass"));
    TDataSet *d = set.DataSet();
    // An equal count, together with every stored Id being found among the loaded rows at the same
    // version, means nothing was added, deleted or changed. A null stored RowVer compares as 0.
    if (d->RecordCount() != versions.size())
        return false;
    for (d->First(); !d->Eof(); d->Next()) {
        const auto it = versions.constFind(d->Field(0)->AsInteger());
        const int version = d->Field(1)->IsNull() ? 0 : d->Field(1)->AsInteger();
        if (it == versions.constEnd() || it.value() != version)
            return false;
    }
    return true;
}
} // namespace

TResult TWareCataSet::SaveTree(RWareCatas &tree, const RWareCatas &loaded)
{
    TDatabase &db = TheDatabase();
    QSet<int> kept;
    // Rows with an Id of 0 or below are new and cannot be among the loaded ones, so only positive
    // Ids are kept.
    for (const RWareCata &c : tree)
        if (c.Id > 0)
            kept.insert(c.Id);
    RWareCatas saved = tree;
    try {
        TTransaction trans(db);
        // One tree save at a time; then the tree must be the one this save started from.
        LockKeys(QStringLiteral("wareclass"), db);
        // The lock is taken before the comparison, so the check and the writes below see the same
        // stored tree.
        if (!StoredAsLoaded(db, loaded))
            return TreeMovedOn();
        // Categories taken out of the tree: their goods become uncategorised (a new version
        // of each), then they go.
        for (const RWareCata &c : loaded) {
            if (kept.contains(c.Id))
                continue;
            const TDBParameters key{DBParam(QStringLiteral("Id"), c.Id)};
            db.ExecSQL(QStringLiteral("update ware set ClassId=null, RowVer=coalesce(RowVer,0)+1 "
                                      "where ClassId=:Id"), key);
            if (db.ExecSQL(QStringLiteral("delete from wareclass where Id=:Id"), key) != 1)
                return TreeMovedOn();
        }
        // Rewritten codes must not collide with the old ones on the unique index.
        db.ExecSQL(QStringLiteral("update wareclass set Code=null"));
        // New categories take consecutive Ids from the next free key, in array order.
        int next = NewId(QStringLiteral("wareclass"), QStringLiteral("Id"), db);
        for (RWareCata &c : saved) {
            const bool insert = c.Id <= 0;
            if (insert)
                c.Id = next++;
            const QString &sql = insert ? Decl().InsertSql() : Decl().UpdateSql();
            if (db.ExecSQL(sql, Decl().Params(c, insert)) != 1)
                return TreeMovedOn();
            Decl().Wrote(c, insert);
        }
        trans.Commit();
    } catch (const EDatabaseError &e) {
        // Goods filed meanwhile into a category this save deletes keep it.
        if (e.Failure() == TDbFailure::Reference)
            return TResult::Stale(QStringLiteral("其他用户刚把货品归入了要删除的类别, "
                                                 "请刷新后再保存."));
        // Any other database error comes back as a failure carrying the driver's text.
        return TResult::Fail(DatabaseErrorText(e));
    }
    // Assigned Ids reach the caller's array only after the commit; on any failure the array keeps
    // its Ids of 0 or below.
    tree = saved;
    return TResult::Done();
}

bool TWareCataSet::MoveCategory(int cataId, int newParentId, QString *message)
{
    TWareCataSet set;
    const RWareCatas tree = set.LoadTree();
    const QList<int> parents = ParentIndexes(tree);
    int moved = -1;
    int target = -1;
    for (int i = 0; i < tree.size(); ++i) {
        if (tree[i].Id == cataId)
            moved = i;
        if (newParentId > 0 && tree[i].Id == newParentId)
            target = i;
    }
    auto refuse = [message](const QString &text) {
        if (message)
            *message = text;
        return false;
    };
    // A missing category is refused, and so is a target Id not in the tree. A newParentId of 0 or
    // below means the top level and needs no target.
    if (moved < 0 || (newParentId > 0 && target < 0))
        return refuse(QStringLiteral("分类不存在或已被删除."));
    // The walk climbs from the target through its ancestors. If it meets the moved category, the
    // target is that category or lies inside it; for example, moving A under its child B reaches A
    // and is refused.
    for (int p = target; p >= 0; p = parents[p])
        if (p == moved)
            return refuse(QStringLiteral("不能把分类移到它自己或它的下级分类中."));
    // Children in order, with the moved category taken out and hung under its new parent.
    QList<QList<int>> children(tree.size() + 1);     // the last list: the top level
    const int top = int(tree.size());
    for (int i = 0; i < tree.size(); ++i)
        if (i != moved)
            children[parents[i] >= 0 ? parents[i] : top].append(i);
    // Appending after all other children makes the moved category the last child. Its own children
    // stay under it, because children[moved] is left as it was.
    children[target >= 0 ? target : top].append(moved);
    RWareCatas ordered;
    QList<int> orderedParents;
    // The recursion writes the nodes in pre-order, each with its parent's position in the new
    // array, which is the form Renumber expects.
    std::function<void(int, int)> walk = [&](int node, int parentPos) {
        for (int child : children[node]) {
            ordered.append(tree[child]);
            orderedParents.append(parentPos);
            walk(child, int(ordered.size()) - 1);
        }
    };
    walk(top, -1);
    if (!Renumber(ordered, orderedParents, message))
        return false;
    // The tree as loaded here is the reference, so SaveTree refuses if anything changed since
    // LoadTree.
    const TResult saved = SaveTree(ordered, tree);
    if (!saved && message)
        *message = saved.Text;
    return saved.Ok;
}
