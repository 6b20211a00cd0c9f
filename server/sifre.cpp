/*
 * Hashes and checks workstation passwords with libsodium's Argon2id, starting the library once on
 * first use. New hashes take their work from two atomics; checking reads the settings stored in
 * the hash text, so changing the work leaves older hashes checkable.
 */
#include "sifre.h"

#include "platform/error.h"

#include <sodium.h>

#include <atomic>
#include <mutex>

namespace pelsrv {

namespace {

std::atomic<unsigned long long> g_gecis{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<size_t> g_bellek{crypto_pwhash_MEMLIMIT_INTERACTIVE};

void hazirla()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw pel::Error(QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
    });
}

} // namespace

SifreZorlugu sifreZorlugu()
{
    return {g_gecis.load(), g_bellek.load()};
}

void sifreZorluguAyarla(SifreZorlugu z)
{
    // Values below libsodium's minimums are raised to them, so a test passing 0 still gets a valid
    // hash.
    g_gecis = std::max<unsigned long long>(z.gecis, crypto_pwhash_OPSLIMIT_MIN);
    g_bellek = std::max<size_t>(z.bellek, crypto_pwhash_MEMLIMIT_MIN);
}

bool ozetMi(const QString& s)
{
    return s.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

QString sifreOzeti(const QString& sifre)
{
    // Returning an existing hash unchanged keeps re-registering from hashing the hash itself.
    if (ozetMi(sifre))
        return sifre;
    hazirla();
    const QByteArray b = sifre.toUtf8();
    char ozet[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(ozet, b.constData(), (unsigned long long)b.size(), g_gecis, g_bellek,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw pel::Error(QStringLiteral("Şifre özeti için bellek ayrılamadı."));
    return QString::fromLatin1(ozet);
}

bool sifreDogru(const QString& ozet, const QString& sifre)
{
    // A stored value without the Argon2id prefix never matches any password.
    if (!ozetMi(ozet))
        return false;
    hazirla();
    const QByteArray o = ozet.toLatin1();
    const QByteArray b = sifre.toUtf8();
    return crypto_pwhash_str_verify(o.constData(), b.constData(), (unsigned long long)b.size()) == 0;
}

} // namespace pelsrv
