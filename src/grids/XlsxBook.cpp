#include "grids/XlsxBook.h"

#include "data/Exceptions.h"
#include "data/SafeFile.h"

#include <QFile>

#include <cctype>

#include <zlib.h>

namespace {
quint32 Le(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

// The stored or deflated bytes of one part, unpacked; false when they do not unpack whole.
bool Unpack(const QByteArray &packed, int method, quint32 size, QByteArray *out)
{
    if (method == 0) {
        *out = packed;
        return true;
    }
    if (method != 8)
        return false;
    out->resize(qsizetype(size));
    z_stream z = {};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef *>(out->data());
    z.avail_out = uInt(out->size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END && z.total_out == size;
}

// A part cut short (the library writes each one whole, in order) lacks the end of its root
// element; looking at the two ends is enough, and costs nothing next to a full parse.
bool EndsWithItsRoot(const QByteArray &xml)
{
    qsizetype at = 0;
    for (;;) {
        at = xml.indexOf('<', at);
        if (at < 0 || at + 1 >= xml.size())
            return false;
        if (xml[at + 1] != '?' && xml[at + 1] != '!')
            break;
        ++at;
    }
    qsizetype end = at + 1;
    while (end < xml.size() && !std::isspace(static_cast<unsigned char>(xml[end]))
           && xml[end] != '>' && xml[end] != '/')
        ++end;
    const QByteArrayView root = QByteArrayView(xml).sliced(at + 1, end - at - 1);
    QByteArrayView whole(xml);
    while (!whole.isEmpty() && std::isspace(static_cast<unsigned char>(whole.back())))
        whole = whole.chopped(1);
    if (root.isEmpty())
        return false;
    // A root without content closes itself in its first tag, which then ends the part.
    if (whole.indexOf('>', at) == whole.size() - 1)
        return whole.endsWith("/>");
    return whole.endsWith(QByteArray("</" + root.toByteArray() + '>'));
}

// Every part of the archive unpacks whole with its checksum, and every XML part ends with the
// end of its root element. Read from the central directory at the end of the file.
bool ReadableWorkbook(const QString &file, QString *why)
{
    QFile f(file);
    const QByteArray zip = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    *why = QStringLiteral("文件不是完整的工作簿");
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return false;
    const quint32 entries = Le(zip, end + 10, 2);
    qsizetype at = Le(zip, end + 16, 4);
    for (quint32 i = 0; i < entries; ++i) {
        if (at + 46 > zip.size() || Le(zip, at, 4) != 0x02014b50)
            return false;
        const int method = int(Le(zip, at + 10, 2));
        const quint32 crc = Le(zip, at + 16, 4);
        const quint32 packedSize = Le(zip, at + 20, 4);
        const quint32 size = Le(zip, at + 24, 4);
        const qsizetype nameSize = Le(zip, at + 28, 2);
        const qsizetype local = Le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameSize));
        at += 46 + nameSize + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
        if (local + 30 > zip.size() || Le(zip, local, 4) != 0x04034b50)
            return false;
        const qsizetype data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
        QByteArray bytes;
        if (data + packedSize > zip.size()
            || !Unpack(zip.mid(data, packedSize), method, size, &bytes)
            || crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()))
                   != crc) {
            *why = QStringLiteral("%1 不完整").arg(name);
            return false;
        }
        if ((name.endsWith(QLatin1String(".xml")) || name.endsWith(QLatin1String(".rels")))
            && !EndsWithItsRoot(bytes)) {
            *why = QStringLiteral("%1 不完整").arg(name);
            return false;
        }
    }
    return entries > 0;
}
} // namespace

TXlsxBook::TXlsxBook(const QString &path) : m_path(path), m_temp(TempFileBeside(path))
{
    const QByteArray name = QFile::encodeName(m_temp);
    m_book = workbook_new(name.constData());
    if (!m_book)
        throw EOpenBuyError(QStringLiteral("无法创建文件 %1").arg(path));
    m_sheet = workbook_add_worksheet(m_book, nullptr);
}

TXlsxBook::~TXlsxBook()
{
    if (m_book)
        workbook_close(m_book);
    QFile::remove(m_temp);
}

void TXlsxBook::Check(lxw_error error) const
{
    if (error != LXW_NO_ERROR)
        throw EOpenBuyError(QStringLiteral("写文件 %1 失败:\r\n%2")
                                .arg(m_path, QString::fromUtf8(lxw_strerror(error))));
}

void TXlsxBook::Commit()
{
    lxw_workbook *book = m_book;
    m_book = nullptr;
    Check(workbook_close(book));
    QString why;
    if (!ReadableWorkbook(m_temp, &why))
        throw EOpenBuyError(QStringLiteral("写文件 %1 失败:\r\n%2").arg(m_path, why));
    if (!ReplaceFile(m_temp, m_path, &why))
        throw EOpenBuyError(why);
}
