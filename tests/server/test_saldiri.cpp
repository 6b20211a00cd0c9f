// The server attacked as someone on the wholesaler's network would: calls
// without a session, with other customers' numbers, wrong passwords,
// repeated request ids, and a connection that drops after the server
// committed. Each refusal answers an error and leaves the store unchanged.

#include "kayitlivekil.h"
#include "sunucudestek.h"

#include "platform/datetime.h"

#include "remote/sahtesunucu.h"
#include "server/oturumlar.h"
#include "server/yetki.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <map>
#include <thread>

using pel::wire::ListBuilder;

namespace {

// Every row of the tables a call could change, as one text.
QString durum(pelsrv::Magaza& m)
{
    // Each row becomes its column values, each followed by '|', with one line per row. The ORDER
    // BY on every query makes two snapshots of an unchanged store equal, so any insert, update or
    // delete in these five tables shows up as a difference.
    QString s;
    QSqlQuery q(m.db());
    for (const char* sql :
         {"SELECT sirano, carino, stokno, miktar, birimfiyat, sec FROM sepet ORDER BY sirano",
          "SELECT idno, carino, durum FROM siparisler ORDER BY idno",
          "SELECT stokharno, idno, miktar, kalan, birimfiyat FROM siparissatirlari ORDER BY stokharno",
          "SELECT id, tur, bilgisayarid FROM istekler ORDER BY id",
          "SELECT sirano, sifre, aktif FROM cihazlar ORDER BY sirano"}) {
        if (!q.exec(QString::fromLatin1(sql)))
            return QStringLiteral("sorgu hatası");
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                s += q.value(i).toString() + u'|';
            s += u'\n';
        }
    }
    return s;
}

// Returns the first column of the first row as an integer, or -1 when the query fails or finds no
// row. That -1 then fails the "> 0" checks in initTestCase.
qint64 tekDeger(pelsrv::Magaza& m, const QString& sql)
{
    QSqlQuery q(m.db());
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

// Builds the SepetEkle2 parameters in the same order as the direct client call in
// kopanBaglantidaTekSatirTekSiparis: identity, customer, stock number, two texts, four numbers,
// the identity's Sirano and four zeros.
ListBuilder sepetEkle(const TSonucBilgisi& k, qint32 carino, qint32 stokno)
{
    ListBuilder p;
    p.add(k).add(carino).add(stokno).add(u"").add(u"").add(1.0).add(18.0).add(100.0).add(0.0);
    p.add(k.Sirano()).add(qint32(0)).add(0.0).add(0.0).add(0.0);
    return p;
}

// Builds the SiparisKaydet parameters in the same order as the direct client call in
// kopanBaglantidaTekSatirTekSiparis, with an empty text in place of "kopma".
ListBuilder siparis(const TSonucBilgisi& k, qint32 carino)
{
    ListBuilder p;
    p.add(k).add(carino).add(qint32(2)).add(qint32(1)).add(u"").add(k.Sirano()).add(qint32(2));
    return p;
}

} // namespace

// Declared ahead so that a row's parameters can be a function of the test object. Values such as
// m_yabanciSatir are then read when reddedilir calls the function, not when the data row is made.
class TestSaldiri;
using Parametreler = std::function<ListBuilder(TestSaldiri&)>;
// Registering the std::function type lets it be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Parametreler)

class TestSaldiri : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSunucusu> m_s;
    // Filled once in initTestCase through test::kimlikAl. Data rows copy them into parameters that
    // take an identity.
    TSonucBilgisi m_musteri, m_temsilci;
    qint32 m_yabanciCari = 0;      // a customer the first representative does not serve
    qint64 m_yabanciSatir = 0;     // a ticked basket line of customer 2
    qint64 m_yabanciMakbuz = 0;    // a payment receipt of another customer
    qint64 m_yabanciBelge = 0;     // an invoice of another customer

private Q_SLOTS:
    void initTestCase()
    {
        m_s = std::make_unique<test::TestSunucusu>();
        auto c = m_s->istemci();
        m_musteri = test::kimlikAl(*c, QStringLiteral("DEMO-MUSTERI"));
        m_temsilci = test::kimlikAl(*c, QStringLiteral("DEMO-TEMSILCI"));
        pelsrv::Magaza& m = m_s->magaza();
        // The first customer, by number, whose saticino differs from that of the DEMO-TEMSILCI
        // device, excluding customer 1.
        m_yabanciCari = qint32(tekDeger(m, QStringLiteral(
            "SELECT carino FROM cariler WHERE saticino <> (SELECT saticino FROM cihazlar WHERE "
            "bilgisayarid = 'DEMO-TEMSILCI') AND carino <> 1 ORDER BY carino LIMIT 1")));
        // A sanalpos row is tied to its customer through the ekstre row with the same idno.
        m_yabanciMakbuz = tekDeger(m, QStringLiteral("SELECT p.sirano FROM sanalpos p JOIN ekstre e ON "
                                                     "e.idno = p.idno WHERE e.carino <> 1 LIMIT 1"));
        m_yabanciBelge = tekDeger(m, QStringLiteral("SELECT idno FROM ekstre WHERE carino <> 1 AND borc > 0 LIMIT 1"));
        // A ticked line in the basket of customer 2, put there by the representative of all.
        auto t = m_s->istemci();
        // A second client with its own session, so the basket line below is made by DEMO-TEMSILCI2
        // and not through c.
        TSonucBilgisi t2 = test::oturumAc(*t, QStringLiteral("DEMO-TEMSILCI2"));
        QCOMPARE(test::cagir(*t, QStringLiteral("SepetEkle2"), sepetEkle(t2, 2, 5), 1)[0].toInt32(), 1);
        // The newest basket row of customer 2 is taken to be the line just added.
        m_yabanciSatir = tekDeger(m, QStringLiteral("SELECT MAX(sirano) FROM sepet WHERE carino = 2"));
        ListBuilder sec;
        sec.add(qint32(m_yabanciSatir)).add(qint32(1));
        // Ticks that line with 1. The rows that untick it (0) then try to change real state.
        test::cagir(*t, QStringLiteral("SepetSecimGuncelle"), sec, 0);
        // Each test that reads the store through magaza() closes that connection again at its end.
        m.baglantiKapat();
        // tekDeger gives -1 for a missing row, and the qint32 casts keep it negative, so any row
        // not found stops the test case here.
        QVERIFY(m_yabanciCari > 0 && m_yabanciMakbuz > 0 && m_yabanciBelge > 0 && m_yabanciSatir > 0);
    }
    void cleanupTestCase() { m_s.reset(); }

    void reddedilir_data()
    {
        // The empty text is how a row asks for a call without any session.
        QTest::addColumn<QString>("cihaz"); // signed in as; empty: no session
        QTest::addColumn<QString>("metot");
        QTest::addColumn<Parametreler>("parametreler");
        const QString musteri = QStringLiteral("DEMO-MUSTERI"), temsilci = QStringLiteral("DEMO-TEMSILCI");
        // A parameter list of one qint32, usually a customer number.
        auto tek = [](qint32 v) { return Parametreler([v](TestSaldiri&) { ListBuilder p; p.add(v); return p; }); };
        const double bugun = pel::toDayCount(QDateTime::currentDateTime());
        // RaporGetir parameters: the report number twice, 1, a customer, ".", and today's day
        // count twice. The customer comes from a function so that member values are read at run
        // time.
        auto rapor = [bugun](qint32 no, std::function<qint32(TestSaldiri&)> cari) {
            return Parametreler([=](TestSaldiri& t) {
                ListBuilder p;
                p.add(no).add(no).add(qint32(1)).add(cari(t)).add(u".").add(bugun).add(bugun);
                return p;
            });
        };
        QTest::newRow("oturumsuz sepet okuma") << QString() << "SepetVer2" << tek(1);
        QTest::newRow("oturumsuz sepete ekleme")
            << QString() << "SepetEkle2" << Parametreler([](TestSaldiri& t) { return sepetEkle(t.m_musteri, 1, 7); });
        QTest::newRow("oturumsuz sipariş") << QString() << "SiparisKaydet"
                                           << Parametreler([](TestSaldiri& t) { return siparis(t.m_musteri, 1); });
        // Signed in as DEMO-MUSTERI, which adds to customer 1's basket elsewhere in this file, and
        // asking for customer 2's data.
        QTest::newRow("başka müşterinin sepeti") << musteri << "SepetVer2" << tek(2);
        QTest::newRow("başka müşterinin siparişleri") << musteri << "OncekiSiparisler" << tek(2);
        QTest::newRow("başka müşterinin ekstresi") << musteri << "CariEkstreVer" << tek(2);
        QTest::newRow("başka müşterinin bakiyeleri") << musteri << "BakiyelerVer2" << tek(2);
        QTest::newRow("başka müşterinin makbuzu")
            << musteri << "SAnalPosPdfVer" << Parametreler([](TestSaldiri& t) {
                   ListBuilder p;
                   p.add(qint32(t.m_yabanciMakbuz));
                   return p;
               });
        QTest::newRow("başka müşterinin faturası")
            << musteri << "FaturaAltGetir" << Parametreler([](TestSaldiri& t) {
                   ListBuilder p;
                   p.add(qint32(t.m_yabanciBelge));
                   return p;
               });
        // The identity is the customer's own; only the customer number argument names another
        // customer.
        QTest::newRow("başka müşterinin sepetine ekleme")
            << musteri << "SepetEkle2" << Parametreler([](TestSaldiri& t) { return sepetEkle(t.m_musteri, 2, 7); });
        QTest::newRow("başka müşteri adına sipariş")
            << musteri << "SiparisKaydet" << Parametreler([](TestSaldiri& t) { return siparis(t.m_musteri, 2); });
        QTest::newRow("yabancı sepet satırının seçimi")
            << musteri << "SepetSecimGuncelle" << Parametreler([](TestSaldiri& t) {
                   ListBuilder p;
                   p.add(qint32(t.m_yabanciSatir)).add(qint32(0));
                   return p;
               });
        // Deletes, rather than unticks, the ticked line of customer 2 made in initTestCase.
        QTest::newRow("yabancı sepet satırının silinmesi")
            << musteri << "SepetSatirSil" << Parametreler([](TestSaldiri& t) {
                   ListBuilder p;
                   p.add(t.m_musteri).add(qint32(t.m_yabanciSatir)).add(u"");
                   return p;
               });
        // Customer 0 is the all-customers report that temsilcininToplamRaporuKendiCarileri asks
        // for as a representative.
        QTest::newRow("müşteri: tüm carilerin raporu")
            << musteri << "RaporGetir" << rapor(6, [](TestSaldiri&) { return 0; });
        QTest::newRow("başka bilgisayarın bilgileri")
            << musteri << "MobilCariBilgisiGetir" << Parametreler([](TestSaldiri&) {
                   ListBuilder p;
                   p.add(qint32(0)).add(u"DEMO-KISITLI");
                   return p;
               });
        // Names another device first, followed by 15 filler texts, giving 16 parameters in all.
        QTest::newRow("başka bilgisayar adına istek")
            << musteri << "MailGonserCari" << Parametreler([](TestSaldiri&) {
                   ListBuilder p;
                   p.add(u"DEMO-KISITLI");
                   for (int i = 1; i < 16; ++i)
                       p.add(u"x");
                   return p;
               });
        QTest::newRow("temsilci: hizmet etmediği müşterinin sepeti")
            << temsilci << "SepetVer2" << Parametreler([](TestSaldiri& t) {
                   ListBuilder p;
                   p.add(t.m_yabanciCari);
                   return p;
               });
        // Here the identity object itself claims the foreign customer, not just the customer
        // argument.
        QTest::newRow("temsilci: hizmet etmediği müşteri adına sipariş")
            << temsilci << "SiparisKaydet" << Parametreler([](TestSaldiri& t) {
                   TSonucBilgisi k = t.m_temsilci;
                   k.SetCARINO(t.m_yabanciCari);
                   return siparis(k, t.m_yabanciCari);
               });
        QTest::newRow("temsilci: hizmet etmediği müşterinin özeti")
            << temsilci << "RaporGetir" << rapor(6, [](TestSaldiri& t) { return t.m_yabanciCari; });
        // The line was made and ticked by DEMO-TEMSILCI2, not by this representative.
        QTest::newRow("temsilci: yabancı sepet satırının seçimi")
            << temsilci << "SepetSecimGuncelle" << Parametreler([](TestSaldiri& t) {
                   ListBuilder p;
                   p.add(qint32(t.m_yabanciSatir)).add(qint32(0));
                   return p;
               });
    }
    void reddedilir()
    {
        QFETCH(QString, cihaz);
        QFETCH(QString, metot);
        QFETCH(Parametreler, parametreler);
        auto c = m_s->istemci();
        // Rows with an empty device name call with no session at all.
        if (!cihaz.isEmpty())
            test::oturumAc(*c, cihaz);
        // Snapshot taken after signing in, so only the refused call itself is compared.
        const QString once = durum(m_s->magaza());
        const pelsrv::Cevap r = c->cagir(metot, parametreler(*this).parametersBody());
        // On failure the answer body is printed as the message.
        QVERIFY2(r.durum == 401 || r.durum == 403, r.govde.constData());
        try {
            // An error answer must make decodeResult throw; reaching QFAIL means it decoded a
            // result instead.
            pel::wire::decodeResult(r.durum, r.govde, 0);
            QFAIL("hata beklenirken sonuç geldi");
        } catch (const pel::Error& e) {
            QCOMPARE(e.kind(), pel::wire::kSunucuHatasi);
            // Any of four refusal phrases passes, since the rows cover missing sessions, foreign
            // customers, role limits and foreign devices.
            QVERIFY(e.text().contains(QStringLiteral("yetkiniz yok")) || e.text().contains(QStringLiteral("Oturum")) ||
                    e.text().contains(QStringLiteral("yalnızca")) || e.text().contains(QStringLiteral("Başka bir")));
        }
        // A refused call must leave every snapshotted table exactly as before.
        QCOMPARE(durum(m_s->magaza()), once);
        m_s->magaza().baglantiKapat();
    }

    // Every method has a row in the rights table (a method without one is
    // refused); only the sign-in runs without a session.
    void herMetodunYetkiSatiriVar()
    {
        // BuyukGetir is taken out because it is the sign-in and runs without a session. The list
        // is sorted because the comparison is of ordered lists.
        QStringList metotlar = pelsrv::metotAdlari();
        metotlar.removeAll(QStringLiteral("BuyukGetir"));
        metotlar.sort();
        QCOMPARE(pelsrv::yetkiTablosuMetotlari(), metotlar);
    }

    // A forged or unknown session number is no session.
    void uydurmaOturumReddedilir()
    {
        auto c = m_s->istemci();
        // A well-formed session number that the server never issued.
        c->oturumAyarla("00112233445566778899aabbccddeeff");
        ListBuilder p;
        p.add(qint32(1));
        QCOMPARE(c->cagir(QStringLiteral("SepetVer2"), p.parametersBody()).durum, 401);
    }

    // A representative's report of all customers holds his own customers only.
    void temsilcininToplamRaporuKendiCarileri()
    {
        auto c = m_s->istemci();
        test::oturumAc(*c, QStringLiteral("DEMO-TEMSILCI"));
        const double bugun = pel::toDayCount(QDateTime::currentDateTime());
        ListBuilder p;
        // Report 6 with customer 0 is the all-customers form. The check is only that the first
        // result is positive; the refusal for a customer he does not serve is a row of reddedilir.
        p.add(qint32(6)).add(qint32(6)).add(qint32(1)).add(qint32(0)).add(u"MEHMET KAYA").add(bugun).add(bugun);
        const pel::wire::ListReader r = test::cagir(*c, QStringLiteral("RaporGetir"), p, 2);
        QVERIFY(r[0].toInt64() > 0);
    }

    void buyukGetirSifreyiYalnizcaDogruKimligeVerir_data()
    {
        QTest::addColumn<QString>("cihaz");
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("sifre");
        QTest::addColumn<bool>("dogru");
        QTest::newRow("doğru kimlik") << "DEMO-KISITLI" << "KISITLI" << "1234" << true;
        QTest::newRow("yanlış şifre") << "DEMO-KISITLI" << "KISITLI" << "4321" << false;
        // The right password sent under the name of another user is refused.
        QTest::newRow("başka kullanıcının adı") << "DEMO-KISITLI" << "MUSTERI" << "1234" << false;
        // The user name in lower case is refused, so the name must match exactly.
        QTest::newRow("küçük harfle şifre") << "DEMO-KISITLI" << "kisitli" << "1234" << false;
        QTest::newRow("kimlik bilgisi yok") << "DEMO-KISITLI" << QString() << QString() << false;
        QTest::newRow("kayıtsız bilgisayar") << "YOK-BOYLE-PC" << "KISITLI" << "1234" << false;
    }
    void buyukGetirSifreyiYalnizcaDogruKimligeVerir()
    {
        QFETCH(QString, cihaz);
        QFETCH(QString, kullanici);
        QFETCH(QString, sifre);
        QFETCH(bool, dogru);
        auto c = m_s->istemci();
        // An empty user name sends no credentials at all.
        if (!kullanici.isEmpty())
            c->kimlikBilgisi(kullanici, sifre);
        const QString once = durum(m_s->magaza());
        ListBuilder p;
        p.add(cihaz);
        const pelsrv::Cevap r = c->cagir(QStringLiteral("BuyukGetir"), p.parametersBody());
        // Bad credentials still answer 200; the refusal is in the returned identity, checked
        // below.
        QCOMPARE(r.durum, 200);
        QVERIFY(!r.govde.contains("argon2"));
        const auto k = pel::wire::readObject<TSonucBilgisi>(pel::wire::decodeResult(r.durum, r.govde, 1)[0]);
        QVERIFY(k);
        // Varmi is false only for the unregistered device, whatever the credentials.
        QCOMPARE(k->Varmi(), cihaz != QStringLiteral("YOK-BOYLE-PC"));
        // The password comes back only to the right identity; otherwise it is empty.
        QCOMPARE(k->SIFRE(), dogru ? sifre : QString());
        // A session is opened only for the right identity.
        QCOMPARE(!c->oturum().isEmpty(), dogru);
        if (!dogru)
            QVERIFY(!r.govde.contains("1234") || sifre == QStringLiteral("1234"));
        // The snapshot includes cihazlar.sifre and aktif, so neither a success nor a failure here
        // may change them.
        QCOMPARE(durum(m_s->magaza()), once);
        m_s->magaza().baglantiKapat();
    }

    // Passwords are kept as Argon2id hashes only.
    void sifrelerOzetOlarakSaklanir()
    {
        // Every stored password must start with the Argon2id prefix.
        QCOMPARE(tekDeger(m_s->magaza(), QStringLiteral("SELECT COUNT(*) FROM cihazlar WHERE sifre NOT LIKE '$argon2id$%'")), 0);
        // No row may hold the demo password as plain text.
        QCOMPARE(tekDeger(m_s->magaza(), QStringLiteral("SELECT COUNT(*) FROM cihazlar WHERE sifre = '1234'")), 0);
        m_s->magaza().baglantiKapat();
    }

    // Five wrong passwords lock the device's sign-in for a while, also for
    // the right password; other devices still sign in.
    void girisDenemeleriSinirlanir()
    {
        // DEMO-KAMPANYASIZ is locked for the rest of the run; no other test in this file signs it
        // in.
        auto c = m_s->istemci();
        ListBuilder p;
        p.add(u"DEMO-KAMPANYASIZ");
        for (int i = 0; i < 5; ++i) {
            c->kimlikBilgisi(QStringLiteral("KAMPANYASIZ"), QStringLiteral("YANLIS%1").arg(i));
            // Each wrong attempt still answers 200, as in
            // buyukGetirSifreyiYalnizcaDogruKimligeVerir.
            QCOMPARE(c->cagir(QStringLiteral("BuyukGetir"), p.parametersBody()).durum, 200);
        }
        c->kimlikBilgisi(QStringLiteral("KAMPANYASIZ"), QStringLiteral("1234"));
        const pelsrv::Cevap r = c->cagir(QStringLiteral("BuyukGetir"), p.parametersBody());
        // The sixth attempt is refused with 429 even with the right password.
        QCOMPARE(r.durum, 429);
        QVERIFY_THROWS_EXCEPTION(pel::Error, pel::wire::decodeResult(r.durum, r.govde, 1));
        QVERIFY(QString::fromUtf8(r.govde).contains(QStringLiteral("Çok fazla hatalı giriş denemesi")));
        QVERIFY(c->oturum().isEmpty());
        auto d = m_s->istemci();
        // A fresh client shows that the lock covers only the one device.
        test::oturumAc(*d, QStringLiteral("DEMO-MUSTERI"));
    }

    // A repeated request id of a write answers the first answer and applies
    // nothing again, also while the first still runs; the same id for
    // another method is refused. A reading call simply runs again.
    void tekrarlananIstekBirKezUygulanir()
    {
        auto c = m_s->istemci();
        const TSonucBilgisi k = test::oturumAc(*c, QStringLiteral("DEMO-MUSTERI"));
        pelsrv::Magaza& m = m_s->magaza();
        const qint64 once = tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1"));
        const auto sepetSatirlari = [&] {
            // Every read reuses the id "okuma-1". The second read therefore sees once + 1 rows
            // rather than a replay of the first answer.
            c->istekKimligi("okuma-1");
            const pelsrv::Cevap r = c->cagir(QStringLiteral("SepetVer2"), ListBuilder().add(qint32(1)).parametersBody());
            return pel::wire::decodeTableResult(r.durum, r.govde, 1).rowCount();
        };
        QCOMPARE(sepetSatirlari(), once);
        // Both calls send the identical body, so only the id makes them the same request.
        const QByteArray govde = sepetEkle(k, 1, 9).parametersBody();
        c->istekKimligi("tekrar-1");
        const pelsrv::Cevap ilk = c->cagir(QStringLiteral("SepetEkle2"), govde);
        c->istekKimligi("tekrar-1");
        const pelsrv::Cevap ikinci = c->cagir(QStringLiteral("SepetEkle2"), govde);
        QCOMPARE(ilk.durum, 200);
        // The repeat gets the first answer byte for byte.
        QCOMPARE(ikinci.govde, ilk.govde);
        // Two calls with one id added one row: once becomes once + 1.
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1")), once + 1);
        QCOMPARE(sepetSatirlari(), once + 1);

        // at once, from two connections of the same session
        std::vector<std::thread> isler;
        std::vector<pelsrv::Cevap> cevaplar(4);
        for (int i = 0; i < 4; ++i)
            isler.emplace_back([&, i] {
                // Each thread has its own HttpIstemci and connection, sharing c's session and the
                // new id "tekrar-2".
                pelsrv::HttpIstemci h(QStringLiteral("127.0.0.1"), m_s->sunucu().port());
                h.oturumAyarla(c->oturum());
                h.istekKimligi("tekrar-2");
                // Each thread writes only its own slot of cevaplar.
                cevaplar[size_t(i)] = h.cagir(QStringLiteral("SepetEkle2"), govde);
            });
        for (auto& t : isler)
            t.join();
        for (const pelsrv::Cevap& r : cevaplar)
            QCOMPARE(r.durum, 200);
        // The four concurrent calls together added just one row, so the count goes from once + 1
        // to once + 2.
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1")), once + 2);

        // "tekrar-1" was already used for SepetEkle2, so reusing it for another method gets 409.
        c->istekKimligi("tekrar-1");
        QCOMPARE(c->cagir(QStringLiteral("SepetSecimGuncelle"), ListBuilder().add(qint32(1)).add(qint32(0)).parametersBody()).durum,
                 409);
        ListBuilder bosalt;
        bosalt.add(k);
        // Empties customer 1's basket again after the rows this test added.
        test::cagir(*c, QStringLiteral("SepetHepsiniSil"), bosalt, 1);
        m.baglantiKapat();
    }

    // The connection drops after the server answered SepetEkle2 and
    // SiparisKaydet; the program's own transport asks once more with the
    // same id: one line, one order, and the calls report success.
    void kopanBaglantidaTekSatirTekSiparis()
    {
        // The program's own transport signs in directly against the server. It is pointed at the
        // proxy only after that.
        TBaglanti bag;
        bag.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        bag.SetParam(u"Port", QString::number(m_s->sunucu().port()));
        const TSonucBilgisi k = test::oturumAc(bag, QStringLiteral("DEMO-MUSTERI"));
        pelsrv::Magaza& m = m_s->magaza();
        {
            // A separate HttpIstemci on the same session empties the basket, so the counts below
            // start from 0.
            pelsrv::HttpIstemci h(QStringLiteral("127.0.0.1"), m_s->sunucu().port());
            h.oturumAyarla(bag.Oturum());
            ListBuilder bosalt;
            bosalt.add(k);
            test::cagir(h, QStringLiteral("SepetHepsiniSil"), bosalt, 1);
        }
        const qint64 siparisOnce = tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM siparisler WHERE carino = 1"));

        // forwards every request with its session and id; drops the first
        // answer of each of the two writes after the server has it
        std::mutex kilit;
        // Counts each method name crossing the proxy, updated under kilit.
        std::map<QByteArray, int> gorulen;
        const int hedef = m_s->sunucu().port();
        SahteSunucu vekil;
        vekil.setIsleyici([&](const SahteIstek& i) {
            // The request is forwarded first, so the server has already committed before the
            // answer is dropped.
            SahteCevap s = test::ilet(hedef, i);
            std::lock_guard l(kilit);
            // Only the first answer of each of the two writes is cut. The retry passes, so each
            // count ends at 2.
            if ((i.metot() == "SepetEkle2" || i.metot() == "SiparisKaydet") && gorulen[i.metot()]++ == 0)
                s.ariza = Ariza::Kapat;
            return s;
        });
        vekil.baslat();
        // From here on, every call of bag goes through the proxy.
        bag.SetParam(u"Port", QString::number(vekil.port()));

        bag.Open();
        {
            TServerMethods1Client c(bag.DBXConnection());
            // Returns 1 even though the first answer was lost, because the retry with the same id
            // gets the recorded answer.
            QCOMPARE(c.SepetEkle2(std::make_unique<TSonucBilgisi>(k), 1, 21, QString(), QString(), 2, 18, 100, 0,
                                  k.Sirano(), 0, 0, 0, 0),
                     1);
        }
        // One row, not two, although the server received SepetEkle2 twice.
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1")), 1);
        const qint64 satir = tekDeger(m, QStringLiteral("SELECT sirano FROM sepet WHERE carino = 1"));
        {
            TServerMethods1Client c(bag.DBXConnection());
            // Ticks the line so that SiparisKaydet takes it into the order.
            c.SepetSecimGuncelle(qint32(satir), 1);
            QVERIFY(c.SiparisKaydet(std::make_unique<TSonucBilgisi>(k), 1, 2, 1, QStringLiteral("kopma"), k.Sirano(), 2));
        }
        bag.Close();
        // Each write went through twice: the dropped answer and the retry.
        QCOMPARE(gorulen["SepetEkle2"], 2);
        QCOMPARE(gorulen["SiparisKaydet"], 2);
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM siparisler WHERE carino = 1")), siparisOnce + 1);
        // The newest order of customer 1 holds exactly the one ticked line.
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM siparissatirlari WHERE idno = "
                                            "(SELECT MAX(idno) FROM siparisler WHERE carino = 1)")),
                 1);
        // The order took the ticked line out of the basket.
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1")), 0);
        m.baglantiKapat();
    }
};

QTEST_MAIN(TestSaldiri)
#include "test_saldiri.moc"
