// Stock search through the trigram index and the in-memory scan finds the
// same items in the same order as scanning every folded text; the index
// follows every write and the migration; the fast two-decimal rounding is
// the shared rounding.

#include "sunucudestek.h"

#include "platform/numberformat.h"
#include "server/metotlar.h"
#include "server/ornekveri.h"
#include "server/stokarama.h"
#include "server/turkce.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlQuery>

#include <bit>
#include <cmath>

namespace {

// Seeds more items than the server fixture's kTestStokAdedi, so random search texts both find many
// items and miss, which herMetinAyni checks with its counts.
constexpr int kStokAdedi = 3000;

// Folds the text, splits it on spaces (runs of spaces give no empty words) and keeps at most the
// first six words. For example, "1 2 3 4 5 6 7 8" becomes the six words 1 to 6. Both search paths
// get this same list.
QStringList kelimeler(const QString& aranan)
{
    return pelsrv::katla(aranan).split(u' ', Qt::SkipEmptyParts).mid(0, 6);
}

// Returns the first column of the first row as text, or "hata" when the query fails or gives no
// row.
QString sql1(pelsrv::Magaza& m, const QString& sql)
{
    QSqlQuery q(m.db());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("hata");
    return q.value(0).toString();
}

// Fails the running test with the statement itself as the message.
void sqlCalistir(pelsrv::Magaza& m, const QString& sql)
{
    QSqlQuery q(m.db());
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Search texts from the store's own texts: pieces of codes, names and OEM
// numbers, the raw names with Turkish letters in lower case, one and two
// letter words, several words together, whole codes and runs of their
// digits (sharing the trigrams every barcode holds), and texts found nowhere.
QStringList aramaMetinleri(pelsrv::Magaza& m)
{
    // Three pools: folded search texts from stokara, raw display texts (name, OEM 1, brand,
    // model), and every non-empty code of every item.
    QStringList katlar, adlar, kodlar;
    {
        QSqlQuery k(m.db());
        // Six code columns per item, in item order; empty codes are skipped, so kodlar only holds
        // texts that exist somewhere.
        k.exec(QStringLiteral("SELECT barkod, finishkod, ureticikodu, oem1, oem2, oemno FROM stoklar ORDER BY stokno"));
        while (k.next())
            for (int i = 0; i < 6; ++i)
                if (!k.value(i).toString().isEmpty())
                    kodlar << k.value(i).toString();
    }
    QSqlQuery q(m.db());
    // Joining on stokno pairs each folded text with the raw columns of the same item.
    q.exec(QStringLiteral("SELECT a.katla, s.adi, s.oem1, s.marka, s.model FROM stokara a "
                          "JOIN stoklar s ON s.stokno = a.stokno ORDER BY a.stokno"));
    while (q.next()) {
        katlar << q.value(0).toString();
        adlar << q.value(1).toString() << q.value(2).toString() << q.value(3).toString()
              << q.value(4).toString();
    }
    // A fixed seed gives the same texts on every run, so a failing text named by QFAIL comes back
    // on the next run.
    QRandomGenerator z(20261213);
    // A random piece of `s` from enAz to enCok characters, no longer than `s`. For example, with a
    // 5-character text and 3..10, n = min(5, 3 + 0..7). If that gives 5, the start is bounded(1) =
    // 0 and the piece is the whole text. An empty text gives an empty piece.
    auto parca = [&](const QString& s, int enAz, int enCok) {
        if (s.isEmpty())
            return QString();
        // bounded(k) yields 0..k-1, so adding it to enAz covers enAz..enCok inclusive.
        const int n = std::min(int(s.size()), enAz + int(z.bounded(enCok - enAz + 1)));
        // The start ranges over 0..size-n, so the piece never runs past the end.
        return s.mid(int(z.bounded(int(s.size()) - n + 1)), n);
    };
    QStringList l;
    // 150 mid-length pieces of folded texts.
    for (int i = 0; i < 150; ++i)
        l << parca(katlar[int(z.bounded(katlar.size()))], 3, 10);
    // Two words from one folded text, possibly the same word twice.
    for (int i = 0; i < 80; ++i) {
        const QStringList w = katlar[int(z.bounded(katlar.size()))].split(u' ');
        l << w[int(z.bounded(w.size()))] + u' ' + w[int(z.bounded(w.size()))];
    }
    for (int i = 0; i < 60; ++i)
        l << adlar[int(z.bounded(adlar.size()))].toLower();
    // One and two letter pieces, which are shorter than a trigram.
    for (int i = 0; i < 60; ++i)
        l << parca(katlar[int(z.bounded(katlar.size()))], 1, 2);
    for (int i = 0; i < 40; ++i)
        l << parca(katlar[int(z.bounded(katlar.size()))], 1, 2) + u' ' +
                 parca(katlar[int(z.bounded(katlar.size()))], 1, 2);
    // A longer piece with a short one, mixing indexable and too-short words in one search.
    for (int i = 0; i < 60; ++i)
        l << parca(katlar[int(z.bounded(katlar.size()))], 4, 8) + u' ' +
                 parca(katlar[int(z.bounded(katlar.size()))], 1, 2);
    for (int i = 0; i < 20; ++i)
        l << parca(katlar[int(z.bounded(katlar.size()))], 3, 5) + u' ' +
                 parca(katlar[int(z.bounded(katlar.size()))], 3, 5) + u' ' +
                 parca(katlar[int(z.bounded(katlar.size()))], 1, 2);
    // Whole codes, then code pieces of 3 to 13 characters, then a code plus a short code piece.
    for (int i = 0; i < 80; ++i)
        l << kodlar[int(z.bounded(kodlar.size()))];
    for (int i = 0; i < 80; ++i)
        l << parca(kodlar[int(z.bounded(kodlar.size()))], 3, 13);
    for (int i = 0; i < 30; ++i)
        l << kodlar[int(z.bounded(kodlar.size()))] + u' ' + parca(kodlar[int(z.bounded(kodlar.size()))], 1, 4);
    // Digit runs from the barcode prefix. Every demo barcode is 8690 followed by eight digits (see
    // barkod), so these hit many items or straddle the prefix.
    l << QStringLiteral("869000000") << QStringLiteral("0000") << QStringLiteral("000 690") << QStringLiteral("869 86")
      << QStringLiteral("8690000000000") << QStringLiteral("86900009") << QStringLiteral("00000001");
    // Fixed texts: Turkish letters, blank and empty text, more than six words, full-text operators
    // and quotes, LIKE wildcards, a lone quote, and emoji outside the basic plane. The whole list
    // comes to 688 texts, which is above the 650 asserted in initTestCase.
    l << QStringLiteral("fren balatası ön") << QStringLiteral("YAĞ FİLTRESİ") << QStringLiteral("şarj dinamosu")
      << QStringLiteral("amortisör") << QStringLiteral("ığüşöç") << QStringLiteral("  ") << QString()
      << QStringLiteral("1 2 3 4 5 6 7 8") << QStringLiteral("QXZQXZ") << QStringLiteral("ZZ") << QStringLiteral("Q")
      << QStringLiteral("\"FREN\"") << QStringLiteral("FREN*") << QStringLiteral("A OR B") << QStringLiteral("NOT")
      << QStringLiteral("%") << QStringLiteral("_") << QStringLiteral("'") << QStringLiteral("8690000")
      << QStringLiteral("x😀y") << QStringLiteral("😀");
    return l;
}

} // namespace

// One store is seeded in initTestCase and shared by all tests, which run in declaration order.
// yazmalarIzlenir leaves item 5 with extra words, and kesikSinirda changes the cap but restores
// it.
class TestArama : public QObject {
    Q_OBJECT

    test::TestDeposu m_depo;
    // The shared store; every test reads it through this pointer after initTestCase.
    std::unique_ptr<pelsrv::Magaza> m_m;
    QStringList m_metinler;

    // Runs every text through the index search and the scan with the same cap. It fails at the
    // first text whose item lists differ in content or order, and it counts texts with and without
    // results.
    void herMetinAyni(int sinir)
    {
        int bulunan = 0, bos = 0;
        for (const QString& a : m_metinler) {
            const QStringList k = kelimeler(a);
            const std::vector<qint64> dizin = pelsrv::stokAra(*m_m, k, sinir);
            const std::vector<qint64> tarama = pelsrv::stokAraTarayarak(*m_m, k, sinir);
            // Vectors compare element by element, so the same items in a different order also
            // fail.
            if (dizin != tarama)
                QFAIL(qPrintable(QStringLiteral("\"%1\": dizin %2 satır, tarama %3 satır")
                                     .arg(a)
                                     .arg(dizin.size())
                                     .arg(tarama.size())));
            (tarama.empty() ? bos : bulunan)++;
        }
        // The texts reach both found and not found.
        QVERIFY(bulunan > 200);
        QVERIFY(bos > 20);
    }

private Q_SLOTS:
    // The store is seeded before the texts are drawn, because aramaMetinleri reads its items.
    void initTestCase()
    {
        m_m = std::make_unique<pelsrv::Magaza>(m_depo.adres());
        pelsrv::ornekVeriKur(*m_m, kStokAdedi, QDate(2026, 6, 1));
        m_metinler = aramaMetinleri(*m_m);
        QVERIFY(m_metinler.size() > 650);
    }

    void indeksTaramaylaAyni()
    {
        // A cap far above the 3000 items, so every match of every text is compared.
        herMetinAyni(50000);
    }

    // The cap keeps the first rows in item order, both ways.
    void sinirdaAyni()
    {
        // A cap of 7 cuts most results, so both paths must keep the same first seven in item
        // order.
        herMetinAyni(7);
        // Every barcode holds 8690, so a cap of five must give the five lowest item numbers.
        QCOMPARE(pelsrv::stokAra(*m_m, kelimeler(QStringLiteral("8690")), 5),
                 (std::vector<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(pelsrv::stokAra(*m_m, kelimeler(QStringLiteral("86")), 3), (std::vector<qint64>{1, 2, 3}));
    }

    // The method answers exactly the scan's items, in its order.
    void metotSatirlari()
    {
        // Calls the method object directly, without HTTP; the identity record only names the
        // device.
        pelsrv::Metotlar met(*m_m);
        TSonucBilgisi b;
        b.SetBILGISAYARID(QStringLiteral("DEMO-MUSTERI"));
        // The empty text is included; the method must then agree with the scan of no words.
        for (const char* a : {"fren balatası", "1K0 7", "77 01", "QXZQXZ", ""}) {
            const pel::TableData t = met.StokAraGetir(QString::fromUtf8(a), b);
            // Uses the store's own cap, so the method and the scan are cut at the same point.
            const std::vector<qint64> tarama =
                pelsrv::stokAraTarayarak(*m_m, kelimeler(QString::fromUtf8(a)), m_m->aramaSiniri);
            std::vector<qint64> satirlar;
            for (int r = 0; r < t.rowCount(); ++r)
                satirlar.push_back(t.intAt(r, 0));
            QCOMPARE(satirlar, tarama);
        }
        // Texts with Turkish letters arrive whole.
        const pel::TableData t = met.StokAraGetir(QStringLiteral("balatası ön"), b);
        QVERIFY(t.rowCount() > 0);
        int turkce = 0;
        // For up to 20 rows, columns 3, 16, 17 and 4 must equal the stored name, brand, model and
        // OEM 1. Text columns therefore pass through unchanged.
        for (int r = 0; r < std::min(t.rowCount(), 20); ++r) {
            QSqlQuery q(m_m->db());
            q.exec(QStringLiteral("SELECT adi, marka, model, oem1 FROM stoklar WHERE stokno = %1").arg(t.intAt(r, 0)));
            QVERIFY(q.next());
            QCOMPARE(t.textAt(r, 3).toString(), q.value(0).toString());
            QCOMPARE(t.textAt(r, 16).toString(), q.value(1).toString());
            QCOMPARE(t.textAt(r, 17).toString(), q.value(2).toString());
            QCOMPARE(t.textAt(r, 4).toString(), q.value(3).toString());
            // A name holding 'Ö' shows that the Turkish letter survived both the search and the
            // answer.
            turkce += t.textAt(r, 3).contains(u'Ö') ? 1 : 0;
        }
        QVERIFY(turkce > 0);
    }

    // A result cut at the cap holds the first rows and says how many; one
    // that fits, however closely, is whole.
    void kesikSinirda_data()
    {
        QTest::addColumn<QString>("aranan");
        // Each text gets caps of one above, exactly at, and one below its match count.
        QTest::addColumn<int>("fark"); // cap minus the matching items
        for (const char* a : {"fren balatası", "OS"}) // through the index and the in-memory scan
            for (int f : {1, 0, -1})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromUtf8(a)).arg(f)))
                    << QString::fromUtf8(a) << f;
        // Finds nothing: fark 0 makes the cap max(0, 1) = 1, and the answer is empty and not cut.
        QTest::newRow("QXZQXZ") << QStringLiteral("QXZQXZ") << 0;
    }
    void kesikSinirda()
    {
        QFETCH(QString, aranan);
        QFETCH(int, fark);
        const std::vector<qint64> hepsi = pelsrv::stokAraTarayarak(*m_m, kelimeler(aranan), 50000);
        QVERIFY(hepsi.size() > 3 || aranan == u"QXZQXZ");
        // For example, 12 matches give caps of 13 and 12, which are whole, and 11, which is cut.
        // The floor of 1 keeps the cap positive.
        m_m->aramaSiniri = std::max(int(hepsi.size()) + fark, 1);
        // Restores the uncapped value even when a QCOMPARE returns early, so later tests search
        // without a cap.
        const auto geriAl = qScopeGuard([this] { m_m->aramaSiniri = 50000; });
        pelsrv::Metotlar met(*m_m);
        TSonucBilgisi b;
        b.SetBILGISAYARID(QStringLiteral("DEMO-MUSTERI"));
        const pel::TableData t = met.StokAraGetir(aranan, b);
        std::vector<qint64> satirlar;
        for (int r = 0; r < t.rowCount(); ++r)
            satirlar.push_back(t.intAt(r, 0));
        const size_t beklenen = std::min(hepsi.size(), size_t(m_m->aramaSiniri));
        QCOMPARE(satirlar, std::vector<qint64>(hepsi.begin(), hepsi.begin() + qsizetype(beklenen)));
        // kesik() reports the rows kept when cut, and -1 otherwise. For 12 matches and fark -1,
        // that is 11.
        QCOMPARE(met.kesik(), fark < 0 ? int(beklenen) : -1);
    }

    // Over HTTP the cut answer carries its header, also when answered again
    // for a repeated request id; whole answers and other methods do not.
    void kesikBasligi()
    {
        // A separate server on its own demo store, with a search cap of 5.
        test::TestSunucusu s(test::kTestStokAdedi, 4, [](pelsrv::SunucuAyarlari& a) { a.aramaSiniri = 5; });
        auto c = s.istemci();
        const TSonucBilgisi k = test::oturumAc(*c, QStringLiteral("DEMO-MUSTERI"));
        // The request id is set only when one is given.
        const auto ara = [&](const QString& metin, const QByteArray& no = {}) {
            pel::wire::ListBuilder p;
            p.add(metin).add(k);
            if (!no.isEmpty())
                c->istekKimligi(no);
            return c->cagir(QStringLiteral("StokAraGetir"), p.parametersBody());
        };
        // Collects every X-Pelmora-Kesik value, so a doubled header would show up as two entries.
        const auto baslik = [](const pelsrv::Cevap& r) {
            QStringList l;
            for (const auto& [ad, deger] : r.basliklar)
                if (ad.compare("X-Pelmora-Kesik", Qt::CaseInsensitive) == 0)
                    l << QString::fromLatin1(deger);
            return l;
        };
        const auto satir = [](const pelsrv::Cevap& r) {
            return pel::wire::decodeTableResult(r.durum, r.govde, 1).rowCount();
        };

        // FREN matches more than five items, so the answer is cut to 5 and carries "5".
        const pelsrv::Cevap kesik = ara(QStringLiteral("FREN"), "kesik-1");
        QCOMPARE(kesik.durum, 200);
        QCOMPARE(satir(kesik), 5);
        QCOMPARE(baslik(kesik), QStringList{QStringLiteral("5")});
        // The same request id again must give the same body and the same header.
        const pelsrv::Cevap yine = ara(QStringLiteral("FREN"), "kesik-1");
        QCOMPARE(yine.govde, kesik.govde);
        QCOMPARE(baslik(yine), QStringList{QStringLiteral("5")});

        // A full barcode matches one item, so the answer is whole and has no header.
        const pelsrv::Cevap tek = ara(test::barkod(7));
        QCOMPARE(satir(tek), 1);
        QCOMPARE(baslik(tek), QStringList());
        const pelsrv::Cevap bos = ara(QStringLiteral("QXZQXZ"));
        QCOMPARE(satir(bos), 0);
        QCOMPARE(baslik(bos), QStringList());

        pel::wire::ListBuilder p;
        p.add(k.CARINO());
        // A different list method, called with the customer number.
        const pelsrv::Cevap yeni = c->cagir(QStringLiteral("YenilerVer2"), p.parametersBody());
        QVERIFY(satir(yeni) > 5); // another list is not capped by the search cap
        QCOMPARE(baslik(yeni), QStringList());
    }

    // Writes of the items reach the index and the in-memory texts.
    void yazmalarIzlenir()
    {
        pelsrv::Magaza& m = *m_m;
        // QCOMPARE expands to a bare return on failure, which only compiles in a void function.
        // The immediately invoked void lambda gives it one, while ikiYol still returns the index
        // result.
        auto ikiYol = [&](const QString& a) {
            const std::vector<qint64> d = pelsrv::stokAra(m, kelimeler(a), 50000);
            [&] { QCOMPARE(d, pelsrv::stokAraTarayarak(m, kelimeler(a), 50000)); }();
            return d;
        };
        // Neither marker occurs in the seeded texts before the writes.
        QCOMPARE(ikiYol(QStringLiteral("QJ")), std::vector<qint64>{});
        QCOMPARE(ikiYol(QStringLiteral("QJWQJW")), std::vector<qint64>{});
        // Only the item table is written; the index and the in-memory texts must follow on their
        // own.
        sqlCalistir(m, QStringLiteral("UPDATE stoklar SET katla = katla || ' QJWQJW QJ' WHERE stokno IN (5, 17)"));
        QCOMPARE(ikiYol(QStringLiteral("QJ")), (std::vector<qint64>{5, 17}));
        // The lower-case search still finds the items because kelimeler folds it first.
        QCOMPARE(ikiYol(QStringLiteral("qjwqjw")), (std::vector<qint64>{5, 17}));
        sqlCalistir(m, QStringLiteral(
                           "INSERT INTO stoklar(stokno, barkod, adi, kdv, katla) VALUES(90001, 'X', 'Y', 18, 'QJWQJW')"));
        QCOMPARE(ikiYol(QStringLiteral("QJWQJW")), (std::vector<qint64>{5, 17, 90001}));
        QCOMPARE(ikiYol(QStringLiteral("QJ")), (std::vector<qint64>{5, 17, 90001}));
        // Renumbering must move the index entry to the new item number.
        sqlCalistir(m, QStringLiteral("UPDATE stoklar SET stokno = 90002 WHERE stokno = 90001"));
        QCOMPARE(ikiYol(QStringLiteral("QJW QJ")), (std::vector<qint64>{5, 17, 90002}));
        // Replacing the text with the shorter QJW must drop the item from QJWQJW.
        sqlCalistir(m, QStringLiteral("UPDATE stoklar SET katla = 'QJW' WHERE stokno = 90002"));
        QCOMPARE(ikiYol(QStringLiteral("QJWQJW")), (std::vector<qint64>{5, 17}));
        sqlCalistir(m, QStringLiteral("DELETE FROM stoklar WHERE stokno = 90002"));
        // Item 5 keeps its markers; only 17 is restored.
        sqlCalistir(m, QStringLiteral("UPDATE stoklar SET katla = replace(katla, ' QJWQJW QJ', '') WHERE stokno = 17"));
        QCOMPARE(ikiYol(QStringLiteral("QJWQJW")), (std::vector<qint64>{5}));
        QCOMPARE(ikiYol(QStringLiteral("QJ")), (std::vector<qint64>{5}));
        // After inserts, renumbering and deletes, stokara still holds one row per item.
        QCOMPARE(sql1(m, QStringLiteral("SELECT count(*) FROM stokara")),
                 sql1(m, QStringLiteral("SELECT count(*) FROM stoklar")));
        // The index matches its content table.
        if (!m.pg())
            sqlCalistir(m, QStringLiteral("INSERT INTO stokara_dizin(stokara_dizin, rank) VALUES('integrity-check', 1)"));
    }

    // A store of the schema before the index gets it on opening.
    void gocIndeksiKurar()
    {
        // The old schema is built with SQLite statements, so the test is skipped on a PostgreSQL
        // cluster.
        if (!test::pgKumesi().isEmpty())
            QSKIP("SQLite'ın eski şeması");
        QTemporaryDir d;
        const QString dosya = d.filePath(QStringLiteral("eski.db"));
        {
            // The inner scope closes the store before it is reopened.
            pelsrv::Magaza m(dosya);
            pelsrv::ornekVeriKur(m, 200, QDate(2026, 6, 1));
            // Drops the triggers, index and session tables and sets user_version to 2, so the file
            // looks like the older schema.
            for (const char* s : {"DROP TRIGGER stoklar_ekle", "DROP TRIGGER stoklar_sil", "DROP TRIGGER stoklar_degis",
                                  "DROP TRIGGER stokara_ekle", "DROP TRIGGER stokara_sil", "DROP TRIGGER stokara_degis",
                                  "DROP TABLE stokara_dizin", "DROP TABLE stokara_surum", "DROP TABLE oturumlar",
                                  "DROP TABLE istekcevaplari", "DROP TABLE girisdenemeleri", "PRAGMA user_version=2"})
                sqlCalistir(m, QString::fromLatin1(s));
        }
        // Opening the file must migrate it to the current schema and rebuild the index from the
        // items.
        pelsrv::Magaza m(dosya);
        QCOMPARE(m.kayitliSemaSurumu(), pelsrv::Magaza::semaSurumu());
        for (const char* a : {"FREN", "BALATA ON", "8690000001", "OS"}) {
            const std::vector<qint64> d = pelsrv::stokAra(m, kelimeler(QString::fromLatin1(a)), 50000);
            QVERIFY(!d.empty());
            QCOMPARE(d, pelsrv::stokAraTarayarak(m, kelimeler(QString::fromLatin1(a)), 50000));
        }
    }

    void yuvarla2PaylasilanlaAyni_data()
    {
        QTest::addColumn<QList<double>>("degerler");
        QRandomGenerator z(42);
        QList<double> rastgele, yarim, fiyat, uc;
        for (int i = 0; i < 200000; ++i) {
            // Magnitudes from 10^-4 up to just under 10^13, with random sign.
            const double b = std::pow(10.0, -4.0 + z.bounded(17.0));
            rastgele << (z.bounded(2) ? -1 : 1) * z.bounded(1.0) * b;
        }
        // Half cents, exact in decimals and a hair either side of them.
        for (int i = 0; i < 100000; ++i) {
            // An exact half cent, for example 12345.5 / 100 = 123.455, along with its negative and
            // its nearest doubles toward zero and away from it.
            const double h = (double(z.bounded(0, 100000000)) + 0.5) / 100.0;
            yarim << h << -h << std::nextafter(h, 0.0) << std::nextafter(h, 1e300);
        }
        // Amounts as the lists make them: prices times quantities, rates and tax.
        for (int i = 0; i < 100000; ++i) {
            const double p = z.bounded(1, 5000000) / 100.0;
            const double r = z.bounded(0, 60);
            // Discounted, taxed and multiplied prices, a rate derived back from a price, and a
            // chained discount, as the lists compute them.
            fiyat << p * (1 - r / 100.0) << p * 1.18 << p * 1.2 * z.bounded(1, 40) << 100.0 * (1 - p / (p + r))
                  << pelsrv::iskontoUygula(p, r, 10, 5, 2.5);
        }
        // Signed zeros, classic half-cent cases, tiny and huge values, and values beyond 10^12
        // where cents run out of precision.
        uc << 0.0 << -0.0 << 0.005 << -0.005 << 0.015 << 1.005 << 2.675 << 1e-300 << 5e-3 << 4.9999999999999996e-3
           << 999999999999.995 << 1e12 << -1e12 << 1e13 + 0.005 << 1.7e308 << -1.7e308 << 123456.785
           << 0.045 << 1.115 << 8.345 << 0.285 << 1e15 / 3;
        QTest::newRow("rastgele") << rastgele;
        QTest::newRow("yarim kuruslar") << yarim;
        QTest::newRow("fiyatlar") << fiyat;
        QTest::newRow("uclar") << uc;
    }

    void yuvarla2PaylasilanlaAyni()
    {
        QFETCH(QList<double>, degerler);
        for (double v : degerler) {
            const double hizli = pelsrv::yuvarla2(v);
            const double eski = pel::roundHalfAway(v, 2);
            // Bit patterns are compared, so 0.0 against -0.0 also counts as a difference.
            if (std::bit_cast<quint64>(hizli) != std::bit_cast<quint64>(eski))
                QFAIL(qPrintable(QStringLiteral("%1: %2 yerine %3")
                                     .arg(v, 0, 'g', 17)
                                     .arg(eski, 0, 'g', 17)
                                     .arg(hizli, 0, 'g', 17)));
        }
    }
};

// Builds the test runner that executes the slots in declaration order.
QTEST_MAIN(TestArama)
#include "test_arama.moc"
