/*
 * Factories that let main create both payables test objects without seeing their classes.
 */
#pragma once

#include <QObject>

QObject *NewPaymentTest();
QObject *NewInvoiceTest();
