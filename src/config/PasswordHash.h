#pragma once

#include <QString>

// Operator passwords as the operator table stores them: a salted, slow hash,
// PBKDF2-HMAC-SHA256 written as "P2$<iterations>$<salt>$<key>" (base64, a 12-byte salt and a
// 16-byte key), at most 50 characters so that it fits the column of existing databases. The
// iteration count is stored with each hash, so it can be raised later: a login with a hash of
// fewer iterations is stored again. Rows of older databases hold the password in clear text;
// they log in once that way and are then stored hashed.
QString HashPassword(const QString &password);
bool IsPasswordHash(const QString &stored);
// True when the password is the one stored (hashed, or in clear text in an old row).
bool PasswordMatches(const QString &stored, const QString &password);
// Starts comparing a password with a stored hash on another thread, for a login known before
// it is asked for (the command line's at start-up, while the main window is built): the next
// PasswordMatches of the same two takes the answer, once. Clear text needs no preparing.
void PreparePasswordCheck(const QString &stored, const QString &password);
// Clear text, or a hash of fewer iterations than new hashes get.
bool PasswordNeedsRehash(const QString &stored);

// The iterations of new hashes (100,000); tests lower it to keep many logins quick.
int PasswordIterations();
void SetPasswordIterations(int iterations);
