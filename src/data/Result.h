#pragma once

#include <QString>

// The outcome of a class-level operation (save, delete, audit): whether it was done and,
// when not, the text the window shows (empty: the refusal is silent). Core code never
// shows a message itself.
struct TResult
{
    bool Ok = true;
    QString Text;
    // Refused because the stored record changed since it was read (another workstation saved,
    // audited or deleted it): the window offers to read it again.
    bool Outdated = false;

    static TResult Done() { return {}; }
    static TResult Fail(const QString &text) { return {false, text}; }
    static TResult Stale(const QString &text) { return {false, text, true}; }
    explicit operator bool() const { return Ok; }
};
