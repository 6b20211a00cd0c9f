// Documents: previous orders and their lines, open balances, the account statement, invoices and collections.
#include "metotyardim.h"

#include "medya.h"

namespace pelsrv {

using namespace metot;

// ------------------------------------------------------------ orders

pel::TableData Metotlar::OncekiSiparisler(qint32 carino)
{
    // Each order is one row. KUR is always "TL" and KURTL 1.0, and the three money columns are
    // summed from the order's lines, not read from the order row.
    pel::TableData t = yeniTablo({
        {"CARINO", I}, {"IDNO", I}, {"TARIH", DT}, {"KUR", T, 5}, {"KURTL", D}, {"VERENIDNO", I},
        {"KARGO", T, 50}, {"TESLIM", T, 50}, {"VEREN", T, 50}, {"CARIKOD", T, 25},
        {"CARIADI", T, 100}, {"VERGI", D}, {"NETTUTAR", D}, {"TUTAR", D}, {"DURUM", T, 100},
        {"KARGOADI", T, 50}, {"VERENINNOTU", T, 4000}, {"ALANNOTU", T, 4000},
    });
    // The LEFT JOINs keep orders that have no cargo type, delivery or cargo company, with those
    // names empty. The inner join on cariler drops an order whose customer row is missing. Newest
    // orders come first, with the same date broken by idno.
    Sorgu s(m_m, QStringLiteral(
                     "SELECT o.carino, o.idno, o.tarih, o.verenid, COALESCE(kt.adi, ''), "
                     "COALESCE(te.adi, ''), o.veren, c.carikod, c.cariadi, o.durum, COALESCE(k.adi, ''), "
                     "o.mesaj, o.alannotu FROM siparisler o JOIN cariler c ON c.carino = o.carino "
                     "LEFT JOIN kargoturleri kt ON kt.id = o.kargoid LEFT JOIN teslimler te ON te.id = "
                     "o.teslimid LEFT JOIN kargolar k ON k.sirano = o.kargofirma "
                     "WHERE o.carino = ? ORDER BY o.tarih DESC, o.idno DESC"));
    s.bagla(carino).calistir();
    // The line query is prepared once, outside the loop, and rebound to each order's idno in turn.
    Sorgu l(m_m, QStringLiteral("SELECT miktar, birimfiyat, ind1, ind2, ind3, ind4, kdv FROM "
                                "siparissatirlari WHERE idno = ?"));
    while (s.sonraki()) {
        // The totals are reset for each order, so an order without lines gets 0 in all three.
        double vergi = 0, net = 0, tutar = 0;
        l.bagla(s.tamsayi(1)).calistir();
        while (l.sonraki()) {
            const double r[4] = {l.sayi(2), l.sayi(3), l.sayi(4), l.sayi(5)};
            const Tutarlar u = hesapla(l.sayi(0), l.sayi(1), r, l.sayi(6));
            // Each running total goes through yuvarla2 after every line, so rounding is applied
            // step by step rather than once on the final sum.
            vergi = yuvarla2(vergi + u.vergi);
            net = yuvarla2(net + u.net);
            tutar = yuvarla2(tutar + u.tutar);
        }
        // Values must follow the column order given above, 18 in all. KARGO takes the cargo type,
        // TESLIM the delivery name, and KARGOADI the cargo company.
        Satir(t) << s.tamsayi(0) << s.tamsayi(1) << s.sayi(2) << QStringLiteral("TL") << 1.0
                 << s.tamsayi(3) << s.metin(4) << s.metin(5) << s.metin(6) << s.metin(7) << s.metin(8)
                 << vergi << net << tutar << siparisDurumu(int(s.tamsayi(9))) << s.metin(10)
                 << s.metin(11) << s.metin(12);
    }
    return t;
}

// Shared by SiparisAyrintisi2, BakiyelerVer2 and TumSiparislerVer. `kosul` is put into the WHERE
// clause as text, and `degerler` are bound to its "?" placeholders in order, so the two must agree
// in number.
pel::TableData Metotlar::siparisSatirlari(const QString& kosul, const QVariantList& degerler)
{
    pel::TableData t = yeniTablo({
        {"SIRANO", I}, {"SIPARISNO", I}, {"CARINO", I}, {"TARIH", DT}, {"AKTAR", I}, {"STOKNO", I},
        {"VERILISTARIHI", DT}, {"BARKOD", T, 50}, {"FINISHKOD", T, 50}, {"OEMNO", T, 50},
        {"STOKADI", T, 100}, {"MIKTAR", D}, {"BIRIMFIYAT", D}, {"ILKFIYAT", D}, {"TUTAR", D},
        {"INDIRIMORANI1", D}, {"INDIRIMORANI2", D}, {"INDIRIMORANI3", D}, {"INDIRIMORANI4", D},
        {"INDIRIMYAZI", T, 50}, {"INDIRIMTUTAR", D}, {"NETBIRIMFIYAT", D}, {"KDV", D},
        {"VERGITUTARI", D}, {"NETTUTAR", D}, {"VEREN", T, 50}, {"TESLIMEDILEN", D}, {"KALAN", D},
        {"DURUM", I}, {"KUR", T, 5}, {"KURTL", D}, {"VERENIDNO", I}, {"SAAT", T, 8},
        {"TESLIMID", I}, {"KARGOID", I}, {"ACIKLAMA", T, 250}, {"IDNO", I}, {"VERENSIRANO", I},
        {"CARIKOD", T, 25}, {"CARIADI", T, 100}, {"OEM1", T, 50}, {"OEM2", T, 50}, {"OEM3", T, 50},
        {"OEM4", T, 50}, {"STOK_STOKNO", I}, {"URETICIKODU", T, 50}, {"DIGERADI", T, 100},
        {"DPKOD", T, 20}, {"MARKA", T, 50}, {"MODEL", T, 100}, {"ANAGRUP", T, 50},
        {"OZELKOD", T, 50}, {"PKOD", T, 20}, {"TESLIM", T, 50}, {"KARGO", T, 50},
        {"STOKHAR_NO", I}, {"ELDEKI", D}, {"ALINANSIPARIS", D}, {"VERILENSIPARIS", D},
    });
    // The inner joins on stoklar and cariler drop lines whose item or customer row is missing.
    // Lines are grouped by order, newest first, and kept in stokharno order within an order.
    Sorgu s(m_m, QStringLiteral(
                     "SELECT l.sepetsirano, o.idno, o.carino, o.tarih, l.stokno, l.tarih, l.barkod, "
                     "st.finishkod, st.oemno, l.stokadi, l.miktar, l.birimfiyat, l.ilkfiyat, l.ind1, "
                     "l.ind2, l.ind3, l.ind4, l.kdv, l.veren, l.teslimedilen, l.kalan, st.durum, "
                     "l.verenid, o.teslimid, o.kargoid, o.mesaj, c.carikod, c.cariadi, st.oem1, "
                     "st.oem2, st.oem3, st.oem4, st.ureticikodu, st.digeradi, st.dpkod, st.marka, "
                     "st.model, st.anagrup, st.ozelkod, st.pkod, COALESCE(te.adi, ''), "
                     "COALESCE(kt.adi, ''), l.stokharno, st.kalan, st.alinansiparis, st.verilensiparis "
                     "FROM siparissatirlari l JOIN siparisler o ON o.idno = l.idno "
                     "JOIN stoklar st ON st.stokno = l.stokno JOIN cariler c ON c.carino = o.carino "
                     "LEFT JOIN teslimler te ON te.id = o.teslimid "
                     "LEFT JOIN kargoturleri kt ON kt.id = o.kargoid WHERE %1 "
                     "ORDER BY o.tarih DESC, l.idno DESC, l.stokharno")
                     .arg(kosul));
    // Binding follows list order, which is the left-to-right order of the "?" in `kosul`.
    for (const QVariant& v : degerler)
        s.bagla(v);
    s.calistir();
    while (s.sonraki()) {
        // The four discount rates and the VAT rate are passed to hesapla, which gives the gross
        // amount, discount, net unit price, tax and net total for the line.
        const double r[4] = {s.sayi(13), s.sayi(14), s.sayi(15), s.sayi(16)};
        const double miktar = s.sayi(10), kdv = s.sayi(17);
        const Tutarlar u = hesapla(miktar, s.sayi(11), r, kdv);
        const double satirTarih = s.sayi(5);
        Satir satir(t);
        // Columns are filled strictly in the declared order. AKTAR is always 0, and SAAT is the
        // HH:mm of the line date. IDNO, VERENSIRANO and STOK_STOKNO repeat the order number,
        // verenid and stokno. DURUM comes from the item row.
        satir << s.tamsayi(0) << s.tamsayi(1) << s.tamsayi(2) << s.sayi(3) << 0 << s.tamsayi(4)
              << satirTarih << s.metin(6) << s.metin(7) << s.metin(8) << s.metin(9) << miktar
              << s.sayi(11) << s.sayi(12) << u.tutar << r[0] << r[1] << r[2] << r[3]
              << indirimYazisi(r[0], r[1], r[2], r[3]) << u.indirim << u.netBirim << kdv << u.vergi
              << u.net << s.metin(18) << s.sayi(19) << s.sayi(20) << s.tamsayi(21)
              << QStringLiteral("TL") << 1.0 << s.tamsayi(22)
              << pel::fromDayCount(satirTarih).time().toString(QStringLiteral("HH:mm"))
              << s.tamsayi(23) << s.tamsayi(24) << s.metin(25) << s.tamsayi(1) << s.tamsayi(22)
              << s.metin(26) << s.metin(27) << s.metin(28) << s.metin(29) << s.metin(30)
              << s.metin(31) << s.tamsayi(4);
        // Columns 32 to 41 fill the ten text columns from URETICIKODU to KARGO, so adding a column
        // to the SELECT shifts these indices.
        for (int i = 32; i <= 41; ++i)
            satir << s.metin(i);
        // ELDEKI, ALINANSIPARIS and VERILENSIPARIS come from the item row, not the order line.
        satir << s.tamsayi(42) << s.sayi(43) << s.sayi(44) << s.sayi(45);
    }
    return t;
}

pel::TableData Metotlar::SiparisAyrintisi2(qint32 carino, qint32 idnosu)
{
    // The order detail asks with customer 0: any customer's order by its number.
    if (carino > 0)
        return siparisSatirlari(QStringLiteral("l.idno = ? AND o.carino = ?"), {idnosu, carino});
    // Without a customer, only the order number restricts the lines.
    return siparisSatirlari(QStringLiteral("l.idno = ?"), {idnosu});
}

pel::TableData Metotlar::BakiyelerVer2(qint32 carino)
{
    // Only lines with something left to deliver (kalan > 0) count as open balances.
    return siparisSatirlari(QStringLiteral("o.carino = ? AND l.kalan > 0"), {carino});
}

pel::TableData Metotlar::TumSiparislerVer(qint32 carino, qint32 stokno)
{
    // A stokno above 0 narrows the lines to that item; 0 or below lists every line of the
    // customer.
    if (stokno > 0)
        return siparisSatirlari(QStringLiteral("o.carino = ? AND l.stokno = ?"), {carino, stokno});
    return siparisSatirlari(QStringLiteral("o.carino = ?"), {carino});
}

std::optional<TSiparisDipAyrinti> Metotlar::SiparisAytintisiDip(qint32 carino, qint32 siranosu)
{
    Sorgu s(m_m, QStringLiteral(
                     "SELECT o.mesaj, o.durum, o.veren, COALESCE(k.adi, ''), o.alannotu, "
                     "COALESCE(te.adi, ''), COALESCE(kt.adi, ''), o.saticinotu, o.carino "
                     "FROM siparisler o LEFT JOIN kargolar k ON k.sirano = o.kargofirma "
                     "LEFT JOIN teslimler te ON te.id = o.teslimid "
                     "LEFT JOIN kargoturleri kt ON kt.id = o.kargoid WHERE o.idno = ?"));
    s.bagla(siranosu).calistir();
    // An unknown order gives nothing. When carino is above 0, an order of another customer gives
    // nothing too; 0 or below skips that check.
    if (!s.sonraki() || (carino > 0 && s.tamsayi(8) != carino))
        return std::nullopt;
    TSiparisDipAyrinti d;
    d.SetSizinMesaj(s.metin(0));
    d.SetDurumu(siparisDurumu(int(s.tamsayi(1))));
    d.SetVeren(s.metin(2));
    d.SetKargo(s.metin(3));
    d.SetBizimMesaj(s.metin(4));
    d.SetTeslimCinsi(s.metin(5));
    d.SetKargoCinsi(s.metin(6));
    d.SetSaticiNotu(s.metin(7));
    return d;
}

// ------------------------------------------------------------ balances

qint32 Metotlar::BakiyeDuzenle(const TSonucBilgisi& k, qint32 stokno, qint32 sepetsirano,
                               qint32 siparissirano, double Adet, double Bakiye,
                               const QString& barkod)
{
    Q_UNUSED(sepetsirano) Q_UNUSED(Adet) Q_UNUSED(Bakiye) Q_UNUSED(barkod)
    qint32 sonuc = 0;
    // The permission check and the update run inside the same m_m.islem call.
    m_m.islem([&] {
        // A caller who may not act for k.CARINO leaves sonuc at 0 and changes nothing.
        if (!cariYetkili(arayan(k), k.CARINO()))
            return;
        // "(? = 0 OR stokno = ?)" lets stokno 0 match any item. The idno subquery confines the
        // change to orders of the given customer.
        Sorgu s(m_m, QStringLiteral("UPDATE siparissatirlari SET kalan = 0 WHERE stokharno = ? AND "
                                    "(? = 0 OR stokno = ?) AND idno IN (SELECT idno FROM siparisler "
                                    "WHERE carino = ?)"));
        s.bagla(siparissirano).bagla(stokno).bagla(stokno).bagla(k.CARINO()).calistir();
        // The result is 1 only when exactly one line changed; no match, or several matches, give
        // 0.
        sonuc = s.etkilenen() == 1 ? 1 : 0;
    });
    return sonuc;
}

qint32 Metotlar::BakiyeDegistir(const TSonucBilgisi& k, qint32 stokno, qint32 sepetsirano,
                                qint32 siparissirano, double Adet, double Bakiye,
                                const QString& barkod)
{
    Q_UNUSED(sepetsirano) Q_UNUSED(Adet) Q_UNUSED(barkod)
    if (!sayiGecerli(Bakiye, 0, 1000000))
        return 0;
    qint32 sonuc = 0;
    m_m.islem([&] {
        if (!cariYetkili(arayan(k), k.CARINO()))
            return;
        // miktar is rebuilt from what was delivered plus the new remainder. For example,
        // teslimedilen 4 and Bakiye 6 give kalan 6 and miktar 10.
        Sorgu s(m_m, QStringLiteral("UPDATE siparissatirlari SET kalan = ?, miktar = teslimedilen + ? "
                                    "WHERE stokharno = ? AND (? = 0 OR stokno = ?) AND idno IN "
                                    "(SELECT idno FROM siparisler WHERE carino = ?)"));
        s.bagla(Bakiye).bagla(Bakiye).bagla(siparissirano).bagla(stokno).bagla(stokno);
        s.bagla(k.CARINO()).calistir();
        sonuc = s.etkilenen() == 1 ? 1 : 0;
    });
    return sonuc;
}

qint32 Metotlar::BakiyeFiyatDegistir(const TSonucBilgisi& k, qint32 stokno, qint32 sepetsirano,
                                     qint32 siparissirano, double Adet, double Bakiye,
                                     const QString& barkod, double fiyat, double ind)
{
    Q_UNUSED(sepetsirano) Q_UNUSED(Adet) Q_UNUSED(Bakiye) Q_UNUSED(barkod)
    if (!sayiGecerli(fiyat, 0, 1e9) || !std::isfinite(ind))
        return 0;
    qint32 sonuc = 0;
    m_m.islem([&] {
        const Arayan a = arayan(k);
        // Only representatives with price rights change prices.
        if (a.tip != 2 || !cariYetkili(a, k.CARINO()))
            return;
        // Only lines still open (kalan > 0) take the new price, and only the first discount rate
        // is replaced.
        Sorgu s(m_m, QStringLiteral("UPDATE siparissatirlari SET birimfiyat = ?, ind1 = ? "
                                    "WHERE stokharno = ? AND (? = 0 OR stokno = ?) AND kalan > 0 AND "
                                    "idno IN (SELECT idno FROM siparisler WHERE carino = ?)"));
        s.bagla(fiyat).bagla(oranSinirla(ind)).bagla(siparissirano).bagla(stokno).bagla(stokno);
        s.bagla(k.CARINO()).calistir();
        sonuc = s.etkilenen() == 1 ? 1 : 0;
    });
    return sonuc;
}

// ------------------------------------------------------------ statement

double Metotlar::cariBakiye(qint32 carino)
{
    // The debit sum minus the credit sum; COALESCE turns the NULL of a customer without rows into
    // 0.
    Sorgu s(m_m, QStringLiteral("SELECT COALESCE(SUM(borc) - SUM(alacak), 0) FROM ekstre WHERE carino = ?"));
    s.bagla(carino).calistir();
    return s.sonraki() ? yuvarla2(s.sayi(0)) : 0.0;
}

pel::TableData Metotlar::CariEkstreVer(qint32 carino)
{
    // D marks the side of the running balance, and KUR is read from the row.
    pel::TableData t = yeniTablo({
        {"CARINO", I}, {"TARIH", DT}, {"TURADI", T, 50}, {"EVRAK", T, 25}, {"BORC", D},
        {"ALACAK", D}, {"KUR", T, 5}, {"BAKIYE", D}, {"D", T, 1}, {"IDNO", I},
        {"ACIKLAMA", T, 250},
    });
    // Rows run in date order, with idno as the tie-break, so the running balance follows the order
    // the movements happened in.
    Sorgu s(m_m, QStringLiteral("SELECT carino, tarih, turadi, evrak, borc, alacak, kur, idno, aciklama "
                                "FROM ekstre WHERE carino = ? ORDER BY tarih, idno"));
    s.bagla(carino).calistir();
    double b = 0;
    while (s.sonraki()) {
        // Rounded after each row. For example, a debit of 100 and then a credit of 30 give BAKIYE
        // 100 and then 70.
        b = yuvarla2(b + s.sayi(4) - s.sayi(5));
        // D is "B" for a positive balance, "A" for a negative one, and a space at exactly zero.
        Satir(t) << s.tamsayi(0) << s.sayi(1) << s.metin(2) << s.metin(3) << s.sayi(4) << s.sayi(5)
                 << s.metin(6) << b
                 << (b > 0 ? QStringLiteral("B") : b < 0 ? QStringLiteral("A") : QStringLiteral(" "))
                 << s.tamsayi(7) << s.metin(8);
    }
    return t;
}

pel::TableData Metotlar::FaturaGetir(qint32 carino, qint32 idnosu)
{
    pel::TableData t = yeniTablo({
        {"OEMNO", T, 50}, {"STOKADI", T, 100}, {"FINISHKOD", T, 50}, {"MARKA", T, 50},
        {"MODEL", T, 100}, {"ANAGRUP", T, 50}, {"BIRIM", T, 20}, {"STOKHAR_MIKTAR", D},
        {"STOKHAR_TLBIRIMFIYATI", D}, {"STOKHAR_TLTUTAR", D}, {"STOKHAR_INDIRIM1", D},
        {"STOKHAR_INDIRIM2", D}, {"KDV", D}, {"STOKHAR_TOPLAMINDIRIM", D},
        {"STOKHAR_TOPLAMMASRAF", D}, {"STOKHAR_NETTLBIRIMFIYATI", D}, {"STOKHAR_NETTLTUTAR", D},
        {"OZELKOD", T, 50}, {"BARKOD", T, 50}, {"STOKHAR_HAREKETTARIHI", DA},
        {"STOKHAR_HAREKETTIPI2", T, 50}, {"EVRAKNO", T, 25}, {"STOKHAR_TLVERGI", D},
        {"IRSALIYEEVRAKNO", T, 25}, {"STOKHAR_IRSTARIHI", DA}, {"SATIRACIKLMASI", T, 250},
        {"STOKHAR_SAAT", T, 8}, {"STOKHAR_VADE", I}, {"SIPARISEVRAKNO", T, 25},
        {"SIPARISTARIHI", DA}, {"IRSALIYETIP2", T, 50}, {"STOKHAR_INDIRIM3", D},
        {"STOKHAR_INDIRIM4", D}, {"STOKHAR_INDIRIM5", D}, {"STOKHAR_INDIRIM6", D},
        {"STOKHAR_INDIRIM7", D}, {"STOKHAR_INDIRIM8", D}, {"STOKHAR_DOVIZBIRIMFIYATI", D},
        {"STOKHAR_DOVIZVERGI", D}, {"STOKHAR_DOVIZTUTAR", D}, {"STOKHAR_PARTI", T, 20},
        {"STOKHAR_BEDEN", T, 20}, {"STOKHAR_RENK", T, 20}, {"STOKHAR_MASRAF1", D},
        {"STOKHAR_MASRAF2", D}, {"STOKHAR_DOVIZTOPLAMINDIRIM", D}, {"STOKHAR_DOVIZTOPLAMMASRAF", D},
        {"STOKHAR_NETDOVIZBIRIMFIYATI", D}, {"STOKHAR_NETDOVIZTUTAR", D}, {"STOKHAR_KURTL", D},
        {"SIPARISTIPI", T, 20}, {"IRSALIYETIPINO", I}, {"STOKCARIKOD", T, 25}, {"SUBE_NO", I},
        {"STOKHAR_CARINO", I}, {"KUR_KURSIMGE", T, 5}, {"SATICIADI", T, 50},
        {"URETICIKODU", T, 50}, {"DPKOD", T, 20}, {"ENADI", T, 100}, {"PKOD", T, 20},
        {"BELGENO", T, 25}, {"IDNO", I},
    });
    // Both the invoice number and the customer must match the ekstre row, so an invoice of another
    // customer gives an empty table. Lines keep their stored order by f.id.
    Sorgu s(m_m, QStringLiteral(
                     "SELECT st.oemno, st.adi, st.finishkod, st.marka, st.model, st.anagrup, st.birim, "
                     "f.miktar, f.birimfiyat, f.ind1, f.ind2, f.kdv, f.masraf, st.ozelkod, st.barkod, "
                     "e.tarih, e.turadi, e.evrak, e.vade, c.carikod, e.carino, COALESCE(t.adi, ''), "
                     "st.ureticikodu, st.dpkod, st.digeradi, st.pkod, e.idno "
                     "FROM faturasatirlari f JOIN ekstre e ON e.idno = f.idno "
                     "JOIN stoklar st ON st.stokno = f.stokno JOIN cariler c ON c.carino = e.carino "
                     "LEFT JOIN saticilar t ON t.saticino = e.saticino "
                     "WHERE f.idno = ? AND e.carino = ? ORDER BY f.id"));
    s.bagla(idnosu).bagla(carino).calistir();
    while (s.sonraki()) {
        const double miktar = s.sayi(7), birim = s.sayi(8), kdv = s.sayi(11), masraf = s.sayi(12);
        // Invoice lines carry only two discount rates; the third and fourth are passed to hesapla
        // as 0.
        const double r[4] = {s.sayi(9), s.sayi(10), 0, 0};
        const Tutarlar u = hesapla(miktar, birim, r, kdv);
        const double tarih = s.sayi(15);
        Satir satir(t);
        // The first seven columns, from OEMNO to BIRIM, are copied as text from SELECT positions 0
        // to 6.
        for (int i = 0; i <= 6; ++i)
            satir << s.metin(i);
        // The net total adds the line's expense to the computed net. The three date columns take
        // the whole-day part of the movement date, SAAT takes its HH:mm, and the waybill number is
        // "IRS-" followed by the document number.
        satir << miktar << birim << u.tutar << r[0] << r[1] << kdv << u.indirim << masraf
              << u.netBirim << yuvarla2(u.net + masraf) << s.metin(13) << s.metin(14)
              << std::floor(tarih) << s.metin(16) << s.metin(17) << u.vergi
              << (QStringLiteral("IRS-") + s.metin(17)) << std::floor(tarih) << QString()
              << pel::fromDayCount(tarih).time().toString(QStringLiteral("HH:mm")) << s.tamsayi(18)
              << QString() << std::floor(tarih) << QStringLiteral("Satış İrsaliyesi");
        // Zeros for STOKHAR_INDIRIM3 to STOKHAR_INDIRIM8, six columns, so the count must stay at
        // six.
        for (int i = 0; i < 6; ++i)
            satir << 0.0;
        // The foreign-currency columns repeat the TL amounts with rate 1.0. BELGENO repeats the
        // document number, and the last value is the ekstre idno.
        satir << birim << u.vergi << u.tutar << QString() << QString() << QString() << 0.0 << 0.0
              << 0.0 << 0.0 << u.netBirim << u.net << 1.0 << QStringLiteral("Normal") << 1
              << s.metin(19) << 1 << s.tamsayi(20) << QStringLiteral("TL") << s.metin(21)
              << s.metin(22) << s.metin(23) << s.metin(24) << s.metin(25) << s.metin(17)
              << s.tamsayi(26);
    }
    return t;
}

pel::TableData Metotlar::FaturaAltGetir(qint32 idnosu)
{
    // One summary row, added only when the invoice has lines; an invoice without lines gives an
    // empty table.
    pel::TableData t = yeniTablo({{"TOPLAM", D}, {"TOPLAMINDIRIM", D}, {"MATRAH", D},
                                  {"KDVTUTAR", D}, {"KDVDAHIL", D}});
    Sorgu s(m_m, QStringLiteral("SELECT miktar, birimfiyat, ind1, ind2, kdv, masraf FROM faturasatirlari "
                                "WHERE idno = ? ORDER BY id"));
    s.bagla(idnosu).calistir();
    double toplam = 0, indirim = 0, masraf = 0, vergi = 0;
    bool var = false;
    while (s.sonraki()) {
        var = true;
        const double r[4] = {s.sayi(2), s.sayi(3), 0, 0};
        const Tutarlar u = hesapla(s.sayi(0), s.sayi(1), r, s.sayi(4));
        toplam = yuvarla2(toplam + u.tutar);
        indirim = yuvarla2(indirim + u.indirim);
        masraf = yuvarla2(masraf + s.sayi(5));
        vergi = yuvarla2(vergi + u.vergi);
    }
    if (var) {
        // The base is the total minus discount plus expense. For example, 200 − 20 + 5 gives 185,
        // and with tax of 37, KDVDAHIL is 222.
        const double matrah = yuvarla2(toplam - indirim + masraf);
        Satir(t) << toplam << indirim << matrah << vergi << yuvarla2(matrah + vergi);
    }
    return t;
}

pel::TableData Metotlar::Tahsilat(qint32 idnosu)
{
    // Kur is always "TL", KurTL 1.0, and "Döviz Tutar" repeats Tutar.
    pel::TableData t = yeniTablo({
        {"Tarih", DT}, {"Türü", T, 50}, {"Cins", T, 50}, {"Vade", DA}, {"Tutar", D},
        {"Açıklama", T, 250}, {"EvrakNo", T, 25}, {"Ref", T, 50}, {"Saat", T, 8}, {"Kur", T, 5},
        {"KurTL", D}, {"Döviz Tutar", D},
    });
    Sorgu s(m_m, QStringLiteral("SELECT e.tarih, e.turadi, h.cins, h.vade, h.tutar, h.aciklama, e.evrak, "
                                "h.ref, h.saat FROM tahsilatlar h JOIN ekstre e ON e.idno = h.idno "
                                "WHERE h.idno = ? ORDER BY h.id"));
    s.bagla(idnosu).calistir();
    while (s.sonraki())
        Satir(t) << s.sayi(0) << s.metin(1) << s.metin(2) << std::floor(s.sayi(3)) << s.sayi(4)
                 << s.metin(5) << s.metin(6) << s.metin(7) << s.metin(8) << QStringLiteral("TL")
                 << 1.0 << s.sayi(4);
    return t;
}

qint32 Metotlar::SanalposSiranoVer(qint32 idnosu)
{
    // 0 means no virtual POS record for that document.
    Sorgu s(m_m, QStringLiteral("SELECT sirano FROM sanalpos WHERE idno = ?"));
    s.bagla(idnosu).calistir();
    return s.sonraki() ? qint32(s.tamsayi(0)) : 0;
}

QByteArray Metotlar::SAnalPosPdfVer(qint32 sirano)
{
    Sorgu s(m_m, QStringLiteral("SELECT pdf FROM sanalpos WHERE sirano = ?"));
    s.bagla(sirano).calistir();
    // An unknown sirano gives an empty byte array.
    return s.sonraki() ? s.deger(0).toByteArray() : QByteArray();
}

QString Metotlar::CariVadeGunGecmismiBul(qint32 carino)
{
    // Collections pay the oldest debits first; what stays unpaid past its
    // term is overdue.
    Sorgu s(m_m, QStringLiteral("SELECT tarih, borc, alacak, vade FROM ekstre WHERE carino = ? "
                                "ORDER BY tarih, idno"));
    s.bagla(carino).calistir();
    struct Borc {
        double tarih, kalan;
        int vade;
    };
    // Only rows with a positive debit become debts; credits from every row go into one pool,
    // whatever their date.
    QList<Borc> borclar;
    double alacak = 0;
    while (s.sonraki()) {
        if (s.sayi(1) > 0)
            borclar << Borc{s.sayi(0), s.sayi(1), int(s.tamsayi(3))};
        alacak += s.sayi(2);
    }
    const double bugun = std::floor(bugunSayi());
    double gecmis = 0;
    int enCokGun = 0;
    // The credit pool is spent on debts in date order. For example, debts of 100 (day 10, term 30)
    // and 50 (day 40, term 0), with 120 in credits and today at day 60: the first debt is cleared,
    // and 30 of the second stays unpaid, overdue by 60 − 40 − 0 = 20 days.
    for (Borc& b : borclar) {
        const double odenen = std::min(alacak, b.kalan);
        b.kalan -= odenen;
        alacak -= odenen;
        const int gun = int(bugun - std::floor(b.tarih) - b.vade);
        // Remainders of half a cent or less, and debts not yet past their term, are ignored.
        if (b.kalan > 0.005 && gun > 0) {
            gecmis += b.kalan;
            enCokGun = std::max(enCokGun, gun);
        }
    }
    // Below one cent overdue, the answer is an empty string rather than a message.
    if (gecmis < 0.01)
        return {};
    return QStringLiteral("Vadesi %1 gün geçmiş %2 TL bakiyeniz bulunmaktadır. Lütfen ödemenizi "
                          "yapınız.")
        .arg(enCokGun)
        .arg(tlBicim(gecmis));
}

QString Metotlar::CariDurumVer(qint32 carino)
{
    // The amount is shown without its sign, followed by "(B)" for a debit balance or "(A)" for a
    // credit balance. A balance of −150 shows 150 TL (A), and zero gets no suffix.
    const double b = cariBakiye(carino);
    return tlBicim(std::abs(b)) + QStringLiteral(" TL") +
           (b > 0 ? QStringLiteral(" (B)") : b < 0 ? QStringLiteral(" (A)") : QString());
}

} // namespace pelsrv
