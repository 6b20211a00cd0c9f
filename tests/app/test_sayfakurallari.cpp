// The widget-free rules of the main window's pages.

#include "app/sayfakurallari.h"
#include "platform/localtable.h"
#include "platform/tabledata.h"
#include "remote/proxim.h"

#include <QBuffer>
#include <QTest>

namespace {
// Encodes a solid-colour picture of en by boy pixels as BMP bytes, so the banner rows get streams
// with a real bitmap's size and layout; BMP is stored uncompressed, so a wider picture gives a
// longer stream.
QByteArray bmp(int en, int boy)
{
    QImage resim(en, boy, QImage::Format_RGB32);
    resim.fill(Qt::darkBlue);
    QByteArray veri;
    // The buffer writes straight into veri, so the bytes are complete once save returns and veri
    // can be returned by value.
    QBuffer b(&veri);
    b.open(QIODevice::WriteOnly);
    resim.save(&b, "BMP");
    return veri;
}
} // namespace

// Checks the page rules of namespace sayfa with no window: plain values and small tables go in and
// results are compared directly. Each slot with a _data companion runs once per row added there.
class TestSayfaKurallari : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The two strings pair letters by index, so each Turkish letter must fold to the Latin letter
    // at the same position; lower-case letters stay lower-case except the dotless ı, which becomes
    // capital I.
    void foldsTypedTurkishLetters()
    {
        const QString turkce = QStringLiteral("ğüşöçĞÜŞİÖÇı");
        const QString latin = QStringLiteral("gusocGUSIOCI");
        for (int i = 0; i < turkce.size(); ++i)
            QCOMPARE(sayfa::TurkceHarfKatla(turkce[i]), latin[i]);
        for (QChar c : QStringLiteral("abzAZ09 -/iI"))
            QCOMPARE(sayfa::TurkceHarfKatla(c), c);
    }

    // Length is counted after the ends are trimmed: "  AB   " trims to two characters and fails,
    // while "A B" keeps its inner blank as the third character and passes.
    void searchNeedsThreeCharacters_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("yeterli");
        QTest::newRow("two") << "AB" << false;
        QTest::newRow("two with blanks") << "  AB   " << false;
        QTest::newRow("three") << "ABC" << true;
        QTest::newRow("blanks inside count") << "A B" << true;
        QTest::newRow("empty") << "" << false;
    }
    void searchNeedsThreeCharacters()
    {
        QFETCH(QString, metin);
        QFETCH(bool, yeterli);
        QCOMPARE(sayfa::AramaYeterli(metin), yeterli);
    }

    // A negative count means the search was not cut and gives an empty text; zero still gives the
    // notice. The count is grouped with dots, so 50000 appears as 50.000.
    void cutSearchNotice_data()
    {
        QTest::addColumn<int>("satir");
        QTest::addColumn<QString>("metin");
        // Builds the expected notice with the already formatted number put in for %1.
        const auto m = [](const char* n) {
            return QStringLiteral("Aramaya uyan stok sayısı sunucunun sınırını aşıyor: yalnızca ilk %1 satır "
                                  "gösteriliyor. Lütfen aramanızı daraltınız.")
                .arg(QLatin1String(n));
        };
        QTest::newRow("not cut") << -1 << QString();
        QTest::newRow("five") << 5 << m("5");
        QTest::newRow("grouped") << 50000 << m("50.000");
        QTest::newRow("none shown") << 0 << m("0");
    }
    void cutSearchNotice()
    {
        QFETCH(int, satir);
        QFETCH(QString, metin);
        QCOMPARE(sayfa::KesikAramaMetni(satir), metin);
    }

    // The boundary is strict: 1152 is still narrow, and one pixel more makes the window wide.
    void wideAbove1152()
    {
        QVERIFY(!sayfa::GenisPencere(1152));
        QVERIFY(sayfa::GenisPencere(1153));
    }

    // With the C locale 1234.5 formats as 1,234.50, and every line, the last one too, ends in CR
    // LF. A zero campaign price leaves its line out; any other value puts it second.
    void priceCellText_data()
    {
        QTest::addColumn<double>("kampanya");
        QTest::addColumn<QString>("metin");
        QTest::newRow("no campaign price: three lines")
            << 0.0 << "Liste Fiyatı: 1,234.50\r\nNetFiyat: 987.65\r\nKDV li Fiyat: 1,165.43\r\n";
        QTest::newRow("campaign price: four lines")
            << 12.5
            << "Liste Fiyatı: 1,234.50\r\nKampanyalı Fiyat: 12.50\r\nNetFiyat: 987.65\r\nKDV li Fiyat: 1,165.43\r\n";
    }
    void priceCellText()
    {
        QFETCH(double, kampanya);
        QFETCH(QString, metin);
        QCOMPARE(sayfa::FiyatBilgisiMetni(1234.5, kampanya, 987.65, 1165.43, QLocale::c()), metin);
    }

    // Rows hold SEC, TUTAR, INDIRIMTUTAR and VERGITUTARI in that order, and only rows with SEC 1
    // count. The ticked rows give toplam 300 + 20.4 = 320.4, indirim 43.5, ara 320.4 − 43.5 =
    // 276.9, vergi 46.17 + 3.67 = 49.84 and genel 276.9 + 49.84 = 326.74; the unticked 1000 line
    // adds nothing.
    void basketTotalsCoverTickedLinesOnly()
    {
        pel::LocalTable sepet;
        sepet.setFields({{"SEC", pel::FieldType::Int32},
                         {"TUTAR", pel::FieldType::Double},
                         {"INDIRIMTUTAR", pel::FieldType::Double},
                         {"VERGITUTARI", pel::FieldType::Double}});
        sepet.open();
        // Each inner array is one row, its values written to columns 0 to 3 in field order.
        const double satirlar[][4] = {{1, 300, 43.5, 46.17}, {0, 1000, 100, 162}, {1, 20.4, 0, 3.67}};
        for (const auto& s : satirlar) {
            const int r = sepet.appendRow();
            for (int c = 0; c < 4; ++c)
                sepet.setValue(r, c, s[c]);
        }
        const sayfa::TSepetToplami t = sayfa::SepetToplami(sepet);
        QCOMPARE(t.toplam, 320.4);
        QCOMPARE(t.indirim, 43.5);
        QCOMPARE(t.ara, 276.9);
        QCOMPARE(t.vergi, 49.84);
        QCOMPARE(t.genel, 326.74);

        // Unticking every line makes the totals zero although the lines and their amounts remain.
        for (int r = 0; r < sepet.rowCount(); ++r)
            sepet.setValue(r, 0, 0);
        const sayfa::TSepetToplami bos = sayfa::SepetToplami(sepet);
        QCOMPARE(bos.genel, 0.0);
        QCOMPARE(bos.toplam, 0.0);
    }

    void runningSumsAreRoundedAfterEveryAddition()
    {
        // 0.005 three times: rounded each time 0.01 + 0.005 -> 0.02 ... gives 0.03,
        // while the exact sum 0.015 would round to 0.02.
        pel::LocalTable sepet;
        // Only SEC and TUTAR exist here, so the running total must be computable without the
        // discount and tax fields.
        sepet.setFields({{"SEC", pel::FieldType::Int32}, {"TUTAR", pel::FieldType::Double}});
        sepet.open();
        for (int i = 0; i < 3; ++i) {
            const int r = sepet.appendRow();
            sepet.setValue(r, 0, 1);
            sepet.setValue(r, 1, 0.005);
        }
        QCOMPARE(sayfa::SepetToplami(sepet).toplam, 0.03);
    }

    // The balance runs down the rows as previous balance plus BORC minus ALACAK; D becomes B above
    // zero, A below zero and a blank at zero. Example: 10 − 4 = 6 gives B, then 6 + 5 − 20 = −9
    // gives A.
    void statementRunningBalance_data()
    {
        QTest::addColumn<QList<double>>("borc");
        QTest::addColumn<QList<double>>("alacak");
        QTest::addColumn<QList<double>>("bakiye");
        QTest::addColumn<QString>("isaretler");
        QTest::newRow("debit paid off") << QList<double>{100, 0, 0} << QList<double>{0, 30, 70}
                                        << QList<double>{100, 70, 0} << "BB ";
        QTest::newRow("credit first") << QList<double>{0} << QList<double>{50} << QList<double>{-50} << "A";
        QTest::newRow("both on one row") << QList<double>{10, 5} << QList<double>{4, 20}
                                         << QList<double>{6, -9} << "BA";
        // The balance keeps full precision: the first row stays 0.105 rather than being rounded to
        // two places, and the second is 0.21.
        QTest::newRow("not rounded") << QList<double>{0.105, 0.105} << QList<double>{0, 0}
                                     << QList<double>{0.105, 0.21} << "BB";
        QTest::newRow("no rows") << QList<double>{} << QList<double>{} << QList<double>{} << "";
    }
    void statementRunningBalance()
    {
        QFETCH(QList<double>, borc);
        QFETCH(QList<double>, alacak);
        QFETCH(QList<double>, bakiye);
        QFETCH(QString, isaretler);
        pel::LocalTable ekstre;
        ekstre.setFields({{"BORC", pel::FieldType::Double}, {"ALACAK", pel::FieldType::Double},
                          {"BAKIYE", pel::FieldType::Double}, {"D", pel::FieldType::String, 1}});
        ekstre.open();
        for (int i = 0; i < borc.size(); ++i) {
            const int r = ekstre.appendRow();
            ekstre.setValue(r, 0, borc[i]);
            ekstre.setValue(r, 1, alacak[i]);
            ekstre.setValue(r, 3, QStringLiteral("X")); // the server's marks are replaced
        }
        // The cursor is put on the last row before the call, so the final check shows
        // BakiyeHesapla leaves it on the first row, or at −1 for a table with no rows.
        ekstre.last();
        sayfa::BakiyeHesapla(ekstre);
        QString d;
        for (int r = 0; r < ekstre.rowCount(); ++r) {
            QCOMPARE(ekstre.value(r, 2).toDouble(), bakiye[r]);
            d += ekstre.value(r, 3).toString();
        }
        QCOMPARE(d, isaretler);
        QCOMPARE(ekstre.currentRow(), ekstre.rowCount() > 0 ? 0 : -1);
    }

    // Matching is exact and case-sensitive: Fatura anywhere in the text gives an invoice, the
    // whole text Tahsilat or Tediye gives a collection, and any change of case or surrounding
    // blank falls back to etDiger.
    void documentKindOfAStatementRow_data()
    {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<int>("beklenen");
        QTest::newRow("invoice") << "Satış Faturası" << int(sayfa::etFatura);
        QTest::newRow("return invoice") << "İade Faturası" << int(sayfa::etFatura);
        QTest::newRow("Fatura inside") << "xFaturaX" << int(sayfa::etFatura);
        QTest::newRow("collection") << "Tahsilat" << int(sayfa::etTahsilat);
        QTest::newRow("payment") << "Tediye" << int(sayfa::etTahsilat);
        QTest::newRow("lower-case collection") << "tahsilat" << int(sayfa::etDiger);
        QTest::newRow("upper-case payment") << "TEDİYE" << int(sayfa::etDiger);
        QTest::newRow("collection with blanks") << " Tahsilat " << int(sayfa::etDiger);
        QTest::newRow("lower-case invoice") << "satış faturası" << int(sayfa::etDiger);
        QTest::newRow("opening balance") << "Devir" << int(sayfa::etDiger);
        QTest::newRow("empty") << "" << int(sayfa::etDiger);
    }
    void documentKindOfAStatementRow()
    {
        QFETCH(QString, tur);
        QFETCH(int, beklenen);
        QCOMPARE(int(sayfa::EvrakTuruBul(tur)), beklenen);
    }

    // Only the exact markers steer: #KAMPANYA# opens the campaign page when the caller has one and
    // does nothing otherwise, #YENİ# needs the dotted İ, and a leading blank, a part number or a
    // blank text go to the catalogue search.
    void searchTextsOfScreens_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("kampanyaSayfasi");
        QTest::addColumn<int>("yon");
        using Y = sayfa::TAramaYonu;
        QTest::newRow("campaign") << "#KAMPANYA#" << true << int(Y::KampanyaSayfasi);
        QTest::newRow("campaign without its page") << "#KAMPANYA#" << false << int(Y::Hicbiri);
        QTest::newRow("new arrivals, dotted İ") << "#YENİ#" << true << int(Y::YeniSayfasi);
        QTest::newRow("dotless I is a search") << "#YENI#" << true << int(Y::KatalogArama);
        QTest::newRow("exact only") << " #KAMPANYA#" << true << int(Y::KatalogArama);
        QTest::newRow("part number") << "8690000000304" << true << int(Y::KatalogArama);
        QTest::newRow("blank") << "   " << true << int(Y::KatalogArama);
    }
    void searchTextsOfScreens()
    {
        QFETCH(QString, metin);
        QFETCH(bool, kampanyaSayfasi);
        QFETCH(int, yon);
        QCOMPARE(int(sayfa::AramaYonu(metin, kampanyaSayfasi)), yon);
    }

    // BalonOku gives nothing for a table with no rows; otherwise it reads the last row, so the 9s
    // of the first row are ignored. Each caption puts the value before = and the tab's name after
    // it.
    void countersInTabCaptions()
    {
        pel::TableData t(QList<pel::FieldDef>{{QStringLiteral("SEPET"), pel::FieldType::Int32},
                                              {QStringLiteral("YENI"), pel::FieldType::Int32},
                                              {QStringLiteral("KAMPANYA"), pel::FieldType::Int32},
                                              {QStringLiteral("DUYURU"), pel::FieldType::Int32},
                                              {QStringLiteral("BAKIYE"), pel::FieldType::Double}});
        QVERIFY(!sayfa::BalonOku(t));
        // Appends one row and writes the given values to columns 0 onward in order.
        const auto satir = [&](QList<QVariant> v) {
            const int r = t.appendRows(1);
            for (int c = 0; c < v.size(); ++c)
                t.setValue(r, c, v[c]);
        };
        satir({9, 9, 9, 9, 9.0});
        satir({3, 40, 7, 5, 1250.5}); // the last row counts
        const auto b = sayfa::BalonOku(t);
        QVERIFY(b);
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        const sayfa::TBalonBasliklari k = sayfa::BalonBasliklari(*b, tr);
        QCOMPARE(k.sepet, QStringLiteral("3=Sepet"));
        QCOMPARE(k.yeni, QStringLiteral("40=Yeni Stoklar"));
        QCOMPARE(k.kampanya, QStringLiteral("7=Kampanyalı"));
        QCOMPARE(k.duyuru, QStringLiteral("5=Duyurular"));
        // Under Turkish settings the decimal sign is a comma, so 1250.5 shows as 1250,5.
        QCOMPARE(k.bakiye, QStringLiteral("1250,5=Bakiyeler"));
        // no thousands separator, shortest form, up to 15 digits
        sayfa::TBalon d;
        d.bakiye = 1234567.25;
        QCOMPARE(sayfa::BalonBasliklari(d, tr).bakiye, QStringLiteral("1234567,25=Bakiyeler"));
        d.bakiye = 0;
        QCOMPARE(sayfa::BalonBasliklari(d, QLocale::c()).bakiye, QStringLiteral("0=Bakiyeler"));
        // 0.1 + 0.2 is 0.30000000000000004 as a double; printed with at most 15 significant digits
        // it becomes 0.3.
        d.bakiye = 0.1 + 0.2;
        QCOMPARE(sayfa::BalonBasliklari(d, QLocale::c()).bakiye, QStringLiteral("0.3=Bakiyeler"));
    }

    // Columns: the size the server announced, the bytes the stream yields, the expected read
    // status, whether the bottom banner changes, the panel height and the picture height. The
    // panel is 40 pixels plus the picture's height, so a 60-pixel picture gives 100 and a 50-pixel
    // one gives 90.
    void bannerStreams_data()
    {
        QTest::addColumn<qint64>("duyurulan");
        QTest::addColumn<QByteArray>("akis");
        QTest::addColumn<int>("durum");
        QTest::addColumn<bool>("degisir");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("resimBoyu");
        using D = sayfa::TBannerDurumu;
        const QByteArray alti = bmp(300, 60);
        // An announced size of zero gives status Yok, yet the banner still changes, to the bare
        // 40-pixel strip.
        QTest::newRow("0 bytes: only the scrolling text") << qint64(0) << QByteArray() << int(D::Yok) << true << 40 << 0;
        // Fewer bytes than announced, or more (1024 announced for a far larger bitmap), both give
        // Eksik and leave the banner as it was.
        QTest::newRow("short stream: dropped") << qint64(alti.size()) << alti.left(alti.size() - 100) << int(D::Eksik)
                                               << false << 40 << 0;
        QTest::newRow("longer than announced: dropped") << qint64(1024) << bmp(300, 60) << int(D::Eksik) << false << 40 << 0;
        // A complete stream that does not decode as a bitmap, whether 10 bytes or 2048 bytes of
        // 'x', is Tam but changes nothing.
        QTest::newRow("10 bytes: no change") << qint64(10) << alti.left(10) << int(D::Tam) << false << 40 << 0;
        QTest::newRow("not a bitmap: no change") << qint64(2048) << QByteArray(2048, 'x') << int(D::Tam) << false << 40 << 0;
        QTest::newRow("60-pixel picture: 100-pixel strip") << qint64(alti.size()) << alti << int(D::Tam) << true << 100 << 60;
        const QByteArray buyuk = bmp(1400, 50); // many 1024-byte blocks
        QTest::newRow("50-pixel picture in many blocks") << qint64(buyuk.size()) << buyuk << int(D::Tam) << true << 90 << 50;
    }
    void bannerStreams()
    {
        QFETCH(qint64, duyurulan);
        QFETCH(QByteArray, akis);
        QFETCH(int, durum);
        QFETCH(bool, degisir);
        QFETCH(int, panel);
        QFETCH(int, resimBoyu);
        // The stream is built over the row's bytes and read with the announced size; the bytes
        // read are compared with the input only when the status is Tam.
        TAkis a(akis);
        const sayfa::TBanner b = sayfa::BannerOku(&a, duyurulan);
        QCOMPARE(int(b.durum), durum);
        if (b.durum == sayfa::TBannerDurumu::Tam)
            QCOMPARE(b.veri, akis);
        // AltBannerKarari decides from the read result alone, so the decision can be checked
        // without a window.
        const sayfa::TAltBanner alt = sayfa::AltBannerKarari(b);
        QCOMPARE(alt.degisir, degisir);
        QCOMPARE(alt.panelYuksekligi, panel);
        QCOMPARE(alt.resim.height(), resimBoyu);
    }
};

// Runs under a core application with no widgets, which these rules do not need.
QTEST_GUILESS_MAIN(TestSayfaKurallari)
#include "test_sayfakurallari.moc"
