#pragma once

// Makes the table declarations of the payables bills, so that the registry of declarations
// lists every one of them (the schema check walks that registry).
void DeclarePayablesTables();
