/*
 * Implements TXmlScan, a forward scanner over the bytes of a document as UTF-8. The constructor
 * converts the data once with AsUtf8. Next then finds each token from m_pos, keeping views into
 * m_data for the name, the attributes and the text, and a stack of open names to check that end
 * tags match. Decode resolves references and line ends only when a text or an attribute is asked
 * for. ReadText and Skip drive Next to the end of the current element. Fail moves the scan into
 * the Invalid state, from which Next never leaves.
 */
#include "maintenance/XmlScan.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool EndsName(char c)
{
    // Quotes and = also end a name, so a broken tag fails at the next check rather than taking
    // them into the name.
    return IsSpace(c) || c == '/' || c == '>' || c == '=' || c == '"' || c == '\'';
}

QByteArrayView LocalPart(QByteArrayView name)
{
    // The last colon splits off the prefix: "x:row" gives "row", and a name without a prefix stays
    // whole.
    const qsizetype colon = name.lastIndexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

// The bytes as UTF-8: a byte order mark or the declaration's encoding says what they are.
QByteArray AsUtf8(const QByteArray &data)
{
    // A UTF-8 byte order mark is dropped, and the rest is taken as UTF-8 without reading any
    // declaration.
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.sliced(3);
    // With '<' as the expected first character, UTF-16 and UTF-32 can be recognised without a byte
    // order mark; anything other than UTF-8 is converted whole.
    const std::optional<QStringConverter::Encoding> encoding =
        QStringConverter::encodingForData(data, u'<');
    if (encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decoder(*encoding);
        return QString(decoder.decode(data)).toUtf8();
    }
    // Without a declaration, the bytes are taken as UTF-8.
    if (!data.startsWith("<?xml"))
        return data;
    static const QRegularExpression declared(
        QStringLiteral("^<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    const QRegularExpressionMatch match =
        declared.match(QString::fromLatin1(data.left(data.indexOf('>') + 1)));
    const QString name = match.captured(1);
    // No encoding named, or UTF-8 under either spelling, leaves the bytes as they are.
    if (name.isEmpty() || name.compare(u"utf-8", Qt::CaseInsensitive) == 0
        || name.compare(u"utf8", Qt::CaseInsensitive) == 0)
        return data;
    QStringDecoder decoder(name.toLatin1().constData());
    // An encoding QStringDecoder does not know leaves the bytes unconverted.
    return decoder.isValid() ? QString(decoder.decode(data)).toUtf8() : data;
}

void AppendCodePoint(QByteArray &out, char32_t code)
{
    out += QString::fromUcs4(&code, 1).toUtf8();
}

// Characters with their entities and references resolved and line ends made \n, appended to
// out; false with the reason when one cannot be resolved.
bool Decode(QByteArrayView raw, QByteArray &out, QString *error)
{
    out.reserve(out.size() + raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A \r and a \r\n pair both become one \n: "a\r\nb" gives "a\nb".
        if (c == '\r') {
            out += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            continue;
        }
        if (c != '&') {
            out += c;
            continue;
        }
        // A reference runs to the next ';'; with none after it, the text cannot be decoded.
        const qsizetype end = raw.indexOf(';', i);
        if (end < 0) {
            *error = QStringLiteral("实体引用不完整");
            return false;
        }
        const QByteArrayView entity = raw.sliced(i + 1, end - i - 1);
        if (entity == "lt") {
            out += '<';
        } else if (entity == "gt") {
            out += '>';
        } else if (entity == "amp") {
            out += '&';
        } else if (entity == "quot") {
            out += '"';
        } else if (entity == "apos") {
            out += '\'';
        } else if (entity.startsWith('#')) {
            // &#x41; and &#65; both give "A".
            const bool hex = entity.size() > 1 && (entity[1] == 'x' || entity[1] == 'X');
            bool ok = false;
            const uint code = entity.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Zero, values past the last code point and surrogate halves are refused, so each
            // reference appends exactly one character.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                *error = QStringLiteral("字符引用 &%1; 无效").arg(QString::fromUtf8(entity));
                return false;
            }
            AppendCodePoint(out, char32_t(code));
        } else {
            *error = QStringLiteral("未知的实体 &%1;").arg(QString::fromUtf8(entity));
            return false;
        }
        // Moves to the ';', which the loop's ++i then steps past.
        i = end;
    }
    return true;
}

bool Plain(QByteArrayView raw)
{
    // Text without & or \r needs no decoding and can be used where it lies.
    return !raw.contains('&') && !raw.contains('\r');
}
} // namespace

// Every view the scan hands out points into the converted m_data.
TXmlScan::TXmlScan(QByteArray data) : m_data(AsUtf8(data))
{
}

TXmlScan::TToken TXmlScan::Fail(const QString &reason)
{
    // Only the first failure sets the message, with a byte position counted from 1 in the
    // converted data.
    if (m_token != Invalid)
        m_error = QStringLiteral("%1 (第 %2 字节)").arg(reason).arg(m_pos + 1);
    return m_token = Invalid;
}

void TXmlScan::SkipSpace(qsizetype &pos) const
{
    while (pos < m_data.size() && IsSpace(m_data[pos]))
        ++pos;
}

QByteArrayView TXmlScan::NameAt(qsizetype &pos) const
{
    const qsizetype start = pos;
    while (pos < m_data.size() && !EndsName(m_data[pos]))
        ++pos;
    // Empty when pos already stands on a character that ends a name; the callers treat that as an
    // error.
    return QByteArrayView(m_data).sliced(start, pos - start);
}

TXmlScan::TToken TXmlScan::Next()
{
    // Once ended or failed, the scan stays there.
    if (m_token == Invalid || m_token == EndDocument)
        return m_token;
    // A <name/> gives its start element first; its end element comes from here without reading
    // further.
    if (m_empty) {
        m_empty = false;
        m_open.removeLast();
        return m_token = EndElement;
    }
    // Attributes are dropped before a new token is read from the data.
    m_attributes.clear();
    const QByteArrayView data(m_data);
    const qsizetype size = data.size();
    for (;;) {
        if (m_pos >= size) {
            // Reaching the end with elements still open is an error, not the end of the document.
            if (!m_open.isEmpty())
                return Fail(QStringLiteral("内容不完整"));
            return m_token = EndDocument;
        }
        if (data[m_pos] != '<') {
            // Text runs to the next < or to the end, with its references left undecoded until
            // asked for.
            qsizetype end = data.indexOf('<', m_pos);
            if (end < 0)
                end = size;
            m_text = data.sliced(m_pos, end - m_pos);
            m_cdata = false;
            m_pos = end;
            return m_token = Characters;
        }
        const char second = m_pos + 1 < size ? data[m_pos + 1] : '\0';
        // rest is only taken when the tag starts with <? or <!, so ordinary tags skip the prefix
        // tests.
        const QByteArrayView rest = second == '?' || second == '!' ? data.sliced(m_pos)
                                                                   : QByteArrayView();
        if (rest.startsWith("<?") || rest.startsWith("<!--")) {
            const bool instruction = rest.startsWith("<?");
            const qsizetype end = data.indexOf(instruction ? "?>" : "-->", m_pos + 2);
            if (end < 0)
                return Fail(QStringLiteral("内容不完整"));
            // Comments and processing instructions, the XML declaration among them, give no token;
            // the loop goes on to what follows.
            m_pos = end + (instruction ? 2 : 3);
            continue;
        }
        if (rest.startsWith("<![CDATA[")) {
            const qsizetype end = data.indexOf("]]>", m_pos + 9);
            if (end < 0)
                return Fail(QStringLiteral("内容不完整"));
            // CDATA text is marked, so ReadText takes it as it stands, ampersands and all.
            m_text = data.sliced(m_pos + 9, end - m_pos - 9);
            m_cdata = true;
            m_pos = end + 3;
            return m_token = Characters;
        }
        // Any other <! construct, a document type declaration for one, ends the scan.
        if (rest.startsWith("<!"))
            return Fail(QStringLiteral("不接受文档类型声明"));
        qsizetype pos = m_pos + 1;
        const bool closing = pos < size && data[pos] == '/';
        if (closing)
            ++pos;
        m_name = NameAt(pos);
        if (m_name.isEmpty())
            return Fail(QStringLiteral("标记没有名称"));
        if (closing) {
            SkipSpace(pos);
            if (pos >= size || data[pos] != '>')
                return Fail(QStringLiteral("结束标记不完整"));
            // An end tag must close the last open element by its full qualified name, so </x:row>
            // does not close <row>.
            if (m_open.isEmpty() || m_open.last() != m_name)
                return Fail(QStringLiteral("结束标记 %1 不配对")
                                .arg(QString::fromUtf8(m_name)));
            m_open.removeLast();
            m_pos = pos + 1;
            return m_token = EndElement;
        }
        for (;;) {
            SkipSpace(pos);
            if (pos >= size)
                return Fail(QStringLiteral("标记不完整"));
            if (data[pos] == '>') {
                ++pos;
                break;
            }
            if (data[pos] == '/') {
                if (pos + 1 >= size || data[pos + 1] != '>')
                    return Fail(QStringLiteral("标记不完整"));
                pos += 2;
                m_empty = true;
                break;
            }
            const QByteArrayView name = NameAt(pos);
            SkipSpace(pos);
            // Each attribute needs = and a quoted value; a bare name, as in <c hidden>, fails.
            if (name.isEmpty() || pos >= size || data[pos] != '=')
                return Fail(QStringLiteral("属性不完整"));
            ++pos;
            SkipSpace(pos);
            const char quote = pos < size ? data[pos] : '\0';
            // A value runs to the same quote it opened with, so 'a"b' keeps its double quote.
            const qsizetype end = quote == '"' || quote == '\'' ? data.indexOf(quote, pos + 1) : -1;
            if (end < 0)
                return Fail(QStringLiteral("属性不完整"));
            // Stored as views with references unresolved; Attribute decodes a value when it is
            // asked for.
            m_attributes.append({name, data.sliced(pos + 1, end - pos - 1)});
            pos = end + 1;
        }
        // A <name/> is pushed too and popped by the m_empty step on the next call.
        m_open.append(m_name);
        m_pos = pos;
        return m_token = StartElement;
    }
}

bool TXmlScan::IsStart(QByteArrayView localName) const
{
    return m_token == StartElement && LocalPart(m_name) == localName;
}

bool TXmlScan::IsEnd(QByteArrayView localName) const
{
    return m_token == EndElement && LocalPart(m_name) == localName;
}

QByteArrayView TXmlScan::RawAttribute(QByteArrayView localName) const
{
    const TAttribute *prefixed = nullptr;
    for (const TAttribute &a : m_attributes) {
        // An exact match returns at once, so an unprefixed attribute wins wherever it stands.
        // Otherwise the first prefixed match that is not an xmlns declaration is used: r:id
        // answers for "id".
        if (a.Name == localName)
            return a.Value;
        if (!prefixed && !a.Name.startsWith("xmlns") && LocalPart(a.Name) == localName)
            prefixed = &a;
    }
    return prefixed ? prefixed->Value : QByteArrayView();
}

QString TXmlScan::Attribute(QByteArrayView localName) const
{
    // Attribute values are never broken over lines in a workbook; a bad reference keeps the
    // value as written.
    const QByteArrayView raw = RawAttribute(localName);
    QByteArray text;
    QString error;
    // Decoding only happens when there is an &; on a bad reference, the value is given as written.
    if (!raw.contains('&') || !Decode(raw, text, &error))
        return QString::fromUtf8(raw);
    return QString::fromUtf8(text);
}

int TXmlScan::IntAttribute(QByteArrayView localName, int fallback) const
{
    // Style and row numbers, one per cell: read here rather than through a general parse.
    const QByteArrayView raw = RawAttribute(localName).trimmed();
    // At most nine digits, so the value fits an int; "-3", "1.5" and "1e3" give the fallback.
    if (raw.isEmpty() || raw.size() > 9)
        return fallback;
    int value = 0;
    for (const char c : raw) {
        if (c < '0' || c > '9')
            return fallback;
        value = value * 10 + (c - '0');
    }
    return value;
}

QString TXmlScan::ReadText()
{
    QByteArray buffer;
    return QString::fromUtf8(ReadText(buffer));
}

QByteArrayView TXmlScan::ReadText(QByteArray &buffer)
{
    // Cleared even when the call reads nothing, so no earlier value is left in it.
    buffer.clear();
    if (m_token != StartElement)
        return QByteArrayView();
    // The usual case, one run of plain characters, is not copied.
    QByteArrayView single;
    int depth = 0;
    for (;;) {
        switch (Next()) {
        case Characters: {
            // A run is plain when it is CDATA or needs no decoding.
            const bool plain = m_cdata || Plain(m_text);
            // The first plain run is kept as a view. A second run, or one that needs decoding,
            // moves the text into buffer, the kept view first.
            if (plain && single.isEmpty() && buffer.isEmpty()) {
                single = m_text;
                break;
            }
            buffer += single;
            single = QByteArrayView();
            QString error;
            if (plain)
                buffer += m_text;
            else if (!Decode(m_text, buffer, &error)) {
                // A bad reference fails the whole scan, not just this text.
                Fail(error);
                return QByteArrayView();
            }
            break;
        }
        case StartElement:
            // Child elements are entered and their text added: <t>a<b>c</b></t> gives "ac".
            ++depth;
            break;
        case EndElement:
            // The end element at depth 0 is the element's own, and the scan is left standing on
            // it.
            if (depth-- == 0)
                return single.isEmpty() ? QByteArrayView(buffer) : single;
            break;
        default:
            // The end of the document or a failure gives an empty view.
            return QByteArrayView();
        }
    }
}

void TXmlScan::Skip()
{
    // Only moves from a start element; on any other token it does nothing.
    if (m_token != StartElement)
        return;
    for (int depth = 0;;) {
        switch (Next()) {
        case StartElement:
            ++depth;
            break;
        case EndElement:
            // The end element at depth 0 closes the element Skip started at; the end of the
            // document or a failure also stops it.
            if (depth-- == 0)
                return;
            break;
        case Characters:
            break;
        default:
            return;
        }
    }
}
