#pragma once
// Sessions of signed-in workstations, the answers of recent request
// identifiers per session, and the throttling of sign-in attempts. Shared by
// every worker thread of the application port.
//
//   Oturumlar o;
//   QByteArray no = o.ac(cihaz);                // after a successful sign-in
//   auto s = o.bul(no);                         // nullptr: unknown or expired
//   Cevap c = o.birKez(*s, istekNo, metot, [&] { return ...; });

#include "cagri.h"

#include "remote/wire/wire.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace pelsrv {

struct OturumSinirlari {
    std::chrono::milliseconds omur{std::chrono::hours(12)}; // idle time until a session ends
    size_t enCokOturum = 10000;
    size_t enCokIstek = 256;                                // remembered request ids per session
    std::chrono::milliseconds istekOmru{std::chrono::minutes(15)};
    int cihazDenemesi = 5;    // failed sign-ins of one device in the window
    int adresDenemesi = 50;   // failed sign-ins from one address (an office behind one address)
    std::chrono::milliseconds denemePenceresi{std::chrono::minutes(15)};
};

class Oturumlar {
public:
    using Saat = std::chrono::steady_clock;

    struct Oturum {
        QByteArray no;  // 32 hex digits
        QString cihaz;  // the device ID signed in
        Saat::time_point sonKullanim;

        // Answers by request id, oldest first in `sira`.
        struct Kayit {
            QString metot;
            bool bitti = false;
            Cevap cevap;
            Saat::time_point zaman;
        };
        std::mutex kilit;
        std::condition_variable bitti;
        std::unordered_map<QByteArray, std::shared_ptr<Kayit>> kayitlar;
        std::deque<QByteArray> sira;
    };

    explicit Oturumlar(OturumSinirlari s = {}) : m_s(s) {}

    // Opens a session for a device; answers its number.
    QByteArray ac(const QString& cihaz);
    // The live session of that number (its idle time starts again), or nullptr.
    std::shared_ptr<Oturum> bul(const QByteArray& no);
    qint64 omurMs() const { return qint64(m_s.omur.count()); }

    // Runs `calis` once for a request id of a session: a repeated id gets the
    // first answer without running again, and waits while the first still runs.
    Cevap birKez(Oturum& o, const QByteArray& istekNo, const QString& metot,
                 const std::function<Cevap()>& calis);

    // Sign-in throttling. girisEngeli answers the refusal text while the
    // device or the address has too many recent failures, else empty.
    QString girisEngeli(const QString& cihaz, const QString& adres);
    void girisBasarisiz(const QString& cihaz, const QString& adres);
    void girisBasarili(const QString& cihaz);

private:
    void denemeleriTemizle(std::deque<Saat::time_point>& d, Saat::time_point simdi) const;

    OturumSinirlari m_s;
    std::mutex m_kilit;
    std::unordered_map<QByteArray, std::shared_ptr<Oturum>> m_oturumlar;
    std::mutex m_denemeKilit;
    std::unordered_map<QString, std::deque<Saat::time_point>> m_denemeler; // "c:" device, "a:" address
};

using pel::wire::pragmaOturumu;

} // namespace pelsrv
