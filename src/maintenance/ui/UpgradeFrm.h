#pragma once

#include "shell/base/aFrm.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TUpgradeSet;

// "数据升级": carries the data of an older release into this database by running that
// release's script, then starts the program again. Its hidden tab "编写" is the script editor
// ("升级配置"), opened from the button "设置" that the third double-click on the picture shows.
class TUpgradeFrm : public TaFrm
{
    Q_OBJECT
public:
    enum class TMode { Upgrade, Editor };
    TUpgradeFrm(QWidget *parent, TMode mode, const QString &version = QString());
    ~TUpgradeFrm() override;

    TUpgradeSet &Scripts() const { return *m_scripts; }

    // "升级" tab.
    QComboBox *cbVersion;
    QLabel *imgPicture;
    QPushButton *btnSettings;
    QPushButton *btnUpgrade;
    QProgressBar *pbLines;
    // "编写" tab.
    QListWidget *lstVersions;
    QPlainTextEdit *memScript;
    QPushButton *btnAdd;
    QPushButton *btnRename;
    QPushButton *btnDelete;
    QPushButton *btnTest;
    QPushButton *btnSave;

    void PictureDoubleClicked();
    void UpgradeClick();
    void SettingsClick();
    void AddClick();
    void RenameClick();
    void DeleteClick();
    void TestClick();
    void SaveClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillLists();
    void ChooseVersion(int row);
    void KeepScript();
    bool RunScript(const QString &script);
    void UpdateStates();

    TMode m_mode;
    TUpgradeSet *m_scripts;
    QTabWidget *m_tabs;
    int m_pictureClicks = 0;
    int m_current = -1;         // the row of lstVersions whose script the text box shows
};

// The File menu's "从旧版本升级": only sa.
void OpenUpgrade(QWidget *owner);
// The script editor on a version (the first when empty); true when the scripts were saved.
bool OpenScriptEditor(QWidget *owner, const QString &version = QString());
