#pragma once

#include "shell/base/Mall.h"

#include <QWidget>

#include <type_traits>

// Registers the window of a bill kind with the launcher: opened on a bill (the latest when
// the launcher found one; a bill that cannot be loaded leaves the window empty and closed)
// and on a bill prepared from an upstream document, which it shows unsaved 30 pixels below
// and right of the window that made it. TWindow is a TBillFrmOf over the kind's record.
template<TBillKind Kind, class TWindow>
void RegisterBillWindow(Tmall &mall, const TBillWindowDecl &decl)
{
    static_assert(std::is_same_v<typename TWindow::TRecord, TBillRecordOf<Kind>>,
                  "the window does not show the kind's record");
    mall.RegisterBill<Kind>(
        decl,
        [](QWidget *owner, int id, bool *loaded) -> QWidget * {
            auto *window = new TWindow(owner);
            const bool found = id > 0 && window->OpenBill(id);
            if (!found)
                window->ShowClosed();
            if (loaded)
                *loaded = found;
            return window;
        },
        [](QWidget *owner, const TBillRecordOf<Kind> &bill) -> QWidget * {
            auto *window = new TWindow(owner);
            window->ShowBill(bill);
            if (owner)
                window->PlaceBelow(owner->window());
            return window;
        });
}
