// A stock search that answers 10,000 rows, from Enter in the search box to
// the rows shown in the grid, against the reference server in this process;
// and the longest stall of the user-interface event loop meanwhile. Once on
// loopback, once through a relay that plays a dealer's line (10 Mbit/s,
// 30 ms round trip).

#include "app/anaform.h"
#include "platform/grid/gridview.h"
#include "platform/seams.h"
#include "remote/baglanti.h"
#include "remote/proxim.h"
#include "server/sunucu.h"
#include "signin/girisform.h"

#include "remote/wire/wire.h"
#include "yavashat.h"

#include "benchdestek.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSatir = 10000;

struct Ortam {
    QTemporaryDir dizin;
    std::unique_ptr<pelsrv::PelmoraSunucu> sunucu;
    std::unique_ptr<TForm1> ana;
    std::unique_ptr<YavasHat> hat;
    std::unique_ptr<TForm1> hattaki; // the program behind the slow line
};

std::unique_ptr<TForm1> anaForm(quint16 port)
{
    auto f = std::make_unique<TForm1>();
    f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
    f->bagc.SetParam(u"Port", QString::number(port));
    bench::oturumAc(f->bagc);
    f->resize(1400, 900);
    f->show();
    QTest::qWait(200);
    return f;
}

Ortam& ortam()
{
    static Ortam o = [] {
        Ortam e;
        pelsrv::SunucuAyarlari a;
        a.veriDosyasi = e.dizin.filePath(QStringLiteral("bench.db"));
        a.ornekStokAdedi = kSatir;
        a.aramaSiniri = kSatir;
        a.webPort = -1;
        e.sunucu = std::make_unique<pelsrv::PelmoraSunucu>(a);
        e.sunucu->baslat();
        const TSonucBilgisi kimlik = bench::kimlikAl(e.sunucu->port());
        pel::setModalHook([kimlik](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(kimlik);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                return 1;
            }
            return 1;
        });
        e.ana = anaForm(quint16(e.sunucu->port()));
        return e;
    }();
    return o;
}

// Every item's barcode starts with 8690, so the search answers all of them.
void aramaOlc(benchmark::State& state, TForm1& f)
{
    double enUzunTakilma = 0;
    qint64 satirlar = 0;
    for (auto _ : state) {
        f.SpeedButton1->click(); // "Temizle"
        QApplication::processEvents();
        f.araedit->setText(QStringLiteral("8690"));

        bench::TakilmaOlcer olcer;
        olcer.baslat();
        QTest::keyClick(f.araedit, Qt::Key_Return);
        // Waits for events rather than spinning: the spinning thread would
        // take a core from the server and the decoding worker.
        while (!(f.araedit->isEnabled() && f.stok.rowCount() >= kSatir))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        f.cxGrid1->tableView()->viewport()->repaint();
        const double sure = olcer.gecenNs() / 1e9;
        // the stall that ends with the rows shown counts too
        const double takilma = olcer.bitir();
        state.SetIterationTime(sure);
        enUzunTakilma = std::max(enUzunTakilma, takilma);
        satirlar = f.cxGrid1->rowCount();
    }
    state.counters["satir"] = double(satirlar);
    state.counters["en_uzun_takilma_ms"] = enUzunTakilma;
}

void StokAramasi(benchmark::State& state)
{
    aramaOlc(state, *ortam().ana);
}
BENCHMARK(StokAramasi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same through the slow line.
void StokAramasiYavasHatta(benchmark::State& state)
{
    Ortam& o = ortam();
    if (!o.hattaki) {
        o.hat = std::make_unique<YavasHat>(quint16(o.sunucu->port()), 10e6,
                                           std::chrono::milliseconds(30));
        o.hattaki = anaForm(o.hat->port());
    }
    aramaOlc(state, *o.hattaki);
}
BENCHMARK(StokAramasiYavasHatta)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::calistir(argc, argv, [] {
        ortam().hattaki.reset();
        ortam().hat.reset();
        ortam().ana.reset();
        pel::setModalHook({});
    });
}
