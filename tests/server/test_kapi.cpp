// The server's doors under hostile callers: slow senders, endless and
// oversized bodies, too many connections from one address; internal
// failures answered with a reference only; the request form at its full
// length in Turkish letters; HTTPS through the program's own transport.

#include "sunucudestek.h"

#include "remote/baglanti.h"
#include "remote/sunucuayarlari.h"
#include "server/httpcekirdek.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using pel::wire::ListBuilder;

namespace {

// A server on a fresh store with settings of the test's own.
class Sunucu {
public:
    explicit Sunucu(const std::function<void(pelsrv::SunucuAyarlari&)>& ayarla = {})
    {
        // This is called before the server is built.
        pelsrv::sifreZorluguAyarla({1, 64 * 1024});
        pelsrv::SunucuAyarlari a;
        a.veriDosyasi = m_depo.adres();
        a.ornekStokAdedi = 100;
        a.isParcacigi = 16;
        // The callback runs after the defaults, so it can override any of them.
        if (ayarla)
            ayarla(a);
        s = std::make_unique<pelsrv::PelmoraSunucu>(a);
        s->baslat();
    }
    // A client signed in as a demo device's user.
    std::unique_ptr<pelsrv::HttpIstemci> istemci(const QString& cihaz = QStringLiteral("DEMO-MUSTERI")) const
    {
        auto c = std::make_unique<pelsrv::HttpIstemci>(QStringLiteral("127.0.0.1"), s->port(), 10);
        test::oturumAc(*c, cihaz);
        return c;
    }
private:
    // It is declared before `s`, so it exists when the constructor body reads its address, and it
    // is destroyed after `s`.
    test::TestDeposu m_depo; // outlives the server

public:
    std::unique_ptr<pelsrv::PelmoraSunucu> s;
};

// The store's own words for a missing table.
QString eksikTablo(const QString& ad)
{
    // An empty `pgKumesi` means SQLite and its "no such table" wording; otherwise the PostgreSQL
    // wording is used.
    return test::pgKumesi().isEmpty() ? QStringLiteral("no such table: ") + ad
                                      : QStringLiteral("relation \"%1\" does not exist").arg(ad);
}

// Returns null if the connection is not made within 3 seconds; callers verify the pointer.
std::unique_ptr<QTcpSocket> baglan(int port)
{
    auto t = std::make_unique<QTcpSocket>();
    t->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    if (!t->waitForConnected(3000))
        return nullptr;
    return t;
}

// The answer in `b` is complete (head and Content-Length bytes of body).
bool tamYanit(const QByteArray& b)
{
    // The end of the head is the first blank line. Without it, or without a Content-Length header
    // (matched in any case), the answer counts as incomplete.
    const qsizetype son = b.indexOf("\r\n\r\n");
    if (son < 0)
        return false;
    static const QRegularExpression uzunluk(QStringLiteral("(?i)\r\nContent-Length: *(\\d+)"));
    const auto m = uzunluk.match(QString::fromLatin1(b.left(son)));
    // Body bytes are the total minus the head and its four terminator bytes. For example, a head
    // ending at 100 with Content-Length 20 is complete from 124 bytes.
    return m.hasMatch() && b.size() - son - 4 >= m.captured(1).toLongLong();
}

// Writes `veri`, then reads one answer, until the server closes or `ms` pass.
QByteArray hamCagri(int port, const QByteArray& veri, int ms = 5000)
{
    auto t = baglan(port);
    // On a failed connect it returns a marker instead of an answer, so the caller's status check
    // fails and prints it.
    if (!t)
        return "baglanamadi";
    t->write(veri);
    t->waitForBytesWritten(ms);
    QByteArray cevap;
    QElapsedTimer saat;
    saat.start();
    // It polls in 100 ms steps and stops on timeout, on close, or once the answer is complete.
    while (saat.elapsed() < ms && t->state() == QAbstractSocket::ConnectedState && !tamYanit(cevap)) {
        if (t->waitForReadyRead(100))
            cevap += t->readAll();
    }
    // A last read picks up bytes that arrived together with the close.
    cevap += t->readAll();
    return cevap;
}

// A normal call answers and how long it took.
qint64 normalCagri(pelsrv::HttpIstemci& c, int& durum)
{
    // It returns the elapsed milliseconds and hands back the HTTP status through `durum`.
    QElapsedTimer saat;
    saat.start();
    durum = c.cagir(QStringLiteral("KargoVer"), ListBuilder().parametersBody()).durum;
    return saat.elapsed();
}

QString yuzde(const QString& s)
{
    // Percent-encodes the string's UTF-8 bytes, so the result is pure ASCII and the later
    // `toLatin1` loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// Matches the whole error text and captures the eight-digit uppercase hex reference, which is then
// searched for in the log line.
const QRegularExpression kBasvuru(QStringLiteral("^Sunucu hatası \\(başvuru: ([0-9A-F]{8})\\)\\.$"));

} // namespace

class TestKapi : public QObject {
    Q_OBJECT

    // Servers shared by the rows of one table.
    std::unique_ptr<Sunucu> m_sinir, m_hata, m_tls;
    // Holds the generated certificate and key across the rows of the TLS test.
    QTemporaryDir m_tlsDizin;

private Q_SLOTS:
    void cleanupTestCase()
    {
        // Members are destroyed in reverse order, so `m_tlsDizin` would go before `m_tls`.
        // Resetting here stops every server while its certificate directory still exists.
        m_sinir.reset();
        m_hata.reset();
        m_tls.reset();
    }

    // 64 connections sending one header line a second hold no worker: a
    // normal call is answered at once all along, and each slow request is
    // cut at the request time limit.
    void yavasGondericilerDigerleriniDurdurmaz()
    {
        // Four workers against 64 slow connections. If each slow connection held a worker, normal
        // calls would stall.
        Sunucu s([](pelsrv::SunucuAyarlari& a) {
            a.isParcacigi = 4;
            a.istekSuresi = std::chrono::milliseconds(3000);
        });
        auto c = s.istemci();
        int durum = 0;
        normalCagri(*c, durum);
        QCOMPARE(durum, 200);

        std::vector<std::unique_ptr<QTcpSocket>> yavaslar;
        for (int i = 0; i < 64; ++i) {
            auto t = baglan(s.s->port());
            QVERIFY(t);
            // Only the request line is sent and the head is never ended, so each connection stays
            // mid-request.
            t->write("POST /datasnap/rest/TServerMethods1/%22KargoVer%22 HTTP/1.1\r\n");
            t->waitForBytesWritten(1000);
            yavaslar.push_back(std::move(t));
        }
        QElapsedTimer saat;
        saat.start();
        for (int tur = 0; tur < 2; ++tur) {
            for (auto& t : yavaslar) {
                // Each round sends one more header line on every connection, so each keeps
                // trickling data.
                t->write(QByteArrayLiteral("X-Yavas: ") + QByteArray::number(tur) + "\r\n");
                t->waitForBytesWritten(100);
            }
            auto yeni = s.istemci(); // a new connection as well as a kept-alive one
            QVERIFY2(normalCagri(*yeni, durum) < 1000, "yeni bağlantıyla çağrı 1 saniyede yanıtlanmadı");
            QCOMPARE(durum, 200);
            QVERIFY2(normalCagri(*c, durum) < 1000, "açık bağlantıyla çağrı 1 saniyede yanıtlanmadı");
            QCOMPARE(durum, 200);
            // Sleeps until 1000 × (tur + 1) ms after the start, that is until 1 s and then until 2
            // s. A negative remainder returns at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000 * (tur + 1)) -
                                        std::chrono::milliseconds(saat.elapsed()));
        }
        // Past the request time limit every slow connection is closed.
        for (auto& t : yavaslar) {
            if (t->state() == QAbstractSocket::ConnectedState)
                t->waitForDisconnected(4000);
            QCOMPARE(t->state(), QAbstractSocket::UnconnectedState);
        }
        // After about 2 s of rounds, the 6 s bound leaves room for the 3 s request limit.
        QVERIFY(saat.elapsed() < 6000);
        QVERIFY(normalCagri(*c, durum) < 1000);
        QCOMPARE(durum, 200);
    }

    // A body without end is refused once it passes the limit; the caller
    // learns it while still sending, long before 1 GB.
    void sonsuzGovdeErkenReddedilir_data()
    {
        QTest::addColumn<bool>("parcali");
        QTest::newRow("chunked") << true;
        QTest::newRow("Content-Length 1 GB") << false;
    }
    void sonsuzGovdeErkenReddedilir()
    {
        QFETCH(bool, parcali);
        // The limit is 1 MiB.
        constexpr qint64 kSinir = 1 << 20;
        Sunucu s([](pelsrv::SunucuAyarlari& a) { a.istekSiniri = kSinir; });
        auto t = baglan(s.s->port());
        QVERIFY(t);
        QByteArray bas = "POST /datasnap/rest/TServerMethods1/%22KayanYaziGetir%22 HTTP/1.1\r\n"
                         "Host: 127.0.0.1\r\nContent-Type: application/json\r\n";
        bas += parcali ? QByteArray("Transfer-Encoding: chunked\r\n\r\n")
                       : QByteArray("Content-Length: 1073741824\r\n\r\n");
        t->write(bas);
        const QByteArray veri(64 * 1024, 'a');
        // Chunked framing gives the size in hex, so 65536 bytes are sent as "10000\r\n", the data,
        // then "\r\n".
        const QByteArray parca = parcali ? QByteArray::number(veri.size(), 16) + "\r\n" + veri + "\r\n" : veri;
        qint64 gonderilen = 0;
        QByteArray cevap;
        // Sending stops at 1 GiB, on a failed or timed-out write, on any answer byte, or when the
        // socket leaves the connected state. `gonderilen` counts only payload that was written
        // before the check.
        while (gonderilen < (qint64(1) << 30)) {
            if (t->write(parca) < 0)
                break;
            const bool yazildi = t->waitForBytesWritten(3000);
            cevap += t->readAll();
            if (!cevap.isEmpty() || !yazildi || t->state() != QAbstractSocket::ConnectedState)
                break;
            gonderilen += veri.size();
        }
        // This picks up an answer that arrives just after sending stopped.
        t->waitForReadyRead(2000);
        cevap += t->readAll();
        // Refused within the limit and the socket buffers, not at the end.
        QVERIFY2(gonderilen < 16 * kSinir, qPrintable(QString::number(gonderilen)));
        QVERIFY2(cevap.startsWith("HTTP/1.1 413"), cevap.left(200).constData());
        QVERIFY(cevap.contains(QStringLiteral("İstek çok büyük.").toUtf8()));
        qInfo("reddedildiğinde gönderilen: %lld bayt", gonderilen);
        int durum = 0;
        // The refusal must leave the server answering normal calls.
        normalCagri(*s.istemci(), durum);
        QCOMPARE(durum, 200);
    }

    // The core's own refusals, on both ports, in each port's form.
    void sinirlar_data()
    {
        QTest::addColumn<bool>("web");
        QTest::addColumn<QByteArray>("istek");
        QTest::addColumn<QByteArray>("durum");
        QTest::addColumn<QString>("metin");
        const QByteArray yol = "POST /datasnap/rest/TServerMethods1/%22KayanYaziGetir%22 HTTP/1.1\r\nHost: x\r\n";
        // A declared length of 1048577, one byte over the limit, is refused from the head alone
        // with no body sent. The answer is JSON.
        QTest::newRow("uygulama: Content-Length sınırın üstünde")
            << false << yol + "Content-Length: 1048577\r\n\r\n" << QByteArray("413")
            << QStringLiteral("{\"error\":\"İstek çok büyük.\"}");
        QTest::newRow("uygulama: gövde sınırın bir bayt üstünde")
            << false << yol + "Content-Length: 1048577\r\n\r\n" + QByteArray(1048577, 'a') << QByteArray("413")
            << QStringLiteral("İstek çok büyük.");
        // One 20000-byte header line.
        QTest::newRow("uygulama: başlıklar çok büyük")
            << false << yol + "X-Uzun: " + QByteArray(20000, 'a') + "\r\n\r\n" << QByteArray("431")
            << QStringLiteral("İstek başlıkları çok büyük.");
        // The chunk size line "1;" is followed by 200 KiB with no line end.
        QTest::newRow("uygulama: parça başlığı bitmiyor")
            << false << yol + "Transfer-Encoding: chunked\r\n\r\n1;" + QByteArray(200 * 1024, 'x')
            << QByteArray("400") << QStringLiteral("Geçersiz istek.");
        QTest::newRow("uygulama: bozuk istek") << false << QByteArray("BOZUK\r\n\r\n") << QByteArray("400")
                                               << QStringLiteral("Geçersiz istek.");
        QTest::newRow("uygulama: bilinmeyen adres")
            << false << QByteArray("GET /yok HTTP/1.1\r\nHost: x\r\n\r\n") << QByteArray("404")
            << QStringLiteral("Adres bulunamadı.");
        // A 70 KiB form field on the web port, which answers in HTML.
        QByteArray form = "firmaadi=" + QByteArray(70 * 1024, 'a');
        QTest::newRow("web: formdan uzun istek")
            << true
            << "POST /formmailgonder.aspx HTTP/1.1\r\nHost: x\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                   QByteArray::number(form.size()) + "\r\n\r\n" + form
            << QByteArray("413") << QStringLiteral("formun izin verdiğinden uzun");
    }
    void sinirlar()
    {
        QFETCH(bool, web);
        QFETCH(QByteArray, istek);
        QFETCH(QByteArray, durum);
        QFETCH(QString, metin);
        if (!m_sinir)
            m_sinir = std::make_unique<Sunucu>([](pelsrv::SunucuAyarlari& a) { a.istekSiniri = 1 << 20; });
        Sunucu& s = *m_sinir;
        const QByteArray cevap = hamCagri(web ? s.s->webPort() : s.s->port(), istek);
        QVERIFY2(cevap.startsWith("HTTP/1.1 " + durum), cevap.left(200).constData());
        QVERIFY2(cevap.contains(metin.toUtf8()), cevap.constData());
        if (web)
            QVERIFY(cevap.contains("text/html"));
        else
            QVERIFY(cevap.contains("application/json"));
    }

    // The request form at every field's own maxlength, all in Turkish
    // letters: accepted and stored whole.
    void istekFormuTamUzunluktaKabulEdilir()
    {
        Sunucu s;
        auto w = std::make_unique<pelsrv::HttpIstemci>(QStringLiteral("127.0.0.1"), s.s->webPort(), 10);
        // 12 letters × 167 = 2004, and `left(2000)` trims to exactly 2000.
        const QString aciklama = QStringLiteral("çğıöşüÇĞİÖŞÜ").repeated(167).left(2000);
        QCOMPARE(aciklama.size(), 2000);
        const QString firma = QStringLiteral("Ş").repeated(200);
        // Each of these letters is two bytes in UTF-8 and becomes six characters once
        // percent-encoded, so `aciklama` alone takes 12000 bytes.
        const QByteArray govde = ("id=PC-TR&carino=17&firmaadi=" + yuzde(firma) + "&yetkili=" +
                                  yuzde(QStringLiteral("Ğ").repeated(100)) + "&telefon=" +
                                  yuzde(QStringLiteral("İ").repeated(50)) + "&mail=" +
                                  yuzde(QStringLiteral("ö").repeated(100)) + "&adres=" +
                                  yuzde(QStringLiteral("ü").repeated(500)) + "&kullanici=" +
                                  yuzde(QStringLiteral("ç").repeated(50)) + "&aciklama=" + yuzde(aciklama))
                                     .toLatin1();
        QVERIFY(govde.size() > 8192 * 2);
        const pelsrv::Cevap r =
            w->post(QStringLiteral("/formmailgonder.aspx"), govde, "application/x-www-form-urlencoded");
        QCOMPARE(r.durum, 200);
        QVERIFY(QString::fromUtf8(r.govde).contains(QStringLiteral("İsteğiniz alınmıştır")));
        // The store is read directly to see what the form call wrote.
        QSqlQuery q(s.s->magaza().db());
        QVERIFY(q.exec(QStringLiteral("SELECT icerik FROM istekler WHERE bilgisayarid = 'PC-TR'")));
        QVERIFY(q.next());
        // The stored content holds one "name: value" line per field.
        const QStringList satirlar = q.value(0).toString().split(u'\n');
        QVERIFY(satirlar.contains(QStringLiteral("aciklama: ") + aciklama));
        QVERIFY(satirlar.contains(QStringLiteral("firmaadi: ") + firma));
        QVERIFY(satirlar.contains(QStringLiteral("adres: ") + QStringLiteral("ü").repeated(500)));
        // Exactly one row must exist for this device.
        QVERIFY(!q.next());
    }

    // Store failures answer a reference and nothing of the SQL; the log
    // holds the details under that reference. Refusals meant for the
    // caller reach him as they are.
    void hataYanitlari_data()
    {
        QTest::addColumn<QString>("metot");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<QString>("bozma");  // run on the store first; empty: none
        QTest::addColumn<QString>("onarma"); // undoes it
        QTest::addColumn<QString>("metin");  // the exact text; empty: a reference
        QTest::addColumn<QString>("ayrinti"); // what the log holds
        // Renaming the table makes the method's query fail. `onarma` renames it back, so later
        // rows on the shared server see an intact store.
        QTest::newRow("SQL hatası (tablo yok)")
            << QStringLiteral("KargoVer") << ListBuilder().parametersBody()
            << QStringLiteral("ALTER TABLE kargoturleri RENAME TO kargoturleri_eski")
            << QStringLiteral("ALTER TABLE kargoturleri_eski RENAME TO kargoturleri") << QString()
            << eksikTablo(QStringLiteral("kargoturleri"));
        QTest::newRow("SQL hatası (parametreli sorgu)")
            << QStringLiteral("KargolarVer") << ListBuilder().add(qint32(1)).parametersBody()
            << QStringLiteral("ALTER TABLE kargolar RENAME TO kargolar_eski")
            << QStringLiteral("ALTER TABLE kargolar_eski RENAME TO kargolar") << QString()
            << eksikTablo(QStringLiteral("kargolar"));
        // A refusal the caller should see arrives as exact text and must write nothing to the log.
        QTest::newRow("iş kuralı: bilinmeyen rapor")
            << QStringLiteral("RaporGetir")
            << ListBuilder().add(qint32(99)).add(qint32(0)).add(qint32(0)).add(qint32(1)).add(u"").add(0.0).add(0.0)
                   .parametersBody()
            << QString() << QString() << QStringLiteral("Rapor bulunamadı: 99") << QString();
        QTest::newRow("eksik parametre")
            << QStringLiteral("SepetVer2") << ListBuilder().parametersBody() << QString() << QString()
            << QStringLiteral("SepetVer2 için 1 parametre beklenirken 0 geldi.") << QString();
    }
    void hataYanitlari()
    {
        QFETCH(QString, metot);
        QFETCH(QByteArray, govde);
        QFETCH(QString, bozma);
        QFETCH(QString, onarma);
        QFETCH(QString, metin);
        QFETCH(QString, ayrinti);
        // Created by the first row and reused by the others.
        if (!m_hata)
            m_hata = std::make_unique<Sunucu>();
        Sunucu& s = *m_hata;
        QStringList gunluk;
        std::mutex kilit;
        // The lock guards `gunluk`, which is filled from the hook and read below.
        pelsrv::setGunlukKancasi([&](const QString& satir) {
            std::lock_guard k(kilit);
            gunluk << satir;
        });
        auto istemci = s.istemci(QStringLiteral("DEMO-TEMSILCI2")); // acts for every customer
        if (!bozma.isEmpty()) {
            QSqlQuery q(s.s->magaza().db());
            // The store is broken just before the call and repaired right after it.
            QVERIFY2(q.exec(bozma), qPrintable(q.lastError().text()));
        }
        const pelsrv::Cevap r = istemci->cagir(metot, govde);
        if (!onarma.isEmpty()) {
            QSqlQuery q(s.s->magaza().db());
            QVERIFY2(q.exec(onarma), qPrintable(q.lastError().text()));
        }
        // The hook captures the local `gunluk` and `kilit` by reference, so it is cleared before
        // they go out of scope.
        pelsrv::setGunlukKancasi({});
        // Both store failures and refusals answer 500.
        QCOMPARE(r.durum, 500);
        QString hata;
        try {
            // The error text comes from the `pel::Error` this throws; `hata` stays empty if
            // nothing is thrown.
            pel::wire::decodeResult(r.durum, r.govde, 0);
        } catch (const pel::Error& e) {
            hata = e.text();
        }
        std::lock_guard k(kilit);
        if (!metin.isEmpty()) {
            QCOMPARE(hata, metin);
            QVERIFY(gunluk.isEmpty());
            return;
        }
        const QRegularExpressionMatch m = kBasvuru.match(hata);
        QVERIFY2(m.hasMatch(), qPrintable(hata));
        // None of these fragments may appear in the body sent to the caller.
        for (const char* sizinti : {"SELECT", "kargo", "such table", "Veri deposu", ".db"})
            QVERIFY2(!r.govde.contains(sizinti), r.govde.constData());
        // Exactly one log line, holding the reference, the store's own message and the method
        // name.
        QCOMPARE(gunluk.size(), 1);
        QVERIFY2(gunluk[0].contains(m.captured(1)) && gunluk[0].contains(ayrinti) && gunluk[0].contains(metot),
                 qPrintable(gunluk[0]));
    }

    // One address may keep a bounded number of connections open; the one
    // past it is refused at once while the open ones keep working.
    void adresBasinaBaglantiSiniri()
    {
        // The signed-in client `c` holds one connection and the three opened below bring the total
        // to four, the limit.
        Sunucu s([](pelsrv::SunucuAyarlari& a) { a.adresBasinaBaglanti = 4; });
        auto c = s.istemci();
        int durum = 0;
        normalCagri(*c, durum);
        QCOMPARE(durum, 200);
        std::vector<std::unique_ptr<QTcpSocket>> acik;
        for (int i = 0; i < 3; ++i) {
            acik.push_back(baglan(s.s->port()));
            QVERIFY(acik.back());
        }
        // This fifth connection is refused with 503 and a message that names the limit.
        const QByteArray red = hamCagri(s.s->port(), "GET /datasnap/rest/DSAdmin/GetPlatformName HTTP/1.1\r\n\r\n");
        QVERIFY2(red.startsWith("HTTP/1.1 503"), red.constData());
        QVERIFY(red.contains(QStringLiteral("açık bağlantı sayısı sınırda (4)").toUtf8()));
        // The open connections still work.
        QVERIFY(normalCagri(*c, durum) < 1000);
        QCOMPARE(durum, 200);
        acik[0]->write("GET /datasnap/rest/DSAdmin/GetPlatformName HTTP/1.1\r\nHost: x\r\n\r\n");
        QVERIFY(acik[0]->waitForReadyRead(2000));
        QVERIFY(acik[0]->readAll().startsWith("HTTP/1.1 200"));
        // A closed one frees its place.
        acik.pop_back();
        QElapsedTimer saat;
        saat.start();
        QByteArray cevap;
        do {
            // `Connection: close` makes each attempt release its place after the answer.
            cevap = hamCagri(s.s->port(), "GET /datasnap/rest/DSAdmin/GetPlatformName HTTP/1.1\r\n"
                                          "Connection: close\r\n\r\n");
        } while (!cevap.startsWith("HTTP/1.1 200") && saat.elapsed() < 3000);
        QVERIFY2(cevap.startsWith("HTTP/1.1 200"), cevap.constData());
    }

    // HTTPS with a throw-away certificate, through the program's connection.
    void tlsUzerindenCagri_data()
    {
        QTest::addColumn<QString>("sunucu"); // --sunucu
        QTest::addColumn<bool>("caVar");
        QTest::addColumn<QString>("hata");   // empty: the call works
        QTest::newRow("https adresi, özel CA") << QStringLiteral("https://127.0.0.1:%1") << true << QString();
        QTest::newRow("CA verilmeden") << QStringLiteral("https://127.0.0.1:%1") << false
                                       << QStringLiteral("sertifikası doğrulanamadı");
        QTest::newRow("düz HTTP ile TLS portu") << QStringLiteral("http://127.0.0.1:%1") << true
                                                << QStringLiteral("127.0.0.1:");
    }
    void tlsUzerindenCagri()
    {
        QFETCH(QString, sunucu);
        QFETCH(bool, caVar);
        QFETCH(QString, hata);
        const QString sertifika = m_tlsDizin.filePath(QStringLiteral("sunucu.pem"));
        const QString anahtar = m_tlsDizin.filePath(QStringLiteral("anahtar.pem"));
        if (!QFile::exists(sertifika)) {
            QProcess p;
            p.start(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                     QStringLiteral("-nodes"), QStringLiteral("-keyout"), anahtar, QStringLiteral("-out"), sertifika,
                     QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                     QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
            QVERIFY2(p.waitForFinished(30000) && p.exitCode() == 0, p.readAllStandardError().constData());
        }
        if (!m_tls)
            m_tls = std::make_unique<Sunucu>([&](pelsrv::SunucuAyarlari& a) {
                a.tlsSertifika = sertifika;
                a.tlsAnahtar = anahtar;
            });
        Sunucu& s = *m_tls;
        QVERIFY(s.s->adres().startsWith(QStringLiteral("https://")));

        // Arguments in the program's own form, with the server's port filled into the row's URL.
        // Only `caVar` rows pass the certificate as the trusted CA.
        QStringList args{QStringLiteral("pelmora"), QStringLiteral("--sunucu"), sunucu.arg(s.s->port())};
        if (caVar)
            args << QStringLiteral("--tls-ca") << sertifika;
        // Loading must report no messages and must select the server's port.
        QVERIFY(DagitimAyarlariniYukle(args, QProcessEnvironment()).isEmpty());
        QCOMPARE(SunucuPortu(), QString::number(s.s->port()));
        TBaglanti b;
        QString sonuc;
        int satir = -1;
        try {
            test::oturumAc(b, QStringLiteral("DEMO-MUSTERI"));
            b.Open();
            const auto y = b.DBXConnection()->MetotCagir(QStringLiteral("KargoVer"), ListBuilder().parametersBody());
            // A fresh store is expected to hold three rows here.
            satir = pel::wire::readTable(pel::wire::decodeResult(y.Durum, y.Govde, 1)[0]).rowCount();
        } catch (const pel::Error& e) {
            sonuc = e.text();
        }
        b.Close();
        // The default settings are restored before any check, so a failing row does not leave the
        // TLS settings to later tests.
        DagitimAyarlariniAyarla(VarsayilanDagitimAyarlari());
        if (hata.isEmpty()) {
            QVERIFY2(sonuc.isEmpty(), qPrintable(sonuc));
            QCOMPARE(satir, 3);
        } else {
            // For the plain-HTTP row, only the server address is checked in the error text.
            QVERIFY2(sonuc.contains(hata), qPrintable(sonuc));
        }
    }
};

QTEST_MAIN(TestKapi)
#include "test_kapi.moc"
