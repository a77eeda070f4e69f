#pragma once

#include "shell/base/WinFrm.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class TCriteriaPanel;
class TCustomWhere;
class TDataSet;
class TProgressStatus;
class TQuerySet;
class TTitle1Fra;
class TksDBGrid;

// What a view shows: the set, the criteria record 查询 copies into and the query that
// fills the set from it.
struct TCriteriaSource
{
    QObject *Set = nullptr;         // reports progress: a TKsClientDataSet or a TQuerySet
    TDataSet *Data = nullptr;
    TCustomWhere *Where = nullptr;
    std::function<void()> Query;

    // A set with DataSet() and Where(), and the query that fills it (by default the set's
    // Query, then its first row).
    template<class TSet>
    static TCriteriaSource Of(TSet *set, std::function<void()> query = {})
    {
        if (!query)
            query = [set] {
                set->Query();
                set->DataSet()->First();
            };
        return {set, set->DataSet(), set->Where(), std::move(query)};
    }
};

// One view of a criteria window: one result set in its own grid.
struct TCriteriaView
{
    QString Caption;                // in the banner's list when the window has several
    int Layout = 0;                 // the saved layout of its grid
    int PrintGroup = 0;             // 打印: the set as "d0", its criteria as "d1"; 0: none
    bool PrintEmpty = false;        // 打印 also when the grid has no rows
    QStringList Footers;            // fields with a sum footer
    // Column widths in characters (field name, characters) until the operator saves a
    // layout of his own.
    std::vector<std::pair<const char *, int>> Widths;
    bool ClearBeforeCopy = true;    // 查询 empties the criteria record before copying
    int BillKind = -1;              // 详情 and a double click open the row's bill
    QString BillIdField = QStringLiteral("Id");
    std::function<void()> Detail;   // 详情 when it does more than open the row's bill
    // Makes the set when the view is first shown; the window owns what it parents.
    std::function<TCriteriaSource(QObject *owner)> Create;
    // The view's own touches on its new grid: menu entries, colours, selection.
    std::function<void(TksDBGrid &grid)> Setup;
};

struct TCriteriaDecl
{
    QString Name;                   // the component name, also the help topic
    QString Caption;                // the window title
    QString Banner;                 // the title banner; empty: none (finders)
    // A finder: modal, "查询", "打开", "取消", "重置"; 打开 and a double click close it with
    // OK on a row. Otherwise a report window: maximised, "查找", "重置", "打印", "导出",
    // "详情", "功能 ▼".
    bool Finder = false;
    QSize Size = QSize(860, 540);
    // With a caption: the views are offered as radio buttons in a group of that caption
    // beside the criteria, instead of the banner's list.
    QString ViewChooser = QString();
};

// The window every finder and report window declares itself on: the title banner with the
// list of views, the criteria panel, the buttons, one grid per view with its saved layout
// and footers, and a status line that shows how far a long extraction is, with "取消".
// A window places its criteria on Panel(), adds its views and runs Reset.
class TCriteriaFrm : public TWinFrm
{
    Q_OBJECT
public:
    TCriteriaFrm(QWidget *owner, const TCriteriaDecl &decl, TCustomWhere *where);
    ~TCriteriaFrm() override;

    TCriteriaPanel *Panel() const { return m_panel; }
    int AddView(TCriteriaView view);
    void ShowView(int index);
    int CurrentView() const { return m_current; }
    // The grid and result of a view (the current one by default); the view is made first.
    TksDBGrid *Grid(int view = -1);
    TDataSet *Result(int view = -1);
    TCustomWhere *ViewWhere(int view = -1);

    TTitle1Fra *Banner = nullptr;
    QComboBox *cmbViews = nullptr;      // in the banner, with two views or more
    QGroupBox *grpViews = nullptr;      // or the radio group of ViewChooser
    QPushButton *btnQuery;              // "查询" (finders) or "查找"
    QPushButton *btnOpen = nullptr;     // finders
    QPushButton *btnCancel = nullptr;   // finders
    QPushButton *btnReset;
    QPushButton *btnPrint = nullptr;    // report windows
    QPushButton *btnExport = nullptr;
    QPushButton *btnDetail = nullptr;
    QPushButton *btnMenu = nullptr;     // "功能 ▼"
    QPushButton *btnStop;               // "取消" of a running extraction
    TProgressStatus *Status;

    // The controls into the view's criteria record, then its query.
    void QueryClick();
    // The view's query on what its criteria record holds (set by another window), with
    // the window's progress and 取消.
    void Requery(int view);
    void ResetClick();
    // Finders: with rows, closes with OK on the current one.
    void OpenClick();
    void PrintClick();
    void ExportClick();
    // Opens the current row's bill (or does the view's Detail), once the view has rows.
    void DetailClick();

    // Progress of the running query: the bar and "请稍候,正在提取 %d / %d"; pending events
    // run, so that 取消 can stop it.
    void Progress(int count, int position);
    bool Extracting() const { return m_extracting; }

    // A view's own entries in its grid's menu, in the order given, at the top or at the
    // end; an entry without a caption is a separator. Each runs guarded.
    struct TMenuEntry
    {
        QString Caption;
        std::function<void()> Run;
    };
    void AddMenuEntries(TksDBGrid &grid, const QList<TMenuEntry> &entries, bool atTop = true);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct TView
    {
        TCriteriaView Decl;
        TCriteriaSource Source;
        TksDBGrid *Grid = nullptr;
        QPointer<TQuerySet> Loading;    // a set whose loading reports here
    };
    TView &EnsureView(int index);
    int IndexOf(int view) const { return view < 0 ? m_current : view; }
    QPushButton *AddButton(const QString &caption, void (TCriteriaFrm::*slot)());
    void Extract(TView &view);
    void SetExtracting(bool on);
    void RowActivated();

    TCriteriaDecl m_decl;
    TCriteriaPanel *m_panel;
    QStackedWidget *m_pages;
    QList<TView> m_views;
    int m_current = -1;
    bool m_extracting = false;
    bool m_stopRequested = false;
    bool m_closeRequested = false;
    bool m_maximised = false;
    qint64 m_lastEvents = 0;
};
