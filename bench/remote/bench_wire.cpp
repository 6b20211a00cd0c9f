// Decoding large stock results: JSON bytes to a local table, against a raw
// simdjson parse of the same bytes as the floor. Two answers: a made-up
// table of 40 columns (argument 0) and a real stock search answer of the
// reference server (argument 1), recorded at start-up from a server in this
// process over a 20,000-item store.

#include "platform/localtable.h"
#include "remote/baglantiu.h"
#include "remote/wire/wire.h"
#include "server/sunucu.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <QGuiApplication>

namespace {

constexpr int kSatir = 10000;
constexpr int kSutun = 40;

// A stock list of 40 columns: numbers, names, prices, flags and dates.
pel::TableData stokTablosu()
{
    using FT = pel::FieldType;
    // Column c takes type c % 8, so the 40 columns hold five of each of these eight types.
    const FT turler[] = {FT::Int32, FT::WideString, FT::WideString, FT::Double, FT::Double,
                         FT::Currency, FT::Boolean, FT::DateTime};
    QList<pel::FieldDef> alanlar;
    for (int c = 0; c < kSutun; ++c) {
        pel::FieldDef f;
        f.name = c == 0 ? QStringLiteral("STOK_STOKNO") : QStringLiteral("ALAN%1").arg(c);
        f.type = turler[c % 8];
        // Only the wide-string columns get a size (100); the others keep 0.
        f.size = f.type == FT::WideString ? 100 : 0;
        alanlar << f;
    }
    pel::TableData t(alanlar);
    // All rows are created first and then filled cell by cell.
    t.appendRows(kSatir);
    for (int r = 0; r < kSatir; ++r)
        for (int c = 0; c < kSutun; ++c) {
            // The cases follow turler: the Boolean column (6) is stored as an int (1 on every
            // third row), while the Currency (5) and DateTime (7) columns are stored as reals.
            switch (c % 8) {
            case 0:
                t.setInt(r, c, 100000 + r);
                break;
            case 1:
                t.setText(r, c, QStringLiteral("FREN BALATASI ÖN %1").arg(r));
                break;
            case 2:
                t.setText(r, c, QStringLiteral("BOSCH-%1").arg(r * 7 % 9973));
                break;
            case 3:
            case 4:
                t.setReal(r, c, 12.5 + r * 0.25);
                break;
            case 5:
                t.setReal(r, c, 1000.0 + r);
                break;
            case 6:
                t.setInt(r, c, r % 3 == 0);
                break;
            case 7:
                t.setReal(r, c, 45000.5 + r % 400);
                break;
            }
        }
    return t;
}

const QByteArray& uretilmis()
{
    // Built and encoded on the first call only; later calls return the same bytes.
    static const QByteArray b = pel::wire::ListBuilder().addTable(stokTablosu()).resultBody();
    return b;
}

// "86900001" is in the barcodes of items 10,000 to 19,999.
constexpr int kDepoStokAdedi = 20000;
const QString kArama = QStringLiteral("86900001");

const QByteArray& kayitli()
{
    // The server, the temporary folder and the session exist only inside this lambda; only the
    // answer's bytes are kept.
    static const QByteArray b = [] {
        QTemporaryDir dizin;
        pelsrv::SunucuAyarlari a;
        a.veriDosyasi = dizin.filePath(QStringLiteral("bench.db"));
        a.ornekStokAdedi = kDepoStokAdedi;
        a.webPort = -1;
        pelsrv::PelmoraSunucu sunucu(a);
        sunucu.baslat();
        pelsrv::HttpIstemci c(QStringLiteral("127.0.0.1"), sunucu.port());
        c.kimlikBilgisi(QStringLiteral("MUSTERI"), QStringLiteral("1234")); // BuyukGetir opens the session
        pel::wire::ListBuilder p;
        p.add(QStringLiteral("DEMO-MUSTERI"));
        const pelsrv::Cevap k = c.cagir(QStringLiteral("BuyukGetir"), p.parametersBody());
        auto kimlik =
            pel::wire::readObject<TSonucBilgisi>(pel::wire::decodeResult(k.durum, k.govde, 1)[0]);
        pel::wire::ListBuilder q;
        q.add(kArama);
        q.addObject(kimlik.get());
        const pelsrv::Cevap r = c.cagir(QStringLiteral("StokAraGetir"), q.parametersBody());
        // qFatal stops the program, so no benchmark ever decodes an error body.
        if (r.durum != 200)
            qFatal("StokAraGetir: HTTP %d", r.durum);
        return r.govde;
    }();
    return b;
}

const QByteArray& veri(const benchmark::State& st)
{
    // Argument 0 picks the generated answer; any other value picks the recorded one.
    return st.range(0) == 0 ? uretilmis() : kayitli();
}

void sayaclar(benchmark::State& st, int satir)
{
    // kIsRate divides rows × iterations by the elapsed time, which gives rows per second.
    // SetBytesProcessed likewise gives JSON bytes per second.
    st.counters["rows/s"] =
        benchmark::Counter(double(satir) * double(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["satir"] = satir;
    st.SetBytesProcessed(int64_t(st.iterations()) * veri(st).size());
}

// One pass: the answer's bytes straight into the table's columns.
void BM_YanitTabloyaCoz(benchmark::State& st)
{
    const QByteArray& b = veri(st);
    pel::LocalTable tablo;
    for (auto _ : st) {
        // The same table is reused, so each iteration replaces its content rather than building a
        // new table.
        tablo.replaceContent(pel::wire::decodeTableResult(200, b, 1));
        benchmark::DoNotOptimize(tablo.rowCount());
    }
    // Checked after the loop: both inputs are expected to decode to well over 1000 rows, so fewer
    // marks the run as failed.
    if (tablo.rowCount() < 1000)
        st.SkipWithError("wrong table");
    sayaclar(st, tablo.rowCount());
}

// The general reader: the whole answer as values first, then the table.
void BM_YanitTabloyaCozGenel(benchmark::State& st)
{
    const QByteArray& b = veri(st);
    pel::LocalTable tablo;
    for (auto _ : st) {
        const pel::wire::ListReader r = pel::wire::decodeResult(200, b, 1);
        tablo.replaceContent(pel::wire::readTable(r[0]));
        benchmark::DoNotOptimize(tablo.rowCount());
    }
    if (tablo.rowCount() < 1000)
        st.SkipWithError("wrong table");
    sayaclar(st, tablo.rowCount());
}

void BM_SimdjsonHamAyristirma(benchmark::State& st)
{
    const QByteArray& b = veri(st);
    // The copy into a padded buffer, which simdjson needs, is made outside the loop, so only the
    // parse is timed. The parser keeps its buffers across iterations.
    simdjson::padded_string p(b.constData(), size_t(b.size()));
    simdjson::dom::parser parser;
    for (auto _ : st) {
        simdjson::dom::element e;
        if (parser.parse(p).get(e) != simdjson::SUCCESS) {
            st.SkipWithError("parse");
            break;
        }
        benchmark::DoNotOptimize(e);
    }
    // The rows are counted by a decode outside the timed loop, so rows/s is comparable with the
    // decoding benchmarks.
    sayaclar(st, pel::wire::decodeTableResult(200, b, 1).rowCount());
}

void BM_TabloKodla(benchmark::State& st)
{
    // Decoded once, before timing, so only encoding is measured.
    const pel::TableData t = pel::wire::decodeTableResult(200, veri(st), 1);
    for (auto _ : st)
        benchmark::DoNotOptimize(pel::wire::encodeTable(t));
    sayaclar(st, t.rowCount());
}

} // namespace

BENCHMARK(BM_YanitTabloyaCoz)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YanitTabloyaCozGenel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SimdjsonHamAyristirma)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabloKodla)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the server's reports need fonts
    benchmark::Initialize(&argc, argv);
    // Calling kayitli here starts the server and records its answer before any timing begins, and
    // gives the sizes printed below.
    const pel::TableData stok = pel::wire::decodeTableResult(200, kayitli(), 1);
    std::printf("0: üretilmiş yanıt: %d satır x %d sütun, %.1f MB JSON\n", kSatir, kSutun,
                double(uretilmis().size()) / 1e6);
    std::printf("1: StokAraGetir \"%s\" (%d stoklu depo): %d satır x %d sütun, %.1f MB JSON\n",
                qPrintable(kArama), kDepoStokAdedi, stok.rowCount(), stok.fieldCount(),
                double(kayitli().size()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
