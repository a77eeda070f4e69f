#include "config/PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>

// The SHA-256 structures' interface is marked deprecated in OpenSSL 3 (see Derive).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <future>

namespace {
const QString Tag = QStringLiteral("P2");
constexpr int SaltBytes = 12;
constexpr int KeyBytes = 16;
constexpr int DefaultIterations = 100000;
constexpr int MostIterations = 9999999;         // seven digits keep the text within 50
int s_iterations = DefaultIterations;

constexpr auto Base64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// PBKDF2-HMAC-SHA256 (RFC 8018) for a key of one block of the function (KeyBytes).
//
// OpenSSL's own PKCS5_PBKDF2_HMAC copies an HMAC context, with an allocation, twice in every
// iteration, which costs it three times the hashing itself (about 50 ms against 18 for the
// program's 100,000 iterations). Here the HMAC key's two padded blocks are hashed once and
// each iteration continues a copy of those states (plain structures, nothing allocated) with
// the previous result. The structures' interface is deprecated in OpenSSL 3; a library built
// without it gets the library's function.
#if defined(OPENSSL_NO_DEPRECATED_3_0)
QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    QByteArray secret = password.toUtf8();
    QByteArray key(KeyBytes, Qt::Uninitialized);
    const bool done = PKCS5_PBKDF2_HMAC(
        secret.constData(), int(secret.size()),
        reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
        EVP_sha256(), KeyBytes, reinterpret_cast<unsigned char *>(key.data())) == 1;
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    // A failed derivation matches no stored key.
    return done ? key : QByteArray();
}
#else
QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    static_assert(KeyBytes <= SHA256_DIGEST_LENGTH);
    QByteArray secret = password.toUtf8();
    // Keys of up to one block are used as they are, longer ones hashed first.
    unsigned char key[SHA256_CBLOCK] = {};
    if (secret.size() > SHA256_CBLOCK)
        SHA256(reinterpret_cast<const unsigned char *>(secret.constData()), size_t(secret.size()),
               key);
    else
        std::memcpy(key, secret.constData(), size_t(secret.size()));
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    const auto keyed = [&key](unsigned char padByte) {
        unsigned char pad[SHA256_CBLOCK];
        for (int i = 0; i < SHA256_CBLOCK; ++i)
            pad[i] = key[i] ^ padByte;
        SHA256_CTX c;
        SHA256_Init(&c);
        SHA256_Update(&c, pad, sizeof pad);
        OPENSSL_cleanse(pad, sizeof pad);
        return c;
    };
    const SHA256_CTX inner = keyed(0x36);
    const SHA256_CTX outer = keyed(0x5c);
    OPENSSL_cleanse(key, sizeof key);

    // U1 = HMAC(salt || INT(1)); every later U is the HMAC of the one before.
    unsigned char u[SHA256_DIGEST_LENGTH];
    unsigned char t[SHA256_DIGEST_LENGTH];
    SHA256_CTX c = inner;
    SHA256_Update(&c, salt.constData(), size_t(salt.size()));
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    SHA256_Update(&c, blockIndex, sizeof blockIndex);
    SHA256_Final(u, &c);
    c = outer;
    SHA256_Update(&c, u, sizeof u);
    SHA256_Final(u, &c);
    std::memcpy(t, u, sizeof t);
    for (int i = 1; i < iterations; ++i) {
        c = inner;
        SHA256_Update(&c, u, sizeof u);
        SHA256_Final(u, &c);
        c = outer;
        SHA256_Update(&c, u, sizeof u);
        SHA256_Final(u, &c);
        for (size_t k = 0; k < sizeof t; ++k)
            t[k] ^= u[k];
    }
    const QByteArray derived(reinterpret_cast<const char *>(t), KeyBytes);
    OPENSSL_cleanse(&c, sizeof c);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    return derived;
}
#endif

struct THash
{
    int Iterations = 0;
    QByteArray Salt;
    QByteArray Key;
};

bool ParseHash(const QString &stored, THash *hash)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != Tag)
        return false;
    bool ok = false;
    hash->Iterations = parts[1].toInt(&ok);
    if (!ok || hash->Iterations < 1 || hash->Iterations > MostIterations)
        return false;
    const auto decode = [](const QString &text, int size, QByteArray *out) {
        const auto result = QByteArray::fromBase64Encoding(
            text.toLatin1(), Base64 | QByteArray::AbortOnBase64DecodingErrors);
        *out = result.decoded;
        return bool(result) && out->size() == size;
    };
    return decode(parts[2], SaltBytes, &hash->Salt) && decode(parts[3], KeyBytes, &hash->Key);
}

// Compares every byte, so that the time taken does not tell how much of a guess was right.
bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The one check prepared ahead, with the question it answers.
struct TPreparedCheck
{
    QString Stored;
    QString Password;
    std::future<bool> Matches;
};

TPreparedCheck &Prepared()
{
    static TPreparedCheck check;
    return check;
}
} // namespace

QString HashPassword(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          SaltBytes / sizeof(quint32));
    const QByteArray key = Derive(password, salt, s_iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(Tag)
        .arg(s_iterations)
        .arg(QString::fromLatin1(salt.toBase64(Base64)),
             QString::fromLatin1(key.toBase64(Base64)));
}

bool IsPasswordHash(const QString &stored)
{
    THash hash;
    return ParseHash(stored, &hash);
}

bool PasswordMatches(const QString &stored, const QString &password)
{
    THash hash;
    if (!ParseHash(stored, &hash))
        return password == stored;
    TPreparedCheck &prepared = Prepared();
    if (prepared.Matches.valid() && prepared.Stored == stored && prepared.Password == password) {
        prepared.Stored.clear();
        prepared.Password.clear();
        return prepared.Matches.get();
    }
    return SameBytes(Derive(password, hash.Salt, hash.Iterations), hash.Key);
}

void PreparePasswordCheck(const QString &stored, const QString &password)
{
    THash hash;
    if (!ParseHash(stored, &hash))
        return;
    TPreparedCheck &prepared = Prepared();
    if (prepared.Matches.valid())
        prepared.Matches.wait();
    prepared.Stored = stored;
    prepared.Password = password;
    prepared.Matches = std::async(std::launch::async, [hash, password] {
        return SameBytes(Derive(password, hash.Salt, hash.Iterations), hash.Key);
    });
}

bool PasswordNeedsRehash(const QString &stored)
{
    THash hash;
    return !ParseHash(stored, &hash) || hash.Iterations < s_iterations;
}

int PasswordIterations()
{
    return s_iterations;
}

void SetPasswordIterations(int iterations)
{
    s_iterations = iterations > 0 ? std::min(iterations, MostIterations) : DefaultIterations;
}
