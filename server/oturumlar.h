#pragma once
// Sessions of signed-in workstations, the answers of recent request
// identifiers per session, and the throttling of sign-in attempts. All of it
// lives in the store, so every worker thread and every server process on the
// same store sees the same sessions.
//
//   Oturumlar o(magaza);
//   QByteArray no = o.ac(cihaz);                // after a successful sign-in
//   auto s = o.bul(no);                         // empty: unknown or expired
//   Cevap c = o.birKez(*s, istekNo, metot, [&] { return ...; });

#include "cagri.h"

#include "remote/wire/wire.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace pelsrv {

class Magaza;

struct OturumSinirlari {
    std::chrono::milliseconds omur{std::chrono::hours(12)}; // idle time until a session ends
    // The last use is written to the store only when it is older than this
    // (at most a hundredth of `omur`); sessions live that much longer.
    std::chrono::milliseconds tazeleme{std::chrono::minutes(1)};
    size_t enCokOturum = 10000;
    size_t enCokIstek = 256;                                // remembered request ids per session
    std::chrono::milliseconds istekOmru{std::chrono::minutes(15)};
    // How long a repeated request id waits for the first call; a first call
    // running longer (its process gone) is taken over.
    std::chrono::milliseconds istekBeklemesi{std::chrono::seconds(60)};
    int cihazDenemesi = 5;    // failed sign-ins of one device in the window
    int adresDenemesi = 50;   // failed sign-ins from one address (an office behind one address)
    std::chrono::milliseconds denemePenceresi{std::chrono::minutes(15)};
};

class Oturumlar {
public:
    struct Oturum {
        QByteArray no;  // 32 hex digits
        QString cihaz;  // the device ID signed in
    };

    explicit Oturumlar(Magaza& magaza, OturumSinirlari s = {});

    // Opens a session for a device; answers its number.
    QByteArray ac(const QString& cihaz);
    // The live session of that number (its idle time starts again), or empty.
    std::optional<Oturum> bul(const QByteArray& no);
    qint64 omurMs() const { return qint64(m_s.omur.count()); }

    // Runs `calis` once for a request id of a session: a repeated id gets the
    // first answer without running again, and waits while the first still
    // runs, in this process or another one on the store.
    Cevap birKez(const Oturum& o, const QByteArray& istekNo, const QString& metot,
                 const std::function<Cevap()>& calis);

    // Sign-in throttling. girisEngeli answers the refusal text while the
    // device or the address has too many recent failures, else empty.
    QString girisEngeli(const QString& cihaz, const QString& adres);
    void girisBasarisiz(const QString& cihaz, const QString& adres);
    void girisBasarili(const QString& cihaz);

private:
    qint64 toleransMs() const;
    void oturumuSil(const QString& no);
    void suresiDolanlariSil(qint64 sinir);
    void gerekirseSupur(qint64 simdi);

    Magaza& m_m;
    const OturumSinirlari m_s;
    std::atomic<qint64> m_sonSupurme{0};
};

using pel::wire::pragmaOturumu;

} // namespace pelsrv
