// The order detail, invoice and collection windows on their own: totals,
// the seller's note, the header of an invoice, Excel workbooks read back,
// and "PDF Al" against a scripted server.

#include "documents/ayrintifatura.h"
#include "documents/ayrintisiparis.h"
#include "documents/ayrintitahsilat.h"
#include "platform/grid/gridview.h"
#include "platform/seams.h"
#include "remote/baglanti.h"
#include "remote/sahtesunucu.h"
#include "remote/utils.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// Streams one archive member to stdout through the external unzip tool. An empty array comes back
// if unzip fails to finish within 10 seconds or exits non-zero, and the XML readers below then
// find no elements.
QByteArray zipUyesi(const QString& dosya, const QString& uye)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), dosya, uye});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The first sheet's cells: reference -> shown value (shared strings resolved).
QMap<QString, QString> sayfaOku(const QString& dosya)
{
    // Shared strings are collected first because text cells (t="s") hold only an index into this
    // list. Each si may hold several t runs, and they are joined, so rich text reads back as one
    // string.
    QStringList metinler;
    {
        QXmlStreamReader x(zipUyesi(dosya, QStringLiteral("xl/sharedStrings.xml")));
        QString s;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                s.clear();
            else if (x.isStartElement() && x.name() == u"t")
                s += x.readElementText();
            else if (x.isEndElement() && x.name() == u"si")
                metinler << s;
        }
    }
    // Maps a cell reference to its shown text. A cell without a v child adds no entry, so value()
    // on it gives an empty QString.
    QMap<QString, QString> hucreler;
    QXmlStreamReader x(zipUyesi(dosya, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    bool metin = false;
    while (!x.atEnd()) {
        x.readNext();
        // ref and the text flag are remembered from the c element and used when its v child
        // arrives. For example, c r="B2" t="s" followed by v "3" stores metinler[3] under "B2".
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QLatin1String("r")).toString();
            metin = x.attributes().value(QLatin1String("t")) == u"s";
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            // An index outside the shared-string list yields an empty string instead of failing.
            hucreler.insert(ref, metin ? metinler.value(v.toInt()) : v);
        }
    }
    return hucreler;
}

// Adds the fields first, appends all rows in one call, then fills cells by position. A row shorter
// than the field list leaves its trailing cells unset.
pel::TableData tablo(const QList<pel::FieldDef>& alanlar, const QList<QVariantList>& satirlar)
{
    pel::TableData t;
    for (const pel::FieldDef& a : alanlar)
        t.addField(a);
    t.appendRows(int(satirlar.size()));
    for (int r = 0; r < satirlar.size(); ++r)
        for (int c = 0; c < satirlar[r].size(); ++c)
            t.setValue(r, c, satirlar[r][c]);
    return t;
}

constexpr auto D = pel::FieldType::Double;
constexpr auto S = pel::FieldType::WideString;
constexpr auto I = pel::FieldType::Int32;
} // namespace

class TestAyrintiPencereleri : public QObject {
    Q_OBJECT
    QTemporaryDir dizin;
    // The modal hook reads this when the dialog opens, so each test sets it just before clicking
    // its export button.
    QString kayitAdi; // the file the save dialog answers with

private Q_SLOTS:
    void initTestCase()
    {
        // Turkish as the default locale makes every expected amount use a dot for thousands and a
        // comma for decimals, as in "1.234,63".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(dizin.isValid());
        // Points the documents folder at the temporary directory, so the receipt path in
        // receiptIsWrittenOnlyWhenWhole falls under dizin/Belgeler.
        qputenv("XDG_DOCUMENTS_DIR", dizin.filePath(QStringLiteral("Belgeler")).toLocal8Bit());
        // Replaces every modal run. File dialogs are accepted with dizin and kayitAdi preselected,
        // and any other dialog is rejected at once, so no window waits for a user.
        pel::setModalHook([this](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            fd->setDirectory(dizin.path());
            fd->selectFile(kayitAdi);
            return int(QDialog::Accepted);
        });
    }
    void cleanupTestCase()
    {
        // Clears both hooks so nothing still calls lambdas that capture this test object or its
        // locals.
        pel::setModalHook({});
        pel::setShellOpenHook({});
    }

    void sellerNoteJoinsTheTakersNote_data()
    {
        QTest::addColumn<QString>("bizim");
        QTest::addColumn<QString>("satici");
        QTest::addColumn<QString>("beklenen");
        // The separator of 22 dashes that the window puts between our note and the seller's note.
        const QString cizgi(22, u'-');
        QTest::newRow("no seller note") << "Kargoya verildi." << "" << "Kargoya verildi.";
        // A seller note made only of spaces counts as no note. A non-blank note is kept verbatim,
        // spaces included, and with an empty note of ours there is no leading newline.
        QTest::newRow("blank seller note") << "Kargoya verildi." << "   " << "Kargoya verildi.";
        QTest::newRow("seller note") << "Kargoya verildi." << " Ara beni "
                                     << "Kargoya verildi.\n" + cizgi + "\nSatıcı Notu:\n Ara beni ";
        QTest::newRow("only the seller's") << "" << "Termin istendi." << cizgi + "\nSatıcı Notu:\nTermin istendi.";
    }
    void sellerNoteJoinsTheTakersNote()
    {
        QFETCH(QString, bizim);
        QFETCH(QString, satici);
        QFETCH(QString, beklenen);
        Tayrinti_siparis f(nullptr);
        f.asagi.SetBizimMesaj(bizim);
        f.asagi.SetSaticiNotu(satici);
        f.asagi.SetDurumu(QStringLiteral("Onaylandı"));
        f.SepetHesapla();
        QCOMPARE(f._bizim->toPlainText(), beklenen);
        QCOMPARE(f._sipdurun->text(), QStringLiteral("Onaylandı"));
        // These are the expected texts for an empty basket: the grand total is shown as "00,00"
        // and the subtotal as "0,00".
        QCOMPARE(f.geneltoplaml->text(), QStringLiteral("00,00")); // no lines
        QCOMPARE(f.aratoplaml->text(), QStringLiteral("0,00"));
    }

    void orderDetailExportsItsLinesAsAWorkbook()
    {
        Tayrinti_siparis f(nullptr);
        f.sepet.replaceContent(tablo(
            {{QStringLiteral("SIRANO"), I}, {QStringLiteral("BARKOD"), S, 20}, {QStringLiteral("STOKADI"), S, 50},
             {QStringLiteral("MIKTAR"), D}, {QStringLiteral("TUTAR"), D}, {QStringLiteral("INDIRIMTUTAR"), D}},
            {{1, QStringLiteral("8690000000017"), QStringLiteral("FREN BALATASI ÖN"), 3.0, 1234.5, 34.5},
             {2, QStringLiteral("8690000000024"), QStringLiteral("YAĞ FİLTRESİ"), 1.0, 0.125, 0.0}}));
        SayiBicimiVer(f.sepet);
        f.SepetHesapla();
        // The expected totals work out as follows: subtotal 1234.5+0.125=1234.625, shown as
        // "1.234,63"; net 1234.625-34.5=1200.125, shown as "1.200,13"; tax 1200.125×0.18=216.0225,
        // shown as "216,02"; grand total 1200.125+216.0225=1416.1475, shown as "1.416,15".
        QCOMPARE(f.aratoplaml->text(), QStringLiteral("1.234,63"));
        QCOMPARE(f.indiriml->text(), QStringLiteral("34,50"));
        QCOMPARE(f.nettutarl->text(), QStringLiteral("1.200,13"));
        QCOMPARE(f.vergil->text(), QStringLiteral("216,02"));
        QCOMPARE(f.geneltoplaml->text(), QStringLiteral("1.416,15"));

        // The dialog answers with a .xls name, yet the workbook is expected under the .xlsx name.
        kayitAdi = QStringLiteral("siparis.xls");
        f.Button2->click();
        const QString dosya = dizin.filePath(QStringLiteral("siparis.xlsx"));
        QVERIFY(QFile::exists(dosya));
        const auto h = sayfaOku(dosya);
        // visible columns from the left: Sipariş Tarihi, Barkod, FinishKod, OEMNo, Stok Açıklama, Miktar, Birim Fiyat, Tutar
        QCOMPARE(h.value("A1"), QStringLiteral("Sipariş Tarihi"));
        QCOMPARE(h.value("B1"), QStringLiteral("Barkod"));
        QCOMPARE(h.value("E1"), QStringLiteral("Stok Açıklama"));
        QCOMPARE(h.value("B2"), QStringLiteral("8690000000017"));
        QCOMPARE(h.value("E2"), QStringLiteral("FREN BALATASI ÖN"));
        QCOMPARE(h.value("E3"), QStringLiteral("YAĞ FİLTRESİ"));
        // Numeric cells are stored as raw numbers rather than shared strings, so they are compared
        // as doubles.
        QCOMPARE(h.value("F2").toDouble(), 3.0);
        QCOMPARE(h.value("H2").toDouble(), 1234.5);
    }

    void invoiceHeaderAndTotals()
    {
        Tayrinti_fatura f(nullptr);
        f.fatura.replaceContent(tablo(
            {{QStringLiteral("OEMNO"), S, 20}, {QStringLiteral("STOKHAR_MIKTAR"), D},
             {QStringLiteral("STOKHAR_TLTUTAR"), D}, {QStringLiteral("STOKHAR_HAREKETTIPI2"), S, 30},
             {QStringLiteral("SATICIADI"), S, 30}, {QStringLiteral("EVRAKNO"), S, 20},
             {QStringLiteral("STOKHAR_VADE"), I}},
            {{QStringLiteral("OE-1"), 2.0, 2500.0, QStringLiteral("Satış Faturası"), QStringLiteral("Ayşe Kaya"),
              QStringLiteral("PLM2026000042"), 30},
             {QStringLiteral("OE-2"), 1.0, 10.0, QStringLiteral("Satış Faturası"), QStringLiteral("Ayşe Kaya"),
              QStringLiteral("PLM2026000042"), 30}}));
        // The footer totals come from this separate one-row table and not from summing the invoice
        // lines.
        f.alt.replaceContent(tablo({{QStringLiteral("TOPLAM"), D}, {QStringLiteral("TOPLAMINDIRIM"), D},
                                    {QStringLiteral("MATRAH"), D}, {QStringLiteral("KDVTUTAR"), D},
                                    {QStringLiteral("KDVDAHIL"), D}},
                                   {{2510.0, 10.0, 2500.0, 450.0, 2950.0}}));
        // Header labels are expected to come from the first invoice row. Both rows share the same
        // type, seller, number and due days.
        f.EnIyile();
        QCOMPARE(f.windowTitle(), QStringLiteral("Evrak Ayrıntısı"));
        QCOMPARE(f._evrakcinsi->text(), QStringLiteral("Satış Faturası"));
        QCOMPARE(f._saticiadi->text(), QStringLiteral("Ayşe Kaya"));
        QCOMPARE(f._evrakno->text(), QStringLiteral("PLM2026000042"));
        QCOMPARE(f._vadegun->text(), QStringLiteral("30"));
        QCOMPARE(f.aratoplaml->text(), QStringLiteral("2.510,00"));
        QCOMPARE(f.geneltoplaml->text(), QStringLiteral("2.950,00"));
        // Columns are found by their component name, and cell text carries the grouped two-decimal
        // amount format.
        const int tutar = f.cxGrid2->columnIndex(u"cxGridDBTableView1STOKHAR_TLTUTAR");
        QCOMPARE(f.cxGrid2->cellText(0, tutar), QStringLiteral("2.500,00"));
        // The OEMNO footer shows the row count (2), not a sum.
        QCOMPARE(f.cxGrid2->footerText(f.cxGrid2->columnIndex(u"cxGridDBTableView1OEMNO")), QStringLiteral("2"));

        // A window with no rows leaves the header labels empty and shows a zero total.
        Tayrinti_fatura bos(nullptr);
        bos.EnIyile();
        QCOMPARE(bos._evrakno->text(), QString());
        QCOMPARE(bos.geneltoplaml->text(), QStringLiteral("0,00"));
    }

    void collectionExportShowsFieldNames()
    {
        Tayrinti_tahsilat f(nullptr);
        f.TAH.replaceContent(tablo({{QStringLiteral("Türü"), S, 20}, {QStringLiteral("Cins"), S, 20},
                                    {QStringLiteral("Tutar"), D}, {QStringLiteral("Açıklama"), S, 50}},
                                   {{QStringLiteral("Tahsilat"), QStringLiteral("Nakit"), 500.0,
                                     QStringLiteral("Nakit tahsilatı")}}));
        f.EnIyile();
        // The PDF button is expected to stay hidden to the window after EnIyile for this
        // collection.
        QVERIFY(!f.belgeyaz->isVisibleTo(&f));
        QCOMPARE(f.cxGrid2->cellText(0, f.cxGrid2->columnIndex(u"cxGridDBTableView1Tutar")), QStringLiteral("500,00"));
        // A name with no extension is expected to come back as tahsilat.xlsx.
        kayitAdi = QStringLiteral("tahsilat");
        f.Button2->click();
        const auto h = sayfaOku(dizin.filePath(QStringLiteral("tahsilat.xlsx")));
        // Tarih and Vade are not in the list: their columns stay empty
        QCOMPARE(h.value("A1"), QStringLiteral("Tarih"));
        // Headers in the first row are expected to be the field names.
        QCOMPARE(h.value("B1"), QStringLiteral("Türü"));
        QCOMPARE(h.value("E1"), QStringLiteral("Tutar"));
        QCOMPARE(h.value("C2"), QStringLiteral("Nakit"));
        QCOMPARE(h.value("E2").toDouble(), 500.0);
    }

    void receiptIsWrittenOnlyWhenWhole_data()
    {
        QTest::addColumn<int>("gonderilen");
        QTest::addColumn<int>("bildirilen");
        QTest::addColumn<bool>("kopsun");
        QTest::addColumn<bool>("yazilir");
        QTest::newRow("whole") << 1500 << 1500 << false << true;
        // Besides the whole transfer, the cases cover a size that is an exact multiple of 1024, a
        // body shorter than its announced length, an announced size of 0, and a connection closed
        // after status 200.
        QTest::newRow("exact multiple of 1024") << 2048 << 2048 << false << true;
        QTest::newRow("shorter than announced") << 1000 << 1500 << false << false;
        QTest::newRow("announced 0") << 0 << 0 << false << false;
        QTest::newRow("server error") << 1500 << 1500 << true << false;
    }
    void receiptIsWrittenOnlyWhenWhole()
    {
        QFETCH(int, gonderilen);
        QFETCH(int, bildirilen);
        QFETCH(bool, kopsun);
        QFETCH(bool, yazilir);
        // Builds a fake PDF of exactly gonderilen bytes: the header, then letters cycling a to z.
        // For a size of 0 the truncate leaves it empty.
        QByteArray pdf("%PDF-1.4\n");
        while (pdf.size() < gonderilen)
            pdf += char('a' + pdf.size() % 26);
        pdf.truncate(gonderilen);
        QByteArray baytlar;
        // Bytes are serialized as comma-separated decimal values. For example, "%P" becomes
        // "37,80".
        for (int i = 0; i < pdf.size(); ++i)
            baytlar += (i ? "," : "") + QByteArray::number(quint8(pdf[i]));
        SahteSunucu s;
        s.setIsleyici([&](const SahteIstek& i) {
            // Every method other than the PDF request gets the server's handshake reply, so the
            // connection can be set up.
            if (i.metot() != "SAnalPosPdfVer")
                return SahteSunucu::elSikisma(i);
            if (kopsun)
                return SahteCevap{200, {}, Ariza::Kapat};
            // The body is the announced size, a comma, then the bracketed byte list, for example
            // "1500,[37,80,...]".
            return SahteSunucu::sonuc(QByteArray::number(bildirilen) + ",[" + baytlar + "]");
        });
        s.baslat();
        TBaglanti bag;
        bag.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        bag.SetParam(u"Port", QString::number(s.port()));

        QStringList acilanlar;
        // Records the path the window asks the shell to open instead of opening it.
        pel::setShellOpenHook([&](const QString& hedef, const QString&) {
            acilanlar << hedef;
            return true;
        });
        Tayrinti_tahsilat f(nullptr);
        f.con = &bag;
        f.sirano = 7;
        // The receipt name is built from sirano (7 here) inside the documents folder.
        const QString dosya = f.MakbuzDosyasi();
        QCOMPARE(dosya, dizin.filePath(QStringLiteral("Belgeler/sanalposodeme7.pdf")));
        QDir().mkpath(QFileInfo(dosya).absolutePath());
        {
            // An earlier file is planted first. In the rows where nothing is written it must be
            // gone afterwards, so a failed or short download also removes the old receipt.
            QFile eski(dosya); // an earlier receipt of the same number
            QVERIFY(eski.open(QIODevice::WriteOnly));
            eski.write("eski dekont");
        }
        f.belgeyazClick();
        // The connection is expected to be closed again after the click, whether or not the
        // download succeeded.
        QVERIFY(!bag.Connected());
        QCOMPARE(QFile::exists(dosya), yazilir);
        QCOMPARE(acilanlar, yazilir ? QStringList{dosya} : QStringList{});
        if (yazilir) {
            QFile yeni(dosya);
            QVERIFY(yeni.open(QIODevice::ReadOnly));
            QCOMPARE(yeni.readAll(), pdf);
            // A second download must overwrite the same name, leaving exactly one file in the
            // folder.
            f.belgeyazClick(); // again: replaced, not duplicated
            QCOMPARE(QDir(QFileInfo(dosya).absolutePath()).entryList(QDir::Files),
                     QStringList{QStringLiteral("sanalposodeme7.pdf")});
        }
        QFile::remove(dosya);
    }
};

QTEST_MAIN(TestAyrintiPencereleri)
#include "test_ayrintipencereleri.moc"
