#pragma once

#include <QObject>

QObject *NewPaymentTest();
