/*
 * Places a caption and a control where each logical column takes two grid columns, caption then
 * control. With browse, the control is wrapped beside a "..." button.
 */
#include "grids/ui/FieldGrid.h"

#include "shell/base/ActionGuard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QLabel *PlaceField(QGridLayout *grid, int row, int column, const QString &caption,
                   QWidget *control, std::function<void()> browse, int span, QWidget **cell)
{
    QWidget *owner = grid->parentWidget();
    QLabel *label = nullptr;
    if (!caption.isEmpty()) {
        label = new QLabel(caption, owner);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The buddy lets the caption's mnemonic focus the control.
        label->setBuddy(control);
        grid->addWidget(label, row, column * 2);
    }
    QWidget *placed = control;
    if (browse) {
        placed = new QWidget(owner);
        auto *box = new QHBoxLayout(placed);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(1);
        control->setParent(placed);
        box->addWidget(control, 1);
        auto *button = new QToolButton(placed);
        button->setObjectName(control->objectName() + QStringLiteral("Btn"));
        button->setText(QStringLiteral("..."));
        button->setFixedWidth(22);
        box->addWidget(button);
        QObject::connect(button, &QToolButton::clicked, control, Guarded(std::move(browse)));
    }
    // The control spans span * 2 - 1 grid columns, covering the caption columns inside its span.
    // For example, column 1 with span 2 puts the caption at 2 and the control over 3 to 5. Only
    // control columns stretch.
    grid->addWidget(placed, row, column * 2 + 1, 1, span * 2 - 1);
    grid->setColumnStretch(column * 2 + 1, 1);
    if (cell)
        *cell = placed;
    return label;
}
