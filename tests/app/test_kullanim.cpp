// A dealer's day in the main window against the reference server in this
// process: the grids at every window width, the keyboard, a search that
// finds nothing or is cut at the server's row cap, and a server that accepts
// but never answers.

#include "app/anaform.h"
#include "anaformadimlari.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/localtable.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/baglanti.h"
#include "remote/sahtesunucu.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"
#include "support/keys.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

using test::ara;
using test::sepetiAc;

namespace {

// The widest piece of a cell text that must never be cut: the whole text,
// or for the drawn price cell each line's amount.
QStringList parcalar(const QString& metin, bool satirlar)
{
    // With satirlar false the whole text is the one piece that must fit, as in an ordinary cell.
    if (!satirlar)
        return {metin};
    QStringList out;
    // Each non-empty CRLF-separated line gives its last blank-separated word, so "Liste
    // 12,50\r\nNet 10,00" yields "12,50" and "10,00", and the labels before them may wrap.
    for (const QString& satir : metin.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << satir.section(u' ', -1);
    return out;
}

} // namespace

// Each test builds a fresh main window through mainWindow against the shared server. The modal
// hook it installs answers every dialog and records it in dialogs. init empties that record, so
// each test sees only the dialogs that test caused.
class TestKullanim : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    // Holds, in the order shown, the text of each message label or message box and the class name
    // of any other dialog. Comparing this to an empty list proves nothing unexpected popped up.
    QStringList dialogs;
    // Kept as a member because the hook lambda captures this and copies the identity into the
    // sign-in form only later, when the dialog opens.
    TSonucBilgisi kimlik;

    // A zero port means the window talks to sunucu (the shared server when null) and gets a
    // session opened. A nonzero port points it at another server and skips that step.
    std::unique_ptr<TForm1> mainWindow(quint16 port = 0, test::TestSunucusu* sunucu = nullptr)
    {
        if (!sunucu)
            sunucu = server.get();
        auto c = sunucu->istemci();
        kimlik = test::kimlikAl(*c, QStringLiteral("DEMO-MUSTERI"));
        // Every modal dialog is answered here instead of waiting for a user. The sign-in form gets
        // the identity and 1. Forms with a "mesaj" label and message boxes are recorded and
        // closed.
        pel::setModalHook([this](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(kimlik);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                return 1;
            }
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"))) {
                dialogs << l->text();
                return dialogs.last().contains(u"stiyor musunuz") ? 6 : 1; // questions: Yes
            }
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->text();
                return 1;
            }
            // the opening advertisements come once after the start-up batch
            if (QLatin1String(d.metaObject()->className()) == QLatin1String("Tacilisreklam"))
                return 2;
            // Any other dialog, such as the add-to-basket form opened by Enter, is recorded by
            // class name and closed with 2 without running its action.
            dialogs << d.metaObject()->className();
            return 2;
        });
        auto f = std::make_unique<TForm1>();
        f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagc.SetParam(u"Port", QString::number(port ? port : sunucu->sunucu().port()));
        if (!port)
            test::oturumAc(f->bagc, kimlik.BILGISAYARID());
        return f;
    }

    // Every visible column inside the view; every listed column's values and
    // footer whole.
    static void butunVeGorunur(pel::GridView* g, const QStringList& butunler, const char* ad)
    {
        // The first check proves no horizontal scrolling is needed: the right edge of the last
        // entry of visibleColumns must lie inside the viewport.
        QTableView* v = g->tableView();
        const auto vis = g->visibleColumns();
        QVERIFY(!vis.empty());
        const QHeaderView* h = v->horizontalHeader();
        const int son = vis.back();
        QVERIFY2(h->sectionPosition(son) + h->sectionSize(son) <= v->viewport()->width(),
                 qPrintable(QStringLiteral("%1: %2 + %3 > %4")
                                .arg(QLatin1String(ad))
                                .arg(h->sectionPosition(son))
                                .arg(h->sectionSize(son))
                                .arg(v->viewport()->width())));
        // Cells are measured with the view font, bolded when the grid style bolds the selection,
        // so a cell still fits after its row is selected.
        QFont yazi = v->font();
        yazi.setBold(g->gridStyle().selectionBold); // the selected row may be bold
        const QFontMetrics fm(yazi);
        // Footers are measured with the grid's own font, not the table view's.
        const QFontMetrics altFm(g->font());
        for (const QString& kolonAdi : butunler) {
            const int c = g->columnIndex(kolonAdi);
            // A misspelt column name fails here, so a listed column can never be skipped by
            // mistake.
            QVERIFY2(c >= 0, qPrintable(kolonAdi));
            // Hidden columns are skipped, so OEM1 is only checked once it has been made visible.
            if (!g->isColumnVisible(c))
                continue;
            const bool cizilen = g->column(c).type == pel::ColumnKind::Drawn;
            // Drawn cells get 20 px of padding, the others 8, so a 150 px drawn column leaves 130
            // px for each amount.
            const int bosluk = cizilen ? 20 : 8;
            // whole on one line, or wrapped at its blanks inside the row
            const int alan = g->columnWidth(c) - bosluk;
            for (int r = 0; r < g->rowCount(); ++r)
                for (const QString& p : parcalar(g->cellText(r, c), cizilen)) {
                    // Word-wrapped into the free width with a tall box, the text must be no wider
                    // than that width and no taller than the row height less 2 px.
                    const QRect gerek = fm.boundingRect(QRect(0, 0, alan, 10000), Qt::TextWordWrap, p);
                    QVERIFY2(gerek.width() <= alan && gerek.height() <= g->rowHeight() - 2,
                             qPrintable(QStringLiteral("%1 %2: \"%3\" in %4 px")
                                            .arg(QLatin1String(ad), kolonAdi, p)
                                            .arg(g->columnWidth(c))));
                }
            // Empty footers are not checked. Others need their advance plus 9 px inside the column
            // width.
            const QString alt = g->footerText(c);
            if (!alt.isEmpty())
                QVERIFY2(altFm.horizontalAdvance(alt) + 9 <= g->columnWidth(c),
                         qPrintable(QStringLiteral("%1 footer %2: \"%3\"").arg(QLatin1String(ad), kolonAdi, alt)));
        }
    }

private Q_SLOTS:
    // Loading the program's style sheet first makes the measured widths match those of the real
    // program. The connection-wait hook gets a lambda that ignores the duration it is given.
    void initTestCase()
    {
        // the widths are those of the program's own visual style and faces
        QFile stil(QStringLiteral(":/stil/solvane.qss"));
        QVERIFY(stil.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(stil.readAll()));
        server = std::make_unique<test::TestSunucusu>();
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
    }
    // Settings are undone before the server is destroyed, so no hook outlives the objects it
    // refers to.
    void cleanupTestCase()
    {
        pel::setModalHook({});
        qApp->setStyleSheet(QString());
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    void init()
    {
        dialogs.clear();
    }

    void gridsFitEveryWidthAndCutNothing_data()
    {
        QTest::addColumn<int>("genislik");
        // 1152 and 1153 sit on either side of the narrow-layout test below, which applies to
        // widths up to 1152.
        for (int w : {1024, 1100, 1152, 1153, 1920})
            QTest::newRow(qPrintable(QString::number(w))) << w;
    }
    void gridsFitEveryWidthAndCutNothing()
    {
        QFETCH(int, genislik);
        auto f = mainWindow();
        // Only cxGrid2 is given the test width as its screen width.
        f->cxGrid2->setScreenWidthSource([genislik] { return genislik; });
        f->show();
        // resize sets the client width, so the frame's extra width is taken off, and QTRY waits
        // until the outer width really equals genislik.
        const int cerceve = f->frameGeometry().width() - f->width();
        f->resize(genislik - cerceve, 768);
        QTRY_COMPARE(f->frameGeometry().width(), genislik);
        ara(*f, QStringLiteral("FREN"));
        QVERIFY(f->stok.rowCount() > 10);
        // a line of 100 pieces in the basket
        QVERIFY(f->stok.locate(u"STOK_STOKNO", f->stok.value(0, f->stok.fieldIndex(u"STOK_STOKNO"))));
        f->SepeteEkle(f->stok, 100, f->stok.fieldValue(u"FIYAT").toDouble(), 0, 0, 0, 0);
        // Adding the line must not raise any dialog.
        QVERIFY(dialogs.isEmpty());

        const QString s = QStringLiteral("cxGrid1DBTableView1");
        butunVeGorunur(f->cxGrid1,
                       {s + "BARKOD", s + "LISTEFIYAT1", s + "KAMPFIYAT", s + "NETFIYAT", s + "KDVDAHIL",
                        s + "FiyatBilgisi", s + "OEM1"},
                       "stok");
        // the narrow layout keeps its own widths
        if (genislik <= 1152) {
            // In the narrow layout the price-info column keeps exactly 150 px.
            QCOMPARE(f->cxGrid1->columnWidth(f->cxGrid1->columnIndex(s + "FiyatBilgisi")), 150);
            f->cxGrid1->setColumnVisible(f->cxGrid1->columnIndex(s + "OEM1"), true);
            const int oem = f->cxGrid1->columnIndex(s + "OEM1");
            // The OEM column is widened to its whole text width with an 80 px floor: a whole width
            // of 95 gives 95, one of 60 gives 80.
            QCOMPARE(f->cxGrid1->columnWidth(oem), std::max(80, f->cxGrid1->wholeWidth(oem))); // a code is never cut
            butunVeGorunur(f->cxGrid1, {s + "BARKOD", s + "FiyatBilgisi"}, "stok + Oem1");
        }

        sepetiAc(*f);
        QVERIFY(f->sepet.rowCount() >= 1);
        f->Button4Click(); // every line ticked: the totals show
        const QString b = QStringLiteral("cxGridDBTableView1");
        butunVeGorunur(f->cxGrid2,
                       {b + "VERILISTARIHI", b + "BARKOD", b + "FINISHKOD", b + "OEMNO", b + "MIKTAR",
                        b + "BIRIMFIYAT", b + "TUTAR", b + "NETBIRIMFIYAT", b + "KDV", b + "VERGITUTARI",
                        b + "NETTUTAR"},
                       "sepet");
        // Each total label must be at least as wide as its size hint, so no total is cut off.
        for (QLabel* l : {f->aratoplaml, f->indiriml, f->nettutarl, f->vergil, f->geneltoplaml})
            QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        // leave the basket as it was
        f->HepsiniSil1Click();
    }

    void keyboard()
    {
        auto f = mainWindow();
        f->show();
        // The window must be active for the focus check and for the key clicks to reach the views.
        QApplication::setActiveWindow(f.get());
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        ara(*f, QStringLiteral("FREN"));
        // the search box keeps the focus for the next part number
        QCOMPARE(QApplication::focusWidget(), f->araedit);
        QVERIFY(f->stok.rowCount() > 0);

        // Enter on a stock row opens "Sepete Ekle" as a double click does
        f->cxGrid1->setFocusedRow(0);
        f->cxGrid1->tableView()->setFocus();
        QTest::keyClick(f->cxGrid1->tableView(), Qt::Key_Return);
        // The hook recorded the form by class name, proving Enter opened it.
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tstokayarinti")});

        // Space ticks the focused basket line and unticks it again
        f->SepeteEkle(f->stok, 2, f->stok.fieldValue(u"FIYAT").toDouble(), 0, 0, 0, 0);
        sepetiAc(*f);
        QVERIFY(f->sepet.rowCount() >= 1);
        f->Button5Click();
        f->cxGrid2->setFocusedRow(0);
        f->cxGrid2->setFocusedColumn(f->cxGrid2->columnIndex(u"cxGridDBTableView1BARKOD"));
        // The focused row's key is saved, and sec relocates it by SIRANO after each change. It
        // returns -1 when that line is gone.
        const QVariant sirano = f->cxGrid2->keyValue();
        f->cxGrid2->tableView()->setFocus();
        const auto sec = [&] {
            return f->sepet.locate(u"SIRANO", sirano) ? f->sepet.fieldValue(u"SEC").toInt() : -1;
        };
        QTest::keyClick(f->cxGrid2->tableView(), Qt::Key_Space);
        QCOMPARE(sec(), 1);
        // Nonzero totals are accepted with either decimal separator.
        QVERIFY(f->geneltoplaml->text() != QStringLiteral("0,00") &&
                f->geneltoplaml->text() != QStringLiteral("0.00"));
        f->SepetGetir(); // the server holds the tick
        QCOMPARE(sec(), 1);
        QTest::keyClick(f->cxGrid2->tableView(), Qt::Key_Space);
        QCOMPARE(sec(), 0);
        // The Space presses raised no dialog beyond the earlier one.
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tstokayarinti")});
        f->HepsiniSil1Click();
    }

    void searchThatFindsNothingSaysSo()
    {
        auto f = mainWindow();
        f->show();
        // The note must be empty before any search has run.
        QCOMPARE(f->cxGrid1->shownNote(), QString()); // nothing searched yet
        ara(*f, QStringLiteral("QQQZZZ"));
        QVERIFY(dialogs.isEmpty());
        QCOMPARE(f->stok.rowCount(), 0);
        // The tab caption carries the row count before "=".
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("0=Stok Listesi"));
        QCOMPARE(f->cxGrid1->shownNote(), QStringLiteral("\"QQQZZZ\" için stok bulunamadı."));
        // the note is drawn in the empty grid
        const QImage bos = f->cxGrid1->tableView()->viewport()->grab().toImage();
        // Counting pixels with lightness below 200 shows the note was really painted; more than 20
        // dark pixels is taken as text.
        int koyu = 0;
        for (int y = 0; y < bos.height(); ++y)
            for (int x = 0; x < bos.width(); ++x)
                koyu += QColor(bos.pixel(x, y)).lightness() < 200;
        QVERIFY(koyu > 20);
        // A search with results clears the note, and SpeedButton1Click leaves it clear.
        ara(*f, QStringLiteral("FREN"));
        QCOMPARE(f->cxGrid1->shownNote(), QString());
        f->SpeedButton1Click();
        QCOMPARE(f->cxGrid1->shownNote(), QString());
    }

    void cutSearchSaysSoUntilTheNextWholeOne()
    {
        // This server has its search cap set to 5, so "FREN" returns a cut result.
        test::TestSunucusu kucuk(test::kTestStokAdedi, 4, [](pelsrv::SunucuAyarlari& a) { a.aramaSiniri = 5; });
        auto f = mainWindow(0, &kucuk);
        f->show();
        QLabel* notu = f->kesikNotu;
        QVERIFY(notu->isHidden());
        const QString metin = QStringLiteral("Aramaya uyan stok sayısı sunucunun sınırını aşıyor: yalnızca ilk 5 "
                                             "satır gösteriliyor. Lütfen aramanızı daraltınız.");
        ara(*f, QStringLiteral("FREN"));
        QVERIFY(dialogs.isEmpty());
        // The result stops exactly at the cap of 5 rows.
        QCOMPARE(f->stok.rowCount(), 5);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("5=Stok Listesi"));
        QVERIFY(notu->isVisible());
        QCOMPARE(notu->text(), metin);
        // a line above the grid: every row stays in view
        QVERIFY(notu->geometry().bottom() < f->cxGrid1->geometry().top());
        // The cut result shows in the label, not as a note inside the grid.
        QCOMPARE(f->cxGrid1->shownNote(), QString());

        // a whole result takes it away
        ara(*f, test::barkod(7));
        // A barcode search returning a single row counts as whole and hides the label.
        QCOMPARE(f->stok.rowCount(), 1);
        QVERIFY(notu->isHidden());
        // An empty result hides the cut label but shows the grid's not-found note instead.
        ara(*f, QStringLiteral("QQQZZZ"));
        QCOMPARE(f->stok.rowCount(), 0);
        QVERIFY(notu->isHidden());
        QCOMPARE(f->cxGrid1->shownNote(), QStringLiteral("\"QQQZZZ\" için stok bulunamadı."));

        // so does emptying the list
        ara(*f, QStringLiteral("FREN"));
        // The cut label shows again, and SpeedButton1Click hides it.
        QVERIFY(notu->isVisible());
        f->SpeedButton1Click();
        QVERIFY(notu->isHidden());
        QVERIFY(dialogs.isEmpty());
    }

    void hungServerIsReportedAndTheWindowStaysDrawn()
    {
        // Accepts every connection, reads the request, never answers.
        SahteSunucu asili;
        asili.setIsleyici([](const SahteIstek&) { return SahteCevap{200, {}, Ariza::Sessiz}; });
        asili.baslat();
        // Passing the port points the window at this server and skips opening a session.
        auto f = mainWindow(asili.port());
        TBaglantiSinirlari sinir = f->bagc.Sinirlar();
        // A 100 ms handshake limit makes the request fail fast. The first dialog must name that
        // same limit.
        sinir.Elsikisma = std::chrono::milliseconds(100);
        f->bagc.SetSinirlar(sinir);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));

        // A 10 ms timer counts ticks while the request hangs. More than five proves the event loop
        // kept running.
        int tik = 0;
        QTimer saat;
        connect(&saat, &QTimer::timeout, [&] { ++tik; });
        saat.start(10);
        QElapsedTimer t;
        t.start();
        f->araedit->setText(QStringLiteral("FREN"));
        QTest::keyClick(f->araedit, Qt::Key_Return);
        // The search box is disabled while the request is outstanding.
        QVERIFY(!f->araedit->isEnabled());
        // switching tabs meanwhile: the stock grid stays drawn, headers included
        f->sPageControl1->setActivePage(f->sonceki);
        f->sPageControl1->setActivePage(f->sstoklistesi);
        QVERIFY(f->cxGrid1->isVisible());
        QVERIFY(f->cxGrid1->updatesEnabled());
        // The grid shows a loading note while waiting.
        QCOMPARE(f->cxGrid1->shownNote(), QStringLiteral("Yükleniyor..."));
        // Up to 30 s is allowed for the failure to come back and re-enable the box.
        QTRY_VERIFY_WITH_TIMEOUT(f->araedit->isEnabled(), 30000);
        QVERIFY(t.elapsed() < 30000);
        QVERIFY(tik > 5); // the event loop ran all the while
        QVERIFY(dialogs.contains(kBaglantiKurulamiyor));
        QVERIFY2(dialogs.first().contains(u"100 ms içinde yanıt vermedi"), qPrintable(dialogs.first()));
        // After the failure the caption has no count and the list stays empty.
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("Stok Listesi"));
        QCOMPARE(f->stok.rowCount(), 0);
        // The fake server is stopped before the test returns.
        asili.durdur();
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TestKullanim)
#include "test_kullanim.moc"
