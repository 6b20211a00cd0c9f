/*
 * Decides whether a caller may make a given server method call with given arguments. A static
 * table names every callable method, whether it changes the store, and which argument positions to
 * check and how. yetkiDenetle first refuses callers that are not registered and active and methods
 * not in the table. It then runs the method's checks in table order and returns the first refusal
 * text, or an empty string. Checks on record numbers first look up the customer who owns the
 * record, then ask whether the caller may act for that customer.
 */
#include "yetki.h"

#include "magaza.h"
#include "metotlar.h"

#include "remote/wire/wire.h"

#include <unordered_map>
#include <vector>

namespace pelsrv {

namespace {

using pel::wire::ListReader;

enum class Tur {
    Cari,         // a customer number the caller must serve
    CariYaDa0,    // the same, or 0 (no customer)
    KimlikCari,   // an identity record whose CARINO the caller must serve
    KimlikCari0,  // the same, or CARINO 0
    SepetSatiri,  // a basket line (sepet.sirano)
    Siparis,      // an order (siparisler.idno)
    SiparisSatiri,// an order line (siparissatirlari.stokharno)
    Belge,        // a statement document (ekstre.idno)
    SanalPos,     // a payment receipt (sanalpos.sirano)
    Cihaz,        // a device ID: the caller's own only
    Rapor,        // RaporGetir's report number and customer
};

// `arguman` is the zero-based position of the checked value in the call's argument list.
struct Denetim {
    Tur tur;
    int arguman;
};

// Whether a call changes the store (its answer is remembered per request id).
enum Yazma : bool { Okur = false, Yazar = true };

struct Kural {
    Yazma yazma;
    std::vector<Denetim> denetimler;
};

// Built once, on first use. Method names are matched exactly and with case, and a name missing
// from the table cannot be called at all.
const std::unordered_map<QString, Kural>& tablo()
{
    using enum Tur;
    struct Satir {
        const char* ad;
        Yazma yazma;
        std::vector<Denetim> denetimler;
    };
    static const std::unordered_map<QString, Kural> t = [] {
        const std::vector<Satir> satirlar = {
            {"StokAraGetir", Okur, {{KimlikCari0, 1}}},
            {"ResimVer5", Okur, {}},
            {"StokHareketVer", Okur, {{Cari, 0}}},
            {"SepetVer2", Okur, {{Cari, 0}}},
            {"SepetEkle2", Yazar, {{Cari, 1}}},
            {"SepetGuncelle2", Yazar, {{Cari, 1}, {SepetSatiri, 10}}},
            {"SepetSatirSil", Yazar, {{KimlikCari, 0}, {SepetSatiri, 1}}},
            {"SepetHepsiniSil", Yazar, {{KimlikCari, 0}}},
            {"SepetSecimGuncelle", Yazar, {{SepetSatiri, 0}}},
            {"SiparisKaydet", Yazar, {{Cari, 1}}},
            {"TeslimVer", Okur, {}},
            {"KargoVer", Okur, {}},
            {"KargolarVer", Okur, {}},
            {"OncekiSiparisler", Okur, {{Cari, 0}}},
            {"SiparisAyrintisi2", Okur, {{CariYaDa0, 0}, {Siparis, 1}}},
            {"SiparisAytintisiDip", Okur, {{CariYaDa0, 0}, {Siparis, 1}}},
            {"CariEkstreVer", Okur, {{Cari, 0}}},
            {"FaturaGetir", Okur, {{Cari, 0}, {Belge, 1}}},
            {"FaturaAltGetir", Okur, {{Belge, 0}}},
            {"Tahsilat", Okur, {{Belge, 0}}},
            {"SanalposSiranoVer", Okur, {{Belge, 0}}},
            {"SAnalPosPdfVer", Okur, {{SanalPos, 0}}},
            {"BakiyelerVer2", Okur, {{Cari, 0}}},
            {"BakiyeDuzenle", Yazar, {{KimlikCari, 0}, {SepetSatiri, 2}, {SiparisSatiri, 3}}},
            {"BakiyeDegistir", Yazar, {{KimlikCari, 0}, {SepetSatiri, 2}, {SiparisSatiri, 3}}},
            {"BakiyeFiyatDegistir", Yazar, {{KimlikCari, 0}, {SepetSatiri, 2}, {SiparisSatiri, 3}}},
            {"YenilerVer2", Okur, {{Cari, 0}}},
            {"KampanyaliVer2", Okur, {{Cari, 0}}},
            {"BalonGetir", Okur, {{KimlikCari0, 0}}},
            {"AcilisEkranlarVer2", Okur, {}},
            {"KayanYaziGetir", Okur, {}},
            {"BannerResimVer", Okur, {}},
            {"BannerResimVer2", Okur, {}},
            {"BannerResimVer3", Okur, {}},
            {"AcilisReklamAdet", Okur, {}},
            {"AcilisREklamVer", Okur, {}},
            {"CariVadeGunGecmismiBul", Okur, {{Cari, 0}}},
            {"CariDurumVer", Okur, {{Cari, 0}}},
            // Lists over the caller's own customers (the session decides).
            {"CariAra", Okur, {}},
            {"SepetSayisi", Okur, {}},
            {"TusSonuclariVer", Okur, {}},
            {"CariSepetVer", Okur, {}},
            {"RaporGetir", Okur, {{Rapor, 0}}},
            {"TumSiparislerVer", Okur, {{Cari, 0}}},
            {"RaporAlinanSiparisler", Okur, {}},
            {"RaporEnCokSatilanStoklar", Okur, {}},
            {"MobilCariBilgisiGetir", Okur, {{Cihaz, 1}}},
            {"MailGonserCari", Yazar, {{Cihaz, 0}}},
            {"MailGonserCariNormal", Yazar, {{Cihaz, 0}}},
        };
        std::unordered_map<QString, Kural> m;
        for (const Satir& s : satirlar)
            m.emplace(QString::fromLatin1(s.ad), Kural{s.yazma, s.denetimler});
        return m;
    }();
    return t;
}

// Kinds 1 and 2 are sales representatives; any other kind acts only for its own account.
bool temsilci(const Arayan& a)
{
    return a.tip == 1 || a.tip == 2;
}

// Customers the caller acts for: his own account, or a representative's
// customers (kind 1: those assigned to him, kind 2: all).
bool cariIzinli(Magaza& m, const Arayan& a, qint64 carino)
{
    // Zero and negative numbers are refused for every caller, so no kind of caller passes a check
    // with customer 0.
    if (carino <= 0)
        return false;
    if (!temsilci(a))
        return a.carino == carino;
    // For a representative the customer must exist. Kind 2 then passes for any existing customer;
    // kind 1 only when the customer's saticino equals the caller's.
    Sorgu s(m, QStringLiteral("SELECT saticino FROM cariler WHERE carino = ?"));
    s.bagla(carino).calistir();
    if (!s.sonraki())
        return false;
    return a.tip == 2 || s.tamsayi(0) == a.saticino;
}

// The customer a numbered record belongs to; 0 when there is no such record.
qint64 sahibi(Magaza& m, const QString& sql, qint32 no)
{
    // Gives 0 when the query returns no row.
    Sorgu s(m, sql);
    s.bagla(no).calistir();
    return s.sonraki() ? s.tamsayi(0) : 0;
}

const QString kBaskaCari = QStringLiteral("Bu cari hesap için işlem yetkiniz yok.");

} // namespace

// Sorted, because the map's own order is unspecified.
QStringList yetkiTablosuMetotlari()
{
    QStringList l;
    for (const auto& [ad, _] : tablo())
        l << ad;
    l.sort();
    return l;
}

// A name not in the table counts as not writing.
bool yazanMetot(const QString& metot)
{
    const auto it = tablo().find(metot);
    return it != tablo().end() && it->second.yazma == Yazar;
}

QStringList yazanMetotlar()
{
    QStringList l;
    for (const auto& [ad, k] : tablo())
        if (k.yazma == Yazar)
            l << ad;
    l.sort();
    return l;
}

QString yetkiDenetle(Magaza& m, const Arayan& a, const QString& metot, const ListReader& arg)
{
    // Checked before the method lookup, so an inactive caller gets this message even for an
    // unknown method.
    if (!a.kayitli || !a.aktif)
        return QStringLiteral("Kullanıcı kaydı etkin değil.");
    const auto it = tablo().find(metot);
    // The method name is cut to 100 characters in the message.
    if (it == tablo().end())
        return QStringLiteral("Bu sunucu metodunu çağırma yetkiniz yok: %1").arg(metot.left(100));
    for (const Denetim& d : it->second.denetimler) {
        if (d.arguman >= arg.size())
            continue; // the call itself refuses the wrong argument count
        const pel::wire::Value v = arg[d.arguman];
        // An owner of 0 also passes, since the lookup cannot tell it from a missing record.
        auto belgeSahibi = [&](const QString& sql) -> QString {
            const qint64 c = sahibi(m, sql, v.toInt32());
            // A number that does not exist answers empty, as the method would.
            return c == 0 || cariIzinli(m, a, c) ? QString() : kBaskaCari;
        };
        QString red;
        switch (d.tur) {
        case Tur::Cari:
            if (!cariIzinli(m, a, v.toInt32()))
                red = kBaskaCari;
            break;
        case Tur::CariYaDa0:
            // 0 passes without a lookup; any other number must be a customer the caller serves.
            if (v.toInt32() != 0 && !cariIzinli(m, a, v.toInt32()))
                red = kBaskaCari;
            break;
        case Tur::KimlikCari:
        case Tur::KimlikCari0: {
            // An argument that does not read as the record is left to the method to refuse.
            const auto k = pel::wire::readObject<TSonucBilgisi>(v);
            if (!k)
                break; // the call refuses a missing record
            // KimlikCari0 lets CARINO 0 through. For KimlikCari, CARINO 0 is refused, because
            // cariIzinli refuses non-positive numbers.
            if ((d.tur == Tur::KimlikCari || k->CARINO() != 0) && !cariIzinli(m, a, k->CARINO()))
                red = kBaskaCari;
            break;
        }
        case Tur::SepetSatiri:
            red = belgeSahibi(QStringLiteral("SELECT carino FROM sepet WHERE sirano = ?"));
            break;
        case Tur::Siparis:
            red = belgeSahibi(QStringLiteral("SELECT carino FROM siparisler WHERE idno = ?"));
            break;
        case Tur::SiparisSatiri:
            red = belgeSahibi(QStringLiteral("SELECT o.carino FROM siparissatirlari l JOIN siparisler o "
                                             "ON o.idno = l.idno WHERE l.stokharno = ?"));
            break;
        case Tur::Belge:
            red = belgeSahibi(QStringLiteral("SELECT carino FROM ekstre WHERE idno = ?"));
            break;
        case Tur::SanalPos:
            red = belgeSahibi(QStringLiteral("SELECT e.carino FROM sanalpos p JOIN ekstre e ON e.idno = p.idno "
                                             "WHERE p.sirano = ?"));
            break;
        case Tur::Cihaz: {
            // The argument is trimmed, then compared with the caller's device ID exactly, case
            // included.
            if (v.toText().trimmed() != a.cihaz)
                red = QStringLiteral("Başka bir bilgisayar adına işlem yapılamaz.");
            break;
        }
        case Tur::Rapor: {
            const qint32 rapor = v.toInt32();
            // The customer is the fourth argument, taken as 0 when the call has fewer. A non-zero
            // customer is checked whatever the report. With 0, only report 6 is allowed, and only
            // to a representative: report 6 with customer 0 passes for kind 1 or 2, and report 3
            // with customer 0 is refused for everyone.
            const qint32 carino = arg.size() > 3 ? arg[3].toInt32() : 0;
            if (carino != 0) {
                if (!cariIzinli(m, a, carino))
                    red = kBaskaCari;
            } else if (rapor == 6 && !temsilci(a)) {
                red = QStringLiteral("Tüm carilerin raporunu yalnızca satış temsilcileri alabilir.");
            } else if (rapor != 6) {
                red = kBaskaCari;
            }
            break;
        }
        }
        // The first refusal ends the checks, so the later checks of the method are not run.
        if (!red.isEmpty())
            return red;
    }
    return {};
}

} // namespace pelsrv
