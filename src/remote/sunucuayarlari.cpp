/*
 * Holds the deployment settings (public and local-network server, port, web addresses, office IP,
 * TLS) and derives from them the four global address strings the rest of the program reads.
 * Loading starts from built-in defaults, applies environment variables and then command-line
 * options, checks each value before storing it, and returns the rejected ones as error texts while
 * keeping the earlier value. DagitimAyarlariniAyarla stores the settings and at once rebuilds the
 * public addresses. LanAdresleriKur switches them to the local-network values and AdresleriTemizle
 * empties them. A static initializer fills them at program start.
 */
#include "sunucuayarlari.h"

#include <QUrl>

// Read elsewhere as plain globals; only GenelAdresleriKur, LanAdresleriKur and AdresleriTemizle
// write them, so changing the settings object alone does not change them.
QString SunucuAdresi;
QString SunucuUrl;
QString WebAdresi;
QString ResimUrl;

namespace {

const QString kResimYolu = QStringLiteral("resimgoster.ashx?id=");

// A function-local static, built from the defaults on first use, so the start-up initializer at
// the end of this unit can reach it safely.
TDagitimAyarlari& gecerli()
{
    static TDagitimAyarlari a = VarsayilanDagitimAyarlari();
    return a;
}

QString sonaEgik(QString url)
{
    if (!url.endsWith(u'/'))
        url += u'/';
    return url;
}

QString sondakiEgiksiz(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

struct Secenek {
    const char* ad;
    const char* aciklama;
};
// One table drives three things: the names accepted on the command line, the environment variable
// names, and the help text.
const Secenek kSecenekler[] = {
    {"sunucu", "HOST     uygulama sunucusunun genel adı (SunucuAdresi, WebAdresi); https://HOST:PORT TLS açar"},
    {"sunucu-lan", "ADRES  sunucunun yerel ağ adresi"},
    {"port", "N          uygulama portu (9090)"},
    {"web", "URL         genel web sunucusu (\"http://\" + sunucu + \"/\")"},
    {"web-lan", "URL     yerel ağ web sunucusu (\"http://\" + yerel adres + \"/\")"},
    {"ofis-ip", "ADRES   yerel ağ değerlerini seçtiren genel IPv4 adresi"},
    {"dis-ip", "URL      dış adres servisinin tabanı ({URL}/ip)"},
    {"indirme", "URL     kurulum programının indirildiği sunucu"},
    {"tls", "            sunucuya HTTPS ile bağlan"},
    {"tls-ca", "DOSYA     sunucu sertifikasını imzalayan özel sertifika yetkilisi (PEM)"},
};

// Options that stand alone ("--tls"); "--tls=0" turns them off.
bool anahtarMi(const QString& ad)
{
    return ad == u"tls";
}

bool httpAdresi(const QString& v)
{
    const QUrl u(v, QUrl::StrictMode);
    return u.isValid() && (u.scheme() == u"http" || u.scheme() == u"https") && !u.host().isEmpty();
}

// Checks only the allowed characters and the length; ':' lets "host:port" pass, and non-ASCII
// letters pass too.
bool hostAdi(const QString& v)
{
    if (v.isEmpty() || v.size() > 253)
        return false;
    for (QChar c : v)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_' || c == u':'))
            return false;
    return true;
}

bool ipv4(const QString& v)
{
    const QStringList parcalar = v.split(u'.');
    if (parcalar.size() != 4)
        return false;
    for (const QString& p : parcalar) {
        bool ok = false;
        const int n = p.toInt(&ok);
        // The first-digit test rejects parts like "+1" that toInt would accept; "010" still passes
        // as 10.
        if (!ok || p.isEmpty() || p.size() > 3 || n < 0 || n > 255 || !p[0].isDigit())
            return false;
    }
    return true;
}

// Applies one option; returns an error text or empty.
QString uygula(TDagitimAyarlari& a, const QString& ad, const QString& deger, const QString& kaynak)
{
    auto hata = [&](const char* ne) {
        return QStringLiteral("%1 için geçersiz değer \"%2\": %3 bekleniyor")
            .arg(kaynak, deger, QString::fromUtf8(ne));
    };
    if (ad == u"sunucu") {
        if (deger.contains(QStringLiteral("://"))) {
            // "https://host:port": the scheme and the port come with the host.
            const QUrl u(deger, QUrl::StrictMode);
            if (!httpAdresi(deger) || !hostAdi(u.host()) || (!u.path().isEmpty() && u.path() != u"/") ||
                u.hasQuery() || !u.userInfo().isEmpty())
                return hata("bir sunucu adı ya da http(s)://sunucu:port");
            a.GenelSunucu = u.host();
            a.Tls = u.scheme() == u"https";
            if (u.port() > 0)
                a.Port = u.port();
            return {};
        }
        // The plain form changes only the host; Tls and Port stay as they were.
        if (!hostAdi(deger))
            return hata("bir sunucu adı ya da adresi");
        a.GenelSunucu = deger;
    } else if (ad == u"tls") {
        // An empty value means on, which is what a bare "--tls" passes in.
        const QString v = deger.trimmed().toLower();
        if (v.isEmpty() || v == u"1" || v == u"true" || v == u"evet")
            a.Tls = true;
        else if (v == u"0" || v == u"false" || v == u"hayir" || v == u"hayır")
            a.Tls = false;
        else
            return hata("1 ya da 0");
    } else if (ad == u"tls-ca") {
        // Only emptiness is checked here, not whether the file exists.
        if (deger.trimmed().isEmpty())
            return hata("bir dosya adı");
        a.TlsCa = deger;
    } else if (ad == u"sunucu-lan") {
        if (!hostAdi(deger))
            return hata("bir sunucu adresi");
        a.LanSunucu = deger;
    } else if (ad == u"port") {
        bool ok = false;
        const int p = deger.toInt(&ok);
        if (!ok || p < 1 || p > 65535)
            return hata("1 ile 65535 arasında bir port numarası");
        a.Port = p;
    } else if (ad == u"web") {
        if (!httpAdresi(deger))
            return hata("http:// ile başlayan bir adres");
        // Kept with a trailing slash so that paths such as the image path can be appended
        // directly.
        a.GenelWeb = sonaEgik(deger);
    } else if (ad == u"web-lan") {
        if (!httpAdresi(deger))
            return hata("http:// ile başlayan bir adres");
        a.LanWeb = sonaEgik(deger);
    } else if (ad == u"ofis-ip") {
        if (!ipv4(deger))
            return hata("bir IPv4 adresi");
        a.OfisIp = deger;
    } else if (ad == u"dis-ip") {
        if (!httpAdresi(deger))
            return hata("http:// ile başlayan bir adres");
        a.DisIpServisi = sondakiEgiksiz(deger);
    } else if (ad == u"indirme") {
        if (!httpAdresi(deger))
            return hata("http:// ile başlayan bir adres");
        a.IndirmeSunucusu = sondakiEgiksiz(deger);
    }
    // A name matching no branch gets no error; the callers only pass names from the option table.
    return {};
}

bool biliniyor(const QString& ad)
{
    for (const auto& s : kSecenekler)
        if (ad == QLatin1String(s.ad))
            return true;
    return false;
}

} // namespace

QString TDagitimAyarlari::GenelWebAdresi() const
{
    return GenelWeb.isEmpty() ? (Tls ? QStringLiteral("https://") : QStringLiteral("http://")) + GenelSunucu + u'/'
                              : GenelWeb;
}

QString TDagitimAyarlari::LanWebAdresi() const
{
    return LanWeb.isEmpty() ? (Tls ? QStringLiteral("https://") : QStringLiteral("http://")) + LanSunucu + u'/'
                            : LanWeb;
}

TDagitimAyarlari VarsayilanDagitimAyarlari()
{
    TDagitimAyarlari a;
    a.GenelSunucu = QStringLiteral("b2b.pelmora.com.tr");
    a.LanSunucu = QStringLiteral("192.168.1.10");
    a.Port = 9090;
    a.OfisIp = QStringLiteral("85.105.40.12");
    a.DisIpServisi = QStringLiteral("http://ip.pelmora.com.tr");
    a.IndirmeSunucusu = QStringLiteral("http://indir.pelmora.com.tr");
    return a;
}

const TDagitimAyarlari& DagitimAyarlari()
{
    return gecerli();
}

// Storing before rebuilding means the public addresses go back to the general values even if
// local-network values were active.
void DagitimAyarlariniAyarla(const TDagitimAyarlari& ayarlar)
{
    gecerli() = ayarlar;
    GenelAdresleriKur();
}

// Command-line options are read after the environment, so they win. Each variable name is a fixed
// prefix plus the option name in upper case with '-' turned into '_', so "tls-ca" ends in
// "_TLS_CA". The settings are applied even when errors were collected.
QStringList DagitimAyarlariniYukle(const QStringList& args, const QProcessEnvironment& ortam)
{
    TDagitimAyarlari a = VarsayilanDagitimAyarlari();
    QStringList hatalar;
    for (const auto& s : kSecenekler) {
        QString degisken = QStringLiteral("PELMORA_") + QString::fromLatin1(s.ad).toUpper();
        degisken.replace(u'-', u'_');
        if (ortam.contains(degisken)) {
            const QString e = uygula(a, QString::fromLatin1(s.ad), ortam.value(degisken), degisken);
            if (!e.isEmpty())
                hatalar << e;
        }
    }
    // Starts at 1 to skip the program name; arguments without "--" and unknown option names are
    // passed over silently.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!arg.startsWith(u"--"))
            continue;
        QString ad = arg.mid(2);
        QString deger;
        bool degerVar = false;
        const qsizetype esit = ad.indexOf(u'=');
        if (esit >= 0) {
            deger = ad.mid(esit + 1);
            ad = ad.left(esit);
            degerVar = true;
        }
        if (!biliniyor(ad))
            continue;
        if (!degerVar && anahtarMi(ad)) {
            const QString e = uygula(a, ad, QString(), QStringLiteral("--") + ad);
            if (!e.isEmpty())
                hatalar << e;
            continue;
        }
        // For "--port 8080" the next argument becomes the value, whatever it is, and is consumed.
        if (!degerVar) {
            if (i + 1 >= args.size()) {
                hatalar << QStringLiteral("--%1 seçeneğinin değeri eksik").arg(ad);
                continue;
            }
            deger = args[++i];
        }
        const QString e = uygula(a, ad, deger, QStringLiteral("--") + ad);
        if (!e.isEmpty())
            hatalar << e;
    }
    DagitimAyarlariniAyarla(a);
    return hatalar;
}

QStringList DagitimAyarlariniYukle(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return DagitimAyarlariniYukle(args);
}

QString DagitimSecenekleriYardimi()
{
    QString s;
    for (const auto& o : kSecenekler)
        s += QStringLiteral("  --%1 %2\n").arg(QLatin1String(o.ad), QString::fromUtf8(o.aciklama));
    return s;
}

// WebAdresi gets the bare host, not a URL; LanAdresleriKur leaves it untouched.
void GenelAdresleriKur()
{
    const TDagitimAyarlari& a = gecerli();
    SunucuAdresi = a.GenelSunucu;
    SunucuUrl = a.GenelWebAdresi();
    WebAdresi = a.GenelSunucu;
    ResimUrl = SunucuUrl + kResimYolu;
}

void LanAdresleriKur()
{
    const TDagitimAyarlari& a = gecerli();
    SunucuAdresi = a.LanSunucu;
    SunucuUrl = a.LanWebAdresi();
    ResimUrl = SunucuUrl + kResimYolu;
}

// An empty or blank address never counts as the office network.
bool OfisAgindaMi(const QString& disIp)
{
    const QString ip = disIp.trimmed();
    return !ip.isEmpty() && ip == gecerli().OfisIp;
}

void AdresleriTemizle()
{
    SunucuAdresi.clear();
    SunucuUrl.clear();
    WebAdresi.clear();
    ResimUrl.clear();
}

QString SunucuPortu()
{
    return QString::number(gecerli().Port);
}

namespace {
// The public values hold from program start.
const bool kBaslangic = (GenelAdresleriKur(), true);
} // namespace
