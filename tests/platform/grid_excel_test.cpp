/*
 * Tests the grid's Excel export: number patterns turned into Excel format codes, chosen names
 * forced to .xlsx, and exported contents following the view. Contents covered are visible columns,
 * sort, filter, footers and collapsed groups. readSheet checks files by running the unzip tool and
 * parsing the shared strings, styles and first sheet into a map from cell reference to value and
 * format. The save-dialog test answers the file dialog and message boxes through the modal hook.
 */
#include "grid_testdata.h"

#include "platform/grid/gridexcel.h"
#include "platform/seams.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace pel;
using namespace gridtest;

namespace {
// Cells of the first sheet of a workbook: value text and number format.
struct Cell {
    QString value;
    QString format;
    // True when the cell's t attribute is "s"; its value was then looked up in the shared strings.
    bool isString = false;
};

// Runs unzip to print one member of the archive. A start failure, a run past 10 s or a non-zero
// exit gives an empty array, which the readers treat as no content.
QByteArray unzipMember(const QString& file, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Reads shared strings, then style formats, then sheet1's cells keyed by reference such as "B2".
// Cells with no <c> element are absent, and value() on a missing key yields an empty Cell.
QMap<QString, Cell> readSheet(const QString& file)
{
    QStringList strings;
    {
        QXmlStreamReader x(unzipMember(file, QStringLiteral("xl/sharedStrings.xml")));
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            // One <si> may hold several <t> runs. They are joined, so the list keeps one entry per
            // <si> and shared-string indices match.
            if (x.isStartElement() && x.name() == u"si") {
                inSi = true;
                cur.clear();
            } else if (x.isStartElement() && x.name() == u"t" && inSi) {
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == u"si") {
                strings << cur;
                inSi = false;
            }
        }
    }
    // Only id 0 is named beforehand; ids declared by <numFmt> are added, and any other id later
    // shows as its number.
    QMap<int, QString> numFmts{{0, QStringLiteral("General")}};
    QList<int> xfFormats;
    {
        QXmlStreamReader x(unzipMember(file, QStringLiteral("xl/styles.xml")));
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                numFmts.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.isStartElement() && x.name() == u"cellXfs")
                inXfs = true;
            else if (x.isEndElement() && x.name() == u"cellXfs")
                inXfs = false;
            else if (inXfs && x.isStartElement() && x.name() == u"xf")
                xfFormats << x.attributes().value(QLatin1String("numFmtId")).toInt();
        }
    }
    QMap<QString, Cell> cells;
    QXmlStreamReader x(unzipMember(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    Cell cell;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QLatin1String("r")).toString();
            cell = {};
            cell.isString = x.attributes().value(QLatin1String("t")) == u"s";
            // A missing s reads as 0; an index past the list falls back to format id 0.
            const int s = x.attributes().value(QLatin1String("s")).toInt();
            const int id = s < xfFormats.size() ? xfFormats[s] : 0;
            cell.format = numFmts.value(id, QString::number(id));
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            // A string cell's <v> is an index into the shared strings; an index out of range
            // yields an empty value.
            cell.value = cell.isString ? strings.value(v.toInt()) : v;
        } else if (x.isEndElement() && x.name() == u"c") {
            // Stored at the end tag, after <v> has filled in the value.
            cells.insert(ref, cell);
        }
    }
    return cells;
}
} // namespace

class GridExcelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows map the program's patterns to Excel codes. Redundant group digits collapse to
    // "#,##0.00", literal suffixes and a leading minus are quoted, single quotes become double
    // quotes, and an empty pattern becomes General.
    void numberPatternsBecomeExcelFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("excel");
        QTest::newRow("amount") << "#,###,##0.00" << "#,##0.00";
        QTest::newRow("suffix sections") << ",0.00 TL;-,0.00 TL"
                                         << "#,##0.00\" TL\";\"-\"#,##0.00\" TL\"";
        // With no 0 before the decimal point, the result gets no forced leading zero.
        QTest::newRow("no leading zero") << "#,###,##.00" << "#,###.00";
        QTest::newRow("plain") << "0.###" << "0.###";
        QTest::newRow("quoted") << "'%' 0" << "\"% \"0";
        QTest::newRow("empty") << "" << "General";
    }
    void numberPatternsBecomeExcelFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, excel);
        QCOMPARE(excelNumberFormat(pattern), excel);
    }

    // .xls in any case becomes .xlsx and .xlsx stays; any other ending, even after a dot, gets
    // .xlsx appended.
    void fileNamesGetTheXlsxExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("xls") << "/tmp/a/rapor.xls" << "/tmp/a/rapor.xlsx";
        QTest::newRow("XLS") << "/tmp/a/rapor.XLS" << "/tmp/a/rapor.xlsx";
        QTest::newRow("xlsx") << "/tmp/a/rapor.xlsx" << "/tmp/a/rapor.xlsx";
        QTest::newRow("none") << "/tmp/a/rapor" << "/tmp/a/rapor.xlsx";
        QTest::newRow("dotted name") << "/tmp/a/rapor.2024" << "/tmp/a/rapor.2024.xlsx";
    }
    void fileNamesGetTheXlsxExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(excelFileName(chosen), written);
    }

    void exportWritesVisibleColumnsAndAllRowsAsShown()
    {
        QTemporaryDir dir;
        LocalTable t;
        fill(t);
        GridView g;
        // The C locale gives the grid's own texts a point decimal, as the added column's expected
        // text needs.
        g.setLocale(QLocale::c());
        auto cols = stockColumns();
        // The added column yields text, so its cells must be written as strings, not numbers.
        cols.push_back(GridColumn("kdvli", {}).caption(QStringLiteral("KDV Dahil"))
                           .text([](const GridRow& r) {
                               return QStringLiteral("%1 TL").arg(r.number(u"FIYAT") * 1.18, 0, 'f', 2);
                           }));
        g.setColumns(cols);
        g.setTable(&t);
        g.setFooterVisible(true);
        // TARIH is made visible and appears as column F; with seven visible columns the header
        // stops at G.
        g.setColumnVisible(g.columnIndex(u"TARIH"), true);
        // sorted and filtered: the export follows the view
        g.sortBy(g.columnIndex(u"FIYAT"), Qt::DescendingOrder);
        g.setFilter(g.columnIndex(u"SATICI"), {QStringLiteral("Ahmet")});
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
        QString error;
        QVERIFY2(g.exportExcel(path, &error), qPrintable(error));
        const auto cells = readSheet(path);
        // An empty map means the workbook could not be read, so this catches a failed unzip before
        // the cell checks.
        QVERIFY(!cells.isEmpty());
        // header: Seç, Açıklama, Marka, Fiyat, Miktar, Tarih, KDV Dahil
        QCOMPARE(cells.value("A1").value, QStringLiteral("Seç"));
        QCOMPARE(cells.value("B1").value, QStringLiteral("Açıklama"));
        QCOMPARE(cells.value("D1").value, QStringLiteral("Fiyat"));
        QCOMPARE(cells.value("F1").value, QStringLiteral("Tarih"));
        QCOMPARE(cells.value("G1").value, QStringLiteral("KDV Dahil"));
        QVERIFY(!cells.contains("H1"));
        // rows 850.75 (14), 120.5 (10), 40 (12)
        QCOMPARE(cells.value("B2").value, QStringLiteral("AMORTİSÖR"));
        QVERIFY(!cells.contains("C2")); // null brand stays empty
        QCOMPARE(cells.value("D2").value.toDouble(), 850.75);
        // Price cells carry the column pattern converted to an Excel code, not the grid's shown
        // text.
        QCOMPARE(cells.value("D2").format, QStringLiteral("#,##0.00"));
        QCOMPARE(cells.value("E2").value, QStringLiteral("4"));
        QCOMPARE(cells.value("F2").value.toDouble(), 46004.0);
        // Dates are written as numbers with a day-month-year format.
        QCOMPARE(cells.value("F2").format, QStringLiteral("dd.mm.yyyy"));
        QCOMPARE(cells.value("G2").value, QStringLiteral("1003.88 TL"));
        QVERIFY(cells.value("G2").isString);
        QCOMPARE(cells.value("B3").value, QStringLiteral("FREN BALATASI"));
        // The selection column writes 0 for unselected rows.
        QCOMPARE(cells.value("A3").value, QStringLiteral("0"));
        QCOMPARE(cells.value("B4").value, QStringLiteral("FİLTRE YAĞ"));
        QCOMPARE(cells.value("A4").value, QStringLiteral("0"));
        // footer: count of brands, average price, sum of quantities
        QCOMPARE(cells.value("C5").value, QStringLiteral("2"));
        QCOMPARE(cells.value("D5").value.toDouble(), (850.75 + 120.5 + 40.0) / 3);
        QCOMPARE(cells.value("D5").format, QStringLiteral("#,##0.00"));
        QCOMPARE(cells.value("E5").value, QStringLiteral("11"));
        // The footer is the last row.
        QVERIFY(!cells.contains("B6"));
    }

    void exportExpandsCollapsedGroups()
    {
        QTemporaryDir dir;
        LocalTable t;
        fill(t);
        GridView g;
        g.setLocale(QLocale::c());
        g.setColumns(stockColumns());
        g.setTable(&t);
        // Grouping by seller and collapsing every group must not drop rows from the export.
        g.groupBy(g.columnIndex(u"SATICI"));
        g.collapseAll();
        const QString path = dir.filePath(QStringLiteral("grup.xlsx"));
        QVERIFY(g.exportExcel(path));
        const auto cells = readSheet(path);
        // Each group starts with a header row naming the column and value in A, then its rows,
        // then a footer with the group's sum and count.
        QCOMPARE(cells.value("A2").value, QStringLiteral("SATICI : Ahmet"));
        QCOMPARE(cells.value("B3").value, QStringLiteral("FREN BALATASI"));
        QCOMPARE(cells.value("B5").value, QStringLiteral("AMORTİSÖR"));
        // Ahmet's three prices: 850.75 + 120.5 + 40 = 1011.25.
        QCOMPARE(cells.value("D6").value.toDouble(), 1011.25); // group sum
        QCOMPARE(cells.value("E6").value, QStringLiteral("3"));  // group count
        QCOMPARE(cells.value("A7").value, QStringLiteral("SATICI : Mehmet"));
        // The second group fills rows 7 to 10 the same way.
        QCOMPARE(cells.value("D10").value.toDouble(), 315.25);
    }

    void saveDialogAsksWithTheExcelFilterAndWritesXlsx()
    {
        QTemporaryDir dir;
        LocalTable t;
        fill(t);
        GridView g;
        g.setColumns(stockColumns());
        g.setTable(&t);
        QStringList filters;
        QString startedIn, told;
        // The hook answers both dialogs saveExcelAs opens. For the file dialog it records the
        // filters and start folder and picks "sepet.xls"; for the confirmation box it records
        // title and text. Any other dialog is rejected.
        setModalHook([&](QDialog& d) {
            if (auto* mb = qobject_cast<QMessageBox*>(&d)) {
                told = mb->windowTitle() + QLatin1Char('|') + mb->text();
                return int(QDialog::Accepted);
            }
            auto* fd = qobject_cast<QFileDialog*>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            filters = fd->nameFilters();
            startedIn = fd->directory().absolutePath();
            fd->selectFile(QStringLiteral("sepet.xls"));
            return int(QDialog::Accepted);
        });
        const QString written = g.saveExcelAs(nullptr, dir.path());
        QCOMPARE(startedIn, QDir(dir.path()).absolutePath());
        QCOMPARE(filters, QStringList{QStringLiteral("Excel (*.xls*)")});
        // The chosen .xls name is written as .xlsx, as excelFileName maps it.
        QCOMPARE(QFileInfo(written).fileName(), QStringLiteral("sepet.xlsx"));
        QCOMPARE(told, QStringLiteral("Bilgi|Excel dosyası kaydedildi:\n") +
                           QDir::toNativeSeparators(dir.filePath(QStringLiteral("sepet.xlsx"))));
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("sepet.xlsx"))));
        QCOMPARE(readSheet(written).value("B2").value, QStringLiteral("FREN BALATASI"));

        // cancelled: nothing written
        setModalHook([](QDialog&) { return int(QDialog::Rejected); });
        // With the file dialog rejected, the result is an empty path.
        QCOMPARE(g.saveExcelAs(), QString());

        // a folder that cannot be written: a message, no path
        QString message;
        setModalHook([&](QDialog& d) {
            if (auto* fd = qobject_cast<QFileDialog*>(&d)) {
                fd->setDirectory(dir.path());
                // The chosen file sits in folders that do not exist, so writing fails; the hook
                // accepts the resulting message and records its text.
                fd->selectFile(dir.filePath(QStringLiteral("yok/klasor/a.xls")));
                return int(QDialog::Accepted);
            }
            if (auto* mb = qobject_cast<QMessageBox*>(&d))
                message = mb->text();
            return int(QDialog::Accepted);
        });
        QCOMPARE(g.saveExcelAs(), QString());
        QVERIFY2(message.startsWith(QStringLiteral("Excel dosyası")), qPrintable(message));
        // Reset so no later test runs with this hook.
        setModalHook({});
    }
};

QTEST_MAIN(GridExcelTest)
#include "grid_excel_test.moc"
