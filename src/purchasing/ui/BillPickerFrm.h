#pragma once

#include "shell/base/aFrm.h"

#include <QList>

#include <functional>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;
class TDataSet;
class TWareList;
class TWarecataTree;
class TksDBGrid;
class TksEdit;
struct RWare;
struct RWareCata;

// One mode of a bill picker: what it lists and what a picked row gives the bill.
struct TPickerMode
{
    QString Caption;                // its radio button ("订单到货"); a one-mode picker has none
    int Layout = 0;                 // the saved layout of its grid
    // Whether the mode can be used yet (order and plan lines once those documents exist).
    bool Enabled = true;
    // Makes the mode's set when it is first chosen; the picker owns what it parents.
    std::function<TDataSet *(QObject *owner)> Create;
    // The bar under the grid, made with it ("供应商", "状态", "刷新" …); none when unset.
    std::function<QWidget *(QWidget *page)> Bar;
    // Every time the mode is chosen: a refresh when the bill's supplier changed meanwhile.
    std::function<void()> Activate;
    // The category chosen in the tree filters the mode's list; unset: the tree is not used.
    std::function<void(const RWareCata &cata)> FilterCategory;
    // Hands the current row to the bill window (called only when the list has a row).
    std::function<void()> Take;
    // The mode's own touches on its new grid: widths, menu entries.
    std::function<void(TksDBGrid &grid)> Setup;
    // What the search edit's text does to the mode's list; unset: the grid's quick filter
    // over every text column.
    std::function<void(const QString &text)> Search;
};

struct TPickerDecl
{
    QString Name;                           // the component name
    QString Title = QStringLiteral("选择");
    bool CategoryTree = true;               // the goods category tree on the left
    // "选入" under the grid, and the window hides after every pick (payments); otherwise the
    // check box "自动隐藏", kept in the settings store, decides.
    bool TakeButton = false;
};

// The picker of a bill window: one grid per mode, created on first use, with the mode's own
// bar under it; the search edit, "..." (filter dialog) and "其它 ▼" (the grid's menu) work on
// the current mode's grid, the category tree filters it. Enter or a double click hands the
// current row to the bill window. Stays on top; not modal.
class TBillPickerFrm : public TaFrm
{
    Q_OBJECT
public:
    TBillPickerFrm(QWidget *owner, const TPickerDecl &decl);
    ~TBillPickerFrm() override;

    // A kind declares its modes in order, then calls SetMode.
    int AddMode(TPickerMode mode);
    // Switches to a mode; one that cannot be used falls back to the first that can.
    void SetMode(int mode);
    int Mode() const { return m_mode; }
    bool ModeAvailable(int mode) const;
    QRadioButton *ModeButton(int mode) const;

    // The bill window's supplier and department: the criteria of the modes' lists.
    void SetSupplier(int id, const QString &name);
    void SetDept(int id);
    int SupplierId() const { return m_supplierId; }
    QString SupplierName() const { return m_supplierName; }
    int DeptId() const { return m_deptId; }

    // Hands the current row of the current grid to the bill window; then the picker hides
    // when it always does ("选入") or when "自动隐藏" is checked.
    void TakeCurrent();
    TksDBGrid *CurrentGrid() const;
    // Shown at the bottom of the screen, 150 pixels right of the bill window's left edge.
    void ShowBeside(QWidget *billWindow);

    TksEdit *edtSearch;             // "搜索(&L)"
    QToolButton *btnFilter;         // "..."
    QToolButton *btnOther;          // "其它 ▼"
    TWarecataTree *TreeView1 = nullptr;
    QCheckBox *chkAutoHide = nullptr;   // "自动隐藏"
    QPushButton *btnTake = nullptr;     // "选入"

protected:
    // The goods page every bill picker has: every goods item, filtered by the category
    // tree; a picked row goes to take. The list is made in *wares on first use.
    TPickerMode GoodsMode(TWareList **wares, std::function<void(const RWare &)> take);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TModeSlot
    {
        TPickerMode Decl;
        QRadioButton *Button = nullptr;
        QWidget *Page = nullptr;
        TksDBGrid *Grid = nullptr;
        TDataSet *Data = nullptr;
    };
    QHBoxLayout *CreateTopBar();
    void ApplySearch();
    TksDBGrid *EnsureGrid(int mode);
    void CategoryChanged(const RWareCata &cata);

    TPickerDecl m_decl;
    QHBoxLayout *m_modeBar = nullptr;
    QList<TModeSlot> m_modes;
    QStackedWidget *m_pages = nullptr;
    int m_mode = -1;
    int m_supplierId = 0;
    int m_deptId = 0;
    QString m_supplierName;
};
