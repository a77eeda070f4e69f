#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

// The status panel at the bottom of list and report windows: a text on the left and a
// progress bar on the right, hidden until a long operation reports how far it is.
class TProgressStatus : public QFrame
{
    Q_OBJECT
public:
    explicit TProgressStatus(QWidget *parent = nullptr);

    QLabel *Label() const { return m_label; }
    QProgressBar *Bar() const { return m_bar; }
    // Position == Count hides the bar; otherwise it shows how far the work is (a Count of
    // 0 or less: rows read of an unknown number, the bar only moves).
    void DoProgress(int count, int position);
    // A control at the right end, beside the bar (a window's 取消).
    void AddWidget(QWidget *widget);

private:
    QLabel *m_label;
    QProgressBar *m_bar;
};
