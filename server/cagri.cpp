/*
 * Dispatches one call of a server method by name. The name is looked up in a static catalogue, the
 * body's parameter list is decoded and its length checked, the caller's rights are checked when a
 * caller is given, and the entry's lambda runs against a Metotlar bound to the store and the
 * caller. Each lambda reads its arguments by position through kimlik, s, n and d, and writes its
 * result with add, addTable, addNull or akis. The name index is built once from pointers into the
 * catalogue's static vector. Unknown names give 404, refusals give 403, and any exception gives
 * 500 with an error body.
 */
#include "cagri.h"

#include "httpcekirdek.h"
#include "magaza.h"
#include "metotlar.h"
#include "yetki.h"

#include "platform/error.h"
#include "remote/wire/wire.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace pelsrv {

namespace {

using pel::wire::ListBuilder;
using pel::wire::ListReader;

// girdi is checked against the decoded list length before calis runs, so a lambda can index
// arguments 0 to girdi-1 without checking bounds itself.
struct Metot {
    const char* ad;
    int girdi; // number of input arguments
    std::function<void(Metotlar&, const ListReader&, ListBuilder&)> calis;
};

// The identity argument must be a marshalled object. When readObject yields a null pointer, the
// call fails with a pel::Error that metotCagir turns into a 500 answer. The object is returned as
// a copy.
TSonucBilgisi kimlik(const ListReader& a, int i)
{
    std::unique_ptr<TSonucBilgisi> k = pel::wire::readObject<TSonucBilgisi>(a[i]);
    if (!k)
        throw pel::Error(QStringLiteral("Kimlik bilgisi gönderilmedi."));
    return *k;
}

// Conversion failures in s, n and d are not caught here; they propagate to metotCagir's catch.
QString s(const ListReader& a, int i) { return a[i].toText(); }
qint32 n(const ListReader& a, int i) { return a[i].toInt32(); }
double d(const ListReader& a, int i) { return a[i].toDouble(); }

// A stream result takes two list entries: its byte count as a 64-bit integer, then the stream
// itself.
void akis(ListBuilder& r, const QByteArray& b)
{
    r.add(qint64(b.size()));
    r.addStream(b);
}

// An empty optional becomes a null entry, so the answer always has exactly one entry for the
// result.
template <class T>
void nesne(ListBuilder& r, const std::optional<T>& o)
{
    if (o)
        r.add(*o);
    else
        r.addNull();
}

// A function-local static, so it is built once on first use, even with concurrent callers. Its
// order is the order metotAdlari reports. The names must stay ASCII, because they are turned into
// QStrings with fromLatin1.
const std::vector<Metot>& katalog()
{
    static const std::vector<Metot> k = {
        {"BuyukGetir", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.BuyukGetir(s(a, 0))); }},
        {"StokAraGetir", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.StokAraGetir(s(a, 0), kimlik(a, 1))); }},
        {"ResimVer5", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { akis(r, m.ResimVer5(n(a, 0))); }},
        {"StokHareketVer", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.StokHareketVer(n(a, 0), n(a, 1))); }},
        {"SepetVer2", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.SepetVer2(n(a, 0))); }},
        {"SepetEkle2", 14,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // Arguments are positional. Index 0 is the identity object, and the other 13 must
             // arrive in exactly this order and type.
             r.add(m.SepetEkle2(kimlik(a, 0), n(a, 1), n(a, 2), s(a, 3), s(a, 4), d(a, 5), d(a, 6), d(a, 7),
                                d(a, 8), n(a, 9), n(a, 10), d(a, 11), d(a, 12), d(a, 13)));
         }},
        {"SepetGuncelle2", 14,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // Takes the same 14-argument layout as SepetEkle2.
             r.add(m.SepetGuncelle2(kimlik(a, 0), n(a, 1), n(a, 2), s(a, 3), s(a, 4), d(a, 5), d(a, 6),
                                    d(a, 7), d(a, 8), n(a, 9), n(a, 10), d(a, 11), d(a, 12), d(a, 13)));
         }},
        {"SepetSatirSil", 3,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.SepetSatirSil(kimlik(a, 0), n(a, 1), s(a, 2))); }},
        {"SepetHepsiniSil", 1,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.SepetHepsiniSil(kimlik(a, 0))); }},
        {"SepetSecimGuncelle", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder&) { m.SepetSecimGuncelle(n(a, 0), n(a, 1)); }},
        {"SiparisKaydet", 7,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // Index 4 is the only text argument here; the others are integers.
             r.add(m.SiparisKaydet(kimlik(a, 0), n(a, 1), n(a, 2), n(a, 3), s(a, 4), n(a, 5), n(a, 6)));
         }},
        {"TeslimVer", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { r.addTable(m.TeslimVer()); }},
        {"KargoVer", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { r.addTable(m.KargoVer()); }},
        {"KargolarVer", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.KargolarVer(n(a, 0))); }},
        {"OncekiSiparisler", 1,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.OncekiSiparisler(n(a, 0))); }},
        {"SiparisAyrintisi2", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.SiparisAyrintisi2(n(a, 0), n(a, 1))); }},
        {"SiparisAytintisiDip", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { nesne(r, m.SiparisAytintisiDip(n(a, 0), n(a, 1))); }},
        {"CariEkstreVer", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.CariEkstreVer(n(a, 0))); }},
        {"FaturaGetir", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.FaturaGetir(n(a, 0), n(a, 1))); }},
        {"FaturaAltGetir", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.FaturaAltGetir(n(a, 0))); }},
        {"Tahsilat", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.Tahsilat(n(a, 0))); }},
        {"SanalposSiranoVer", 1,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.SanalposSiranoVer(n(a, 0))); }},
        {"SAnalPosPdfVer", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { akis(r, m.SAnalPosPdfVer(n(a, 0))); }},
        {"BakiyelerVer2", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.BakiyelerVer2(n(a, 0))); }},
        {"BakiyeDuzenle", 7,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // Takes the same seven-argument layout as BakiyeDegistir.
             r.add(m.BakiyeDuzenle(kimlik(a, 0), n(a, 1), n(a, 2), n(a, 3), d(a, 4), d(a, 5), s(a, 6)));
         }},
        {"BakiyeDegistir", 7,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // The identity object, three integers, two reals and a text.
             r.add(m.BakiyeDegistir(kimlik(a, 0), n(a, 1), n(a, 2), n(a, 3), d(a, 4), d(a, 5), s(a, 6)));
         }},
        {"BakiyeFiyatDegistir", 9,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // Takes the BakiyeDegistir layout plus two more reals at indices 7 and 8.
             r.add(m.BakiyeFiyatDegistir(kimlik(a, 0), n(a, 1), n(a, 2), n(a, 3), d(a, 4), d(a, 5), s(a, 6),
                                         d(a, 7), d(a, 8)));
         }},
        {"YenilerVer2", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.YenilerVer2(n(a, 0))); }},
        {"KampanyaliVer2", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.KampanyaliVer2(n(a, 0), n(a, 1))); }},
        {"BalonGetir", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.BalonGetir(kimlik(a, 0))); }},
        {"AcilisEkranlarVer2", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { r.add(m.AcilisEkranlarVer2()); }},
        {"KayanYaziGetir", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { r.add(m.KayanYaziGetir()); }},
        {"BannerResimVer", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { akis(r, m.BannerResimVer(1)); }},
        {"BannerResimVer2", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { akis(r, m.BannerResimVer(2)); }},
        {"BannerResimVer3", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { akis(r, m.BannerResimVer(3)); }},
        {"AcilisReklamAdet", 0, [](Metotlar& m, const ListReader&, ListBuilder& r) { r.add(m.AcilisReklamAdet()); }},
        {"AcilisREklamVer", 1,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { nesne(r, m.AcilisREklamVer(n(a, 0))); }},
        {"CariVadeGunGecmismiBul", 1,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.CariVadeGunGecmismiBul(n(a, 0))); }},
        {"CariDurumVer", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.CariDurumVer(n(a, 0))); }},
        {"CariAra", 2, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.CariAra(kimlik(a, 0), s(a, 1))); }},
        {"SepetSayisi", 1, [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.SepetSayisi(kimlik(a, 0))); }},
        {"TusSonuclariVer", 1,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.add(m.TusSonuclariVer(kimlik(a, 0))); }},
        {"CariSepetVer", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.CariSepetVer(kimlik(a, 0), n(a, 1))); }},
        {"RaporGetir", 7,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // A report is returned as a length-prefixed stream, not as a table.
             akis(r, m.RaporGetir(n(a, 0), n(a, 1), n(a, 2), n(a, 3), s(a, 4), d(a, 5), d(a, 6)));
         }},
        {"TumSiparislerVer", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { r.addTable(m.TumSiparislerVer(n(a, 0), n(a, 1))); }},
        {"RaporAlinanSiparisler", 3,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // The two reals at indices 1 and 2 are passed on unchanged.
             r.addTable(m.RaporAlinanSiparisler(kimlik(a, 0), d(a, 1), d(a, 2)));
         }},
        {"RaporEnCokSatilanStoklar", 3,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // Takes the same layout as RaporAlinanSiparisler.
             r.addTable(m.RaporEnCokSatilanStoklar(kimlik(a, 0), d(a, 1), d(a, 2)));
         }},
        {"MobilCariBilgisiGetir", 2,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) { nesne(r, m.MobilCariBilgisiGetir(n(a, 0), s(a, 1))); }},
        {"MailGonserCari", 16,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // Collects all 16 arguments, in order, as texts.
             QStringList l;
             // The count matches girdi, so every index is in range.
             for (int i = 0; i < 16; ++i)
                 l << s(a, i);
             // Only the list is passed on; there is no separate argument.
             r.add(m.MailGonserCari(l));
         }},
        {"MailGonserCariNormal", 17,
         [](Metotlar& m, const ListReader& a, ListBuilder& r) {
             // The first 16 arguments form the list; the 17th is passed separately.
             QStringList l;
             // Stops at 16 so that index 16 is kept for the second parameter.
             for (int i = 0; i < 16; ++i)
                 l << s(a, i);
             // Index 16 is valid because girdi is 17.
             r.add(m.MailGonserCariNormal(l, s(a, 16)));
         }},
    };
    // A reference to the static, whose element addresses stay fixed because the vector is const.
    return k;
}

// Lookup is exact and case-sensitive. If a name appeared twice in the catalogue, emplace would
// keep the first entry. An unknown name returns nullptr.
const Metot* bul(const QString& ad)
{
    // Built once from the catalogue; it stores pointers to its elements, which stay valid for the
    // life of the program.
    static const std::unordered_map<QString, const Metot*> dizin = [] {
        std::unordered_map<QString, const Metot*> d;
        for (const Metot& m : katalog())
            d.emplace(QString::fromLatin1(m.ad), &m);
        return d;
    }();
    auto it = dizin.find(ad);
    return it == dizin.end() ? nullptr : it->second;
}

} // namespace

// The names come from the catalogue vector, not from the index, so they keep its order.
QStringList metotAdlari()
{
    QStringList l;
    for (const Metot& m : katalog())
        l << QString::fromLatin1(m.ad);
    return l;
}

// Without a caller, no rights check is made; Metotlar gets nullptr.
Cevap metotCagir(Magaza& magaza, const QString& ad, QByteArrayView govde)
{
    return metotCagir(magaza, ad, govde, nullptr);
}

// The steps run in this order: find the method, decode the body, check the argument count, check
// rights, run the method, encode the answer. Each step throws or returns before the next runs.
Cevap metotCagir(Magaza& magaza, const QString& ad, QByteArrayView govde, const Arayan* arayan)
{
    Cevap c;
    const Metot* metot = bul(ad);
    if (!metot) {
        c.durum = 404;
        // The name is cut to 100 characters before it is echoed, which bounds the answer's size
        // for a long name.
        c.govde = pel::wire::errorBody(QStringLiteral("Sunucu metodu bulunamadı: %1").arg(ad.left(100)));
        return c;
    }
    try {
        // Decoding is inside the try, so a malformed body ends as a 500 answer.
        const ListReader a = pel::wire::decodeParameters(govde);
        // For example, SepetSatirSil expects 3 arguments; a body with 2 produces an error text
        // that names both counts.
        if (a.size() != metot->girdi)
            throw pel::Error(QStringLiteral("%1 için %2 parametre beklenirken %3 geldi.")
                                 .arg(ad)
                                 .arg(metot->girdi)
                                 .arg(a.size()));
        if (arayan) {
            // An empty text means the call is allowed; anything else is the refusal sent to the
            // caller.
            const QString red = yetkiDenetle(magaza, *arayan, ad, a);
            if (!red.isEmpty()) {
                gunlugeYaz(QStringLiteral("Yetkisiz çağrı reddedildi: %1 (cihaz %2, kullanıcı %3): %4")
                               .arg(ad, arayan->cihaz, arayan->adi, red));
                c.durum = 403;
                c.govde = pel::wire::errorBody(red);
                return c;
            }
        }
        // Built only after the count and rights checks pass, so a refused call never touches the
        // store.
        Metotlar m(magaza, arayan);
        ListBuilder r;
        metot->calis(m, a, r);
        c.govde = r.resultBody();
        // A negative kesik() adds nothing. A zero or positive value is sent in the kKesikBasligi
        // header as decimal text.
        if (m.kesik() >= 0)
            c.basliklar.emplace_back(pel::wire::kKesikBasligi, QByteArray::number(m.kesik()));
    } catch (const pel::Error& e) {
        // Refusals meant for the caller pass; store failures carry SQL and
        // file names: the caller gets a reference, the log the details.
        c.durum = 500;
        // depoHatasiMi picks between the two forms. For store failures, icHata logs the method
        // name and details and returns a reference-only text; other errors pass their text
        // through.
        c.govde = pel::wire::errorBody(depoHatasiMi(e) ? icHata(QStringLiteral("%1: %2").arg(ad, e.text()))
                                                        : e.text());
    } catch (const std::exception& e) {
        c.durum = 500;
        // The what() text of any other exception goes only to the log.
        c.govde = pel::wire::errorBody(icHata(QStringLiteral("%1: %2").arg(ad, QString::fromLocal8Bit(e.what()))));
    } catch (...) {
        c.durum = 500;
        c.govde = pel::wire::errorBody(icHata(QStringLiteral("%1: bilinmeyen hata").arg(ad)));
    }
    return c;
}

} // namespace pelsrv
