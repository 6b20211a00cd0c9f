#pragma once
// The gate of the application port: every method call passes here before it
// runs. BuyukGetir checks the typed credentials and opens a session; every
// other call needs a live session, is checked against the session's rights,
// and, when it changes the store, is applied once per request id.

#include "cagri.h"
#include "oturumlar.h"

#include <semaphore>

namespace pelsrv {

class Magaza;

class UygulamaKapisi {
public:
    explicit UygulamaKapisi(Magaza& magaza);
    UygulamaKapisi(const UygulamaKapisi&) = delete;
    UygulamaKapisi& operator=(const UygulamaKapisi&) = delete;

    // One application-port call, whatever the HTTP core.
    Cevap cagri(const Istek& istek);

private:
    Cevap giris(const Istek& istek);
    Cevap oturumluCagri(const Istek& istek);

    Magaza& m_magaza;
    Oturumlar m_oturumlar;
    // Password checks at once: each Argon2id check takes its memory.
    std::counting_semaphore<4> m_sifreSirasi{4};
};

} // namespace pelsrv
