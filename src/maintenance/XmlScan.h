#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>

// Reads the XML parts of a workbook forward, one token at a time, in one pass over their
// bytes: names and attributes are compared where they lie and a text becomes a string only
// when it is asked for. A sheet of a hundred thousand cells is read in a fraction of the time
// a general reader takes. Names are matched by their local part ("x:row" is a row); the
// predefined entities, character references, CDATA sections, comments and processing
// instructions are taken; a part in UTF-16 or another declared encoding is converted first.
// A document type declaration, an unknown entity, a tag left open or closed out of order ends
// the scan with an error.
class TXmlScan
{
public:
    enum TToken { StartElement, EndElement, Characters, EndDocument, Invalid };

    explicit TXmlScan(QByteArray data);

    TToken Next();
    TToken Token() const { return m_token; }
    // The current token is the start or the end of an element of that local name.
    bool IsStart(QByteArrayView localName) const;
    bool IsEnd(QByteArrayView localName) const;
    // The value of an attribute of the current start element, by its local name (an
    // attribute without a prefix first; namespace declarations never); empty when missing.
    QString Attribute(QByteArrayView localName) const;
    // The same as written, references unresolved: for the short codes of a cell ("B12", "s").
    QByteArrayView RawAttribute(QByteArrayView localName) const;
    // The same as a number; fallback when missing or not a whole number.
    int IntAttribute(QByteArrayView localName, int fallback = 0) const;
    // At a start element: its text, that of its child elements included; the scan then stands
    // on its end element.
    QString ReadText();
    // The same in UTF-8: one run of plain characters is given where it lies in the document,
    // anything else is put together in buffer. Valid while the scan and buffer are.
    QByteArrayView ReadText(QByteArray &buffer);
    // At a start element: passes over it and everything in it, to its end element.
    void Skip();

    // How far the scan is, of how many bytes.
    qsizetype Position() const { return m_pos; }
    qsizetype Size() const { return m_data.size(); }

    bool HasError() const { return m_token == Invalid; }
    QString ErrorString() const { return m_error; }

private:
    TToken Fail(const QString &reason);
    QByteArrayView NameAt(qsizetype &pos) const;
    void SkipSpace(qsizetype &pos) const;

    QByteArray m_data;
    qsizetype m_pos = 0;
    TToken m_token = Characters;
    QByteArrayView m_name;          // qualified name of the current element
    QByteArrayView m_text;          // characters, raw
    bool m_cdata = false;
    bool m_empty = false;           // <name/>: its end element comes next
    struct TAttribute
    {
        QByteArrayView Name;
        QByteArrayView Value;
    };
    QVarLengthArray<TAttribute, 8> m_attributes;
    QVarLengthArray<QByteArrayView, 16> m_open;
    QString m_error;
};
