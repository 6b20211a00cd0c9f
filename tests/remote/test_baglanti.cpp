// The server connection and its check against a faulty loopback server.

#include "kutukaydi.h"
#include "sahtesunucu.h"

#include "remote/baglanti.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/sunucuayarlari.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>

// Registers Ariza with Qt's metatype system so it can be a test data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Ariza)

namespace {

std::unique_ptr<TBaglanti> baglantiKur(const SahteSunucu& s)
{
    auto b = std::make_unique<TBaglanti>();
    b->SetParam(u"HostName", QStringLiteral("127.0.0.1"));
    b->SetParam(u"Port", QString::number(s.port()));
    return b;
}

// Counts the pauses between attempts; `kanca` runs at each.
struct BeklemeSayaci {
    std::atomic<int> sayi{0};
    std::atomic<qint64> toplamMs{0};
    std::function<void(int)> kanca;
    BeklemeSayaci()
    {
        // Installs a global hook that runs at each pause between attempts. It counts the pause,
        // adds its length, and then calls kanca with the running count, so kanca(2) runs at the
        // second pause.
        SetBaglantiBeklemeKancasi([this](std::chrono::milliseconds ms) {
            const int n = ++sayi;
            toplamMs += ms.count();
            if (kanca)
                kanca(n);
        });
    }
    // Clears the hook, so pauses in later tests are neither counted nor run against a destroyed
    // object.
    ~BeklemeSayaci() { SetBaglantiBeklemeKancasi({}); }
};

// Returns the text of a thrown pel::Error and an empty string when nothing is thrown. An error
// with empty text becomes "(boş)", so a non-empty result always means the call threw.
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

} // namespace

class TestBaglanti : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        TBaglantiSinirlari s;
        s.Baglanma = std::chrono::milliseconds(3000);
        s.Yanit = std::chrono::milliseconds(3000);
        // Both limits are set to 3000 ms before the first test runs.
        VarsayilanBaglantiSinirlariniAyarla(s);
    }

    void parametersAndClone()
    {
        TBaglanti b;
        QCOMPARE(b.Param(u"DriverName"), u"DataSnap"_qs);
        QCOMPARE(b.Param(u"CommunicationProtocol"), u"tcp/ip"_qs);
        QCOMPARE(b.Param(u"HostName"), SunucuAdresi);
        QCOMPARE(b.Param(u"Port"), u"9090"_qs);
        QCOMPARE(b.Param(u"DatasnapContext"), u"datasnap/"_qs);
        QCOMPARE(b.Param(u"Filters"), u"{}"_qs);
        QCOMPARE(b.Param(u"DSProxyPort"), u"8090"_qs);
        QVERIFY(!b.LoginPrompt());
        QVERIFY(!b.Connected());
        b.SetParam(u"HostName", u"10.0.0.5"_qs);
        // Only HostName was changed, so the address keeps the default port 9090 and the
        // "datasnap/" context.
        QCOMPARE(b.RestAdresi(), u"http://10.0.0.5:9090/datasnap/rest/"_qs);
        const auto k = b.CloneConnection();
        QVERIFY(!k->Connected());
        QCOMPARE(k->Params(), b.Params());
        // Calling DBXConnection on a connection that is not open throws.
        QVERIFY(!hataMetni([&] { b.DBXConnection(); }).isEmpty());
        b.Close(); // closing a closed connection does nothing
    }

    void openKeepsOneConnectionUntilClose()
    {
        SahteSunucu s;
        s.setIsleyici([](const SahteIstek& i) {
            if (i.metot() == "KayanYaziGetir")
                return SahteSunucu::sonuc("\"Hoş geldiniz\"");
            return SahteSunucu::elSikisma(i);
        });
        s.baslat();
        auto b = baglantiKur(s);
        b->Open();
        QVERIFY(b->Connected());
        // The server's connection count below proves that this second Open made no new connection.
        b->Open(); // already open: nothing happens
        TServerMethods1Client c(b->DBXConnection());
        for (int n = 0; n < 3; ++n)
            QCOMPARE(c.KayanYaziGetir(), u"Hoş geldiniz"_qs);
        QCOMPARE(s.baglantiSayisi(), 1);
        const QList<SahteIstek> ist = s.istekler();
        // One handshake GET and three method POSTs make four requests, all on connection 1.
        QCOMPARE(ist.size(), 4);
        QCOMPARE(ist[0].yontem, QByteArray("GET"));
        QCOMPARE(ist[0].yol, QByteArray("/datasnap/rest/DSAdmin/GetPlatformName"));
        QCOMPARE(ist[1].yontem, QByteArray("POST"));
        QCOMPARE(ist[1].yol, QByteArray("/datasnap/rest/TServerMethods1/%22KayanYaziGetir%22"));
        QCOMPARE(ist[1].govde, QByteArray("{\"_parameters\":[]}"));

        b->Close();
        QVERIFY(!b->Connected());
        // The client outlives the close: its calls fail instead of crashing.
        QVERIFY(!hataMetni([&] { c.KayanYaziGetir(); }).isEmpty());
        b->Open();
        // Reopening after Close makes a new TCP connection, so the server has now counted two.
        QCOMPARE(s.baglantiSayisi(), 2);
    }

    void refusedShowsElevenBoxesThenFinalDialog()
    {
        // The port was reserved but baslat is never called, so every attempt is refused.
        SahteSunucu s; // never listens
        KutuKaydi kutular;
        BeklemeSayaci bekleme;
        auto b = baglantiKur(s);
        QVERIFY(!BaglantiKontrol(*b, 1));
        QVERIFY(!b->Connected());
        const QList<GorulenKutu> k = kutular.kutular();
        // Eleven failed attempts give eleven plain boxes, and show = 1 adds a final error dialog
        // as the twelfth.
        QCOMPARE(k.size(), 12);
        for (int n = 0; n < 11; ++n) {
            QVERIFY(k[n].duz);
            QCOMPARE(k[n].baslik, pel::programTitle());
            QVERIFY2(k[n].metin.contains(u"bağlanılamadı") && k[n].metin.contains(u"reddedildi"),
                     qPrintable(k[n].metin));
        }
        QVERIFY(!k[11].duz);
        QCOMPARE(k[11].baslik, u"Hata"_qs);
        QVERIFY(k[11].metin.contains(kBaglantiKurulamiyor));
        QCOMPARE(bekleme.sayi.load(), 11);
        // The eleven pauses add up to 5500 ms, an average of 500 ms each.
        QCOMPARE(bekleme.toplamMs.load(), 5500);
    }

    void refusedWithShowZeroHasNoFinalDialog()
    {
        SahteSunucu s;
        KutuKaydi kutular;
        BeklemeSayaci bekleme;
        auto b = baglantiKur(s);
        // With show = 0 the eleven attempt boxes still appear, but no final dialog follows them.
        QVERIFY(!BaglantiKontrol(*b, 0));
        QCOMPARE(kutular.kutular().size(), 11);
        QCOMPARE(kutular.duzSayisi(), 11);
    }

    void acceptedAtThirdAttempt()
    {
        SahteSunucu s;
        KutuKaydi kutular;
        BeklemeSayaci bekleme;
        bekleme.kanca = [&](int n) {
            // The server starts during the second pause, so attempts one and two are refused, the
            // third connects, and only two boxes appear.
            if (n == 2)
                s.baslat();
        };
        auto b = baglantiKur(s);
        QVERIFY(BaglantiKontrol(*b, 1));
        QVERIFY(b->Connected());
        QCOMPARE(kutular.kutular().size(), 2);
        QCOMPARE(kutular.duzSayisi(), 2);
        QCOMPARE(bekleme.sayi.load(), 2);
        // Every check reconnects.
        QVERIFY(BaglantiKontrol(*b, 1));
        // The second BaglantiKontrol opens a new TCP connection even though the first one
        // succeeded.
        QCOMPARE(s.baglantiSayisi(), 2);
    }

    void handshakeAcceptedAtThirdAttempt()
    {
        SahteSunucu s;
        std::atomic<int> el{0};
        s.setIsleyici([&](const SahteIstek& i) {
            // The first two handshakes get HTTP 500 with an error body, and the third gets a
            // proper answer, so the check succeeds after two boxes.
            if (++el < 3)
                return SahteCevap{500, "{\"error\":\"Sunucu hazır değil\"}", Ariza::Yok};
            return SahteSunucu::elSikisma(i);
        });
        s.baslat();
        KutuKaydi kutular;
        BeklemeSayaci bekleme;
        auto b = baglantiKur(s);
        QVERIFY(BaglantiKontrol(*b, 1));
        const auto k = kutular.kutular();
        QCOMPARE(k.size(), 2);
        // The first box has to show the server's own error text.
        QVERIFY2(k[0].metin.contains(u"Sunucu hazır değil"), qPrintable(k[0].metin));
    }

    void refusedInsideWorkerShowsBoxesOnUserInterfaceThread()
    {
        SahteSunucu s;
        KutuKaydi kutular;
        BeklemeSayaci bekleme;
        auto ana = baglantiKur(s);
        struct Kapanis {
            bool sonuc = true;
            bool bitti = false;
            bool isciArayuzde = true;
        };
        // The worker task and the completion callback both write to this one shared state, which
        // the test then polls.
        auto kap = std::make_shared<Kapanis>();
        // The clone is wrapped in a shared_ptr so the lambda that owns it stays copyable.
        Async([kap, klon = std::shared_ptr<TBaglanti>(ana->CloneConnection())] {
            kap->isciArayuzde = QThread::currentThread() == qApp->thread();
            kap->sonuc = BaglantiKontrol(*klon, 0);
        })->Await([kap] { kap->bitti = true; });
        // QTRY_VERIFY_WITH_TIMEOUT runs the event loop while it waits, so the completion callback
        // and any boxes queued to the interface thread can run.
        QTRY_VERIFY_WITH_TIMEOUT(kap->bitti, 20000);
        QVERIFY(!kap->isciArayuzde);
        QVERIFY(!kap->sonuc);
        const auto k = kutular.kutular();
        QCOMPARE(k.size(), 11);
        for (const auto& kutu : k) {
            QVERIFY(kutu.duz);
            // The check runs on a worker thread, yet every box is recorded as shown on the
            // interface thread.
            QVERIFY(kutu.arayuzde);
        }
    }

    void openFailures_data()
    {
        QTest::addColumn<Ariza>("ariza");
        QTest::addColumn<int>("durum");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<QString>("parca");
        QTest::newRow("garbage") << Ariza::Cop << 200 << QByteArray() << u"HTTP değil"_qs;
        QTest::newRow("closed without answer") << Ariza::Kapat << 200 << QByteArray()
                                               << u"yanıt vermeden"_qs;
        QTest::newRow("no answer") << Ariza::Sessiz << 200 << QByteArray() << u"yanıt vermedi"_qs;
        // The parca column holds a fragment that the error text from Open must contain.
        QTest::newRow("other status") << Ariza::Yok << 404 << QByteArray("yok") << u"HTTP 404"_qs;
        QTest::newRow("other body") << Ariza::Yok << 200 << QByteArray("{\"result\":[]}")
                                    << u"uygulama sunucusu"_qs;
        QTest::newRow("platform not a string")
            << Ariza::Yok << 200 << QByteArray("{\"result\":[5]}") << u"tamsayı"_qs;
    }
    void openFailures()
    {
        QFETCH(Ariza, ariza);
        QFETCH(int, durum);
        QFETCH(QByteArray, govde);
        QFETCH(QString, parca);
        SahteSunucu s;
        s.setIsleyici([&](const SahteIstek&) { return SahteCevap{durum, govde, ariza}; });
        s.baslat();
        auto b = baglantiKur(s);
        TBaglantiSinirlari sin = b->Sinirlar();
        // Short limits keep the rows where the server never answers from taking seconds each.
        sin.Baglanma = std::chrono::milliseconds(500);
        sin.Yanit = std::chrono::milliseconds(300);
        b->SetSinirlar(sin);
        const QString e = hataMetni([&] { b->Open(); });
        QVERIFY2(e.contains(parca), qPrintable(e));
        QVERIFY(!b->Connected());
    }

    void hungServerFailsTheAttemptWithinTheHandshakeLimit()
    {
        // Accepts the connection, reads the handshake, never answers.
        SahteSunucu s;
        s.setIsleyici([](const SahteIstek&) { return SahteCevap{200, {}, Ariza::Sessiz}; });
        s.baslat();
        auto b = baglantiKur(s);
        // A default TBaglantiSinirlari holds the program's own limits; the error text below shows
        // a 2000 ms handshake limit.
        b->SetSinirlar(TBaglantiSinirlari{}); // the program's own limits
        QElapsedTimer t;
        t.start();
        const QString e = hataMetni([&] { b->Open(); });
        const qint64 ms = t.elapsed();
        QVERIFY2(e.contains(u"kabul etti ama 2000 ms içinde yanıt vermedi"), qPrintable(e));
        // The elapsed time must fall within a window around the 2000 ms limit: at least 1900 ms
        // and under 4000 ms.
        QVERIFY2(ms >= 1900 && ms < 4000, qPrintable(QString::number(ms)));
        QVERIFY(!b->Connected());

        // The whole check: eleven attempts, each ended by the handshake limit.
        TBaglantiSinirlari kisa;
        // A 150 ms handshake limit keeps eleven hung attempts short.
        kisa.Elsikisma = std::chrono::milliseconds(150);
        b->SetSinirlar(kisa);
        KutuKaydi kutular;
        BeklemeSayaci bekleme;
        QVERIFY(!BaglantiKontrol(*b, 1));
        const auto k = kutular.kutular();
        QCOMPARE(k.size(), 12);
        QVERIFY2(k[0].metin.contains(u"150 ms içinde yanıt vermedi"), qPrintable(k[0].metin));
        QVERIFY(k[11].metin.contains(kBaglantiKurulamiyor));
    }

    void badParameters()
    {
        TBaglanti b;
        // An empty host name makes Open throw.
        b.SetParam(u"HostName", QString());
        QVERIFY(!hataMetni([&] { b.Open(); }).isEmpty());
        b.SetParam(u"HostName", u"127.0.0.1"_qs);
        b.SetParam(u"Port", u"abc"_qs);
        // A port that is not a number gives an error that mentions "port".
        QVERIFY(hataMetni([&] { b.Open(); }).contains(u"port"));
    }

    void unknownHostFails()
    {
        TBaglanti b;
        // The .invalid suffix is reserved and does not resolve, so Open fails at name lookup.
        b.SetParam(u"HostName", u"yok.invalid"_qs);
        QVERIFY(!hataMetni([&] { b.Open(); }).isEmpty());
    }
};

QTEST_MAIN(TestBaglanti)
#include "test_baglanti.moc"
