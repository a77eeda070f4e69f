/*
 * Delivers every event through QApplication; once activated, a std::exception escaping delivery
 * goes to HandleException and the event reports false.
 */
#include "shell/ui/PubApplication.h"

TPubApplication::TPubApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TPubApplication::notify(QObject *receiver, QEvent *event)
{
    if (!m_active)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        HandleException(error);
    }
    return false;
}
