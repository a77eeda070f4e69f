#pragma once

#include <QString>

// Bill kinds: the shared code of a document type. The launcher opens bill windows by kind,
// report rows name the kind of the bill they show, and the payables statement reuses 1, 2
// and 3 as row kinds. 9 to 20 are sales, receivables and warehouse documents that this
// program does not open; 13 is not assigned.
enum TBillKind {
    bkOrder = 0, bkBuy = 1, bkPayment = 2, bkShldout = 3, bkPlan = 4, bkInquiry = 5,
    bkApp = 6, bkInvoice = 7, bkQuality = 8
};

// The record a kind's bill is held in, declared beside the record by the module that
// defines it ("template<> struct TBillRecord<bkBuy> { using Type = RBuy; };"), so that a
// bill prepared for a kind's window is checked by the compiler.
template<TBillKind Kind>
struct TBillRecord;
template<TBillKind Kind>
using TBillRecordOf = typename TBillRecord<Kind>::Type;

// What the database and the numbering know of a purchasing or payables bill kind: a header
// table keyed by Id with Code, Billman, BillTime, Checkman, CheckTime, and (for most kinds)
// a line table keyed by dlId that names its header in MastId.
struct TBillKindInfo
{
    TBillKind Kind;
    const char *Header;     // "buy"
    const char *Lines;      // "buydl"; empty for kinds without lines
    const char *Prefix;     // "AR": bill codes are the prefix, yymm and a monthly sequence
    int AuditRight;         // 1017: 审核 and 反审
    const char *Caption;    // "采购收货"

    QString HeaderTable() const { return QString::fromLatin1(Header); }
    QString LineTable() const { return QString::fromLatin1(Lines); }
    QString CodePrefix() const { return QString::fromLatin1(Prefix); }
    QString Name() const { return QString::fromUtf8(Caption); }
};

// The kinds 0 to 8; nullptr for every other value.
const TBillKindInfo *BillKindInfo(int kind);
