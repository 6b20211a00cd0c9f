#pragma once
// Passwords of workstations: stored as salted Argon2id hashes (libsodium),
// never in clear.

#include <QString>

namespace pelsrv {

// The hash text of a password ("$argon2id$..."); a text that already is
// such a hash is returned unchanged (re-registering keeps it).
QString sifreOzeti(const QString& sifre);
bool ozetMi(const QString& s);
// True when `sifre` is the password of the stored hash.
bool sifreDogru(const QString& ozet, const QString& sifre);

// Work of new hashes: Argon2id passes and memory in bytes. The default is
// libsodium's interactive level (2 passes, 64 MiB); tests lower it.
struct SifreZorlugu {
    unsigned long long gecis;
    size_t bellek;
};
SifreZorlugu sifreZorlugu();
void sifreZorluguAyarla(SifreZorlugu z);

} // namespace pelsrv
