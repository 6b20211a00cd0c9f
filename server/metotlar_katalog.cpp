// Catalogue: stock search, item lists, pictures and stock movements.
#include "metotyardim.h"

#include "medya.h"
#include "stokarama.h"

#include <limits>
#include <vector>

namespace pelsrv {

using namespace metot;

// ------------------------------------------------------------ stock lists

pel::TableData Metotlar::stokListesi(const QString& kosul, const QVariantList& degerler,
                                     qint32 carino, bool kampanyaAcik, bool kampanyaFiyatli,
                                     int sinir)
{
    // The guard lives for the whole call, so reading the numbers and filling the rows in
    // stokDoldur both happen under the same OkumaIslemi.
    OkumaIslemi islem(m_m);
    std::vector<qint64> nolar;
    {
        // kosul and sinir are pasted into the SQL text and only degerler are bound; ordering by
        // stokno hands stokDoldur an ascending list, so it can take one of the set-based paths.
        Sorgu s(m_m, QStringLiteral("SELECT stokno FROM stoklar WHERE %1 ORDER BY stokno LIMIT %2")
                         .arg(kosul)
                         .arg(sinir));
        for (const QVariant& v : degerler)
            s.bagla(v);
        s.calistir();
        while (s.sonraki())
            nolar.push_back(s.tamsayi(0));
    }
    return stokDoldur(nolar, carino, kampanyaAcik, kampanyaFiyatli);
}

// One row per requested item number that still exists, with 39 columns; columns 0 to 23 copy the
// statement's columns of the same index, and the rest are prices and discounts worked out from the
// list or campaign price and the customer's rates.
pel::TableData Metotlar::stokDoldur(const std::vector<qint64>& nolar, qint32 carino,
                                    bool kampanyaAcik, bool kampanyaFiyatli)
{
    pel::TableData t = yeniTablo({
        {"STOK_STOKNO", I}, {"DURUM", I}, {"BARKOD", T, 50}, {"ADI", T, 100}, {"OEM1", T, 50},
        {"OEM2", T, 50}, {"OEM3", T, 50}, {"OEM4", T, 50}, {"OEMNO", T, 50}, {"FINISHKOD", T, 50},
        {"URETICIKODU", T, 50}, {"BARKOD_BARKODNO", T, 50}, {"DIGERADI", T, 100}, {"BIRIM", T, 20},
        {"ANAGRUP", T, 50}, {"OZELKOD", T, 50}, {"MARKA", T, 50}, {"MODEL", T, 100},
        {"DPKOD", T, 20}, {"PKOD", T, 20}, {"RESIM", I}, {"KALAN", D}, {"ALINANSIPARIS", D},
        {"VERILENSIPARIS", D}, {"KDV", D}, {"LISTEFIYAT1", D}, {"KAMPFIYAT", D}, {"FIYAT", D},
        {"ESKIFIYAT", D}, {"NETFIYAT", D}, {"KDVDAHIL", D}, {"IND1", D}, {"IND2", D}, {"IND3", D},
        {"IND4", D}, {"INDIRIMYAZI", T, 50}, {"INDIRIM", D}, {"Y", I}, {"K", I},
    });
    double r[4] = {0, 0, 0, 0};
    // With no customer number, or none found in cariler, all four rates stay 0, so the net price
    // equals the price.
    if (carino > 0) {
        Sorgu c(m_m, QStringLiteral("SELECT ind1, ind2, ind3, ind4 FROM cariler WHERE carino = ?"));
        c.bagla(carino).calistir();
        if (c.sonraki())
            for (int i = 0; i < 4; ++i)
                r[i] = c.sayi(i);
    }
    // The customer's rates and their text, without and with a campaign.
    const double oranlar[2][4] = {{r[0], r[1], r[2], r[3]}, {r[0], 0, 0, 0}};
    const QString yazilar[2] = {indirimYazisi(r[0], r[1], r[2], r[3]), indirimYazisi(r[0], 0, 0, 0)};

    // The column order must stay index for index with the table's first 24 columns, because ekle
    // copies by position.
    static constexpr char kSutunlar[] =
        "SELECT stokno, durum, barkod, adi, oem1, oem2, oem3, oem4, oemno, finishkod, "
        "ureticikodu, barkodno, digeradi, birim, anagrup, ozelkod, marka, model, dpkod, "
        "pkod, resim IS NOT NULL, kalan, alinansiparis, verilensiparis, kdv, listefiyat, "
        "kampfiyat, kampanya, yeni FROM stoklar ";
    const int n = int(nolar.size());
    // This only reserves space: fewer rows than n come out when items have gone.
    t.reserve(n);
    // Values go straight onto the ends of the columns, texts as UTF-8.
    std::vector<pel::TableData::ColumnVectors> k;
    // Each call of ekle pushes exactly one value onto each of the 39 columns and counts the row in
    // satir, the number commitAppended gets at the end.
    k.reserve(size_t(t.fieldCount()));
    for (int c = 0; c < t.fieldCount(); ++c)
        k.push_back(t.columnVectors(c));
    const auto tamsayi = [&k](int kolon, qint64 v) {
        k[size_t(kolon)].ints.push_back(v);
        k[size_t(kolon)].nulls.push_back(0);
    };
    const auto sayi = [&k](int kolon, double v) {
        // A non-finite value is stored as 0.0 flagged null, the same treatment Satir gives a
        // double.
        const bool var = std::isfinite(v);
        k[size_t(kolon)].reals.push_back(var ? v : 0.0);
        k[size_t(kolon)].nulls.push_back(var ? 0 : 1);
    };
    const QByteArray yaziUtf8[2] = {yazilar[0].toUtf8(), yazilar[1].toUtf8()};
    int satir = 0;
    const auto ekle = [&](const HamSorgu& s) {
        tamsayi(0, s.tamsayi(0));
        tamsayi(1, s.tamsayi(1));
        // Columns 2 to 19 are text, copied as UTF-8 bytes from the statement without going through
        // QString.
        for (int i = 2; i < 20; ++i) {
            int boy = 0;
            const char* p = s.utf8(i, boy);
            t.appendTextUtf8(i, QByteArrayView(p, boy));
        }
        const double liste = s.sayi(25);
        // The campaign applies only when the caller enabled campaigns and the item's kampanya flag
        // is set; otherwise KAMPFIYAT is 0.
        const bool kamp = kampanyaAcik && s.tamsayi(27) != 0;
        const double kampFiyat = kamp ? s.sayi(26) : 0.0;
        const double kdv = s.sayi(24);
        const double fiyat = kamp ? kampFiyat : liste;
        // Under a campaign only the customer's first rate applies, which is row 1 of oranlar.
        const double* oran = oranlar[kamp ? 1 : 0];
        const double net = yuvarla2(iskontoUygula(fiyat, oran[0], oran[1], oran[2], oran[3]));
        tamsayi(20, s.tamsayi(20));
        sayi(21, s.sayi(21));
        sayi(22, s.sayi(22));
        sayi(23, s.sayi(23));
        sayi(24, kdv);
        sayi(25, liste);
        sayi(26, kampFiyat);
        // With kampanyaFiyatli set, FIYAT shows the campaign price, which is 0 for an item not
        // under campaign.
        sayi(27, kampanyaFiyatli ? kampFiyat : fiyat);
        sayi(28, liste);
        sayi(29, net);
        // KDVDAHIL example: a net of 72 with kdv 20 gives 72 × 1.2 = 86.4.
        sayi(30, yuvarla2(net * (1 + kdv / 100.0)));
        for (int i = 0; i < 4; ++i)
            sayi(31 + i, oran[i]);
        t.appendTextUtf8(35, yaziUtf8[kamp ? 1 : 0]);
        // INDIRIM is the discount as a percentage of the price, for example price 80 and net 72
        // give 10; a zero or negative price gives 0 and avoids dividing by zero.
        sayi(36, fiyat > 0 ? yuvarla2(100.0 * (1 - net / fiyat)) : 0.0);
        tamsayi(37, s.tamsayi(28));
        tamsayi(38, kamp ? 1 : 0);
        ++satir;
    };
    // An item gone since the numbers were read is left out.
    const bool sirali = std::is_sorted(nolar.begin(), nolar.end()) &&
                        std::adjacent_find(nolar.begin(), nolar.end()) == nolar.end();
    // The rows of a statement in item order that were asked for.
    const auto sirayla = [&](HamSorgu& s) {
        // The walk skips asked numbers the statement didn't return and statement rows nobody asked
        // for; for example, asked {3,5,9} and range rows 3,4,5,7,9 add 3, 5 and 9.
        size_t j = 0;
        while (j < nolar.size() && s.sonraki()) {
            const qint64 no = s.tamsayi(0);
            while (j < nolar.size() && nolar[j] < no)
                ++j;
            if (j < nolar.size() && nolar[j] == no) {
                ekle(s);
                ++j;
            }
        }
    };
    if (m_m.pg() && n > 0 && sirali) {
        // A database server a round trip away: every item in one query.
        QByteArray dizi = "{";
        for (const qint64 no : nolar)
            dizi += QByteArray::number(no) + ',';
        // The trailing comma becomes the closing brace, so {3,5,9} is built as the array literal;
        // n > 0 is needed or the opening brace itself would be overwritten.
        dizi.back() = '}';
        HamSorgu s(m_m, (QByteArray(kSutunlar) + "WHERE stokno = ANY(CAST(?1 AS bigint[])) ORDER BY stokno").constData());
        s.bagla(1, dizi);
        sirayla(s);
    } else if (n > 0 && sirali && double(nolar.back() - nolar.front()) < 4.0 * n) {
        // Numbers close together: one pass over their range reads fewer
        // pages than looking each one up.
        HamSorgu s(m_m, (QByteArray(kSutunlar) + "WHERE stokno BETWEEN ?1 AND ?2 ORDER BY stokno").constData());
        s.bagla(1, nolar.front());
        s.bagla(2, nolar.back());
        sirayla(s);
    } else {
        // One prepared statement is reset and rebound for each number, so rows keep nolar's own
        // order even when it is unsorted, and missing numbers are skipped.
        HamSorgu s(m_m, (QByteArray(kSutunlar) + "WHERE stokno = ?1").constData());
        for (const qint64 no : nolar) {
            s.sifirla();
            s.bagla(1, no);
            if (!s.sonraki())
                continue;
            ekle(s);
        }
    }
    // A failed commit is reported as an EDatabaseError instead of returning a partly filled table.
    if (!t.commitAppended(satir))
        throw pel::Error(QStringLiteral("Stok listesi doldurulamadı."), QStringLiteral("EDatabaseError"));
    return t;
}

pel::TableData Metotlar::StokAraGetir(const QString& kod, const TSonucBilgisi& bilgi)
{
    // The code is folded, split on spaces with empties dropped, and at most the first six words
    // are used.
    const QStringList kelimeler = katla(kod).split(u' ', Qt::SkipEmptyParts).mid(0, 6);
    const Arayan a = arayan(bilgi);
    const qint32 tip = a.kayitli ? a.tip : bilgi.MusteriTipi();
    // Representatives (tip 1 or 2) and unregistered callers are priced for the customer number in
    // bilgi; other registered callers are priced for their own cari.
    const qint32 carino = a.kayitli && tip != 1 && tip != 2 ? a.carino : bilgi.CARINO();
    OkumaIslemi islem(m_m);
    // One item past the cap tells whether more match.
    const int sinir = m_m.aramaSiniri;
    std::vector<qint64> nolar =
        stokAra(m_m, kelimeler, sinir > 0 && sinir < std::numeric_limits<int>::max() ? sinir + 1 : sinir);
    const bool kesildi = sinir > 0 && qsizetype(nolar.size()) > sinir;
    // Example: a cap of 50 asks for 51; if 51 come back the list is cut to 50 and m_kesik gets the
    // row count, otherwise -1.
    if (kesildi)
        nolar.resize(size_t(sinir));
    pel::TableData t = stokDoldur(nolar, carino, tip != 4, false);
    m_kesik = kesildi ? t.rowCount() : -1;
    return t;
}

pel::TableData Metotlar::YenilerVer2(qint32 carino)
{
    // New items, at most 5000, with campaigns on and FIYAT showing the price actually charged.
    return stokListesi(QStringLiteral("yeni <> 0"), {}, carino, true, false, 5000);
}

pel::TableData Metotlar::KampanyaliVer2(qint32 cario, qint32 satici)
{
    // For satici 4 the always-false condition yields an empty table that still has every column.
    const QString kosul = satici == 4 ? QStringLiteral("1 = 0") : QStringLiteral("kampanya <> 0");
    return stokListesi(kosul, {}, cario, true, true, 5000);
}

QByteArray Metotlar::ResimVer5(qint32 stokno)
{
    const auto r = stokResmi(stokno);
    // Only the image bytes are returned; the type text from stokResmi is dropped.
    return r ? r->first : QByteArray();
}

std::optional<std::pair<QByteArray, QString>> Metotlar::stokResmi(qint32 stokno)
{
    // The inner join means an item that doesn't exist, or whose resim matches no picture, gives
    // nullopt.
    Sorgu s(m_m, QStringLiteral("SELECT r.veri, r.tip FROM stoklar s JOIN resimler r ON r.id = s.resim "
                                "WHERE s.stokno = ?"));
    s.bagla(stokno).calistir();
    if (!s.sonraki())
        return std::nullopt;
    return std::make_pair(s.deger(0).toByteArray(), s.metin(1));
}

// One row per invoice line of this customer for this item, in date order and then line id; only
// two discount rates exist, so INDIRIM3 to INDIRIM8 are 0, EVRAKSERI is the fixed text PLM, and
// EVRAKSIRA is the ekstre idno.
pel::TableData Metotlar::StokHareketVer(qint32 carino, qint32 stokno)
{
    pel::TableData t = yeniTablo({
        {"BARKOD", T, 50}, {"TARIH", DT}, {"TURU", T, 50}, {"EVRAKSERI", T, 10}, {"EVRAKSIRA", I},
        {"MIKTAR", D}, {"TLBIRIMFIYAT", D}, {"TLVERGI", D}, {"TLTUTAR", D}, {"INDIRIM1", D},
        {"INDIRIM2", D}, {"INDIRIM3", D}, {"INDIRIM4", D}, {"INDIRIM5", D}, {"INDIRIM6", D},
        {"INDIRIM7", D}, {"INDIRIM8", D}, {"TOPLAMINDIRIM", D}, {"MASRAF1", D}, {"MASRAF2", D},
        {"TOPLAMMASRAF", D}, {"NETBIRIMFIYAT", D}, {"NETTLTUTAR", D}, {"VADE", I},
        {"STOKCARIKOD", T, 25}, {"KDVDAHILBIRIMFIYAT", D}, {"KDVDAHILTUTAR", D}, {"SATICI", T, 50},
    });
    Sorgu s(m_m, QStringLiteral(
                     "SELECT st.barkod, e.tarih, e.turadi, e.idno, f.miktar, f.birimfiyat, f.ind1, "
                     "f.ind2, f.kdv, f.masraf, e.vade, c.carikod, COALESCE(t.adi, ''), e.alacak > 0 "
                     "FROM faturasatirlari f JOIN ekstre e ON e.idno = f.idno "
                     "JOIN stoklar st ON st.stokno = f.stokno JOIN cariler c ON c.carino = e.carino "
                     "LEFT JOIN saticilar t ON t.saticino = e.saticino "
                     "WHERE e.carino = ? AND f.stokno = ? ORDER BY e.tarih, f.id"));
    s.bagla(carino).bagla(stokno).calistir();
    while (s.sonraki()) {
        // masraf is shown in MASRAF1 and TOPLAMMASRAF, but it is not part of the amounts hesapla
        // returns.
        const double miktar = s.sayi(4), birim = s.sayi(5), kdv = s.sayi(8), masraf = s.sayi(9);
        const double r[4] = {s.sayi(6), s.sayi(7), 0, 0};
        const Tutarlar u = hesapla(miktar, birim, r, kdv);
        // A return counts against: its quantity and its amounts are negative,
        // its unit prices stay prices.
        const double isaret = s.tamsayi(13) ? -1.0 : 1.0;
        // Example of a return with tutar 100, net 90 and tax 18: TLTUTAR is -100, NETTLTUTAR -90
        // and KDVDAHILTUTAR -108, while NETBIRIMFIYAT stays positive.
        Satir(t) << s.metin(0) << s.sayi(1) << s.metin(2) << QStringLiteral("PLM") << s.tamsayi(3)
                 << isaret * miktar << birim << isaret * u.vergi << isaret * u.tutar << r[0] << r[1]
                 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << isaret * u.indirim << masraf << 0.0
                 << masraf << u.netBirim << isaret * u.net << s.tamsayi(10) << s.metin(11)
                 << yuvarla2(u.netBirim * (1 + kdv / 100)) << isaret * yuvarla2(u.net + u.vergi)
                 << s.metin(12);
    }
    return t;
}

} // namespace pelsrv
