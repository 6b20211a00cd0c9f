// Who calls, the identity record and the forms' mails.
#include "metotyardim.h"

#include "medya.h"

namespace pelsrv {

using namespace metot;

// ------------------------------------------------------------ identity

Arayan Metotlar::arayan(const TSonucBilgisi& b)
{
    // A session passed to the constructor takes precedence: its caller is returned and the device
    // ID carried by the identity record is ignored.
    if (m_oturum)
        return *m_oturum;
    return cihazArayani(b.BILGISAYARID());
}

Arayan Metotlar::cihazArayani(const QString& bilgisayarId)
{
    // A blank or unknown device gives an Arayan with kayitli and aktif false, which cariYetkili
    // and kapsamKosulu both treat as a refusal; only the trimmed ID is stored and searched.
    Arayan a;
    a.cihaz = bilgisayarId.trimmed();
    if (a.cihaz.isEmpty())
        return a;
    Sorgu s(m_m, QStringLiteral("SELECT sirano, aktif, tip, carino, saticino, adi FROM cihazlar "
                                "WHERE bilgisayarid = ?"));
    s.bagla(a.cihaz).calistir();
    if (!s.sonraki())
        return a;
    // Each field below is read by its column position, in the order of the SELECT list above.
    a.kayitli = true;
    a.sirano = qint32(s.tamsayi(0));
    a.aktif = s.tamsayi(1) != 0;
    a.tip = qint32(s.tamsayi(2));
    a.carino = qint32(s.tamsayi(3));
    a.saticino = qint32(s.tamsayi(4));
    a.adi = s.metin(5);
    return a;
}

bool Metotlar::cariYetkili(const Arayan& a, qint32 carino)
{
    // Unregistered or inactive callers, and customer numbers of zero or below, are refused before
    // any query runs.
    if (!a.kayitli || !a.aktif || carino <= 0)
        return false;
    // Types 1 and 2 need the customer row to exist; type 2 then reaches every customer, and type 1
    // reaches only customers whose saticino equals its own. Any other type reaches its own carino
    // alone.
    if (a.tip == 1 || a.tip == 2) {
        Sorgu s(m_m, QStringLiteral("SELECT saticino FROM cariler WHERE carino = ?"));
        s.bagla(carino).calistir();
        if (!s.sonraki())
            return false;
        return a.tip == 2 || s.tamsayi(0) == a.saticino;
    }
    return a.carino == carino;
}

// Builds the same rule as cariYetkili as an SQL condition on `sutun`, which is put into the text
// rather than bound. For example, tip 1 with saticino 7 and sutun o.carino gives "o.carino IN
// (SELECT carino FROM cariler WHERE saticino = 7)".
QString Metotlar::kapsamKosulu(const Arayan& a, const QString& sutun)
{
    // "1 = 0" matches no row, so a refused caller gets empty answers rather than an error.
    if (!a.kayitli || !a.aktif)
        return QStringLiteral("1 = 0");
    if (a.tip == 2)
        return QStringLiteral("1 = 1");
    if (a.tip == 1)
        return QStringLiteral("%1 IN (SELECT carino FROM cariler WHERE saticino = %2)")
            .arg(sutun)
            .arg(a.saticino);
    return QStringLiteral("%1 = %2").arg(sutun).arg(a.carino);
}

TSonucBilgisi Metotlar::BuyukGetir(const QString& idsi)
{
    TSonucBilgisi b;
    b.SetBILGISAYARID(idsi);
    // The ID and the published version are set before the lookup, so a blank or unknown ID still
    // gets them back, with Varmi left unset.
    b.SetVersion(m_m.yayinSurumu());
    if (idsi.trimmed().isEmpty())
        return b;
    // The seller comes from the customer's saticino when the device has a customer row, otherwise
    // from the device's own. The COALESCEs give empty text and 0 when a join finds nothing.
    Sorgu s(m_m, QStringLiteral(
                     "SELECT d.sirano, d.adi, d.sifre, d.mail, d.aktif, d.tip, d.carino, "
                     "COALESCE(c.cariadi, ''), COALESCE(c.carikod, ''), COALESCE(t.saticino, 0), "
                     "COALESCE(t.adi, ''), COALESCE(t.telefon, ''), COALESCE(t.mail, '') "
                     "FROM cihazlar d LEFT JOIN cariler c ON c.carino = d.carino "
                     "LEFT JOIN saticilar t ON t.saticino = COALESCE(c.saticino, d.saticino) "
                     "WHERE d.bilgisayarid = ?"));
    s.bagla(idsi.trimmed()).calistir();
    if (!s.sonraki())
        return b;
    b.SetVarmi(true);
    b.SetSirano(qint32(s.tamsayi(0)));
    b.SetADI(s.metin(1));
    // The password field is the sign-in's to fill (the store keeps a hash).
    b.SetKullanicimail(s.metin(3));
    b.SetAKTIF(qint32(s.tamsayi(4)));
    b.SetMusteriTipi(qint32(s.tamsayi(5)));
    b.SetCARINO(qint32(s.tamsayi(6)));
    b.SetCariAdi(s.metin(7));
    b.Setcarikod(s.metin(8));
    b.SetSaticiNo(qint32(s.tamsayi(9)));
    b.SetSaticiAdi(s.metin(10));
    b.SetSaticiTelefon(s.metin(11));
    b.SetSaticiMail(s.metin(12));
    return b;
}

QString Metotlar::sifreOzeti(const QString& idsi)
{
    Sorgu s(m_m, QStringLiteral("SELECT sifre FROM cihazlar WHERE bilgisayarid = ?"));
    s.bagla(idsi.trimmed()).calistir();
    return s.sonraki() ? s.metin(0) : QString();
}

// ------------------------------------------------------------ mails

namespace {
const char* const kMailAlanlari[] = {"idsi",  "baslik",  "firmaadi", "adres1", "adres2", "ilce",
                                     "sehir", "telefon", "fax",      "vd",     "vn",     "yetkili",
                                     "kullaniciadi", "sifre", "mail", "kargoambar"};
}

qint32 Metotlar::MailGonserCari(const QStringList& alanlar)
{
    return MailGonserCariNormal(alanlar, QString());
}

qint32 Metotlar::MailGonserCariNormal(const QStringList& alanlar, const QString& konu)
{
    // Any count other than exactly sixteen fields is refused with 0, and nothing is stored.
    if (alanlar.size() != 16)
        return 0;
    QStringList satirlar;
    // Fields 2 to 15 become "name: value" lines, each value cut by kirp to 1000. Fields 0 and 1 go
    // to their own columns instead.
    for (int i = 2; i < 16; ++i)
        satirlar << QStringLiteral("%1: %2").arg(QLatin1String(kMailAlanlari[i]), kirp(alanlar[i], 1000));
    if (!konu.isEmpty())
        satirlar << QStringLiteral("konu: %1").arg(kirp(konu, 20000));
    m_m.islem([&] {
        Sorgu s(m_m, QStringLiteral("INSERT INTO istekler(zaman, tur, bilgisayarid, baslik, icerik) "
                                    "VALUES(?, ?, ?, ?, ?)"));
        // The type is "kayit" when no subject is given and "mail" when one is.
        s.bagla(bugunSayi()).bagla(konu.isEmpty() ? QStringLiteral("kayit") : QStringLiteral("mail"));
        s.bagla(kirp(alanlar[0], 200)).bagla(kirp(alanlar[1], 500)).bagla(satirlar.join(u'\n')).calistir();
    });
    return 1;
}

void Metotlar::webIstegiKaydet(const QString& bilgisayarId, const QString& icerik, const QString& adres)
{
    // Stored with the type "web" and a fixed title; each value goes through kirp, and the address
    // is cut to 64.
    m_m.islem([&] {
        Sorgu s(m_m, QStringLiteral("INSERT INTO istekler(zaman, tur, bilgisayarid, baslik, icerik, adres) "
                                    "VALUES(?, 'web', ?, 'İstek Formu', ?, ?)"));
        s.bagla(bugunSayi()).bagla(kirp(bilgisayarId, 200)).bagla(kirp(icerik, 20000)).bagla(kirp(adres, 64));
        s.calistir();
    });
}

} // namespace pelsrv
