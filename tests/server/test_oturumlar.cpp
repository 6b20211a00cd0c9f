// The sessions in the store, shared by the server's threads and by every
// server process on the same store: sessions opened and looked up at once, a
// request id run once while callers wait, the answers forgotten past their
// limit, and the sign-in throttle.

#include "server/magaza.h"
#include "server/testdeposu.h"
#include "server/oturumlar.h"
#include "server/yetki.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Builds an answer with only a body; durum keeps Cevap's default, which the checks below expect to
// be 200.
pelsrv::Cevap cevap(const QByteArray& govde)
{
    pelsrv::Cevap c;
    c.govde = govde;
    return c;
}

} // namespace

// Each case opens its own store through yeniDosya. m_depolar keeps every store alive until the
// test object is destroyed.
class TestOturumlar : public QObject {
    Q_OBJECT

    std::vector<std::unique_ptr<test::TestDeposu>> m_depolar;

    // A fresh store for each case.
    QString yeniDosya()
    {
        m_depolar.push_back(std::make_unique<test::TestDeposu>());
        return m_depolar.back()->adres();
    }

    // Runs a one-parameter query and returns the first column of the first row. It returns -1 when
    // there is no row, which tells an absent row apart from a COUNT of 0.
    static qint64 tekDeger(pelsrv::Magaza& m, const QString& sql, const QString& deger)
    {
        pelsrv::Sorgu s(m, sql);
        s.bagla(deger).calistir();
        return s.sonraki() ? s.tamsayi(0) : -1;
    }

private Q_SLOTS:
    // The call's writes and its remembered answer are one transaction: a
    // failed call leaves none of its writes, a good one leaves both.
    void cagriVeCevabiBirlikteSaklanir()
    {
        pelsrv::Magaza m(yeniDosya());
        pelsrv::Oturumlar o(m);
        const auto s = o.bul(o.ac(QStringLiteral("PC-1")));
        // The returned call writes the setting "deneme" inside a transaction and answers with the
        // given status. A 500 shows that a failed call's write is rolled back with it.
        auto yazan = [&](const QString& deger, int durum) {
            return [&m, deger, durum] {
                m.islem([&] { m.ayarYaz(QStringLiteral("deneme"), deger); });
                pelsrv::Cevap c = cevap("{\"result\":[true]}");
                c.durum = durum;
                return c;
            };
        };
        // Id "a" failed, so the setting was never kept and ayar falls back to "yok".
        QCOMPARE(o.birKez(*s, "a", QStringLiteral("SepetEkle2"), yazan(QStringLiteral("bir"), 500)).durum, 500);
        QCOMPARE(m.ayar(QStringLiteral("deneme"), QStringLiteral("yok")), QStringLiteral("yok"));
        QCOMPARE(o.birKez(*s, "b", QStringLiteral("SepetEkle2"), yazan(QStringLiteral("iki"), 200)).durum, 200);
        QCOMPARE(m.ayar(QStringLiteral("deneme")), QStringLiteral("iki"));
        // The answer stored for id "b" keeps its status, 200.
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT durum FROM istekcevaplari WHERE istekno = ?"), QStringLiteral("b")),
                 200);
        // Not run again: the stored answer.
        QCOMPARE(o.birKez(*s, "b", QStringLiteral("SepetEkle2"), yazan(QStringLiteral("üç"), 200)).durum, 200);
        QCOMPARE(m.ayar(QStringLiteral("deneme")), QStringLiteral("iki"));
    }

    // Eight threads send the same id at once. The body sleeps 50 ms so the others arrive while it
    // runs; only one thread runs it, and all eight get its answer.
    void ayniIstekKimligiBirKezCalisir()
    {
        pelsrv::Magaza m(yeniDosya());
        pelsrv::Oturumlar o(m);
        const QByteArray no = o.ac(QStringLiteral("PC-1"));
        // Session numbers are 32 characters long.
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
                    return cevap("{\"result\":[1]}");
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
        const pelsrv::Cevap baska =
            o.birKez(*o.bul(no), "istek-1", QStringLiteral("SiparisKaydet"), [] { return pelsrv::Cevap(); });
        QCOMPARE(baska.durum, 409);
        QCOMPARE(baska.govde, pel::wire::errorBody(QStringLiteral("Bu istek kimliği başka bir çağrıda kullanıldı.")));
    }

    // Four threads each open 25 sessions, 100 in all. Every session is found with its own device,
    // and each birKez runs once: the ids 0 to 24 repeat across threads, but ids are kept per
    // session.
    void oturumlarAyniAndaAcilirVeBulunur()
    {
        pelsrv::Magaza m(yeniDosya());
        pelsrv::Oturumlar o(m);
        std::vector<std::thread> isler;
        std::atomic<int> bulunan{0};
        std::atomic<int> calisan{0};
        for (int i = 0; i < 4; ++i)
            isler.emplace_back([&, i] {
                for (int n = 0; n < 25; ++n) {
                    const QByteArray no = o.ac(QStringLiteral("PC-%1").arg(i));
                    const auto k = o.bul(no);
                    if (!k)
                        continue;
                    if (k->cihaz == QStringLiteral("PC-%1").arg(i))
                        ++bulunan;
                    o.birKez(*k, QByteArray::number(n), QStringLiteral("X"), [&] {
                        ++calisan;
                        return pelsrv::Cevap();
                    });
                }
            });
        for (auto& t : isler)
            t.join();
        QCOMPARE(bulunan.load(), 100);
        QCOMPARE(calisan.load(), 100);
        // An unknown number of the right length is not found.
        QVERIFY(!o.bul("0123456789abcdef0123456789abcdef"));
    }

    // Past the session limit the one used longest ago goes.
    void enEskiOturumYerAcar()
    {
        // A limit of two sessions, and a refresh of 0 so every bul records its use. The 2 ms waits
        // keep the timestamps apart.
        pelsrv::Magaza m(yeniDosya());
        pelsrv::OturumSinirlari s;
        s.enCokOturum = 2;
        s.tazeleme = std::chrono::milliseconds(0);
        pelsrv::Oturumlar o(m, s);
        const QByteArray a = o.ac(QStringLiteral("A"));
        QTest::qWait(2);
        const QByteArray b = o.ac(QStringLiteral("B"));
        QTest::qWait(2);
        QVERIFY(o.bul(a)); // a used again: b is now the oldest
        QTest::qWait(2);
        // Opening C goes past the limit of 2, so B, the one used longest ago, is removed.
        const QByteArray c = o.ac(QStringLiteral("C"));
        QVERIFY(o.bul(a));
        QVERIFY(!o.bul(b));
        QVERIFY(o.bul(c));
    }

    // The last use is written only when older than the tolerance; the
    // session lives that much longer.
    void sonKullanimSeyrekYazilir()
    {
        pelsrv::Magaza m(yeniDosya());
        pelsrv::Oturumlar o(m); // 12 hours, a minute of tolerance
        const QByteArray no = o.ac(QStringLiteral("PC"));
        const QString sql = QStringLiteral("SELECT sonkullanim FROM oturumlar WHERE oturumno = ?");
        const qint64 acilis = tekDeger(m, sql, QString::fromLatin1(no));
        QTest::qWait(3);
        // Found 3 ms after opening, within the tolerance, so the stored last use stays unchanged.
        QVERIFY(o.bul(no));
        QCOMPARE(tekDeger(m, sql, QString::fromLatin1(no)), acilis);

        // used 12 hours and 30 s ago: still alive, and written again
        const qint64 eski = QDateTime::currentMSecsSinceEpoch() - (12 * 3600 + 30) * qint64(1000);
        pelsrv::Sorgu u(m, QStringLiteral("UPDATE oturumlar SET sonkullanim = ? WHERE oturumno = ?"));
        u.bagla(eski).bagla(QString::fromLatin1(no)).calistir();
        QVERIFY(o.bul(no));
        // The lookup rewrote last use to about now, well past the old value plus 12 hours.
        QVERIFY(tekDeger(m, sql, QString::fromLatin1(no)) > eski + 12 * 3600 * qint64(1000));
    }

    // With three answers allowed, storing "d" drops "a", the oldest. "d" is answered from the
    // store. "a" runs again and is stored again, so three rows remain.
    void kayitliCevaplarSinirliKalir()
    {
        pelsrv::Magaza m(yeniDosya());
        pelsrv::OturumSinirlari s;
        s.enCokIstek = 3;
        pelsrv::Oturumlar o(m, s);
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
        const QString sayi = QStringLiteral("SELECT COUNT(*) FROM istekcevaplari WHERE oturumno = ?");
        QCOMPARE(tekDeger(m, sayi, QString::fromLatin1(k->no)), 3);

        // past their age the answers are forgotten as well
        s.istekOmru = std::chrono::milliseconds(0);
        pelsrv::Oturumlar kisa(m, s);
        QTest::qWait(2);
        kisa.birKez(*k, "d", QStringLiteral("X"), calis);
        QCOMPARE(calisma, 6);
    }

    // With a 30 ms lifetime, the session is gone after 80 ms, and its row has been deleted from
    // the store as well.
    void suresiDolanOturumBulunmaz()
    {
        pelsrv::Magaza m(yeniDosya());
        pelsrv::OturumSinirlari s;
        s.omur = std::chrono::milliseconds(30);
        pelsrv::Oturumlar o(m, s);
        const QByteArray no = o.ac(QStringLiteral("PC"));
        QVERIFY(o.bul(no));
        QTest::qWait(80);
        QVERIFY(!o.bul(no));
        QCOMPARE(tekDeger(m, QStringLiteral("SELECT COUNT(*) FROM oturumlar WHERE oturumno = ?"),
                          QString::fromLatin1(no)),
                 0);
    }

    void hataliGirislerSinirlanir()
    {
        pelsrv::Magaza m(yeniDosya());
        pelsrv::Oturumlar o(m);
        for (int i = 0; i < 5; ++i) {
            QVERIFY(o.girisEngeli(QStringLiteral("PC"), QStringLiteral("10.0.0.1")).isEmpty());
            o.girisBasarisiz(QStringLiteral("PC"), QStringLiteral("10.0.0.1"));
        }
        QCOMPARE(o.girisEngeli(QStringLiteral("PC"), QStringLiteral("10.0.0.2")),
                 QStringLiteral("Çok fazla hatalı giriş denemesi yapıldı. Lütfen 15 dakika sonra tekrar deneyiniz."));
        QVERIFY(o.girisEngeli(QStringLiteral("PC2"), QStringLiteral("10.0.0.1")).isEmpty());
        o.girisBasarili(QStringLiteral("PC"));
        QVERIFY(o.girisEngeli(QStringLiteral("PC"), QStringLiteral("10.0.0.1")).isEmpty());
    }

    // Two server processes on one store: each has its own connections and
    // its own Oturumlar; sessions, answers and failed sign-ins are shared.
    void ikiSunucuAyniMagazayiPaylasir()
    {
        // Two Magaza objects on one file stand for two server processes.
        const QString dosya = yeniDosya();
        pelsrv::Magaza ma(dosya);
        pelsrv::Magaza mb(dosya);
        pelsrv::Oturumlar a(ma);
        pelsrv::Oturumlar b(mb);

        const QByteArray no = a.ac(QStringLiteral("PC-1"));
        const auto ob = b.bul(no);
        QVERIFY(ob);
        QCOMPARE(ob->cihaz, QStringLiteral("PC-1"));
        const auto oa = a.bul(no);

        // answered from the store, headers and body as they were
        std::atomic<int> calisan{0};
        // Turkish characters and an extra header check that the body bytes and headers are stored
        // and returned as they were.
        pelsrv::Cevap ilk = cevap(QStringLiteral("{\"result\":[\"ŞİĞÜÖÇ ı\"]}").toUtf8());
        ilk.basliklar.emplace_back("X-Pelmora-Kesik", "5");
        auto calis = [&](const pelsrv::Cevap& c) {
            return [&calisan, c] {
                ++calisan;
                return c;
            };
        };
        QCOMPARE(a.birKez(*oa, "bir", QStringLiteral("SepetEkle2"), calis(ilk)).govde, ilk.govde);
        // The second process returns the first process's answer without running its own call.
        const pelsrv::Cevap tekrar = b.birKez(*ob, "bir", QStringLiteral("SepetEkle2"), calis(cevap("{}")));
        QCOMPARE(calisan.load(), 1);
        QCOMPARE(tekrar.durum, 200);
        QCOMPARE(tekrar.govde, ilk.govde);
        QCOMPARE(tekrar.basliklar, ilk.basliklar);
        // The id-and-method clash is detected across processes as well.
        QCOMPARE(b.birKez(*ob, "bir", QStringLiteral("SiparisKaydet"), calis(cevap("{}"))).durum, 409);
        QCOMPARE(calisan.load(), 1);

        // while the first still runs in the other process, the repeat waits
        std::atomic<bool> basladi{false};
        pelsrv::Cevap ilkCevap;
        // The first process's call sleeps 150 ms once started. The second process's repeat, sent
        // after basladi, waits for and returns that answer instead of running.
        std::thread t([&] {
            ilkCevap = a.birKez(*oa, "iki", QStringLiteral("SiparisKaydet"), [&] {
                ++calisan;
                basladi = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                return cevap("{\"result\":[true]}");
            });
        });
        while (!basladi)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const pelsrv::Cevap bekleyen = b.birKez(*ob, "iki", QStringLiteral("SiparisKaydet"), calis(cevap("{}")));
        t.join();
        QCOMPARE(calisan.load(), 2);
        QCOMPARE(ilkCevap.govde, QByteArray("{\"result\":[true]}"));
        QCOMPARE(bekleyen.govde, QByteArray("{\"result\":[true]}"));

        // a first call left running by a process that went is taken over
        {
            // A record left by owner 'giden', started 61 s ago and never answered. The second
            // process takes it over and runs the call; the first then gets the stored answer.
            const qint64 eski = QDateTime::currentMSecsSinceEpoch() - 61000;
            pelsrv::Sorgu e(ma, QStringLiteral("INSERT INTO istekcevaplari(oturumno, istekno, metot, sira, sahip, "
                                               "baslangic) VALUES(?, 'uc', 'SepetEkle2', 100, 'giden', ?)"));
            e.bagla(QString::fromLatin1(no)).bagla(eski).calistir();
        }
        QCOMPARE(b.birKez(*ob, "uc", QStringLiteral("SepetEkle2"), calis(cevap("{\"result\":[3]}"))).govde,
                 QByteArray("{\"result\":[3]}"));
        QCOMPARE(calisan.load(), 3);
        QCOMPARE(a.birKez(*oa, "uc", QStringLiteral("SepetEkle2"), calis(cevap("{}"))).govde,
                 QByteArray("{\"result\":[3]}"));
        QCOMPARE(calisan.load(), 3);

        // a first call that does not end (another instance, its clock ahead):
        // the repeat waits only so long
        {
            // A record whose start lies 10 s ahead. With istekBeklemesi at 100 ms, the repeat
            // gives up with 503 and does not run the call.
            const qint64 simdi = QDateTime::currentMSecsSinceEpoch();
            pelsrv::Sorgu e(ma, QStringLiteral("INSERT INTO istekcevaplari(oturumno, istekno, metot, sira, sahip, "
                                               "baslangic) VALUES(?, 'dort', 'SepetEkle2', 101, 'suren', ?)"));
            e.bagla(QString::fromLatin1(no)).bagla(simdi + 10000).calistir();
        }
        pelsrv::OturumSinirlari kisa;
        kisa.istekBeklemesi = std::chrono::milliseconds(100);
        const pelsrv::Cevap suren =
            pelsrv::Oturumlar(mb, kisa).birKez(*ob, "dort", QStringLiteral("SepetEkle2"), calis(cevap("{}")));
        QCOMPARE(suren.durum, 503);
        QCOMPARE(suren.govde, pel::wire::errorBody(QStringLiteral("Aynı istek kimliğiyle gelen önceki çağrı hâlâ "
                                                                  "sürüyor. Lütfen biraz sonra tekrar deneyiniz.")));
        QCOMPARE(calisan.load(), 3);

        // failed sign-ins counted over both
        for (int i = 0; i < 5; ++i)
            (i % 2 ? a : b).girisBasarisiz(QStringLiteral("PC-1"), QStringLiteral("10.0.0.1"));
        const QString engel =
            QStringLiteral("Çok fazla hatalı giriş denemesi yapıldı. Lütfen 15 dakika sonra tekrar deneyiniz.");
        QCOMPARE(a.girisEngeli(QStringLiteral("PC-1"), QStringLiteral("10.0.0.9")), engel);
        QCOMPARE(b.girisEngeli(QStringLiteral("PC-1"), QStringLiteral("10.0.0.9")), engel);
        // A success recorded by b clears the block that a sees.
        b.girisBasarili(QStringLiteral("PC-1"));
        QVERIFY(a.girisEngeli(QStringLiteral("PC-1"), QStringLiteral("10.0.0.1")).isEmpty());
    }

    // Only the methods that change the store have their answers remembered.
    void yazanMetotlar()
    {
        // The list is compared in order, so the names must come back sorted exactly like this.
        QCOMPARE(pelsrv::yazanMetotlar(),
                 QStringList({"BakiyeDegistir", "BakiyeDuzenle", "BakiyeFiyatDegistir", "MailGonserCari",
                              "MailGonserCariNormal", "SepetEkle2", "SepetGuncelle2", "SepetHepsiniSil",
                              "SepetSatirSil", "SepetSecimGuncelle", "SiparisKaydet"}));
        QVERIFY(!pelsrv::yazanMetot(QStringLiteral("StokAraGetir")));
        QVERIFY(!pelsrv::yazanMetot(QStringLiteral("Bilinmeyen")));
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
