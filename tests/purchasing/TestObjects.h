/*
 * Factories for the purchasing test objects that main runs in one executable.
 */
#pragma once

#include <QObject>

QObject *NewBillStoreTest();
QObject *NewBuyBillTest();
QObject *NewBuyListsTest();
QObject *NewConcurrencyTest();
QObject *NewOrderTest();
QObject *NewQueryShapesTest();
QObject *NewQueryPlansTest();
