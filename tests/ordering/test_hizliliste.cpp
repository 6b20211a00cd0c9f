// The quick order's list: the parser as a table of cases, text files in the
// code pages, the matcher, and the Excel reader on a workbook of our own
// export and on one written by openpyxl.

#include "ordering/hizliliste.h"
#include "ordering/hizlisiparis.h"
#include "ordering/xlsxoku.h"
#include "platform/grid/gridview.h"
#include "platform/localtable.h"
#include "platform/seams.h"
#include "platform/tabledata.h"
#include "platform/turkishtext.h"
#include "remote/baglanti.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "line|code|quantity", with "|error" when the line has one.
QStringList yazi(const QList<THizliGirdi>& g)
{
    // Flattening each entry to one string lets a single QCOMPARE on the whole list show wrong
    // order, missing lines and wrong fields at once.
    QStringList out;
    for (const THizliGirdi& x : g) {
        QString s = QStringLiteral("%1|%2|%3").arg(x.satirNo).arg(x.kod).arg(x.miktar);
        // The error part is added only when present, so a valid line stays three fields, e.g.
        // "2|ABC|5".
        if (!x.hata.isEmpty())
            s += u'|' + x.hata;
        out << s;
    }
    return out;
}

// Shared by every row whose quantity is fractional, zero, negative or above 10000; in each of
// those rows the entry keeps quantity 1 alongside the error.
const QString kTamSayi = QStringLiteral("Adet 1 ile 10000 arasında bir tam sayı olmalıdır !");

} // namespace

class TestHizliListe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives raw pasted text, a locale name and the expected entries; the locale decides
    // which of '.' and ',' groups digits and which marks decimals, so "1.000" reads as 1000 under
    // tr_TR.
    void parser_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("yerel");
        QTest::addColumn<QStringList>("beklenen");
        const QString c = QStringLiteral("C");
        const QString tr = QStringLiteral("tr_TR");
        QTest::newRow("tab") << "ABC-123\t5" << c << QStringList{"1|ABC-123|5"};
        QTest::newRow("semicolon") << "ABC-123;5" << c << QStringList{"1|ABC-123|5"};
        QTest::newRow("comma") << "ABC-123,5" << c << QStringList{"1|ABC-123|5"};
        QTest::newRow("blanks") << "ABC-123    5" << c << QStringList{"1|ABC-123|5"};
        // A missing quantity, and below an empty one after the separator, both default to 1.
        QTest::newRow("no quantity") << "ABC-123" << c << QStringList{"1|ABC-123|1"};
        QTest::newRow("empty quantity") << "ABC-123;" << c << QStringList{"1|ABC-123|1"};
        QTest::newRow("blank lines") << "\nABC\t2\n\n  \t \nDEF\n\n" << c
                                     << QStringList{"2|ABC|2", "5|DEF|1"};
        // A lone CR ends a line just as CRLF does, and CRLF counts as one break, giving three
        // lines rather than four or five.
        QTest::newRow("crlf and cr") << "AAA;1\r\nBBB;2\rCCC;3\r\n" << c
                                     << QStringList{"1|AAA|1", "2|BBB|2", "3|CCC|3"};
        QTest::newRow("turkish grouping") << "ABC;1.000" << tr << QStringList{"1|ABC|1000"};
        QTest::newRow("turkish decimal") << "ABC;2,0" << tr << QStringList{"1|ABC|2"};
        QTest::newRow("turkish both") << "ABC\t1.200,00" << tr << QStringList{"1|ABC|1200"};
        QTest::newRow("point decimal") << "ABC\t3.0" << c << QStringList{"1|ABC|3"};
        QTest::newRow("point grouping in C") << "ABC\t1,234.00" << c << QStringList{"1|ABC|1234"};
        // Under tr_TR the first comma separates the code, and the rest "2,0" is read as a Turkish
        // decimal, giving 2.
        QTest::newRow("comma then decimal") << "ABC,2,0" << tr << QStringList{"1|ABC|2"};
        QTest::newRow("fraction") << "ABC;2,5" << tr << QStringList{"1|ABC|1|" + kTamSayi};
        QTest::newRow("zero") << "ABC;0" << c << QStringList{"1|ABC|1|" + kTamSayi};
        QTest::newRow("negative") << "ABC;-3" << c << QStringList{"1|ABC|1|" + kTamSayi};
        // The accepted range is 1 to 10000 inclusive: 10001 is refused while 10000 on the next row
        // passes.
        QTest::newRow("too many") << "ABC;10001" << c << QStringList{"1|ABC|1|" + kTamSayi};
        QTest::newRow("largest") << "ABC;10000" << c << QStringList{"1|ABC|10000"};
        // An unreadable quantity puts the offending text into the error and leaves the earlier
        // good line untouched.
        QTest::newRow("word quantity") << "AAA;1\nABC;iki" << c
                                       << QStringList{"1|AAA|1", "2|ABC|1|Adet okunamadı: iki"};
        // A header line is dropped, and the first data line keeps its real number 2.
        QTest::newRow("header left out") << "Kod;Adet\nABC;2" << c << QStringList{"2|ABC|2"};
        // Quotes work as in CSV: a separator inside quotes stays in the code and a doubled quote
        // yields one quote character.
        QTest::newRow("quoted field") << "\"A;B\";3\n\"X\"\"Y\",4" << c << QStringList{"1|A;B|3", "2|X\"Y|4"};
        // With a tab or comma as separator the blanks stay in the code; with no separator at all
        // the whole line is taken as the code with quantity 1.
        QTest::newRow("code with blanks, tab") << "77 01 123 456\t2" << c << QStringList{"1|77 01 123 456|2"};
        QTest::newRow("code with blanks alone") << "77 01 123 456" << c << QStringList{"1|77 01 123 456|1"};
        QTest::newRow("code with blanks, comma") << "1K0 615 301 A,3" << c << QStringList{"1|1K0 615 301 A|3"};
        // Outer blanks are trimmed, an inner run of blanks shrinks to one, and letter case is kept
        // as typed.
        QTest::newRow("blanks inside trimmed") << "  lp738   512  ;  2 " << c << QStringList{"1|lp738 512|2"};
        // An empty code still produces an entry, with the quantity read and an error attached.
        QTest::newRow("no code") << "\t5" << c << QStringList{"1||5|Kod yazılmamış"};
        QTest::newRow("turkish letters kept") << "şaft-ığ;2" << tr << QStringList{"1|şaft-ığ|2"};
    }
    void parser()
    {
        QFETCH(QString, metin);
        QFETCH(QString, yerel);
        QFETCH(QStringList, beklenen);
        QCOMPARE(yazi(HizliListeOku(metin, QLocale(yerel))), beklenen);
    }

    // A quantity after a blank may be part of the code: the whole line stays at hand.
    void blankQuantityKeepsTheWholeLine()
    {
        // "LP738 512" is split at the blank into code LP738 and quantity 512, but butunSatir keeps
        // the whole line so it can still be read as one code; the tab-separated line leaves
        // butunSatir empty.
        const QList<THizliGirdi> g = HizliListeOku(QStringLiteral("LP738 512\nABC\t5"), QLocale::c());
        QCOMPARE(yazi(g), (QStringList{"1|LP738|512", "2|ABC|5"}));
        QCOMPARE(g[0].butunSatir, QStringLiteral("LP738 512"));
        QVERIFY(g[1].butunSatir.isEmpty());
    }

    // The same header and two lines in four encodings; every row must yield the same two entries,
    // Turkish letters included.
    void textFiles_data()
    {
        QTest::addColumn<QByteArray>("bayt");
        QTest::addColumn<QString>("uzanti");
        const QByteArray utf8 = QStringLiteral("Kod;Adet\r\nŞAFT-Ğİ;2\r\nçöü 9\r\n").toUtf8();
        QTest::newRow("utf-8") << utf8 << "csv";
        // The three bytes are the UTF-8 byte order mark in front of the same text.
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + utf8 << "csv";
        QTest::newRow("code page 1254") << pel::toCp1254(QString::fromUtf8(utf8)) << "csv";
        // FF FE marks little-endian UTF-16; the UTF-16 code units are then copied in host byte
        // order, two bytes each, after the mark.
        QByteArray utf16("\xFF\xFE");
        // The .tsv row uses tabs in place of semicolons.
        const QString metin = QString::fromUtf8(utf8).replace(u';', u'\t');
        utf16.append(reinterpret_cast<const char*>(metin.utf16()), metin.size() * 2);
        QTest::newRow("utf-16 tsv") << utf16 << "tsv";
    }
    void textFiles()
    {
        QFETCH(QByteArray, bayt);
        QFETCH(QString, uzanti);
        QTemporaryDir dizin;
        // The extension is part of the file name because the reader chooses how to read the file
        // by it.
        const QString yol = dizin.filePath(QStringLiteral("liste.") + uzanti);
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bayt);
        f.close();
        QList<THizliGirdi> g;
        QString hata;
        QVERIFY2(HizliDosyaOku(yol, g, hata, QLocale::c()), qPrintable(hata));
        // The header is skipped, and "çöü 9" has no separator, so it splits at the blank into code
        // and quantity 9.
        QCOMPARE(yazi(g), (QStringList{QStringLiteral("2|ŞAFT-Ğİ|2"), QStringLiteral("3|çöü|9")}));
    }

    // Three failing files, one per reader path; each message names only the file, not its
    // directory.
    void unreadableFiles()
    {
        QTemporaryDir dizin;
        QList<THizliGirdi> g;
        QString hata;
        QVERIFY(!HizliDosyaOku(dizin.filePath(QStringLiteral("yok.csv")), g, hata));
        QCOMPARE(hata, QStringLiteral("Dosya açılamadı: yok.csv"));
        const QString ikili = dizin.filePath(QStringLiteral("resim.txt"));
        QFile f(ikili);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The PNG signature contains NUL bytes, so the length 11 is passed explicitly to keep the
        // trailing zeros.
        f.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11));
        f.close();
        QVERIFY(!HizliDosyaOku(ikili, g, hata));
        QCOMPARE(hata, QStringLiteral("Dosya bir metin listesi değil: resim.txt"));
        const QString bozuk = dizin.filePath(QStringLiteral("bozuk.xlsx"));
        QFile b(bozuk);
        QVERIFY(b.open(QIODevice::WriteOnly));
        // The bytes begin like a zip archive but are not one; the .xlsx extension sends the file
        // to the Excel reader, which fails.
        b.write("PK\x03\x04 not a zip");
        b.close();
        QVERIFY(!HizliDosyaOku(bozuk, g, hata));
        QCOMPARE(hata, QStringLiteral("Excel dosyası açılamadı: bozuk.xlsx"));
    }

    // Each row pairs a typed code with the indices of the matching rows in the table built by
    // matcher().
    void matcher_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QList<int>>("satirlar");
        QTest::newRow("barcode") << "8690000000017" << QList<int>{0};
        // Case, hyphens, dots and blanks are ignored on both sides, so this finds "1K0 615 301 A"
        // in OEM1.
        QTest::newRow("oem, signs and case") << "1k0-615 301.a" << QList<int>{0};
        // Row 0 matches through OEM3 and row 1 through OEM1 "5Q0407151" once blanks are dropped;
        // both are returned in row order.
        QTest::newRow("oem of two") << "5Q0 407 151" << QList<int>{0, 1};
        QTest::newRow("finish") << "1234567" << QList<int>{1};
        // Matching folds Turkish case, so "şaft 100" equals "ŞAFT 100" in URETICIKODU.
        QTest::newRow("producer, turkish") << "şaft 100" << QList<int>{1};
        QTest::newRow("special code") << "ithal-9" << QList<int>{2};
        // Only whole codes count: a prefix of an OEM code matches nothing.
        QTest::newRow("part of a code") << "1K0 615" << QList<int>{};
        // ADI is not one of the searched columns, so a product name never matches.
        QTest::newRow("name is no code") << "FREN DİSKİ" << QList<int>{};
        // A code made only of blanks and signs matches nothing, not even the empty cells of rows 1
        // and 2.
        QTest::newRow("blank code") << " - " << QList<int>{};
    }
    void matcher()
    {
        QFETCH(QString, kod);
        QFETCH(QList<int>, satirlar);
        using pel::FieldType;
        // setValue below writes by column index, so this column order must stay aligned with the
        // satir arrays.
        pel::TableData t({{QStringLiteral("BARKOD"), FieldType::WideString, 50},
                          {QStringLiteral("ADI"), FieldType::WideString, 50},
                          {QStringLiteral("OEM1"), FieldType::WideString, 50},
                          {QStringLiteral("OEM3"), FieldType::WideString, 50},
                          {QStringLiteral("FINISHKOD"), FieldType::WideString, 50},
                          {QStringLiteral("URETICIKODU"), FieldType::WideString, 50},
                          {QStringLiteral("OZELKOD"), FieldType::WideString, 50}});
        // The rows must exist before setValue can fill them.
        t.appendRows(3);
        const QStringList satir[3] = {
            {"8690000000017", "FREN DİSKİ", "1K0 615 301 A", "5Q0 407 151", "7654321", "BSH100 200", "A1"},
            {"8690000000024", "FREN DİSKİ", "5Q0407151", "", "1234567", "ŞAFT 100", "A1"},
            {"8690000000031", "BALATA", "", "", "", "", "İTHAL-9"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 7; ++c)
                t.setValue(r, c, satir[r][c]);
        QCOMPARE(HizliEslesenler(t, kod), satirlar);
    }

    // Our own "Excel Kaydet" of a list comes back as the same list.
    void xlsxOfOurOwnExport()
    {
        pel::LocalTable liste;
        using pel::FieldType;
        pel::TableData t({{QStringLiteral("SATIRNO"), FieldType::Int32},
                          {QStringLiteral("KOD"), FieldType::WideString, 50},
                          {QStringLiteral("ADET"), FieldType::Int32},
                          {QStringLiteral("SONUC"), FieldType::WideString, 50}});
        t.appendRows(3);
        const QStringList kodlar = {QStringLiteral("ŞAFT-Ğ 1"), QStringLiteral("8690000000017"),
                                    QStringLiteral("77 01 123 456")};
        for (int r = 0; r < 3; ++r) {
            t.setValue(r, 0, r + 1);
            t.setValue(r, 1, kodlar[r]);
            t.setValue(r, 2, (r + 1) * 7);
            t.setValue(r, 3, QStringLiteral("Bulundu"));
        }
        // The grid reads its rows from the LocalTable, so the table is moved in before the grid is
        // bound.
        liste.replaceContent(std::move(t));
        pel::GridView grid;
        // The captions become the exported header row, which is what XlsxOku returns as its first
        // row.
        grid.setColumns({pel::GridColumn(QStringLiteral("cSATIRNO"), QStringLiteral("SATIRNO")).caption(QStringLiteral("Satır")),
                         pel::GridColumn(QStringLiteral("cKOD"), QStringLiteral("KOD")).caption(QStringLiteral("Kod")),
                         pel::GridColumn(QStringLiteral("cADET"), QStringLiteral("ADET")).caption(QStringLiteral("Adet"))
                             .kind(pel::ColumnKind::Number),
                         pel::GridColumn(QStringLiteral("cSONUC"), QStringLiteral("SONUC")).caption(QStringLiteral("Sonuç"))});
        grid.setTable(&liste);
        QTemporaryDir dizin;
        const QString yol = dizin.filePath(QStringLiteral("liste.xlsx"));
        QString hata;
        QVERIFY2(grid.exportExcel(yol, &hata), qPrintable(hata));

        QList<QStringList> satirlar;
        QVERIFY2(XlsxOku(yol, satirlar, hata), qPrintable(hata));
        // The first row carries the captions, not the field names.
        QCOMPARE(satirlar.value(0), (QStringList{"Satır", "Kod", "Adet", "Sonuç"}));
        QList<THizliGirdi> g;
        QVERIFY2(HizliDosyaOku(yol, g, hata, QLocale::c()), qPrintable(hata));
        QCOMPARE(yazi(g), (QStringList{QStringLiteral("2|ŞAFT-Ğ 1|7"), "3|8690000000017|14", "4|77 01 123 456|21"}));
    }

    // A workbook of openpyxl, with shared strings (one in rich-text runs),
    // inline strings, numbers, an empty row and a header naming the columns.
    void xlsxOfAnotherProducer()
    {
        QTemporaryDir dizin;
        const QString yol = dizin.filePath(QStringLiteral("openpyxl.xlsx"));
        // The fixed path is preferred when it exists; otherwise python3 is looked up on PATH.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
        QProcess p;
        // The script writes the workbook to yol; PELMORA_TEST_SOURCE supplies the directory that
        // holds the script.
        p.start(python, {QStringLiteral(PELMORA_TEST_SOURCE "/xlsx_openpyxl.py"), yol});
        QVERIFY(p.waitForFinished(60000));
        // The script's stderr becomes the failure message when it fails.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());

        QList<QStringList> satirlar;
        QString hata;
        QVERIFY2(XlsxOku(yol, satirlar, hata), qPrintable(hata));
        QCOMPARE(satirlar.value(0), (QStringList{"Parça Kodu", "Miktar", "Not"}));
        QCOMPARE(satirlar.value(1), (QStringList{"ŞAFT-İ 100", "3", "acil"}));
        // An empty sheet row comes back as an empty list, so the row indices keep following the
        // sheet.
        QCOMPARE(satirlar.value(4), QStringList());
        QList<THizliGirdi> g;
        QVERIFY2(HizliDosyaOku(yol, g, hata, QLocale::c()), qPrintable(hata));
        // The empty fifth row gives no entry but keeps its number, so the lines after it are 6 to
        // 9; the last line has no quantity and gets 1.
        QCOMPARE(yazi(g), (QStringList{QStringLiteral("2|ŞAFT-İ 100|3"), "3|8690000000017|2", "4|1K0 615 301 A|1",
                                       QStringLiteral("6|YAĞ FİLTRESİ|4"), "7|INLINE-1|5",
                                       QStringLiteral("8|PAYLAŞILAN|6"), QStringLiteral("9|paylaşılan|1")}));
    }

    // The window without a server: a file through the open dialog, typed and
    // scanned codes, refused quantities, Delete, and its own Excel export read back.
    void windowListFromFilesAndKeys()
    {
        // The window reads quantities with the default locale, so it is fixed to C for this test.
        QLocale::setDefault(QLocale::c());
        QTemporaryDir dizin;
        const QString csv = dizin.filePath(QStringLiteral("liste.csv"));
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // "şaft 1" normalizes to the same code as "ŞAFT-1", so the two lines are merged;
            // "DEF-9 9" splits at the blank.
            f.write(pel::toCp1254(QStringLiteral("Kod;Adet\r\nŞAFT-1;2\r\nşaft 1;3\r\nDEF-9 9\r\n")));
        }
        const QString bozuk = dizin.filePath(QStringLiteral("bozuk.xlsx"));
        {
            QFile f(bozuk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only the zip signature, cut short, so the Excel reader must fail.
            f.write("PK\x03\x04");
        }
        const QString disari = dizin.filePath(QStringLiteral("disari.xlsx"));
        QString secilecek;
        QStringList mesajlar;
        // File dialogs are accepted with whatever path secilecek holds at that moment; other
        // dialogs have their message recorded and return 1 without being shown.
        pel::setModalHook([&](QDialog& d) {
            if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
                fd->selectFile(secilecek);
                return int(QDialog::Accepted);
            }
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj")))
                mesajlar << l->text();
            else if (auto* m = qobject_cast<QMessageBox*>(&d))
                mesajlar << m->text().section(u'\n', 0, 0);
            return 1;
        });
        TBaglanti bag;
        Thizlisiparis w(nullptr, bag, TSonucBilgisi());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // birlesme is the merge note; it is empty for lines that absorbed no duplicate.
        const auto liste = [&] {
            QStringList out;
            for (const Thizlisiparis::TSatir& s : w.Satirlar())
                out << QStringLiteral("%1|%2|%3|%4").arg(s.satirNo).arg(s.kod).arg(s.miktar).arg(s.birlesme);
            return out;
        };

        secilecek = csv;
        QTest::mouseClick(w.DosyaTus, Qt::LeftButton);
        QCOMPARE(liste(), (QStringList{QStringLiteral("2|ŞAFT-1|5|Tekrar eden kod birleştirildi (satır 3)."),
                                       "4|DEF-9|9|"}));
        secilecek = bozuk;
        QTest::mouseClick(w.DosyaTus, Qt::LeftButton);
        QCOMPARE(mesajlar, QStringList{QStringLiteral("Excel dosyası açılamadı: bozuk.xlsx")});
        // A failed file leaves the existing list as it was.
        QCOMPARE(w.Satirlar().size(), size_t(2));

        // Typed with a quantity that is no whole number: refused, nothing added.
        mesajlar.clear();
        w.kodKutusu->setFocus();
        QTest::keyClicks(w.kodKutusu, "XYZ-7");
        QTest::keyClicks(w.adetKutusu, "2,5");
        QTest::keyClick(w.adetKutusu, Qt::Key_Return);
        QCOMPARE(mesajlar, QStringList{QStringLiteral("Adet 1 ile 10000 arasında bir tam sayı olmalıdır !")});
        QCOMPARE(w.Satirlar().size(), size_t(2));
        w.adetKutusu->clear();
        QTest::keyClicks(w.adetKutusu, "4");
        QTest::keyClick(w.adetKutusu, Qt::Key_Return);
        // A scanner: the code and Enter adds one.
        QTest::keyClicks(w.kodKutusu, "def-9");
        QTest::keyClick(w.kodKutusu, Qt::Key_Return);
        QCOMPARE(liste(), (QStringList{QStringLiteral("2|ŞAFT-1|5|Tekrar eden kod birleştirildi (satır 3)."),
                                       "4|DEF-9|10|Tekrar eden kod birleştirildi (satır 6).", "5|XYZ-7|4|"}));
        // Both boxes are cleared after a line is added, ready for the next scan.
        QVERIFY(w.kodKutusu->text().isEmpty() && w.adetKutusu->text().isEmpty());

        // Nothing checked yet: nothing is sent.
        mesajlar.clear();
        // Adding to the basket requires a prior check of the list.
        QTest::mouseClick(w.SepeteTus, Qt::LeftButton);
        QCOMPARE(mesajlar, QStringList{QStringLiteral("Önce listeyi kontrol ediniz.")});

        // Delete on the focused line.
        w.cxGrid1->focusTableRow(0);
        w.cxGrid1->tableView()->setFocus();
        QTest::keyClick(w.cxGrid1->tableView(), Qt::Key_Delete);
        QCOMPARE(w.Satirlar().size(), size_t(2));
        QCOMPARE(w.Satirlar()[0].kod, QStringLiteral("DEF-9"));

        // "Excel Kaydet" and back: the same codes and quantities.
        secilecek = disari;
        // The export dialog is answered with disari through the hook.
        QTest::mouseClick(w.ExcelTus, Qt::LeftButton);
        QList<THizliGirdi> g;
        QString hata;
        QVERIFY2(HizliDosyaOku(disari, g, hata, QLocale::c()), qPrintable(hata));
        QCOMPARE(yazi(g), (QStringList{"2|DEF-9|10", "3|XYZ-7|4"}));
        // The hook is removed so later tests see real dialogs.
        pel::setModalHook({});
    }
};

QTEST_MAIN(TestHizliListe)
#include "test_hizliliste.moc"
