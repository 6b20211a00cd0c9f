// StokAraGetir over HTTP on demo stores of 20,000, 100,000 and 500,000
// items: throughput and p50/p99 latency at 1 and 16 connections.
//
// The stores are seeded once into PELMORA_BENCH_MAGAZALAR (default: the
// folder "bench-magazalar" next to this program) and reused by later runs.

#include "server/sunucu.h"

#include "remote/baglantiu.h"
#include "remote/wire/wire.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Ortam {
    std::unique_ptr<pelsrv::PelmoraSunucu> sunucu;
    QByteArray kimlik;
};

QString magazaDizini()
{
    const QString d = qEnvironmentVariable("PELMORA_BENCH_MAGAZALAR");
    return d.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/bench-magazalar") : d;
}

// One running server at a time: the one of the asked store size.
std::mutex g_kilit;
int g_adet = 0;
Ortam g_ortam;

Ortam& ortam(int adet)
{
    std::lock_guard<std::mutex> kilit(g_kilit);
    if (g_adet == adet)
        return g_ortam;
    if (g_ortam.sunucu)
        g_ortam.sunucu->durdur();
    g_ortam.sunucu.reset();
    QDir().mkpath(magazaDizini());
    pelsrv::SunucuAyarlari a;
    a.veriDosyasi = magazaDizini() + QStringLiteral("/magaza-%1.db").arg(adet);
    a.ornekStokAdedi = adet;
    a.webPort = -1;
    const bool yeni = !QFileInfo::exists(a.veriDosyasi);
    QElapsedTimer t;
    t.start();
    g_ortam.sunucu = std::make_unique<pelsrv::PelmoraSunucu>(a);
    g_ortam.sunucu->baslat();
    if (yeni)
        std::fprintf(stderr, "%d stokluk mağaza kuruldu: %lld ms\n", adet, qint64(t.elapsed()));
    TSonucBilgisi k;
    k.SetBILGISAYARID(QStringLiteral("DEMO-MUSTERI"));
    k.SetCARINO(1);
    k.SetMusteriTipi(0);
    g_ortam.kimlik = pel::wire::marshal(k);
    g_adet = adet;
    return g_ortam;
}

const char* const kArananlar[] = {
    "FREN BALATASI ON", "YAG FILTRESI", "8690000012346", "AMORTISOR BOSCH", "1K0",
    "TRIGER SETI GATES", "RADYATOR", "77 01", "SARJ DINAMOSU VALEO", "POLEN",
};

void StokAraGetir(benchmark::State& state)
{
    const int adet = int(state.range(0));
    Ortam& o = ortam(adet);
    pelsrv::HttpIstemci c(QStringLiteral("127.0.0.1"), o.sunucu->port());
    std::vector<double> sureler;
    sureler.reserve(100000);
    size_t i = size_t(state.thread_index()) * 3;
    qint64 baytlar = 0;
    for (auto _ : state) {
        pel::wire::ListBuilder p;
        p.add(QString::fromLatin1(kArananlar[i++ % std::size(kArananlar)]));
        p.addJson(o.kimlik);
        const auto t0 = std::chrono::steady_clock::now();
        const pelsrv::Cevap r = c.cagir(QStringLiteral("StokAraGetir"), p.parametersBody());
        const auto t1 = std::chrono::steady_clock::now();
        if (r.durum != 200) {
            state.SkipWithError("StokAraGetir başarısız");
            break;
        }
        sureler.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        baytlar += r.govde.size();
    }
    if (!sureler.empty()) {
        std::sort(sureler.begin(), sureler.end());
        const auto yuzde = [&](double q) { return sureler[size_t(q * double(sureler.size() - 1))]; };
        state.counters["p50_ms"] = benchmark::Counter(yuzde(0.50), benchmark::Counter::kAvgThreads);
        state.counters["p99_ms"] = benchmark::Counter(yuzde(0.99), benchmark::Counter::kAvgThreads);
    }
    state.counters["aramalar/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(baytlar);
}

BENCHMARK(StokAraGetir)
    ->ArgName("stok")
    ->Arg(20000)
    ->Arg(100000)
    ->Arg(500000)
    ->Threads(1)
    ->Threads(16)
    ->UseRealTime()
    ->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_ortam.sunucu)
        g_ortam.sunucu->durdur();
    g_ortam.sunucu.reset();
    benchmark::Shutdown();
    return 0;
}
