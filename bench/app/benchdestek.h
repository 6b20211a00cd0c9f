#pragma once
// Shared pieces of the window benchmarks: signing in, the longest stall of
// the event loop, and the program's main.

#include "remote/baglanti.h"
#include "remote/proxim.h"
#include "remote/wire/wire.h"
#include "server/sunucu.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace bench {

// Signs the connection in as a demo device's user; its clones share the session.
inline void oturumAc(TBaglanti& b, const QString& cihaz = QStringLiteral("DEMO-MUSTERI"),
                     const QString& kullanici = QStringLiteral("MUSTERI"))
{
    b.SetKimlikBilgisi(kullanici, QStringLiteral("1234"));
    TKapatici kapat(b);
    b.Open();
    TServerMethods1Client c(b.DBXConnection());
    c.BuyukGetir(cihaz);
}

// The identity record a demo device's sign-in would show (no session).
inline TSonucBilgisi kimlikAl(int port, const QString& cihaz = QStringLiteral("DEMO-MUSTERI"))
{
    pelsrv::HttpIstemci c(QStringLiteral("127.0.0.1"), port);
    pel::wire::ListBuilder p;
    p.add(cihaz);
    const pelsrv::Cevap r = c.cagir(QStringLiteral("BuyukGetir"), p.parametersBody());
    auto k = pel::wire::readObject<TSonucBilgisi>(pel::wire::decodeResult(r.durum, r.govde, 1)[0]);
    return k ? *k : TSonucBilgisi();
}

// The longest gap between two turns of the event loop while it runs: a 1 ms
// timer that is late by as much as the loop was held.
class TakilmaOlcer {
public:
    TakilmaOlcer()
    {
        m_nabiz.setInterval(1);
        QObject::connect(&m_nabiz, &QTimer::timeout, [this] { tik(); });
    }
    void baslat()
    {
        m_saat.start();
        m_sonTik = 0;
        m_enUzun = 0;
        m_nabiz.start();
    }
    // Stops and gives the longest stall in milliseconds.
    double bitir()
    {
        tik();
        m_nabiz.stop();
        return m_enUzun;
    }
    qint64 gecenNs() const { return m_saat.nsecsElapsed(); }

private:
    void tik()
    {
        const qint64 simdi = m_saat.nsecsElapsed();
        m_enUzun = std::max(m_enUzun, double(simdi - m_sonTik) / 1e6);
        m_sonTik = simdi;
    }
    QElapsedTimer m_saat;
    QTimer m_nabiz;
    qint64 m_sonTik = 0;
    double m_enUzun = 0;
};

// The main of a window benchmark: offscreen unless told otherwise, no waits
// between connection attempts. `kapanis` runs after the benchmarks while the
// application still stands (windows and servers go before it).
inline int calistir(int argc, char** argv, const std::function<void()>& kapanis = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (kapanis)
        kapanis();
    return 0;
}

} // namespace bench
