#pragma once

#include <QString>

class TDatabase;

// Lets the engine's planner learn the tables' sizes and how their values spread (ANALYZE),
// after many rows were written at once: plans otherwise rest on the engine's guesses, and a
// join or a grouping may scan where an index serves. One table, or all when table is empty.
// A refusal leaves the written rows as they are: false with the reason.
bool RefreshStatistics(TDatabase &database, const QString &table = QString(),
                       QString *error = nullptr);
