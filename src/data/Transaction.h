#pragma once

#include "data/Database.h"

// One save, one transaction. The outermost guard begins and commits; a guard created while
// the connection already holds a transaction joins it with a savepoint, so that its own
// rollback undoes only its own work and the outer save decides. Leaving the scope without
// Commit rolls back, so that any error or refusal between begin and commit leaves nothing
// behind. A commit that fails has rolled back and raises: it never passes for a save.
class TTransaction
{
public:
    explicit TTransaction(TDatabase &database = TheDatabase());
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;

    void Commit();
    void Rollback();
    // True for the guard that began the transaction, false for one that joined it.
    bool Owned() const { return m_savepoint.isEmpty(); }
    TDatabase &Database() const { return m_database; }

private:
    TDatabase &m_database;
    QString m_savepoint;
    bool m_open = false;
};
