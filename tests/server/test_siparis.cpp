// The basket and order road over the wire, the balance changes, who may do
// what, the search, bad requests and the web port.

#include "sunucudestek.h"

#include "server/metotlar.h"

#include <QImage>
#include <map>
#include <QSet>
#include <QSqlQuery>

using pel::wire::ListBuilder;
using pel::wire::ListReader;

namespace {

// Builds the SepetEkle2 argument list in the order the server reads it, and returns the first
// result as an integer; every test here expects 1 for a stored line. The slot after k.Sirano()
// carries a basket line number, which is 0 when adding; SepetGuncelle2 puts the line to change
// there. A customer's fiyat is not kept: the server prices the line itself. A representative's
// fiyat and the 3.0 come back as BIRIMFIYAT and INDIRIMORANI2.
qint32 sepeteEkle(pelsrv::HttpIstemci& c, const TSonucBilgisi& k, qint32 carino, qint32 stokno,
                  double miktar, double fiyat = 100.0)
{
    ListBuilder p;
    p.add(k).add(carino).add(stokno).add(u"").add(u"").add(miktar).add(18.0).add(fiyat).add(12.0);
    p.add(k.Sirano()).add(qint32(0)).add(3.0).add(0.0).add(0.0);
    return test::cagir(c, QStringLiteral("SepetEkle2"), p, 1)[0].toInt32();
}

// Only the first result of the call is read, and it is decoded as a table.
pel::TableData tablo(pelsrv::HttpIstemci& c, const QString& metot, const ListBuilder& p)
{
    return pel::wire::readTable(test::cagir(c, metot, p, 1)[0]);
}

// Shorthand for list methods that take one integer; most calls pass 1, the customer number these
// tests use for the demo customer.
pel::TableData tek(pelsrv::HttpIstemci& c, const char* metot, qint32 v)
{
    ListBuilder p;
    p.add(v);
    return tablo(c, QString::fromLatin1(metot), p);
}

pel::TableData iki(pelsrv::HttpIstemci& c, const char* metot, qint32 a, qint32 b)
{
    ListBuilder p;
    p.add(a).add(b);
    return tablo(c, QString::fromLatin1(metot), p);
}

// Collects one column as integers in the row order the server returned. Several checks compare
// whole lists, so that order matters.
QList<qint64> sutunDegerleri(const pel::TableData& t, const char* ad)
{
    QList<qint64> l;
    const int c = test::sutun(t, ad);
    for (int r = 0; r < t.rowCount(); ++r)
        l << t.intAt(r, c);
    return l;
}

// Sets the SEC flag of the basket line whose SIRANO is given; 1 ticks it. The call must answer
// with no result values at all.
void sec(pelsrv::HttpIstemci& c, qint64 sirano, int secim)
{
    ListBuilder p;
    p.add(qint32(sirano)).add(qint32(secim));
    QCOMPARE(test::cagir(c, QStringLiteral("SepetSecimGuncelle"), p, 0).size(), 0);
}

// kargo and firma default to 1 and 2, a pair the server accepts. The line break and the Turkish
// letters in the note are compared byte for byte in the order footer, so the text must come back
// unchanged.
bool siparisKaydet(pelsrv::HttpIstemci& c, const TSonucBilgisi& k, qint32 kargo = 1, qint32 firma = 2)
{
    ListBuilder p;
    p.add(k).add(k.CARINO()).add(qint32(2)).add(kargo).add(u"Acil gönderiniz.\r\nTeşekkürler");
    p.add(k.Sirano()).add(firma);
    return test::cagir(c, QStringLiteral("SiparisKaydet"), p, 1)[0].toBool();
}

// The call is refused with an error answer.
void reddedilir(pelsrv::HttpIstemci& c, const QString& metot, const ListBuilder& p)
{
    // Calls the client directly with the encoded body instead of going through test::cagir, so the
    // HTTP status can be checked first. Decoding must then raise pel::Error.
    const pelsrv::Cevap r = c.cagir(metot, p.parametersBody());
    QVERIFY2(r.durum != 200, qPrintable(metot));
    QVERIFY_THROWS_EXCEPTION(pel::Error, pel::wire::decodeResult(r.durum, r.govde, 0));
}

// Tests share one store, so each basket test empties the basket first. This keeps lines left by
// earlier tests out of its row counts.
void sepetiBosalt(pelsrv::HttpIstemci& c, const TSonucBilgisi& k)
{
    ListBuilder p;
    p.add(k);
    QCOMPARE(test::cagir(c, QStringLiteral("SepetHepsiniSil"), p, 1)[0].toInt32(), 1);
}

} // namespace

// One server runs for the whole test case. Data written by one test, such as orders or changed
// balances, is still there for the tests after it, which run in declaration order.
class TestSiparis : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSunucusu> m_s;
    std::unique_ptr<pelsrv::HttpIstemci> m_c; // the customer's session
    // Extra signed-in sessions keyed by device ID, made on first use by ic().
    std::map<QString, std::unique_ptr<pelsrv::HttpIstemci>> m_oturumlar;
    // Identities looked up once in initTestCase; tests take copies of them and change fields such
    // as CARINO.
    TSonucBilgisi m_musteri, m_temsilci, m_temsilci2, m_kisitli, m_pasif;

    // A client signed in as the device of `k`.
    pelsrv::HttpIstemci& ic(const TSonucBilgisi& k)
    {
        // operator[] inserts an empty pointer for a new device ID, so the session is made and
        // signed in once per device. A copy of an identity with a different CARINO reuses its
        // device's session.
        auto& c = m_oturumlar[k.BILGISAYARID()];
        if (!c) {
            c = m_s->istemci();
            test::oturumAc(*c, k.BILGISAYARID());
        }
        return *c;
    }

private Q_SLOTS:
    // Only the customer device signs in here. The other identities are just looked up through that
    // session, and only three of them are checked to exist.
    void initTestCase()
    {
        m_s = std::make_unique<test::TestSunucusu>();
        m_c = m_s->istemci();
        test::oturumAc(*m_c, QStringLiteral("DEMO-MUSTERI"));
        m_musteri = test::kimlikAl(*m_c, QStringLiteral("DEMO-MUSTERI"));
        m_temsilci = test::kimlikAl(*m_c, QStringLiteral("DEMO-TEMSILCI"));
        m_temsilci2 = test::kimlikAl(*m_c, QStringLiteral("DEMO-TEMSILCI2"));
        m_kisitli = test::kimlikAl(*m_c, QStringLiteral("DEMO-KISITLI"));
        m_pasif = test::kimlikAl(*m_c, QStringLiteral("DEMO-PASIF"));
        QVERIFY(m_musteri.Varmi() && m_temsilci.Varmi() && m_pasif.Varmi());
    }
    void cleanupTestCase()
    {
        // Clients are released before the server that made them.
        m_oturumlar.clear();
        m_c.reset();
        m_s.reset();
    }

    // Three lines go into the basket and the first and third are ticked. The order saved next must
    // hold only those two, and the second must stay behind.
    void ikiSatirSeciliSiparisYalnizcaOnlariAlir()
    {
        auto& c = *m_c;
        sepetiBosalt(c, m_musteri);
        // The order IDs known before saving; the new order is later found as the one ID not in
        // this list.
        const QList<qint64> oncekiSiparisler = sutunDegerleri(tek(c, "OncekiSiparisler", 1), "IDNO");
        QCOMPARE(sepeteEkle(c, m_musteri, 1, 11, 2), 1);
        QCOMPARE(sepeteEkle(c, m_musteri, 1, 22, 3), 1);
        QCOMPARE(sepeteEkle(c, m_musteri, 1, 33, 4), 1);
        const pel::TableData sepet = tek(c, "SepetVer2", 1);
        QCOMPARE(sepet.rowCount(), 3);
        // SIRANO values in basket order, so satirlar[0] and satirlar[2] are the lines for items 11
        // and 33.
        const QList<qint64> satirlar = sutunDegerleri(sepet, "SIRANO");
        QCOMPARE(sutunDegerleri(sepet, "STOKNO"), (QList<qint64>{11, 22, 33}));
        QCOMPARE(sutunDegerleri(sepet, "SEC"), (QList<qint64>{0, 0, 0}));
        sec(c, satirlar[0], 1);
        sec(c, satirlar[2], 1);
        QVERIFY(siparisKaydet(c, m_musteri));

        // The one new order holds exactly the two ticked lines.
        QList<qint64> yeni = sutunDegerleri(tek(c, "OncekiSiparisler", 1), "IDNO");
        // Once the known IDs are removed, exactly one ID must be left. More than one would mean
        // saving made several orders.
        for (qint64 e : oncekiSiparisler)
            yeni.removeAll(e);
        QCOMPARE(yeni.size(), 1);
        const qint32 idno = qint32(yeni.first());
        // The order's lines keep the SIRANO values they had in the basket, which ties each order
        // line to its basket line.
        const pel::TableData satir = iki(c, "SiparisAyrintisi2", 1, idno);
        QCOMPARE(sutunDegerleri(satir, "STOKNO"), (QList<qint64>{11, 33}));
        QCOMPARE(sutunDegerleri(satir, "SIRANO"), (QList<qint64>{satirlar[0], satirlar[2]}));
        const int miktar = test::sutun(satir, "MIKTAR");
        QCOMPARE(satir.realAt(0, miktar), 2.0);
        QCOMPARE(satir.realAt(1, miktar), 4.0);

        // Its lines are open balances in full.
        const pel::TableData bakiye = tek(c, "BakiyelerVer2", 1);
        const int sip = test::sutun(bakiye, "SIPARISNO"), kalan = test::sutun(bakiye, "KALAN");
        QList<qint64> bakiyeStok;
        for (int r = 0; r < bakiye.rowCount(); ++r)
            if (bakiye.intAt(r, sip) == idno) {
                bakiyeStok << bakiye.intAt(r, test::sutun(bakiye, "STOKNO"));
                QCOMPARE(bakiye.realAt(r, kalan), bakiye.realAt(r, test::sutun(bakiye, "MIKTAR")));
            }
        QCOMPARE(bakiyeStok, (QList<qint64>{11, 33}));

        // The unticked line stays in the basket.
        const pel::TableData kalanSepet = tek(c, "SepetVer2", 1);
        QCOMPARE(sutunDegerleri(kalanSepet, "SIRANO"), (QList<qint64>{satirlar[1]}));

        // The footer tells how the order travels.
        ListBuilder p;
        // The footer reports the default kargo 1 and firma 2 as these names. Veren shows the order
        // came from the customer's device.
        p.add(qint32(0)).add(idno);
        const auto dip = pel::wire::readObject<TSiparisDipAyrinti>(
            test::cagir(c, QStringLiteral("SiparisAytintisiDip"), p, 1)[0]);
        QCOMPARE(dip->Durumu(), QStringLiteral("Alındı"));
        QCOMPARE(dip->Kargo(), QStringLiteral("Aras Kargo"));
        QCOMPARE(dip->TeslimCinsi(), QStringLiteral("Adrese Teslim"));
        QCOMPARE(dip->SizinMesaj(), QStringLiteral("Acil gönderiniz.\r\nTeşekkürler"));
        QCOMPARE(dip->Veren(), QStringLiteral("MUSTERI"));
    }

    // Each row must make SiparisKaydet return false: nothing ticked, a firm that belongs to no
    // such cargo type, or a firm number that does not exist.
    void basarisizSiparisHicbirSeyDegistirmez_data()
    {
        QTest::addColumn<bool>("secili");
        QTest::addColumn<int>("kargo");
        QTest::addColumn<int>("firma");
        QTest::newRow("hiç seçili satır yok") << false << 1 << 1;
        QTest::newRow("kargo türüne ait olmayan firma") << true << 1 << 6;
        QTest::newRow("olmayan firma") << true << 2 << 99;
    }
    // A refused order must leave no trace: the order count, the basket's SIRANO list and the first
    // line's tick are all compared with their values before the call.
    void basarisizSiparisHicbirSeyDegistirmez()
    {
        QFETCH(bool, secili);
        QFETCH(int, kargo);
        QFETCH(int, firma);
        auto& c = *m_c;
        sepetiBosalt(c, m_musteri);
        QCOMPARE(sepeteEkle(c, m_musteri, 1, 44, 1), 1);
        QCOMPARE(sepeteEkle(c, m_musteri, 1, 55, 1), 1);
        const pel::TableData once = tek(c, "SepetVer2", 1);
        if (secili)
            sec(c, once.intAt(0, test::sutun(once, "SIRANO")), 1);
        const int siparisSayisi = tek(c, "OncekiSiparisler", 1).rowCount();
        QVERIFY(!siparisKaydet(c, m_musteri, kargo, firma));
        QCOMPARE(tek(c, "OncekiSiparisler", 1).rowCount(), siparisSayisi);
        const pel::TableData sonra = tek(c, "SepetVer2", 1);
        QCOMPARE(sutunDegerleri(sonra, "SIRANO"), sutunDegerleri(once, "SIRANO"));
        QCOMPARE(sutunDegerleri(sonra, "SEC").first(), qint64(secili ? 1 : 0));
    }

    // Each row pairs a device with a customer number it may not touch. These cover an unregistered
    // device, another customer's basket, a passive user, a customer of another representative, and
    // a customer number that does not exist.
    void yetkisizSepetIslemleriReddedilir_data()
    {
        QTest::addColumn<QString>("cihaz");
        QTest::addColumn<int>("carino");
        QTest::newRow("kayıtsız bilgisayar") << QStringLiteral("BILINMEYEN-PC") << 1;
        QTest::newRow("başka müşterinin sepeti") << QStringLiteral("DEMO-KISITLI") << 1;
        QTest::newRow("pasif kullanıcı") << QStringLiteral("DEMO-PASIF") << 4;
        QTest::newRow("temsilcinin olmayan müşterisi") << QStringLiteral("DEMO-TEMSILCI") << 2;
        QTest::newRow("olmayan cari") << QStringLiteral("DEMO-TEMSILCI2") << 999;
    }
    // Each row uses a new client. It signs in only when the device is known and AKTIF is 1, so the
    // unknown and passive devices call without a session.
    void yetkisizSepetIslemleriReddedilir()
    {
        QFETCH(QString, cihaz);
        QFETCH(int, carino);
        auto c = m_s->istemci();
        TSonucBilgisi k = test::kimlikAl(*c, cihaz);
        if (k.Varmi() && k.AKTIF() == 1)
            test::oturumAc(*c, cihaz);
        // The identity is rewritten to claim the target basket, so the server has to refuse on its
        // own checks and not on a mismatch within the request.
        k.SetBILGISAYARID(cihaz);
        k.SetCARINO(carino);
        // Counts the basket rows straight from the database, or returns -1 if the query fails.
        // Both refused calls must leave the count where it was.
        auto satirlar = [&] {
            QSqlQuery q(m_s->magaza().db());
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = ?"));
            q.addBindValue(carino);
            return q.exec() && q.next() ? q.value(0).toInt() : -1;
        };
        const int once = satirlar();
        ListBuilder e;
        e.add(k).add(qint32(carino)).add(qint32(7)).add(u"").add(u"").add(1.0).add(18.0).add(100.0).add(12.0);
        e.add(k.Sirano()).add(qint32(0)).add(3.0).add(0.0).add(0.0);
        reddedilir(*c, QStringLiteral("SepetEkle2"), e);
        QCOMPARE(satirlar(), once);
        ListBuilder p;
        p.add(k);
        reddedilir(*c, QStringLiteral("SepetHepsiniSil"), p);
        QCOMPARE(satirlar(), once);
        m_s->magaza().baglantiKapat();
    }

    // The customer sends a price of 0.01, yet the basket line must carry the price, first discount
    // and net price that StokAraGetir shows for the same item.
    void musteriSunucununFiyatiylaTemsilciKendiFiyatiylaEkler()
    {
        auto& c = *m_c;
        sepetiBosalt(c, m_musteri);
        QCOMPARE(sepeteEkle(c, m_musteri, 1, 14, 1, 0.01), 1);
        ListBuilder ara;
        ara.add(test::barkod(14)).add(m_musteri);
        const pel::TableData stok = tablo(c, QStringLiteral("StokAraGetir"), ara);
        QCOMPARE(stok.rowCount(), 1);
        const pel::TableData sepet = tek(c, "SepetVer2", 1);
        QCOMPARE(sepet.realAt(0, test::sutun(sepet, "BIRIMFIYAT")), stok.realAt(0, test::sutun(stok, "FIYAT")));
        QCOMPARE(sepet.realAt(0, test::sutun(sepet, "INDIRIMORANI1")), stok.realAt(0, test::sutun(stok, "IND1")));
        QCOMPARE(sepet.realAt(0, test::sutun(sepet, "NETBIRIMFIYAT")), stok.realAt(0, test::sutun(stok, "NETFIYAT")));

        // A representative acting for customer 6 keeps their own price of 123.45. TUTAR is then 2
        // × 123.45 = 246.9, and the line records TEMSILCI as its source.
        TSonucBilgisi t = m_temsilci;
        t.SetCARINO(6); // a customer of the first representative
        auto& tc = ic(t);
        sepetiBosalt(tc, t);
        QCOMPARE(sepeteEkle(tc, t, 6, 14, 2, 123.45), 1);
        const pel::TableData ts = tek(tc, "SepetVer2", 6);
        QCOMPARE(ts.rowCount(), 1);
        QCOMPARE(ts.realAt(0, test::sutun(ts, "BIRIMFIYAT")), 123.45);
        QCOMPARE(ts.realAt(0, test::sutun(ts, "INDIRIMORANI2")), 3.0);
        QCOMPARE(ts.realAt(0, test::sutun(ts, "TUTAR")), 246.9);
        QCOMPARE(ts.textAt(0, test::sutun(ts, "VEREN")).toString(), QStringLiteral("TEMSILCI"));
    }

    void sepetSatiriDegisirVeSilinir()
    {
        auto& c = *m_c;
        sepetiBosalt(c, m_musteri);
        QCOMPARE(sepeteEkle(c, m_musteri, 1, 15, 2), 1);
        // The first column of the only basket row is used as the line number.
        const qint64 no = tek(c, "SepetVer2", 1).intAt(0, 0);
        ListBuilder g;
        // The update names the line by its number in the slot that holds 0 when adding. It passes
        // 0 as the stock number and sets the quantity to 5.
        g.add(m_musteri).add(qint32(1)).add(qint32(0)).add(u"").add(u"").add(5.0).add(18.0).add(1.0).add(0.0);
        g.add(m_musteri.Sirano()).add(qint32(no)).add(0.0).add(0.0).add(0.0);
        QCOMPARE(test::cagir(c, QStringLiteral("SepetGuncelle2"), g, 1)[0].toInt32(), 1);
        const pel::TableData t = tek(c, "SepetVer2", 1);
        QCOMPARE(t.realAt(0, test::sutun(t, "MIKTAR")), 5.0);
        ListBuilder sil;
        sil.add(m_kisitli).add(qint32(no)).add(u"x");
        // The restricted device may not delete the customer's line. Only the owner's delete
        // returns 1 and empties the basket.
        reddedilir(ic(m_kisitli), QStringLiteral("SepetSatirSil"), sil);
        ListBuilder sil2;
        sil2.add(m_musteri).add(qint32(no)).add(u"x");
        QCOMPARE(test::cagir(c, QStringLiteral("SepetSatirSil"), sil2, 1)[0].toInt32(), 1);
        QCOMPARE(tek(c, "SepetVer2", 1).rowCount(), 0);
    }

    // Takes the first three balance rows of customer 1, a, b and d. It changes them as the second
    // representative acting for that customer, then reads the balances again.
    void bakiyeIslemleriSonrakiOkumalariDegistirir()
    {
        auto& c = *m_c;
        const pel::TableData once = tek(c, "BakiyelerVer2", 1);
        QVERIFY(once.rowCount() >= 3);
        const int sh = test::sutun(once, "STOKHAR_NO");
        const qint32 a = qint32(once.intAt(0, sh)), b = qint32(once.intAt(1, sh)), d = qint32(once.intAt(2, sh));
        TSonucBilgisi k = m_temsilci2;
        k.SetCARINO(1);
        // Every change sends the quantity n twice with an empty note. A price change also sends a
        // unit price of 77.7 and a rate of 150.
        auto islem = [&](const char* metot, const TSonucBilgisi& kim, qint32 satir, double n, bool fiyat) {
            ListBuilder p;
            p.add(kim).add(qint32(0)).add(qint32(0)).add(satir).add(n).add(n).add(u"");
            if (fiyat)
                p.add(77.7).add(150.0);
            return test::cagir(ic(kim), QString::fromLatin1(metot), p, 1)[0].toInt32();
        };
        // Setting a to 1 leaves KALAN at 1.0. Editing b with 0 removes b from the list, which is
        // why one row fewer comes back.
        QCOMPARE(islem("BakiyeDegistir", k, a, 1, false), 1);
        QCOMPARE(islem("BakiyeDuzenle", k, b, 0, false), 1);
        QCOMPARE(islem("BakiyeFiyatDegistir", m_musteri, d, 0, true), 0); // no price rights
        QCOMPARE(islem("BakiyeFiyatDegistir", k, d, 0, true), 1);
        // A negative quantity is refused with 0, and a keeps the 1 set above.
        QCOMPARE(islem("BakiyeDegistir", k, a, -2, false), 0);
        const pel::TableData sonra = tek(c, "BakiyelerVer2", 1);
        QList<qint64> nolar = sutunDegerleri(sonra, "STOKHAR_NO");
        QVERIFY(nolar.contains(a));
        QVERIFY(!nolar.contains(b));
        const int ra = int(nolar.indexOf(a)), rd = int(nolar.indexOf(d));
        QCOMPARE(sonra.realAt(ra, test::sutun(sonra, "KALAN")), 1.0);
        QCOMPARE(sonra.realAt(rd, test::sutun(sonra, "BIRIMFIYAT")), 77.7);
        QCOMPARE(sonra.realAt(rd, test::sutun(sonra, "INDIRIMORANI1")), 100.0); // rate capped
        QCOMPARE(sonra.rowCount(), once.rowCount() - 1);
    }

    // Each row searches with plain, lower-case or Turkish spelling, or with a barcode. Every row
    // found must contain the expected text in the named column, so the search must match with and
    // without Turkish letters.
    void aramaTurkceHarfleriKatlar_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QString>("sutun");
        QTest::addColumn<QString>("icermeli");
        QTest::newRow("YAG bulur YAĞ") << QStringLiteral("YAG FILTRESI") << QStringLiteral("ADI") << QStringLiteral("YAĞ FİLTRESİ");
        QTest::newRow("küçük harf ve ğ") << QStringLiteral("yağ filtresi") << QStringLiteral("ADI") << QStringLiteral("YAĞ FİLTRESİ");
        QTest::newRow("ı ve ş") << QStringLiteral("şarj dinamosu") << QStringLiteral("ADI") << QStringLiteral("ŞARJ DİNAMOSU");
        QTest::newRow("barkod") << test::barkod(90) << QStringLiteral("BARKOD") << test::barkod(90);
    }
    void aramaTurkceHarfleriKatlar()
    {
        QFETCH(QString, aranan);
        QFETCH(QString, sutun);
        QFETCH(QString, icermeli);
        ListBuilder p;
        p.add(aranan).add(m_musteri);
        const pel::TableData t = tablo(*m_c, QStringLiteral("StokAraGetir"), p);
        QVERIFY(t.rowCount() > 0);
        const int col = t.fieldIndex(sutun);
        for (int r = 0; r < t.rowCount(); ++r)
            QVERIFY2(t.textAt(r, col).toString().contains(icermeli), qPrintable(t.textAt(r, col).toString()));
    }

    // Looks the item up again by each of its other codes, written in lower case. Each search must
    // still return the item's number among its STOK_STOKNO values.
    void aramaKodlarlaBulur()
    {
        // Take an item's codes and look it up by each of them.
        ListBuilder p;
        p.add(test::barkod(12)).add(m_musteri);
        const pel::TableData t = tablo(*m_c, QStringLiteral("StokAraGetir"), p);
        QCOMPARE(t.rowCount(), 1);
        const qint64 no = t.intAt(0, 0);
        for (const char* kolon : {"OEM1", "OEMNO", "FINISHKOD", "URETICIKODU"}) {
            const QString kod = t.textAt(0, test::sutun(t, kolon)).toString();
            ListBuilder q;
            q.add(kod.toLower()).add(m_musteri);
            const pel::TableData s = tablo(*m_c, QStringLiteral("StokAraGetir"), q);
            QVERIFY2(sutunDegerleri(s, "STOK_STOKNO").contains(no), kolon);
        }
        ListBuilder bos;
        // A search text of only spaces must find nothing rather than everything.
        bos.add(u"   ").add(m_musteri);
        QCOMPARE(tablo(*m_c, QStringLiteral("StokAraGetir"), bos).rowCount(), 0);
    }

    // A return is negative in its quantity and in all its amounts, its unit
    // prices stay positive; deliveries are positive throughout.
    void stokHareketleriIadeleriEksiGosterir()
    {
        // Picks one customer and item that have invoice lines both with alacak above zero and with
        // alacak at or below zero, so both kinds of movement appear.
        QSqlQuery q(m_s->magaza().db());
        QVERIFY(q.exec(QStringLiteral(
            "SELECT e.carino, f.stokno FROM faturasatirlari f JOIN ekstre e ON e.idno = f.idno "
            "GROUP BY e.carino, f.stokno HAVING SUM(CASE WHEN e.alacak > 0 THEN 1 ELSE 0 END) > 0 AND SUM(CASE WHEN e.alacak <= 0 THEN 1 ELSE 0 END) > 0 LIMIT 1")));
        QVERIFY2(q.next(), "the demo store has an item both delivered and returned");
        const pel::TableData t = iki(ic(m_temsilci2), "StokHareketVer", q.value(0).toInt(), q.value(1).toInt());
        m_s->magaza().baglantiKapat();
        int iadeler = 0, teslimler = 0;
        for (int r = 0; r < t.rowCount(); ++r) {
            const auto deger = [&](const char* ad) { return t.numberAt(r, test::sutun(t, ad)); };
            // The sign of MIKTAR sets the expected sign of every amount. For example, MIKTAR -2
            // gives isaret -1, and TLTUTAR -200 passes as -1 × -200 ≥ 0.
            const double isaret = deger("MIKTAR") < 0 ? -1 : 1;
            (isaret < 0 ? iadeler : teslimler)++;
            for (const char* tutar : {"TLVERGI", "TLTUTAR", "TOPLAMINDIRIM", "NETTLTUTAR", "KDVDAHILTUTAR"})
                QVERIFY2(isaret * deger(tutar) >= 0, tutar);
            // Amounts may be zero, except NETTLTUTAR, and unit prices must be above zero whatever
            // the sign of the line.
            QVERIFY(deger("NETTLTUTAR") != 0);
            for (const char* fiyat : {"TLBIRIMFIYAT", "NETBIRIMFIYAT", "KDVDAHILBIRIMFIYAT"})
                QVERIFY2(deger(fiyat) > 0, fiyat);
        }
        // Both kinds must have been seen, so the sign checks ran on returns and on deliveries.
        QVERIFY(iadeler > 0 && teslimler > 0);
    }

    // The same campaign item is searched by a device without campaigns and by the customer. Only
    // the customer sees K as 1, a campaign price above zero, and FIYAT equal to that campaign
    // price.
    void kampanyasizMusteriKampanyaFiyatiGormez()
    {
        const TSonucBilgisi k = test::kimlikAl(*m_c, QStringLiteral("DEMO-KAMPANYASIZ"));
        ListBuilder p;
        p.add(test::barkod(13)).add(k); // item 13 is a campaign item
        const pel::TableData t = tablo(ic(k), QStringLiteral("StokAraGetir"), p);
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.intAt(0, test::sutun(t, "K")), 0);
        QCOMPARE(t.realAt(0, test::sutun(t, "KAMPFIYAT")), 0.0);
        ListBuilder q;
        q.add(test::barkod(13)).add(m_musteri);
        const pel::TableData m = tablo(*m_c, QStringLiteral("StokAraGetir"), q);
        QCOMPARE(m.intAt(0, test::sutun(m, "K")), 1);
        QVERIFY(m.realAt(0, test::sutun(m, "KAMPFIYAT")) > 0);
        QCOMPARE(m.realAt(0, test::sutun(m, "FIYAT")), m.realAt(0, test::sutun(m, "KAMPFIYAT")));
    }

    void bilinmeyenCihazKayitsizDoner()
    {
        // The release version set here comes back in Version even for a device that is not
        // registered and for a passive one. The value is then set to 1 again.
        m_s->magaza().yayinSurumuYaz(3);
        const TSonucBilgisi k = test::kimlikAl(*m_c, QStringLiteral("YOK-BOYLE-PC"));
        QVERIFY(!k.Varmi());
        QCOMPARE(k.Version(), 3);
        const TSonucBilgisi p = test::kimlikAl(*m_c, QStringLiteral("DEMO-PASIF"));
        QVERIFY(p.Varmi());
        QCOMPARE(p.AKTIF(), 0);
        QCOMPARE(p.Version(), 3);
        m_s->magaza().yayinSurumuYaz(1);
        const TSonucBilgisi t = test::kimlikAl(*m_c, QStringLiteral("DEMO-TEMSILCI2"));
        // A representative's identity carries CARINO 0, which is why other tests set CARINO on a
        // copy before acting for a customer.
        QCOMPARE(t.MusteriTipi(), 2);
        QCOMPARE(t.SaticiAdi(), QStringLiteral("MEHMET KAYA"));
        QCOMPARE(t.CARINO(), 0);
    }

    // Broken bodies and calls cover bad JSON, a missing parameter list, too few or too many
    // parameters, a wrong type, null or a foreign object in place of an identity, an unknown
    // method, SQL-like text and a body of 9 × 1024 × 1024 = 9,437,184 bytes of padding.
    void bozukIstekHataCevabiAlir_data()
    {
        QTest::addColumn<QString>("metot");
        QTest::addColumn<QByteArray>("govde");
        QTest::newRow("JSON değil") << QStringLiteral("SepetVer2") << QByteArray("{\"_parameters\":[1");
        QTest::newRow("parametre yok") << QStringLiteral("SepetVer2") << QByteArray("{}");
        QTest::newRow("eksik parametre") << QStringLiteral("KargolarVer") << QByteArray("{\"_parameters\":[]}");
        QTest::newRow("fazla parametre") << QStringLiteral("TeslimVer") << QByteArray("{\"_parameters\":[1]}");
        QTest::newRow("yanlış tür") << QStringLiteral("SepetVer2") << QByteArray("{\"_parameters\":[\"bir\"]}");
        QTest::newRow("kimlik yerine null") << QStringLiteral("BalonGetir") << QByteArray("{\"_parameters\":[null]}");
        QTest::newRow("yanlış nesne tipi") << QStringLiteral("BalonGetir")
                                           << QByteArray("{\"_parameters\":[{\"type\":\"x.Y\",\"id\":1,\"fields\":{}}]}");
        QTest::newRow("bilinmeyen metot") << QStringLiteral("DropTable") << QByteArray("{\"_parameters\":[]}");
        QTest::newRow("SQL benzeri metin") << QStringLiteral("CariDurumVer")
                                           << QByteArray("{\"_parameters\":[\"1; DROP TABLE stoklar\"]}");
        QTest::newRow("çok büyük gövde") << QStringLiteral("KayanYaziGetir")
                                         << (QByteArray("{\"_parameters\":[\"") + QByteArray(9 * 1024 * 1024, 'a') + "\"]}");
    }
    // Each bad request must get a non-200 answer that decodes to a pel::Error of kind
    // kSunucuHatasi with some message text.
    void bozukIstekHataCevabiAlir()
    {
        QFETCH(QString, metot);
        QFETCH(QByteArray, govde);
        const pelsrv::Cevap r = m_c->cagir(metot, govde);
        QVERIFY(r.durum != 200);
        try {
            pel::wire::decodeResult(r.durum, r.govde, 0);
            QFAIL("hata beklenirken sonuç geldi");
        } catch (const pel::Error& e) {
            QCOMPARE(e.kind(), pel::wire::kSunucuHatasi);
            QVERIFY(!e.text().isEmpty());
        }
        // The store keeps working.
        auto c = m_s->istemci();
        test::oturumAc(*c, QStringLiteral("DEMO-MUSTERI"));
        QVERIFY(tek(*c, "CariEkstreVer", 1).rowCount() > 0);
        ListBuilder p;
        p.add(u"fren").add(m_musteri);
        QVERIFY(tablo(*c, QStringLiteral("StokAraGetir"), p).rowCount() > 0);
    }

    void webPortu()
    {
        // The web port is reached through its own client with plain GET and POST requests.
        auto w = m_s->webIstemci();
        pelsrv::Cevap r = w->get(QStringLiteral("/ip"));
        QCOMPARE(r.durum, 200);
        // The test client connects over loopback, so /ip echoes 127.0.0.1.
        QCOMPARE(r.govde, QByteArray("127.0.0.1"));

        r = w->get(QStringLiteral("/resimgoster.ashx?id=9"));
        QCOMPARE(r.durum, 200);
        QCOMPARE(w->sonIcerikTuru(), QByteArray("image/jpeg"));
        QImage img;
        QVERIFY(img.loadFromData(r.govde, "JPEG"));
        QCOMPARE(img.size(), QSize(320, 240));
        // Picture 10, a non-numeric ID and a missing ID all answer 404.
        QCOMPARE(w->get(QStringLiteral("/resimgoster.ashx?id=10")).durum, 404);
        QCOMPARE(w->get(QStringLiteral("/resimgoster.ashx?id=abc")).durum, 404);
        QCOMPARE(w->get(QStringLiteral("/resimgoster.ashx")).durum, 404);

        // The script tag in id must come back HTML-escaped on the form page and never as raw
        // markup.
        r = w->get(QStringLiteral("/formmailgonder.aspx?carino=0&kullanici=%20&id=%3Cscript%3EX"));
        QCOMPARE(r.durum, 200);
        QVERIFY(r.govde.contains("<form"));
        QVERIFY(r.govde.contains("&lt;script&gt;X"));
        QVERIFY(!r.govde.contains("<script>"));

        // The form fields are URL-encoded UTF-8 with + for a space. The reply and the istekler row
        // for PC-42 must both hold the decoded ÖZTÜRK OTO.
        r = w->post(QStringLiteral("/formmailgonder.aspx"),
                    QByteArray("id=PC-42&firmaadi=%C3%96ZT%C3%9CRK+OTO&yetkili=Ali&telefon=0212"),
                    "application/x-www-form-urlencoded");
        QCOMPARE(r.durum, 200);
        QVERIFY(QString::fromUtf8(r.govde).contains(QStringLiteral("ÖZTÜRK OTO")));
        QSqlQuery q(m_s->magaza().db());
        QVERIFY(q.exec(QStringLiteral("SELECT icerik FROM istekler WHERE bilgisayarid = 'PC-42'")));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toString().contains(QStringLiteral("ÖZTÜRK OTO")));
        // Releases the query's result before the next request.
        q.finish();
        // A form carrying only an ID is refused with 400.
        QCOMPARE(w->post(QStringLiteral("/formmailgonder.aspx"), QByteArray("id=PC-43"),
                         "application/x-www-form-urlencoded").durum, 400);

        r = w->get(QStringLiteral("/exe/PelmoraSetup.exe"));
        QCOMPARE(r.durum, 200);
        // The download must start with the DOS MZ mark and carry the PE signature at offset 0x40,
        // right after the 64-byte DOS header.
        QVERIFY(r.govde.startsWith("MZ"));
        QCOMPARE(r.govde.mid(0x40, 4), QByteArray("PE\0\0", 4));
    }
};

QTEST_MAIN(TestSiparis)
#include "test_siparis.moc"
