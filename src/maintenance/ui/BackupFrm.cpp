/*
 * Builds the backup settings dialog: four plan radio buttons, a folder field with a picker, and
 * buttons that back up or restore the database on demand. The stored RBackupPlan fills the
 * controls when the window opens, and OkClicked writes them back only when the operator confirms.
 * Backup and restore both start from today's file in the typed or default folder, ask for a file,
 * then call TBackup with a wait cursor held for that call alone. A successful restore closes the
 * dialog and restarts the program.
 */
#include "maintenance/ui/BackupFrm.h"

#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/Messages.h"
#include "maintenance/Backup.h"
#include "maintenance/BackupPlan.h"
#include "maintenance/ui/MaintenanceHooks.h"
#include "shell/base/ActionGuard.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString BackupFilter = QStringLiteral("备份文件(*.bak);;所有文件(*.*)");

// Holds the wait cursor for exactly its own lifetime, so the cursor is restored even when the
// wrapped call throws.
struct TBusyCursor
{
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Today's backup file in a folder: the one typed, else where the automatic backup goes.
QString BackupFileIn(const QString &typed)
{
    RBackupPlan plan;
    plan.BackDir = typed;
    return QDir::fromNativeSeparators(plan.FileFor(QDate::currentDate()));
}

// Parent directory of a path, in whatever separators it was given; for example a/b/x.bak gives
// a/b.
QString FolderOf(const QString &file)
{
    return QFileInfo(file).path();
}
} // namespace

TBackupFrm::TBackupFrm(QWidget *parent) : TADlgFrm(parent, QStringLiteral("BackupFrm"))
{
    setWindowTitle(QStringLiteral("备份设置与恢复"));
    auto *plan = new QGroupBox(QStringLiteral("备份计划"), Client());
    auto *planLayout = new QVBoxLayout(plan);
    const char *captions[] = {"不备份", "每次系统退出时备份", "每周星期一备份", "每月一号备份"};
    // A button's index is the plan's TypeId: the constructor checks the button at TypeId and
    // OkClicked stores the index of the checked one, so the captions must stay in this order.
    for (int i = 0; i < 4; ++i) {
        auto *button = new QRadioButton(QString::fromUtf8(captions[i]), plan);
        button->setObjectName(QStringLiteral("rbPlan%1").arg(i));
        planLayout->addWidget(button);
        PlanButtons << button;
    }
    auto *folder = new QGroupBox(QStringLiteral("备份目录"), Client());
    edtBackDir = new QLineEdit(folder);
    edtBackDir->setObjectName(QStringLiteral("edtBackDir"));
    edtBackDir->setMinimumWidth(300);
    btnBrowse = new QPushButton(QStringLiteral("..."), folder);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(30);
    // The hint shows the folder that a blank field stands for, taken from a plan whose folder is
    // empty.
    edtBackDir->setPlaceholderText(
        QStringLiteral("不填则为 %1")
            .arg(QDir::toNativeSeparators(FolderOf(BackupFileIn(QString())))));
    // The file is written where the program runs the backup: beside a SQLite file on this
    // machine, and by pg_dump on this workstation for a server database.
    auto *note = new QLabel(TheDatabase().IsSqlServer()
                                ? QStringLiteral("注意：这里指的是本工作站的目录.")
                                : QStringLiteral("注意：这里指的是数据库所在机器的目录."),
                            folder);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(edtBackDir, 1);
    folderRow->addWidget(btnBrowse);
    auto *folderLayout = new QVBoxLayout(folder);
    folderLayout->addLayout(folderRow);
    folderLayout->addWidget(note);

    btnBackup = new QPushButton(QStringLiteral("备份"), Client());
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnRestore = new QPushButton(QStringLiteral("恢复"), Client());
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    auto *actions = new QVBoxLayout;
    actions->addWidget(btnBackup);
    actions->addWidget(btnRestore);
    actions->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(plan);
    left->addWidget(folder);
    auto *layout = new QHBoxLayout(Client());
    layout->addLayout(left, 1);
    layout->addLayout(actions);

    const RBackupPlan stored = RBackupPlan::Read();
    // A stored TypeId outside 0 to 3 falls back to the first button, 不备份, since QList::value
    // returns the default for an out-of-range index.
    PlanButtons.value(stored.TypeId, PlanButtons.first())->setChecked(true);
    edtBackDir->setText(stored.BackDir);

    connect(btnBrowse, &QPushButton::clicked, this, Guarded([this] {
        const QString typed = edtBackDir->text();
        // A blank field starts the picker in the default folder; choosing that same folder leaves
        // the field blank, so it keeps meaning the default rather than a fixed path.
        const QString start = typed.trimmed().isEmpty() ? FolderOf(BackupFileIn(typed)) : typed;
        // Cancelled, the field stays as it was (empty: the default folder).
        const QString chosen = TMaintenanceHooks::PickDirectory(this, start);
        if (chosen != start)
            edtBackDir->setText(chosen);
    }));
    connect(btnBackup, &QPushButton::clicked, this, Guarded([this] { BackupClick(); }));
    connect(btnRestore, &QPushButton::clicked, this, Guarded([this] { RestoreClick(); }));
}

void TBackupFrm::BackupClick()
{
    // Today's name offered in the folder; the default folder is made when first used.
    const QString proposed = BackupFileIn(edtBackDir->text());
    // Only the default folder is created here; a typed folder is used as it is.
    if (edtBackDir->text().trimmed().isEmpty())
        QDir().mkpath(FolderOf(proposed));
    const QString file = TMaintenanceHooks::AskSaveFile(this, QStringLiteral("备份"), proposed,
                                                        BackupFilter, QStringLiteral("bak"));
    if (file.isEmpty())
        return;
    QString error;
    bool ok = false;
    {
        // The cursor goes back before the message box appears, which is why the call sits in its
        // own block.
        TBusyCursor busy;
        ok = TBackup::BackupTo(TheDatabase(), file, &error);
    }
    ShowInfo(ok ? QStringLiteral("备份操作执行成功!") : error);
}

void TBackupFrm::RestoreClick()
{
    const QString file = TMaintenanceHooks::AskOpenFile(
        this, QStringLiteral("恢复"), FolderOf(BackupFileIn(edtBackDir->text())), BackupFilter);
    // Nothing is restored when no file is picked or the operator declines the confirmation.
    if (file.isEmpty()
        || !MessageLayer().Ask(TMessageLayer::Kind::ConfirmDelete,
                               QStringLiteral("您确定要进行数据恢复操作吗?")))
        return;
    QString error;
    bool ok = false;
    {
        TBusyCursor busy;
        ok = TBackup::RestoreFrom(TheDatabase(), file, &error);
    }
    if (!ok) {
        ShowInfo(error);
        return;
    }
    // The open windows hold what they loaded from the database that is gone: the program
    // starts again on the restored one, as after an upgrade.
    ShowInfo(QStringLiteral("恢复操作执行成功!\r\n软件将重新启动."));
    accept();
    TMaintenanceHooks::Restart();
}

void TBackupFrm::OkClicked()
{
    RBackupPlan plan;
    // Each checked button overwrites TypeId, so the last checked index wins; with none checked
    // TypeId keeps the value RBackupPlan starts with.
    for (int i = 0; i < PlanButtons.size(); ++i)
        if (PlanButtons[i]->isChecked())
            plan.TypeId = i;
    // The folder is stored as typed, blank included, and a blank folder stands for the default
    // one.
    plan.BackDir = edtBackDir->text();
    try {
        plan.Write();
    } catch (const EOpenBuyError &e) {
        ShowInfo(e.Message());
        return;
    }
    accept();
}

void OpenBackupSettings(QWidget *owner)
{
    // Modal and on the stack: the dialog is gone when exec returns.
    TBackupFrm frm(owner);
    frm.exec();
}
