/*
 * Reads and writes "Name=Value" pairs joined by ';'. ParseConnectionString splits text into pairs
 * in their written order. JoinConnectionString writes pairs back and passes each value through
 * QuoteConnectionValue. ConnectionStringProperty finds one name by parsing the whole text again on
 * each call.
 */
#include "data/ConnectionString.h"

namespace {
// An empty value stays bare and parses back as empty. Outer blanks would be trimmed by an unquoted
// read, a ';' would end the pair early, and a leading quote would start a quoted read.
bool NeedsQuotes(const QString &value)
{
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    return value.contains(u';') || value.front() == u'"' || value.front() == u'\'';
}
} // namespace

QString QuoteConnectionValue(const QString &value)
{
    if (!NeedsQuotes(value))
        return value;
    QString quoted = value;
    // Example: a;b"c is written as "a;b""c", and the parser turns the doubled quote back into one.
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QString JoinConnectionString(const TConnectionPairs &pairs)
{
    QString text;
    for (const auto &pair : pairs) {
        if (!text.isEmpty())
            text += u';';
        text += pair.first + u'=' + QuoteConnectionValue(pair.second);
    }
    return text;
}

TConnectionPairs ParseConnectionString(const QString &connectionString)
{
    TConnectionPairs pairs;
    const QString &s = connectionString;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        // Both searches start at i, so the '=' found may lie in a later pair; the semi < eq test
        // catches a piece such as "junk;" that has none of its own.
        const qsizetype eq = s.indexOf(u'=', i);
        const qsizetype semi = s.indexOf(u';', i);
        // A piece without "=" names nothing: skip it.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            if (semi < 0)
                break;
            i = semi + 1;
            continue;
        }
        // Example: " Port = 1;" gives the name "Port".
        const QString name = s.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        // Blanks after '=' are passed over only to see whether a quote opens the value.
        while (j < n && s[j].isSpace() && s[j] != u';')
            ++j;
        QString value;
        // Either quote may open a value, and only the same quote doubled stands for itself, as in
        // 'it''s' → it's. A value whose quote never closes runs to the end of the text.
        if (j < n && (s[j] == u'"' || s[j] == u'\'')) {
            const QChar quote = s[j];
            qsizetype k = j + 1;
            while (k < n) {
                if (s[k] == quote) {
                    if (k + 1 < n && s[k + 1] == quote) {
                        value += quote;
                        k += 2;
                        continue;
                    }
                    break;
                }
                value += s[k++];
            }
            // Past the closing quote, up to the end of the pair.
            const qsizetype end = s.indexOf(u';', std::min(k + 1, n));
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = s.indexOf(u';', j);
            // An unquoted value is kept as written, apart from its outer blanks.
            value = s.mid(j, (end < 0 ? n : end) - j).trimmed();
            i = end < 0 ? n : end + 1;
        }
        // A piece with nothing before '=' yields no pair. Repeated names are all kept, in order.
        if (!name.isEmpty())
            pairs.append({name, value});
    }
    return pairs;
}

QString ConnectionStringProperty(const QString &connectionString, const QString &name)
{
    const QString wanted = name.trimmed();
    // The first pair whose name matches wins, and case is ignored on both sides.
    for (const auto &pair : ParseConnectionString(connectionString))
        if (pair.first.compare(wanted, Qt::CaseInsensitive) == 0)
            return pair.second;
    return QString();
}
