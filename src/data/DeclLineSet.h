#pragma once

#include "data/KsClientDataSet.h"
#include "data/TableDecl.h"

#include <QList>

// The editable lines of a bill whose line columns are declared once (TRecordDecl): the
// fields come from the declaration, in its order and with its captions, and the lines go
// in and out as records through it.
template<class R>
class TDeclLineSet : public TKsClientDataSet
{
public:
    explicit TDeclLineSet(const TRecordDecl<R> &decl) : m_reader(decl.AddFields(*this))
    {
        CreateDataSet();
    }

    // Posts a pending edit and returns every row in order; the cursor stays where it was.
    QList<R> AsDatas() const
    {
        QList<R> lines;
        if (!m_data->Active())
            return lines;
        m_data->CheckBrowseMode();
        const TBookmark mark = m_data->GetBookmark();
        m_data->DisableControls();
        lines.reserve(m_data->RecordCount());
        for (m_data->First(); !m_data->Eof(); m_data->Next())
            lines.append(m_reader.Record());
        if (m_data->BookmarkValid(mark))
            m_data->GotoBookmark(mark);
        m_data->EnableControls();
        return lines;
    }
    // Replaces all rows by the lines given, each posted; Filled follows once at the end.
    void SetAsDatas(const QList<R> &lines)
    {
        m_filling = true;
        m_data->DisableControls();
        m_data->EmptyDataSet();
        for (const R &l : lines) {
            m_data->Append();
            m_reader.Write(l);
            m_data->Post();
        }
        m_data->First();
        m_data->EnableControls();
        m_filling = false;
        Filled();
    }

    // Appends one line, posted, and leaves the cursor on it.
    void AppendLine(const R &line)
    {
        m_data->Append();
        m_reader.Write(line);
        m_data->Post();
    }

    TField *Field(const char *name) const { return m_data->FieldByName(QLatin1String(name)); }

    // What TRecordDecl::AddFields makes the fields with.
    TField *AddField(TFieldType type, const QString &name, int size, bool visible,
                     const QString &label)
    {
        return AddFieldDef(type, name, size, visible, label);
    }

protected:
    // After SetAsDatas has put every line in.
    virtual void Filled() {}
    // Whether SetAsDatas is putting lines in (per-line reactions can wait for Filled).
    bool Filling() const { return m_filling; }

private:
    typename TRecordDecl<R>::TReader m_reader;
    bool m_filling = false;
};
