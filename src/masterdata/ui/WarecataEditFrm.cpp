/*
 * A dialog for editing the whole goods category tree, built on a TWarecataTree loaded in edit
 * mode. Typing in the name or note field writes straight into the current node's record, and
 * adding, deleting and dragging change the tree in place; each of these sets m_modified. "确定"
 * saves through the tree only when m_modified is set. done() remembers the selected category under
 * skLastWareClass, and the constructor reads it back to select that category on the next opening.
 */
#include "masterdata/ui/WarecataEditFrm.h"

#include "config/KeyValue.h"
#include "config/KeyValue2.h"
#include "data/Exceptions.h"
#include "data/Messages.h"
#include "grids/ui/ksEdit.h"
#include "masterdata/ui/WarecataTree.h"
#include "shell/base/Refusal.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TWarecataEditFrm::TWarecataEditFrm(QWidget *owner)
    : TADlgFrm(owner, QStringLiteral("WarecataEditFrm"))
{
    setWindowTitle(QStringLiteral("分类"));
    m_tree = new TWarecataTree(Client());
    m_tree->setFixedSize(240, 380);
    m_tree->SetDragMoveEnabled(true);
    m_path = new TksEdit(Client());
    m_path->setObjectName(QStringLiteral("edtPath"));
    m_path->setReadOnly(true);
    m_name = new TksEdit(Client());
    m_name->setObjectName(QStringLiteral("edtName"));
    m_name->setMaxLength(30);
    m_note = new TksEdit(Client());
    m_note->setObjectName(QStringLiteral("edtNote"));
    m_note->setMaxLength(50);
    for (TksEdit *edit : {m_path, m_name, m_note})
        edit->setMinimumWidth(240);
    m_add = new QPushButton(QStringLiteral("新增"), Client());
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_delete = new QPushButton(QStringLiteral("删除"), Client());
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    auto *hint = new QLabel(QStringLiteral("拖动项目可以调整上下关系"), Client());
    hint->setStyleSheet(QStringLiteral("color: #606060;"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("上下关系"), m_path);
    form->addRow(QStringLiteral("分类名称"), m_name);
    form->addRow(QStringLiteral("备注"), m_note);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addLayout(buttons);
    right->addStretch();
    right->addWidget(hint);
    auto *layout = new QHBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    layout->addLayout(right);

    connect(m_tree, &TWarecataTree::Changed, this, &TWarecataEditFrm::ShowSelected);
    connect(m_tree, &TWarecataTree::NodeMoved, this, [this] { m_modified = true; });
    connect(m_name, &QLineEdit::textEdited, this, &TWarecataEditFrm::NameEdited);
    connect(m_note, &QLineEdit::textEdited, this, &TWarecataEditFrm::NoteEdited);
    connect(m_add, &QPushButton::clicked, this, &TWarecataEditFrm::AddClicked);
    connect(m_delete, &QPushButton::clicked, this, &TWarecataEditFrm::DeleteClicked);

    m_tree->LoadEdit();
    const int last = TheKeyValue2().GetInt(skLastWareClass);
    // An unset or unknown id falls back to the first top-level node; on an empty tree that is
    // null, so nothing is selected.
    if (last <= 0 || !m_tree->SelectById(last))
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    // Called directly because the selection signal may not fire, for example when nothing gets
    // selected; this also disables the fields for an empty tree.
    ShowSelected(m_tree->SelectedWithPath());
}

void TWarecataEditFrm::ShowSelected(const RWareCata &cata)
{
    // The test uses currentItem rather than the record's Id, since a new category has Id 0 and an
    // empty selection has Id -1.
    const bool selected = m_tree->currentItem() != nullptr;
    m_path->setText(selected ? cata.Path : QString());
    m_name->setText(selected ? cata.Name : QString());
    m_note->setText(selected ? cata.Note : QString());
    m_name->setEnabled(selected);
    m_note->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TWarecataEditFrm::NameEdited(const QString &text)
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    RWareCata cata = TWarecataTree::NodeRecord(item);
    cata.Name = text;
    // SetNodeRecord also sets the item text, so the tree shows the new name while it is typed.
    TWarecataTree::SetNodeRecord(item, cata);
    m_path->setText(TWarecataTree::PathOf(item));
    m_modified = true;
}

void TWarecataEditFrm::NoteEdited(const QString &text)
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    RWareCata cata = TWarecataTree::NodeRecord(item);
    cata.Note = text;
    TWarecataTree::SetNodeRecord(item, cata);
    m_modified = true;
}

void TWarecataEditFrm::AddClicked()
{
    // AddCategory selects the new node, and that selection fills the name field with "新的分类".
    // Selecting all lets the first keystroke replace it.
    m_tree->AddCategory();
    m_modified = true;
    m_name->setFocus();
    m_name->selectAll();
}

void TWarecataEditFrm::DeleteClicked()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item)
        return;
    const QString name = TWarecataTree::NodeRecord(item).Name;
    const QString question = item->childCount() > 0
        ? QStringLiteral("确定要删除 %1 及其以下所有子项吗?").arg(name)
        : QStringLiteral("确定要删除 %1 吗?").arg(name);
    if (!Confirm(question))
        return;
    // Deleting the item also removes all its sub-categories. The fields are then refreshed from
    // whatever node is current afterwards.
    delete item;
    m_modified = true;
    ShowSelected(m_tree->SelectedWithPath());
}

void TWarecataEditFrm::OkClicked()
{
    // An untouched tree closes without a save.
    if (!m_modified) {
        accept();
        return;
    }
    // A refused save keeps the operator's work in the tree; nothing was written. A tree
    // changed elsewhere can be read again instead.
    const TResult saved = m_tree->SaveTree();
    if (saved) {
        accept();
        return;
    }
    // When the refusal is answered with a reload, the edits are dropped and the tree is read
    // again. m_modified is cleared so the reloaded tree counts as unchanged.
    if (TellRefusal(saved, QStringLiteral("货品类别"))) {
        m_tree->Refresh();
        m_modified = false;
        ShowSelected(m_tree->SelectedWithPath());
    }
}

void TWarecataEditFrm::done(int result)
{
    // done runs for both OK and cancel, so the selection is remembered either way.
    const RWareCata cata = m_tree->Selected();
    // Only saved categories have a positive Id; a new node (Id 0) or nothing selected leaves the
    // stored value as it was.
    if (cata.Id > 0)
        TheKeyValue2().SetInt(skLastWareClass, cata.Id);
    TADlgFrm::done(result);
}
