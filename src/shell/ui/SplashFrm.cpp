/*
 * Shows a fixed 386×271 frameless splash, centred on the primary screen, with the picture scaled
 * to the full width at the top and a status line below it. ShowHint sets that line to the given
 * text, or adds a dot to it when the text is empty. It calls repaint, so the new text is drawn
 * before ShowHint returns instead of waiting for the event loop. The window deletes itself when it
 * is closed.
 */
#include "shell/ui/SplashFrm.h"

#include "shell/base/Forms.h"
#include "shell/ui/AppInfo.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TSplashFrm::TSplashFrm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashFrm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(386, 271);
    setFont(ProgramFont());
    setWindowTitle(AppTitle());
    // Without the picture the splash shows only its frame and the status line.
    m_picture.load(QStringLiteral(":/pictures/splash.png"));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashFrm::ShowHint(const QString &text)
{
    if (text.isEmpty())
        m_status += u'.';
    else
        m_status = text;
    repaint();
}

void TSplashFrm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(246, 248, 251));
    if (!m_picture.isNull())
        p.drawPixmap(QRect(0, 0, width(), m_picture.height() * width() / m_picture.width()),
                     m_picture);
    // The text area starts under the scaled picture. For example, a 772×400 picture drawn 386 wide
    // is 400*386/772 = 200 high, so the status line is centred vertically in y 200 to 271.
    const int top = m_picture.isNull() ? 0 : m_picture.height() * width() / m_picture.width();
    p.setPen(QColor(110, 110, 110));
    p.drawText(QRect(12, top, width() - 24, height() - top), Qt::AlignLeft | Qt::AlignVCenter,
               m_status);
    p.setPen(QColor(90, 110, 140));
    // The rectangle is shrunk by one pixel so that its right and bottom lines fall inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
