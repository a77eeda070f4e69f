/*
 * Begins a transaction, or a numbered savepoint when the connection already holds one. It ends by
 * commit or release, or by rollback to that savepoint followed by its release. m_open makes the
 * end one-shot: afterwards Rollback and the destructor do nothing, and Commit raises.
 */
#include "data/Transaction.h"

#include <atomic>

namespace {
// Savepoint names only have to differ within one connection's transaction.
std::atomic<int> s_savepointCounter{0};
}

TTransaction::TTransaction(TDatabase &database) : m_database(database)
{
    if (m_database.InTransaction()) {
        // One counter serves all connections, so names run sp1, sp2 and on.
        m_savepoint = QStringLiteral("sp%1").arg(++s_savepointCounter);
        m_database.ExecCommand(QStringLiteral("savepoint ") + m_savepoint);
    } else {
        m_database.BeginTrans();
    }
    m_open = true;
}

TTransaction::~TTransaction()
{
    if (!m_open)
        return;
    // Called while an error unwinds: that error is what the caller must see.
    try {
        Rollback();
    } catch (...) {
    }
}

void TTransaction::Commit()
{
    if (!m_open)
        throw EDatabaseError(QStringLiteral("没有开始的事务"));
    m_open = false;
    if (Owned())
        m_database.CommitTrans();
    else if (m_database.InTransaction())
        m_database.ExecCommand(QStringLiteral("release savepoint ") + m_savepoint);
}

void TTransaction::Rollback()
{
    if (!m_open)
        return;
    m_open = false;
    if (Owned()) {
        m_database.RollbackTrans();
    } else if (m_database.InTransaction()) {
        m_database.ExecCommand(QStringLiteral("rollback to savepoint ") + m_savepoint);
        m_database.ExecCommand(QStringLiteral("release savepoint ") + m_savepoint);
    }
}
