// The start-up after signing in as DEMO-MUSTERI, against the reference server
// in this process: the start-up batch (header labels, scrolling text, three
// banners, advertisement count, tab counters) and then the opening
// advertisements, paged through while their pictures load. Measures the
// longest stall of the user-interface event loop from the window's first
// show to the last advertisement picture shown, and the time to the end of
// the batch.

#include "app/anaform.h"
#include "media/acilisreklam.h"
#include "platform/grid/widgets.h"
#include "platform/seams.h"
#include "remote/baglanti.h"
#include "remote/proxim.h"
#include "server/sunucu.h"
#include "signin/girisform.h"

#include "remote/wire/wire.h"

#include "benchdestek.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

struct Ortam {
    QTemporaryDir dizin;
    std::unique_ptr<pelsrv::PelmoraSunucu> sunucu;
    TSonucBilgisi kimlik;
};

Ortam& ortam()
{
    static Ortam o = [] {
        Ortam e;
        pelsrv::SunucuAyarlari a;
        a.veriDosyasi = e.dizin.filePath(QStringLiteral("bench.db"));
        a.ornekStokAdedi = 5000;
        a.webPort = -1;
        e.sunucu = std::make_unique<pelsrv::PelmoraSunucu>(a);
        e.sunucu->baslat();
        e.kimlik = bench::kimlikAl(e.sunucu->port());
        return e;
    }();
    return o;
}

void AcilisIslemleri(benchmark::State& state)
{
    Ortam& o = ortam();
    double enUzunTakilma = 0, kurulum = 0, toplu = 0;
    int reklam = 0;
    for (auto _ : state) {
        bench::TakilmaOlcer olcer;
        double topluBitti = 0;
        int gosterilen = 0;
        pel::setModalHook([&](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(o.kimlik);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                return 1;
            }
            if (auto* r = qobject_cast<Tacilisreklam*>(&d)) {
                topluBitti = olcer.gecenNs() / 1e6;
                r->show();
                // every advertisement in turn, each picture loading in the background
                for (int i = 0; i < r->adet || i == 0; ++i) {
                    if (i > 0)
                        QTest::keyClick(r, Qt::Key_Right);
                    while (r->Yukleniyor())
                        QApplication::processEvents(QEventLoop::AllEvents, 5);
                    if (!r->cxImage1->picture().isNull())
                        ++gosterilen;
                }
                return 2;
            }
            return 1;
        });
        QElapsedTimer yapim;
        yapim.start();
        auto ana = std::make_unique<TForm1>();
        ana->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        ana->bagc.SetParam(u"Port", QString::number(o.sunucu->port()));
        bench::oturumAc(ana->bagc);
        ana->resize(1400, 900);
        ana->show();
        kurulum = yapim.nsecsElapsed() / 1e6;
        QSignalSpy bitti(ana.get(), &TForm1::AcilisBitti);
        olcer.baslat();
        while (bitti.isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double takilma = olcer.bitir();
        const double sure = olcer.gecenNs() / 1e9;
        state.SetIterationTime(sure);
        enUzunTakilma = std::max(enUzunTakilma, takilma);
        toplu = std::max(toplu, topluBitti);
        reklam = gosterilen;
        ana.reset();
        QApplication::processEvents();
    }
    state.counters["en_uzun_takilma_ms"] = enUzunTakilma;
    state.counters["toplu_bitis_ms"] = toplu;
    state.counters["pencere_kurulumu_ms"] = kurulum;
    state.counters["reklam_resmi"] = reklam;
}
BENCHMARK(AcilisIslemleri)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return bench::calistir(argc, argv, [] { pel::setModalHook({}); });
}
