#include "kapi.h"

#include "httpcekirdek.h"
#include "magaza.h"
#include "metotlar.h"
#include "sifre.h"
#include "yetki.h"

#include "platform/error.h"
#include "remote/wire/wire.h"

namespace pelsrv {

namespace {

// The status plus the wire error body built from the text.
Cevap hataCevabi(int durum, const QString& metin)
{
    Cevap c;
    c.durum = durum;
    c.govde = pel::wire::errorBody(metin);
    return c;
}

// The body is a wire result list holding the one record; durum keeps Cevap's default.
Cevap cevap(const TSonucBilgisi& b)
{
    pel::wire::ListBuilder r;
    r.add(b);
    Cevap c;
    c.govde = r.resultBody();
    return c;
}

// Holds one place of the password checks while it lives.
struct SiraTutucu {
    // Blocks until one of the four places is free. The destructor gives it back, also when the
    // check throws.
    explicit SiraTutucu(std::counting_semaphore<4>& s) : sira(s) { sira.acquire(); }
    ~SiraTutucu() { sira.release(); }
    SiraTutucu(const SiraTutucu&) = delete;
    SiraTutucu& operator=(const SiraTutucu&) = delete;
    std::counting_semaphore<4>& sira;
};

} // namespace

UygulamaKapisi::UygulamaKapisi(Magaza& magaza) : m_magaza(magaza), m_oturumlar(magaza) {}

Cevap UygulamaKapisi::cagri(const Istek& istek)
{
    // BuyukGetir is the only call that runs without a session; giris catches its own exceptions.
    if (istek.metot == QLatin1String("BuyukGetir"))
        return giris(istek);
    try {
        return oturumluCagri(istek);
    } catch (const pel::Error& e) {
        return hataCevabi(500, depoHatasiMi(e) ? icHata(istek.metot + QStringLiteral(": ") + e.text()) : e.text());
    } catch (const std::exception& e) {
        return hataCevabi(500, icHata(istek.metot + QStringLiteral(": ") + QString::fromLocal8Bit(e.what())));
    }
}

Cevap UygulamaKapisi::oturumluCagri(const Istek& istek)
{
    const QByteArray no = pragmaOturumu(istek.baslik("Pragma"));
    // An empty session number skips the lookup. Otherwise bul gives nothing for a number it does
    // not know.
    const std::optional<Oturumlar::Oturum> o = no.isEmpty() ? std::nullopt : m_oturumlar.bul(no);
    if (!o) {
        gunlugeYaz(
            QStringLiteral("Oturumsuz çağrı reddedildi: %1 (adres %2)").arg(istek.metot.left(100), istek.adres));
        // The text tells "no session sent" apart from "a session sent but not found".
        return hataCevabi(401, no.isEmpty()
                                   ? QStringLiteral("Oturum açılmadan sunucu metodu çağrılamaz. Lütfen giriş yapınız.")
                                   : QStringLiteral("Oturumunuzun süresi doldu. Lütfen programı yeniden "
                                                    "başlatıp giriş yapınız."));
    }
    const QByteArray istekNo = istek.baslik("X-Request-ID").trimmed();
    // An id of 65 bytes or more is refused before anything runs. An id of only spaces trims to
    // empty and counts as no id.
    if (istekNo.size() > 64)
        return hataCevabi(400, QStringLiteral("İstek kimliği çok uzun."));
    // Captures o and istek by reference; it runs either here or inside birKez, always before
    // oturumluCagri returns. The caller's rights come from the session's device.
    auto calis = [&] {
        try {
            const Arayan a = Metotlar(m_magaza).cihazArayani(o->cihaz);
            const Cevap c = metotCagir(m_magaza, istek.metot, istek.govde, &a);
            // A refused call also logs the caller's address.
            if (c.durum == 403)
                gunlugeYaz(QStringLiteral("Reddedilen çağrının adresi: %1").arg(istek.adres));
            return c;
        } catch (const pel::Error& e) {
            return hataCevabi(500, depoHatasiMi(e) ? icHata(istek.metot + QStringLiteral(": ") + e.text())
                                                   : e.text());
        }
    };
    // Only calls that change the store are remembered; a reading call runs
    // again and answers the current state.
    if (istekNo.isEmpty() || !yazanMetot(istek.metot))
        return calis();
    return m_oturumlar.birKez(*o, istekNo, istek.metot, calis);
}

// BuyukGetir with the typed credentials (HTTP Basic): the record carries
// the typed password only when the device is registered and name and
// password match; then an active user gets a session.
Cevap UygulamaKapisi::giris(const Istek& istek)
{
    try {
        const pel::wire::ListReader a = pel::wire::decodeParameters(istek.govde);
        // With any count of parameters other than one, the call goes to metotCagir without a
        // caller and no credentials are read.
        if (a.size() != 1)
            return metotCagir(m_magaza, istek.metot, istek.govde);
        const QString cihaz = a[0].toText().trimmed();
        QString kullanici, sifre;
        bool kimlikVar = false;
        const QByteArray yetki = istek.baslik("Authorization").trimmed();
        // Only "Basic " (in any case) followed by something, and under 4096 bytes, is decoded. The
        // split is at the first colon, so "ali:a:b" gives the user "ali" and the password "a:b".
        if (yetki.size() > 6 && yetki.left(6).compare("Basic ", Qt::CaseInsensitive) == 0 && yetki.size() < 4096) {
            const QByteArray acik = QByteArray::fromBase64(yetki.mid(6).trimmed());
            const qsizetype iki = acik.indexOf(':');
            if (iki >= 0) {
                kimlikVar = true;
                kullanici = QString::fromUtf8(acik.left(iki));
                sifre = QString::fromUtf8(acik.mid(iki + 1));
            }
        }
        Metotlar m(m_magaza);
        TSonucBilgisi b = m.BuyukGetir(cihaz);
        // An unknown device, or a request without credentials, gets the record as BuyukGetir
        // returned it, without the password.
        if (!b.Varmi() || !kimlikVar)
            return cevap(b);
        // Throttling is checked before the hash, so a blocked device and address cost no Argon2id
        // work.
        const QString engel = m_oturumlar.girisEngeli(cihaz, istek.adres);
        if (!engel.isEmpty()) {
            gunlugeYaz(QStringLiteral("Giriş denemesi engellendi: cihaz %1, adres %2").arg(cihaz, istek.adres));
            return hataCevabi(429, engel);
        }
        bool dogru = false;
        // A wrong user name skips the hash and counts as a failed attempt.
        if (kullanici == b.ADI()) {
            const SiraTutucu sira(m_sifreSirasi);
            dogru = sifreDogru(m.sifreOzeti(cihaz), sifre);
        }
        Cevap c;
        if (dogru) {
            m_oturumlar.girisBasarili(cihaz);
            b.SetSIFRE(sifre);
            c = cevap(b);
            // Only an active user (AKTIF 1) gets the session header. An inactive one still gets
            // the record with its password.
            if (b.AKTIF() == 1)
                c.basliklar.emplace_back("Pragma", "dssession=" + m_oturumlar.ac(cihaz) + ", dssessionexpires=" +
                                                       QByteArray::number(m_oturumlar.omurMs()));
        } else {
            m_oturumlar.girisBasarisiz(cihaz, istek.adres);
            gunlugeYaz(QStringLiteral("Hatalı giriş: cihaz %1, adres %2").arg(cihaz, istek.adres));
            c = cevap(b);
        }
        return c;
    } catch (const pel::Error& e) {
        return hataCevabi(500, depoHatasiMi(e) ? icHata(QStringLiteral("BuyukGetir: ") + e.text()) : e.text());
    } catch (const std::exception& e) {
        return hataCevabi(500, icHata(QStringLiteral("BuyukGetir: ") + QString::fromLocal8Bit(e.what())));
    }
}

} // namespace pelsrv
