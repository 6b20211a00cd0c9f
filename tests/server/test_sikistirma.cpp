// Compressed answers: which Accept-Encoding values get gzip, and raw HTTP
// calls with and without it get the same body (after inflating), small
// answers going plain.

#include "sunucudestek.h"

#include "server/sikistirma.h"

#include <QTcpSocket>

#include <zlib.h>

namespace {

// durum stays 0 when the connection fails or no header end is found.
struct HamYanit {
    int durum = 0;
    QMap<QByteArray, QByteArray> basliklar; // lower-case names
    QByteArray govde;
};

// One POST over a fresh connection, written and read by hand.
HamYanit hamCagri(int port, const QByteArray& metot, const QByteArray& govde, const QByteArray& acceptEncoding,
                  const QByteArray& oturum)
{
    HamYanit y;
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    // No connection within 10 s gives back durum 0.
    if (!s.waitForConnected(10000))
        return y;
    QByteArray istek = "POST /datasnap/rest/TServerMethods1/%22" + metot + "%22 HTTP/1.1\r\n"
                       "Host: 127.0.0.1\r\nConnection: close\r\n"
                       "Content-Type: application/json; charset=utf-8\r\n"
                       "Pragma: dssession=" + oturum + "\r\n";
    // A null value sends no header at all, while an empty, non-null value would send an empty one.
    if (!acceptEncoding.isNull())
        istek += "Accept-Encoding: " + acceptEncoding + "\r\n";
    istek += "Content-Length: " + QByteArray::number(govde.size()) + "\r\n\r\n" + govde;
    s.write(istek);
    QByteArray hepsi;
    // Reads until the server closes (Connection: close) or 10 s pass with no data. The final
    // readAll collects bytes left after the disconnect.
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(10000))
        hepsi += s.readAll();
    hepsi += s.readAll();
    const qsizetype bas = hepsi.indexOf("\r\n\r\n");
    if (bas < 0)
        return y;
    const QList<QByteArray> satirlar = hepsi.left(bas).split('\n');
    // The status is the second word of the status line: "HTTP/1.1 200 OK" gives 200.
    y.durum = satirlar.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < satirlar.size(); ++i) {
        // Header lines split at their first colon. trimmed removes the '\r' that splitting on '\n'
        // leaves, and a repeated name keeps its last value.
        const qsizetype k = satirlar[i].indexOf(':');
        if (k > 0)
            y.basliklar[satirlar[i].left(k).trimmed().toLower()] = satirlar[i].mid(k + 1).trimmed();
    }
    y.govde = hepsi.mid(bas + 4);
    return y;
}

QByteArray ac(const QByteArray& gz)
{
    z_stream z{};
    // 15 + 16 selects a 32 KiB window with a gzip wrapper. A failure returns a marker text, so the
    // comparison fails.
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        return "inflateInit";
    QByteArray out;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.constData()));
    z.avail_in = uInt(gz.size());
    int r = Z_OK;
    // Each pass fills up to 64 KiB and appends what inflate wrote. The loop stops at stream end or
    // at any error.
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buf, qsizetype(sizeof buf - z.avail_out));
    }
    // A gzip member followed by further input counts as corrupt. The parts of pelsrv::gzip must
    // therefore form a single member for gzipAcilir to pass.
    const bool tamam = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return tamam ? out : QByteArray("bozuk");
}

} // namespace

class TestSikistirma : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestSunucusu> m_sunucu;
    TSonucBilgisi m_musteri;
    QByteArray m_oturum;

    // StokAraGetir parameters: the search text, then the identity.
    QByteArray arama(const QString& metin)
    {
        pel::wire::ListBuilder p;
        p.add(metin).add(m_musteri);
        return p.parametersBody();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_sunucu = std::make_unique<test::TestSunucusu>();
        auto c = m_sunucu->istemci();
        // One session opened here serves every raw call through m_oturum.
        m_musteri = test::oturumAc(*c, QStringLiteral("DEMO-MUSTERI"));
        m_oturum = c->oturum();
    }

    void kabul_data()
    {
        QTest::addColumn<QByteArray>("deger");
        QTest::addColumn<bool>("gzip");
        QTest::newRow("gzip") << QByteArray("gzip") << true;
        QTest::newRow("büyük harf") << QByteArray("GZip") << true;
        // Matching is case-insensitive and works within a list. Any positive q accepts, as do
        // x-gzip and "*". Any q of zero refuses, and so does gzip;q=0 next to "*" in either order.
        // A q that cannot be read refuses, and near names do not match.
        QTest::newRow("listede") << QByteArray("br, deflate, gzip") << true;
        QTest::newRow("q yarım") << QByteArray("deflate, gzip;q=0.5") << true;
        QTest::newRow("x-gzip") << QByteArray("x-gzip") << true;
        QTest::newRow("yıldız") << QByteArray("*") << true;
        QTest::newRow("q sıfır") << QByteArray("gzip;q=0") << false;
        QTest::newRow("q sıfır boşluklu") << QByteArray("gzip ; q=0.000") << false;
        QTest::newRow("yıldız sıfır") << QByteArray("*;q=0") << false;
        QTest::newRow("adıyla reddedilen") << QByteArray("gzip;q=0, *") << false;
        QTest::newRow("yıldız ama gzip reddi") << QByteArray("*, gzip;q=0") << false;
        QTest::newRow("yalnız br") << QByteArray("br") << false;
        QTest::newRow("identity") << QByteArray("identity") << false;
        QTest::newRow("boş") << QByteArray("") << false;
        QTest::newRow("benzer ad") << QByteArray("gzipx, xgzip") << false;
        QTest::newRow("okunmaz q") << QByteArray("gzip;q=abc") << false;
    }

    void kabul()
    {
        QFETCH(QByteArray, deger);
        QFETCH(bool, gzip);
        QCOMPARE(pelsrv::gzipKabulEder(std::string_view(deger.constData(), size_t(deger.size()))), gzip);
    }

    void hamCagrilar_data()
    {
        QTest::addColumn<QString>("aranan");
        QTest::addColumn<QByteArray>("acceptEncoding");
        QTest::addColumn<bool>("sikistirilmis");
        QTest::newRow("büyük, gzip isteyen") << QStringLiteral("FREN") << QByteArray("gzip, deflate") << true;
        QTest::newRow("büyük, istemeyen") << QStringLiteral("FREN") << QByteArray() << false;
        QTest::newRow("büyük, gzip reddeden") << QStringLiteral("FREN") << QByteArray("gzip;q=0") << false;
        QTest::newRow("büyük, yalnız br") << QStringLiteral("FREN") << QByteArray("br") << false;
        QTest::newRow("küçük, gzip isteyen") << QStringLiteral("QXZQXZ") << QByteArray("gzip") << false;
    }

    void hamCagrilar()
    {
        QFETCH(QString, aranan);
        QFETCH(QByteArray, acceptEncoding);
        QFETCH(bool, sikistirilmis);
        const int port = m_sunucu->sunucu().port();
        // The reference answer is asked with no Accept-Encoding header.
        const HamYanit duz = hamCagri(port, "StokAraGetir", arama(aranan), QByteArray(), m_oturum);
        QCOMPARE(duz.durum, 200);
        QVERIFY(!duz.basliklar.contains("content-encoding"));
        QVERIFY(duz.govde.startsWith("{\"result\":[{\"table\":"));
        // FREN's answer is above kSikistirmaEsigi and QXZQXZ's below it. The small row therefore
        // checks that a small answer stays plain even when gzip is asked for.
        QCOMPARE(duz.govde.size() > pelsrv::kSikistirmaEsigi, aranan == QStringLiteral("FREN"));

        const HamYanit y = hamCagri(port, "StokAraGetir", arama(aranan), acceptEncoding, m_oturum);
        QCOMPARE(y.durum, 200);
        // Content-Length must equal the body actually sent, compressed or not.
        QCOMPARE(y.basliklar.value("content-length").toLongLong(), y.govde.size());
        QCOMPARE(y.basliklar.value("vary"), QByteArray("Accept-Encoding"));
        if (sikistirilmis) {
            QCOMPARE(y.basliklar.value("content-encoding"), QByteArray("gzip"));
            // The compressed body must be under a third of the plain one.
            QVERIFY(y.govde.size() * 3 < duz.govde.size());
            QCOMPARE(ac(y.govde), duz.govde);
        } else {
            QVERIFY(!y.basliklar.contains("content-encoding"));
            QCOMPARE(y.govde, duz.govde);
        }
    }

    // The program's own HTTP client asks for gzip and reads it.
    void istemciOkur()
    {
        auto c = m_sunucu->istemci();
        test::oturumAc(*c, QStringLiteral("DEMO-MUSTERI"));
        // This client is expected to ask for gzip, and matching the plain raw body means it
        // returns the inflated text.
        const pelsrv::Cevap r = c->cagir(QStringLiteral("StokAraGetir"), arama(QStringLiteral("FREN")));
        QCOMPARE(r.durum, 200);
        const HamYanit duz = hamCagri(m_sunucu->sunucu().port(), "StokAraGetir", arama(QStringLiteral("FREN")),
                                      QByteArray(), m_oturum);
        QCOMPARE(r.govde, duz.govde);
    }

    void gzipAcilir()
    {
        QByteArray buyuk;
        // 100,000 numbers i*7919 % 10007, each followed by a comma.
        for (int i = 0; i < 100000; ++i)
            buyuk += QByteArray::number(i * 7919 % 10007) + ',';
        // Large enough to go in parts compressed side by side; one with an
        // odd length and bytes of every value.
        QByteArray parcali;
        // 3 MiB + 7 bytes.
        for (int i = 0; i < 3 * 1024 * 1024 + 7; ++i)
            parcali += char((quint32(i) * 7919u + quint32(i) / 4096u) & 0xFFu);
        QByteArray metin;
        // buyuk repeated until the text reaches at least 5 MiB.
        while (metin.size() < 5 * 1024 * 1024)
            metin += buyuk;
        // Also covers empty and one-byte inputs.
        for (const QByteArray& v : {QByteArray(), QByteArray("a"), buyuk, parcali, metin})
            QCOMPARE(ac(pelsrv::gzip(v)), v);
        // Compressed in parts, still compressed.
        QVERIFY(pelsrv::gzip(metin).size() < metin.size() * 3 / 4);
    }
};

QTEST_MAIN(TestSikistirma)
#include "test_sikistirma.moc"
