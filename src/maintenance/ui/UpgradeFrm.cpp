/*
 * Builds the upgrade dialog as two pages of a tab widget with its tab bar hidden, so the mode
 * alone picks the page: the version chooser that runs a stored script and restarts, or the script
 * editor over the same TUpgradeSet. In the editor, each lstVersions item stores its record's
 * bookmark under UserRole, and m_current names the row whose script the text box holds. KeepScript
 * copies that text back into the record before any switch, add, rename or save. Edits stay in the
 * dataset until SaveClick calls SaveAll. Scripts run through TScriptRunner, whose messages,
 * confirmations and line progress come back to this dialog.
 */
#include "maintenance/ui/UpgradeFrm.h"

#include "data/DataSet.h"
#include "data/Messages.h"
#include "maintenance/UpgradeScripts.h"
#include "maintenance/ui/MaintenanceHooks.h"
#include "shell/base/ActionGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStyle>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {
QPushButton *Button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}
} // namespace

TUpgradeFrm::TUpgradeFrm(QWidget *parent, TMode mode, const QString &version)
    : TaFrm(parent, QStringLiteral("UpgradeFrm"), Qt::Dialog), m_mode(mode),
      m_scripts(new TUpgradeSet)
{
    // The set is parented to the dialog, so Qt deletes it along with the dialog.
    m_scripts->setParent(this);
    m_tabs = new QTabWidget(this);

    auto *upgrade = new QWidget(m_tabs);
    imgPicture = new QLabel(upgrade);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    imgPicture->setFixedSize(64, 64);
    imgPicture->setAlignment(Qt::AlignCenter);
    // Mouse events on the picture pass through eventFilter, which counts double-clicks to show
    // btnSettings.
    imgPicture->installEventFilter(this);
    cbVersion = new QComboBox(upgrade);
    cbVersion->setObjectName(QStringLiteral("cbVersion"));
    cbVersion->setMinimumWidth(220);
    auto *warning = new QLabel(QStringLiteral("注意！数据升级将会删除当前的数据。"), upgrade);
    warning->setStyleSheet(QStringLiteral("color: red"));
    pbLines = new QProgressBar(upgrade);
    pbLines->setObjectName(QStringLiteral("pbLines"));
    btnSettings = Button(QStringLiteral("设置"), QStringLiteral("btnSettings"), upgrade);
    btnSettings->hide();
    btnUpgrade = Button(QStringLiteral("确定"), QStringLiteral("btnUpgrade"), upgrade);
    auto *cancel = Button(QStringLiteral("取消"), QStringLiteral("btnCancel"), upgrade);
    auto *choose = new QVBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("请选择原版本："), upgrade));
    choose->addWidget(cbVersion);
    choose->addWidget(warning);
    choose->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(imgPicture, 0, Qt::AlignTop);
    top->addLayout(choose, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSettings);
    buttons->addStretch();
    buttons->addWidget(btnUpgrade);
    buttons->addWidget(cancel);
    auto *upgradeLayout = new QVBoxLayout(upgrade);
    upgradeLayout->addLayout(top, 1);
    upgradeLayout->addWidget(pbLines);
    upgradeLayout->addLayout(buttons);

    auto *editor = new QWidget(m_tabs);
    lstVersions = new QListWidget(editor);
    lstVersions->setObjectName(QStringLiteral("lstVersions"));
    lstVersions->setFixedWidth(160);
    memScript = new QPlainTextEdit(editor);
    memScript->setObjectName(QStringLiteral("memScript"));
    memScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnAdd = Button(QStringLiteral("新增"), QStringLiteral("btnAdd"), editor);
    btnRename = Button(QStringLiteral("重命名"), QStringLiteral("btnRename"), editor);
    btnDelete = Button(QStringLiteral("删除"), QStringLiteral("btnDelete"), editor);
    btnTest = Button(QStringLiteral("测试"), QStringLiteral("btnTest"), editor);
    btnSave = Button(QStringLiteral("确定"), QStringLiteral("btnSave"), editor);
    auto *editorCancel = Button(QStringLiteral("取消"), QStringLiteral("btnEditorCancel"), editor);
    // The context menu offers the same actions as the buttons below it. Rename and delete are
    // enabled again on each popup from m_current, because the actions do not share the buttons'
    // states.
    auto *menu = new QMenu(lstVersions);
    menu->addAction(QStringLiteral("新增"), this, Guarded([this] { AddClick(); }));
    menu->addSeparator();
    QAction *rename = menu->addAction(QStringLiteral("重命名"), this,
                                      Guarded([this] { RenameClick(); }));
    QAction *remove = menu->addAction(QStringLiteral("删除"), this,
                                      Guarded([this] { DeleteClick(); }));
    lstVersions->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstVersions, &QWidget::customContextMenuRequested, this,
            [this, menu, rename, remove](const QPoint &at) {
                // Without a chosen row there is nothing to rename or delete.
                rename->setEnabled(m_current >= 0);
                remove->setEnabled(m_current >= 0);
                menu->popup(lstVersions->mapToGlobal(at));
            });
    auto *editRow = new QHBoxLayout;
    editRow->addWidget(lstVersions);
    editRow->addWidget(memScript, 1);
    auto *editButtons = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnRename, btnDelete, btnTest})
        editButtons->addWidget(b);
    editButtons->addStretch();
    editButtons->addWidget(btnSave);
    editButtons->addWidget(editorCancel);
    auto *editorLayout = new QVBoxLayout(editor);
    editorLayout->addLayout(editRow, 1);
    editorLayout->addLayout(editButtons);

    m_tabs->addTab(upgrade, QStringLiteral("升级"));
    m_tabs->addTab(editor, QStringLiteral("编写"));
    // With the bar hidden the operator cannot switch pages.
    m_tabs->tabBar()->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    // The scripts are loaded and both lists filled before the editor selects a row below.
    m_scripts->Load();
    FillLists();
    if (mode == TMode::Upgrade) {
        setWindowTitle(QStringLiteral("数据升级"));
        m_tabs->setCurrentIndex(0);
        setFixedSize(460, 260);
    } else {
        setWindowTitle(QStringLiteral("升级配置"));
        m_tabs->setCurrentIndex(1);
        PlaceAtCursorOnShow = false;
        setWindowState(Qt::WindowMaximized);
        // Picks the row whose text equals the requested version; if several match, the last one
        // wins. Row 0 is used when nothing matches or the version is empty.
        int row = 0;
        for (int i = 0; i < lstVersions->count(); ++i)
            if (!version.isEmpty() && lstVersions->item(i)->text() == version)
                row = i;
        if (lstVersions->count() > 0)
            lstVersions->setCurrentRow(row);
        // ChooseVersion is called by hand because currentRowChanged is connected only further
        // down. With an empty list the row is -1 and the text box is cleared.
        ChooseVersion(lstVersions->currentRow());
    }

    connect(cbVersion, &QComboBox::currentIndexChanged, this, &TUpgradeFrm::UpdateStates);
    connect(btnUpgrade, &QPushButton::clicked, this, Guarded([this] { UpgradeClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSettings, &QPushButton::clicked, this, Guarded([this] { SettingsClick(); }));
    connect(lstVersions, &QListWidget::currentRowChanged, this,
            [this](int row) { ChooseVersion(row); });
    connect(memScript, &QPlainTextEdit::textChanged, this, &TUpgradeFrm::UpdateStates);
    connect(btnAdd, &QPushButton::clicked, this, Guarded([this] { AddClick(); }));
    connect(btnRename, &QPushButton::clicked, this, Guarded([this] { RenameClick(); }));
    connect(btnDelete, &QPushButton::clicked, this, Guarded([this] { DeleteClick(); }));
    connect(btnTest, &QPushButton::clicked, this, Guarded([this] { TestClick(); }));
    connect(btnSave, &QPushButton::clicked, this, Guarded([this] { SaveClick(); }));
    connect(editorCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateStates();
}

TUpgradeFrm::~TUpgradeFrm() = default;

void TUpgradeFrm::FillLists()
{
    // Signals are blocked so that clearing and refilling never reach ChooseVersion, which would
    // copy the text box into a record through KeepScript halfway through the rebuild. m_current is
    // reset afterwards, so no row from before the rebuild is kept.
    lstVersions->blockSignals(true);
    lstVersions->clear();
    cbVersion->clear();
    TDataSet *d = m_scripts->DataSet();
    for (d->First(); !d->Eof(); d->Next()) {
        auto *item = new QListWidgetItem(m_scripts->VersionFld->AsString(), lstVersions);
        // Each item carries its record's bookmark, so the dataset cursor can be moved back to that
        // record wherever it was left.
        item->setData(Qt::UserRole, d->GetBookmark());
        cbVersion->addItem(m_scripts->VersionFld->AsString());
    }
    // No version is preselected, so btnUpgrade stays disabled until the operator picks one.
    cbVersion->setCurrentIndex(-1);
    lstVersions->blockSignals(false);
    m_current = -1;
}

void TUpgradeFrm::UpdateStates()
{
    btnUpgrade->setEnabled(cbVersion->currentIndex() >= 0);
    const bool chosen = m_current >= 0;
    btnRename->setEnabled(chosen);
    btnDelete->setEnabled(chosen);
    // Testing needs a chosen version and a non-empty script. The text box is editable, and white,
    // only while a version is chosen.
    btnTest->setEnabled(chosen && !memScript->toPlainText().isEmpty());
    memScript->setReadOnly(!chosen);
    memScript->setStyleSheet(chosen ? QStringLiteral("background: white")
                                    : QStringLiteral("background: palette(button)"));
}

// The text box's script goes back into its version's row (memory only).
void TUpgradeFrm::KeepScript()
{
    // Nothing is kept while m_current is unset or out of range.
    if (m_current < 0 || m_current >= lstVersions->count())
        return;
    TDataSet *d = m_scripts->DataSet();
    d->GotoBookmark(lstVersions->item(m_current)->data(Qt::UserRole).toInt());
    // An unchanged script is not written, so just browsing versions never puts a record into edit.
    if (m_scripts->SqlTextFld->AsString() == memScript->toPlainText())
        return;
    d->Edit();
    m_scripts->SqlTextFld->SetValue(memScript->toPlainText());
    d->Post();
}

void TUpgradeFrm::ChooseVersion(int row)
{
    // The previous row's text is saved before m_current moves; without this, switching rows would
    // lose the edit.
    KeepScript();
    m_current = row;
    // Blocked so that setPlainText does not fire textChanged; UpdateStates runs once at the end
    // instead.
    memScript->blockSignals(true);
    if (row >= 0) {
        m_scripts->DataSet()->GotoBookmark(lstVersions->item(row)->data(Qt::UserRole).toInt());
        memScript->setPlainText(m_scripts->SqlTextFld->AsString());
    } else {
        memScript->clear();
    }
    memScript->blockSignals(false);
    UpdateStates();
}

bool TUpgradeFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgPicture && event->type() == QEvent::MouseButtonDblClick)
        PictureDoubleClicked();
    // The event is still passed on, so the double-click is only watched, never consumed.
    return TaFrm::eventFilter(watched, event);
}

void TUpgradeFrm::PictureDoubleClicked()
{
    // The count is never reset, so from the third double-click on the button stays shown for the
    // rest of the dialog's life.
    if (++m_pictureClicks >= 3)
        btnSettings->show();
}

bool TUpgradeFrm::RunScript(const QString &script)
{
    TScriptRunner runner;
    // Messages go through ShowInfo and confirmations through the delete-confirmation question,
    // each starting on a new line. Each progress step sets the bar's maximum to the script's line
    // count and its value to the current line.
    runner.OnMessage = [](const QString &text) { ShowInfo(QStringLiteral("\r\n") + text); };
    runner.OnConfirm = [](const QString &text) {
        return MessageLayer().Ask(TMessageLayer::Kind::ConfirmDelete,
                                  QStringLiteral("\r\n") + text);
    };
    runner.OnProgress = [this](int line, int lines) {
        pbLines->setMaximum(lines);
        pbLines->setValue(line);
    };
    QString error;
    bool ok = false;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The local destructor restores the cursor even when Run throws.
        struct TRestore { ~TRestore() { QApplication::restoreOverrideCursor(); } } restore;
        ok = runner.Run(script, &error);
    }
    // A failure that comes without error text is not shown again.
    if (!ok && !error.isEmpty())
        ShowInfo(error);
    return ok;
}

void TUpgradeFrm::UpgradeClick()
{
    if (cbVersion->currentIndex() < 0) {
        ShowInfo(QStringLiteral("必须选择升级方式"));
        return;
    }
    // SqlTextFld is read right after FindVersion, so it must leave the set on the found record.
    if (!m_scripts->FindVersion(cbVersion->currentText())) {
        ShowInfo(QStringLiteral("没有定位到该版本记录"));
        return;
    }
    if (!RunScript(m_scripts->SqlTextFld->AsString()))
        return;
    ShowInfo(QStringLiteral("\r\n恭喜! 数据库升级成功,软件将重新启动!"));
    // The dialog is accepted before Restart, and Restart starts the new instance only when the
    // program quits.
    accept();
    TMaintenanceHooks::Restart();
}

void TUpgradeFrm::SettingsClick()
{
    const QString version = cbVersion->currentText();
    if (!OpenScriptEditor(this, version))
        return;
    // Once the editor has saved, the scripts are reloaded and both lists rebuilt. This also clears
    // the chosen version, so the operator picks again.
    QThread::msleep(100);
    m_scripts->Load();
    FillLists();
    UpdateStates();
}

void TUpgradeFrm::AddClick()
{
    QString name;
    if (!InputQuery(QStringLiteral("新增"), QStringLiteral("版本代号 "), name)
        || name.trimmed().isEmpty())
        return;
    // The current text is kept first. The bookmark is read right after AppendVersion, so that call
    // must leave the cursor on the new record.
    KeepScript();
    m_scripts->AppendVersion(name.trimmed());
    auto *item = new QListWidgetItem(name.trimmed(), lstVersions);
    item->setData(Qt::UserRole, m_scripts->DataSet()->GetBookmark());
    // Selecting the item fires currentRowChanged, and ChooseVersion then shows the new record's
    // script.
    lstVersions->setCurrentItem(item);
}

void TUpgradeFrm::RenameClick()
{
    if (m_current < 0)
        return;
    QString name = lstVersions->item(m_current)->text();
    if (!InputQuery(QStringLiteral("重命名"), QStringLiteral("版本代号 "), name)
        || name.trimmed().isEmpty())
        return;
    KeepScript();
    TDataSet *d = m_scripts->DataSet();
    // The cursor goes back to this record by its bookmark before editing, because the name is
    // stored in the same record as the script.
    d->GotoBookmark(lstVersions->item(m_current)->data(Qt::UserRole).toInt());
    d->Edit();
    m_scripts->VersionFld->SetValue(name.trimmed());
    d->Post();
    lstVersions->item(m_current)->setText(name.trimmed());
}

void TUpgradeFrm::DeleteClick()
{
    if (m_current < 0)
        return;
    const int row = m_current;
    m_scripts->DataSet()->GotoBookmark(lstVersions->item(row)->data(Qt::UserRole).toInt());
    // MarkDeleted acts on the record the bookmark just moved to.
    m_scripts->MarkDeleted();
    // m_current is cleared before the item is removed, so the ChooseVersion below keeps nothing
    // into the deleted record and shows the list's new current row, if there is one.
    m_current = -1;
    delete lstVersions->takeItem(row);
    ChooseVersion(lstVersions->currentRow());
}

void TUpgradeFrm::TestClick()
{
    if (m_current < 0) {
        ShowInfo(QStringLiteral("必须选择一个版本"));
        return;
    }
    // The text box's script runs as it stands, whether it has been saved or not.
    if (RunScript(memScript->toPlainText()))
        ShowInfo(QStringLiteral("\r\nOK! 测试成功!!!"));
}

void TUpgradeFrm::SaveClick()
{
    KeepScript();
    // KeepScript runs first, so the last edit in the text box is part of what SaveAll writes.
    m_scripts->SaveAll();
    ShowInfo(QStringLiteral("保存成功"));
    accept();
}

void OpenUpgrade(QWidget *owner)
{
    TUpgradeFrm frm(owner, TUpgradeFrm::TMode::Upgrade);
    frm.exec();
}

bool OpenScriptEditor(QWidget *owner, const QString &version)
{
    TUpgradeFrm frm(owner, TUpgradeFrm::TMode::Editor, version);
    // SaveClick accepts after SaveAll, and both cancel buttons reject.
    return frm.exec() == QDialog::Accepted;
}
