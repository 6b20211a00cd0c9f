// The quick order's check: 500 pasted lines (codes in mixed forms, a few
// unknown) looked up against a store of 20,000 items on the reference server
// in this process. Measures the time from "Kontrol Et" to the last line's
// verdict and the longest stall of the user-interface event loop meanwhile.

#include "ordering/hizliliste.h"
#include "ordering/hizlisiparis.h"
#include "remote/baglanti.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "server/sunucu.h"

#include "remote/wire/wire.h"

#include "benchdestek.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr int kStok = 20000;
constexpr int kSatir = 500;

struct Ortam {
    QTemporaryDir dizin;
    std::unique_ptr<pelsrv::PelmoraSunucu> sunucu;
    TBaglanti bag;
    TSonucBilgisi kimlik;
    QString liste;
};

QString alan(const pel::TableData& t, int r, const char* ad)
{
    return t.textOf(r, t.fieldIndex(QString::fromLatin1(ad)));
}

void kur(Ortam& e)
{
    {
        pelsrv::SunucuAyarlari a;
        a.veriDosyasi = e.dizin.filePath(QStringLiteral("bench.db"));
        a.ornekStokAdedi = kStok;
        a.webPort = -1;
        e.sunucu = std::make_unique<pelsrv::PelmoraSunucu>(a);
        e.sunucu->baslat();
        e.kimlik = bench::kimlikAl(e.sunucu->port());
        e.bag.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        e.bag.SetParam(u"Port", QString::number(e.sunucu->port()));
        bench::oturumAc(e.bag); // the session for every later call

        // 500 codes spread over the store, in five forms; every 50th unknown.
        e.bag.Open();
        pel::TableData stok;
        {
            TServerMethods1Client cl(e.bag.DBXConnection());
            stok = cl.StokAraGetir(QStringLiteral("8690"), std::make_unique<TSonucBilgisi>(e.kimlik));
        }
        e.bag.Close();
        QStringList satirlar;
        for (int i = 0; i < kSatir; ++i) {
            const int s = int(qint64(i) * stok.rowCount() / kSatir);
            QString kod;
            switch (i % 5) {
            case 0: kod = alan(stok, s, "BARKOD"); break;
            case 1: kod = alan(stok, s, "OEM1").toLower().replace(u' ', u'-'); break;
            case 2: kod = alan(stok, s, "FINISHKOD"); break;
            case 3: kod = alan(stok, s, "URETICIKODU").toLower(); break;
            default: kod = alan(stok, s, "OEMNO"); break;
            }
            if (i % 50 == 49)
                kod = QStringLiteral("YOK-%1-KOD").arg(i);
            satirlar << kod + QStringLiteral("\t") + QString::number(i % 9 + 1);
        }
        e.liste = satirlar.join(u'\n');
    }
}

// Made at the first use, gone before the application.
std::unique_ptr<Ortam> g_ortam;

Ortam& ortam()
{
    if (!g_ortam) {
        g_ortam = std::make_unique<Ortam>();
        kur(*g_ortam);
    }
    return *g_ortam;
}

void HizliSiparisKontrolu(benchmark::State& state)
{
    Ortam& o = ortam();
    double enUzunTakilma = 0;
    int kontrolEdilen = 0;
    for (auto _ : state) {
        Thizlisiparis w(nullptr, o.bag, o.kimlik);
        w.show();
        QApplication::clipboard()->setText(o.liste);
        w.Yapistir();
        QApplication::processEvents();

        bench::TakilmaOlcer olcer;
        olcer.baslat();
        QTest::mouseClick(w.KontrolTus, Qt::LeftButton);
        while (w.KontrolSuruyor())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double sure = olcer.gecenNs() / 1e9;
        const double takilma = olcer.bitir();
        state.SetIterationTime(sure);
        enUzunTakilma = std::max(enUzunTakilma, takilma);
        kontrolEdilen = 0;
        for (const Thizlisiparis::TSatir& s : w.Satirlar())
            kontrolEdilen += s.sonuc != Thizlisiparis::Sonuc::Bekliyor ? 1 : 0;
    }
    state.counters["satir"] = double(kontrolEdilen);
    state.counters["en_uzun_takilma_ms"] = enUzunTakilma;
}
BENCHMARK(HizliSiparisKontrolu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::calistir(argc, argv, [] { g_ortam.reset(); });
}
