/*
 * Runs the application server and a small client for it. PelmoraSunucu keeps one store and up to
 * two HTTP cores in its Ic. The application core serves the platform-name GET and passes POSTed
 * method calls through the UygulamaKapisi gate, gzipping the answer when the caller accepts it.
 * The web core serves pictures, the request form and its confirmation, the caller's address and
 * the setup program. baslat opens and may seed the store, builds the gate, then binds both ports
 * before starting either; durdur stops the cores and wakes any thread blocked in bekle.
 * HttpIstemci keeps the session and request ids between calls.
 */
#include "sunucu.h"

#include "httpcekirdek.h"
#include "magaza.h"
#include "medya.h"
#include "metotlar.h"
#include "ornekveri.h"
#include "kapi.h"
#include "sikistirma.h"

#include "platform/error.h"
#include "remote/wire/wire.h"

#include <httplib.h>

#include <QRandomGenerator>
#include <QUrlQuery>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>

namespace pelsrv {

namespace {

QString html(const QString& s)
{
    return s.toHtmlEscaped();
}

HttpYaniti json(int durum, const QByteArray& govde)
{
    HttpYaniti y;
    y.durum = durum;
    y.govde = govde;
    y.tur = "application/json; charset=utf-8";
    return y;
}

HttpYaniti metin(int durum, const QByteArray& govde, const QByteArray& tur)
{
    HttpYaniti y;
    y.durum = durum;
    y.govde = govde;
    y.tur = tur;
    return y;
}

// Strips the quotes around the method name in both the percent-encoded and the plain form, so
// "%22SepetVer2%22" and "\"SepetVer2\"" both give "SepetVer2".
QString metotAdi(const std::string& yol)
{
    QString ad = QString::fromUtf8(yol.data(), qsizetype(yol.size()));
    ad.replace(QStringLiteral("%22"), QString(), Qt::CaseInsensitive);
    ad.remove(u'"');
    return ad.trimmed();
}

// The fields of a query or of a form-urlencoded body, in order ('+' is a blank).
using Alanlar = std::vector<std::pair<QString, QString>>;

// Appends to `a` without clearing it, so the query's fields and the body's build one list. Empty
// pieces from "&&" or a trailing '&' are skipped, and a piece without '=' gets a null value. '+'
// becomes a blank before percent decoding, so "ab+c%2B" reads as "ab c+": an encoded plus stays a
// plus.
void alanlariOku(Alanlar& a, std::string_view s)
{
    auto coz = [](std::string_view p) {
        QByteArray b(p.data(), qsizetype(p.size()));
        b.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
    };
    while (!s.empty()) {
        const size_t amp = s.find('&');
        const std::string_view parca = s.substr(0, amp);
        s = amp == std::string_view::npos ? std::string_view() : s.substr(amp + 1);
        if (parca.empty())
            continue;
        const size_t esit = parca.find('=');
        a.emplace_back(coz(parca.substr(0, esit)),
                       esit == std::string_view::npos ? QString() : coz(parca.substr(esit + 1)));
    }
}

// The query's fields, then the body's when it is a form.
Alanlar alanlar(const HttpIstegi& r)
{
    Alanlar a;
    alanlariOku(a, r.sorgu);
    // The media type is compared in lower case, so any capitalisation of the form type has its
    // body read; any other body is ignored here.
    if (r.baslik("Content-Type").toLower().startsWith("application/x-www-form-urlencoded"))
        alanlariOku(a, r.govde);
    return a;
}

// The first field with that exact name wins, so a query field hides a body field of the same name.
// A missing field gives an empty string, which the callers then trim and cut.
QString alan(const Alanlar& a, const char* ad)
{
    const QLatin1String n(ad);
    for (const auto& [k, v] : a)
        if (k == n)
            return v;
    return {};
}

QString htmlSayfa(const QString& govde)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\">"
                          "<title>Pelmora Otomotiv B2B</title></head><body><p>%1</p></body></html>")
        .arg(govde);
}

// The request form. Its %ID%, %CARINO% and %KULLANICI% marks are filled in by webIsle, and it
// posts back to the same path, where the POST branch stores it.
const char* kFormSayfasi = R"(<!DOCTYPE html>
<html lang="tr"><head><meta charset="utf-8"><title>Pelmora Otomotiv B2B İstek Formu</title>
<style>body{font-family:Tahoma,Arial,sans-serif;background:#f2f4f7;margin:0}
.kutu{max-width:560px;margin:30px auto;background:#fff;padding:24px 30px;border-top:6px solid #003478}
h1{font-size:20px;color:#003478}label{display:block;margin-top:10px;font-weight:bold;font-size:13px}
input,textarea{width:100%;box-sizing:border-box;padding:6px;font-size:14px;border:1px solid #bbb}
button{margin-top:16px;background:#003478;color:#fff;border:0;padding:10px 24px;font-size:15px}
.not{font-size:12px;color:#555}</style></head><body><div class="kutu">
<h1>Pelmora Otomotiv B2B İstek Formu</h1>
<p class="not">Bu bilgisayar sistemimizde kayıtlı değil. Kullanıcı açılması için bilgilerinizi gönderiniz.</p>
<form method="post" action="formmailgonder.aspx">
<input type="hidden" name="id" value="%ID%"><input type="hidden" name="carino" value="%CARINO%">
<label>Bilgisayar ID</label><input value="%ID%" disabled>
<label>Firma Adı</label><input name="firmaadi" required maxlength="200">
<label>Yetkili</label><input name="yetkili" required maxlength="100">
<label>Telefon</label><input name="telefon" required maxlength="50">
<label>E-posta</label><input name="mail" type="email" maxlength="100">
<label>Adres</label><textarea name="adres" rows="2" maxlength="500"></textarea>
<label>Kullanıcı Adı</label><input name="kullanici" value="%KULLANICI%" maxlength="50">
<label>Açıklama</label><textarea name="aciklama" rows="3" maxlength="2000"></textarea>
<button type="submit">Gönder</button></form></div></body></html>
)";

// The confirmation page; webIsle fills %FIRMA% and %ID% with escaped values.
const char* kOnaySayfasi = R"(<!DOCTYPE html>
<html lang="tr"><head><meta charset="utf-8"><title>Pelmora Otomotiv B2B İstek Formu</title>
<style>body{font-family:Tahoma,Arial,sans-serif;background:#f2f4f7}
.kutu{max-width:560px;margin:30px auto;background:#fff;padding:24px 30px;border-top:6px solid #1a7a3c}</style>
</head><body><div class="kutu"><h1>İsteğiniz alınmıştır</h1>
<p>%FIRMA% için gönderdiğiniz istek kaydedildi (Bilgisayar ID: %ID%). Temsilcimiz en kısa sürede sizinle iletişime geçecektir.</p>
</div></body></html>
)";

} // namespace

struct PelmoraSunucu::Ic {
    SunucuAyarlari ayar;
    std::unique_ptr<Magaza> magaza;
    std::unique_ptr<HttpCekirdek> uygulama;
    std::unique_ptr<HttpCekirdek> web;
    // Stay -1 until bagla gives the bound port; webPort stays -1 when no web port is opened.
    int port = -1, webPort = -1;
    // Read without the lock by calisiyor(), and under bekleKilit by bekle's wait predicate.
    std::atomic<bool> calisiyor{false};
    std::mutex bekleKilit;
    std::condition_variable bekleKosul;

    // Both cores share these settings except the body limit. At least 2 threads are kept even when
    // fewer are set, and the write timeout is never below 30 seconds, so a slow reader of a large
    // answer gets at least that long.
    CekirdekAyarlari cekirdekAyari(size_t govdeSiniri) const
    {
        CekirdekAyarlari c;
        c.isParcacigi = std::max(2, ayar.isParcacigi);
        c.govdeSiniri = govdeSiniri;
        c.istekSuresi = ayar.istekSuresi;
        c.bostaSuresi = ayar.bostaSuresi;
        c.yazmaSuresi = std::max(ayar.istekSuresi, std::chrono::milliseconds(30000));
        c.adresBasinaBaglanti = ayar.adresBasinaBaglanti;
        c.tlsSertifika = ayar.tlsSertifika;
        c.tlsAnahtar = ayar.tlsAnahtar;
        return c;
    }

    std::unique_ptr<UygulamaKapisi> kapi; // sessions and rights before every call

    // Only the exact platform-name GET and POSTs under the method prefix are answered. A path that
    // is just the prefix, and any method other than GET or POST, get the 404 below.
    HttpYaniti uygulamaIsle(const HttpIstegi& r)
    {
        static const std::string kMetotlar = "/datasnap/rest/TServerMethods1/";
        if (r.yol == "/datasnap/rest/DSAdmin/GetPlatformName" && r.metot == "GET") {
            pel::wire::ListBuilder l;
            l.add(QStringLiteral("Pelmora Uygulama Sunucusu"));
            return json(200, l.resultBody());
        }
        if (r.yol.size() > kMetotlar.size() && r.yol.compare(0, kMetotlar.size(), kMetotlar) == 0) {
            if (r.metot == "GET")
                return json(405, pel::wire::errorBody(u"Sunucu metotları POST ile çağrılır."));
            if (r.metot == "POST") {
                Istek istek;
                istek.metot = metotAdi(r.yol.substr(kMetotlar.size()));
                istek.govde = QByteArrayView(r.govde.data(), qsizetype(r.govde.size()));
                istek.adres = r.adres;
                // Captures the request by reference, so the gate may read headers only during this
                // call.
                istek.baslik = [&r](const char* ad) { return r.baslik(ad); };
                const Cevap c = kapi->cagri(istek);
                const QByteArray kabul = r.baslik("Accept-Encoding");
                // An empty optional means the body is sent as is; otherwise the gzip bytes replace
                // it and Content-Encoding says so. Vary is added in both cases, after the gate's
                // own headers.
                const auto z = yanitSikistir(std::string_view(kabul.constData(), size_t(kabul.size())), c.govde);
                HttpYaniti y = json(c.durum, z ? *z : c.govde);
                y.basliklar = c.basliklar;
                y.basliklar.emplace_back("Vary", "Accept-Encoding");
                if (z)
                    y.basliklar.emplace_back("Content-Encoding", "gzip");
                return y;
            }
        }
        return json(404, pel::wire::errorBody(u"Adres bulunamadı."));
    }

    // Error handler of the application core: its errors are sent in the same wire error form as
    // the method answers.
    static HttpYaniti uygulamaHatasi(int durum, const QString& metin)
    {
        return json(durum, pel::wire::errorBody(metin));
    }

    HttpYaniti webIsle(const HttpIstegi& r)
    {
        const bool get = r.metot == "GET";
        if (r.yol == "/resimgoster.ashx" && get) {
            bool ok = false;
            // A non-numeric or missing id leaves ok false, so the store is not asked and the
            // answer is 404. The picture comes back as its bytes and its content type.
            const qint32 id = alan(alanlar(r), "id").trimmed().toInt(&ok);
            Metotlar m(*magaza);
            const auto resim = ok ? m.stokResmi(id) : std::nullopt;
            if (!resim)
                return metin(404, "Resim bulunamad\xc4\xb1", "text/plain; charset=utf-8");
            return metin(200, resim->first, resim->second.toUtf8());
        }
        if (r.yol == "/formmailgonder.aspx" && get) {
            const Alanlar a = alanlar(r);
            QString s = QString::fromUtf8(kFormSayfasi);
            // Each value is cut to its length before escaping, and escaping keeps quotes and angle
            // brackets in it from ending the attribute they are placed in.
            s.replace(QStringLiteral("%ID%"), html(alan(a, "id").left(200)));
            s.replace(QStringLiteral("%CARINO%"), html(alan(a, "carino").left(20)));
            s.replace(QStringLiteral("%KULLANICI%"), html(alan(a, "kullanici").trimmed().left(50)));
            return metin(200, s.toUtf8(), "text/html; charset=utf-8");
        }
        if (r.yol == "/formmailgonder.aspx" && r.metot == "POST") {
            const Alanlar a = alanlar(r);
            auto deger = [&](const char* ad, int sinir) { return alan(a, ad).trimmed().left(sinir); };
            const QString id = deger("id", 200);
            const QString firma = deger("firmaadi", 200);
            // The three required fields are checked after trimming, so a value of blanks alone
            // counts as empty and gets the 400 page.
            if (firma.isEmpty() || deger("yetkili", 100).isEmpty() || deger("telefon", 50).isEmpty())
                return metin(400,
                             htmlSayfa(QStringLiteral("Firma adı, yetkili ve telefon boş olamaz. "
                                                      "Lütfen geri dönüp formu doldurunuz."))
                                 .toUtf8(),
                             "text/html; charset=utf-8");
            QStringList satirlar;
            // The stored text has one "name: value" line per field in this fixed order, each up to
            // 2000 characters. The company name can therefore be longer here than the 200
            // characters shown on the confirmation.
            for (const char* ad : {"firmaadi", "yetkili", "telefon", "mail", "adres", "kullanici", "aciklama", "carino"})
                satirlar << QStringLiteral("%1: %2").arg(QLatin1String(ad), deger(ad, 2000));
            Metotlar(*magaza).webIstegiKaydet(id, satirlar.join(u'\n'), r.adres);
            QString s = QString::fromUtf8(kOnaySayfasi);
            s.replace(QStringLiteral("%FIRMA%"), html(firma));
            s.replace(QStringLiteral("%ID%"), html(id));
            return metin(200, s.toUtf8(), "text/html; charset=utf-8");
        }
        if (r.yol == "/ip" && get)
            return metin(200, r.adres.toUtf8(), "text/plain");
        if (r.yol == "/exe/PelmoraSetup.exe" && get) {
            // The setup program is built for the store's published version on each request and
            // sent as a download.
            HttpYaniti y = metin(200, kurulumProgrami(magaza->yayinSurumu()), "application/octet-stream");
            y.basliklar.emplace_back("Content-Disposition", "attachment; filename=\"PelmoraSetup.exe\"");
            return y;
        }
        return metin(404, htmlSayfa(QStringLiteral("Sayfa bulunamadı.")).toUtf8(), "text/html; charset=utf-8");
    }

    // Error handler of the web core. 413 comes when the body passes webIstekSiniri, so the page
    // adds a request to shorten the form.
    static HttpYaniti webHatasi(int durum, const QString& m)
    {
        QString s = html(m);
        if (durum == 413)
            s += QStringLiteral(" Gönderdiğiniz bilgiler formun izin verdiğinden uzun; lütfen kısaltıp "
                                "yeniden gönderiniz.");
        return metin(durum, htmlSayfa(s).toUtf8(), "text/html; charset=utf-8");
    }

    // Both cores are stopped before either is released. This runs from durdur and from a failed
    // baslat, where only one core may exist.
    void durdurCekirdekler()
    {
        if (uygulama)
            uygulama->durdur();
        if (web)
            web->durdur();
        uygulama.reset();
        web.reset();
    }
};

// Only keeps the settings; the store is opened by baslat or magaza().
PelmoraSunucu::PelmoraSunucu(SunucuAyarlari ayarlar) : d(std::make_unique<Ic>())
{
    d->ayar = std::move(ayarlar);
}

PelmoraSunucu::~PelmoraSunucu()
{
    // Does nothing when the server never started or has already stopped.
    durdur();
}

void PelmoraSunucu::baslat()
{
    if (d->calisiyor)
        return;
    // The store is opened once and kept across stop and start, so a later baslat neither reopens
    // nor reseeds it.
    if (!d->magaza) {
        d->magaza = std::make_unique<Magaza>(d->ayar.veriDosyasi);
        d->magaza->aramaSiniri = d->ayar.aramaSiniri;
        // Instances starting together on an empty store fill it once.
        if (d->ayar.bosIseDoldur)
            d->magaza->tekBasina([&] {
                if (d->magaza->bosMu())
                    ornekVeriKur(*d->magaza, d->ayar.ornekStokAdedi);
            });
    }
    if (!d->kapi)
        d->kapi = std::make_unique<UygulamaKapisi>(*d->magaza);
    // Checked before any core exists: a certificate without a key, or a key without a certificate,
    // is refused.
    if (d->ayar.tlsSertifika.isEmpty() != d->ayar.tlsAnahtar.isEmpty())
        throw pel::Error(QStringLiteral("HTTPS için sertifika ve anahtar birlikte verilmeli."));
    // The handlers hold a raw pointer to Ic. This works because the cores are always stopped and
    // released before Ic goes.
    Ic* ic = d.get();
    try {
        d->uygulama = std::make_unique<HttpCekirdek>(
            d->cekirdekAyari(d->ayar.istekSiniri), [ic](const HttpIstegi& r) { return ic->uygulamaIsle(r); },
            &Ic::uygulamaHatasi);
        // bagla returns the port actually bound, so a port of 0 in the settings becomes the chosen
        // free port here.
        d->port = d->uygulama->bagla(d->ayar.dinle, d->ayar.port);
        if (d->ayar.webPort >= 0) {
            d->web = std::make_unique<HttpCekirdek>(
                d->cekirdekAyari(d->ayar.webIstekSiniri), [ic](const HttpIstegi& r) { return ic->webIsle(r); },
                &Ic::webHatasi);
            d->webPort = d->web->bagla(d->ayar.dinle, d->ayar.webPort);
        }
    } catch (...) {
        d->durdurCekirdekler();
        throw;
    }
    // Serving starts only after both ports are bound, so a web port that cannot bind never leaves
    // the application port answering alone.
    d->uygulama->baslat();
    if (d->web)
        d->web->baslat();
    d->calisiyor = true;
}

void PelmoraSunucu::durdur()
{
    // The exchange lets only one of several concurrent callers do the stopping; the rest return at
    // once.
    if (!d->calisiyor.exchange(false)) {
        return;
    }
    d->durdurCekirdekler();
    {
        std::lock_guard<std::mutex> k(d->bekleKilit);
    }
    d->bekleKosul.notify_all();
}

bool PelmoraSunucu::calisiyor() const
{
    return d->calisiyor;
}

void PelmoraSunucu::bekle()
{
    std::unique_lock<std::mutex> k(d->bekleKilit);
    // Returns at once when the server is not running, including before baslat has finished.
    d->bekleKosul.wait(k, [this] { return !d->calisiyor; });
}

int PelmoraSunucu::port() const
{
    return d->port;
}

int PelmoraSunucu::webPort() const
{
    return d->webPort;
}

// The scheme follows only whether a certificate is set, and the host is the listen address as
// given. Before baslat the port part is -1.
QString PelmoraSunucu::adres() const
{
    return QStringLiteral("%1://%2:%3/")
        .arg(d->ayar.tlsSertifika.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"), d->ayar.dinle)
        .arg(d->port);
}

QString PelmoraSunucu::webAdres() const
{
    return QStringLiteral("%1://%2:%3/")
        .arg(d->ayar.tlsSertifika.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"), d->ayar.dinle)
        .arg(d->webPort);
}

// Opens the store without the empty-store seeding when baslat has not opened it. A later baslat
// then reuses this store and does not seed it.
Magaza& PelmoraSunucu::magaza()
{
    if (!d->magaza) {
        d->magaza = std::make_unique<Magaza>(d->ayar.veriDosyasi);
        d->magaza->aramaSiniri = d->ayar.aramaSiniri;
    }
    return *d->magaza;
}

// ------------------------------------------------------------ client

struct HttpIstemci::Ic {
    // Last answer's Content-Type, as sonIcerikTuru returns it.
    httplib::Client istemci;
    std::string tur;
    std::string oturum;     // Pragma of the session, sent with every call
    std::string yetki;      // Authorization of the next BuyukGetir
    std::string istekNo;    // X-Request-ID of the next call (empty: a new one)
    // Numbers the ids that cagir makes itself, one per such call on this client.
    quint64 sayac = 0;
    Ic(const std::string& host, int port) : istemci(host, port) {}
};

// Connecting may take up to 15 seconds. Reading and writing each get zamanAsimiSn seconds, and the
// connection is kept alive between calls.
HttpIstemci::HttpIstemci(const QString& host, int port, int zamanAsimiSn)
    : d(std::make_unique<Ic>(host.toStdString(), port))
{
    d->istemci.set_keep_alive(true);
    d->istemci.set_tcp_nodelay(true);
    d->istemci.set_connection_timeout(15);
    d->istemci.set_read_timeout(zamanAsimiSn);
    d->istemci.set_write_timeout(zamanAsimiSn);
}

HttpIstemci::~HttpIstemci() = default;

namespace {
// When no answer came, the status is -1, the body is the library's error text and the remembered
// content type is cleared. Otherwise every answer header is copied under its received name.
Cevap cevapAl(const httplib::Result& r, std::string& tur)
{
    Cevap c;
    if (!r) {
        c.durum = -1;
        c.govde = QByteArray::fromStdString(httplib::to_string(r.error()));
        tur.clear();
        return c;
    }
    c.durum = r->status;
    c.govde = QByteArray(r->body.data(), qsizetype(r->body.size()));
    tur = r->get_header_value("Content-Type");
    for (const auto& [ad, deger] : r->headers)
        c.basliklar.emplace_back(QByteArray::fromStdString(ad), QByteArray::fromStdString(deger));
    return c;
}
} // namespace

// Sends no session and no request id.
Cevap HttpIstemci::get(const QString& yol)
{
    return cevapAl(d->istemci.Get(yol.toStdString()), d->tur);
}

// Sends the session and a request id set by istekKimligi, using up that id. Unlike cagir, it never
// makes an id of its own.
Cevap HttpIstemci::post(const QString& yol, const QByteArray& govde, const QByteArray& tur)
{
    httplib::Headers h;
    if (!d->oturum.empty())
        h.emplace("Pragma", d->oturum);
    if (!d->istekNo.empty())
        h.emplace("X-Request-ID", std::exchange(d->istekNo, std::string()));
    return cevapAl(d->istemci.Post(yol.toStdString(), h, govde.constData(), size_t(govde.size()), tur.toStdString()),
                   d->tur);
}

// The Authorization header is used up by the first BuyukGetir call after kimlikBilgisi; other
// methods leave it stored.
Cevap HttpIstemci::cagir(const QString& metot, const QByteArray& govde)
{
    httplib::Headers h;
    if (!d->oturum.empty())
        h.emplace("Pragma", d->oturum);
    if (metot == QLatin1String("BuyukGetir") && !d->yetki.empty())
        h.emplace("Authorization", std::exchange(d->yetki, std::string()));
    std::string no = std::exchange(d->istekNo, std::string());
    // With no id set, one is made from a random 64-bit hex number and the counter, for example
    // "9c1e0f2a4b7d3e11-5".
    if (no.empty())
        no = QByteArray::number(QRandomGenerator::global()->generate64(), 16).toStdString() + '-' +
             std::to_string(++d->sayac);
    h.emplace("X-Request-ID", no);
    const std::string yol = (QStringLiteral("/datasnap/rest/TServerMethods1/%22") + metot + QStringLiteral("%22")).toStdString();
    Cevap c = cevapAl(d->istemci.Post(yol, h, govde.constData(), size_t(govde.size()),
                                      "application/json; charset=utf-8"),
                      d->tur);
    for (const auto& [ad, deger] : c.basliklar)
        if (ad.compare("Pragma", Qt::CaseInsensitive) == 0 && deger.contains("dssession="))
            d->oturum = "dssession=" + pragmaOturumu(deger).toStdString();
    return c;
}

void HttpIstemci::kimlikBilgisi(const QString& kullanici, const QString& sifre)
{
    // Basic credentials: "user:password" as UTF-8, base64-encoded.
    d->yetki = "Basic " + (kullanici + u':' + sifre).toUtf8().toBase64().toStdString();
}

void HttpIstemci::istekKimligi(const QByteArray& no)
{
    d->istekNo = no.toStdString();
}

QByteArray HttpIstemci::oturum() const
{
    // Gives only the session number, without the "dssession=" prefix that is stored.
    return pragmaOturumu(QByteArray::fromStdString(d->oturum));
}

void HttpIstemci::oturumAyarla(const QByteArray& no)
{
    d->oturum = no.isEmpty() ? std::string() : "dssession=" + no.toStdString();
}

QByteArray HttpIstemci::sonIcerikTuru() const
{
    return QByteArray::fromStdString(d->tur);
}

} // namespace pelsrv
