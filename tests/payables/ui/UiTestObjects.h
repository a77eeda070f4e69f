#pragma once

#include <QObject>

QObject *NewPayBillFrmTest();
QObject *NewInvBillFrmTest();

// Saves a picture of the widget under /work/shots/payables when OPENBUY_SHOTS names that
// folder (screenshots are looked at, not compared).
class QWidget;
void SaveShot(QWidget *widget, const QString &name);
