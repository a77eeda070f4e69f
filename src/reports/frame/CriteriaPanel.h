#pragma once

#include "data/CustomWhere.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;

// Where a criterion stands in the panel: a cell of caption-control pairs.
struct TCriterionPlace
{
    int Row = 0;
    int Column = 0;
    int Span = 1;           // in caption-control pairs
    bool More = false;      // in the part that "更多条件" shows
};

// How a criterion's control shows and what reset gives it; Default follows its kind and
// table (suppliers, goods and categories as a read-only edit with "...", other master
// tables as a list).
enum class TCriterionStyle {
    Default,
    List,           // a lookup as a drop-down list (suppliers with "...")
    Edit,           // a lookup as an edit holding one record, with "..."
    MonthStart,     // a date that reset sets to the first day of the month
    Today           // a date that reset sets to today
};

// The criteria controls of a search or report window, made from the kinds the criteria
// record declares: a date picker with a check box for a date bound, a list or an edit with
// "..." for a master record, an edit for a text, a fixed-choice list, a check box. The panel
// resets its controls and copies them, ids with their names, into any criteria record that
// has the same field names (a window with several views copies into the current one's).
class TCriteriaPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TCriteriaPanel(TCustomWhere *where, QWidget *parent = nullptr);
    TCustomWhere *Where() const { return m_where; }

    // The control of a criterion of the record, with its caption; the control is returned.
    QWidget *Add(const TField *field, const QString &caption, TCriterionPlace place,
                 TCriterionStyle style = TCriterionStyle::Default);
    // A check box: checked gives checkedValue, unchecked uncheckedValue (none by default),
    // whatever the field's kind.
    QCheckBox *AddCheck(const TField *field, const QString &caption, TCriterionPlace place,
                        const QVariant &checkedValue,
                        const QVariant &uncheckedValue = QVariant());
    // The check box "更多条件", which shows and hides the criteria placed with More.
    QCheckBox *AddMoreToggle(TCriterionPlace place);

    template<class T>
    T *ControlOf(const TField *field) const { return qobject_cast<T *>(FindControl(field)); }
    QLabel *CaptionOf(const TField *field) const;
    // Shows or hides a criterion's control and caption.
    void SetCriterionVisible(const TField *field, bool visible);

    // Every control back to its start: dates unchecked (or their default), lists without a
    // choice, edits and held records emptied, check boxes cleared.
    void Reset();
    // The controls into a criteria record; clearFirst empties it before.
    void CopyTo(TCustomWhere &where, bool clearFirst = true) const;

private:
    struct TEntry
    {
        QString Name;               // the criterion's field
        QString NameField;          // its name beside it, empty when none
        QWidget *Control = nullptr;
        QLabel *Caption = nullptr;
        QWidget *Cell = nullptr;
        std::function<void()> Reset;
        std::function<QVariant()> Value;
        std::function<QString()> Text;      // the name of a chosen record
    };
    const TCriterion &CriterionFor(const TField *field) const;
    QWidget *FindControl(const TField *field) const;
    void Place(TEntry &entry, const QString &caption, TCriterionPlace place,
               std::function<void()> browse);
    void MakeDate(TEntry &entry, TCriterionStyle style);
    void MakeLookup(TEntry &entry, const TCriterion &criterion, TCriterionStyle style,
                    std::function<void()> &browse);
    void MakeRecordList(TEntry &entry, const QString &table);

    TCustomWhere *m_where;
    QGridLayout *m_grid;
    QWidget *m_more;
    QGridLayout *m_moreGrid;
    QCheckBox *m_moreToggle = nullptr;
    QList<TEntry> m_entries;
};
