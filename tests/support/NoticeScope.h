#pragma once

#include "data/Notices.h"

#include <QStringList>

// Collects what the data layer reports (Notices.h) for the lifetime of the object.
class TNoticeScope
{
public:
    TNoticeScope() : m_previous(SetNoticeSink([this](const QString &text) { Texts << text; })) {}
    ~TNoticeScope() { SetNoticeSink(std::move(m_previous)); }
    TNoticeScope(const TNoticeScope &) = delete;
    TNoticeScope &operator=(const TNoticeScope &) = delete;

    QStringList Texts;

private:
    TNoticeSink m_previous;
};
