#pragma once

#include <QString>

// The outcome of a class-level operation (save, delete, audit): whether it was done and,
// when not, the text the window shows (empty: the refusal is silent). Core code never
// shows a message itself.
struct TResult
{
    bool Ok = true;
    QString Text;

    static TResult Done() { return {}; }
    static TResult Fail(const QString &text) { return {false, text}; }
    explicit operator bool() const { return Ok; }
};
