/*
 * A tree widget for goods categories in which each item carries a full category record in its data
 * roles. LoadBrowse wraps the loaded categories in the system nodes, while LoadEdit shows them at
 * the top level; both keep the rows read as m_loaded. Saving flattens the tree through
 * BuildSaveArray and TWareCataSet::Renumber, then saves it against m_loaded and writes the
 * renumbered records back into the nodes. Reloads and moves block signals while they work and then
 * emit Changed once, and a drop is carried out by MoveNode instead of the view's own drag logic.
 */
#include "masterdata/ui/WarecataTree.h"

#include "data/Exceptions.h"
#include "data/Messages.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidgetItemIterator>

namespace {
// IsSystemNode recognises these codes by their "sys-" prefix together with a negative Id.
const QString SysAll = QStringLiteral("sys-all");
const QString SysClassed = QStringLiteral("sys-classed");
const QString SysNulled = QStringLiteral("sys-nulled");

// The node record lives in the item's data roles.
enum TNodeRole {
    // Each record field has its own role in column 0. NodeRecord and SetNodeRecord must read and
    // write the same set of roles.
    IdRole = Qt::UserRole + 1, CodeRole, NameRole, NoteRole, PathRole, SlfIdRole, PrtIdRole,
    RowVerRole
};

// A 16×16 icon drawn once: the painter comes with the outline's pen and the fill's brush.
template<class F>
QIcon PaintedIcon(const QColor &outline, const QColor &fill, F draw)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The shapes below use half-pixel coordinates so that 1-pixel antialiased lines fall on whole
    // pixels.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(outline, 1));
    p.setBrush(fill);
    draw(p);
    p.end();
    return QIcon(pixmap);
}

// The outline through the points, closed unless told otherwise (an open one is filled all the
// same, but its last side is not drawn).
QPainterPath Outline(std::initializer_list<QPointF> points, bool closed = true)
{
    QPainterPath path;
    for (const QPointF &point : points) {
        // The first point starts the path and every later point adds a side, so three points give
        // a triangle once the path is closed.
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// "全部": a small stack of goods boxes.
QIcon RootIcon()
{
    // Being static, the icon is painted on the first call and shared afterwards.
    static const QIcon icon = PaintedIcon(QColor(120, 80, 30), QColor(226, 178, 104),
                                          [](QPainter &p) {
        p.drawRect(QRectF(1.5, 8.5, 6, 6));
        p.drawRect(QRectF(8.5, 8.5, 6, 6));
        p.setBrush(QColor(240, 200, 130));
        p.drawRect(QRectF(5, 1.5, 6, 6));
    });
    return icon;
}

// The folders of "已分类" and "未分类", closed or open.
QIcon FolderIcon(bool open)
{
    const QColor outline(150, 110, 20);
    static const QIcon closed = PaintedIcon(outline, QColor(250, 214, 100), [](QPainter &p) {
        p.drawPath(Outline({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5},
                            {1.5, 13.5}}));
    });
    static const QIcon opened = PaintedIcon(outline, QColor(232, 190, 80), [](QPainter &p) {
        // The back of the open folder is left open-sided, and the lighter front flap at 326 is
        // drawn over it.
        p.drawPath(Outline({{1.5, 13.5}, {1.5, 3.5}, {6, 3.5}, {7.5, 5}, {13.5, 5},
                            {13.5, 7.5}}, false));
        p.setBrush(QColor(255, 226, 130));
        p.drawPath(Outline({{1.5, 13.5}, {4, 7.5}, {15.5, 7.5}, {13, 13.5}}));
    });
    return open ? opened : closed;
}

// A category: a small tag.
QIcon CataIcon()
{
    static const QIcon icon = PaintedIcon(QColor(40, 90, 150), QColor(120, 175, 230),
                                          [](QPainter &p) {
        p.drawPath(Outline({{2.5, 3.5}, {9, 3.5}, {14, 8}, {9, 12.5}, {2.5, 12.5}}));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4.5, 6.5, 3, 3));
    });
    return icon;
}

RWareCata SystemRecord(const QString &code, const QString &name)
{
    RWareCata record;
    // A negative Id combined with a "sys-" code is what IsSystemNode tests for. The path is just
    // the name.
    record.Id = -1;
    record.Code = code;
    record.Name = name;
    record.Path = name;
    return record;
}

int Depth(const QTreeWidgetItem *item)
{
    int depth = 0;
    // A top-level node has depth 0, so "全部" is 0 and its two folders are 1.
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++depth;
    return depth;
}
} // namespace

TWarecataTree::TWarecataTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("WarecataTree"));
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMinimumWidth(120);
    resize(180, height());
    // The selection stays visible when the focus moves to the grid beside the tree.
    QPalette pal = palette();
    // The inactive highlight is copied from the active one.
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    connect(this, &QTreeWidget::currentItemChanged, this, &TWarecataTree::EmitChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &TWarecataTree::UpdateFolderIcon);
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        // Browse mode keeps "全部" and its two folders open.
        if (m_mode == TCataTreeMode::Browse && Depth(item) < 2 && item->childCount() > 0) {
            expandItem(item);
            return;
        }
        UpdateFolderIcon(item);
    });
}

QSize TWarecataTree::sizeHint() const
{
    // The preferred width stays 180 whatever the content; only the height comes from the base
    // class.
    return {180, QTreeWidget::sizeHint().height()};
}

RWareCata TWarecataTree::NodeRecord(const QTreeWidgetItem *item)
{
    RWareCata r;
    // A null item yields a cleared record; per the header, its Id is -1.
    if (!item) {
        r.Clear();
        return r;
    }
    r.Id = item->data(0, IdRole).toInt();
    r.Code = item->data(0, CodeRole).toString();
    r.Name = item->data(0, NameRole).toString();
    r.Note = item->data(0, NoteRole).toString();
    r.Path = item->data(0, PathRole).toString();
    r.SlfId = item->data(0, SlfIdRole).toInt();
    r.PrtId = item->data(0, PrtIdRole).toInt();
    r.RowVer = item->data(0, RowVerRole).toInt();
    return r;
}

void TWarecataTree::SetNodeRecord(QTreeWidgetItem *item, const RWareCata &record)
{
    item->setData(0, IdRole, record.Id);
    item->setData(0, CodeRole, record.Code);
    item->setData(0, NameRole, record.Name);
    item->setData(0, NoteRole, record.Note);
    item->setData(0, PathRole, record.Path);
    item->setData(0, SlfIdRole, record.SlfId);
    item->setData(0, PrtIdRole, record.PrtId);
    item->setData(0, RowVerRole, record.RowVer);
    item->setText(0, record.Name);
}

bool TWarecataTree::IsSystemNode(const QTreeWidgetItem *item)
{
    // Both tests must hold, so a category whose code starts with "sys-" but has a positive Id is
    // not a system node.
    return item && item->data(0, IdRole).toInt() < 0
        && item->data(0, CodeRole).toString().startsWith(QLatin1String("sys-"));
}

QString TWarecataTree::PathOf(const QTreeWidgetItem *item)
{
    QString path;
    for (; item; item = item->parent())
        path = item->data(0, NameRole).toString() + u'\\' + path;
    return u'\\' + path;
}

void TWarecataTree::Clear()
{
    // Blocking signals stops a currentItemChanged from firing while the items are removed.
    const QSignalBlocker blocker(this);
    clear();
}

QTreeWidgetItem *TWarecataTree::AddNode(QTreeWidgetItem *parent, const RWareCata &record)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    SetNodeRecord(item, record);
    // Only categories get the tag icon; callers set the icons of system nodes.
    item->setIcon(0, CataIcon());
    return item;
}

void TWarecataTree::LoadCategories(QTreeWidgetItem *root)
{
    TWareCataSet set;
    const RWareCatas rows = set.LoadTree();
    // This is kept as the baseline that SaveTree compares against.
    m_loaded = rows;
    // The first node with a number is the parent of the rows that name it.
    QHash<int, QTreeWidgetItem *> bySlfId;
    bySlfId.reserve(rows.size());
    for (const RWareCata &row : rows) {
        // Rows without a name are not shown.
        if (row.Name.isEmpty())
            continue;
        // A row whose PrtId is 0 or has not been seen yet hangs from root, so a parent must come
        // before its children. For example, rows (SlfId 1, PrtId 0) then (SlfId 2, PrtId 1) put 2
        // under 1, but in the reverse order 2 lands at root.
        QTreeWidgetItem *parent = row.PrtId > 0 ? bySlfId.value(row.PrtId, root) : root;
        QTreeWidgetItem *item = AddNode(parent, row);
        // With duplicate SlfIds, the first node keeps the role of parent.
        if (!bySlfId.contains(row.SlfId))
            bySlfId.insert(row.SlfId, item);
    }
}

void TWarecataTree::LoadBrowse()
{
    m_mode = TCataTreeMode::Browse;
    // No Changed fires while the tree is built, not even for the final setCurrentItem; a caller
    // that needs the signal, such as Refresh, emits it.
    const QSignalBlocker blocker(this);
    clear();
    auto *all = new QTreeWidgetItem(this);
    SetNodeRecord(all, SystemRecord(SysAll, QStringLiteral("全部")));
    all->setIcon(0, RootIcon());
    auto *classed = new QTreeWidgetItem(all);
    SetNodeRecord(classed, SystemRecord(SysClassed, QStringLiteral("已分类")));
    LoadCategories(classed);
    auto *nulled = new QTreeWidgetItem(all);
    SetNodeRecord(nulled, SystemRecord(SysNulled, QStringLiteral("未分类")));
    expandItem(classed);
    expandItem(all);
    // itemExpanded is blocked here, so the open icon of "已分类" and the closed icon of "未分类" are set
    // directly.
    UpdateFolderIcon(classed);
    UpdateFolderIcon(nulled);
    setCurrentItem(all);
}

void TWarecataTree::LoadEdit()
{
    m_mode = TCataTreeMode::Edit;
    const QSignalBlocker blocker(this);
    clear();
    // A null root puts every category at the top level.
    LoadCategories(nullptr);
}

void TWarecataTree::Refresh()
{
    // The selection is captured before the reload clears the items.
    const RWareCata before = Selected();
    {
        // This outer blocker also covers the reselection below, because the inner blockers in the
        // load methods restore the blocked state they found. The result is exactly one Changed at
        // the end.
        const QSignalBlocker blocker(this);
        if (m_mode == TCataTreeMode::Browse)
            LoadBrowse();
        else
            LoadEdit();
        // A saved tree renumbers its codes: a category is found again by its key first, so
        // that a code now worn by another category cannot take the selection over.
        if (!(before.Id > 0 && SelectById(before.Id)) && !before.Code.isEmpty())
            SelectByCode(before.Code);
    }
    EmitChanged();
}

bool TWarecataTree::SelectByCode(const QString &code)
{
    // The search goes depth-first in display order, and the first match wins.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->data(0, CodeRole).toString() == code) {
            setCurrentItem(*it);
            scrollToItem(*it);
            return true;
        }
    }
    return false;
}

bool TWarecataTree::SelectById(int id)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->data(0, IdRole).toInt() == id) {
            setCurrentItem(*it);
            scrollToItem(*it);
            return true;
        }
    }
    return false;
}

RWareCata TWarecataTree::Selected() const
{
    return NodeRecord(currentItem());
}

RWareCata TWarecataTree::SelectedWithPath() const
{
    RWareCata r = Selected();
    // The path is recomputed from the names, because the stored Path is not updated when a node is
    // renamed or moved.
    if (currentItem())
        r.Path = PathOf(currentItem());
    return r;
}

QTreeWidgetItem *TWarecataTree::AddCategory()
{
    QTreeWidgetItem *parent = currentItem();
    // In browse mode new categories hang below "已分类", never beside the system nodes.
    if (parent && IsSystemNode(parent)) {
        // If "已分类" is absent, parent stays null and the new node goes to the top level.
        parent = nullptr;
        for (QTreeWidgetItemIterator it(this); *it; ++it)
            if ((*it)->data(0, CodeRole).toString() == SysClassed)
                parent = *it;
    }
    RWareCata record;
    // Id 0 marks the category as not saved yet.
    record.Name = QStringLiteral("新的分类");
    record.Path = record.Name;
    QTreeWidgetItem *item = AddNode(parent, record);
    if (parent)
        expandItem(parent);
    setCurrentItem(item);
    return item;
}

bool TWarecataTree::BuildSaveArray(RWareCatas &tree)
{
    // Category nodes in index order, each with the index of its nearest category parent.
    QList<QTreeWidgetItem *> nodes;
    QHash<const QTreeWidgetItem *, int> indexOf;
    RWareCatas array;
    QList<int> parents;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (IsSystemNode(*it))
            continue;
        const QTreeWidgetItem *parent = (*it)->parent();
        // The iteration is pre-order, so a parent is always indexed before its children. A parent
        // that is a system node or absent gives -1; for A, B under A, and C, the parents are [-1,
        // 0, -1].
        parents.append(parent && indexOf.contains(parent) ? indexOf.value(parent) : -1);
        indexOf.insert(*it, int(nodes.size()));
        nodes.append(*it);
        array.append(NodeRecord(*it));
    }
    QString message;
    int bad = -1;
    if (!TWareCataSet::Renumber(array, parents, &message, &bad)) {
        // On failure, Renumber reports the index of the offending node. nodes.value gives null for
        // an index out of range.
        setCurrentItem(nodes.value(bad));
        ShowWarning(message);
        return false;
    }
    for (int i = 0; i < nodes.size(); ++i) {
        // The node's own path is kept in place of whatever Renumber left in that field.
        array[i].Path = NodeRecord(nodes[i]).Path;
        SetNodeRecord(nodes[i], array[i]);
    }
    tree = array;
    return true;
}

TResult TWarecataTree::SaveTree()
{
    RWareCatas tree;
    if (!BuildSaveArray(tree))
        return TResult::Fail(QString());
    const TResult saved = TWareCataSet::SaveTree(tree, m_loaded);
    if (!saved)
        return saved;
    // This walk visits the same pre-order and skips the same system nodes as BuildSaveArray, so i
    // matches the array's indices.
    int i = 0;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if (!IsSystemNode(*it))
            SetNodeRecord(*it, tree.value(i++));
    // The saved tree becomes the new baseline, so the next save only sends later changes.
    m_loaded = tree;
    return saved;
}

void TWarecataTree::UpdateFolderIcon(QTreeWidgetItem *item)
{
    // Only "已分类" and "未分类" switch between the two folder icons; "全部" keeps its box icon and
    // categories keep their tag.
    if (IsSystemNode(item) && item->data(0, CodeRole).toString() != SysAll)
        item->setIcon(0, FolderIcon(item->isExpanded()));
}

void TWarecataTree::EmitChanged()
{
    emit Changed(SelectedWithPath());
}

void TWarecataTree::mousePressEvent(QMouseEvent *event)
{
    // A right click selects the node under the mouse before its menu opens.
    if (event->button() == Qt::RightButton)
        if (QTreeWidgetItem *item = itemAt(event->position().toPoint()))
            setCurrentItem(item);
    QTreeWidget::mousePressEvent(event);
}

void TWarecataTree::contextMenuEvent(QContextMenuEvent *event)
{
    // Edit mode has no context menu.
    if (m_mode == TCataTreeMode::Browse)
        CataMenu()->popup(event->globalPos());
}

QMenu *TWarecataTree::CataMenu()
{
    // The menu is built on first use and then reused; it is owned by the tree.
    if (m_menu)
        return m_menu;
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("分类设置..."), this, [this] {
        try {
            // On success the tree is reloaded and listeners learn that codes may have changed.
            if (EditCategories(window())) {
                Refresh();
                emit CategoriesEdited();
            }
        } catch (const EAbort &) {
            // The missing right was shown by the check.
        }
    });
    m_menu->addAction(QStringLiteral("刷新"), this, &TWarecataTree::Refresh);
    return m_menu;
}

void TWarecataTree::SetDragMoveEnabled(bool enabled)
{
    setDragEnabled(enabled);
    setAcceptDrops(enabled);
    setDropIndicatorShown(enabled);
    // InternalMove is needed to start drags inside the tree, but dropEvent carries out the move
    // itself.
    setDragDropMode(enabled ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
}

bool TWarecataTree::CanMoveTo(const QTreeWidgetItem *node, const QTreeWidgetItem *target)
{
    if (!node || IsSystemNode(node))
        return false;
    if (!target)
        return node->parent() != nullptr;
    if (target == node->parent())
        return false;
    // The walk starts at the target itself, so a drop onto the node or anything below it is
    // refused.
    for (const QTreeWidgetItem *p = target; p; p = p->parent())
        if (p == node)
            return false;
    return true;
}

bool TWarecataTree::MoveNode(QTreeWidgetItem *node, QTreeWidgetItem *target)
{
    if (!CanMoveTo(node, target))
        return false;
    QTreeWidgetItem *taken = nullptr;
    {
        // Taking and re-adding the item would otherwise emit intermediate selection changes; a
        // single Changed follows at 706.
        const QSignalBlocker blocker(this);
        QTreeWidgetItem *parent = node->parent();
        taken = parent ? parent->takeChild(parent->indexOfChild(node))
                       : takeTopLevelItem(indexOfTopLevelItem(node));
        if (target) {
            target->addChild(taken);
            // The target is expanded so that the moved node stays visible.
            expandItem(target);
        } else {
            addTopLevelItem(taken);
        }
        setCurrentItem(taken);
    }
    EmitChanged();
    emit NodeMoved();
    return true;
}

QTreeWidgetItem *TWarecataTree::DropTarget(const QPoint &pos) const
{
    return itemAt(pos);
}

void TWarecataTree::dragMoveEvent(QDragMoveEvent *event)
{
    // The base handler runs first for the drop indicator; the decision below then overrides its
    // accept or ignore.
    QTreeWidget::dragMoveEvent(event);
    QTreeWidgetItem *target = DropTarget(event->position().toPoint());
    // Only drags from this tree are taken. The dragged node is the current one because pressing a
    // node selects it.
    if (event->source() == this && CanMoveTo(currentItem(), target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TWarecataTree::dropEvent(QDropEvent *event)
{
    // The tree does the move itself: always the last child, never between siblings.
    QTreeWidgetItem *target = DropTarget(event->position().toPoint());
    if (event->source() == this)
        MoveNode(currentItem(), target);
    // IgnoreAction keeps the view from moving or removing the source items a second time.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}
