// StokAraGetir over HTTP on demo stores of 20,000, 100,000 and 500,000
// items: throughput and p50/p99 latency at 1 and 16 connections.
//
// Two sets of search texts: "genel", words such as "FREN BALATASI ON" whose
// answers grow with the catalogue (360 rows at 20,000 items, 9,600 at
// 500,000); and "kod", barcodes, finish codes, OEM numbers and maker codes of
// single items plus texts found nowhere, whose answers stay a few rows at any
// size. The general set also runs with gzip asked for (the client inflates).
//
// The stores are seeded once into PELMORA_BENCH_MAGAZALAR (default: the
// folder "bench-magazalar" next to this program) and reused by later runs.
// With PELMORA_BENCH_PG set to a PostgreSQL cluster's address (see
// scripts/pgkume) the stores are its databases bench_N instead.

#include "server/magaza.h"
#include "server/sunucu.h"

#include "remote/baglantiu.h"
#include "remote/wire/wire.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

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
    QStringList kodlar;
};

QString pgKumesi()
{
    return qEnvironmentVariable("PELMORA_BENCH_PG");
}

// The cluster's database for `adet` items; false when it has to be seeded.
bool pgVeritabani(int adet, QString& adres)
{
    QUrl u(pgKumesi());
    const QString ad = QStringLiteral("bench_%1").arg(adet);
    bool var = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-yonetim"));
        db.setHostName(u.host());
        db.setPort(u.port(5432));
        db.setUserName(u.userName());
        db.setPassword(u.password());
        db.setDatabaseName(u.path().mid(1));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(ad));
            var = q.next();
            if (!var)
                q.exec(QStringLiteral("CREATE DATABASE %1").arg(ad));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-yonetim"));
    u.setPath(u'/' + ad);
    adres = u.toString();
    return var;
}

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
    bool yeni = !QFileInfo::exists(a.veriDosyasi);
    if (!pgKumesi().isEmpty())
        yeni = !pgVeritabani(adet, a.veriDosyasi);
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
    g_ortam.kodlar.clear();
    {
        QSqlQuery q(g_ortam.sunucu->magaza().db());
        q.exec(QStringLiteral("SELECT barkod, finishkod, oem1, ureticikodu FROM stoklar "
                              "WHERE stokno % 499 = 0 AND stokno <= 20000 ORDER BY stokno"));
        while (q.next())
            g_ortam.kodlar << q.value(q.at() % 4).toString();
        g_ortam.kodlar << QStringLiteral("QXZQXZ") << QStringLiteral("ZZQQ 9") << QStringLiteral("8690999");
    }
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
    const bool kod = state.range(1) != 0;
    const bool gzip = state.range(2) != 0;
    Ortam& o = ortam(adet);
    httplib::Client c("127.0.0.1", o.sunucu->port());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_read_timeout(120);
    httplib::Headers basliklar;
    if (gzip)
        basliklar.emplace("Accept-Encoding", "gzip");
    {
        // signed in as the demo customer: every call carries the session
        pel::wire::ListBuilder p;
        p.add(QStringLiteral("DEMO-MUSTERI"));
        const QByteArray g = p.parametersBody();
        httplib::Headers kimlik{{"Authorization", "Basic " + QByteArray("MUSTERI:1234").toBase64().toStdString()}};
        const auto r = c.Post("/datasnap/rest/TServerMethods1/%22BuyukGetir%22", kimlik, g.constData(), size_t(g.size()),
                              "application/json; charset=utf-8");
        if (!r || !r->has_header("Pragma")) {
            state.SkipWithError("oturum açılamadı");
            return;
        }
        basliklar.emplace("Pragma", r->get_header_value("Pragma"));
    }
    std::vector<double> sureler;
    sureler.reserve(100000);
    size_t i = size_t(state.thread_index()) * 3;
    qint64 baytlar = 0;
    for (auto _ : state) {
        pel::wire::ListBuilder p;
        if (kod)
            p.add(o.kodlar[qsizetype(i++ % size_t(o.kodlar.size()))]);
        else
            p.add(QString::fromLatin1(kArananlar[i++ % std::size(kArananlar)]));
        p.addJson(o.kimlik);
        const QByteArray govde = p.parametersBody();
        const auto t0 = std::chrono::steady_clock::now();
        const auto r = c.Post("/datasnap/rest/TServerMethods1/%22StokAraGetir%22", basliklar, govde.constData(),
                              size_t(govde.size()), "application/json; charset=utf-8");
        const auto t1 = std::chrono::steady_clock::now();
        if (!r || r->status != 200 || (gzip && r->body.size() > 4096 && !r->has_header("Content-Encoding"))) {
            state.SkipWithError("StokAraGetir başarısız");
            break;
        }
        sureler.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        baytlar += qint64(r->body.size());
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
    ->ArgNames({"stok", "kod", "gzip"})
    ->Args({20000, 0, 0})
    ->Args({20000, 0, 1})
    ->Args({20000, 1, 0})
    ->Args({100000, 0, 0})
    ->Args({100000, 0, 1})
    ->Args({100000, 1, 0})
    ->Args({500000, 0, 0})
    ->Args({500000, 0, 1})
    ->Args({500000, 1, 0})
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
