/*
 * Factories for the purchasing window test objects that this executable runs.
 */
#pragma once

#include <QObject>

QObject *NewBillFrmTest();
QObject *NewBuyBillFrmTest();
QObject *NewBuyPickerFinderTest();
QObject *NewOrderWindowTest();
QObject *NewBuyReportsTest();
