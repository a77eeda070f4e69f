#pragma once

#include <QString>

#include <exception>
#include <functional>

// The whole text of the global error message for an error's message, with its question.
QString ErrorReportText(const QString &message);
// What the global handler does with an error that escaped: EAbort nothing, others the
// message with the question whether to report it; on 是 the error-report window, or where
// there is none the description on the clipboard.
void HandleException(const std::exception &error);

// Runs a window's action: an error it raises reaches the operator as the global handler
// shows it, a refused right (EAbort) ends it silently. True when the action ran to its end.
// Every action slot of a window runs through here, so that no slot catches on its own and
// no error escapes into the event loop.
bool RunGuarded(const std::function<void()> &action);

// A slot for connect that runs the action guarded.
template<class F>
auto Guarded(F action)
{
    return [action = std::move(action)]() { RunGuarded(action); };
}
