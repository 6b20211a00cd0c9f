// The order list against the reference server in this process.

#include "documents/tumsiparisler.h"
#include "platform/grid/gridview.h"
#include "platform/numberformat.h"
#include "platform/seams.h"
#include "remote/utils.h"
#include "server/sunucudestek.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestTumSiparisler : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    // Identity of the demo customer, fetched once in initTestCase and shared by every window this
    // test builds.
    TSonucBilgisi musteri;
    // Titles of the dialogs that reached the modal hook; init clears it before each test function.
    QStringList dialogs;

    // Builds an order list for stokno, where 0 lists every line. When a port is given, no session
    // is opened, so the refused-port test never attempts a sign-in against a closed port.
    std::unique_ptr<Ttumsiparisler> pencere(int stokno, const QString& port = {})
    {
        auto f = std::make_unique<Ttumsiparisler>(nullptr);
        f->bilgi = &musteri;
        f->stokno = stokno;
        f->bagim = std::make_unique<TBaglanti>();
        f->bagim->SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagim->SetParam(u"Port",
                           port.isEmpty() ? QString::number(server->sunucu().port()) : port);
        if (port.isEmpty())
            test::oturumAc(*f->bagim, musteri.BILGISAYARID());
        return f;
    }

    // Any dialog is noted and refused, so nothing waits for a person.
    void recordDialogs()
    {
        // Each dialog's title is recorded and the dialog is answered Rejected. A test can then
        // assert that no dialog appeared at all.
        pel::setModalHook([this](QDialog& d) {
            dialogs << d.windowTitle();
            return int(QDialog::Rejected);
        });
    }

    // Collects one field's values as doubles, row by row in table order. The tests use it to
    // compare against grid footers and to check filters.
    static QList<double> numbers(const pel::LocalTable& t, const char* field)
    {
        QList<double> out;
        const int c = t.fieldIndex(QString::fromLatin1(field));
        for (int r = 0; r < t.rowCount(); ++r)
            out << t.data().numberAt(r, c);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<test::TestSunucusu>();
        auto c = server->istemci();
        musteri = test::kimlikAl(*c, QStringLiteral("DEMO-MUSTERI"));
        QVERIFY(musteri.CARINO() > 0);
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
        recordDialogs();
    }
    void cleanupTestCase()
    {
        pel::setModalHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    // Clears the dialog titles before each test, so every dialogs.isEmpty() check covers only that
    // test's dialogs.
    void init() { dialogs.clear(); }

    void listsAllLinesAndThoseOfOneItem()
    {
        auto all = pencere(0);
        all->Getir();
        const pel::LocalTable& t = all->bakiyesepet;
        QVERIFY(t.isOpen());
        QVERIFY(t.rowCount() > 1); // the demo customer has previous orders
        // Getir leaves the connection closed once the rows are loaded.
        QVERIFY(!all->bagim->Connected());
        QCOMPARE(all->cxGrid1->rowCount(), t.rowCount());
        // The grid must not be left with updates suspended after a load, or later changes would
        // not be drawn.
        QVERIFY(!all->cxGrid1->updatesSuspended());
        for (const double carino : numbers(t, "CARINO"))
            QCOMPARE(int(carino), musteri.CARINO());
        // Every Double field gets the grouped two-decimal display format.
        for (int c = 0; c < t.fieldCount(); ++c)
            if (t.field(c).type == pel::FieldType::Double)
                QCOMPARE(t.displayFormat(c), QStringLiteral("#,###,##0.00"));
        const QList<double> items = numbers(t, "STOKNO");
        // At least two distinct items are needed; otherwise the single-item filter below could not
        // be told apart from the full list.
        QVERIFY2(QSet<double>(items.begin(), items.end()).size() > 1, "lines of several items");

        const int stokno = int(items.first());
        auto one = pencere(stokno);
        one->Getir();
        // The filtered list must contain exactly as many lines as that item has in the full list.
        QCOMPARE(one->bakiyesepet.rowCount(), int(items.count(double(stokno))));
        for (const double s : numbers(one->bakiyesepet, "STOKNO"))
            QCOMPARE(int(s), stokno);
        QVERIFY(one->bakiyesepet.rowCount() < t.rowCount());

        // loading again replaces the rows
        one->stokno = 0;
        // Setting stokno back to 0 and loading again yields the full count. This shows the earlier
        // filtered rows were replaced, not appended to.
        one->Getir();
        QCOMPARE(one->bakiyesepet.rowCount(), t.rowCount());
        QVERIFY(dialogs.isEmpty());
    }

    void columnsCaptionsAndFooter()
    {
        auto f = pencere(0);
        f->Getir();
        pel::GridView* g = f->cxGrid1;
        QCOMPARE(f->windowTitle(), QStringLiteral("Sipariş Hareketleri"));
        const QStringList visible{"Sipariş Tarihi", "Barkod", "FinishKod", "OEMNo",
                                  "Stok Açıklama", "Miktar", "Birim Fiyat", "Tutar", "İn.Oranı%",
                                  "Net Fiyat", "KDV", "Vergi Tutarı", "Net Tutar", "Veren",
                                  "Teslim Edilen", "Kalan Bakiye", "Durum"};
        const QStringList offeredHidden{"Tarih", "Kur", "Saat", "Açıklama", "OEM1", "OEM3",
                                        "OEM2", "OEM4", "DIGERADI", "DPKOD", "Marka", "Model",
                                        "Ana Grup", "Özel Kod", "PKOD"};
        QStringList shown;
        for (int c : g->visibleColumns())
            shown << g->column(c).headerText();
        QCOMPARE(shown, visible);
        // The column chooser lists the visible captions first, in grid order, followed by the
        // hidden columns that are still offered.
        QCOMPARE(g->columnChooserCaptions(), visible + offeredHidden);
        QCOMPARE(g->column(g->columnIndex(u"cxGridDBTableView1DURUM")).type, pel::ColumnKind::Icon);
        QCOMPARE(g->rowHeight(), 40);
        QCOMPARE(g->headerHeight(), 40);
        QVERIFY(g->isFooterVisible());
        QVERIFY(g->filterButtons());
        // every bound field is one the server sends
        for (int c = 0; c < g->columnCount(); ++c)
            QVERIFY2(f->bakiyesepet.fieldIndex(g->column(c).field) >= 0,
                     qPrintable(g->column(c).field));

        const pel::LocalTable& t = f->bakiyesepet;
        const int tarih = g->columnIndex(u"cxGridDBTableView1VERILISTARIHI");
        // The date column footer holds the row count rather than a sum.
        QCOMPARE(g->footerValue(tarih).toInt(), t.rowCount());
        for (const char* field : {"MIKTAR", "KALAN"}) {
            double sum = 0;
            for (double v : numbers(t, field))
                sum += v;
            const int c = g->columnIndex(QStringLiteral("cxGridDBTableView1") + QLatin1String(field));
            // The MIKTAR and KALAN footers must equal the exact sum of the table values. The
            // displayed text must equal that sum formatted with kTutarBicimi in the current
            // locale.
            QCOMPARE(g->footerValue(c).toDouble(), sum);
            QCOMPARE(g->footerText(c), pel::formatFloat(sum, kTutarBicimi, QLocale()));
        }
        f->show();
        // A successful grab shows that the shown window renders without failing.
        QVERIFY(!f->grab().isNull());
    }

    // One row per user kind 0 to 4. It gives whether the ELDEKI column is shown and offered, and
    // whether DURUM is shown. Kind 3 loses both columns, and only kinds 1 and 2 get ELDEKI.
    void userKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("eldeki");
        QTest::addColumn<bool>("durum");
        QTest::newRow("customer") << 0 << false << true;
        QTest::newRow("representative") << 1 << true << true;
        QTest::newRow("price representative") << 2 << true << true;
        QTest::newRow("restricted") << 3 << false << false;
        QTest::newRow("no campaigns") << 4 << false << true;
    }
    void userKinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, eldeki);
        QFETCH(bool, durum);
        Ttumsiparisler f(nullptr);
        // KullaniciTipiUygula is applied to a window that never loaded data, so only the column
        // setup is checked.
        f.KullaniciTipiUygula(kind);
        pel::GridView* g = f.cxGrid1;
        const int e = g->columnIndex(u"cxGridDBTableView1ELDEKI");
        const int d = g->columnIndex(u"cxGridDBTableView1DURUM");
        QCOMPARE(g->isColumnVisible(e), eldeki);
        QCOMPARE(g->column(e).isOffered, eldeki);
        QCOMPARE(g->columnChooserCaptions().contains(QStringLiteral("Eldeki")), eldeki);
        QCOMPARE(g->isColumnVisible(d), durum);
        QCOMPARE(g->columnChooserCaptions().contains(QStringLiteral("Durum")), durum);
    }

    void gosterGeometry()
    {
        Ttumsiparisler f(nullptr);
        f.Goster();
        const QRect s = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(f.pos(), QPoint(50, 50));
        // Goster places the window at (50, 50) and sizes it from the primary screen. On a
        // 1920×1080 screen that gives 1820×930.
        QCOMPARE(f.size(), QSize(s.width() - 100, s.height() - 150));
    }

    void refusedPortThrows()
    {
        // Port "1" with no session opened: Getir must throw pel::Error and leave no rows and no
        // open connection.
        auto f = pencere(0, QStringLiteral("1"));
        QVERIFY_THROWS_EXCEPTION(pel::Error, f->Getir());
        QVERIFY(!f->bagim->Connected());
        QCOMPARE(f->bakiyesepet.rowCount(), 0);
        QVERIFY(dialogs.isEmpty()); // no retries, no boxes
    }

    void excelAndKapat()
    {
        QTemporaryDir dir;
        auto f = pencere(0);
        f->Getir();
        QStringList filters;
        // For this test the hook answers a file dialog by choosing siparisler.xls in the temporary
        // directory. It refuses any other dialog and records the name filters that were offered.
        pel::setModalHook([&](QDialog& d) {
            auto* fd = qobject_cast<QFileDialog*>(&d);
            if (!fd)
                return int(QDialog::Rejected);
            filters = fd->nameFilters();
            fd->setDirectory(dir.path());
            fd->selectFile(QStringLiteral("siparisler.xls"));
            return int(QDialog::Accepted);
        });
        QCOMPARE(f->Button2->text(), QStringLiteral("Excel Kaydet"));
        QTest::mouseClick(f->Button2, Qt::LeftButton);
        QCOMPARE(filters, QStringList{QStringLiteral("Excel (*.xls*)")});
        // The file is expected under the .xlsx name, not the .xls name selected in the dialog.
        const QFileInfo written(dir.filePath(QStringLiteral("siparisler.xlsx")));
        QVERIFY(written.exists());
        QVERIFY(written.size() > 0);

        // The hook shows the dialog and clicks "Kapat" while it is up. It returns -1 if the dialog
        // is still visible; otherwise it returns the result the click set.
        pel::setModalHook([&](QDialog& d) {
            d.show();
            QTest::mouseClick(f->Button1, Qt::LeftButton);
            return d.isVisible() ? -1 : d.result();
        });
        QCOMPARE(f->Button1->text(), QStringLiteral("Kapat"));
        QCOMPARE(pel::execModal(*f), int(QDialog::Rejected));
        // This test replaced the hook twice, so the recording hook is put back for the tests that
        // run after it.
        recordDialogs();
    }

};

QTEST_MAIN(TestTumSiparisler)
#include "test_tumsiparisler.moc"
