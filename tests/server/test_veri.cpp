// The store and its demo data: schema version, same data for the same
// count, registration checks, and pictures and documents that open.

#include "sunucudestek.h"

#include "server/medya.h"
#include "server/ornekveri.h"
#include "server/turkce.h"

#include <QBuffer>
#include <QImageReader>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Runs the query and turns the whole result into one string: fields joined by |, rows by newlines.
// For example, one device row gives VELI|4|7 and a count gives 300. A failed query gives "hata".
QString ozet(pelsrv::Magaza& m, const QString& sql)
{
    QSqlQuery q(m.db());
    if (!q.exec(sql))
        return QStringLiteral("hata");
    QStringList s;
    while (q.next()) {
        QStringList r;
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i).toString();
        s << r.join(u'|');
    }
    return s.join(u'\n');
}

} // namespace

class TestVeri : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two separate stores built with the same item count and date must hold identical rows in each
    // listed table. Device columns that may vary, such as passwords, are left out of that
    // comparison.
    void ayniAdetAyniVeri()
    {
        test::TestDeposu da, db;
        pelsrv::Magaza a(da.adres());
        pelsrv::Magaza b(db.adres());
        const QDate gun(2026, 6, 1);
        pelsrv::ornekVeriKur(a, 300, gun);
        pelsrv::ornekVeriKur(b, 300, gun);
        for (const char* sql : {"SELECT * FROM stoklar ORDER BY stokno", "SELECT * FROM cariler ORDER BY carino",
                                "SELECT * FROM siparissatirlari ORDER BY stokharno", "SELECT * FROM ekstre ORDER BY idno",
                                "SELECT bilgisayarid, adi, tip, carino, aktif FROM cihazlar ORDER BY bilgisayarid"})
            QCOMPARE(ozet(a, QString::fromLatin1(sql)), ozet(b, QString::fromLatin1(sql)));
        QCOMPARE(ozet(a, QStringLiteral("SELECT COUNT(*) FROM stoklar")), QStringLiteral("300"));
        // Rebuilding replaces, never adds.
        pelsrv::ornekVeriKur(a, 300, gun);
        QCOMPARE(ozet(a, QStringLiteral("SELECT COUNT(*) FROM stoklar")), QStringLiteral("300"));
        QCOMPARE(ozet(a, QStringLiteral("SELECT COUNT(*) FROM cihazlar")), QStringLiteral("6"));
    }

    // A connection the database server cut is opened again: the call that
    // found it cut fails, the next one works.
    void kopanBaglantiYenidenAcilir()
    {
        // Cutting the connection uses pg_terminate_backend, so the test runs only against
        // PostgreSQL.
        test::TestDeposu d;
        if (!d.pg())
            QSKIP("PostgreSQL'e özgü");
        pelsrv::Magaza m(d.adres());
        m.ayarYaz(QStringLiteral("deneme"), QStringLiteral("bir"));
        {
            QSqlQuery q(m.db());
            QVERIFY(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
            const qint64 pid = q.value(0).toLongLong();
            // The server process ID is read through the store's own connection, and that process
            // is ended through a separate admin connection.
            test::TestDeposu::yonet(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        }
        QVERIFY_THROWS_EXCEPTION(pel::Error, m.ayar(QStringLiteral("deneme")));
        // The read after the failed one must reconnect and still find the value written before the
        // cut.
        QCOMPARE(m.ayar(QStringLiteral("deneme")), QStringLiteral("bir"));
        m.ayarYaz(QStringLiteral("deneme"), QStringLiteral("iki"));
        QCOMPARE(m.ayar(QStringLiteral("deneme")), QStringLiteral("iki"));
    }

    // Every stored barcode must equal test::barkod of its item number, for all 200 items.
    void barkodlarGecerliEan13()
    {
        test::TestDeposu d;
        pelsrv::Magaza m(d.adres());
        pelsrv::ornekVeriKur(m, 200);
        QSqlQuery q(m.db());
        QVERIFY(q.exec(QStringLiteral("SELECT stokno, barkod FROM stoklar")));
        int n = 0;
        while (q.next()) {
            QCOMPARE(q.value(1).toString(), test::barkod(q.value(0).toInt()));
            ++n;
        }
        QCOMPARE(n, 200);
    }

    // Each store sits in its own scope, so it is closed before the file is opened again.
    void semaSurumuKalicidirVeYeniSurumReddedilir()
    {
        test::TestDeposu d;
        const QString f = d.adres();
        {
            pelsrv::Magaza m(f);
            QCOMPARE(m.kayitliSemaSurumu(), pelsrv::Magaza::semaSurumu());
            m.yayinSurumuYaz(7);
        }
        {
            pelsrv::Magaza m(f);
            QCOMPARE(m.yayinSurumu(), 7);
            QSqlQuery q(m.db());
            // Writes a schema version one above the one this code supports, in the sema_surumu
            // table on PostgreSQL or as the SQLite user_version. Opening the store after that must
            // throw.
            QVERIFY(q.exec((m.pg() ? QStringLiteral("UPDATE sema_surumu SET n = %1") : QStringLiteral("PRAGMA user_version=%1"))
                               .arg(pelsrv::Magaza::semaSurumu() + 1)));
        }
        QVERIFY_THROWS_EXCEPTION(pel::Error, pelsrv::Magaza m(f));
    }

    // Each row breaks one registration rule: an empty ID, a cari code that does not exist, a
    // customer-type device (tip 3) with no cari, or a tip of 9.
    void cihazKaydiDenetlenir_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("cari");
        QTest::newRow("boş ID") << QString() << 0 << QStringLiteral("120.01.001");
        QTest::newRow("olmayan cari") << QStringLiteral("PC") << 0 << QStringLiteral("999.99.999");
        QTest::newRow("carisiz müşteri") << QStringLiteral("PC") << 3 << QString();
        QTest::newRow("geçersiz tip") << QStringLiteral("PC") << 9 << QStringLiteral("120.01.001");
    }
    void cihazKaydiDenetlenir()
    {
        QFETCH(QString, id);
        QFETCH(int, tip);
        QFETCH(QString, cari);
        test::TestDeposu d;
        pelsrv::Magaza m(d.adres());
        pelsrv::ornekVeriKur(m, 50);
        pelsrv::CihazKaydi k;
        k.bilgisayarId = id;
        k.kullanici = QStringLiteral("ALI");
        k.sifre = QStringLiteral("1");
        k.tip = tip;
        k.cariKod = cari;
        // The refused registration must throw and leave the 6 demo devices as the only ones.
        QVERIFY_THROWS_EXCEPTION(pel::Error, m.cihazKaydet(k));
        QCOMPARE(ozet(m, QStringLiteral("SELECT COUNT(*) FROM cihazlar")), QStringLiteral("6"));
    }

    // A device registered by hand must survive a rebuild with a different item count. Its cari
    // code 120.01.007 comes back as carino 7.
    void elleKayitliCihazYenidenKurulumdaKalir()
    {
        test::TestDeposu d;
        pelsrv::Magaza m(d.adres());
        pelsrv::ornekVeriKur(m, 50);
        pelsrv::CihazKaydi k;
        k.bilgisayarId = QStringLiteral("ELLE-PC");
        k.kullanici = QStringLiteral("VELI");
        k.sifre = QStringLiteral("9");
        k.tip = 4;
        k.cariKod = QStringLiteral("120.01.007");
        m.cihazKaydet(k);
        pelsrv::ornekVeriKur(m, 60);
        QCOMPARE(ozet(m, QStringLiteral("SELECT adi, tip, carino FROM cihazlar WHERE bilgisayarid = 'ELLE-PC'")),
                 QStringLiteral("VELI|4|7"));
    }

    // Three 200×40 frames with Turkish letters must read back as a three-frame GIF, and as a BMP
    // of the first frame. The part picture must load as a JPEG, and the PDF must have its header
    // and end-of-file mark.
    void resimlerVeBelgelerAcilir()
    {
        QList<QImage> kareler;
        for (int i = 0; i < 3; ++i)
            kareler << pelsrv::bantKaresi(QStringLiteral("ÇĞİÖŞÜ %1").arg(i), Qt::darkBlue, Qt::white, 200, 40, i);
        QByteArray gif = pelsrv::gifYaz(kareler, 50);
        QBuffer b(&gif);
        QImageReader r(&b, "gif");
        QCOMPARE(r.imageCount(), 3);
        QImage ilk = r.read();
        QCOMPARE(ilk.size(), QSize(200, 40));
        QImage bmp;
        QVERIFY(bmp.loadFromData(pelsrv::bmpYaz(kareler[0]), "BMP"));
        QCOMPARE(bmp.size(), QSize(200, 40));
        QImage jpg;
        QVERIFY(jpg.loadFromData(pelsrv::parcaResmi(QStringLiteral("YAĞ FİLTRESİ"), QStringLiteral("MAHLE"),
                                                     QStringLiteral("123"), 4), "JPEG"));
        const QByteArray pdf = pelsrv::pdfYaz(QStringLiteral("Başlık"), QStringLiteral("Alt"),
                                              {QStringLiteral("A")}, {{QStringLiteral("şğü")}});
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    }

    void katlamaTurkceHarfleri()
    {
        // katla trims, collapses runs of spaces, upper-cases and turns Turkish letters into plain
        // ones, so "İç ışık" becomes "IC ISIK".
        QCOMPARE(pelsrv::katla(u"  yağ  filtresi İç ışık çöğüş "), QStringLiteral("YAG FILTRESI IC ISIK COGUS"));
        // Zero rates are left out and decimals use a comma, so 25, 0, 2.5 and 0 read "25+2,5".
        QCOMPARE(pelsrv::indirimYazisi(25, 0, 2.5, 0), QStringLiteral("25+2,5"));
        // The rates apply one after another: 300 × 0.90 = 270, then 270 × 0.95 = 256.5. The 0 and
        // -3 leave that unchanged.
        QCOMPARE(pelsrv::iskontoUygula(300, 10, 5, 0, -3), 256.5);
    }
};

QTEST_MAIN(TestVeri)
#include "test_veri.moc"
