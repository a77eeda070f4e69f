#pragma once

#include "shell/base/WinFrm.h"

#include <QPointer>

class QComboBox;
class QPushButton;
class QTabWidget;
class TChartView;
class TDataSet;

// The chart window "图表分析": draws the rows of a result it is given (it does not own it).
// Page "图表分析": one series of the chosen kind (柱形图 red, 线形图 green, 面积图 yellow)
// with X and Y taken from two numeric or date fields, X ascending. Page "柱形分析": one red
// bar per row, labelled with a text field, its value shown. Frees itself when closed.
class TChartsFrm : public TWinFrm
{
    Q_OBJECT
public:
    explicit TChartsFrm(QWidget *owner = nullptr);

    // Fills the lists from the set's fields: numbers and dates as X坐标 and Y坐标, texts as
    // X标签; the first entry of each list is chosen.
    void SetDataSet(TDataSet *data);
    // Shows the page of that index (0 图表分析, 1 柱形分析) with the page tabs hidden.
    void ShowPage(int index);

    void Analyse1();
    void Analyse2();

    QTabWidget *PageControl1;
    QComboBox *XComboBox1, *YComboBox1, *cbSeries1;
    QComboBox *cbXLabel2, *cbYValue2;
    QPushButton *btnAnalyse1, *btnAnalyse2;
    TChartView *Chart1, *Chart2;

private:
    QWidget *MakePage(const QString &caption, QComboBox *first, const QString &firstCaption,
                      QComboBox *second, const QString &secondCaption, QComboBox *third,
                      QPushButton *analyse, TChartView *chart);

    QPointer<TDataSet> m_data;
};
