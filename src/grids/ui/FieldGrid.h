#pragma once

#include <QString>

#include <functional>

class QGridLayout;
class QLabel;
class QWidget;

// Places a control with its caption at a cell of a grid of caption-control pairs (columns
// count pairs, span too), as the header of a bill window and the criteria of a search
// window lay them out. With browse, a "..." button beside the control (named after it with
// "Btn") calls it through the action guard. An empty caption places the control alone.
// Returns the caption; *cell receives the widget placed for the control.
QLabel *PlaceField(QGridLayout *grid, int row, int column, const QString &caption,
                   QWidget *control, std::function<void()> browse = {}, int span = 1,
                   QWidget **cell = nullptr);
