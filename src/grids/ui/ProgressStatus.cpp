/*
 * A framed status bar. Its label stretches, and its fixed-width progress bar is hidden until
 * DoProgress reports work in progress.
 */
#include "grids/ui/ProgressStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

TProgressStatus::TProgressStatus(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    m_label = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setFixedWidth(200);
    m_bar->setMaximumHeight(14);
    m_bar->setTextVisible(false);
    m_bar->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_bar);
}

void TProgressStatus::DoProgress(int count, int position)
{
    // Equal values, 0 and 0 included, mean done: the bar is reset and hidden.
    if (count == position) {
        m_bar->setValue(0);
        m_bar->hide();
        return;
    }
    if (count > 0) {
        m_bar->setMaximum(count);
        m_bar->setValue(position);
    } else {
        // A 0..0 range makes QProgressBar show a busy indicator instead of a fraction.
        m_bar->setRange(0, 0);
    }
    m_bar->show();
}

void TProgressStatus::AddWidget(QWidget *widget)
{
    // Added after the bar in the horizontal layout, so it ends up at the right end.
    widget->setParent(this);
    layout()->addWidget(widget);
}
