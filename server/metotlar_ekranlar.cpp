// Media: counters, opening screens, scrolling text, banners and advertisements.
#include "metotyardim.h"

#include "medya.h"

namespace pelsrv {

using namespace metot;

// ------------------------------------------------------------ screens

pel::TableData Metotlar::BalonGetir(const TSonucBilgisi& bil)
{
    // The table gets a single row with the basket line count, the count of new items, the count of
    // campaign items, the count of tur 1 screens and the open order balance.
    pel::TableData t = yeniTablo({{"SEPET", I}, {"YENI", I}, {"KAMPANYA", I}, {"DUYURU", I},
                                  {"BAKIYE", D}});
    const qint32 carino = bil.CARINO();
    // The three item and screen counts ignore the customer; only the basket count binds carino,
    // the single placeholder.
    Sorgu s(m_m, QStringLiteral(
                     "SELECT (SELECT COUNT(*) FROM sepet WHERE carino = ?), "
                     "(SELECT COUNT(*) FROM stoklar WHERE yeni <> 0), "
                     "(SELECT COUNT(*) FROM stoklar WHERE kampanya <> 0), "
                     "(SELECT COUNT(*) FROM ekranlar WHERE tur = 1)"));
    s.bagla(carino).calistir();
    s.sonraki();
    double bakiye = 0;
    {
        // The balance covers order lines of this customer with a positive kalan, priced on the
        // remaining quantity with the line's unit price and four rates.
        Sorgu l(m_m, QStringLiteral("SELECT l.kalan, l.birimfiyat, l.ind1, l.ind2, l.ind3, l.ind4, l.kdv "
                                    "FROM siparissatirlari l JOIN siparisler o ON o.idno = l.idno "
                                    "WHERE o.carino = ? AND l.kalan > 0"));
        l.bagla(carino).calistir();
        while (l.sonraki()) {
            const double r[4] = {l.sayi(2), l.sayi(3), l.sayi(4), l.sayi(5)};
            // Only the net amount is added, so tax is left out of the balance, and the running
            // total goes through yuvarla2 again after every line.
            bakiye = yuvarla2(bakiye + hesapla(l.sayi(0), l.sayi(1), r, l.sayi(6)).net);
        }
    }
    // A tip 4 caller sees zero campaign items, in step with KampanyaliVer2 and StokAraGetir, which
    // give such callers no campaign prices.
    const bool kampanyasiz = arayan(bil).tip == 4;
    Satir(t) << s.tamsayi(0) << s.tamsayi(1) << (kampanyasiz ? 0 : s.tamsayi(2)) << s.tamsayi(3)
             << bakiye;
    return t;
}

TAcilisEkranlariki Metotlar::AcilisEkranlarVer2()
{
    TAcilisEkranlariki e;
    QList<TAcilisEkran> l;
    // These are the same tur 1 rows that BalonGetir counts, listed in sira order.
    Sorgu s(m_m, QStringLiteral("SELECT sirano, resim, baslik, arama FROM ekranlar WHERE tur = 1 ORDER BY sira"));
    s.calistir();
    while (s.sonraki()) {
        TAcilisEkran k;
        k.SetSiraNo(qint32(s.tamsayi(0)));
        // Image bytes are sent as uppercase hex text, two characters per byte.
        k.SetResim(hex(s.deger(1).toByteArray()));
        k.SetBaslik(s.metin(2));
        k.SetArama(s.metin(3));
        l << k;
    }
    e.SetEkranlar(l);
    return e;
}

QString Metotlar::KayanYaziGetir()
{
    return m_m.ayar(QStringLiteral("kayanyazi"));
}

QByteArray Metotlar::BannerResimVer(int no)
{
    Sorgu s(m_m, QStringLiteral("SELECT veri FROM bannerlar WHERE no = ?"));
    s.bagla(no).calistir();
    // A banner number with no row gives an empty byte array.
    return s.sonraki() ? s.deger(0).toByteArray() : QByteArray();
}

qint32 Metotlar::AcilisReklamAdet()
{
    // This count pairs with AcilisREklamVer, whose index runs from 0 to this count minus one.
    Sorgu s(m_m, QStringLiteral("SELECT COUNT(*) FROM ekranlar WHERE tur = 2"));
    s.calistir();
    return s.sonraki() ? qint32(s.tamsayi(0)) : 0;
}

std::optional<TAcilisEkran> Metotlar::AcilisREklamVer(qint32 sira)
{
    // A negative index is turned away before it can reach OFFSET.
    if (sira < 0)
        return std::nullopt;
    // The index is a zero-based position in sira order, so index 0 is the first advertisement; an
    // index past the end gives no row and so nullopt.
    Sorgu s(m_m, QStringLiteral("SELECT sirano, resim, baslik, arama FROM ekranlar WHERE tur = 2 "
                                "ORDER BY sira LIMIT 1 OFFSET ?"));
    s.bagla(sira).calistir();
    if (!s.sonraki())
        return std::nullopt;
    TAcilisEkran k;
    k.SetSiraNo(qint32(s.tamsayi(0)));
    k.SetResim(hex(s.deger(1).toByteArray()));
    k.SetBaslik(s.metin(2));
    k.SetArama(s.metin(3));
    return k;
}

} // namespace pelsrv
