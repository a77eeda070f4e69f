#pragma once

#include "shell/base/ADlgFrm.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "备份设置与恢复": the automatic-backup plan and its folder (stored with OK), a backup on
// demand and a restore.
class TBackupFrm : public TADlgFrm
{
    Q_OBJECT
public:
    explicit TBackupFrm(QWidget *parent = nullptr);

    QList<QRadioButton *> PlanButtons;      // 不备份, 每次系统退出时备份, 每周星期一备份, 每月一号备份
    QLineEdit *edtBackDir;
    QPushButton *btnBrowse;
    QPushButton *btnBackup;
    QPushButton *btnRestore;

    void BackupClick();
    void RestoreClick();

protected:
    void OkClicked() override;
};

// Opens the window after the right check (10005).
void OpenBackupSettings(QWidget *owner);
