#include "sikistirma.h"

#include "platform/error.h"

#include <zlib.h>

#include <cctype>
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

QByteArray gzip(QByteArrayView veri)
{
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

std::optional<QByteArray> yanitSikistir(std::string_view acceptEncoding, QByteArrayView govde)
{
    if (govde.size() <= kSikistirmaEsigi || govde.size() > qsizetype(UINT32_MAX / 2) ||
        !gzipKabulEder(acceptEncoding))
        return std::nullopt;
    return gzip(govde);
}

} // namespace pelsrv
