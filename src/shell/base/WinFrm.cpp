#include "shell/base/WinFrm.h"

// A window of the dialog type, so that the window manager keeps it above its owner (the
// main window): a plain top-level window would fall behind the main window at its first
// click, out of reach. It keeps the buttons of a normal window.
TWinFrm::TWinFrm(QWidget *parent, const QString &name)
    : TaFrm(parent, name,
            Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
