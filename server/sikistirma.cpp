#include "sikistirma.h"

#include "platform/error.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <exception>
#include <optional>
#include <thread>
#include <vector>
#include <cstdlib>
#include <string>

namespace pelsrv {

namespace {

std::string_view kirp(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool ayniHarfler(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The q value of one element ("gzip;q=0.5"); 1 without one, 0 when unreadable.
double qDegeri(std::string_view parametreler)
{
    while (!parametreler.empty()) {
        const size_t son = parametreler.find(';');
        const std::string_view p = kirp(parametreler.substr(0, son));
        parametreler = son == std::string_view::npos ? std::string_view() : parametreler.substr(son + 1);
        const size_t esit = p.find('=');
        if (esit == std::string_view::npos || !ayniHarfler(kirp(p.substr(0, esit)), "q"))
            continue;
        const std::string v(kirp(p.substr(esit + 1)));
        char* bit = nullptr;
        const double q = std::strtod(v.c_str(), &bit);
        if (v.empty() || *bit != '\0' || !(q >= 0) || q > 1)
            return 0;
        return q;
    }
    return 1;
}

} // namespace

bool gzipKabulEder(std::string_view deger)
{
    double gz = -1, yildiz = -1;
    while (!deger.empty()) {
        const size_t virgul = deger.find(',');
        const std::string_view oge = kirp(deger.substr(0, virgul));
        deger = virgul == std::string_view::npos ? std::string_view() : deger.substr(virgul + 1);
        const size_t nokta = oge.find(';');
        const std::string_view ad = kirp(oge.substr(0, nokta));
        const double q = nokta == std::string_view::npos ? 1.0 : qDegeri(oge.substr(nokta + 1));
        if (ayniHarfler(ad, "gzip") || ayniHarfler(ad, "x-gzip"))
            gz = std::max(gz, q);
        else if (ad == "*")
            yildiz = std::max(yildiz, q);
    }
    return gz >= 0 ? gz > 0 : yildiz > 0;
}

namespace {

// Parts of a large answer are compressed side by side, each at least this big.
constexpr qsizetype kParcaBoyu = 512 * 1024;

// One part as raw deflate blocks. The last part ends the stream; the others
// end on a byte boundary (sync flush), so the parts join into one stream.
QByteArray hamParca(QByteArrayView veri, bool son)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw pel::Error(QStringLiteral("Sıkıştırma başlatılamadı."));
    QByteArray cikti;
    // The bound of one finished stream, and room for the flush's empty block.
    cikti.resize(qsizetype(deflateBound(&z, uLong(veri.size()))) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(veri.data()));
    z.avail_in = uInt(veri.size());
    z.next_out = reinterpret_cast<Bytef*>(cikti.data());
    z.avail_out = uInt(cikti.size());
    const int r = deflate(&z, son ? Z_FINISH : Z_SYNC_FLUSH);
    const bool tamam = son ? r == Z_STREAM_END : r == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    const qsizetype boy = qsizetype(z.total_out);
    deflateEnd(&z);
    if (!tamam)
        throw pel::Error(QStringLiteral("Yanıt sıkıştırılamadı."));
    cikti.truncate(boy);
    return cikti;
}

void dortBayt(QByteArray& c, uLong v)
{
    for (int i = 0; i < 4; ++i)
        c += char((v >> (8 * i)) & 0xFF);
}

} // namespace

// Large answers being compressed in parts now: while one is, the others
// are compressed in one pass, so a busy server does not start more threads
// than it has processors for.
namespace {
std::atomic<int> g_parcali{0};

struct ParcaliHakki {
    const bool var = g_parcali.fetch_add(1) == 0;
    ~ParcaliHakki() { g_parcali.fetch_sub(1); }
};
} // namespace

QByteArray gzip(QByteArrayView veri)
{
    const qsizetype parcaSayisi =
        std::min<qsizetype>({veri.size() / kParcaBoyu, qsizetype(std::thread::hardware_concurrency()), 4});
    std::optional<ParcaliHakki> hak;
    if (parcaSayisi < 2 || !hak.emplace().var) {
        z_stream z{};
        // 15 window bits, plus 16 for the gzip wrapper.
        if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw pel::Error(QStringLiteral("Sıkıştırma başlatılamadı."));
        QByteArray cikti;
        cikti.resize(qsizetype(deflateBound(&z, uLong(veri.size()))));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(veri.data()));
        z.avail_in = uInt(veri.size());
        z.next_out = reinterpret_cast<Bytef*>(cikti.data());
        z.avail_out = uInt(cikti.size());
        const int r = deflate(&z, Z_FINISH);
        const qsizetype boy = qsizetype(z.total_out);
        deflateEnd(&z);
        if (r != Z_STREAM_END)
            throw pel::Error(QStringLiteral("Yanıt sıkıştırılamadı."));
        cikti.truncate(boy);
        return cikti;
    }
    // A large answer: its parts are compressed on their own threads and
    // joined under one gzip header and trailer (the check sums combined).
    const size_t n = size_t(parcaSayisi);
    std::vector<QByteArrayView> dilimler;
    const qsizetype pay = veri.size() / parcaSayisi;
    for (size_t i = 0; i < n; ++i)
        dilimler.push_back(veri.sliced(qsizetype(i) * pay, i + 1 == n ? veri.size() - qsizetype(i) * pay : pay));
    std::vector<QByteArray> parcalar(n);
    std::vector<uLong> toplamlar(n);
    std::vector<std::exception_ptr> hatalar(n);
    const auto isle = [&](size_t i) {
        try {
            parcalar[i] = hamParca(dilimler[i], i + 1 == n);
            toplamlar[i] = crc32(0, reinterpret_cast<const Bytef*>(dilimler[i].data()), uInt(dilimler[i].size()));
        } catch (...) {
            hatalar[i] = std::current_exception();
        }
    };
    std::vector<std::thread> isciler;
    for (size_t i = 1; i < n; ++i)
        isciler.emplace_back(isle, i);
    isle(0);
    for (std::thread& t : isciler)
        t.join();
    for (const std::exception_ptr& h : hatalar)
        if (h)
            std::rethrow_exception(h);
    qsizetype boy = 18;
    for (const QByteArray& p : parcalar)
        boy += p.size();
    QByteArray cikti;
    cikti.reserve(boy);
    // Magic, deflate, no flags, no time, no extra flags, unknown system.
    cikti.append("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    uLong crc = toplamlar[0];
    for (size_t i = 0; i < n; ++i) {
        cikti += parcalar[i];
        if (i)
            crc = crc32_combine(crc, toplamlar[i], z_off_t(dilimler[i].size()));
    }
    dortBayt(cikti, crc);
    dortBayt(cikti, uLong(veri.size()) & 0xFFFFFFFFu);
    return cikti;
}

std::optional<QByteArray> yanitSikistir(std::string_view acceptEncoding, QByteArrayView govde)
{
    if (govde.size() <= kSikistirmaEsigi || govde.size() > qsizetype(UINT32_MAX / 2) ||
        !gzipKabulEder(acceptEncoding))
        return std::nullopt;
    return gzip(govde);
}

} // namespace pelsrv
