#pragma once

#include "data/Messages.h"

// The message layer of the running program: real message boxes with the system's captions.
class TMessageBoxes : public TMessageLayer
{
public:
    // caption: the title of every box (the application title); empty: "系统提示".
    explicit TMessageBoxes(const QString &caption = QString());
    void Show(Kind kind, const QString &text) override;
    bool Ask(Kind kind, const QString &text) override;
    TAnswer AskYesNoCancel(const QString &text) override;
    bool Input(const QString &caption, const QString &prompt, QString &value) override;
    int Choose(const QString &text, const QStringList &buttons) override;

private:
    QString m_caption;
};

// Installs TMessageBoxes as the process's message layer, and boxes for the data layer's
// notices.
void InstallMessageBoxes(const QString &caption = QString());
