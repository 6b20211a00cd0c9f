/*
 * Talks to an application server over HTTP through libcurl. TBaglanti keeps name/value connection
 * parameters, turns them into a REST base URL and, on Open, builds a CurlTutamagi, which is kept
 * only if its handshake returns a string platform name. Calls then go through MetotCagir, which
 * posts a body to a server method with a random request id and the session id, and retries once on
 * a fresh connection when the link dropped before an answer. Session id and credentials live in a
 * mutex-guarded TOturumBilgisi shared by clones; default limits and the wait hook are globals
 * guarded by g_mutex.
 */
#include "baglanti.h"

#include "beklesinu.h"
#include "sunucuayarlari.h"
#include "utils.h"
#include "wire/wire.h"
#include "platform/seams.h"

#include <curl/curl.h>

#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

// Guards g_sinirlar and g_bekleme, the process-wide default limits and wait hook.
std::mutex g_mutex;
TBaglantiSinirlari g_sinirlar;
TBeklemeKancasi g_bekleme;

// curl_global_init runs exactly once per process, before the first easy handle is created.
void curlHazirla()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns empty for 0, so that hataMetni falls back to curl's own error text. Known errno values
// get Turkish text and others get strerror, for example "bağlantı reddedildi (soket hatası 111)".
QString sistemHatasi(long no)
{
    if (no == 0)
        return {};
    QString metin;
    switch (no) {
#ifdef ECONNREFUSED
    case ECONNREFUSED:
        metin = QStringLiteral("bağlantı reddedildi");
        break;
#endif
#ifdef ETIMEDOUT
    case ETIMEDOUT:
        metin = QStringLiteral("bağlantı zaman aşımına uğradı");
        break;
#endif
#ifdef EHOSTUNREACH
    case EHOSTUNREACH:
        metin = QStringLiteral("sunucuya ulaşılamıyor");
        break;
#endif
#ifdef ENETUNREACH
    case ENETUNREACH:
        metin = QStringLiteral("ağa ulaşılamıyor");
        break;
#endif
#ifdef ECONNRESET
    case ECONNRESET:
        metin = QStringLiteral("bağlantı karşı taraf tarafından kapatıldı");
        break;
#endif
    default:
        metin = QString::fromLocal8Bit(std::strerror(int(no)));
    }
    return QStringLiteral("%1 (soket hatası %2)").arg(metin).arg(no);
}

// Sixteen bytes from the system random source, written as 32 hex characters.
QByteArray yeniIstekNo()
{
    quint64 r[2];
    QRandomGenerator::system()->fillRange(r, 2);
    return QByteArray(reinterpret_cast<const char*>(r), sizeof r).toHex();
}

// One kept-alive HTTP connection.
class CurlTutamagi final : public TBaglantiTutamagi {
public:
    CurlTutamagi(QString rest, QString hostPort, TBaglantiSinirlari sinirlar,
                 std::shared_ptr<TOturumBilgisi> oturum)
        : m_rest(std::move(rest)), m_hostPort(std::move(hostPort)), m_sinirlar(sinirlar),
          m_oturum(std::move(oturum))
    {
        curlHazirla();
        m_curl = curl_easy_init();
        if (!m_curl)
            throw pel::Error(QStringLiteral("Bağlantı için kaynak ayrılamadı"), kBaglantiHatasi);
        // These base headers are copied into every request by istek. The empty "Expect:" header
        // stops libcurl from sending "Expect: 100-continue" on POST requests.
        m_headers = curl_slist_append(m_headers, "Content-Type: application/json; charset=utf-8");
        m_headers = curl_slist_append(m_headers, "Accept: application/json");
        m_headers = curl_slist_append(m_headers, "Expect:");
    }

    // Kapat sets both pointers to null, so closing again, or destroying after Close, is harmless.
    ~CurlTutamagi() override { Kapat(); }

    void Kapat()
    {
        if (m_curl)
            curl_easy_cleanup(m_curl);
        m_curl = nullptr;
        if (m_headers)
            curl_slist_free_all(m_headers);
        m_headers = nullptr;
    }

    bool Acik() const override { return m_curl != nullptr; }

    // Connect and handshake.
    void Ac()
    {
        // A GET with no body, under the handshake limits. The answer must decode to one value that
        // is a string; any decoding error or other kind is turned into a single error naming
        // host:port.
        const Yanit y = istek(m_rest + QStringLiteral("DSAdmin/GetPlatformName"), nullptr, true);
        QString sorun;
        try {
            const pel::wire::ListReader r = pel::wire::decodeResult(y.Durum, y.Govde, 1);
            if (!r[0].isString())
                sorun = QStringLiteral("platform adı yerine %1 geldi")
                            .arg(pel::wire::kindName(r[0].kind()));
        } catch (const pel::Error& e) {
            sorun = e.text();
        }
        if (!sorun.isEmpty())
            throw pel::Error(QStringLiteral("%1 adresindeki sunucu bir uygulama sunucusu gibi yanıt "
                                            "vermedi: %2")
                                 .arg(m_hostPort, sorun),
                             kBaglantiHatasi);
    }

    Yanit MetotCagir(const QString& metot, const QByteArray& govde) override
    {
        // The method name is percent-encoded and wrapped in encoded double quotes, so "Ara" gives
        // ".../rest/TServerMethods1/%22Ara%22".
        const QString url = m_rest + QStringLiteral("TServerMethods1/%22") +
                            QString::fromLatin1(QUrl::toPercentEncoding(metot)) +
                            QStringLiteral("%22");
        // One id for the logical call: a repeat (ours below, or libcurl's
        // own on a kept-alive connection found dead) is applied only once.
        QList<QByteArray> ek{"X-Request-ID: " + yeniIstekNo()};
        // The session header is sent only after a session id has been received from an earlier
        // answer.
        const QByteArray oturum = m_oturum->Oturum();
        if (!oturum.isEmpty())
            ek << "Pragma: dssession=" + oturum;
        // Credentials are attached only for the BuyukGetir method.
        if (metot == QLatin1String("BuyukGetir")) {
            const QByteArray yetki = m_oturum->Yetki();
            if (!yetki.isEmpty())
                ek << "Authorization: " + yetki;
        }
        // istek throws Kopma only outside the handshake and with extra headers, which are always
        // present here, so the second attempt forces a fresh connection. A second drop becomes an
        // ordinary connection error, and other errors pass through untouched.
        try {
            return istek(url, &govde, false, ek);
        } catch (const Kopma&) {
            // Dropped after the request went out and before an answer: the
            // server may have applied it; ask again on a new connection.
            try {
                return istek(url, &govde, false, ek, true);
            } catch (const Kopma& k) {
                throw pel::Error(k.metin, kBaglantiHatasi);
            }
        }
    }

private:
    // The connection dropped before an answer came.
    struct Kopma {
        QString metin;
    };

    // The answer headers this client reads.
    struct Basliklar {
        QByteArray pragma;
        int kesik = -1;
    };

    // libcurl calls this once per header line; returning anything other than n would abort the
    // transfer, so every line returns n.
    static size_t baslikAl(char* p, size_t boyut, size_t adet, void* kullanici)
    {
        const size_t n = boyut * adet;
        auto* b = static_cast<Basliklar*>(kullanici);
        const QByteArray satir = QByteArray(p, qsizetype(n)).trimmed();
        // A status line starts the headers of another answer (an interim one came first).
        if (satir.startsWith("HTTP/")) {
            *b = Basliklar();
            return n;
        }
        const qsizetype iki = satir.indexOf(':');
        // Lines without a colon, or with an empty name before it, are skipped.
        if (iki <= 0)
            return n;
        const QByteArray ad = satir.left(iki).trimmed();
        const QByteArray deger = satir.mid(iki + 1).trimmed();
        if (ad.compare("Pragma", Qt::CaseInsensitive) == 0) {
            b->pragma = deger;
        } else if (ad.compare(pel::wire::kKesikBasligi, Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const int satirSayisi = deger.toInt(&ok);
            // Only a non-negative integer is kept; -1 stands for a header that is absent or not a
            // valid count.
            b->kesik = ok && satirSayisi >= 0 ? satirSayisi : -1;
        }
        return n;
    }

    struct Alici {
        QByteArray govde;
        qint64 sinir = 0;
        bool asildi = false;
    };

    static size_t yaz(char* p, size_t boyut, size_t adet, void* kullanici)
    {
        auto* a = static_cast<Alici*>(kullanici);
        const size_t n = boyut * adet;
        // Refuses a chunk that would take the body past sinir. Returning 0 makes libcurl fail with
        // CURLE_WRITE_ERROR, which hataMetni reports through asildi. With sinir 1000 and 900 bytes
        // held, a chunk of 200 aborts the transfer.
        if (qint64(a->govde.size()) + qint64(n) > a->sinir) {
            a->asildi = true;
            return 0; // aborts the transfer
        }
        a->govde.append(p, qsizetype(n));
        return n;
    }

    // The easy handle is reused between calls, so every option is set again here, and the options
    // that point at this call's locals are cleared after the transfer.
    Yanit istek(const QString& url, const QByteArray* govde, bool acilis,
                const QList<QByteArray>& ekBasliklar = {}, bool yeniBaglanti = false)
    {
        if (!m_curl)
            throw pel::Error(QStringLiteral("Sunucu bağlantısı kapalı"), kBaglantiHatasi);
        const QByteArray u = url.toUtf8();
        Alici alici;
        alici.sinir = m_sinirlar.EnBuyukYanit;
        char hata[CURL_ERROR_SIZE] = {};

        curl_easy_setopt(m_curl, CURLOPT_URL, u.constData());
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
        // An empty proxy together with NOPROXY "*" ignores any proxy taken from the environment.
        curl_easy_setopt(m_curl, CURLOPT_PROXY, "");
        curl_easy_setopt(m_curl, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(m_curl, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(m_curl, CURLOPT_TCP_NODELAY, 1L);
        // libcurl keeps at most one cached connection for this handle.
        curl_easy_setopt(m_curl, CURLOPT_MAXCONNECTS, 1L);
        curl_easy_setopt(m_curl, CURLOPT_FOLLOWLOCATION, 0L);
        if (m_rest.startsWith(QLatin1String("https:"))) {
            // The server's certificate is checked; a private CA may be named.
            const QByteArray ca = DagitimAyarlari().TlsCa.toLocal8Bit();
            if (!ca.isEmpty())
                curl_easy_setopt(m_curl, CURLOPT_CAINFO, ca.constData());
        }
        // Offers every content encoding curl can undo (gzip among them); the
        // size limit counts the decoded bytes.
        curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, "");
        // The handshake has its own short limit, connect included; on a
        // kept-alive connection an answer gets its own time only.
        const auto baglanma = acilis ? std::min(m_sinirlar.Baglanma, m_sinirlar.Elsikisma)
                                     : m_sinirlar.Baglanma;
        curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(baglanma.count()));
        // Total time for the transfer: the handshake gets Elsikisma; a call that must connect
        // first gets Baglanma + Yanit; once a transfer has completed, only Yanit.
        const auto sure = acilis ? m_sinirlar.Elsikisma
                          : m_bagli ? m_sinirlar.Yanit
                                    : m_sinirlar.Baglanma + m_sinirlar.Yanit;
        curl_easy_setopt(m_curl, CURLOPT_TIMEOUT_MS, long(sure.count()));
        curl_slist* basliklar = nullptr;
        // Builds a per-call copy of the base headers plus the extras; basliklarSahibi frees it on
        // every exit, thrown errors included.
        for (curl_slist* b = m_headers; b; b = b->next)
            basliklar = curl_slist_append(basliklar, b->data);
        for (const QByteArray& b : ekBasliklar)
            basliklar = curl_slist_append(basliklar, b.constData());
        const std::unique_ptr<curl_slist, void (*)(curl_slist*)> basliklarSahibi(basliklar, curl_slist_free_all);
        Basliklar alinan;
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, basliklar);
        curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &CurlTutamagi::baslikAl);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &alinan);
        curl_easy_setopt(m_curl, CURLOPT_FRESH_CONNECT, yeniBaglanti ? 1L : 0L);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &CurlTutamagi::yaz);
        curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &alici);
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, hata);
        if (govde) {
            curl_easy_setopt(m_curl, CURLOPT_POST, 1L);
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(govde->size()));
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, govde->constData());
        } else {
            curl_easy_setopt(m_curl, CURLOPT_HTTPGET, 1L);
        }

        const CURLcode kod = curl_easy_perform(m_curl);
        // Clears the options that point at this call's error buffer, body, header list and header
        // record before they go out of scope.
        curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, nullptr);
        // After a failure the next call allows time to connect again. A drop counts as Kopma only
        // for the listed receive and send codes, outside the handshake, and when extra headers
        // were given.
        if (kod != CURLE_OK) {
            m_bagli = false;
            const QString metin = hataMetni(kod, hata, alici, acilis);
            const bool koptu = kod == CURLE_GOT_NOTHING || kod == CURLE_RECV_ERROR ||
                               kod == CURLE_SEND_ERROR || kod == CURLE_PARTIAL_FILE;
            if (koptu && !acilis && !ekBasliklar.isEmpty())
                throw Kopma{metin};
            throw pel::Error(metin, kBaglantiHatasi);
        }
        m_bagli = true;
        const QByteArray oturum = pel::wire::pragmaOturumu(alinan.pragma);
        if (!oturum.isEmpty())
            m_oturum->SetOturum(oturum);
        // The HTTP status is returned as it is; status codes are not turned into errors here.
        long durum = 0;
        curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &durum);
        return Yanit{int(durum), std::move(alici.govde), alinan.kesik};
    }

    QString hataMetni(CURLcode kod, const char* ayrinti, const Alici& alici, bool acilis) const
    {
        long sistem = 0;
        curl_easy_getinfo(m_curl, CURLINFO_OS_ERRNO, &sistem);
        long gonderilen = 0; // bytes of the request sent: 0 while still connecting
        curl_easy_getinfo(m_curl, CURLINFO_REQUEST_SIZE, &gonderilen);
        const QString soket = sistemHatasi(sistem);
        const QString ek = soket.isEmpty() ? QString::fromLocal8Bit(ayrinti) : soket;
        switch (kod) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral("Sunucu adı çözülemedi: %1").arg(m_hostPort);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral("%1 adresindeki sunucuya bağlanılamadı: %2").arg(m_hostPort, ek);
        case CURLE_OPERATION_TIMEDOUT:
            // On a handshake timeout, a request size above 0 shows that the connection was
            // accepted but no answer came within Elsikisma. A size of 0 means the time ran out
            // while connecting.
            if (acilis && gonderilen > 0)
                return QStringLiteral("%1 adresindeki sunucu bağlantıyı kabul etti ama %2 ms "
                                      "içinde yanıt vermedi")
                    .arg(m_hostPort)
                    .arg(m_sinirlar.Elsikisma.count());
            if (gonderilen == 0)
                return QStringLiteral("%1 adresindeki sunucuya bağlanırken zaman aşımı (%2 ms)")
                    .arg(m_hostPort)
                    .arg(acilis ? std::min(m_sinirlar.Baglanma, m_sinirlar.Elsikisma).count()
                                : m_sinirlar.Baglanma.count());
            return QStringLiteral("%1 adresindeki sunucu %2 ms içinde yanıt vermedi")
                .arg(m_hostPort)
                .arg(m_sinirlar.Yanit.count());
        case CURLE_GOT_NOTHING:
            return QStringLiteral("%1 adresindeki sunucu yanıt vermeden bağlantıyı kapattı")
                .arg(m_hostPort);
        case CURLE_PARTIAL_FILE:
            return QStringLiteral("Sunucunun yanıtı yarıda kesildi");
        case CURLE_WRITE_ERROR:
            // A write error caused by the size limit gets its own message; any other write error
            // falls to the generic text below.
            if (alici.asildi)
                return QStringLiteral("Sunucunun yanıtı çok büyük (en çok %1 bayt kabul edilir)")
                    .arg(m_sinirlar.EnBuyukYanit);
            break;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return QStringLiteral("%1 adresindeki sunucuyla bağlantı koptu: %2").arg(m_hostPort, ek);
        case CURLE_PEER_FAILED_VERIFICATION:
            return QStringLiteral("%1 adresindeki sunucunun sertifikası doğrulanamadı: %2")
                .arg(m_hostPort, QString::fromLocal8Bit(ayrinti));
        case CURLE_SSL_CACERT_BADFILE:
            return QStringLiteral("Sertifika yetkilisi dosyası okunamadı: %1").arg(DagitimAyarlari().TlsCa);
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral("%1 adresindeki sunucuyla güvenli (TLS) bağlantı kurulamadı: %2")
                .arg(m_hostPort, QString::fromLocal8Bit(ayrinti));
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return QStringLiteral("%1 adresindeki sunucunun yanıtı HTTP değil").arg(m_hostPort);
        default:
            break;
        }
        // Generic message: curl's error buffer when it holds text, otherwise curl's name for the
        // code.
        return QStringLiteral("Sunucu bağlantısında hata (%1): %2")
            .arg(m_hostPort, *ayrinti ? QString::fromLocal8Bit(ayrinti)
                                      : QString::fromLatin1(curl_easy_strerror(kod)));
    }


    CURL* m_curl = nullptr;
    curl_slist* m_headers = nullptr;
    bool m_bagli = false; // a transfer has completed on this connection
    QString m_rest;
    QString m_hostPort;
    TBaglantiSinirlari m_sinirlar;
    std::shared_ptr<TOturumBilgisi> m_oturum;
};

} // namespace

// All four accessors hold m_kilit, so a session id set by one connection is seen consistently by
// clones on other threads.
QByteArray TOturumBilgisi::Oturum() const
{
    std::lock_guard k(m_kilit);
    return m_oturum;
}

void TOturumBilgisi::SetOturum(const QByteArray& no)
{
    std::lock_guard k(m_kilit);
    m_oturum = no;
}

void TOturumBilgisi::SetKimlik(const QString& kullanici, const QString& sifre)
{
    std::lock_guard k(m_kilit);
    // Stores "Basic " followed by the Base64 of the UTF-8 text "user:password", as HTTP basic
    // authentication expects.
    m_yetki = "Basic " + (kullanici + u':' + sifre).toUtf8().toBase64();
}

QByteArray TOturumBilgisi::Yetki() const
{
    std::lock_guard k(m_kilit);
    return m_yetki;
}

void TBaglanti::SetKimlikBilgisi(const QString& kullanici, const QString& sifre)
{
    m_oturum->SetKimlik(kullanici, sifre);
}

// Returns a copy taken under the lock; changing the defaults later does not affect limits already
// copied.
TBaglantiSinirlari VarsayilanBaglantiSinirlari()
{
    std::lock_guard lock(g_mutex);
    return g_sinirlar;
}

void VarsayilanBaglantiSinirlariniAyarla(const TBaglantiSinirlari& s)
{
    std::lock_guard lock(g_mutex);
    g_sinirlar = s;
}

// The protocol parameter is https when the deployment settings ask for TLS. The limits are copied
// from the defaults at construction.
TBaglanti::TBaglanti()
    : m_params{{QStringLiteral("DriverName"), QStringLiteral("DataSnap")},
               {QStringLiteral("CommunicationProtocol"),
                DagitimAyarlari().Tls ? QStringLiteral("https") : QStringLiteral("tcp/ip")},
               {QStringLiteral("HostName"), SunucuAdresi},
               {QStringLiteral("Port"), SunucuPortu()},
               {QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/")},
               {QStringLiteral("Filters"), QStringLiteral("{}")},
               {QStringLiteral("DSProxyPort"), QStringLiteral("8090")}},
      m_sinirlar(VarsayilanBaglantiSinirlari())
{
}

TBaglanti::~TBaglanti()
{
    Close();
}

// Parameter names match ignoring case and the first match wins; an unknown name gives an empty
// string.
QString TBaglanti::Param(QStringView ad) const
{
    for (const auto& p : m_params)
        if (QStringView(p.first).compare(ad, Qt::CaseInsensitive) == 0)
            return p.second;
    return {};
}

// An existing parameter is replaced in place; a new one is appended.
void TBaglanti::SetParam(QStringView ad, const QString& deger)
{
    for (auto& p : m_params)
        if (QStringView(p.first).compare(ad, Qt::CaseInsensitive) == 0) {
            p.second = deger;
            return;
        }
    m_params.append({ad.toString(), deger});
}

QString TBaglanti::RestAdresi() const
{
    QString host = Param(u"HostName").trimmed();
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    QString baglam = Param(u"DatasnapContext");
    while (baglam.startsWith(u'/'))
        baglam.remove(0, 1);
    if (!baglam.isEmpty() && !baglam.endsWith(u'/'))
        baglam += u'/';
    const bool tls = Param(u"CommunicationProtocol").trimmed().compare(u"https", Qt::CaseInsensitive) == 0;
    return QStringLiteral("%1://%2:%3/%4rest/")
        .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), host, Param(u"Port").trimmed(), baglam);
}

// Does nothing when already connected. Otherwise it checks that the host is not empty, that the
// port is an integer from 1 to 65535, and that the built URL parses strictly with a host.
void TBaglanti::Open()
{
    if (Connected())
        return;
    const QString host = Param(u"HostName").trimmed();
    const QString port = Param(u"Port").trimmed();
    const QString hostPort = host + u':' + port;
    if (host.isEmpty())
        throw pel::Error(QStringLiteral("Sunucu adresi (HostName) boş"), kBaglantiHatasi);
    bool ok = false;
    const int p = port.toInt(&ok);
    if (!ok || p < 1 || p > 65535)
        throw pel::Error(QStringLiteral("Geçersiz port: \"%1\"").arg(port), kBaglantiHatasi);
    if (QUrl(RestAdresi(), QUrl::StrictMode).host().isEmpty())
        throw pel::Error(QStringLiteral("Geçersiz sunucu adresi: \"%1\"").arg(host),
                         kBaglantiHatasi);
    // The handle is stored only after Ac succeeds, so a failed Open leaves m_tutamak as it was.
    auto t = std::make_shared<CurlTutamagi>(RestAdresi(), hostPort, m_sinirlar, m_oturum);
    t->Ac(); // throws; t is then dropped with its socket
    m_tutamak = std::move(t);
}

void TBaglanti::Close()
{
    if (m_tutamak) {
        // Closes the curl handle itself, so other holders of the handle returned by DBXConnection
        // see Acik() false, and their calls fail with "Sunucu bağlantısı kapalı".
        static_cast<CurlTutamagi*>(m_tutamak.get())->Kapat();
        m_tutamak.reset();
    }
}

bool TBaglanti::Connected() const
{
    return m_tutamak && m_tutamak->Acik();
}

// The clone starts closed, with copies of the parameters and limits, and shares the same
// TOturumBilgisi, so its session id and credentials stay shared with this connection.
std::unique_ptr<TBaglanti> TBaglanti::CloneConnection() const
{
    auto k = std::make_unique<TBaglanti>();
    k->m_params = m_params;
    k->m_sinirlar = m_sinirlar;
    k->m_oturum = m_oturum;
    return k;
}

// Hands out the shared handle; it stays usable only until Close on this connection.
TDBXConnection TBaglanti::DBXConnection() const
{
    if (!Connected())
        throw pel::Error(QStringLiteral("Sunucu bağlantısı açık değil"), kBaglantiHatasi);
    return m_tutamak;
}

// ------------------------------------------------------------ check

void SetBaglantiBeklemeKancasi(TBeklemeKancasi kanca)
{
    std::lock_guard lock(g_mutex);
    g_bekleme = std::move(kanca);
}

namespace {
// The hook is copied under the lock and called outside it, so the hook may itself call
// SetBaglantiBeklemeKancasi without deadlocking on the non-recursive mutex.
void bekle(std::chrono::milliseconds ms)
{
    TBeklemeKancasi k;
    {
        std::lock_guard lock(g_mutex);
        k = g_bekleme;
    }
    if (k)
        k(ms);
    else
        std::this_thread::sleep_for(ms);
}
} // namespace

// Makes at least one attempt and up to kBaglantiDenemeSayisi in all. Each failure shows its text,
// closes the connection and waits 500 ms, the last attempt included, so three failed attempts mean
// three messages and 1.5 s of waiting. With show == 1 a final error message follows.
bool BaglantiKontrol(TBaglanti& bag, int show)
{
    bag.Close();
    bool sonuc = false;
    int sayac = 0;
    do {
        QString metin;
        try {
            bag.Open();
            sonuc = true;
            break;
        } catch (const pel::Error& e) {
            metin = e.text();
        } catch (const std::exception& e) {
            metin = QString::fromLocal8Bit(e.what());
        }
        // The message is shown through Senkronize, and the lambda captures metin by reference,
        // which stays valid for the duration of the call.
        Senkronize([&] { pel::plainMessage(metin); });
        bag.Close();
        ++sayac;
        bekle(std::chrono::milliseconds(500));
    } while (sayac < kBaglantiDenemeSayisi);
    if (!sonuc && show == 1)
        Senkronize([] { MesajGoster(kBaglantiKurulamiyor, mtError, mbOKSeti, mbOK); });
    return sonuc;
}
