/*
 * Turns exceptions from an action into the error prompt: RunGuarded calls the action, passes any
 * caught std::exception to HandleException and returns whether the action ran through.
 */
#include "shell/base/ActionGuard.h"

#include "data/Exceptions.h"
#include "data/Messages.h"
#include "shell/base/Mall.h"

#include <QClipboard>
#include <QGuiApplication>

QString ErrorReportText(const QString &message)
{
    return QStringLiteral("\r\n非常抱歉,系统遇到如下异常:\r\n\r\n") + message
         + QStringLiteral("\r\n\r\n请参考相关异常说明,如果有必要点击\"是\"将此问题"
                          "发送到我们的网站上!");
}

void HandleException(const std::exception &error)
{
    // EAbort is silent. The text comes from EOpenBuyError::Message when available, otherwise from
    // what(), and declining the prompt ends handling here.
    if (dynamic_cast<const EAbort *>(&error))
        return;
    const auto *own = dynamic_cast<const EOpenBuyError *>(&error);
    const QString message = own ? own->Message() : QString::fromUtf8(error.what());
    if (!Confirm(ErrorReportText(message)))
        return;
    // With an error-report window installed the operator sends the problem on; without
    // one the description is at hand to be passed on.
    if (TheMall().Has(WindowIds::ErrorReport)) {
        TheMall().Open(WindowIds::ErrorReport);
        return;
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(message);
    ShowInfo(QStringLiteral("异常说明已复制到剪贴板, 请粘贴到邮件中发送给系统管理员."));
}

bool RunGuarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const std::exception &error) {
        HandleException(error);
    }
    return false;
}
