// Customers and reports: the representative's customers, counters and report documents.
#include "metotyardim.h"

#include "medya.h"

#include <algorithm>
#include <map>
#include <vector>

namespace pelsrv {

using namespace metot;

// ------------------------------------------------------------ representative desk

pel::TableData Metotlar::cariListesi(const Arayan& a, const QString& kosul, const QVariantList& degerler)
{
    // Declares the 37 result columns in the exact order each row is streamed below, so any added
    // or moved column needs the same change in the SELECT list and in the row-building loop.
    pel::TableData t = yeniTablo({
        {"CARINO", I}, {"CARIKOD", T, 25}, {"CARIADI", T, 100}, {"SATICISI", T, 50},
        {"TLBAKIYE", D}, {"DURUM", T, 20}, {"SEPET", I}, {"ALINDI", I}, {"ONAYLANDI", I},
        {"GORULDU", I}, {"HAZIRLANDI", I}, {"PARCALIHAZIRLANDI", I}, {"YETKILI", T, 50},
        {"OZELKOD", T, 50}, {"ANAGRUP", T, 50}, {"ALTGRUP", T, 50}, {"ADRES1", T, 100},
        {"ADRES2", T, 100}, {"ILCE", T, 50}, {"IL", T, 50}, {"VERGIDAIRESI", T, 50},
        {"VERGINO", T, 20}, {"TEL1", T, 25}, {"TEL2", T, 25}, {"FAX1", T, 25}, {"FAX2", T, 25},
        {"GSM", T, 25}, {"EMAIL", T, 100}, {"VADE", I}, {"INDIRIM", D}, {"KOD1", T, 20},
        {"KOD2", T, 20}, {"KOD3", T, 20}, {"KOD4", T, 20}, {"KOD5", T, 20}, {"VADEKONTROLGUN", I},
        {"VADEKONTROLAY", I},
    });
    // The balance is the customer's total debit minus total credit in ekstre, or 0 when there are
    // no entries. The five order counts are taken by status in the order 2, 3, 4, 6, 5, which
    // fills ALINDI, ONAYLANDI, GORULDU, HAZIRLANDI and PARCALIHAZIRLANDI. The caller's condition
    // is ANDed with the caller's scope condition.
    Sorgu s(m_m, QStringLiteral(
                     "SELECT c.carino, c.carikod, c.cariadi, COALESCE(t.adi, ''), "
                     "(SELECT COALESCE(SUM(borc) - SUM(alacak), 0) FROM ekstre e WHERE e.carino = c.carino), "
                     "(SELECT COUNT(*) FROM sepet b WHERE b.carino = c.carino), "
                     "(SELECT COUNT(*) FROM siparisler o WHERE o.carino = c.carino AND o.durum = 2), "
                     "(SELECT COUNT(*) FROM siparisler o WHERE o.carino = c.carino AND o.durum = 3), "
                     "(SELECT COUNT(*) FROM siparisler o WHERE o.carino = c.carino AND o.durum = 4), "
                     "(SELECT COUNT(*) FROM siparisler o WHERE o.carino = c.carino AND o.durum = 6), "
                     "(SELECT COUNT(*) FROM siparisler o WHERE o.carino = c.carino AND o.durum = 5), "
                     "c.yetkili, c.ozelkod, c.anagrup, c.altgrup, c.adres1, c.adres2, c.ilce, c.il, "
                     "c.vergidairesi, c.vergino, c.tel1, c.tel2, c.fax1, c.fax2, c.gsm, c.email, c.vade, "
                     "c.ind1 FROM cariler c LEFT JOIN saticilar t ON t.saticino = c.saticino "
                     "WHERE (%1) AND (%2) ORDER BY c.carikod")
                     .arg(kapsamKosulu(a, QStringLiteral("c.carino")), kosul));
    // The values are bound one after another, so they must match the caller's ? marks in the order
    // they appear in the query text.
    for (const QVariant& v : degerler)
        s.bagla(v);
    s.calistir();
    while (s.sonraki()) {
        // Rounds the balance to two places before it sets DURUM. For example, 120.456 becomes
        // 120.46 and is labelled Borç, -3 is labelled Alacak, and exactly 0 leaves DURUM empty.
        const double b = yuvarla2(s.sayi(4));
        Satir satir(t);
        satir << s.tamsayi(0) << s.metin(1) << s.metin(2) << s.metin(3) << b
              << (b > 0 ? QStringLiteral("Borç") : b < 0 ? QStringLiteral("Alacak") : QString());
        // Result columns 5 to 10 are the basket count and the five order-status counts, in the
        // column order declared above.
        for (int i = 5; i <= 10; ++i)
            satir << s.tamsayi(i);
        // Result columns 11 to 26 are the sixteen text fields from YETKILI through EMAIL.
        for (int i = 11; i <= 26; ++i)
            satir << s.metin(i);
        // The vade value fills both VADE and VADEKONTROLGUN. ind1 becomes INDIRIM, KOD1 to KOD5
        // are left empty, and VADEKONTROLAY is always 0.
        satir << s.tamsayi(27) << s.sayi(28) << QString() << QString() << QString() << QString()
              << QString() << s.tamsayi(27) << 0;
    }
    return t;
}

pel::TableData Metotlar::CariAra(const TSonucBilgisi& bil, const QString& aranan)
{
    // The search text is folded with katla and split on spaces, and at most the first six words
    // are kept. For example, "ali  veli" gives two words, because empty parts are skipped.
    const QStringList kelimeler = katla(aranan).split(u' ', Qt::SkipEmptyParts).mid(0, 6);
    QStringList kosullar;
    QVariantList degerler;
    for (const QString& k : kelimeler) {
        // Each word must occur somewhere in the customer's folded text, and the conditions are
        // joined with AND, so every word has to match.
        kosullar << QStringLiteral("instr(c.katla, ?) > 0");
        degerler << k;
    }
    // When the search text is blank or only spaces, the condition matches all customers within the
    // caller's scope.
    if (kosullar.isEmpty())
        kosullar << QStringLiteral("1 = 1");
    return cariListesi(arayan(bil), kosullar.join(QStringLiteral(" AND ")), degerler);
}

pel::TableData Metotlar::CariSepetVer(const TSonucBilgisi& bil, qint32 n)
{
    // n = 1 lists customers that have anything in their basket.
    if (n == 1)
        return cariListesi(arayan(bil), QStringLiteral("c.carino IN (SELECT carino FROM sepet)"), {});
    // n from 2 to 7 lists customers with at least one order in that status. It is bound as a
    // parameter, never pasted into the text.
    if (n >= 2 && n <= 7)
        return cariListesi(arayan(bil),
                           QStringLiteral("c.carino IN (SELECT carino FROM siparisler WHERE durum = ?)"),
                           {n});
    // Any other n yields the column layout with no rows.
    return cariListesi(arayan(bil), QStringLiteral("1 = 0"), {});
}

qint32 Metotlar::SepetSayisi(const TSonucBilgisi& bil)
{
    // Each customer counts once, however many basket rows they have. A query that returns no row
    // gives 0.
    Sorgu s(m_m, QStringLiteral("SELECT COUNT(DISTINCT carino) FROM sepet WHERE %1")
                     .arg(kapsamKosulu(arayan(bil), QStringLiteral("carino"))));
    s.calistir();
    return s.sonraki() ? qint32(s.tamsayi(0)) : 0;
}

TTusSonuclari Metotlar::TusSonuclariVer(const TSonucBilgisi& bil)
{
    TTusSonuclari t;
    // One grouped pass counts the caller's orders per status.
    Sorgu s(m_m, QStringLiteral("SELECT durum, COUNT(*) FROM siparisler WHERE %1 GROUP BY durum")
                     .arg(kapsamKosulu(arayan(bil), QStringLiteral("carino"))));
    s.calistir();
    while (s.sonraki()) {
        const qint32 n = qint32(s.tamsayi(1));
        // Status 5 maps to the partly-prepared counter and 6 to the prepared counter. Other
        // statuses are ignored, and counters with no orders keep whatever default TTusSonuclari
        // has.
        switch (s.tamsayi(0)) {
        case 2: t.SetAlindi(n); break;
        case 3: t.SetOnaylandi(n); break;
        case 4: t.SetGoruldu(n); break;
        case 5: t.SetParcaliHazirlandi(n); break;
        case 6: t.SetHazirlandi(n); break;
        case 7: t.SetSevkEdildi(n); break;
        default: break;
        }
    }
    return t;
}

pel::TableData Metotlar::RaporAlinanSiparisler(const TSonucBilgisi& bilgi, double tarih1, double tarih2)
{
    pel::TableData t = yeniTablo({
        {"SATICIADI", T, 50}, {"IDNO", D}, {"CARINO", I}, {"TARIH", DA}, {"KUR", T, 5},
        {"KURTL", D}, {"VERENIDNO", I}, {"KARGO", T, 50}, {"TESLIM", T, 50}, {"VEREN", T, 50},
        {"CARIKOD", T, 25}, {"CARIADI", T, 100}, {"DURUM", T, 100}, {"KARGOADI", T, 50},
        {"VERGI", D}, {"NETTUTAR", D}, {"TUTAR", D},
    });
    // Non-finite dates return the empty column layout instead of querying.
    if (!std::isfinite(tarih1) || !std::isfinite(tarih2))
        return t;
    // Rows are ordered by the first selected column, the representative's name, and then by order
    // date.
    Sorgu s(m_m, QStringLiteral(
                     "SELECT COALESCE(sa.adi, ''), o.idno, o.carino, o.tarih, o.verenid, "
                     "COALESCE(kt.adi, ''), COALESCE(te.adi, ''), o.veren, c.carikod, c.cariadi, o.durum, "
                     "COALESCE(k.adi, '') FROM siparisler o JOIN cariler c ON c.carino = o.carino "
                     "LEFT JOIN saticilar sa ON sa.saticino = c.saticino "
                     "LEFT JOIN kargoturleri kt ON kt.id = o.kargoid "
                     "LEFT JOIN teslimler te ON te.id = o.teslimid "
                     "LEFT JOIN kargolar k ON k.sirano = o.kargofirma "
                     "WHERE (%1) AND o.tarih >= ? AND o.tarih < ? ORDER BY 1, o.tarih")
                     .arg(kapsamKosulu(arayan(bilgi), QStringLiteral("o.carino"))));
    // The range is whole days and includes the end day. For example, tarih1 = 45000.7 and tarih2 =
    // 45002.3 select 45000 <= tarih < 45003.
    s.bagla(std::floor(tarih1)).bagla(std::floor(tarih2) + 1).calistir();
    // The line query is prepared once and run again for each order's idno inside the loop below.
    Sorgu l(m_m, QStringLiteral("SELECT miktar, birimfiyat, ind1, ind2, ind3, ind4, kdv FROM "
                                "siparissatirlari WHERE idno = ?"));
    while (s.sonraki()) {
        double vergi = 0, net = 0, tutar = 0;
        l.bagla(s.tamsayi(1)).calistir();
        while (l.sonraki()) {
            const double r[4] = {l.sayi(2), l.sayi(3), l.sayi(4), l.sayi(5)};
            const Tutarlar u = hesapla(l.sayi(0), l.sayi(1), r, l.sayi(6));
            // The running sums are rounded after every line, so the totals are sums of two-place
            // values.
            vergi = yuvarla2(vergi + u.vergi);
            net = yuvarla2(net + u.net);
            tutar = yuvarla2(tutar + u.tutar);
        }
        // IDNO is sent as a double and the date is floored to a whole day. The currency is always
        // TL with a rate of 1.0, and the numeric status is turned into text by siparisDurumu.
        Satir(t) << s.metin(0) << double(s.tamsayi(1)) << s.tamsayi(2) << std::floor(s.sayi(3))
                 << QStringLiteral("TL") << 1.0 << s.tamsayi(4) << s.metin(5) << s.metin(6)
                 << s.metin(7) << s.metin(8) << s.metin(9) << siparisDurumu(int(s.tamsayi(10)))
                 << s.metin(11) << vergi << net << tutar;
    }
    return t;
}

pel::TableData Metotlar::RaporEnCokSatilanStoklar(const TSonucBilgisi& bilgi, double tarih1,
                                                   double tarih2)
{
    pel::TableData t = yeniTablo({{"BARKOD", T, 50}, {"KOD", T, 50}, {"ADI", T, 100},
                                  {"DEPARTMAN", T, 50}, {"MIKTAR", D}, {"NETTUTAR", D},
                                  {"TLVERGI", D}, {"TUTAR", D}});
    // Non-finite dates return the empty column layout.
    if (!std::isfinite(tarih1) || !std::isfinite(tarih2))
        return t;
    Sorgu s(m_m, QStringLiteral(
                     "SELECT l.stokno, st.barkod, st.ureticikodu, st.adi, st.departman, l.miktar, "
                     "l.birimfiyat, l.ind1, l.ind2, l.ind3, l.ind4, l.kdv FROM siparissatirlari l "
                     "JOIN siparisler o ON o.idno = l.idno JOIN stoklar st ON st.stokno = l.stokno "
                     "WHERE (%1) AND o.tarih >= ? AND o.tarih < ?")
                     .arg(kapsamKosulu(arayan(bilgi), QStringLiteral("o.carino"))));
    // Uses the same inclusive whole-day range as the order report.
    s.bagla(std::floor(tarih1)).bagla(std::floor(tarih2) + 1).calistir();
    struct Top {
        QString barkod, kod, adi, departman;
        double miktar = 0, net = 0, vergi = 0, tutar = 0;
    };
    // Totals are keyed by stokno, so the map visits stocks in ascending stokno order.
    std::map<qint64, Top> toplamlar;
    while (s.sonraki()) {
        // The descriptive fields are overwritten by every line of the same stock. Only the
        // quantity and amounts accumulate.
        Top& tp = toplamlar[s.tamsayi(0)];
        tp.barkod = s.metin(1);
        tp.kod = s.metin(2);
        tp.adi = s.metin(3);
        tp.departman = s.metin(4);
        const double r[4] = {s.sayi(7), s.sayi(8), s.sayi(9), s.sayi(10)};
        const Tutarlar u = hesapla(s.sayi(5), s.sayi(6), r, s.sayi(11));
        // Quantity is summed without rounding, while the money totals are rounded to two places at
        // each step.
        tp.miktar += s.sayi(5);
        tp.net = yuvarla2(tp.net + u.net);
        tp.vergi = yuvarla2(tp.vergi + u.vergi);
        tp.tutar = yuvarla2(tp.tutar + u.tutar);
    }
    // The pointers point into the map, which is not modified after this point, so they remain
    // valid while the rows are written.
    std::vector<const Top*> sirali;
    for (const auto& [no, tp] : toplamlar)
        sirali.push_back(&tp);
    // Sorts by total quantity, largest first. Being stable, equal quantities keep ascending stokno
    // order.
    std::stable_sort(sirali.begin(), sirali.end(),
                     [](const Top* a, const Top* b) { return a->miktar > b->miktar; });
    // At most the top 200 stocks are written.
    for (size_t i = 0; i < sirali.size() && i < 200; ++i) {
        const Top& tp = *sirali[i];
        Satir(t) << tp.barkod << tp.kod << tp.adi << tp.departman << tp.miktar << tp.net << tp.vergi
                 << tp.tutar;
    }
    return t;
}

QByteArray Metotlar::RaporGetir(qint32 raporno, qint32 bolum, qint32 idno, qint32 carino,
                                const QString& saticiadi, double tarih1, double tarih2)
{
    // Non-finite dates raise an error here, unlike the table reports, which return an empty table.
    Q_UNUSED(bolum) Q_UNUSED(idno)
    if (!std::isfinite(tarih1) || !std::isfinite(tarih2))
        throw pel::Error(QStringLiteral("Rapor tarihleri geçersiz."));
    // Both dates are floored to whole days and shown as day.month.year.
    const QString t1 = pel::fromDayCount(std::floor(tarih1)).date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString t2 = pel::fromDayCount(std::floor(tarih2)).date().toString(QStringLiteral("dd.MM.yyyy"));
    // Report 6 for one customer is a statement of every ekstre entry up to and including the
    // report day, with a running balance.
    if (raporno == 6 && carino > 0) {
        Sorgu c(m_m, QStringLiteral("SELECT carikod, cariadi, yetkili, il, vade FROM cariler WHERE carino = ?"));
        c.bagla(carino).calistir();
        if (!c.sonraki())
            throw pel::Error(QStringLiteral("Cari bulunamadı."));
        const QString baslik = QStringLiteral("Cari Özeti");
        const QString alt = QStringLiteral("%1 %2  -  Tarih: %3  -  Satıcı: %4").arg(c.metin(0), c.metin(1), t1, saticiadi);
        QList<QStringList> satirlar;
        Sorgu e(m_m, QStringLiteral("SELECT tarih, turadi, evrak, borc, alacak FROM ekstre WHERE carino = ? "
                                    "AND tarih < ? ORDER BY tarih, idno"));
        // tarih < floor(tarih1) + 1 includes the whole report day. Entries are ordered by date and
        // then idno, so the running balance is deterministic.
        e.bagla(carino).bagla(std::floor(tarih1) + 1).calistir();
        double b = 0;
        while (e.sonraki()) {
            // The balance after each entry is debit minus credit added to the previous value,
            // rounded each time. For example, 0 + 100 - 30 gives 70.
            b = yuvarla2(b + e.sayi(3) - e.sayi(4));
            satirlar << QStringList{pel::fromDayCount(e.sayi(0)).date().toString(QStringLiteral("dd.MM.yyyy")),
                                    e.metin(1), e.metin(2), tlBicim(e.sayi(3)), tlBicim(e.sayi(4)),
                                    tlBicim(b)};
        }
        // The footer shows the balance's absolute value, marked (B) when it is a debit and (A)
        // when it is a credit. The last list gives the six column widths.
        return pdfYaz(baslik, alt, {QStringLiteral("Tarih"), QStringLiteral("Tür"), QStringLiteral("Evrak No"),
                                    QStringLiteral("Borç"), QStringLiteral("Alacak"), QStringLiteral("Bakiye")},
                      satirlar,
                      {QStringLiteral("Bakiye: %1 TL %2").arg(tlBicim(std::abs(b)),
                                                            b > 0 ? QStringLiteral("(B)") : b < 0 ? QStringLiteral("(A)") : QString()),
                       QStringLiteral("Vade: %1 gün").arg(c.tamsayi(4))},
                      {2, 3.5, 3, 2.5, 2.5, 2.5});
    }
    // Report 6 with no customer number is reached here.
    if (raporno == 6) {
        // Receivables on the date, of all customers or of one representative's
        // (by his name or by the user name of his workstation), by due date.
        QString kosul = QStringLiteral("1 = 1");
        QVariantList degerler;
        const QString satici = saticiadi.trimmed();
        // Any session type other than 2 is limited to its own representative, whatever name was
        // passed. With no session, or with type 2, a name other than "." or blank filters by
        // representative.
        if (m_oturum && m_oturum->tip != 2) {
            // A representative without rights over all customers sees his own.
            kosul = QStringLiteral("c.saticino = ?");
            degerler << m_oturum->saticino;
        } else if (satici != QStringLiteral(".") && !satici.isEmpty()) {
            // The name can match a representative's name or a device name of type 1 or 2, so both
            // value slots get the same text.
            kosul = QStringLiteral("c.saticino IN (SELECT saticino FROM saticilar WHERE adi = ? UNION "
                                   "SELECT saticino FROM cihazlar WHERE adi = ? AND tip IN (1, 2))");
            degerler << satici << satici;
        }
        // Only customers with ekstre entries before the end of the report day are returned. The
        // last debit date is taken as the start of the due period.
        Sorgu s(m_m, QStringLiteral(
                         "SELECT c.carikod, c.cariadi, c.vade, SUM(e.borc) - SUM(e.alacak), "
                         "MAX(CASE WHEN e.borc > 0 THEN e.tarih END) FROM cariler c "
                         "JOIN ekstre e ON e.carino = c.carino AND e.tarih < ? "
                         "WHERE %1 GROUP BY c.carino").arg(kosul));
        // The date is bound first because its ? sits in the JOIN, before the WHERE condition's
        // marks.
        s.bagla(std::floor(tarih1) + 1);
        for (const QVariant& v : degerler)
            s.bagla(v);
        s.calistir();
        struct Alacak {
            QString kod, adi;
            qint64 vade;
            double bakiye, vadeTarihi;
        };
        std::vector<Alacak> al;
        while (s.sonraki()) {
            const double b = yuvarla2(s.sayi(3));
            // Balances under half a kuruş, including credit balances, are skipped, so only
            // receivables are listed.
            if (b < 0.005)
                continue;
            // The due date is the last debit day, or the report day when there is none, plus the
            // customer's vade days. For example, last debit on 45000 with vade 30 gives 45030.
            const double son = s.deger(4).isNull() ? std::floor(tarih1) : std::floor(s.sayi(4));
            al.push_back({s.metin(0), s.metin(1), s.tamsayi(2), b, son + double(s.tamsayi(2))});
        }
        // Sorts by due date, earliest first, and keeps query order for equal dates.
        std::stable_sort(al.begin(), al.end(), [](const Alacak& a, const Alacak& b) {
            return a.vadeTarihi < b.vadeTarihi;
        });
        QList<QStringList> satirlar;
        double toplam = 0, gecmis = 0;
        for (const Alacak& a : al) {
            toplam = yuvarla2(toplam + a.bakiye);
            // A receivable counts as overdue only when its due day is strictly before the report
            // day.
            if (a.vadeTarihi < std::floor(tarih1))
                gecmis = yuvarla2(gecmis + a.bakiye);
            satirlar << QStringList{pel::fromDayCount(a.vadeTarihi).date().toString(QStringLiteral("dd.MM.yyyy")),
                                    a.kod, a.adi, QString::number(a.vade), tlBicim(a.bakiye)};
        }
        return pdfYaz(QStringLiteral("Cari Toplu Alacak Vadeleri"),
                      QStringLiteral("Tarih: %1  -  Satıcı: %2").arg(t1, saticiadi),
                      {QStringLiteral("Vade Tarihi"), QStringLiteral("Cari Kod"), QStringLiteral("Cari Adı"),
                       QStringLiteral("Vade (Gün)"), QStringLiteral("Alacak")},
                      satirlar,
                      {QStringLiteral("Toplam alacak: %1 TL").arg(tlBicim(toplam)),
                       QStringLiteral("Vadesi geçen: %1 TL").arg(tlBicim(gecmis))},
                      {2, 2, 6, 1.8, 2.2});
    }
    // Report 7 gives one customer's debits and credits per month over the inclusive date range.
    if (raporno == 7) {
        Sorgu c(m_m, QStringLiteral("SELECT carikod, cariadi FROM cariler WHERE carino = ?"));
        c.bagla(carino).calistir();
        if (!c.sonraki())
            throw pel::Error(QStringLiteral("Cari bulunamadı."));
        // m_m.ayIfadesi supplies the database's month expression over tarih, and the query groups
        // and orders by it.
        Sorgu e(m_m, QStringLiteral("SELECT %1, SUM(borc), SUM(alacak) "
                                    "FROM ekstre WHERE carino = ? AND tarih >= ? AND tarih < ? "
                                    "GROUP BY 1 ORDER BY 1")
                         .arg(m_m.ayIfadesi(QStringLiteral("tarih"))));
        // Uses the same inclusive whole-day range as the other reports.
        e.bagla(carino).bagla(std::floor(tarih1)).bagla(std::floor(tarih2) + 1).calistir();
        QList<QStringList> satirlar;
        double satis = 0, tahsilat = 0;
        while (e.sonraki()) {
            // The totals are rounded after each month, while each row shows that month's raw sums
            // formatted.
            satis = yuvarla2(satis + e.sayi(1));
            tahsilat = yuvarla2(tahsilat + e.sayi(2));
            satirlar << QStringList{e.metin(0), tlBicim(e.sayi(1)), tlBicim(e.sayi(2))};
        }
        return pdfYaz(QStringLiteral("Cari Alış Satış Tablosu"),
                      QStringLiteral("%1 %2  -  %3 / %4  -  Satıcı: %5").arg(c.metin(0), c.metin(1), t1, t2, saticiadi),
                      {QStringLiteral("Ay"), QStringLiteral("Satış (Borç)"), QStringLiteral("Tahsilat (Alacak)")},
                      satirlar,
                      {QStringLiteral("Toplam satış: %1 TL").arg(tlBicim(satis)),
                       QStringLiteral("Toplam tahsilat: %1 TL").arg(tlBicim(tahsilat))},
                      {2, 3, 3});
    }
    // Any report number other than 6 or 7 is an error.
    throw pel::Error(QStringLiteral("Rapor bulunamadı: %1").arg(raporno));
}

std::optional<TMobilCariBilgisi> Metotlar::MobilCariBilgisiGetir(qint32 sirano, const QString& idsi)
{
    Q_UNUSED(sirano)
    Sorgu s(m_m, QStringLiteral(
                     "SELECT d.adi, d.sifre, d.mail, d.carino, COALESCE(c.carikod, ''), "
                     "COALESCE(c.cariadi, ''), COALESCE(c.adres1, ''), COALESCE(c.adres2, ''), "
                     "COALESCE(c.ilce, ''), COALESCE(c.il, ''), COALESCE(c.ulke, ''), "
                     "COALESCE(c.tel1, ''), COALESCE(c.tel2, ''), COALESCE(c.fax1, ''), "
                     "COALESCE(c.fax2, ''), COALESCE(c.gsm, ''), COALESCE(c.email, ''), "
                     "COALESCE(c.vergidairesi, ''), COALESCE(c.vergino, ''), COALESCE(c.yetkili, ''), "
                     "COALESCE(c.anagrup, ''), COALESCE(c.altgrup, ''), COALESCE(c.ozelkod, ''), "
                     "COALESCE(t.adi, ''), COALESCE(t.telefon, ''), COALESCE(t.mail, '') "
                     "FROM cihazlar d LEFT JOIN cariler c ON c.carino = d.carino "
                     "LEFT JOIN saticilar t ON t.saticino = COALESCE(c.saticino, d.saticino) "
                     "WHERE d.bilgisayarid = ?"));
    // The trimmed id is bound and the query is run even when the id is blank, but the check below
    // still returns nothing for a blank id.
    s.bagla(idsi.trimmed()).calistir();
    // A blank id or an unknown device yields no result.
    if (idsi.trimmed().isEmpty() || !s.sonraki())
        return std::nullopt;
    TMobilCariBilgisi m;
    // The customer number may be missing or 0 when the device has no customer, and in that case
    // the text fields come back empty.
    const qint32 carino = qint32(s.tamsayi(3));
    m.SetBILGISAYARID(idsi.trimmed());
    m.SetKULLANICIADI(s.metin(0));
    m.SetSIFRE(QString()); // stored as a hash only
    m.SetMAIL(s.metin(2));
    m.SetCARINO(carino);
    m.SetCARIKOD(s.metin(4));
    m.SetCARIADI(s.metin(5));
    m.SetADRES1(s.metin(6));
    m.SetADRES2(s.metin(7));
    m.SetILCE(s.metin(8));
    m.SetSEHIR(s.metin(9));
    m.SetULKE(s.metin(10));
    m.SetTEL1(s.metin(11));
    m.SetTEL2(s.metin(12));
    m.SetFAX1(s.metin(13));
    m.SetFAX2(s.metin(14));
    m.SetGSM(s.metin(15));
    m.SetEMAIL(s.metin(16));
    m.SetVERGIDAIRESI(s.metin(17));
    m.SetVERGINO(s.metin(18));
    m.SetYETKILI(s.metin(19));
    m.SetAnaGrup(s.metin(20));
    m.SetAltGrup(s.metin(21));
    m.SetOzelKod(s.metin(22));
    m.SetSATICIADI(s.metin(23));
    m.SetSATICITELEFON(s.metin(24));
    m.SetSATICIMAIL(s.metin(25));
    // Debit, credit and balance are filled in only for a linked customer. Otherwise those fields
    // keep their defaults.
    if (carino > 0) {
        Sorgu e(m_m, QStringLiteral("SELECT COALESCE(SUM(borc), 0), COALESCE(SUM(alacak), 0) FROM ekstre WHERE carino = ?"));
        e.bagla(carino).calistir();
        if (e.sonraki()) {
            m.SetTLBORC(yuvarla2(e.sayi(0)));
            m.SetTLALACAK(yuvarla2(e.sayi(1)));
            // The balance is computed from the unrounded sums and then rounded, so it can differ
            // by a kuruş from TLBORC minus TLALACAK.
            m.SetTLBAKIYE(yuvarla2(e.sayi(0) - e.sayi(1)));
        }
    }
    return m;
}

} // namespace pelsrv
