/*
 * Shows the program's message-layer requests as modal Qt boxes. Each method builds or calls a
 * QMessageBox or QInputDialog, gives it an owner window through Owner(), and turns the button
 * pressed into the layer's answer. The caption given at construction titles every box except
 * Input's, which takes its own. InstallMessageBoxes registers one instance as the process's
 * message layer and sends the data layer's unrequested notices to information boxes.
 */
#include "data/ui/MessageBoxes.h"

#include "data/Notices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The window a box belongs to: the active one, but never the splash. The splash closes when
// another window shows (it stays on top), and a box that belonged to it would be hidden with
// it while the program waits for its answer.
QWidget *Owner()
{
    QWidget *active = QApplication::activeWindow();
    // activeWindow() can also be null when no window of the application has focus. The box then
    // has no owner, the same as in the splash case.
    if (active && active->windowType() == Qt::SplashScreen)
        return nullptr;
    return active;
}
} // namespace

TMessageBoxes::TMessageBoxes(const QString &caption)
    : m_caption(caption.isEmpty() ? QStringLiteral("系统提示") : caption)
{
}

void TMessageBoxes::Show(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Warning:
        QMessageBox::warning(Owner(), m_caption, text);
        break;
    case Kind::Error:
        QMessageBox::critical(Owner(), m_caption, text);
        break;
    // Any kind other than Warning and Error shows as an information box, including kinds that are
    // meant for Ask.
    default:
        QMessageBox::information(Owner(), m_caption, text);
        break;
    }
}

bool TMessageBoxes::Ask(Kind kind, const QString &text)
{
    // A delete confirmation gets OK/Cancel on a warning icon. Every other kind is a yes/no
    // question.
    if (kind == Kind::ConfirmDelete) {
        QMessageBox box(QMessageBox::Warning, m_caption, text,
                        QMessageBox::Ok | QMessageBox::Cancel, Owner());
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        // Cancel is the default, so pressing Enter without reading does not confirm a deletion.
        box.setDefaultButton(QMessageBox::Cancel);
        // Every result other than Ok counts as no, including closing the box.
        return box.exec() == QMessageBox::Ok;
    }
    QMessageBox box(QMessageBox::Question, m_caption, text, QMessageBox::Yes | QMessageBox::No,
                    Owner());
    // The "&Y" and "&N" parts give the buttons Alt+Y and Alt+N shortcuts.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    return box.exec() == QMessageBox::Yes;
}

TAnswer TMessageBoxes::AskYesNoCancel(const QString &text)
{
    QMessageBox box(QMessageBox::Question, m_caption, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Owner());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TAnswer::Yes;
    case QMessageBox::No:
        return TAnswer::No;
    // Cancel and any other way of closing the box, such as Escape or the title bar, both give
    // TAnswer::Cancel.
    default:
        return TAnswer::Cancel;
    }
}

bool TMessageBoxes::Input(const QString &caption, const QString &prompt, QString &value)
{
    // The dialog opens with the current value. The value is replaced only when the user accepts;
    // on cancel it is left as it was and the method returns false.
    bool ok = false;
    const QString text = QInputDialog::getText(Owner(), caption, prompt, QLineEdit::Normal,
                                               value, &ok);
    if (ok)
        value = text;
    return ok;
}

int TMessageBoxes::Choose(const QString &text, const QStringList &buttons)
{
    // The box starts with no standard buttons; the caller's captions are added below it as the
    // only choices.
    QMessageBox box(QMessageBox::Information, m_caption, text, QMessageBox::NoButton, Owner());
    // Makes the text selectable, so the user can copy it, for example a long error text.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added << box.addButton(caption, QMessageBox::AcceptRole);
    if (!added.isEmpty()) {
        box.setDefaultButton(static_cast<QPushButton *>(added.first()));
        // Escape presses the last button, so Escape returns buttons.size() - 1, and Enter chooses
        // the first button.
        box.setEscapeButton(added.last());
    }
    box.exec();
    // Returns the 0-based position in buttons. A pressed button that is not one of those added
    // gives -1.
    return int(added.indexOf(box.clickedButton()));
}

void InstallMessageBoxes(const QString &caption)
{
    // The layer is handed over as a unique_ptr, so the registry owns the boxes object from here
    // on.
    SetMessageLayer(std::make_unique<TMessageBoxes>(caption));
    // What the data layer reports of its own accord shows as an information box.
    SetNoticeSink([](const QString &text) { ShowInfo(text); });
}
