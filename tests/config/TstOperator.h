/*
 * Declares the slots run against a test database built once in initTestCase. Each name_data slot
 * supplies the rows for the slot of the same name.
 */
#pragma once

#include <QObject>

// Operators, passwords and rights on the database under test.
class TstOperator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rights_data();
    void rights();
    void refusalAborts();
    void loginAndPassword();
    void saveAddDelete();
    void passwordHashes_data();
    void passwordHashes();
    void programHashesSlowly();
    void storedHashesStillMatch_data();
    void storedHashesStillMatch();
    void preparedCheck_data();
    void preparedCheck();
    void clearTextRowIsHashedAtLogin();
};
