#pragma once

#include <QString>

#include <xlsxwriter.h>

// A workbook of one sheet written with libxlsxwriter beside its target and put in the
// target's place only when it is complete. The library does not report failed writes of its
// own temporary files (a full temporary directory gives a truncated workbook and "no error"),
// so the finished workbook is read back before it replaces anything. Every failure raises
// EOpenBuyError naming the target; the target then stays as it was.
class TXlsxBook
{
public:
    explicit TXlsxBook(const QString &path);
    ~TXlsxBook();
    TXlsxBook(const TXlsxBook &) = delete;
    TXlsxBook &operator=(const TXlsxBook &) = delete;

    lxw_workbook *Book() const { return m_book; }
    lxw_worksheet *Sheet() const { return m_sheet; }
    void Check(lxw_error error) const;
    void Commit();

private:
    QString m_path;
    QString m_temp;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
};
