/*
 * Tells an operation's refusal in one form. An accepted result shows nothing, an outdated record
 * asks whether to reload, and any other non-empty text shows one box. Only a reload the operator
 * agrees to returns true.
 */
#include "shell/base/Refusal.h"

bool AskReload(const QString &text, const QString &what)
{
    return Confirm(QStringLiteral("\n%1\r\n\r\n是否现在重新读取%2? (您所做的修改将被放弃)")
                       .arg(text, what));
}

bool TellRefusal(const TResult &refused, const QString &what, TMessageLayer::Kind kind)
{
    if (refused.Ok)
        return false;
    if (refused.Outdated)
        return AskReload(refused.Text, what);
    if (refused.Text.isEmpty())
        return false;
    if (kind == TMessageLayer::Kind::Info)
        ShowInfo(refused.Text);
    else
        MessageLayer().Show(kind, refused.Text);
    return false;
}
