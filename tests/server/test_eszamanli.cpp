// Fifty clients at once, each looping add, tick and send for its own
// customer, their calls spread over two server instances on one store: no
// basket line is lost or doubled and no call fails.
// PELMORA_ESZAMANLI_SN sets the duration in seconds (default 30).

#include "sunucudestek.h"

#include <QElapsedTimer>
#include <QMultiMap>
#include <QSet>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

using pel::wire::ListBuilder;

namespace {

// The number of simultaneous clients. It sizes the device registrations, the threads, the result
// slots and the sessions, and `11 + i` below turns it into customer codes 011 to 060.
constexpr int kIstemci = 50;

// Results for one client thread. Each thread writes only its own element of `sonuclar`, so no lock
// is needed; the main thread reads them only after every thread has been joined.
struct IstemciSonucu {
    QSet<qint64> eklenen;   // basket lines this client added
    QSet<qint64> secilen;   // lines ticked when an order was sent
    int siparis = 0;        // orders the server accepted
    // Failure messages. After five of them the client's loop stops, and the final check requires
    // the list to be empty.
    QStringList hatalar;
};

// Sends `a`, and `b` only when it is zero or more, to `metot` with one result expected, and
// decodes that result as a table. Because of this, a negative second argument can never be passed.
pel::TableData tablo(pelsrv::HttpIstemci& c, const char* metot, qint32 a, qint32 b = -1)
{
    ListBuilder p;
    p.add(a);
    if (b >= 0)
        p.add(b);
    return pel::wire::readTable(test::cagir(c, QString::fromLatin1(metot), p, 1)[0]);
}

// Collects column `sutun` from every row, or only from rows whose `secim` column is 1 when `secim`
// is given. Being a set, it hides repeated values, which is why the order-line check later gathers
// a list first.
QSet<qint64> degerler(const pel::TableData& t, const char* sutun, const char* secim = nullptr)
{
    QSet<qint64> s;
    const int c = test::sutun(t, sutun);
    const int k = secim ? test::sutun(t, secim) : -1;
    for (int r = 0; r < t.rowCount(); ++r)
        if (k < 0 || t.intAt(r, k) == 1)
            s.insert(t.intAt(r, c));
    return s;
}

// A second instance on the same store, as behind one address.
std::unique_ptr<pelsrv::PelmoraSunucu> ikinciSunucu(test::TestSunucusu& s, int isParcacigi)
{
    // Uses the first server's data file and sample stock count so both instances read and write
    // the same rows. The caller stops it with `durdur`.
    pelsrv::SunucuAyarlari a;
    a.veriDosyasi = s.dosya();
    a.ornekStokAdedi = test::kTestStokAdedi;
    a.isParcacigi = isParcacigi;
    auto s2 = std::make_unique<pelsrv::PelmoraSunucu>(a);
    s2->baslat();
    return s2;
}

} // namespace

class TestEszamanli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void elliIstemciSatirKaybetmez()
    {
        bool ok = false;
        // A missing, non-numeric, zero or negative value falls back to 30 seconds.
        int sure = qEnvironmentVariableIntValue("PELMORA_ESZAMANLI_SN", &ok);
        if (!ok || sure <= 0)
            sure = 30;
        QElapsedTimer saat;
        saat.start();
        test::TestSunucusu s(test::kTestStokAdedi, 64);
        const auto s2 = ikinciSunucu(s, 64);
        // Client `i` reaches instance `i % 2` first, so even and odd clients start on different
        // instances.
        const int portlar[2] = {s.sunucu().port(), s2->port()};
        qInfo("sunucular hazır: %lld ms", saat.elapsed());
        QList<TSonucBilgisi> kimlikler;
        for (int i = 0; i < kIstemci; ++i) {
            pelsrv::CihazKaydi k;
            k.bilgisayarId = QStringLiteral("YUK-%1").arg(i);
            k.kullanici = QStringLiteral("YUK%1").arg(i);
            k.sifre = QStringLiteral("1");
            // The customer code pads `11 + i` to three digits: i = 0 gives "120.01.011" and i = 49
            // gives "120.01.060".
            k.cariKod = QStringLiteral("120.01.%1").arg(11 + i, 3, 10, QChar(u'0'));
            s.magaza().cihazKaydet(k);
        }
        auto c = s.istemci();
        std::map<int, QSet<qint64>> ilkSepet, ilkSecili, ilkSiparis;
        // The baseline is taken one client at a time before any thread starts, so lines and orders
        // that already existed are left out of the later differences.
        for (int i = 0; i < kIstemci; ++i) {
            TSonucBilgisi k = test::oturumAc(*c, QStringLiteral("YUK-%1").arg(i), QStringLiteral("YUK%1").arg(i), u"1"_qs);
            QVERIFY(k.Varmi());
            kimlikler << k;
            const pel::TableData sepet = tablo(*c, "SepetVer2", k.CARINO());
            ilkSepet[i] = degerler(sepet, "SIRANO");
            ilkSecili[i] = degerler(sepet, "SIRANO", "SEC");
            ilkSiparis[i] = degerler(tablo(*c, "OncekiSiparisler", k.CARINO()), "IDNO");
        }

        qInfo("başlangıç durumu: %lld ms", saat.elapsed());
        // The vector is sized in advance so the references that threads take into it never move.
        std::vector<IstemciSonucu> sonuclar(kIstemci);
        const auto bitis = std::chrono::steady_clock::now() + std::chrono::seconds(sure);
        std::vector<std::thread> isler;
        for (int i = 0; i < kIstemci; ++i) {
            isler.emplace_back([&, i] {
                IstemciSonucu& r = sonuclar[size_t(i)];
                const TSonucBilgisi& k = kimlikler[i];
                // One session, its calls taking turns between the instances.
                pelsrv::HttpIstemci ist0(QStringLiteral("127.0.0.1"), portlar[i % 2], 60);
                pelsrv::HttpIstemci ist1(QStringLiteral("127.0.0.1"), portlar[(i + 1) % 2], 60);
                pelsrv::HttpIstemci* ikisi[2] = {&ist0, &ist1};
                int sira = 0;
                auto sonraki = [&]() -> pelsrv::HttpIstemci& { return *ikisi[sira++ % 2]; };
                // `bilinen` mirrors what the basket should hold now. `secili` holds lines ticked
                // but not yet ordered.
                QSet<qint64> bilinen = ilkSepet[i];
                QSet<qint64> secili = ilkSecili[i];
                int tur = 0;
                try {
                    test::oturumAc(ist0, k.BILGISAYARID(), k.ADI(), u"1"_qs);
                    // The session opened on one instance is reused on the other, so the second
                    // instance has to find it in the shared store.
                    ist1.oturumAyarla(ist0.oturum());
                    // At least one round each, however late a slow build starts it.
                    while ((tur == 0 || std::chrono::steady_clock::now() < bitis) && r.hatalar.size() < 5) {
                        for (int n = 0; n < 2; ++n) {
                            ListBuilder p;
                            // The item number stays within 1..400: for i = 2, tur = 1, n = 0 it is
                            // 1 + (14 + 3) % 400 = 18. The quantity is 1 or 2.
                            p.add(k).add(k.CARINO()).add(qint32(1 + (i * 7 + tur * 3 + n) % 400)).add(u"").add(u"");
                            p.add(double(1 + n)).add(18.0).add(10.0).add(0.0).add(k.Sirano()).add(qint32(0));
                            p.add(0.0).add(0.0).add(0.0);
                            if (test::cagir(sonraki(), QStringLiteral("SepetEkle2"), p, 1)[0].toInt32() != 1)
                                r.hatalar << QStringLiteral("SepetEkle2 reddedildi");
                        }
                        // Each client uses its own customer, so exactly the two lines added in
                        // this round should be new.
                        const QSet<qint64> simdi = degerler(tablo(sonraki(), "SepetVer2", k.CARINO()), "SIRANO");
                        QSet<qint64> yeni = simdi - bilinen;
                        if (yeni.size() != 2)
                            r.hatalar << QStringLiteral("yeni satır sayısı %1").arg(yeni.size());
                        // New lines are recorded even when the count is wrong, so the final basket
                        // and order checks still account for them.
                        r.eklenen += yeni;
                        bilinen += yeni;
                        if (!yeni.isEmpty()) {
                            // Only the smallest new line is ticked, so one line per round stays in
                            // the basket unordered and is checked to survive every order.
                            const qint64 sec = *std::min_element(yeni.begin(), yeni.end());
                            ListBuilder p;
                            p.add(qint32(sec)).add(qint32(1));
                            test::cagir(sonraki(), QStringLiteral("SepetSecimGuncelle"), p, 0);
                            secili.insert(sec);
                        }
                        ListBuilder p;
                        p.add(k).add(k.CARINO()).add(qint32(1)).add(qint32(3)).add(u"yük").add(k.Sirano()).add(qint32(6));
                        if (test::cagir(sonraki(), QStringLiteral("SiparisKaydet"), p, 1)[0].toBool()) {
                            ++r.siparis;
                            r.secilen += secili;
                            // On success the ticked lines leave the basket. Dropping them from
                            // `bilinen` keeps the next round's difference at exactly the two fresh
                            // lines.
                            bilinen -= secili;
                            secili.clear();
                        } else {
                            r.hatalar << QStringLiteral("SiparisKaydet false");
                        }
                        ++tur;
                    }
                } catch (const pel::Error& e) {
                    // A transport or server error ends this client's loop, noting the round it
                    // happened in.
                    r.hatalar << QStringLiteral("tur %1: %2").arg(tur).arg(e.text());
                }
            });
        }
        for (auto& t : isler)
            t.join();
        // The second instance is stopped once every thread has joined, so all checks read through
        // the first instance.
        s2->durdur();

        qInfo("istemciler bitti: %lld ms", saat.elapsed());
        int toplamSiparis = 0;
        for (int i = 0; i < kIstemci; ++i) {
            const IstemciSonucu& r = sonuclar[size_t(i)];
            QVERIFY2(r.hatalar.isEmpty(), qPrintable(QStringLiteral("istemci %1: %2").arg(i).arg(r.hatalar.join(u"; "))));
            QVERIFY(r.siparis > 0);
            toplamSiparis += r.siparis;
            const qint32 carino = kimlikler[i].CARINO();
            // `c` is signed in again as each customer, because its last session belongs to the
            // final client from the baseline pass.
            test::oturumAc(*c, kimlikler[i].BILGISAYARID(), kimlikler[i].ADI(), u"1"_qs);
            const QSet<qint64> sepet = degerler(tablo(*c, "SepetVer2", carino), "SIRANO");
            // New orders are those not seen at the baseline. Their count must equal the orders
            // each client saw accepted.
            QSet<qint64> yeniSiparisler = degerler(tablo(*c, "OncekiSiparisler", carino), "IDNO") - ilkSiparis[i];
            QCOMPARE(yeniSiparisler.size(), r.siparis);
            QList<qint64> siparisSatirlari;
            // Lines are gathered into a list, not a set, so a line that appears in two orders
            // shows up as a size mismatch.
            for (qint64 idno : yeniSiparisler) {
                const pel::TableData t = tablo(*c, "SiparisAyrintisi2", carino, qint32(idno));
                const int col = test::sutun(t, "SIRANO");
                for (int row = 0; row < t.rowCount(); ++row)
                    siparisSatirlari << t.intAt(row, col);
            }
            const QSet<qint64> siparisteki(siparisSatirlari.begin(), siparisSatirlari.end());
            QCOMPARE(qsizetype(siparisteki.size()), siparisSatirlari.size()); // no line twice
            QCOMPARE(siparisteki, r.secilen);                                  // every ticked line ordered once
            QVERIFY((siparisteki & sepet).isEmpty());                          // and gone from the basket
            // Example: baseline {5}, added {10, 11, 12, 13}, ordered {10, 12} gives the expected
            // basket {5, 11, 13}.
            const QSet<qint64> beklenenSepet = (ilkSepet[i] + r.eklenen) - r.secilen;
            QCOMPARE(sepet, beklenenSepet);                                     // the rest stays
        }
        qInfo("%d istemci, %d sn, %d sipariş, denetim bitti: %lld ms", kIstemci, sure, toplamSiparis,
              saat.elapsed());
    }

    // Eight sessions of one customer, half on each of two instances, fill
    // the same basket at once: every line is there exactly once.
    void tekSepeteIkiSunucudanYazilir()
    {
        test::TestSunucusu s(test::kTestStokAdedi, 16);
        const auto s2 = ikinciSunucu(s, 16);
        const int portlar[2] = {s.sunucu().port(), s2->port()};
        auto c = s.istemci();
        // All eight threads sign in with this device and user, so they all write to one customer's
        // basket.
        const TSonucBilgisi k = test::oturumAc(*c, QStringLiteral("DEMO-MUSTERI"));
        const pel::TableData once = tablo(*c, "SepetVer2", k.CARINO());
        // 8 threads × 15 lines gives 120 new lines.
        constexpr int kIs = 8, kSatir = 15;
        std::vector<QStringList> hatalar(kIs);
        std::vector<std::thread> isler;
        for (int t = 0; t < kIs; ++t)
            isler.emplace_back([&, t] {
                try {
                    pelsrv::HttpIstemci ist(QStringLiteral("127.0.0.1"), portlar[t % 2], 60);
                    test::oturumAc(ist, k.BILGISAYARID(), k.ADI());
                    for (int n = 0; n < kSatir; ++n) {
                        ListBuilder p;
                        // The quantity 1000 × (t + 1) + n is unique to each line. For t = 2, n = 4
                        // it is 3004, with item 1 + 34 = 35.
                        p.add(k).add(k.CARINO()).add(qint32(1 + (t * kSatir + n) % 400)).add(u"").add(u"");
                        p.add(double(1000 * (t + 1) + n)).add(18.0).add(10.0).add(0.0).add(k.Sirano());
                        p.add(qint32(0)).add(0.0).add(0.0).add(0.0);
                        if (test::cagir(ist, QStringLiteral("SepetEkle2"), p, 1)[0].toInt32() != 1)
                            hatalar[size_t(t)] << QStringLiteral("SepetEkle2 reddedildi");
                    }
                } catch (const pel::Error& e) {
                    hatalar[size_t(t)] << e.text();
                }
            });
        for (auto& i : isler)
            i.join();
        for (const QStringList& h : hatalar)
            QVERIFY2(h.isEmpty(), qPrintable(h.join(u"; ")));
        const pel::TableData sonra = tablo(*c, "SepetVer2", k.CARINO());
        QCOMPARE(sonra.rowCount(), once.rowCount() + kIs * kSatir);
        QMultiMap<double, qint64> yeni; // quantity -> item, the lines added here
        const int miktar = test::sutun(sonra, "MIKTAR"), stok = test::sutun(sonra, "STOKNO");
        // Only rows with quantity 1000 or more are taken, which the code relies on to separate
        // this test's lines from those already in the basket.
        for (int r = 0; r < sonra.rowCount(); ++r)
            if (sonra.realAt(r, miktar) >= 1000)
                yeni.insert(sonra.realAt(r, miktar), sonra.intAt(r, stok));
        QMultiMap<double, qint64> beklenen;
        for (int t = 0; t < kIs; ++t)
            for (int n = 0; n < kSatir; ++n)
                beklenen.insert(double(1000 * (t + 1) + n), 1 + (t * kSatir + n) % 400);
        // Comparing quantity-to-item multimaps catches lost, doubled or mismatched lines, not just
        // a wrong count.
        QCOMPARE(yeni, beklenen);
        s2->durdur();
    }
};

QTEST_MAIN(TestEszamanli)
#include "test_eszamanli.moc"
