// Basket and orders: basket lines, ticks, sending an order, delivery and cargo lists.
#include "metotyardim.h"

#include "medya.h"

namespace pelsrv {

using namespace metot;

// ------------------------------------------------------------ basket

pel::TableData Metotlar::SepetVer2(qint32 carino)
{
    // One row per basket line of the customer in sirano order; a line whose item or customer row
    // is missing is dropped by the inner joins.
    pel::TableData t = yeniTablo({
        {"SIRANO", I}, {"SEC", I}, {"STOKNO", I}, {"BARKOD", T, 50}, {"STOKADI", T, 100},
        {"MARKA", T, 50}, {"FINISHKOD", T, 50}, {"MODEL", T, 100}, {"OEMNO", T, 50}, {"MIKTAR", D},
        {"BIRIMFIYAT", D}, {"INDIRIMORANI1", D}, {"INDIRIMORANI2", D}, {"INDIRIMORANI3", D},
        {"INDIRIMORANI4", D}, {"INDIRIMYAZI", T, 50}, {"INDIRIMTUTAR", D}, {"NETBIRIMFIYAT", D},
        {"KDV", D}, {"TUTAR", D}, {"VERGITUTARI", D}, {"NETTUTAR", D}, {"VERILISTARIHI", DT},
        {"VEREN", T, 50}, {"DURUM", I}, {"KALAN", D}, {"SIPARISNO", I}, {"CARINO", I},
        {"TARIH", DT}, {"AKTAR", I}, {"KUR", T, 5}, {"KURTL", D}, {"VERENIDNO", I}, {"SAAT", T, 8},
        {"TESLIMID", I}, {"KARGOID", I}, {"ACIKLAMA", T, 250}, {"IDNO", I}, {"VERENSIRANO", I},
        {"CARIKOD", T, 25}, {"CARIADI", T, 100}, {"OEM1", T, 50}, {"OEM2", T, 50}, {"OEM3", T, 50},
        {"OEM4", T, 50}, {"STOK_STOKNO", I}, {"URETICIKODU", T, 50}, {"DIGERADI", T, 100},
        {"DPKOD", T, 20}, {"ANAGRUP", T, 50}, {"OZELKOD", T, 50}, {"PKOD", T, 20},
    });
    Sorgu s(m_m, QStringLiteral(
                     "SELECT b.sirano, b.sec, b.stokno, b.barkod, b.stokadi, st.marka, st.finishkod, "
                     "st.model, st.oemno, b.miktar, b.birimfiyat, b.ind1, b.ind2, b.ind3, b.ind4, "
                     "b.kdv, b.tarih, b.veren, st.durum, st.kalan, b.carino, b.verenid, b.aciklama, "
                     "c.carikod, c.cariadi, st.oem1, st.oem2, st.oem3, st.oem4, st.ureticikodu, "
                     "st.digeradi, st.dpkod, st.anagrup, st.ozelkod, st.pkod "
                     "FROM sepet b JOIN stoklar st ON st.stokno = b.stokno "
                     "JOIN cariler c ON c.carino = b.carino WHERE b.carino = ? ORDER BY b.sirano"));
    s.bagla(carino).calistir();
    while (s.sonraki()) {
        const double r[4] = {s.sayi(11), s.sayi(12), s.sayi(13), s.sayi(14)};
        const double miktar = s.sayi(9), kdv = s.sayi(15);
        // Line amounts are not stored: each read recomputes them from the stored quantity, price,
        // rates and kdv.
        const Tutarlar u = hesapla(miktar, s.sayi(10), r, kdv);
        // The stored date is a day count; it fills both VERILISTARIHI and TARIH, and its time of
        // day becomes SAAT as HH:mm.
        const double tarih = s.sayi(16);
        Satir satir(t);
        satir << s.tamsayi(0) << s.tamsayi(1) << s.tamsayi(2);
        for (int i = 3; i <= 8; ++i)
            satir << s.metin(i);
        // Fixed values fill the columns a basket line doesn't have: SIPARISNO, AKTAR, TESLIMID,
        // KARGOID and IDNO are 0, KUR is TL and KURTL is 1. verenid fills both VERENIDNO and
        // VERENSIRANO, and DURUM and KALAN come from the stock row.
        satir << miktar << s.sayi(10) << r[0] << r[1] << r[2] << r[3]
              << indirimYazisi(r[0], r[1], r[2], r[3]) << u.indirim << u.netBirim << kdv << u.tutar
              << u.vergi << u.net << tarih << s.metin(17) << s.tamsayi(18) << s.sayi(19) << 0
              << s.tamsayi(20) << tarih << 0 << QStringLiteral("TL") << 1.0 << s.tamsayi(21)
              << pel::fromDayCount(tarih).time().toString(QStringLiteral("HH:mm")) << 0 << 0
              << s.metin(22) << 0 << s.tamsayi(21) << s.metin(23) << s.metin(24) << s.metin(25)
              << s.metin(26) << s.metin(27) << s.metin(28) << s.tamsayi(2);
        for (int i = 29; i <= 34; ++i)
            satir << s.metin(i);
    }
    return t;
}

// Returns 1 after inserting a line. Returns 0 when quantity or price is non-finite or out of
// range, when the caller may not act for carino, or when the item doesn't exist. Barcode, name and
// kdv are taken from the stock row rather than the arguments.
qint32 Metotlar::SepetEkle2(const TSonucBilgisi& bilgim, qint32 carino, qint32 stokno,
                            const QString& barkod, const QString& stokadi, double miktar,
                            double kdv, double fiyat, double ind1, qint32 verenid, qint32 k,
                            double ind2, double ind3, double ind4)
{
    if (!sayiGecerli(miktar, 0.001, 1000000) || !sayiGecerli(fiyat, 0, 1e9))
        return 0;
    qint32 sonuc = 0;
    m_m.islem([&] {
        const Arayan a = arayan(bilgim);
        if (!cariYetkili(a, carino))
            return;
        Sorgu st(m_m, QStringLiteral("SELECT barkod, adi, kdv, listefiyat, kampfiyat, kampanya "
                                     "FROM stoklar WHERE stokno = ?"));
        st.bagla(stokno).calistir();
        if (!st.sonraki())
            return;
        // Representatives choose the campaign through k and set their own price and rates, clamped
        // to 0–100; for other callers the item's campaign flag decides, except tip 4, which never
        // gets a campaign.
        const bool temsilci = a.tip == 1 || a.tip == 2;
        const bool kamp = st.tamsayi(5) != 0 && (temsilci ? k != 0 : a.tip != 4);
        double birim = fiyat;
        double r[4] = {oranSinirla(ind1), oranSinirla(ind2), oranSinirla(ind3), oranSinirla(ind4)};
        // The fiyat argument is still range-checked at the top but is not stored on this path;
        // under a campaign only the first rate is kept, the same rule stokDoldur uses.
        if (!temsilci) {
            // Customers buy at the store's own prices and rates.
            Sorgu c(m_m, QStringLiteral("SELECT ind1, ind2, ind3, ind4 FROM cariler WHERE carino = ?"));
            c.bagla(carino).calistir();
            c.sonraki();
            birim = kamp ? st.sayi(4) : st.sayi(3);
            r[0] = c.sayi(0);
            r[1] = kamp ? 0 : c.sayi(1);
            r[2] = kamp ? 0 : c.sayi(2);
            r[3] = kamp ? 0 : c.sayi(3);
        }
        Sorgu s(m_m, QStringLiteral(
                         "INSERT INTO sepet(carino, stokno, barkod, stokadi, miktar, birimfiyat, ind1, "
                         "ind2, ind3, ind4, kdv, k, sec, verenid, veren, tarih) VALUES(?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"));
        s.bagla(carino).bagla(stokno).bagla(st.metin(0)).bagla(st.metin(1)).bagla(miktar).bagla(birim);
        s.bagla(r[0]).bagla(r[1]).bagla(r[2]).bagla(r[3]).bagla(st.sayi(2)).bagla(kamp ? 1 : 0);
        // sec starts at 0, so a new line is not picked up by SiparisKaydet until
        // SepetSecimGuncelle selects it; veren and verenid record the caller.
        s.bagla(a.sirano).bagla(a.adi).bagla(bugunSayi()).calistir();
        sonuc = 1;
    });
    Q_UNUSED(barkod) Q_UNUSED(stokadi) Q_UNUSED(kdv) Q_UNUSED(verenid)
    return sonuc;
}

// Only a line matching both sirano and carino changes, and 1 comes back only when exactly one row
// did. Representatives can also change price and clamped rates; other callers change only the
// quantity.
qint32 Metotlar::SepetGuncelle2(const TSonucBilgisi& bilgim, qint32 carino, qint32 stokno,
                                const QString& barkod, const QString& stokadi, double miktar,
                                double kdv, double fiyat, double ind1, qint32 verenid,
                                qint32 sepetsirano, double ind2, double ind3, double ind4)
{
    if (!sayiGecerli(miktar, 0.001, 1000000) || !sayiGecerli(fiyat, 0, 1e9))
        return 0;
    qint32 sonuc = 0;
    m_m.islem([&] {
        const Arayan a = arayan(bilgim);
        if (!cariYetkili(a, carino))
            return;
        const bool temsilci = a.tip == 1 || a.tip == 2;
        Sorgu s(m_m, temsilci
                         ? QStringLiteral("UPDATE sepet SET miktar = ?, birimfiyat = ?, ind1 = ?, ind2 = ?, "
                                          "ind3 = ?, ind4 = ? WHERE sirano = ? AND carino = ?")
                         : QStringLiteral("UPDATE sepet SET miktar = ? WHERE sirano = ? AND carino = ?"));
        s.bagla(miktar);
        if (temsilci)
            s.bagla(fiyat).bagla(oranSinirla(ind1)).bagla(oranSinirla(ind2)).bagla(oranSinirla(ind3))
                .bagla(oranSinirla(ind4));
        s.bagla(sepetsirano).bagla(carino).calistir();
        sonuc = s.etkilenen() == 1 ? 1 : 0;
    });
    Q_UNUSED(stokno) Q_UNUSED(barkod) Q_UNUSED(stokadi) Q_UNUSED(kdv) Q_UNUSED(verenid)
    return sonuc;
}

qint32 Metotlar::SepetSatirSil(const TSonucBilgisi& bilgi, qint32 satirno, const QString& aciklamam)
{
    Q_UNUSED(aciklamam)
    qint32 sonuc = 0;
    m_m.islem([&] {
        // Both the permission check and the delete use the customer number from bilgi, so a line
        // number of another customer matches nothing and gives 0.
        if (!cariYetkili(arayan(bilgi), bilgi.CARINO()))
            return;
        Sorgu s(m_m, QStringLiteral("DELETE FROM sepet WHERE sirano = ? AND carino = ?"));
        s.bagla(satirno).bagla(bilgi.CARINO()).calistir();
        sonuc = s.etkilenen() == 1 ? 1 : 0;
    });
    return sonuc;
}

qint32 Metotlar::SepetHepsiniSil(const TSonucBilgisi& bilgi)
{
    qint32 sonuc = 0;
    m_m.islem([&] {
        if (!cariYetkili(arayan(bilgi), bilgi.CARINO()))
            return;
        Sorgu s(m_m, QStringLiteral("DELETE FROM sepet WHERE carino = ?"));
        s.bagla(bilgi.CARINO()).calistir();
        // Gives 1 once permission passes, even when the basket was already empty.
        sonuc = 1;
    });
    return sonuc;
}

void Metotlar::SepetSecimGuncelle(qint32 sirano, qint32 secim)
{
    m_m.islem([&] {
        Sorgu s(m_m, QStringLiteral("UPDATE sepet SET sec = ? WHERE sirano = ?"));
        // Any non-zero choice is stored as 1, the value SiparisKaydet selects on.
        s.bagla(secim != 0 ? 1 : 0).bagla(sirano).calistir();
    });
}

// Inside one islem the code checks permission, delivery and cargo, then reads the selected lines
// and writes one order header. For each line it adds an order line, removes the basket line and
// raises the item's alinansiparis. It returns false when a check fails or no line is selected.
bool Metotlar::SiparisKaydet(const TSonucBilgisi& BB, qint32 carino, qint32 teslim, qint32 kargo,
                             const QString& aciklama, qint32 verenid, qint32 kargoyeni)
{
    Q_UNUSED(verenid)
    bool sonuc = false;
    m_m.islem([&] {
        const Arayan a = arayan(BB);
        if (!cariYetkili(a, carino))
            return;
        {
            // teslim must be a teslimler id, and kargoyeni must be a kargolar row whose tur equals
            // kargo; each count must be exactly 1.
            Sorgu s(m_m, QStringLiteral("SELECT (SELECT COUNT(*) FROM teslimler WHERE id = ?), "
                                        "(SELECT COUNT(*) FROM kargolar WHERE sirano = ? AND tur = ?)"));
            s.bagla(teslim).bagla(kargoyeni).bagla(kargo).calistir();
            if (!s.sonraki() || s.tamsayi(0) != 1 || s.tamsayi(1) != 1)
                return;
        }
        struct Hat {
            qint64 sirano, stokno;
            QString barkod, adi;
            double miktar, birim, r[4], kdv;
            qint64 k;
        };
        // Every selected line is read into memory before any write touches sepet.
        QList<Hat> hatlar;
        {
            Sorgu s(m_m, QStringLiteral("SELECT sirano, stokno, barkod, stokadi, miktar, birimfiyat, "
                                        "ind1, ind2, ind3, ind4, kdv, k FROM sepet "
                                        "WHERE carino = ? AND sec = 1 ORDER BY sirano"));
            s.bagla(carino).calistir();
            while (s.sonraki())
                hatlar << Hat{s.tamsayi(0), s.tamsayi(1), s.metin(2), s.metin(3), s.sayi(4), s.sayi(5),
                              {s.sayi(6), s.sayi(7), s.sayi(8), s.sayi(9)}, s.sayi(10), s.tamsayi(11)};
        }
        if (hatlar.isEmpty())
            return;
        const double simdi = bugunSayi();
        Sorgu o(m_m, QStringLiteral("INSERT INTO siparisler(carino, tarih, teslimid, kargoid, kargofirma, "
                                    "verenid, veren, mesaj, durum) VALUES(?, ?, ?, ?, ?, ?, ?, ?, 2)"));
        o.bagla(carino).bagla(simdi).bagla(teslim).bagla(kargo).bagla(kargoyeni).bagla(a.sirano);
        o.bagla(a.adi).bagla(kirp(aciklama, 4000)).calistir();
        // The new header's id links each order line, which is the join BalonGetir uses to sum open
        // lines.
        const qint64 idno = o.sonId();
        for (const Hat& h : hatlar) {
            Sorgu l(m_m, QStringLiteral(
                             "INSERT INTO siparissatirlari(idno, sepetsirano, stokno, barkod, stokadi, "
                             "miktar, teslimedilen, kalan, birimfiyat, ilkfiyat, ind1, ind2, ind3, ind4, "
                             "kdv, k, tarih, verenid, veren) VALUES(?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, ?)"));
            l.bagla(idno).bagla(h.sirano).bagla(h.stokno).bagla(h.barkod).bagla(h.adi).bagla(h.miktar);
            // kalan starts at the full quantity and teslimedilen at 0, so a new order counts at
            // once in BalonGetir's balance; ilkfiyat keeps the price at order time.
            l.bagla(h.miktar).bagla(h.birim).bagla(h.birim).bagla(h.r[0]).bagla(h.r[1]).bagla(h.r[2]);
            l.bagla(h.r[3]).bagla(h.kdv).bagla(h.k).bagla(simdi).bagla(a.sirano).bagla(a.adi).calistir();
            // The delete repeats sec = 1, so a line deselected or removed since the read matches
            // nothing and the throw leaves the callback instead of finishing the order without
            // that line.
            Sorgu d(m_m, QStringLiteral("DELETE FROM sepet WHERE sirano = ? AND sec = 1"));
            d.bagla(h.sirano).calistir();
            if (d.etkilenen() != 1)
                throw pel::Error(QStringLiteral("Sepet satırı sipariş sırasında değişti."));
            Sorgu u(m_m, QStringLiteral("UPDATE stoklar SET alinansiparis = alinansiparis + ? WHERE stokno = ?"));
            u.bagla(h.miktar).bagla(h.stokno).calistir();
        }
        sonuc = true;
    });
    return sonuc;
}

pel::TableData Metotlar::idAdListesi(const QString& sql)
{
    // The query must give an integer id first and a name second; names go into a 50-character text
    // column.
    pel::TableData t = yeniTablo({{"ID", I}, {"ADI", T, 50}});
    Sorgu s(m_m, sql);
    s.calistir();
    while (s.sonraki())
        Satir(t) << s.tamsayi(0) << s.metin(1);
    return t;
}

pel::TableData Metotlar::TeslimVer()
{
    return idAdListesi(QStringLiteral("SELECT id, adi FROM teslimler ORDER BY id"));
}

pel::TableData Metotlar::KargoVer()
{
    return idAdListesi(QStringLiteral("SELECT id, adi FROM kargoturleri ORDER BY id"));
}

pel::TableData Metotlar::KargolarVer(qint32 gn)
{
    pel::TableData t = yeniTablo({{"SIRANO", I}, {"ADI", T, 50}, {"UYARI", T, 250}, {"TUR", I}});
    // Lists cargo rows of one tur, the same tur that SiparisKaydet checks kargoyeni against.
    Sorgu s(m_m, QStringLiteral("SELECT sirano, adi, uyari, tur FROM kargolar WHERE tur = ? ORDER BY sirano"));
    s.bagla(gn).calistir();
    while (s.sonraki())
        Satir(t) << s.tamsayi(0) << s.metin(1) << s.metin(2) << s.tamsayi(3);
    return t;
}

} // namespace pelsrv
