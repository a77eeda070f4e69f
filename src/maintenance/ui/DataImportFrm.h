#pragma once

#include "maintenance/Workbook.h"
#include "shell/base/aFrm.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTableWidget;
class TImporter;
class TksDBGrid;

// "导入": the wizard that imports a workbook's sheet into a master table through its importer.
// Pages: the file, the sheet, the mapping of source columns onto the table's fields
// ("指定对应关系"), and the prepared rows to check, correct and confirm. Nothing reaches the
// database before "确定", and then every row or none.
class TDataImportFrm : public TaFrm
{
    Q_OBJECT
public:
    TDataImportFrm(QWidget *parent, TImporter &importer);
    ~TDataImportFrm() override;

    enum TPage { FilePage, SheetPage, MappingPage, ConfirmPage };
    int CurrentPage() const;

    // File page.
    QLineEdit *edtTemplate;
    QPushButton *btnOpenTemplate;
    QLineEdit *edtSource;
    QPushButton *btnBrowse;
    // Sheet page.
    QComboBox *cbSheet;
    QTableView *grdSheet;
    // Mapping page: one row per target, the source column chosen in column 1.
    QTableWidget *lstMapping;
    // Confirmation page.
    TksDBGrid *grdRows;

    // The buttons of the page shown: "上一步", "下一步" / "确定", "取消".
    QPushButton *btnBack;
    QPushButton *btnNext;
    QPushButton *btnCancel;
    // What runs (reading, preparing, saving) and how far it is; shown while it runs.
    QLabel *lblWork;
    QProgressBar *pbWork;
    // Whether a sheet is being read or rows prepared or saved.
    bool Working() const { return m_working; }

    // While work runs, 取消 (or closing the window) asks it to stop instead.
    void reject() override;

    void NextClick();
    void BackClick();
    void OpenTemplateClick();
    void DeleteRowsClick();
    // The source column chosen for a target row of the mapping ("" for none).
    void SetMapping(int target, const QString &title);
    QString Mapping(int target) const;

private:
    class TWork;
    void SetWorking(bool on, const QString &what);
    // Shows how far the work is; false when 取消 asked it to stop.
    bool Progress(qint64 done, qint64 total);
    void ShowPage(TPage page);
    bool OpenSource();
    bool LoadSheet(int index);
    void BuildMapping();
    bool PrepareRows();
    bool SaveRows();

    TImporter &m_importer;
    QStackedWidget *m_pages;
    std::unique_ptr<TWorkbook> m_book;
    TSheet m_sheet;
    class TSheetModel *m_sheetModel;
    bool m_working = false;
    bool m_stopRequested = false;
    qint64 m_lastEvents = 0;
};

// Runs the wizard for a list's import kind; true when rows were imported.
bool RunImportWizard(QWidget *owner, const QString &kind);
// Where the template workbook of an importer is written: the program's data folder.
QString TemplatePath(const TImporter &importer);
