#include "maintenance/Workbook.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <unzip.h>

namespace {
// Parts larger than this are refused rather than unpacked (a workbook of a few hundred
// thousand rows stays well below it).
constexpr quint64 MaxPartSize = 1024ull * 1024 * 1024;

QStringView Attr(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1StringView(name));
}

int ColumnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

// Whether a number format shows a date or a time: the built-in ones, or a format code with
// date letters outside quoted text.
bool IsDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47)
        || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'[')
            bracket = true;
        else if (c == u']')
            bracket = false;
        else if (!bracket && (QStringLiteral("ydhsmYDHSM年月日").contains(c)))
            return true;
    }
    return false;
}

class TXlsxWorkbook : public TWorkbook
{
public:
    ~TXlsxWorkbook() override
    {
        if (m_zip)
            unzClose(m_zip);
    }

    bool Open(const QString &path, QString *error)
    {
        const QString shown = QDir::toNativeSeparators(path);
        m_zip = unzOpen64(QFile::encodeName(path).constData());
        QByteArray workbook;
        QByteArray rels;
        if (!m_zip || !Part("xl/workbook.xml", workbook)
            || !Part("xl/_rels/workbook.xml.rels", rels)) {
            if (error)
                *error = QStringLiteral("%1: 不是 Excel 工作簿 (.xlsx), 或文件已损坏").arg(shown);
            return false;
        }
        QHash<QString, QString> targets;
        for (QXmlStreamReader xml(rels); !xml.atEnd(); xml.readNext()) {
            if (xml.isStartElement() && xml.name() == u"Relationship") {
                QString target = Attr(xml.attributes(), "Target").toString();
                target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
                targets.insert(Attr(xml.attributes(), "Id").toString(), target);
            }
        }
        for (QXmlStreamReader xml(workbook); !xml.atEnd(); xml.readNext()) {
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"workbookPr")
                m_from1904 = Attr(xml.attributes(), "date1904") == u"1"
                    || Attr(xml.attributes(), "date1904") == u"true";
            if (xml.name() == u"sheet") {
                QString id;
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
                m_names << Attr(xml.attributes(), "name").toString();
                m_parts << targets.value(id);
            }
        }
        return true;
    }

    QStringList SheetNames() const override { return m_names; }

    bool ReadSheet(int index, TSheet &sheet, QString *error) override
    {
        QByteArray data;
        if (index < 0 || index >= m_names.size() || !LoadShared()
            || !Part(m_parts[index].toUtf8().constData(), data)) {
            if (error)
                *error = QStringLiteral("无法读取工作表 %1").arg(m_names.value(index));
            return false;
        }
        QList<QVariantList> rows;
        QList<int> numbers;
        QXmlStreamReader xml(data);
        QVariantList *row = nullptr;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                const int number = Attr(xml.attributes(), "r").toInt();
                rows.append(QVariantList());
                row = &rows.last();
                numbers << (number > 0 ? number : (numbers.isEmpty() ? 1 : numbers.last() + 1));
            } else if (xml.name() == u"c" && row) {
                const QXmlStreamAttributes a = xml.attributes();
                const QStringView ref = Attr(a, "r");
                const int column = ref.isEmpty() ? int(row->size()) : ColumnOf(ref);
                const QVariant value =
                    Cell(xml, Attr(a, "t").toString(), Attr(a, "s").toInt());
                if (column >= 0 && column < 16384) {
                    if (row->size() <= column)
                        row->resize(column + 1);
                    (*row)[column] = value;
                }
            }
        }
        if (xml.hasError()) {
            if (error)
                *error = QStringLiteral("工作表 %1 已损坏: %2")
                             .arg(m_names[index], xml.errorString());
            return false;
        }
        // Rows are numbered as in the sheet: the first row read holds the titles.
        sheet.Name = m_names[index];
        SetSheetRows(sheet, std::move(rows), numbers);
        return true;
    }

private:
    // The value of one <c> element; the reader ends on its end element.
    QVariant Cell(QXmlStreamReader &xml, const QString &type, int style)
    {
        QString text;
        bool inlineText = false;
        while (!(xml.isEndElement() && xml.name() == u"c") && !xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"v")
                text = xml.readElementText();
            else if (xml.name() == u"is")
                inlineText = true;
            else if (xml.name() == u"t" && inlineText)
                text += xml.readElementText();
            else if (xml.name() == u"rPh")
                xml.skipCurrentElement();
        }
        if (type == u"s")
            return m_shared.value(text.toInt());
        if (type == u"inlineStr" || type == u"str" || type == u"e")
            return text;
        if (type == u"b")
            return text == u"1" ? QStringLiteral("是") : QStringLiteral("否");
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok)
            return text;
        if (m_dateStyles.contains(style))
            return ExcelDate(number, m_from1904);
        return number;
    }

    bool Part(const char *name, QByteArray &data)
    {
        if (unzLocateFile(m_zip, name, 2) != UNZ_OK)
            return false;
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.uncompressed_size > MaxPartSize || unzOpenCurrentFile(m_zip) != UNZ_OK)
            return false;
        data.resize(qsizetype(info.uncompressed_size));
        qsizetype done = 0;
        while (done < data.size()) {
            const int read = unzReadCurrentFile(m_zip, data.data() + done,
                                                unsigned(std::min<qsizetype>(data.size() - done,
                                                                             1 << 24)));
            if (read <= 0)
                break;
            done += read;
        }
        // The check of the part's CRC comes with the close.
        return unzCloseCurrentFile(m_zip) == UNZ_OK && done == data.size();
    }

    // The shared strings and which cell styles show dates, read once.
    bool LoadShared()
    {
        if (m_loaded)
            return true;
        m_loaded = true;
        QByteArray strings;
        if (Part("xl/sharedStrings.xml", strings)) {
            QXmlStreamReader xml(strings);
            QString current;
            bool inItem = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"si") {
                    inItem = true;
                    current.clear();
                } else if (xml.isStartElement() && xml.name() == u"rPh") {
                    xml.skipCurrentElement();
                } else if (xml.isStartElement() && xml.name() == u"t" && inItem) {
                    current += xml.readElementText();
                } else if (xml.isEndElement() && xml.name() == u"si") {
                    m_shared << current;
                    inItem = false;
                }
            }
        }
        QByteArray styles;
        if (Part("xl/styles.xml", styles)) {
            QHash<int, QString> codes;
            QXmlStreamReader xml(styles);
            bool cellXfs = false;
            int xf = 0;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"numFmt")
                    codes.insert(Attr(xml.attributes(), "numFmtId").toInt(),
                                 Attr(xml.attributes(), "formatCode").toString());
                else if (xml.isStartElement() && xml.name() == u"cellXfs")
                    cellXfs = true;
                else if (xml.isEndElement() && xml.name() == u"cellXfs")
                    cellXfs = false;
                else if (cellXfs && xml.isStartElement() && xml.name() == u"xf") {
                    const int id = Attr(xml.attributes(), "numFmtId").toInt();
                    if (IsDateFormat(id, codes.value(id)))
                        m_dateStyles.insert(xf);
                    ++xf;
                }
            }
        }
        return true;
    }

    unzFile m_zip = nullptr;
    QStringList m_names;
    QStringList m_parts;
    bool m_from1904 = false;
    bool m_loaded = false;
    QStringList m_shared;
    QSet<int> m_dateStyles;
};
} // namespace

std::unique_ptr<TWorkbook> OpenXlsxWorkbook(const QString &path, QString *error)
{
    auto book = std::make_unique<TXlsxWorkbook>();
    if (!book->Open(path, error))
        return nullptr;
    return book;
}
