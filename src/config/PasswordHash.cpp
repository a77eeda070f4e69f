#include "config/PasswordHash.h"

#include <QRandomGenerator>
#include <QStringList>

// The block function of SHA-256 is what PBKDF2 repeats; OpenSSL's runs on the processor's
// SHA instructions where there are any. Its low-level interface is marked deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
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

// HMAC-SHA256 of a 32-byte message with the key's inner or outer state ready: the message
// and its padding make the one block after the key's (64 + 32 bytes = 768 bits).
class TShortMac
{
public:
    explicit TShortMac(const SHA256_CTX &keyed) : m_keyed(keyed)
    {
        std::memset(m_block, 0, sizeof m_block);
        m_block[SHA256_DIGEST_LENGTH] = 0x80;
        m_block[SHA256_CBLOCK - 2] = (768 >> 8) & 0xff;
        m_block[SHA256_CBLOCK - 1] = 768 & 0xff;
    }

    void Apply(unsigned char *digest)
    {
        std::memcpy(m_block, digest, SHA256_DIGEST_LENGTH);
        SHA256_CTX c = m_keyed;
        SHA256_Transform(&c, m_block);
        for (int i = 0; i < 8; ++i) {
            digest[4 * i] = static_cast<unsigned char>(c.h[i] >> 24);
            digest[4 * i + 1] = static_cast<unsigned char>(c.h[i] >> 16);
            digest[4 * i + 2] = static_cast<unsigned char>(c.h[i] >> 8);
            digest[4 * i + 3] = static_cast<unsigned char>(c.h[i]);
        }
    }

private:
    SHA256_CTX m_keyed;
    unsigned char m_block[SHA256_CBLOCK];
};

// PBKDF2-HMAC-SHA256 (RFC 8018), the key of KeyBytes (one block of the function). The HMAC
// key's two padded blocks are hashed once, not once per iteration: the work per iteration is
// the two blocks that every implementation of the function must do.
QByteArray Derive(const QString &password, const QByteArray &salt, int iterations)
{
    static_assert(KeyBytes <= SHA256_DIGEST_LENGTH);
    const QByteArray secret = password.toUtf8();
    unsigned char key[SHA256_CBLOCK] = {};
    if (secret.size() > SHA256_CBLOCK)
        SHA256(reinterpret_cast<const unsigned char *>(secret.constData()), size_t(secret.size()),
               key);
    else
        std::memcpy(key, secret.constData(), size_t(secret.size()));
    const auto keyed = [&key](unsigned char padByte) {
        unsigned char pad[SHA256_CBLOCK];
        for (int i = 0; i < SHA256_CBLOCK; ++i)
            pad[i] = key[i] ^ padByte;
        SHA256_CTX c;
        SHA256_Init(&c);
        SHA256_Update(&c, pad, sizeof pad);
        return c;
    };
    const SHA256_CTX inner = keyed(0x36);
    const SHA256_CTX outer = keyed(0x5c);

    // U1 = HMAC(salt || INT(1)), the first block's only message of another length.
    unsigned char u[SHA256_DIGEST_LENGTH];
    SHA256_CTX first = inner;
    SHA256_Update(&first, salt.constData(), size_t(salt.size()));
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    SHA256_Update(&first, blockIndex, sizeof blockIndex);
    SHA256_Final(u, &first);
    TShortMac innerMac(inner);
    TShortMac outerMac(outer);
    outerMac.Apply(u);
    unsigned char t[SHA256_DIGEST_LENGTH];
    std::memcpy(t, u, sizeof t);
    for (int i = 1; i < iterations; ++i) {
        innerMac.Apply(u);
        outerMac.Apply(u);
        for (int k = 0; k < SHA256_DIGEST_LENGTH; ++k)
            t[k] ^= u[k];
    }
    OPENSSL_cleanse(key, sizeof key);
    return QByteArray(reinterpret_cast<const char *>(t), KeyBytes);
}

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
