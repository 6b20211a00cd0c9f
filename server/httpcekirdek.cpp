/*
 * Serves HTTP or HTTPS with Boost.Beast. A single I/O thread runs the acceptor and every
 * connection session, and a thread pool runs the request handler. Each answer is posted back to
 * its connection's executor to be written. Connections are counted per peer address: a slot is
 * taken on accept and given back when the session object is destroyed, and peers over the limit
 * are refused. The file also holds the process log, which has a replaceable hook, and icHata,
 * which logs details under a random reference. Calls are meant to run in the order constructor,
 * bagla, baslat, durdur; the destructor calls durdur.
 */
#include "httpcekirdek.h"

#include "platform/error.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <QDateTime>
#include <QRandomGenerator>

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace pelsrv {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

// ------------------------------------------------------------ log

namespace {

// Guards the hook and serializes stderr writes, so lines from different threads do not interleave.
std::mutex g_gunlukKilit;
GunlukKancasi g_gunlukKancasi;

} // namespace

// The hook runs while the non-recursive mutex is held, so a hook must not call gunlugeYaz or
// setGunlukKancasi.
void gunlugeYaz(const QString& satir)
{
    std::lock_guard k(g_gunlukKilit);
    if (g_gunlukKancasi) {
        g_gunlukKancasi(satir);
        return;
    }
    // Each line is an ISO timestamp, a fixed tag and the text, ending in a newline.
    const QByteArray b = QStringLiteral("%1 pelmora-server: %2\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODate), satir)
                             .toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fflush(stderr);
}

// Setting an empty function sends log lines to stderr again.
void setGunlukKancasi(GunlukKancasi kanca)
{
    std::lock_guard k(g_gunlukKilit);
    g_gunlukKancasi = std::move(kanca);
}

// A 32-bit random value as 8 uppercase hex digits with leading zeros; for example 0x3fa becomes
// "000003FA". The value is not checked for uniqueness.
QString basvuruNo()
{
    return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')).toUpper();
}

// The caller gets only the reference number; the details go to the log under the same number.
QString icHata(const QString& ayrinti)
{
    const QString no = basvuruNo();
    gunlugeYaz(QStringLiteral("hata %1: %2").arg(no, ayrinti));
    return QStringLiteral("Sunucu hatası (başvuru: %1).").arg(no);
}

// A linear, case-insensitive search. For a repeated header the first one wins. An absent header
// and an empty value both return an empty array.
QByteArray HttpIstegi::baslik(const char* ad) const
{
    const beast::string_view a(ad);
    for (const auto& [n, v] : basliklar)
        if (beast::iequals(n, a))
            return QByteArray::fromStdString(v);
    return {};
}

// ------------------------------------------------------------ core

namespace {

QString adresMetni(const tcp::endpoint& u)
{
    net::ip::address a = u.address();
    if (a.is_v6() && a.to_v6().is_v4_mapped())
        a = net::ip::make_address_v4(net::ip::v4_mapped, a.to_v6());
    return QString::fromStdString(a.to_string());
}

// Only the path is percent-decoded; the query is kept raw.
std::string yuzdeCoz(std::string_view s)
{
    return QByteArray::fromPercentEncoding(QByteArray(s.data(), qsizetype(s.size()))).toStdString();
}

} // namespace

struct HttpCekirdek::Ic {
    CekirdekAyarlari ayar;
    Isleyici isle;
    HataYaniti hata;
    std::unique_ptr<net::io_context> io;
    std::optional<tcp::acceptor> kabul;
    std::optional<net::steady_timer> kabulBekleme;
    std::unique_ptr<net::thread_pool> havuz;
    std::optional<ssl::context> tlsBaglam;
    std::thread ioIs;
    bool calisiyor = false;

    std::mutex adresKilit;
    // Holds only addresses with at least one open connection; entries are erased when their count
    // reaches zero.
    std::map<std::string, int> adresler; // open connections per address

    // operator[] inserts 0 for a new address. With a limit of 2, the counts go 0 to 1 to 2, and a
    // third connection is refused. If the limit is 0 or less, the entry just inserted is erased,
    // so refusals leave no entries.
    bool adresAl(const std::string& a)
    {
        std::lock_guard k(adresKilit);
        int& n = adresler[a];
        if (n >= ayar.adresBasinaBaglanti) {
            if (n == 0)
                adresler.erase(a);
            return false;
        }
        ++n;
        return true;
    }
    // An address not in the map is ignored. Otherwise the count drops and the entry is erased at
    // zero.
    void adresBirak(const std::string& a)
    {
        std::lock_guard k(adresKilit);
        auto it = adresler.find(a);
        if (it != adresler.end() && --it->second <= 0)
            adresler.erase(it);
    }

    void kabulEt();
    template <class Akis>
    void oturumAc(Akis&& akis, const std::string& adres);
    void reddet(tcp::socket soket);

    // Runs on a pool thread. Every exception becomes a 500 through hata, and the method, path and
    // error details are logged under an icHata reference.
    HttpYaniti calistir(const HttpIstegi& istek)
    {
        try {
            return isle(istek);
        } catch (const pel::Error& e) {
            return hata(500, icHata(QStringLiteral("%1 %2: %3: %4")
                                        .arg(QString::fromStdString(istek.metot),
                                             QString::fromStdString(istek.yol), e.kind(), e.text())));
        } catch (const std::exception& e) {
            return hata(500, icHata(QStringLiteral("%1 %2: %3")
                                        .arg(QString::fromStdString(istek.metot),
                                             QString::fromStdString(istek.yol),
                                             QString::fromLocal8Bit(e.what()))));
        } catch (...) {
            return hata(500, icHata(QStringLiteral("%1 %2: bilinmeyen hata")
                                        .arg(QString::fromStdString(istek.metot),
                                             QString::fromStdString(istek.yol))));
        }
    }
};

namespace {

// Returns the TCP layer under either stream type, for timeouts and socket calls.
beast::tcp_stream& enAlt(beast::tcp_stream& s) { return s; }
beast::tcp_stream& enAlt(beast::ssl_stream<beast::tcp_stream>& s) { return s.next_layer(); }

// One connection: read a request, hand it to a worker, write the answer,
// again while kept alive. Everything but the handler runs on the I/O thread.
template <class Akis>
class Oturum : public std::enable_shared_from_this<Oturum<Akis>> {
public:
    // The read buffer's maximum size is the header limit plus 64 KiB.
    Oturum(HttpCekirdek::Ic& c, Akis akis, std::string adres)
        : m_c(c), m_akis(std::move(akis)), m_adres(std::move(adres)), m_tampon(c.ayar.baslikSiniri + 64 * 1024)
    {
    }
    // Runs when the last shared_ptr held by a pending handler is gone, that is, after the final
    // async operation ends. This is where the address slot is released.
    ~Oturum() { m_c.adresBirak(m_adres); }

    // The TLS handshake runs under the request timeout. A failed handshake closes the connection.
    void basla()
    {
        if constexpr (std::is_same_v<Akis, beast::ssl_stream<beast::tcp_stream>>) {
            enAlt(m_akis).expires_after(m_c.ayar.istekSuresi);
            m_akis.async_handshake(ssl::stream_base::server,
                                   [self = this->shared_from_this()](beast::error_code ec) {
                                       if (ec)
                                           return self->kapat();
                                       self->oku();
                                   });
        } else {
            oku();
        }
    }

private:
    // A Beast parser serves one message only, so a new one is made per request. Leftover bytes in
    // the buffer mean the next request has already begun, so the idle wait is skipped.
    void oku()
    {
        m_ayristirici.emplace();
        m_ayristirici->header_limit(std::uint32_t(m_c.ayar.baslikSiniri));
        m_ayristirici->body_limit(std::uint64_t(m_c.ayar.govdeSiniri));
        if (m_tampon.size() > 0)
            return istekOku();
        // Between requests the connection may idle; the request's own
        // time starts with its first byte.
        enAlt(m_akis).expires_after(m_c.ayar.bostaSuresi);
        m_akis.async_read_some(m_tampon.prepare(4096),
                               [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                   if (ec)
                                       return self->kapat();
                                   self->m_tampon.commit(n);
                                   self->istekOku();
                               });
    }

    // From here the whole rest of the request must arrive within istekSuresi.
    void istekOku()
    {
        enAlt(m_akis).expires_after(m_c.ayar.istekSuresi);
        http::async_read(m_akis, m_tampon, *m_ayristirici,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->okundu(ec);
                         });
    }

    // Maps read errors to answers. body_limit gives 413 and header_limit gives 431. Any other
    // Beast HTTP error gives 400, except end_of_stream and partial_message, which close like
    // socket errors and timeouts.
    void okundu(beast::error_code ec)
    {
        if (ec == http::error::body_limit)
            return hataYaz(413, QStringLiteral("İstek çok büyük."));
        if (ec == http::error::header_limit)
            return hataYaz(431, QStringLiteral("İstek başlıkları çok büyük."));
        if (ec && &ec.category() == &http::make_error_code(http::error::end_of_stream).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return hataYaz(400, QStringLiteral("Geçersiz istek."));
        if (ec)
            return kapat(); // closed, timed out or broken: nothing to answer

        // The timer is switched off while the handler runs, so a slow handler does not close the
        // connection.
        enAlt(m_akis).expires_never();
        auto& m = m_ayristirici->get();
        auto istek = std::make_shared<HttpIstegi>();
        istek->metot = m.method_string().to_string();
        const std::string_view hedef(m.target().data(), m.target().size());
        const auto soru = hedef.find('?');
        // When there is no '?', substr with npos takes the whole target.
        istek->yol = yuzdeCoz(hedef.substr(0, soru));
        if (soru != std::string_view::npos)
            istek->sorgu = std::string(hedef.substr(soru + 1));
        istek->govde = std::move(m.body());
        istek->adres = QString::fromStdString(m_adres);
        for (const auto& b : m)
            istek->basliklar.emplace_back(b.name_string().to_string(), b.value().to_string());
        // Keep-alive and version are copied before reset, because m refers to the parser's own
        // message, which reset destroys.
        m_canli = m.keep_alive();
        m_surum = m.version();
        m_ayristirici.reset();

        // The handler runs on the pool. The shared_ptr copy keeps the session alive meanwhile. The
        // answer is posted to the stream's executor, so every stream operation stays on the I/O
        // thread.
        net::post(*m_c.havuz, [self = this->shared_from_this(), istek]() mutable {
            HttpYaniti y = self->m_c.calistir(*istek);
            auto& akis = self->m_akis;
            net::post(akis.get_executor(), [self = std::move(self), y = std::move(y)]() mutable {
                self->yaz(y, self->m_canli);
            });
        });
    }

    // Error answers always use HTTP/1.1, are never kept alive, and are followed by draining.
    void hataYaz(int durum, const QString& metin)
    {
        m_surum = 11;
        m_bosalt = true;
        yaz(m_c.hata(durum, metin), false);
    }

    // After refusing a request whose body is still coming: stop sending,
    // then read and drop what the caller is still sending for a short,
    // bounded time, so he can read the refusal instead of a reset.
    void bosalt()
    {
        // Errors from shutdown are reported through ec rather than thrown.
        beast::error_code ec;
        auto& s = enAlt(m_akis).socket();
        s.shutdown(tcp::socket::shutdown_send, ec);
        if (ec)
            return kapat();
        m_cop = std::make_unique<char[]>(kCop);
        // Draining lasts at most 2 s, or istekSuresi if that is shorter.
        enAlt(m_akis).expires_after(std::min(m_c.ayar.istekSuresi, std::chrono::milliseconds(2000)));
        copOku();
    }

    // Discards incoming bytes until an error, a timeout, end of stream, or more than kEnCokAtilan
    // bytes in total.
    void copOku()
    {
        enAlt(m_akis).async_read_some(net::buffer(m_cop.get(), kCop),
                                      [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                          self->m_atilan += n;
                                          if (ec || self->m_atilan > kEnCokAtilan)
                                              return self->kapat();
                                          self->copOku();
                                      });
    }

    // Builds a fresh response each time; handler headers are applied after the content type, so a
    // handler can override it.
    void yaz(const HttpYaniti& y, bool canli)
    {
        m_canli = canli;
        m_yanit = {};
        m_yanit.result(unsigned(y.durum));
        m_yanit.version(m_surum);
        m_yanit.set(http::field::content_type, y.tur.toStdString());
        for (const auto& [ad, deger] : y.basliklar)
            m_yanit.set(beast::string_view(ad.constData(), size_t(ad.size())), deger.toStdString());
        m_yanit.body().assign(y.govde.constData(), size_t(y.govde.size()));
        m_yanit.keep_alive(canli);
        // Sets Content-Length from the body.
        m_yanit.prepare_payload();
        enAlt(m_akis).expires_after(m_c.ayar.yazmaSuresi);
        // After a successful write, an error answer goes on to draining. A write error or a closed
        // connection closes the session; otherwise the next request is read.
        http::async_write(m_akis, m_yanit, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (!ec && self->m_bosalt)
                return self->bosalt();
            if (ec || !self->m_canli)
                return self->kapat();
            self->oku();
        });
    }

    // Errors are ignored. Closing makes pending operations complete with an error, which lets the
    // last shared_ptr go.
    void kapat()
    {
        beast::error_code ec;
        auto& s = enAlt(m_akis).socket();
        s.shutdown(tcp::socket::shutdown_both, ec);
        s.close(ec);
    }

    HttpCekirdek::Ic& m_c;
    Akis m_akis;
    std::string m_adres;
    beast::flat_buffer m_tampon;
    std::optional<http::request_parser<http::string_body>> m_ayristirici;
    http::response<http::string_body> m_yanit;
    bool m_canli = false;
    unsigned m_surum = 11;
    bool m_bosalt = false;
    // The size of the scratch buffer used for draining.
    static constexpr size_t kCop = 64 * 1024;
    // The total number of bytes drained before giving up.
    static constexpr size_t kEnCokAtilan = 64 * 1024 * 1024;
    std::unique_ptr<char[]> m_cop;
    size_t m_atilan = 0;
};

} // namespace

// decay_t makes the session store the stream by value, whether it was passed as an lvalue or an
// rvalue.
template <class Akis>
void HttpCekirdek::Ic::oturumAc(Akis&& akis, const std::string& adres)
{
    std::make_shared<Oturum<std::decay_t<Akis>>>(*this, std::forward<Akis>(akis), adres)->basla();
}

// Past the per-address limit: a short answer on plain HTTP, then closed.
void HttpCekirdek::Ic::reddet(tcp::socket soket)
{
    // Under TLS no plaintext answer can be sent before a handshake, so the socket is just closed.
    if (tlsBaglam) {
        beast::error_code ec;
        soket.close(ec);
        return;
    }
    // Bundles the socket and the response, so both live until the write completes through the
    // captured shared_ptr.
    struct Red {
        tcp::socket soket;
        http::response<http::string_body> yanit;
    };
    auto r = std::make_shared<Red>(Red{std::move(soket), {}});
    const HttpYaniti y = hata(503, QStringLiteral("Bu adresten açık bağlantı sayısı sınırda (%1).")
                                       .arg(ayar.adresBasinaBaglanti));
    r->yanit.result(unsigned(y.durum));
    r->yanit.version(11);
    r->yanit.set(http::field::content_type, y.tur.toStdString());
    r->yanit.body().assign(y.govde.constData(), size_t(y.govde.size()));
    r->yanit.keep_alive(false);
    r->yanit.prepare_payload();
    http::async_write(r->soket, r->yanit, [r](beast::error_code, std::size_t) {
        beast::error_code ec;
        r->soket.shutdown(tcp::socket::shutdown_both, ec);
        r->soket.close(ec);
    });
}

// Re-arms itself after every connection. An aborted operation or a closed acceptor ends the loop,
// which is how durdur stops it. Accept errors retry after 50 ms.
void HttpCekirdek::Ic::kabulEt()
{
    kabul->async_accept(*io, [this](beast::error_code ec, tcp::socket soket) {
        if (ec == net::error::operation_aborted || !kabul->is_open())
            return;
        if (ec) {
            // Out of descriptors and the like: try again shortly.
            gunlugeYaz(QStringLiteral("bağlantı kabul edilemedi: %1").arg(QString::fromStdString(ec.message())));
            kabulBekleme->expires_after(std::chrono::milliseconds(50));
            kabulBekleme->async_wait([this](beast::error_code e) {
                if (!e)
                    kabulEt();
            });
            return;
        }
        // Errors in remote_endpoint drop this socket and go on accepting. A failure in no_delay is
        // ignored.
        beast::error_code e;
        const tcp::endpoint uc = soket.remote_endpoint(e);
        if (e) {
            soket.close(e);
            return kabulEt();
        }
        soket.set_option(tcp::no_delay(true), e);
        const std::string adres = adresMetni(uc).toStdString();
        if (!adresAl(adres)) {
            reddet(std::move(soket));
        } else if (tlsBaglam) {
            oturumAc(beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(soket)), *tlsBaglam), adres);
        } else {
            oturumAc(beast::tcp_stream(std::move(soket)), adres);
        }
        kabulEt();
    });
}

HttpCekirdek::HttpCekirdek(CekirdekAyarlari ayar, Isleyici isle, HataYaniti hata) : d(std::make_unique<Ic>())
{
    d->ayar = std::move(ayar);
    d->isle = std::move(isle);
    d->hata = std::move(hata);
}

HttpCekirdek::~HttpCekirdek()
{
    durdur();
}

// TLS is on exactly when a certificate path is configured.
bool HttpCekirdek::tls() const
{
    return !d->ayar.tlsSertifika.isEmpty();
}

// The TLS context is prepared before binding and disables SSLv2, SSLv3, TLS 1.0 and TLS 1.1. The
// actual bound port is returned, so port 0 reports the port the system chose. A host name resolves
// to its first result.
int HttpCekirdek::bagla(const QString& adres, int port)
{
    if (tls()) {
        try {
            d->tlsBaglam.emplace(ssl::context::tls_server);
            d->tlsBaglam->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                                      ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
            d->tlsBaglam->use_certificate_chain_file(d->ayar.tlsSertifika.toStdString());
            d->tlsBaglam->use_private_key_file(d->ayar.tlsAnahtar.toStdString(), ssl::context::pem);
        } catch (const std::exception& e) {
            d->tlsBaglam.reset();
            throw pel::Error(QStringLiteral("TLS sertifikası ya da anahtarı okunamadı (%1, %2): %3")
                                 .arg(d->ayar.tlsSertifika, d->ayar.tlsAnahtar, QString::fromLocal8Bit(e.what())));
        }
    }
    // The concurrency hint of 1 matches the single I/O thread that baslat starts.
    d->io = std::make_unique<net::io_context>(1);
    d->kabul.emplace(*d->io);
    d->kabulBekleme.emplace(*d->io);
    try {
        beast::error_code ec;
        net::ip::address ip = net::ip::make_address(adres.toStdString(), ec);
        if (ec) { // a host name ("localhost")
            tcp::resolver cozucu(*d->io);
            ip = cozucu.resolve(adres.toStdString(), std::string())->endpoint().address();
        }
        const tcp::endpoint uc(ip, static_cast<unsigned short>(port));
        d->kabul->open(uc.protocol());
        d->kabul->set_option(net::socket_base::reuse_address(true));
        d->kabul->bind(uc);
        d->kabul->listen(net::socket_base::max_listen_connections);
        return d->kabul->local_endpoint().port();
    } catch (const std::exception&) {
        d->kabul.reset();
        d->kabulBekleme.reset();
        d->io.reset();
        throw pel::Error(
            QStringLiteral("%1:%2 adresinde dinlenemiyor (adres kullanımda olabilir).").arg(adres).arg(port));
    }
}

// Does nothing before bagla or when already running. The pool always has at least one thread.
void HttpCekirdek::baslat()
{
    if (d->calisiyor || !d->kabul)
        return;
    d->havuz = std::make_unique<net::thread_pool>(size_t(std::max(1, d->ayar.isParcacigi)));
    d->calisiyor = true;
    d->kabulEt();
    d->ioIs = std::thread([this] { d->io->run(); });
}

// The I/O thread is stopped and joined first. Answers that pool handlers post afterwards go to the
// stopped context and never run. A second call returns at once, because io has been reset.
void HttpCekirdek::durdur()
{
    if (!d->io)
        return;
    if (d->calisiyor) {
        d->io->stop();
        if (d->ioIs.joinable())
            d->ioIs.join();
        beast::error_code ec;
        d->kabul->close(ec);
        d->havuz->join(); // handlers still running finish; their answers go nowhere
        d->calisiyor = false;
    }
    // Dropping the I/O context drops every connection with its pending work.
    d->kabul.reset();
    d->kabulBekleme.reset();
    d->io.reset();
    d->havuz.reset();
    d->tlsBaglam.reset();
}

} // namespace pelsrv
