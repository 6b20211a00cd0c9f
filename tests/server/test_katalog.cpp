// Walks the whole server method catalogue over HTTP: every method answers
// with the kind, the columns and the objects the screens rely on.

#include "gereklisutunlar.h"
#include "sunucudestek.h"

#include "platform/datetime.h"
#include "remote/mobilstokunit.h"
#include "server/cagri.h"

#include <QDate>
#include <QSet>

#include <functional>
#include <map>

using pel::wire::ListBuilder;
using pel::wire::ListReader;
using test::Deger;
using test::Sonuc;

// Wraps one value as a one-element parameter list, the shape most catalogue methods take, for
// example a single customer number.
template <class V>
ListBuilder bir(V v)
{
    ListBuilder p;
    p.add(v);
    return p;
}

// initTestCase signs in two clients, reads real ids from the demo data and fills m_argumanlar. The
// data-driven metot test then calls each required method once with those arguments and checks its
// answer against the requirement's expected kind.
class TestKatalog : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSunucusu> m_sunucu;
    // Client signed in as DEMO-MUSTERI; metot uses it only for MobilCariBilgisiGetir.
    std::unique_ptr<pelsrv::HttpIstemci> m_musteriIstemci;
    // Client signed in as DEMO-TEMSILCI2; it makes every other call, including the lookups in
    // initTestCase and in tablo.
    std::unique_ptr<pelsrv::HttpIstemci> m_c;
    TSonucBilgisi m_musteri, m_temsilci, m_temsilci2;
    // Ids taken from the demo data in initTestCase; they stay 0 until then. The argument lambdas
    // read them through this when they run, not when they are built.
    qint32 m_siparisNo = 0, m_faturaNo = 0, m_tahsilatNo = 0, m_posNo = 0;
    // STOKHAR_NO of every BakiyelerVer2 row. The three Bakiye methods use entries 0, 1 and 2, so
    // initTestCase requires at least three.
    QList<qint32> m_bakiyeSatirlari;
    // Method name to a function that builds its arguments. Each function runs at call time in
    // metot, so values such as the basket's rows are read fresh for that test row.
    std::map<QString, std::function<ListBuilder()>> m_argumanlar;

    // Calls metot on the representative's client and decodes the first value of the answer as a
    // table.
    pel::TableData tablo(const QString& metot, const ListBuilder& p)
    {
        const ListReader r = test::cagir(*m_c, metot, p, 1);
        return pel::wire::readTable(r[0]);
    }

    void argumanlariKur()
    {
        // Today as a day count; RaporGetir uses it for both ends of its range, and the two Rapor
        // methods use it with a year before.
        const double bugun = pel::toDayCount(QDate::currentDate());
        // Registers a builder under its Latin-1 name; registering the same name again would
        // replace the earlier builder.
        auto a = [this](const char* ad, std::function<ListBuilder()> f) {
            m_argumanlar[QString::fromLatin1(ad)] = std::move(f);
        };
        // Reads customer 1's basket through SepetVer2 and returns the SIRANO of the last row (son)
        // or the first row. It returns 0 when the basket is empty.
        auto ilkSepetSatiri = [this](bool son) {
            ListBuilder p;
            p.add(qint32(1));
            const pel::TableData t = tablo(QStringLiteral("SepetVer2"), p);
            const int c = test::sutun(t, "SIRANO");
            return t.rowCount() ? qint32(t.intAt(son ? t.rowCount() - 1 : 0, c)) : 0;
        };
        a("BuyukGetir", [=] { return bir(QStringLiteral("DEMO-MUSTERI")); });
        a("StokAraGetir", [this] {
            ListBuilder p;
            p.add(QStringLiteral("fren balatası ön")).add(m_musteri);
            return p;
        });
        a("ResimVer5", [=] { return bir(qint32(9)); });
        a("StokHareketVer", [] {
            ListBuilder p;
            p.add(qint32(1)).add(qint32(9));
            return p;
        });
        a("SepetVer2", [=] { return bir(qint32(1)); });
        // Same argument shape as SepetGuncelle2. Here the third value is 9, where the update
        // passes 0, and the eleventh is 0, where the update passes an existing basket row number.
        a("SepetEkle2", [this] {
            ListBuilder p;
            p.add(m_musteri).add(qint32(1)).add(qint32(9)).add(u"").add(u"").add(2.0).add(18.0).add(100.0);
            p.add(10.0).add(m_musteri.Sirano()).add(qint32(0)).add(0.0).add(0.0).add(0.0);
            return p;
        });
        // The = capture copies ilkSepetSatiri, which still reaches the server through this.
        a("SepetGuncelle2", [=, this] {
            ListBuilder p;
            p.add(m_musteri).add(qint32(1)).add(qint32(0)).add(u"").add(u"").add(3.0).add(18.0).add(100.0);
            p.add(10.0).add(m_musteri.Sirano()).add(ilkSepetSatiri(true)).add(0.0).add(0.0).add(0.0);
            return p;
        });
        // Deletes the basket's last row at call time, passing a reason text.
        a("SepetSatirSil", [=, this] {
            ListBuilder p;
            p.add(m_musteri).add(ilkSepetSatiri(true)).add(u"silinen satır");
            return p;
        });
        // A copy of the representative's identity with CARINO 5. The clear therefore targets a
        // different customer than 1, the customer the other basket calls read and change.
        a("SepetHepsiniSil", [this] {
            TSonucBilgisi k = m_temsilci2;
            k.SetCARINO(5);
            return bir(k);
        });
        // The first basket row's SIRANO, followed by 1.
        a("SepetSecimGuncelle", [=] {
            ListBuilder p;
            p.add(ilkSepetSatiri(false)).add(qint32(1));
            return p;
        });
        a("SiparisKaydet", [this] {
            ListBuilder p;
            p.add(m_musteri).add(qint32(1)).add(qint32(1)).add(qint32(1)).add(u"Katalog denemesi");
            p.add(m_musteri.Sirano()).add(qint32(1));
            return p;
        });
        a("TeslimVer", [] { return ListBuilder(); });
        a("KargoVer", [] { return ListBuilder(); });
        a("KargolarVer", [=] { return bir(qint32(1)); });
        a("OncekiSiparisler", [=] { return bir(qint32(1)); });
        // Both order-detail methods use the first order found by OncekiSiparisler; they differ
        // only in the leading 0 or 1.
        a("SiparisAyrintisi2", [this] {
            ListBuilder p;
            p.add(qint32(1)).add(m_siparisNo);
            return p;
        });
        a("SiparisAytintisiDip", [this] {
            ListBuilder p;
            p.add(qint32(0)).add(m_siparisNo);
            return p;
        });
        a("CariEkstreVer", [=] { return bir(qint32(1)); });
        a("FaturaGetir", [this] {
            ListBuilder p;
            p.add(qint32(1)).add(m_faturaNo);
            return p;
        });
        a("FaturaAltGetir", [this] { return bir(m_faturaNo); });
        // Tahsilat and SanalposSiranoVer get the statement payment whose card-payment number came
        // back positive in initTestCase.
        a("Tahsilat", [this] { return bir(m_tahsilatNo); });
        a("SanalposSiranoVer", [this] { return bir(m_tahsilatNo); });
        a("SAnalPosPdfVer", [this] { return bir(m_posNo); });
        a("BakiyelerVer2", [=] { return bir(qint32(1)); });
        // Builds the arguments for the three balance methods on a copy of the representative with
        // CARINO 1. Row i selects a different balance line per method. fiyat adds two numbers, and
        // only BakiyeFiyatDegistir sets it.
        auto bakiye = [this](int i, bool fiyat) {
            TSonucBilgisi k = m_temsilci2;
            k.SetCARINO(1);
            ListBuilder p;
            p.add(k).add(qint32(0)).add(qint32(0)).add(m_bakiyeSatirlari.value(i)).add(2.0).add(1.0).add(u"");
            if (fiyat)
                p.add(95.5).add(5.0);
            return p;
        };
        a("BakiyeDuzenle", [=] { return bakiye(0, false); });
        a("BakiyeDegistir", [=] { return bakiye(1, false); });
        a("BakiyeFiyatDegistir", [=] { return bakiye(2, true); });
        a("YenilerVer2", [=] { return bir(qint32(1)); });
        a("KampanyaliVer2", [] {
            ListBuilder p;
            p.add(qint32(1)).add(qint32(0));
            return p;
        });
        a("BalonGetir", [this] { return bir(m_musteri); });
        a("AcilisEkranlarVer2", [] { return ListBuilder(); });
        a("KayanYaziGetir", [] { return ListBuilder(); });
        a("BannerResimVer", [] { return ListBuilder(); });
        a("BannerResimVer2", [] { return ListBuilder(); });
        a("BannerResimVer3", [] { return ListBuilder(); });
        a("AcilisReklamAdet", [] { return ListBuilder(); });
        a("AcilisREklamVer", [=] { return bir(qint32(0)); });
        a("CariVadeGunGecmismiBul", [=] { return bir(qint32(1)); });
        a("CariDurumVer", [=] { return bir(qint32(1)); });
        a("CariAra", [this] {
            ListBuilder p;
            p.add(m_temsilci).add(u"");
            return p;
        });
        a("SepetSayisi", [this] { return bir(m_temsilci); });
        a("TusSonuclariVer", [this] { return bir(m_temsilci); });
        a("CariSepetVer", [this] {
            ListBuilder p;
            p.add(m_temsilci2).add(qint32(1));
            return p;
        });
        // The day range for RaporGetir starts and ends today.
        a("RaporGetir", [=, this] {
            ListBuilder p;
            p.add(qint32(6)).add(qint32(6)).add(m_temsilci.Sirano()).add(qint32(1)).add(u"AHMET YILMAZ");
            p.add(bugun).add(bugun);
            return p;
        });
        a("TumSiparislerVer", [] {
            ListBuilder p;
            p.add(qint32(1)).add(qint32(0));
            return p;
        });
        // The range runs from 365 days ago to today; the best-seller report below uses the same
        // range.
        a("RaporAlinanSiparisler", [=, this] {
            ListBuilder p;
            p.add(m_temsilci2).add(bugun - 365).add(bugun);
            return p;
        });
        a("RaporEnCokSatilanStoklar", [=, this] {
            ListBuilder p;
            p.add(m_temsilci2).add(bugun - 365).add(bugun);
            return p;
        });
        // metot runs this call on m_musteriIstemci, the customer's own session, as the trailing
        // comment says.
        a("MobilCariBilgisiGetir", [] {
            ListBuilder p;
            p.add(qint32(0)).add(u"DEMO-MUSTERI"); // asked in the customer's own session
            return p;
        });
        // Sender code, subject and 14 numbered fields. The normal variant adds one more text that
        // holds a quoted part and a comma.
        auto mail = [](bool normal) {
            ListBuilder p;
            p.add(u"DEMO-TEMSILCI2").add(u"Şifre Değiştirme İsteği");
            for (int i = 0; i < 14; ++i)
                p.add(QStringLiteral("alan %1").arg(i));
            if (normal)
                p.add(u"\"satır 1\",satır2");
            return p;
        };
        a("MailGonserCari", [=] { return mail(false); });
        a("MailGonserCariNormal", [=] { return mail(true); });
    }

private Q_SLOTS:
    // The order matters: clients are created and signed in first, identities are read next, then
    // the demo ids. argumanlariKur runs last, once tablo has a working client.
    void initTestCase()
    {
        m_sunucu = std::make_unique<test::TestSunucusu>();
        m_c = m_sunucu->istemci();
        test::oturumAc(*m_c, QStringLiteral("DEMO-TEMSILCI2")); // a representative of all customers
        m_musteriIstemci = m_sunucu->istemci();
        test::oturumAc(*m_musteriIstemci, QStringLiteral("DEMO-MUSTERI"));
        // All three identities are looked up through the representative's client.
        m_musteri = test::kimlikAl(*m_c, QStringLiteral("DEMO-MUSTERI"));
        m_temsilci = test::kimlikAl(*m_c, QStringLiteral("DEMO-TEMSILCI"));
        m_temsilci2 = test::kimlikAl(*m_c, QStringLiteral("DEMO-TEMSILCI2"));
        QVERIFY(m_musteri.Varmi());
        // CARINO 1 matches the literal customer number 1 that many argument lists pass.
        QCOMPARE(m_musteri.CARINO(), 1);

        // This local named bir hides the helper template within this function.
        ListBuilder bir;
        bir.add(qint32(1));
        const pel::TableData o = tablo(QStringLiteral("OncekiSiparisler"), bir);
        QVERIFY(o.rowCount() > 0);
        // The first order row's IDNO becomes the order used by the detail methods.
        m_siparisNo = qint32(o.intAt(0, test::sutun(o, "IDNO")));

        // The first TURADI containing "Fatura" that does not start with "İade" gives the invoice,
        // so a return invoice is skipped. For each "Tahsilat" row SanalposSiranoVer is asked,
        // until one returns a positive card-payment number; that row gives both m_tahsilatNo and
        // m_posNo.
        const pel::TableData e = tablo(QStringLiteral("CariEkstreVer"), bir);
        const int tur = test::sutun(e, "TURADI"), id = test::sutun(e, "IDNO");
        for (int r = 0; r < e.rowCount(); ++r) {
            const QString t = e.textAt(r, tur).toString();
            if (!m_faturaNo && t.contains(QStringLiteral("Fatura")) && !t.startsWith(QStringLiteral("İade")))
                m_faturaNo = qint32(e.intAt(r, id));
            if (t == QStringLiteral("Tahsilat") && !m_posNo) {
                ListBuilder p;
                p.add(qint32(e.intAt(r, id)));
                const qint32 pos = test::cagir(*m_c, QStringLiteral("SanalposSiranoVer"), p, 1)[0].toInt32();
                if (pos > 0) {
                    m_tahsilatNo = qint32(e.intAt(r, id));
                    m_posNo = pos;
                }
            }
        }
        QVERIFY2(m_faturaNo > 0, "demo ekstresinde fatura yok");
        QVERIFY2(m_posNo > 0, "demo ekstresinde kartlı tahsilat yok");

        // Every open balance line of customer 1 is collected, in table order.
        const pel::TableData b = tablo(QStringLiteral("BakiyelerVer2"), bir);
        const int sh = test::sutun(b, "STOKHAR_NO");
        for (int r = 0; r < b.rowCount(); ++r)
            m_bakiyeSatirlari << qint32(b.intAt(r, sh));
        QVERIFY2(m_bakiyeSatirlari.size() >= 3, "demo müşterisinin açık bakiyesi az");
        argumanlariKur();
    }

    // Both clients are released before the server they talk to.
    void cleanupTestCase()
    {
        m_c.reset();
        m_musteriIstemci.reset();
        m_sunucu.reset();
    }

    // The set of served method names must equal the set of required ones, and there must be 50 of
    // them. A name repeated in either list collapses in QSet.
    void herMetotSunuluyor()
    {
        QSet<QString> beklenen;
        for (const auto& g : test::gereksinimler())
            beklenen << QString::fromLatin1(g.metot);
        const QStringList sunulan = pelsrv::metotAdlari();
        QCOMPARE(QSet<QString>(sunulan.begin(), sunulan.end()), beklenen);
        QCOMPARE(beklenen.size(), 50);
    }

    // One data row per requirement, named after its method and carrying its index into
    // test::gereksinimler.
    void metot_data()
    {
        QTest::addColumn<int>("sira");
        for (int i = 0; i < int(test::gereksinimler().size()); ++i)
            QTest::newRow(test::gereksinimler()[size_t(i)].metot) << i;
    }

    void metot()
    {
        QFETCH(int, sira);
        const test::MetotGereksinimi& g = test::gereksinimler()[size_t(sira)];
        const QString ad = QString::fromLatin1(g.metot);
        // Checked with count first, because operator[] below would insert an empty function for a
        // missing name.
        QVERIFY2(m_argumanlar.count(ad), "argüman tanımı yok");
        pelsrv::HttpIstemci& c = ad == QStringLiteral("MobilCariBilgisiGetir") ? *m_musteriIstemci : *m_c;
        // The call goes through HttpIstemci::cagir directly, so the HTTP status and body can be
        // checked before decoding.
        const pelsrv::Cevap cevap = c.cagir(ad, m_argumanlar[ad]().parametersBody());
        // On a status other than 200, the body is shown as the failure message.
        QVERIFY2(cevap.durum == 200, cevap.govde.constData());
        const ListReader r = pel::wire::decodeResult(cevap.durum, cevap.govde, 0);
        switch (g.sonuc) {
        case Sonuc::Yok:
            QCOMPARE(r.size(), 0);
            break;
        case Sonuc::Tamsayi:
            QCOMPARE(r.size(), 1);
            QVERIFY(r[0].isInteger());
            // AcilisReklamAdet must return 3, and every other integer method must return 1.
            // SepetSayisi and SanalposSiranoVer are compared with themselves, so any integer
            // passes for them.
            QCOMPARE(r[0].toInt32(), ad == QStringLiteral("AcilisReklamAdet") ? 3
                                     : ad == QStringLiteral("SepetSayisi") || ad == QStringLiteral("SanalposSiranoVer")
                                         ? r[0].toInt32()
                                         : 1);
            break;
        case Sonuc::Mantiksal:
            QCOMPARE(r.size(), 1);
            QCOMPARE(r[0].kind(), pel::wire::Kind::Bool);
            QVERIFY(r[0].toBool());
            break;
        case Sonuc::Metin:
            QCOMPARE(r.size(), 1);
            QVERIFY(r[0].isString());
            break;
        // A stream comes as its length followed by the bytes; the byte count must equal the
        // length. The prefix is checked against the JPEG, BMP, GIF or PDF signature, depending on
        // the method.
        case Sonuc::Akis: {
            QCOMPARE(r.size(), 2);
            const qint64 boy = r[0].toInt64();
            const QByteArray b = pel::wire::readStream(r[1]);
            QVERIFY(boy > 0);
            QCOMPARE(qint64(b.size()), boy);
            if (ad == QStringLiteral("ResimVer5"))
                QVERIFY(b.startsWith("\xFF\xD8"));
            else if (ad == QStringLiteral("BannerResimVer3"))
                QVERIFY(b.startsWith("BM"));
            else if (ad.startsWith(QStringLiteral("Banner")))
                QVERIFY(b.startsWith("GIF89a"));
            else
                QVERIFY(b.startsWith("%PDF"));
            break;
        }
        // The object must carry the required type name and id 1. Any type not matched by the
        // suffix checks below is read as TMobilCariBilgisi.
        case Sonuc::Nesne: {
            QCOMPARE(r.size(), 1);
            QVERIFY2(r[0].isObject(), "nesne yerine başka değer");
            QCOMPARE(r[0].member(u"type").toText(), QString::fromLatin1(g.nesneTipi));
            QCOMPARE(r[0].member(u"id").toInt32(), 1);
            const QString tip = QString::fromLatin1(g.nesneTipi);
            if (tip.endsWith(QStringLiteral("TAcilisEkranlariki"))) {
                const auto e = pel::wire::readObject<TAcilisEkranlariki>(r[0]);
                QCOMPARE(e->Ekranlar().size(), 5);
                for (const TAcilisEkran& k : e->Ekranlar())
                    QVERIFY(k.Resim().startsWith(QStringLiteral("FFD8")));
                // The raw wire form is checked too: the third element of FEkranlar carries object
                // id 4.
                QCOMPARE(r[0].member(u"fields").member(u"FEkranlar").at(2).member(u"id").toInt32(), 4);
            } else if (tip.endsWith(QStringLiteral("TAcilisEkran"))) {
                const auto e = pel::wire::readObject<TAcilisEkran>(r[0]);
                QVERIFY(e->Resim().startsWith(QStringLiteral("FFD8")));
                QVERIFY(!e->Baslik().isEmpty());
            } else if (tip.endsWith(QStringLiteral("TSonucBilgisi"))) {
                const auto k = pel::wire::readObject<TSonucBilgisi>(r[0]);
                QVERIFY(k->Varmi());
                QCOMPARE(k->ADI(), QStringLiteral("MUSTERI"));
            } else if (tip.endsWith(QStringLiteral("TSiparisDipAyrinti"))) {
                const auto k = pel::wire::readObject<TSiparisDipAyrinti>(r[0]);
                QVERIFY(!k->Durumu().isEmpty());
                QVERIFY(!k->TeslimCinsi().isEmpty());
            } else if (tip.endsWith(QStringLiteral("TTusSonuclari"))) {
                const auto k = pel::wire::readObject<TTusSonuclari>(r[0]);
                QVERIFY(k->Alindi() + k->Onaylandi() + k->Goruldu() + k->Hazirlandi() +
                            k->ParcaliHazirlandi() + k->SevkEdildi() > 0);
            } else {
                const auto k = pel::wire::readObject<TMobilCariBilgisi>(r[0]);
                QCOMPARE(k->CARINO(), 1);
                QVERIFY(!k->ADRES1().isEmpty());
            }
            break;
        }
        // Named columns must exist and have a compatible type. konumlu checks types by position
        // only, whatever the column names are.
        case Sonuc::Tablo: {
            QCOMPARE(r.size(), 1);
            const pel::TableData t = pel::wire::readTable(r[0]);
            for (const test::GerekliSutun& s : g.sutunlar) {
                const int c = t.fieldIndex(QString::fromUtf8(s.ad));
                QVERIFY2(c >= 0, (ad + QStringLiteral(": sütun yok: ") + QString::fromUtf8(s.ad)).toUtf8());
                QVERIFY2(test::uyar(t.field(c).type, s.deger),
                         (ad + QStringLiteral(": sütun türü uymuyor: ") + QString::fromUtf8(s.ad)).toUtf8());
            }
            for (size_t i = 0; i < g.konumlu.size(); ++i) {
                QVERIFY(int(i) < t.fieldCount());
                QVERIFY(test::uyar(t.field(int(i)).type, g.konumlu[i]));
            }
            // The demo store has rows for every list except the stock movements
            // of an arbitrary item.
            if (ad != QStringLiteral("StokHareketVer"))
                QVERIFY2(t.rowCount() > 0, qPrintable(ad + QStringLiteral(": boş tablo")));
            break;
        }
        }
    }
};

QTEST_MAIN(TestKatalog)
#include "test_katalog.moc"
