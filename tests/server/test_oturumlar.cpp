// The session store shared by the server's threads: sessions opened and
// looked up at once, a request id run once while callers wait, the answers
// forgotten past their limit, and the sign-in throttle.

#include "server/oturumlar.h"

#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

class TestOturumlar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ayniIstekKimligiBirKezCalisir()
    {
        pelsrv::Oturumlar o;
        const QByteArray no = o.ac(QStringLiteral("PC-1"));
        QCOMPARE(no.size(), 32);
        std::atomic<int> calisan{0};
        std::vector<std::thread> isler;
        std::vector<pelsrv::Cevap> cevaplar(8);
        for (int i = 0; i < 8; ++i)
            isler.emplace_back([&, i] {
                auto s = o.bul(no);
                cevaplar[size_t(i)] = o.birKez(*s, "istek-1", QStringLiteral("SepetEkle2"), [&] {
                    ++calisan;
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    pelsrv::Cevap c;
                    c.govde = "{\"result\":[1]}";
                    return c;
                });
            });
        for (auto& t : isler)
            t.join();
        QCOMPARE(calisan.load(), 1);
        for (const auto& c : cevaplar) {
            QCOMPARE(c.durum, 200);
            QCOMPARE(c.govde, QByteArray("{\"result\":[1]}"));
        }
        // the same id for another method
        QCOMPARE(o.birKez(*o.bul(no), "istek-1", QStringLiteral("SiparisKaydet"), [] { return pelsrv::Cevap(); }).durum,
                 409);
    }

    void oturumlarAyniAndaAcilirVeBulunur()
    {
        pelsrv::Oturumlar o;
        std::vector<std::thread> isler;
        std::atomic<int> bulunan{0};
        for (int i = 0; i < 4; ++i)
            isler.emplace_back([&, i] {
                for (int n = 0; n < 50; ++n) {
                    const QByteArray no = o.ac(QStringLiteral("PC-%1").arg(i));
                    const auto k = o.bul(no);
                    if (!k)
                        continue;
                    if (k->cihaz == QStringLiteral("PC-%1").arg(i))
                        ++bulunan;
                    o.birKez(*k, QByteArray::number(n), QStringLiteral("X"), [] { return pelsrv::Cevap(); });
                }
            });
        for (auto& t : isler)
            t.join();
        QCOMPARE(bulunan.load(), 200);
        QVERIFY(!o.bul("0123456789abcdef0123456789abcdef"));
    }

    // Past the session limit the one used longest ago goes.
    void enEskiOturumYerAcar()
    {
        pelsrv::OturumSinirlari s;
        s.enCokOturum = 2;
        pelsrv::Oturumlar o(s);
        const QByteArray a = o.ac(QStringLiteral("A"));
        QTest::qWait(2);
        const QByteArray b = o.ac(QStringLiteral("B"));
        QTest::qWait(2);
        QVERIFY(o.bul(a)); // a used again: b is now the oldest
        QTest::qWait(2);
        const QByteArray c = o.ac(QStringLiteral("C"));
        QVERIFY(o.bul(a));
        QVERIFY(!o.bul(b));
        QVERIFY(o.bul(c));
    }

    void kayitliCevaplarSinirliKalir()
    {
        pelsrv::OturumSinirlari s;
        s.enCokIstek = 3;
        pelsrv::Oturumlar o(s);
        auto k = o.bul(o.ac(QStringLiteral("PC")));
        int calisma = 0;
        auto calis = [&] {
            ++calisma;
            return pelsrv::Cevap();
        };
        for (const char* id : {"a", "b", "c", "d"})
            o.birKez(*k, id, QStringLiteral("X"), calis);
        QCOMPARE(calisma, 4);
        o.birKez(*k, "d", QStringLiteral("X"), calis); // remembered
        QCOMPARE(calisma, 4);
        o.birKez(*k, "a", QStringLiteral("X"), calis); // forgotten: runs again
        QCOMPARE(calisma, 5);
        QVERIFY(k->kayitlar.size() <= 4);
    }

    void suresiDolanOturumBulunmaz()
    {
        pelsrv::OturumSinirlari s;
        s.omur = std::chrono::milliseconds(30);
        pelsrv::Oturumlar o(s);
        const QByteArray no = o.ac(QStringLiteral("PC"));
        QVERIFY(o.bul(no));
        QTest::qWait(80);
        QVERIFY(!o.bul(no));
    }

    void hataliGirislerSinirlanir()
    {
        pelsrv::Oturumlar o;
        for (int i = 0; i < 5; ++i) {
            QVERIFY(o.girisEngeli(QStringLiteral("PC"), QStringLiteral("10.0.0.1")).isEmpty());
            o.girisBasarisiz(QStringLiteral("PC"), QStringLiteral("10.0.0.1"));
        }
        QVERIFY(o.girisEngeli(QStringLiteral("PC"), QStringLiteral("10.0.0.2"))
                    .startsWith(QStringLiteral("Çok fazla hatalı giriş denemesi yapıldı.")));
        QVERIFY(o.girisEngeli(QStringLiteral("PC2"), QStringLiteral("10.0.0.1")).isEmpty());
        o.girisBasarili(QStringLiteral("PC"));
        QVERIFY(o.girisEngeli(QStringLiteral("PC"), QStringLiteral("10.0.0.1")).isEmpty());
    }

    void pragmaOkunur_data()
    {
        QTest::addColumn<QByteArray>("pragma");
        QTest::addColumn<QByteArray>("oturum");
        QTest::newRow("yalnız oturum") << QByteArray("dssession=abc") << QByteArray("abc");
        QTest::newRow("süresiyle") << QByteArray("dssession=abc, dssessionexpires=1200") << QByteArray("abc");
        QTest::newRow("başka değerlerle") << QByteArray("no-cache, dssession=x1") << QByteArray("x1");
        QTest::newRow("yok") << QByteArray("no-cache") << QByteArray();
        QTest::newRow("çok uzun") << (QByteArray("dssession=") + QByteArray(100, 'a')) << QByteArray();
    }
    void pragmaOkunur()
    {
        QFETCH(QByteArray, pragma);
        QFETCH(QByteArray, oturum);
        QCOMPARE(pelsrv::pragmaOturumu(pragma), oturum);
    }
};

QTEST_GUILESS_MAIN(TestOturumlar)
#include "test_oturumlar.moc"
