#pragma once

#include "data/KsClientDataSet.h"
#include "data/Result.h"
#include "data/TableDecl.h"

#include <QDateTime>

class TMasterTable;

// A document kept for a supplier. DocFrom names the file its bytes come from on insert.
struct RSupplierDoc
{
    int dlId = 0;
    int SupplierId = 0;
    QDateTime BizDate;          // null when unknown
    QString Handman;
    QString DocName;
    QString DocFrom;
    QString dlNotes;
    QString Billman;
    QDateTime BillTime;
    int RowVer = 0;             // the stored version it was read at
    QVariant DocData;           // the file's bytes while a new document is inserted, else null
};
using RSupplierDocs = QList<RSupplierDoc>;

// The documents of one supplier, without their bytes.
class TSupplierDocsSet : public TKsClientDataSet
{
    Q_OBJECT
public:
    TSupplierDocsSet();

    TField *dlIdFld;
    TField *SupplierIdFld;
    TField *BizDateFld;
    TField *HandmanFld;
    TField *DocNameFld;
    TField *DocFromFld;
    TField *dlNotesFld;
    TField *BillmanFld;
    TField *BillTimeFld;
    TField *RowVerFld;

    void LoadBySupplier(int supplierId);
    RSupplierDoc AsData() const;
    void SetAsData(const RSupplierDoc &data);
    // Inserts (reading the file named by DocFrom first) or updates the document, then puts
    // it into the set. An update never replaces the stored bytes. An update of a document
    // that another workstation changed or deleted since it was read is refused.
    TResult SaveDocument(RSupplierDoc &data);
    // -1: the current row, deleted only over the version it was read at; taken out of the
    // set when deleted.
    TResult DeleteDocument(int dlId = -1);

    // The class-level forms. Save raises EOpenBuyError when the file of a new document cannot
    // be read; nothing is written then.
    static TResult Save(RSupplierDoc &data);
    static TResult Delete(int dlId, std::optional<int> version = std::nullopt);
    // The stored document, without its bytes.
    static bool GetById(int dlId, RSupplierDoc &data);
    static bool FetchDocumentData(int dlId, QByteArray &data);
    static const TRecordDecl<RSupplierDoc> &Decl();
    static const TMasterTable &Table();

private:
    void Load(const QString &where, const TDBParameters &params);
};
