// The server-method client against a scriptable loopback server: what each
// method sends, how results are read and owned, and how faults end.

#include "sahtesunucu.h"

#include "remote/proxim.h"
#include "remote/wire/wire.h"

#include <QTest>

#include <zlib.h>

#include <map>

// Registers Ariza with Qt's metatype system so the fault can be a data column read back with
// QFETCH.
Q_DECLARE_METATYPE(Ariza)

namespace {

// Returns the text of a thrown pel::Error or an empty string. Empty error text becomes "(boş)", so
// any non-empty result means the call threw.
template <class F>
QString hataMetni(F&& f)
{
    try {
        f();
    } catch (const pel::Error& e) {
        return e.text().isEmpty() ? QStringLiteral("(boş)") : e.text();
    }
    return {};
}

using Kayit = TServerMethods1Client::Kayit;

// Compresses in one deflate pass with a gzip header and trailer (window bits 15 + 16), for answers
// sent with Content-Encoding: gzip.
QByteArray gzip(const QByteArray& veri)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest compressed size, and 32 extra bytes leave room for the gzip
    // wrapper. The output therefore fits in one Z_FINISH call, and the buffer is then cut to
    // total_out.
    QByteArray out(int(deflateBound(&z, uLong(veri.size()))) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(veri.constData()));
    z.avail_in = uInt(veri.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// Builds the identity object that many methods take as their first argument, with CARINO 1042
// unless given.
Kayit kayit(int carino = 1042)
{
    auto k = std::make_unique<TSonucBilgisi>();
    k->SetCARINO(carino);
    return k;
}

// A table answer with two columns, AD and NO, and two rows each.
const QByteArray kTablo = "{\"table\":[[\"AD\",26],[\"NO\",6]],\"AD\":[\"bir\",\"iki\"],\"NO\":[1,2]}";

// A server whose answers are set per method.
struct Sunucu {
    SahteSunucu s;
    std::mutex m;
    std::map<QByteArray, SahteCevap> cevaplar;
    std::unique_ptr<TBaglanti> bag;

    Sunucu()
    {
        // Looks up the method name under this struct's own mutex, because the server calls the
        // handler on its worker threads. An empty name (the handshake) or a method with no answer
        // set falls back to the default handshake answer.
        s.setIsleyici([this](const SahteIstek& i) {
            const QByteArray ad = i.metot();
            std::lock_guard lock(m);
            const auto it = cevaplar.find(ad);
            if (ad.isEmpty() || it == cevaplar.end())
                return SahteSunucu::elSikisma(i);
            return it->second;
        });
        s.baslat();
        bag = std::make_unique<TBaglanti>();
        bag->SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        bag->SetParam(u"Port", QString::number(s.port()));
        TBaglantiSinirlari sin;
        sin.Baglanma = std::chrono::milliseconds(3000);
        sin.Yanit = std::chrono::milliseconds(3000);
        bag->SetSinirlar(sin);
        // Opening here means every test starts with the handshake already done on connection 1.
        bag->Open();
    }
    void cevap(const QByteArray& metot, const SahteCevap& c)
    {
        std::lock_guard lock(m);
        // Setting a method again replaces its answer, and later calls get the new one.
        cevaplar[metot] = c;
    }
    void sonuc(const QByteArray& metot, const QByteArray& degerler)
    {
        cevap(metot, SahteSunucu::sonuc(degerler));
    }
    // The parameters of the last call of `metot`.
    pel::wire::ListReader parametreler(const QByteArray& metot)
    {
        const auto l = s.metotIstekleri();
        // Searches from the newest request backwards, so the last call of metot wins. It throws
        // when that method was never called.
        for (qsizetype n = l.size() - 1; n >= 0; --n)
            if (l[n].metot() == metot)
                return pel::wire::decodeParameters(l[n].govde);
        throw pel::Error(QStringLiteral("çağrı yok"));
    }
};

} // namespace

class TestProxim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sepetEkle2SendsFourteenValuesIdentityFirst()
    {
        Sunucu t;
        t.sonuc("SepetEkle2", "3");
        TServerMethods1Client c(t.bag->DBXConnection());
        TSonucBilgisi guncel;
        guncel.SetCARINO(77);
        guncel.SetADI(u"mehmet"_qs);
        auto kopya = std::make_unique<TSonucBilgisi>();
        kopya->Kopyala(guncel);
        const qint32 r = c.SepetEkle2(std::move(kopya), 77, 101, u"BRK1"_qs, u"FREN BALATASI"_qs,
                                      2.0, 18.0, 450.5, 10.0, 17, 1, 0.0, 0.0, 0.0);
        QCOMPARE(r, 3);
        // The object was moved into the call, so the local pointer is now empty while the original
        // guncel keeps its values.
        QVERIFY(!kopya); // consumed
        QCOMPARE(guncel.CARINO(), 77);
        const auto p = t.parametreler("SepetEkle2");
        // The identity object is parameter 0, followed by the thirteen plain arguments in order.
        QCOMPARE(p.size(), 14);
        const auto k = pel::wire::readObject<TSonucBilgisi>(p[0]);
        QVERIFY(k);
        QCOMPARE(k->ADI(), u"mehmet"_qs);
        QCOMPARE(p[1].toInt32(), 77);
        QCOMPARE(p[2].toInt32(), 101);
        QCOMPARE(p[3].toText(), u"BRK1"_qs);
        QCOMPARE(p[4].toText(), u"FREN BALATASI"_qs);
        QCOMPARE(p[7].toDouble(), 450.5);
        QCOMPARE(p[9].toInt32(), 17);
        QCOMPARE(p[10].toInt32(), 1);
        for (int n = 11; n < 14; ++n) {
            // The last three values stay Real even though they are 0.0, so the kind is checked as
            // well as the value.
            QVERIFY(p[n].kind() == pel::wire::Kind::Real);
            QCOMPARE(p[n].toDouble(), 0.0);
        }
    }

    void raporGetirSendsSevenAndReadsSizeBeforeStream()
    {
        Sunucu t;
        // The answer gives the size first and then the bytes of the stream; the test reads those
        // four bytes back as "%PDF".
        t.sonuc("RaporGetir", "4,[37,80,68,70]");
        TServerMethods1Client c(t.bag->DBXConnection());
        qint64 size = 0;
        TAkis* a = c.RaporGetir(5, 1, 99, 1042, u"Ayşe"_qs, 45000.0, 45030.5, size);
        QCOMPARE(size, 4);
        QCOMPARE(AkisiOku(a, size).value_or(QByteArray()), QByteArray("%PDF"));
        const auto p = t.parametreler("RaporGetir");
        QCOMPARE(p.size(), 7);
        QCOMPARE(p[4].toText(), u"Ayşe"_qs);
        QCOMPARE(p[6].toDouble(), 45030.5);

        // The stream where the size belongs is a failed call.
        t.sonuc("RaporGetir", "[37,80,68,70],4");
        QVERIFY(!hataMetni([&] { c.RaporGetir(5, 1, 99, 1042, {}, 0, 0, size); }).isEmpty());
    }

    void everyMethodSendsItsArguments()
    {
        Sunucu t;
        TServerMethods1Client c(t.bag->DBXConnection());
        qint64 boy = 0;
        const QString s = u"x"_qs;
        struct Durum {
            QByteArray metot;
            int girdi;
            QByteArray cevap;
            std::function<void()> cagri;
            int kayitKonumu = -1;
        };
        // Builds the typed object answer that the client reads: a type name, an id of 1 and a
        // fields map.
        auto obj = [](const char* tip, const char* alanlar) {
            return QByteArray("{\"type\":\"") + tip + "\",\"id\":1,\"fields\":{" + alanlar + "}}";
        };
        // Each entry gives the method name, the expected parameter count, the answer to send, the
        // call with its own checks, and the position of the identity object (-1 when there is
        // none).
        const std::vector<Durum> durumlar = {
            {"BuyukGetir", 1, obj("baglantiu.TSonucBilgisi", "\"FCARINO\":5"),
             [&] { QCOMPARE(c.BuyukGetir(s)->CARINO(), 5); }},
            {"StokAraGetir", 2, kTablo, [&] { QCOMPARE(c.StokAraGetir(s, kayit()).rowCount(), 2); }, 1},
            {"ResimVer5", 1, "2,[1,2]", [&] { QVERIFY(c.ResimVer5(1, boy)); QCOMPARE(boy, 2); }},
            {"StokHareketVer", 2, kTablo, [&] { c.StokHareketVer(1, 2); }},
            {"SepetVer2", 1, kTablo, [&] { c.SepetVer2(1); }},
            {"SepetEkle2", 14, "1",
             [&] { c.SepetEkle2(kayit(), 1, 2, s, s, 1, 2, 3, 4, 5, 6, 7, 8, 9); }, 0},
            {"SepetGuncelle2", 14, "1",
             [&] { c.SepetGuncelle2(kayit(), 1, 2, s, s, 1, 2, 3, 4, 5, 6, 7, 8, 9); }, 0},
            {"SepetSatirSil", 3, "1", [&] { c.SepetSatirSil(kayit(), 1, s); }, 0},
            {"SepetHepsiniSil", 1, "1", [&] { c.SepetHepsiniSil(kayit()); }, 0},
            {"SepetSecimGuncelle", 2, "", [&] { c.SepetSecimGuncelle(1, 1); }},
            {"SiparisKaydet", 7, "true",
             [&] { QVERIFY(c.SiparisKaydet(kayit(), 1, 2, 3, s, 4, 5)); }, 0},
            {"TeslimVer", 0, kTablo, [&] { QCOMPARE(c.TeslimVer()->rowCount(), 2); }},
            {"KargoVer", 0, kTablo, [&] { c.KargoVer(); }},
            {"KargolarVer", 1, kTablo, [&] { c.KargolarVer(1); }},
            {"OncekiSiparisler", 1, kTablo, [&] { c.OncekiSiparisler(1); }},
            {"SiparisAyrintisi2", 2, kTablo, [&] { c.SiparisAyrintisi2(1, 2); }},
            {"SiparisAytintisiDip", 2, obj("baglantiu.TSiparisDipAyrinti", "\"FKargo\":\"Aras\""),
             [&] { QCOMPARE(c.SiparisAytintisiDip(1, 2)->Kargo(), u"Aras"_qs); }},
            {"CariEkstreVer", 1, kTablo, [&] { c.CariEkstreVer(1); }},
            {"FaturaGetir", 2, kTablo, [&] { c.FaturaGetir(1, 2); }},
            {"FaturaAltGetir", 1, kTablo, [&] { c.FaturaAltGetir(1); }},
            {"Tahsilat", 1, kTablo, [&] { c.Tahsilat(1); }},
            {"SanalposSiranoVer", 1, "12", [&] { QCOMPARE(c.SanalposSiranoVer(1), 12); }},
            {"SAnalPosPdfVer", 1, "1,[7]", [&] { c.SAnalPosPdfVer(1, boy); }},
            {"BakiyelerVer2", 1, kTablo, [&] { c.BakiyelerVer2(1); }},
            {"BakiyeDuzenle", 7, "1", [&] { c.BakiyeDuzenle(kayit(), 1, 2, 3, 4, 5, s); }, 0},
            {"BakiyeDegistir", 7, "1", [&] { c.BakiyeDegistir(kayit(), 1, 2, 3, 4, 5, s); }, 0},
            {"BakiyeFiyatDegistir", 9, "1",
             [&] { c.BakiyeFiyatDegistir(kayit(), 1, 2, 3, 4, 5, s, 6, 7); }, 0},
            {"YenilerVer2", 1, kTablo, [&] { c.YenilerVer2(1); }},
            {"KampanyaliVer2", 2, kTablo, [&] { c.KampanyaliVer2(1, 2); }},
            {"BalonGetir", 1, kTablo, [&] { c.BalonGetir(kayit()); }, 0},
            {"AcilisEkranlarVer2", 0,
             obj("mobilstokunit.TAcilisEkranlariki", "\"FEkranlar\":[]"),
             [&] { QVERIFY(c.AcilisEkranlarVer2()->Ekranlar().isEmpty()); }},
            {"KayanYaziGetir", 0, "\"kayan\"", [&] { QCOMPARE(c.KayanYaziGetir(), u"kayan"_qs); }},
            {"BannerResimVer", 0, "1,[1]", [&] { c.BannerResimVer(boy); }},
            {"BannerResimVer2", 0, "1,[1]", [&] { c.BannerResimVer2(boy); }},
            {"BannerResimVer3", 0, "1,[1]", [&] { c.BannerResimVer3(boy); }},
            {"AcilisReklamAdet", 0, "3", [&] { QCOMPARE(c.AcilisReklamAdet(), 3); }},
            {"AcilisREklamVer", 1, obj("mobilstokunit.TAcilisEkran", "\"FSiraNo\":2"),
             [&] { QCOMPARE(c.AcilisREklamVer(0)->SiraNo(), 2); }},
            {"CariVadeGunGecmismiBul", 1, "\"\"", [&] { QVERIFY(c.CariVadeGunGecmismiBul(1).isEmpty()); }},
            {"CariDurumVer", 1, "\"1.250,00\"", [&] { c.CariDurumVer(1); }},
            {"CariAra", 2, kTablo, [&] { c.CariAra(kayit(), s); }, 0},
            {"SepetSayisi", 1, "4", [&] { QCOMPARE(c.SepetSayisi(kayit()), 4); }, 0},
            {"TusSonuclariVer", 1, obj("baglantiu.TTusSonuclari", "\"FGoruldu\":6"),
             [&] { QCOMPARE(c.TusSonuclariVer(kayit())->Goruldu(), 6); }, 0},
            {"CariSepetVer", 2, kTablo, [&] { c.CariSepetVer(kayit(), 1); }, 0},
            {"RaporGetir", 7, "1,[1]", [&] { c.RaporGetir(1, 2, 3, 4, s, 5, 6, boy); }},
            {"TumSiparislerVer", 2, kTablo, [&] { c.TumSiparislerVer(1, 2); }},
            {"RaporAlinanSiparisler", 3, kTablo, [&] { c.RaporAlinanSiparisler(kayit(), 1, 2); }, 0},
            {"RaporEnCokSatilanStoklar", 3, kTablo,
             [&] { c.RaporEnCokSatilanStoklar(kayit(), 1, 2); }, 0},
            {"MobilCariBilgisiGetir", 2, obj("mobilstokunit.TMobilCariBilgisi", "\"FTLBAKIYE\":1.5"),
             [&] { QCOMPARE(c.MobilCariBilgisiGetir(1, s)->TLBAKIYE(), 1.5); }},
            {"MailGonserCari", 16, "0",
             [&] { c.MailGonserCari(s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s); }},
            {"MailGonserCariNormal", 17, "0",
             [&] { c.MailGonserCariNormal(s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s); }},
        };
        // Each case sets its own answer before calling, so an answer left from an earlier case
        // never applies.
        for (const Durum& d : durumlar) {
            t.sonuc(d.metot, d.cevap);
            d.cagri();
            // A QCOMPARE or QVERIFY inside the lambda returns only from the lambda, so the failure
            // is picked up here and reported with the method's name.
            if (QTest::currentTestFailed())
                QFAIL(d.metot.constData());
            const auto p = t.parametreler(d.metot);
            QVERIFY2(p.size() == d.girdi, d.metot.constData());
            if (d.kayitKonumu >= 0)
                QVERIFY2(pel::wire::readObject<TSonucBilgisi>(p[d.kayitKonumu]),
                         d.metot.constData());
            // The client keeps one command per method, and each command's text is the class name,
            // a dot and the method name.
            const TDSServerMethodCommand* k = c.Komut(QString::fromLatin1(d.metot));
            QVERIFY(k);
            QCOMPARE(k->Text(), u"TServerMethods1."_qs + QString::fromLatin1(d.metot));
        }
        QCOMPARE(int(durumlar.size()), 50);
        // There are 50 cases and 50 commands, one command for each distinct method.
        QCOMPARE(c.KomutSayisi(), 50);
    }

    void sameMethodReusesCommandAndFreesPreviousObject()
    {
        Sunucu t;
        t.sonuc("AcilisREklamVer",
                "{\"type\":\"mobilstokunit.TAcilisEkran\",\"id\":1,\"fields\":{\"FBaslik\":\"Bir\"}}");
        TServerMethods1Client c(t.bag->DBXConnection());
        const TAcilisEkran* ilk = c.AcilisREklamVer(0);
        QVERIFY(ilk);
        TAcilisEkran benim;
        // Kopyala copies the values, so the local copy must survive after the client frees its own
        // result.
        benim.Kopyala(*ilk);
        const TDSServerMethodCommand* k = c.Komut(u"AcilisREklamVer");
        const std::weak_ptr<const void> ilkSonuc = k->SonSonuc();
        QVERIFY(!ilkSonuc.expired());
        const TAcilisEkran* ikinci = c.AcilisREklamVer(1);
        QVERIFY(ikinci);
        QCOMPARE(c.Komut(u"AcilisREklamVer"), k);
        QCOMPARE(c.KomutSayisi(), 1);
        QCOMPARE(k->CalismaSayisi(), 2);
        // The second call on the same command frees the object returned by the first call.
        QVERIFY(ilkSonuc.expired());
        QCOMPARE(benim.Baslik(), u"Bir"_qs);

        std::weak_ptr<const void> son = k->SonSonuc();
        {
            TServerMethods1Client baska(t.bag->DBXConnection());
            baska.AcilisREklamVer(0);
            son = baska.Komut(u"AcilisREklamVer")->SonSonuc();
            QVERIFY(!son.expired());
        }
        // A second client has its own command and result, and destroying that client frees the
        // result.
        QVERIFY(son.expired()); // freeing the client frees its results
    }

    void withoutInstanceOwnershipResultsLiveWithTheClient()
    {
        Sunucu t;
        t.sonuc("TeslimVer", kTablo);
        // The false argument gives up result ownership, so the first table stays valid after the
        // second call.
        TServerMethods1Client c(t.bag->DBXConnection(), false);
        const pel::TableData* ilk = c.TeslimVer();
        c.TeslimVer();
        QCOMPARE(ilk->rowCount(), 2);
    }

    void nullObjectIsNoObject()
    {
        Sunucu t;
        t.sonuc("BuyukGetir", "null");
        TServerMethods1Client c(t.bag->DBXConnection());
        // A JSON null result comes back as a null pointer, not an empty object.
        QVERIFY(!c.BuyukGetir(u"YOK"_qs));
    }

    void rowsEndInLocalTable()
    {
        Sunucu t;
        t.sonuc("OncekiSiparisler", kTablo);
        TServerMethods1Client c(t.bag->DBXConnection());
        pel::LocalTable tablo;
        TabloyaKopyala(c.OncekiSiparisler(1), tablo);
        QVERIFY(tablo.isOpen());
        QCOMPARE(tablo.rowCount(), 2);
        QCOMPARE(tablo.field(0).name, u"AD"_qs);
        // Row 1, column 1 is the NO value of the second row, which is 2.
        QCOMPARE(tablo.value(1, 1).toInt(), 2);
        // Copying a null table leaves the local table with no rows.
        TabloyaKopyala(nullptr, tablo);
        QCOMPARE(tablo.rowCount(), 0);
    }

    void compressedAnswersAreRead()
    {
        Sunucu t;
        TBaglantiSinirlari sin = t.bag->Sinirlar();
        // A 4096-byte answer limit is set and the connection is reopened before compressed answers
        // are tried.
        sin.EnBuyukYanit = 4096;
        t.bag->SetSinirlar(sin);
        t.bag->Close();
        t.bag->Open();
        // From this point on, every answer claims gzip content.
        t.s.setEkBasliklar("Content-Encoding: gzip\r\n");
        SahteCevap c = SahteSunucu::sonuc(kTablo);
        c.govde = gzip(c.govde);
        t.cevap("OncekiSiparisler", c);
        TServerMethods1Client k(t.bag->DBXConnection());
        const pel::TableData* d = k.OncekiSiparisler(1);
        QVERIFY(d);
        QCOMPARE(d->rowCount(), 2);
        QCOMPARE(d->textAt(1, 0), u"iki");
        const SahteIstek son = t.s.metotIstekleri().constLast();
        // The request must tell the server that the client accepts gzip.
        QVERIFY2(son.baslik("Accept-Encoding").toLower().contains("gzip"), son.baslik("Accept-Encoding").constData());

        // The answer's limit counts the bytes after decompression.
        c.govde = gzip(SahteSunucu::sonuc("\"" + QByteArray(8000, 'a') + "\"").govde);
        // 8000 'a' characters compress to under 200 bytes. Their decompressed size is above the
        // 4096 limit, so the call has to fail as too big.
        QVERIFY(c.govde.size() < 200);
        t.cevap("KayanYaziGetir", c);
        const QString e = hataMetni([&] { k.KayanYaziGetir(); });
        QVERIFY2(e.contains(u"çok büyük"), qPrintable(e));
    }

    // The server's mark of a table cut at its row cap; anything else than a
    // count of rows is no mark, and every later table answer starts whole.
    void cutTableAnswers_data()
    {
        QTest::addColumn<QByteArray>("baslik");
        QTest::addColumn<int>("kesik");
        QTest::newRow("none") << QByteArray() << -1;
        QTest::newRow("cut") << QByteArray("X-Pelmora-Kesik: 2\r\n") << 2;
        QTest::newRow("any case, blanks") << QByteArray("x-pelmora-KESIK:   50000  \r\n") << 50000;
        QTest::newRow("zero rows") << QByteArray("X-Pelmora-Kesik: 0\r\n") << 0;
        QTest::newRow("negative") << QByteArray("X-Pelmora-Kesik: -3\r\n") << -1;
        QTest::newRow("not a number") << QByteArray("X-Pelmora-Kesik: evet\r\n") << -1;
        QTest::newRow("empty") << QByteArray("X-Pelmora-Kesik:\r\n") << -1;
        // 99999999999 is beyond the int range, so it counts as no mark.
        QTest::newRow("too large") << QByteArray("X-Pelmora-Kesik: 99999999999\r\n") << -1;
    }
    void cutTableAnswers()
    {
        QFETCH(QByteArray, baslik);
        QFETCH(int, kesik);
        Sunucu t;
        t.sonuc("StokAraGetir", kTablo);
        TServerMethods1Client k(t.bag->DBXConnection());
        // A new client starts with -1, meaning no table answer was cut.
        QCOMPARE(k.SonTabloKesik(), -1);
        t.s.setEkBasliklar(baslik);
        QCOMPARE(k.StokAraGetir(QStringLiteral("FREN"), std::make_unique<TSonucBilgisi>()).rowCount(), 2);
        QCOMPARE(k.SonTabloKesik(), kesik);
        t.s.setEkBasliklar({});
        QCOMPARE(k.StokAraGetir(QStringLiteral("FREN"), std::make_unique<TSonucBilgisi>()).rowCount(), 2);
        // An answer without the header resets the mark to -1 even after a cut answer.
        QCOMPARE(k.SonTabloKesik(), -1);
        // a failed call leaves no mark of an earlier one
        t.s.setEkBasliklar("X-Pelmora-Kesik: 2\r\n");
        k.StokAraGetir(QStringLiteral("FREN"), std::make_unique<TSonucBilgisi>());
        QCOMPARE(k.SonTabloKesik(), 2);
        t.cevap("StokAraGetir", SahteCevap{500, "{\"error\":\"olmadı\"}"});
        QVERIFY(!hataMetni([&] { k.StokAraGetir(QStringLiteral("FREN"), std::make_unique<TSonucBilgisi>()); })
                     .isEmpty());
        // A failed call clears the 2 left by the previous call.
        QCOMPARE(k.SonTabloKesik(), -1);
    }

    void callFaults_data()
    {
        QTest::addColumn<Ariza>("ariza");
        QTest::addColumn<int>("durum");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<QString>("parca");
        // A dropped connection only has to raise some error, so this row has no fragment to match.
        QTest::newRow("dropped") << Ariza::Kapat << 200 << QByteArray() << QString();
        QTest::newRow("garbage") << Ariza::Cop << 200 << QByteArray() << u"HTTP değil"_qs;
        QTest::newRow("body cut short")
            << Ariza::Kisa << 200 << QByteArray("{\"result\":[\"uzun bir metin\"]}")
            << u"yarıda"_qs;
        QTest::newRow("time-out") << Ariza::Sessiz << 200 << QByteArray() << u"yanıt vermedi"_qs;
        // The endless chunked body has to stop at the answer limit set in callFaults.
        QTest::newRow("huge answer") << Ariza::Sonsuz << 200 << QByteArray() << u"çok büyük"_qs;
        QTest::newRow("server error")
            << Ariza::Yok << 500 << QByteArray("{\"error\":\"Stok bulunamadı\"}")
            << u"Stok bulunamadı"_qs;
        QTest::newRow("status without json")
            << Ariza::Yok << 503 << QByteArray("<html/>") << u"HTTP 503"_qs;
        QTest::newRow("not json") << Ariza::Yok << 200 << QByteArray("merhaba") << u"JSON"_qs;
        QTest::newRow("json cut") << Ariza::Yok << 200 << QByteArray("{\"result\":[\"a")
                                  << u"JSON"_qs;
        QTest::newRow("wrong shape") << Ariza::Yok << 200 << QByteArray("{\"sonuc\":[1]}")
                                     << u"result"_qs;
        QTest::newRow("too few values") << Ariza::Yok << 200 << QByteArray("{\"result\":[]}")
                                        << u"1 değer bekleniyordu"_qs;
        QTest::newRow("wrong kind") << Ariza::Yok << 200 << QByteArray("{\"result\":[12]}")
                                    << u"Metin beklenirken"_qs;
    }
    void callFaults()
    {
        QFETCH(Ariza, ariza);
        QFETCH(int, durum);
        QFETCH(QByteArray, govde);
        QFETCH(QString, parca);
        Sunucu t;
        TBaglantiSinirlari sin = t.bag->Sinirlar();
        // 300 ms bounds the rows where the server never answers.
        sin.Yanit = std::chrono::milliseconds(300);
        // 1 << 20 is 1048576 bytes, which is 16 of the server's 65536-byte blocks, so the endless
        // body fails after about that much.
        sin.EnBuyukYanit = 1 << 20;
        t.bag->SetSinirlar(sin);
        t.bag->Close();
        t.bag->Open();
        t.cevap("KayanYaziGetir", SahteCevap{durum, govde, ariza});
        TServerMethods1Client c(t.bag->DBXConnection());
        const QString e = hataMetni([&] { c.KayanYaziGetir(); });
        QVERIFY(!e.isEmpty());
        if (!parca.isEmpty())
            QVERIFY2(e.contains(parca), qPrintable(e));
        // The connection recovers with the next check's reconnect.
        t.sonuc("KayanYaziGetir", "\"tamam\"");
        t.bag->Close();
        t.bag->Open();
        TServerMethods1Client c2(t.bag->DBXConnection());
        // A fresh connection and client work again with the same server after any of the faults.
        QCOMPARE(c2.KayanYaziGetir(), u"tamam"_qs);
    }

    void resultFaults()
    {
        Sunucu t;
        TServerMethods1Client c(t.bag->DBXConnection());
        // An object whose type name the client does not know has to fail with that message.
        t.sonuc("AcilisREklamVer", "{\"type\":\"mobilstokunit.TBaska\",\"id\":1,\"fields\":{}}");
        QVERIFY(hataMetni([&] { c.AcilisREklamVer(0); }).contains(u"Bilinmeyen nesne türü"));
        // The SiraNo field is sent as a string, so reading the object fails.
        t.sonuc("AcilisREklamVer",
                "{\"type\":\"mobilstokunit.TAcilisEkran\",\"id\":1,\"fields\":{\"FSiraNo\":\"1\"}}");
        QVERIFY(!hataMetni([&] { c.AcilisREklamVer(0); }).isEmpty());
        // Column A has two values and column B has one, so the table is rejected for columns of
        // different lengths.
        t.sonuc("OncekiSiparisler", "{\"table\":[[\"A\",6],[\"B\",1]],\"A\":[1,2],\"B\":[\"x\"]}");
        QVERIFY(hataMetni([&] { c.OncekiSiparisler(1); }).contains(u"farklı uzunlukta"));
        t.sonuc("SepetVer2", "{\"table\":[[\"A\",6]],\"A\":[\"x\"]}");
        QVERIFY(!hataMetni([&] { c.SepetVer2(1); }).isEmpty());
        qint64 boy = 0;
        // A byte value of 300 is outside 0..255, so the stream is rejected.
        t.sonuc("ResimVer5", "2,[255,300]");
        QVERIFY(hataMetni([&] { c.ResimVer5(1, boy); }).contains(u"0..255"));
        // A size that is not a number makes the call throw.
        t.sonuc("ResimVer5", "\"x\",[1]");
        QVERIFY(!hataMetni([&] { c.ResimVer5(1, boy); }).isEmpty());
    }

    void streamReader_data()
    {
        QTest::addColumn<QByteArray>("veri");
        QTest::addColumn<qint64>("boy");
        QTest::addColumn<bool>("kabul");
        QTest::newRow("exact") << QByteArray("\xff\xd8\xff", 3) << qint64(3) << true;
        QTest::newRow("two whole blocks") << QByteArray(2048, 'a') << qint64(2048) << true;
        QTest::newRow("blocks and a part") << QByteArray(2500, 'b') << qint64(2500) << true;
        QTest::newRow("shorter than announced") << QByteArray(1000, 'c') << qint64(1024) << false;
        QTest::newRow("longer than announced") << QByteArray(3000, 'd') << qint64(1500) << false;
        QTest::newRow("empty") << QByteArray() << qint64(0) << false;
        // A stream is accepted only when its byte count equals the announced size and that size is
        // not zero. A wrong length, an empty stream or a zero size gives no value.
        QTest::newRow("zero announced") << QByteArray("x") << qint64(0) << false;
    }
    void streamReader()
    {
        QFETCH(QByteArray, veri);
        QFETCH(qint64, boy);
        QFETCH(bool, kabul);
        TAkis a(veri);
        const auto r = AkisiOku(&a, boy);
        QCOMPARE(r.has_value(), kabul);
        if (kabul)
            QCOMPARE(*r, veri);
        // A null stream gives no value whatever size is announced.
        QVERIFY(!AkisiOku(nullptr, 5));
    }

    void shortStreamOverTheWireIsAbsent()
    {
        Sunucu t;
        t.sonuc("BannerResimVer", "5,[1,2,3]");
        TServerMethods1Client c(t.bag->DBXConnection());
        qint64 size = 0;
        TAkis* a = c.BannerResimVer(size);
        QCOMPARE(size, 5);
        // Five bytes are announced but only three arrive, so the stream reader gives no value.
        QVERIFY(!AkisiOku(a, size));
        t.sonuc("BannerResimVer", "0,null");
        // A zero size with a null stream gives a null stream pointer.
        QVERIFY(!c.BannerResimVer(size));
        QVERIFY(!AkisiOku(nullptr, size));
    }
};

QTEST_GUILESS_MAIN(TestProxim)
#include "test_proxim.moc"
