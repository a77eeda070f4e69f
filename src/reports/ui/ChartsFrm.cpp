/*
 * Gives a chart window of two tab pages for a data set that the caller sets. The constructor
 * builds each page through MakePage: a bar of field lists, an analyse button and a print menu
 * above a chart. SetDataSet refills the lists from the set's field types and must come first; with
 * no set, or empty lists, Analyse1 and Analyse2 return after clearing their chart. Each Analyse
 * method reads the chosen fields row by row into chart points and hands them to its chart. m_data
 * is a QPointer, so a data set destroyed after SetDataSet reads as null, not as a dangling
 * pointer.
 */
#include "reports/ui/ChartsFrm.h"

#include "reports/ui/ChartView.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "shell/base/ActionGuard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
bool IsNumberOrDate(const TField *f)
{
    // These five types can be plotted on an axis; they feed X坐标, Y坐标 and the value list of page 2.
    switch (f->DataType()) {
    case TFieldType::Integer:
    case TFieldType::LargeInt:
    case TFieldType::Float:
    case TFieldType::Currency:
    case TFieldType::DateTime:
        return true;
    default:
        return false;
    }
}

// A value on an axis: dates as days, so that they space out as time does.
double AxisValue(const TField *f, const QVariant &value)
{
    // Julian day numbers make two dates a week apart lie 7 units apart; an invalid date falls to
    // 0.
    if (f->DataType() == TFieldType::DateTime) {
        const QDateTime at = value.toDateTime();
        return at.isValid() ? double(at.date().toJulianDay()) : 0.0;
    }
    return value.toDouble();
}

TField *Chosen(const QComboBox *list, TDataSet *data)
{
    // Gives nullptr when there is no set or nothing is chosen; otherwise whatever FieldByName
    // returns for the field name kept as the entry's data.
    if (!data || list->currentIndex() < 0)
        return nullptr;
    return data->FieldByName(list->currentData().toString());
}

// "功能▼" with its one entry "打印".
QPushButton *MenuButton(QWidget *parent, TChartView *chart)
{
    auto *button = new QPushButton(QStringLiteral("功能▼"), parent);
    // The menu is parented to the button, and the button is the connection's context, so menu and
    // connection go away with the page.
    auto *menu = new QMenu(button);
    QObject::connect(menu->addAction(QStringLiteral("打印")), &QAction::triggered, button,
                     Guarded([chart] { chart->Print(); }));
    button->setMenu(menu);
    return button;
}
} // namespace

TChartsFrm::TChartsFrm(QWidget *owner) : TWinFrm(owner, QStringLiteral("ChartsFrm"))
{
    setWindowTitle(QStringLiteral("图表分析"));
    setAttribute(Qt::WA_DeleteOnClose);
    PageControl1 = new QTabWidget(this);
    XComboBox1 = new QComboBox(this);
    YComboBox1 = new QComboBox(this);
    cbSeries1 = new QComboBox(this);
    // The order of these entries is the index Analyse1 uses to pick kind and colour.
    cbSeries1->addItems({QStringLiteral("柱形图"), QStringLiteral("线形图"),
                         QStringLiteral("面积图")});
    btnAnalyse1 = new QPushButton(QStringLiteral("分析"), this);
    Chart1 = new TChartView(this);
    PageControl1->addTab(MakePage(QStringLiteral("图表分析"), XComboBox1,
                                  QStringLiteral("X坐标"), YComboBox1, QStringLiteral("Y坐标"),
                                  cbSeries1, btnAnalyse1, Chart1),
                         QStringLiteral("图表分析"));
    cbXLabel2 = new QComboBox(this);
    cbYValue2 = new QComboBox(this);
    btnAnalyse2 = new QPushButton(QStringLiteral("分析"), this);
    Chart2 = new TChartView(this);
    // Page 2 shows each bar's value above it; page 1 does not.
    Chart2->SetMarksVisible(true);
    PageControl1->addTab(MakePage(QStringLiteral("柱形分析"), cbXLabel2,
                                  QStringLiteral("X标签"), cbYValue2, QStringLiteral("Y坐标"),
                                  nullptr, btnAnalyse2, Chart2),
                         QStringLiteral("柱形分析"));
    // Keeps the lists wide enough for about ten characters even while they are empty.
    for (QComboBox *list : {XComboBox1, YComboBox1, cbXLabel2, cbYValue2})
        list->setMinimumContentsLength(10);
    connect(btnAnalyse1, &QPushButton::clicked, this, Guarded([this] { Analyse1(); }));
    connect(btnAnalyse2, &QPushButton::clicked, this, Guarded([this] { Analyse2(); }));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    resize(760, 520);
}

QWidget *TChartsFrm::MakePage(const QString &caption, QComboBox *first,
                              const QString &firstCaption, QComboBox *second,
                              const QString &secondCaption, QComboBox *third,
                              QPushButton *analyse, TChartView *chart)
{
    // Widgets created with this window as parent move into the page once the page's layout takes
    // them.
    auto *page = new QWidget(this);
    page->setObjectName(caption);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(firstCaption, page));
    bar->addWidget(first);
    bar->addWidget(new QLabel(secondCaption, page));
    bar->addWidget(second);
    // Page 2 passes no third list, so it gets no 样式 label.
    if (third) {
        bar->addWidget(new QLabel(QStringLiteral("样式"), page));
        bar->addWidget(third);
    }
    bar->addWidget(analyse);
    bar->addWidget(MenuButton(page, chart));
    bar->addStretch();
    auto *box = new QVBoxLayout(page);
    box->addLayout(bar);
    // Stretch 1 gives the chart all the height the button bar leaves.
    box->addWidget(chart, 1);
    return page;
}

void TChartsFrm::SetDataSet(TDataSet *data)
{
    m_data = data;
    // Cleared first, so a null set leaves all four lists empty.
    for (QComboBox *list : {XComboBox1, YComboBox1, cbXLabel2, cbYValue2})
        list->clear();
    if (!data)
        return;
    for (const TField *f : data->Fields()) {
        if (IsNumberOrDate(f)) {
            XComboBox1->addItem(f->Label(), f->FieldName);
            YComboBox1->addItem(f->Label(), f->FieldName);
            cbYValue2->addItem(f->Label(), f->FieldName);
        } else if (f->IsString()) {
            cbXLabel2->addItem(f->Label(), f->FieldName);
        }
    }
    for (QComboBox *list : {XComboBox1, YComboBox1, cbXLabel2, cbYValue2})
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void TChartsFrm::ShowPage(int index)
{
    // The tabs are hidden even when the index is out of range; the current page then stays as it
    // was.
    PageControl1->tabBar()->hide();
    if (index >= 0 && index < PageControl1->count())
        PageControl1->setCurrentIndex(index);
}

void TChartsFrm::Analyse1()
{
    Chart1->Clear();
    const TField *x = Chosen(XComboBox1, m_data);
    const TField *y = Chosen(YComboBox1, m_data);
    // Chosen returns nullptr without a set, so m_data is only read once both fields exist.
    if (!x || !y || !m_data->Active())
        return;
    QList<TChartView::TPoint> points;
    for (int row = 0; row < m_data->RecordCount(); ++row) {
        const QVariant xv = m_data->ValueAt(row, x->Index());
        // The label is the X value's display text, so dates show as dates while X holds day
        // numbers.
        points.append({AxisValue(x, xv), m_data->ValueAt(row, y->Index()).toDouble(),
                       x->DisplayText(xv)});
    }
    // A stable sort keeps rows with equal X in row order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto &a, const auto &b) { return a.X < b.X; });
    static const std::pair<TChartView::TKind, QColor> kinds[] = {
        {TChartView::Bars, Qt::red}, {TChartView::Line, Qt::green},
        {TChartView::Area, Qt::yellow}};
    // An index of -1 (nothing chosen) is clamped to 0 and gives red bars.
    const auto &[kind, color] = kinds[std::clamp(cbSeries1->currentIndex(), 0, 2)];
    Chart1->SetSeries(kind, color, points);
}

void TChartsFrm::Analyse2()
{
    Chart2->Clear();
    const TField *label = Chosen(cbXLabel2, m_data);
    const TField *y = Chosen(cbYValue2, m_data);
    // The label field is optional; without one the bars carry empty labels.
    if (!y || !m_data->Active())
        return;
    QList<TChartView::TPoint> points;
    const int rows = m_data->RecordCount();
    for (int row = 0; row < rows; ++row)
        points.append({double(row + 1), m_data->ValueAt(row, y->Index()).toDouble(),
                       label ? label->DisplayText(m_data->ValueAt(row, label->Index()))
                             : QString()});
    // With 3 rows the axis runs from 0.5 to 3.5, so each bar sits centred in a slot one unit wide.
    Chart2->SetBottomRange(0.5, rows + 0.5);
    Chart2->SetSeries(TChartView::Bars, Qt::red, points);
}
