/*
 * Lays out a list window as one borderless column: the title banner, the grid taking all spare
 * height, and the progress status panel. Progress reports and popup requests pass straight through
 * to that panel and to the grid.
 */
#include "grids/ui/TblFrm.h"

#include "grids/ui/DBGrid.h"
#include "grids/ui/ProgressStatus.h"
#include "grids/ui/Title1Fra.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

TTblFrm::TTblFrm(QWidget *parent, const QString &name) : TWinFrm(parent, name)
{
    m_title = new TTitle1Fra(this);
    m_grid = new TDBGrid(this);
    auto *status = new TProgressStatus(this);
    m_status = status->Label();
    m_progress = status->Bar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    m_statusPanel = status;
}

void TTblFrm::DoProgress(int count, int position)
{
    m_statusPanel->DoProgress(count, position);
}

void TTblFrm::PopupMenu(QWidget *control)
{
    m_grid->PopupButtonClick(control);
}

void TTblFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    // The maximised flag is added to the current state bits rather than replacing them, so the
    // other state flags stay set.
    if (!isMaximized())
        setWindowState(windowState() | Qt::WindowMaximized);
}
