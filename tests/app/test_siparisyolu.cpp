// The order road against the reference server in this process: search,
// the stock grid's layouts and price cell, the add-to-basket dialog, the
// basket with its ticks and totals, and sending the order.

#include "app/anaform.h"
#include "anaformadimlari.h"
#include "media/acilisreklam.h"
#include "ordering/onaysip.h"
#include "ordering/stokayarinti.h"
#include "platform/grid/gridview.h"
#include "platform/grid/radiogroup.h"
#include "platform/grid/widgets.h"
#include "platform/localtable.h"
#include "platform/numberformat.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "app/sayfakurallari.h"
#include "media/asyncresim.h"
#include "remote/proxim.h"
#include "remote/sunucuayarlari.h"
#include "remote/utils.h"
#include "server/magaza.h"
#include "server/oturumlar.h"
#include "server/kayitlivekil.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"
#include "remote/sahtesunucu.h"
#include "support/gridtiklama.h"
#include "support/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

using test::ara;
using test::sepetiAc;

namespace {
// The identity record, the customer and the rest of a method's parameters as the client sent them.
QJsonArray parametreler(const SahteIstek& i)
{
    // A body that is not a JSON object, or that has no _parameters, gives an empty array.
    return QJsonDocument::fromJson(i.govde).object().value(QStringLiteral("_parameters")).toArray();
}

using test::KayitliVekil;

// Restores the default locale when the test ends, failed or not.
struct YerelAyar {
    // onceki is built by QLocale's default constructor before the body runs, so it holds the
    // default locale from before setDefault; the destructor puts it back when the test returns or
    // a check fails.
    QLocale onceki;
    explicit YerelAyar(const QLocale& l) { QLocale::setDefault(l); }
    ~YerelAyar() { QLocale::setDefault(onceki); }
};

// Reads the customer's previous orders on a cloned, separately opened connection, so the check
// goes through neither the window's pages nor its connection; a null result gives an empty table.
pel::TableData oncekiSiparisler(TForm1& f)
{
    auto klon = f.bagc.CloneConnection();
    klon->Open();
    TServerMethods1Client c(klon->DBXConnection());
    const pel::TableData* t = c.OncekiSiparisler(f.sbilgi.CARINO());
    return t ? *t : pel::TableData();
}

// Reads the lines of one order, by its IDNO, in the same way.
pel::TableData siparisAyrintisi(TForm1& f, qint32 idno)
{
    auto klon = f.bagc.CloneConnection();
    klon->Open();
    TServerMethods1Client c(klon->DBXConnection());
    const pel::TableData* t = c.SiparisAyrintisi2(f.sbilgi.CARINO(), idno);
    return t ? *t : pel::TableData();
}

// Replaces a box's text by typing, as a user does.
void yaz(QWidget* kutu, const QString& metin)
{
    // Ctrl+A selects the whole text and Backspace deletes it, so the typed text replaces the old
    // value and the box gets real key events.
    kutu->setFocus();
    QTest::keyClick(kutu, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(kutu, Qt::Key_Backspace);
    QTest::keyClicks(kutu, metin);
}

} // namespace

// Each test signs in to a fresh main window against a store server run in this process, drives the
// order pages with clicks and keys, and answers modal dialogs through the hook.
class TestSiparisYolu : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    QStringList dialogs;
    std::function<int(QDialog&)> dialogHandler; // the test's answer to other dialogs
    int soruCevabi = 6;                         // questions: Yes
    // The identity of the current window, copied into the sign-in dialog by the modal hook.
    TSonucBilgisi kimlik;

    // `cari`: the customer a representative works for, written into the
    // identity record as the customer selection does.
    std::unique_ptr<TForm1> mainWindow(const QString& cihaz = QStringLiteral("DEMO-MUSTERI"), qint32 cari = 0)
    {
        // A fresh identity is fetched for the given device for each window; a non-zero cari
        // replaces its CARINO.
        auto c = server->istemci();
        kimlik = test::kimlikAl(*c, cihaz);
        if (cari)
            kimlik.SetCARINO(cari);
        pel::setModalHook([this](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(kimlik);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                return 1;
            }
            if (qobject_cast<Tacilisreklam*>(&d))
                return 2;
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"))) {
                dialogs << l->text();
                // Questions are told apart by the fragment stiyor musunuz, which matches both
                // istiyor and İstiyor whatever the first letter's case; they get soruCevabi, other
                // labelled messages get 1.
                return dialogs.last().contains(u"stiyor musunuz") ? soruCevabi : 1;
            }
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->text();
                return 1;
            }
            // Dialogs of any other kind are recorded by class name, such as Tstokayarinti or
            // TONAYSIP, then passed to the test's handler, or rejected with 2 when none is set.
            dialogs << d.metaObject()->className();
            return dialogHandler ? dialogHandler(d) : 2;
        });
        auto f = std::make_unique<TForm1>();
        f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagc.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(f->bagc, cihaz);
        // the start-up batch ends before the test goes on
        QSignalSpy acilis(f.get(), &TForm1::AcilisBitti);
        if (!acilis.wait(30000))
            qWarning("start-up batch did not end");
        return f;
    }

    // Ticks or unticks a basket line with a double click on its "Seç" cell.
    static void secimiDegistir(TForm1& f, qint32 sirano)
    {
        // gorunurSatir must find the line among the visible rows; ciftTikla takes only the grid,
        // so the SEC column is focused first to make the double click land on the tick cell.
        const int v = gorunurSatir(f.cxGrid2, sirano);
        QVERIFY(v >= 0);
        f.cxGrid2->setFocusedColumn(f.cxGrid2->columnIndex(u"cxGridDBTableView1SEC"));
        ciftTikla(f.cxGrid2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c()); // amounts read "0.00" whatever the machine's settings
        server = std::make_unique<test::TestSunucusu>();
        // Waits asked for through the connection hook return at once.
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
    }
    void cleanupTestCase()
    {
        pel::setModalHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    // Resets what a test may change: the recorded texts, the handler and the answer to questions.
    void init()
    {
        dialogs.clear();
        dialogHandler = {};
        soruCevabi = 6;
    }

    void searchFoldsLettersAndNeedsThree()
    {
        auto f = mainWindow();
        // Typed letters are folded and upper-cased, so çğş becomes CGS.
        typeText(f->araedit, QStringLiteral("çğş"));
        QCOMPARE(f->araedit->text(), QStringLiteral("CGS"));
        // setText skips the key handling, so the blanks and lower case reach the search as they
        // are; after trimming two letters remain and the search is refused.
        f->araedit->setText(QStringLiteral("  ab "));
        // The basket page is made active first, to show that even a refused search switches to the
        // stock list page, without opening the list.
        f->sPageControl1->setActivePage(f->ssepet);
        QTest::keyClick(f->araedit, Qt::Key_Return);
        QCOMPARE(dialogs, QStringList{QStringLiteral("Lütfen en az 3 harf giriniz !")});
        QCOMPARE(f->sPageControl1->activePage(), f->sstoklistesi);
        QVERIFY(!f->stok.isOpen());

        dialogs.clear();
        // The text is folded to FREN DISKI, yet every name returned starts with FREN DİSKİ, so the
        // match spans the dotted and dotless letters.
        ara(*f, QStringLiteral("fren dişki"));
        QCOMPARE(f->araedit->text(), QStringLiteral("FREN DISKI"));
        QVERIFY(dialogs.isEmpty());
        QVERIFY(f->stok.rowCount() > 0);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi),
                 QString::number(f->stok.rowCount()) + QStringLiteral("=Stok Listesi"));
        QCOMPARE(f->cxGrid1->rowCount(), f->stok.rowCount());
        for (int r = 0; r < f->stok.rowCount(); ++r)
            QVERIFY(f->stok.value(r, f->stok.fieldIndex(u"ADI")).toString().startsWith(u"FREN DİSKİ"));
        // The search text stays selected, so the next typing replaces it.
        QCOMPARE(f->araedit->selectedText(), f->araedit->text());

        // A search with no match still shows a count, 0=Stok Listesi, while Temizle below empties
        // the box and the list and drops the count from the caption.
        ara(*f, QStringLiteral("yokboylebirparca"));
        QCOMPARE(f->stok.rowCount(), 0);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("0=Stok Listesi"));

        ara(*f, QStringLiteral("fren"));
        f->SpeedButton1->click(); // "Temizle"
        QCOMPARE(f->stok.rowCount(), 0);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("Stok Listesi"));
        QVERIFY(f->araedit->text().isEmpty());
    }

    void failedSearchEmptiesTheList()
    {
        auto f = mainWindow();
        ara(*f, QStringLiteral("fren"));
        QVERIFY(f->stok.rowCount() > 0);
        // Port 1 after a successful search makes the next one fail to connect; the old rows must
        // go and the caption lose its count.
        f->bagc.SetParam(u"Port", QStringLiteral("1"));
        dialogs.clear();
        ara(*f, QStringLiteral("fren"));
        QCOMPARE(dialogs.last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QCOMPARE(f->stok.rowCount(), 0);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("Stok Listesi"));
    }

    // A double click on an item opens "Sepete Ekle" with the item's picture
    // from the server, or none, and the URL picture of that item.
    void itemPictureComesWithTheDialog()
    {
        // Finds one item with RESIM 1 and one without among the 8690 results, points ResimUrl at
        // the test server's picture address, and opens Sepete Ekle on each; the handler records
        // what the dialog shows and presses Vazgeç.
        auto f = mainWindow();
        f->show();
        ara(*f, QStringLiteral("8690"));
        const int resim = f->stok.fieldIndex(u"RESIM");
        const int no = f->stok.fieldIndex(u"STOK_STOKNO");
        qint32 resimli = 0, resimsiz = 0;
        for (int r = 0; r < f->stok.rowCount(); ++r)
            (f->stok.value(r, resim).toInt() == 1 ? resimli : resimsiz) = f->stok.value(r, no).toInt();
        QVERIFY(resimli > 0 && resimsiz > 0);
        const QString eskiResimUrl = ResimUrl;
        ResimUrl = server->sunucu().webAdres() + QStringLiteral("resimgoster.ashx?id=");
        // The guard restores ResimUrl even when a check returns early.
        const auto geriAl = qScopeGuard([&] { ResimUrl = eskiResimUrl; });
        for (const qint32 stokno : {resimsiz, resimli}) {
            bool acildi = false;
            QImage gosterilen;
            QString url;
            dialogHandler = [&](QDialog& d) {
                auto* s = qobject_cast<Tstokayarinti*>(&d);
                if (!s)
                    return 2;
                d.show();
                // The dialog must become visible and belong to the item that was double-clicked.
                acildi = d.isVisible() && s->stokno == stokno;
                gosterilen = s->Image1->picture();
                url = s->AsyncResim1->Url();
                QTest::mouseClick(s->ParcaliTus2, Qt::LeftButton); // "Vazgeç"
                return d.result();
            };
            const int v = gorunurSatir(f->cxGrid1, stokno);
            QVERIFY(v >= 0);
            ciftTikla(f->cxGrid1);
            QVERIFY(acildi);
            // Only the item with RESIM 1 gets a picture from the server, while both get the
            // address followed by their stock number as URL.
            QCOMPARE(gosterilen.isNull(), stokno == resimsiz);
            QCOMPARE(url, ResimUrl + QString::number(stokno));
        }
        // Both openings are recorded by class name, and nothing else was shown.
        QCOMPARE(dialogs, (QStringList{QStringLiteral("Tstokayarinti"), QStringLiteral("Tstokayarinti")}));
        // Neither opening leaves the window's connection open.
        QVERIFY(!f->bagc.Connected());
    }

    // The picture answer of a scripted server: a picture stream shorter than
    // announced is not shown; an error is shown as kind ": " text.
    void pictureFailuresLeaveTheBoxAsItWas_data()
    {
        // The scripted body gives the announced size first, then the bytes: 5 announced with two
        // bytes sent is dropped silently, as is a size of 0; four bytes that do not decode give
        // EResimHatasi, and a 500 answer gives ESunucuHatasi with the server's text.
        QTest::addColumn<int>("durum");
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<QStringList>("mesajlar");
        QTest::newRow("short stream") << 200 << QByteArray(R"({"result":[5,[1,2]]})") << QStringList();
        QTest::newRow("no picture") << 200 << QByteArray(R"({"result":[0,[]]})") << QStringList();
        QTest::newRow("not a picture") << 200 << QByteArray(R"({"result":[4,[1,2,3,4]]})")
                                       << QStringList{QStringLiteral("EResimHatasi: Resim çözülemedi")};
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"Resim okunamadı"})")
                                      << QStringList{QStringLiteral("ESunucuHatasi: Resim okunamadı")};
    }
    void pictureFailuresLeaveTheBoxAsItWas()
    {
        QFETCH(int, durum);
        QFETCH(QByteArray, govde);
        QFETCH(QStringList, mesajlar);
        auto f = mainWindow();
        SahteSunucu sahte;
        // Only ResimVer5 is scripted; every other method gets the standard handshake answer, so
        // the connection can still open.
        sahte.setIsleyici([&](const SahteIstek& i) {
            if (i.metot() == "ResimVer5")
                return SahteCevap{durum, govde};
            return SahteSunucu::elSikisma(i);
        });
        sahte.baslat();
        f->bagc.SetParam(u"Port", QString::number(sahte.port()));
        // A red 4 by 4 picture goes in the box first; after each failure the box must still hold
        // exactly that picture.
        pel::PictureBox kutu;
        QImage onceki(4, 4, QImage::Format_RGB32);
        onceki.fill(Qt::red);
        kutu.setPicture(onceki);
        dialogs.clear();
        f->ResimGetir(7, &kutu);
        QCOMPARE(kutu.picture(), onceki);
        QCOMPARE(dialogs, mesajlar);
        QVERIFY(!f->bagc.Connected());
    }

    // Adding succeeds on the server but reloading the basket answers 500; SepeteEkle must throw
    // pel::Error and still leave no connection open.
    void addKeepsNoConnectionOpenWhenTheReloadFails()
    {
        auto f = mainWindow();
        SahteSunucu sahte;
        sahte.setIsleyici([&](const SahteIstek& i) {
            if (i.metot() == "SepetEkle2")
                return SahteCevap{200, R"({"result":[1]})"};
            if (i.metot() == "SepetVer2")
                return SahteCevap{500, R"({"error":"Sepet okunamadı"})"};
            return SahteSunucu::elSikisma(i);
        });
        sahte.baslat();
        f->bagc.SetParam(u"Port", QString::number(sahte.port()));
        pel::LocalTable liste;
        // A one-row stock list for item 7, built by hand instead of by a search.
        pel::TableData satir(QList<pel::FieldDef>{{QStringLiteral("STOK_STOKNO"), pel::FieldType::Int32},
                                                  {QStringLiteral("BARKOD"), pel::FieldType::String},
                                                  {QStringLiteral("ADI"), pel::FieldType::String},
                                                  {QStringLiteral("KDV"), pel::FieldType::Double},
                                                  {QStringLiteral("K"), pel::FieldType::Int32}});
        const int r = satir.appendRows(1);
        satir.setInt(r, 0, 7);
        satir.setText(r, 1, u"869");
        satir.setText(r, 2, u"FREN DİSKİ");
        satir.setReal(r, 3, 18);
        satir.setInt(r, 4, 0);
        liste.replaceContent(std::move(satir));
        QVERIFY_THROWS_EXCEPTION(pel::Error, f->SepeteEkle(liste, 3, 100, 0, 0, 0, 0));
        QVERIFY(!f->bagc.Connected());
    }

    void layoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("genislik");
        QTest::addColumn<bool>("genis");
        QTest::newRow("1152 narrow") << 1152 << false;
        QTest::newRow("1153 wide") << 1153 << true;
    }
    // The window's outer width, frame included, picks the layout: the client area is resized to
    // the wanted width less the frame, and QTRY waits for the window system to apply it.
    void layoutFollowsTheWindowWidth()
    {
        QFETCH(int, genislik);
        QFETCH(bool, genis);
        auto f = mainWindow();
        f->show();
        // the window's whole width, frame included, is what counts
        const int cerceve = f->frameGeometry().width() - f->width();
        f->resize(genislik - cerceve, 800);
        QTRY_COMPARE(f->frameGeometry().width(), genislik);
        f->StokSutunAyarla();
        pel::GridView* g = f->cxGrid1;
        const auto kolon = [g](const char* ad) { return g->columnIndex(QString::fromLatin1(ad)); };
        // Wide windows show the four price columns and 60-pixel rows; narrow ones hide them, show
        // the single FiyatBilgisi cell instead, and use 100-pixel rows.
        for (const char* ad : {"cxGrid1DBTableView1LISTEFIYAT1", "cxGrid1DBTableView1KAMPFIYAT",
                               "cxGrid1DBTableView1NETFIYAT", "cxGrid1DBTableView1KDVDAHIL"})
            QCOMPARE(g->isColumnVisible(kolon(ad)), genis);
        QCOMPARE(g->isColumnVisible(kolon("cxGrid1DBTableView1FiyatBilgisi")), !genis);
        QCOMPARE(g->rowHeight(), genis ? 60 : 100);
        // the fixed widths of the narrow layout; the grid fits the view (test_kullanim)
        if (!genis) {
            g->setColumnVisible(kolon("cxGrid1DBTableView1OEM1"), true); // hidden until the user shows it
            QCOMPARE(g->columnWidth(kolon("cxGrid1DBTableView1OEM1")), 80);
            QCOMPARE(g->columnWidth(kolon("cxGrid1DBTableView1FiyatBilgisi")), 150);
        }
        // In either layout the visible columns' widths must add up to no more than the grid's
        // available width.
        int toplam = 0;
        for (int c : g->visibleColumns())
            toplam += g->columnWidth(c);
        QVERIFY(toplam <= g->availableWidth());
    }

    // Paints the price cell into a 150 by 100 image prefilled with magenta, the same colour passed
    // in as background; the cell must fill with the grid style's colour instead: the selection
    // colour when selected, evenRow at position 0 and oddRow at position 1.
    void priceCellIsDrawnOnTheRowColour()
    {
        auto f = mainWindow();
        pel::LocalTable t;
        t.setFields({{"LISTEFIYAT1", pel::FieldType::Double}, {"KAMPFIYAT", pel::FieldType::Double},
                     {"NETFIYAT", pel::FieldType::Double}, {"KDVDAHIL", pel::FieldType::Double}});
        t.open();
        const int r = t.appendRow();
        for (int c = 0; c < 4; ++c)
            t.setValue(r, c, 100.0 + c);
        const pel::GridStyle& stil = f->cxGrid1->gridStyle();
        struct Durum {
            bool secili;
            int konum;
            QColor zemin;
        };
        for (const Durum& d : {Durum{true, 0, stil.selection}, Durum{false, 0, stil.evenRow},
                               Durum{false, 1, stil.oddRow}}) {
            QImage resim(150, 100, QImage::Format_RGB32);
            resim.fill(Qt::magenta);
            {
                QPainter p(&resim);
                const pel::GridRow satir(&t, r);
                f->cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(
                    {p, resim.rect(), satir, d.secili, d.konum, Qt::magenta, Qt::black});
            }
            // Two opposite corners show the whole rectangle was filled.
            QCOMPARE(resim.pixelColor(0, 0), d.zemin);
            QCOMPARE(resim.pixelColor(149, 99), d.zemin);
            // text right-aligned inside the 10-pixel margins
            bool solKenarBos = true, sagdaYazi = false;
            // The outer 10 pixels on both sides stay background, and some pixel with x from 120 to
            // 139 differs, which shows right-aligned text ending inside the right margin.
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 10; ++x)
                    solKenarBos = solKenarBos && resim.pixelColor(x, y) == d.zemin;
                for (int x = 120; x < 140; ++x)
                    sagdaYazi = sagdaYazi || resim.pixelColor(x, y) != d.zemin;
                for (int x = 141; x < 150; ++x)
                    solKenarBos = solKenarBos && resim.pixelColor(x, y) == d.zemin;
            }
            QVERIFY(solKenarBos);
            QVERIFY(sagdaYazi);
        }
    }

    // Each demo device signs in as a kind of user: representatives see the remaining and order
    // quantity columns, users without campaigns lose the campaign column, price and chooser entry,
    // and restricted users lose the basket's status column.
    void userKindsSteerTheColumns_data()
    {
        QTest::addColumn<QString>("cihaz");
        QTest::addColumn<bool>("kalan");
        QTest::addColumn<bool>("kampanya");
        QTest::addColumn<bool>("sepetDurum");
        QTest::newRow("customer") << "DEMO-MUSTERI" << false << true << true;
        QTest::newRow("representative") << "DEMO-TEMSILCI" << true << true << true;
        QTest::newRow("restricted") << "DEMO-KISITLI" << false << true << false;
        QTest::newRow("without campaigns") << "DEMO-KAMPANYASIZ" << false << false << true;
    }
    void userKindsSteerTheColumns()
    {
        QFETCH(QString, cihaz);
        QFETCH(bool, kalan);
        QFETCH(bool, kampanya);
        QFETCH(bool, sepetDurum);
        // A representative's sign-in needs the customer selection; answer it.
        Tgirisform::SetCariSecimAcici([](QWidget*, TBaglanti&, TSonucBilgisi& b) {
            b.SetCARINO(1);
            return 1;
        });
        auto f = mainWindow(cihaz);
        Tgirisform::SetCariSecimAcici({});
        // 1400 pixels selects the wide layout, the only one in which the campaign price column
        // shows.
        f->resize(1400, 800);
        f->StokSutunAyarla();
        const auto gorunur = [](pel::GridView* g, const char* ad) {
            return g->isColumnVisible(g->columnIndex(QString::fromLatin1(ad)));
        };
        QCOMPARE(gorunur(f->cxGrid1, "cxGrid1DBTableView1KALAN"), kalan);
        QCOMPARE(gorunur(f->cxGrid1, "cxGrid1DBTableView1ALINANSIPARIS"), kalan);
        QCOMPARE(gorunur(f->cxGrid1, "cxGrid1DBTableView1VERILENSIPARIS"), kalan);
        QCOMPARE(gorunur(f->cxGrid2, "cxGridDBTableView1KALAN"), kalan);
        QCOMPARE(gorunur(f->cxGrid1, "cxGrid1DBTableView1K"), kampanya);
        QCOMPARE(gorunur(f->cxGrid1, "cxGrid1DBTableView1KAMPFIYAT"), kampanya);
        QCOMPARE(f->cxGrid1->columnChooserCaptions().contains(QStringLiteral("Kampanyalı")), kampanya);
        QCOMPARE(gorunur(f->cxGrid2, "cxGridDBTableView1DURUM"), sepetDurum);
    }

    void sendWithNothingTickedOpensNothing()
    {
        // With every tick removed the total is 0.00, and Gönder shows only the nothing-to-send
        // message, with no confirmation dialog.
        auto f = mainWindow();
        sepetiAc(*f);
        f->Button5->click(); // "Seçimleri Kaldır"
        QCOMPARE(f->geneltoplaml->text(), QStringLiteral("0.00"));
        dialogs.clear();
        f->Button1->click();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Gönderilecek Parça Yok ")});
    }

    // Double-clicking a stock item already in the basket opens the dialog with the basket's
    // quantity and changes that line instead of adding a second one; discount rates typed in the
    // dialog are not applied.
    void doubleClickOnABasketItemChangesItsLine()
    {
        auto f = mainWindow();
        sepetiAc(*f);
        QVERIFY(f->sepet.rowCount() > 0);
        f->sepet.first();
        const qint32 stokno = f->sepet.fieldValue(u"STOKNO").toInt();
        const qint32 sirano = f->sepet.fieldValue(u"SIRANO").toInt();
        const QVariant oranlar[] = {f->sepet.fieldValue(u"INDIRIMORANI1"), f->sepet.fieldValue(u"INDIRIMORANI2")};
        const int satirSayisi = f->sepet.rowCount();
        const int sepettekiAdet = qRound(f->sepet.fieldValue(u"MIKTAR").toDouble());
        const QString barkod = f->sepet.fieldValue(u"BARKOD").toString();

        int gosterilenAdet = -1;
        dialogHandler = [&](QDialog& d) {
            auto* s = qobject_cast<Tstokayarinti*>(&d);
            if (!s)
                return 2;
            gosterilenAdet = s->adet->value();
            s->adet->setValue(5);
            s->edindirim1->setValue(77); // changed rates are not sent
            return 1;
        };
        // Searching by the line's barcode leaves exactly one stock row to double-click.
        ara(*f, barkod);
        QCOMPARE(f->stok.rowCount(), 1);
        f->cxGrid1->setFocusedRow(0);
        ciftTikla(f->cxGrid1);
        QCOMPARE(dialogs.count(QStringLiteral("Tstokayarinti")), 1);
        QCOMPARE(gosterilenAdet, sepettekiAdet);
        QVERIFY(f->sepet.locate(u"SIRANO", sirano));
        QCOMPARE(f->sepet.rowCount(), satirSayisi); // no second line
        QCOMPARE(f->sepet.fieldValue(u"MIKTAR").toDouble(), 5.0);
        QCOMPARE(f->sepet.fieldValue(u"STOKNO").toInt(), stokno);
        QCOMPARE(f->sepet.fieldValue(u"INDIRIMORANI1"), oranlar[0]);
        QCOMPARE(f->sepet.fieldValue(u"INDIRIMORANI2"), oranlar[1]);
    }

    // Sign in, search, add with quantity 3, tick, send, confirm: the new
    // order holds exactly that line with the chosen delivery, carrier and message.
    void orderRoadEndToEnd()
    {
        // Finds the first listed item not yet in the basket and notes the highest order IDNO so
        // far, so the new order can be told apart afterwards.
        auto f = mainWindow();
        f->show();
        // The basket is loaded first, so the loop below can tell which items are already in it.
        f->SepetGetir();
        ara(*f, QStringLiteral("fren"));
        QCOMPARE(f->araedit->text(), QStringLiteral("FREN"));
        QVERIFY(f->stok.rowCount() > 1);
        // an item that is not yet in the basket
        int satir = -1;
        qint32 stokno = 0;
        for (int v = 0; v < f->cxGrid1->rowCount() && satir < 0; ++v) {
            f->cxGrid1->setFocusedRow(v);
            stokno = f->cxGrid1->keyValue().toInt();
            if (!f->sepet.locate(u"STOKNO", stokno))
                satir = v;
        }
        QVERIFY(satir >= 0);
        qint64 sonIdno = 0;
        {
            const pel::TableData once = oncekiSiparisler(*f);
            for (int r = 0; r < once.rowCount(); ++r)
                sonIdno = std::max<qint64>(sonIdno, once.value(r, once.fieldIndex(u"IDNO")).toLongLong());
        }

        QString teslim, kargoTuru, kargo;
        // The add dialog gets quantity 3 and Return. The confirmation is rejected when no delivery
        // kind is preselected or when its amount line does not end with the basket page's general
        // total; otherwise the first cargo kind and a carrier are chosen, the message typed and
        // the choices recorded.
        dialogHandler = [&](QDialog& d) {
            if (auto* s = qobject_cast<Tstokayarinti*>(&d)) {
                d.show();
                s->adet->selectAll();
                QTest::keyClicks(s->adet, QStringLiteral("3"));
                QTest::keyClick(s->adet, Qt::Key_Return);
                return d.result();
            }
            if (auto* o = qobject_cast<TONAYSIP*>(&d)) {
                if (o->teslimbox->itemIndex() < 0)
                    return 2;
                o->boxkargo->click(0);
                // An index of 0 or below counts as no carrier, so the first entry after it is
                // chosen.
                if (o->kargocombo->currentIndex() <= 0)
                    o->kargocombo->setCurrentIndex(1);
                teslim = o->teslimbox->itemText(o->teslimbox->itemIndex());
                kargoTuru = o->boxkargo->itemText(0);
                kargo = o->kargocombo->currentText();
                o->aciklamagir->setFocus();
                typeText(o->aciklamagir, QStringLiteral("Öğleden önce lütfen"));
                if (!o->Label2->text().endsWith(QStringLiteral("Tutar    : ") + f->geneltoplaml->text()))
                    return 2;
                QTest::mouseClick(o->Button1, Qt::LeftButton);
                return d.result();
            }
            return 2;
        };
        f->cxGrid1->setFocusedRow(satir);
        ciftTikla(f->cxGrid1);
        QVERIFY(f->sepet.locate(u"STOKNO", stokno));
        QCOMPARE(f->sepet.fieldValue(u"MIKTAR").toDouble(), 3.0);
        const qint32 sirano = f->sepet.fieldValue(u"SIRANO").toInt();

        sepetiAc(*f);
        QCOMPARE(f->sPageControl1->caption(f->ssepet), QString::number(f->sepet.rowCount()) + QStringLiteral("=Sepet"));
        QTest::mouseClick(f->Button5, Qt::LeftButton); // only our line goes
        secimiDegistir(*f, sirano);
        QVERIFY(f->sepet.locate(u"SIRANO", sirano));
        QCOMPARE(f->sepet.fieldValue(u"SEC").toInt(), 1);
        // With only this line ticked, the general total is its net amount plus tax, rounded to two
        // places and formatted as the labels are.
        const double genel = f->sepet.fieldValue(u"NETTUTAR").toDouble() +
                             f->sepet.fieldValue(u"VERGITUTARI").toDouble();
        QCOMPARE(f->geneltoplaml->text(), pel::formatFloat(IkiHaneYuvarla(genel), kTutarBicimi));
        // a second double click unticks, a third ticks again
        secimiDegistir(*f, sirano);
        QCOMPARE(f->geneltoplaml->text(), QStringLiteral("0.00"));
        secimiDegistir(*f, sirano);

        dialogs.clear();
        QTest::mouseClick(f->Button1, Qt::LeftButton); // "Gönder"
        // The confirmation comes first, then the success message; the sent line leaves the basket.
        QCOMPARE(dialogs, (QStringList{QStringLiteral("TONAYSIP"), QStringLiteral("Siparişiniz Gönderildi !")}));
        QVERIFY(!f->sepet.locate(u"STOKNO", stokno));
        // the caption and the totals describe the lines left, none of them ticked
        QCOMPARE(f->sPageControl1->caption(f->ssepet), QString::number(f->sepet.rowCount()) + QStringLiteral("=Sepet"));
        for (QLabel* l : {f->aratoplaml, f->indiriml, f->nettutarl, f->vergil, f->geneltoplaml})
            QCOMPARE(l->text(), QStringLiteral("0.00"));

        // exactly one new order, with our line, delivery kind, cargo type, carrier and message
        const pel::TableData sonra = oncekiSiparisler(*f);
        // New orders are those with an IDNO above the highest seen before sending; exactly one
        // must appear.
        QList<int> yeniler;
        for (int r = 0; r < sonra.rowCount(); ++r)
            if (sonra.value(r, sonra.fieldIndex(u"IDNO")).toLongLong() > sonIdno)
                yeniler << r;
        QCOMPARE(yeniler.size(), 1);
        const int o = yeniler.first();
        const auto alan = [&](const pel::TableData& t, int r, const char* ad) {
            return t.value(r, t.fieldIndex(QString::fromLatin1(ad)));
        };
        QVERIFY(!teslim.isEmpty() && !kargoTuru.isEmpty() && !kargo.trimmed().isEmpty());
        QCOMPARE(alan(sonra, o, "VERENINNOTU").toString(), QStringLiteral("Öğleden önce lütfen"));
        QCOMPARE(alan(sonra, o, "TESLIM").toString(), teslim);
        QCOMPARE(alan(sonra, o, "KARGO").toString(), kargoTuru);
        QCOMPARE(alan(sonra, o, "KARGOADI").toString(), kargo);
        // The order's lines, read on a separate connection, must be this item alone with quantity
        // 3.
        const pel::TableData satirlar = siparisAyrintisi(*f, alan(sonra, o, "IDNO").toInt());
        QCOMPARE(satirlar.rowCount(), 1);
        QCOMPARE(alan(satirlar, 0, "STOKNO").toInt(), stokno);
        QCOMPARE(alan(satirlar, 0, "MIKTAR").toDouble(), 3.0);
    }

    // "Hepsini Seç" and "Seçimleri Kaldır" pressed while the basket loads
    // act on the loaded lines, here and on the server; "Gönder" waits.
    void tickButtonsWaitForARunningLoad_data()
    {
        QTest::addColumn<bool>("hepsini");
        QTest::newRow("Hepsini Seç") << true;
        QTest::newRow("Seçimleri Kaldır") << false;
    }
    // The first click sets the opposite state; ssepetShow then starts a basket load that disables
    // the grid and Gönder, and the second click, made mid-load, must take effect on the lines that
    // arrive and on the server.
    void tickButtonsWaitForARunningLoad()
    {
        QFETCH(bool, hepsini);
        auto f = mainWindow();
        f->show();
        sepetiAc(*f);
        // The basket needs lines, or the tick state could not be seen.
        QVERIFY(f->sepet.rowCount() > 0);
        QTest::mouseClick(hepsini ? f->Button5 : f->Button4, Qt::LeftButton);
        f->ssepetShow();
        // Checked straight after ssepetShow returns, before the event loop runs, to catch the load
        // in progress.
        QVERIFY(!f->cxGrid2->isEnabled());
        QVERIFY(!f->Button1->isEnabled());
        QTest::mouseClick(hepsini ? f->Button4 : f->Button5, Qt::LeftButton); // during the load
        QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid2->isEnabled() && f->gifsepet->isHidden(), 20000);
        QVERIFY(f->Button1->isEnabled());
        const auto isaretli = [&f] {
            int n = 0;
            for (int r = 0; r < f->sepet.rowCount(); ++r)
                n += f->sepet.value(r, f->sepet.fieldIndex(u"SEC")).toInt();
            return n;
        };
        QCOMPARE(isaretli(), hepsini ? f->sepet.rowCount() : 0);
        // The general total label matches SepetToplami over the loaded lines.
        QCOMPARE(f->geneltoplaml->text(), pel::formatFloat(sayfa::SepetToplami(f->sepet).genel, kTutarBicimi));
        // A fresh load from the server shows the same ticks, so the change was stored there too.
        f->SepetGetir();
        QCOMPARE(isaretli(), hepsini ? f->sepet.rowCount() : 0); // on the server too
    }

    // The handler confirms the order and then breaks the port, so the send that follows cannot
    // connect; the basket must keep every line both here and on the server once the port is
    // restored.
    void failedSendKeepsTheBasket()
    {
        auto f = mainWindow();
        sepetiAc(*f);
        f->Button4->click(); // "Hepsini Seç"
        const int satirlar = f->sepet.rowCount();
        QVERIFY(satirlar > 0);
        const QString port = f->bagc.Param(u"Port");
        dialogHandler = [&](QDialog& d) {
            auto* o = qobject_cast<TONAYSIP*>(&d);
            if (!o)
                return 2;
            o->boxkargo->click(o->boxkargo->count() - 1); // one carrier: chosen at once
            o->Button1->click();
            f->bagc.SetParam(u"Port", QStringLiteral("1")); // the server goes away
            return d.result();
        };
        dialogs.clear();
        f->Button1->click();
        QCOMPARE(dialogs.last(), QStringLiteral("Sipariş Göndermede Hata"));
        // The port is restored before the reload, so the reload reads the server's real basket.
        f->bagc.SetParam(u"Port", port);
        QCOMPARE(f->sepet.rowCount(), satirlar);
        f->SepetGetir();
        QCOMPARE(f->sepet.rowCount(), satirlar); // nothing was ordered
    }

    // A refusal of the server's (here: a basket line that cannot be taken
    // off during the send) shows its own text; the basket stays as it was.
    void refusedOrderShowsTheServersText()
    {
        // A trigger turns every DELETE on sepet into a silent no-op: in PostgreSQL a BEFORE row
        // trigger returning NULL skips the row, and in SQLite RAISE(IGNORE) does. The server then
        // refuses the send, and its reason follows the generic message after a blank line.
        auto f = mainWindow();
        f->show();
        sepetiAc(*f);
        QTest::mouseClick(f->Button4, Qt::LeftButton); // "Hepsini Seç"
        const int satirlar = f->sepet.rowCount();
        QVERIFY(satirlar > 0);
        const QString genel = f->geneltoplaml->text();
        const QString baslik = f->sPageControl1->caption(f->ssepet);
        QSqlDatabase db = server->magaza().db();
        // The basket's lines cannot be deleted (silently skipped).
        const bool pg = server->magaza().pg();
        if (pg) {
            pelsrv::calistir(db, QStringLiteral("CREATE FUNCTION sepet_kilitli() RETURNS trigger LANGUAGE plpgsql "
                                                "AS $$BEGIN RETURN NULL; END$$"));
            pelsrv::calistir(db, QStringLiteral("CREATE TRIGGER sepet_kilitli BEFORE DELETE ON sepet FOR EACH ROW "
                                                "EXECUTE FUNCTION sepet_kilitli()"));
        } else {
            pelsrv::calistir(db, QStringLiteral("CREATE TRIGGER sepet_kilitli BEFORE DELETE ON sepet "
                                                "BEGIN SELECT RAISE(IGNORE); END"));
        }
        // The guard drops the trigger and closes the store's connection even when a check fails,
        // so later tests delete normally.
        const auto kaldir = qScopeGuard([&] {
            pelsrv::calistir(db, pg ? QStringLiteral("DROP TRIGGER IF EXISTS sepet_kilitli ON sepet")
                                    : QStringLiteral("DROP TRIGGER IF EXISTS sepet_kilitli"));
            server->magaza().baglantiKapat();
        });
        dialogHandler = [&](QDialog& d) {
            auto* o = qobject_cast<TONAYSIP*>(&d);
            if (!o)
                return 2;
            o->boxkargo->click(o->boxkargo->count() - 1); // one carrier: chosen at once
            QTest::mouseClick(o->Button1, Qt::LeftButton);
            return d.result();
        };
        dialogs.clear();
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        QCOMPARE(dialogs, (QStringList{QStringLiteral("TONAYSIP"),
                                       QStringLiteral("Sipariş Göndermede Hata\n\n"
                                                      "Sepet satırı sipariş sırasında değişti.")}));
        // The refused send changes nothing here, neither lines, total nor caption; a reload shows
        // every line still on the server, with ticks.
        QCOMPARE(f->sepet.rowCount(), satirlar);
        QCOMPARE(f->geneltoplaml->text(), genel);
        QCOMPARE(f->sPageControl1->caption(f->ssepet), baslik);
        f->SepetGetir();
        QCOMPARE(f->sepet.rowCount(), satirlar); // nothing was ordered
        QVERIFY(SeciliVarmi(f->sepet));
    }

    // A representative with price rights (kind 2) working for a customer:
    // the typed price and rates reach the server exactly, with either
    // decimal sign under Turkish settings; a line change sends stokno 0 and
    // the line's stored rates with the typed quantity and price.
    void representativeSendsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("isaret");
        QTest::newRow("comma") << ",";
        QTest::newRow("point") << ".";
    }
    // Turkish settings stay in force for the whole test through YerelAyar. The representative
    // works for customer 7, and a recording proxy sits between the window and the real server, so
    // the parameters of SepetEkle2 and SepetGuncelle2 can be read as sent.
    void representativeSendsWhatIsTyped()
    {
        QFETCH(QString, isaret);
        // Replaces # with the row's decimal sign: "150#75" becomes "150,75" or "150.75", and both
        // must reach the server as 150.75.
        const auto ondalik = [&](const char* m) { return QString::fromLatin1(m).replace(u'#', isaret); };
        YerelAyar tr(QLocale(QLocale::Turkish, QLocale::Turkey));
        constexpr qint32 kCari = 7;
        auto f = mainWindow(QStringLiteral("DEMO-TEMSILCI2"), kCari);
        QCOMPARE(f->sbilgi.MusteriTipi(), 2);
        QCOMPARE(f->sbilgi.CARINO(), kCari);
        KayitliVekil vekil(server->sunucu().port());
        f->bagc.SetParam(u"Port", QString::number(vekil.sahte.port()));
        f->show();
        f->SepetGetir();
        ara(*f, QStringLiteral("fren"));
        // Picks the first listed item not already in the basket, so the add creates a new line.
        qint32 stokno = 0;
        for (int v = 0; v < f->cxGrid1->rowCount() && stokno == 0; ++v) {
            f->cxGrid1->setFocusedRow(v);
            if (!f->sepet.locate(u"STOKNO", f->cxGrid1->keyValue()))
                stokno = f->cxGrid1->keyValue().toInt();
        }
        QVERIFY(stokno > 0);

        // Add: quantity 4, price 150,75, rates 12,5 and 2,5 as typed.
        dialogHandler = [&](QDialog& d) {
            auto* s = qobject_cast<Tstokayarinti*>(&d);
            if (!s)
                return 2;
            d.show();
            // The dialog is rejected unless the price is editable and the rate panel visible, so a
            // missing right shows up as no add request.
            if (s->birimfiyat->isReadOnly() || !s->GridPanel2->isVisible())
                return 2;
            yaz(s->birimfiyat, ondalik("150#75"));
            yaz(s->edindirim1, ondalik("12#5"));
            yaz(s->edindirim2, ondalik("2#5"));
            yaz(s->edindirim3, QStringLiteral("0"));
            yaz(s->edindirim4, QStringLiteral("0"));
            yaz(s->adet, QStringLiteral("4"));
            QTest::keyClick(s->adet, Qt::Key_Return);
            return d.result();
        };
        QVERIFY(gorunurSatir(f->cxGrid1, stokno) >= 0);
        ciftTikla(f->cxGrid1);
        QCOMPARE(dialogs.count(QStringLiteral("Tstokayarinti")), 1);
        const QList<SahteIstek> ekle = vekil.istekler("SepetEkle2");
        QCOMPARE(ekle.size(), 1);
        const QJsonArray e = parametreler(ekle.first());
        QCOMPARE(e.size(), 14);
        QCOMPARE(e[1].toInt(), kCari);
        QCOMPARE(e[2].toInt(), stokno);
        QCOMPARE(e[5].toDouble(), 4.0);    // miktar
        QCOMPARE(e[7].toDouble(), 150.75); // fiyat
        QCOMPARE(e[8].toDouble(), 12.5);   // ind1
        QCOMPARE(e[11].toDouble(), 2.5);   // ind2
        QCOMPARE(e[12].toDouble(), 0.0);
        QCOMPARE(e[13].toDouble(), 0.0);
        // The new line holds the same values the server was sent.
        QVERIFY(f->sepet.locate(u"STOKNO", stokno));
        const qint32 sirano = f->sepet.fieldValue(u"SIRANO").toInt();
        QCOMPARE(f->sepet.fieldValue(u"MIKTAR").toDouble(), 4.0);
        QCOMPARE(f->sepet.fieldValue(u"BIRIMFIYAT").toDouble(), 150.75);
        QCOMPARE(f->sepet.fieldValue(u"INDIRIMORANI1").toDouble(), 12.5);
        QCOMPARE(f->sepet.fieldValue(u"INDIRIMORANI2").toDouble(), 2.5);

        // Change the line on the basket page: quantity 6, price 99,9; a
        // changed rate is not sent, the stored ones are.
        int gosterilenAdet = 0;
        double gosterilenFiyat = 0, gosterilenOran = 0;
        dialogHandler = [&](QDialog& d) {
            auto* s = qobject_cast<Tstokayarinti*>(&d);
            if (!s)
                return 2;
            d.show();
            // The dialog opens with the line's stored quantity, price and first rate.
            gosterilenAdet = s->adet->value();
            gosterilenFiyat = s->birimfiyat->value();
            gosterilenOran = s->edindirim1->value();
            yaz(s->adet, QStringLiteral("6"));
            yaz(s->birimfiyat, ondalik("99#9"));
            yaz(s->edindirim1, QStringLiteral("40"));
            QTest::mouseClick(s->ParcaliTus1, Qt::LeftButton);
            return d.result();
        };
        sepetiAc(*f);
        QVERIFY(gorunurSatir(f->cxGrid2, sirano) >= 0);
        // The BARKOD column is focused, so the double click opens the line's dialog instead of
        // toggling its tick as a double click on SEC does.
        f->cxGrid2->setFocusedColumn(f->cxGrid2->columnIndex(u"cxGridDBTableView1BARKOD"));
        ciftTikla(f->cxGrid2);
        QCOMPARE(dialogs.count(QStringLiteral("Tstokayarinti")), 2);
        QCOMPARE(gosterilenAdet, 4);
        QCOMPARE(gosterilenFiyat, 150.75);
        QCOMPARE(gosterilenOran, 12.5);
        const QList<SahteIstek> degistir = vekil.istekler("SepetGuncelle2");
        QCOMPARE(degistir.size(), 1);
        const QJsonArray g = parametreler(degistir.first());
        QCOMPARE(g.size(), 14);
        QCOMPARE(g[1].toInt(), kCari);
        QCOMPARE(g[2].toInt(), 0);        // stokno
        QCOMPARE(g[5].toDouble(), 6.0);   // miktar
        QCOMPARE(g[7].toDouble(), 99.9);  // fiyat
        QCOMPARE(g[8].toDouble(), 12.5);  // ind1: the stored rate
        QCOMPARE(g[10].toInt(), sirano);  // _sepetsirano
        QCOMPARE(g[11].toDouble(), 2.5);  // ind2
        QVERIFY(f->sepet.locate(u"SIRANO", sirano));
        QCOMPARE(f->sepet.fieldValue(u"MIKTAR").toDouble(), 6.0);
        QCOMPARE(f->sepet.fieldValue(u"BIRIMFIYAT").toDouble(), 99.9);
        QCOMPARE(f->sepet.fieldValue(u"INDIRIMORANI1").toDouble(), 12.5);
        QCOMPARE(f->sepet.fieldValue(u"INDIRIMORANI2").toDouble(), 2.5);
        QCOMPARE(f->sepet.fieldValue(u"STOKNO").toInt(), stokno);
    }

    // Runs last: it empties the demo customer's basket.
    void deletingLinesAsksFirst()
    {
        // Needs at least two lines so one is left after the single delete; No is answered first
        // and the server must still hold every line, then Yes.
        auto f = mainWindow();
        sepetiAc(*f);
        QVERIFY(f->sepet.rowCount() > 1);
        const int satirlar = f->sepet.rowCount();
        f->cxGrid2->setFocusedRow(0);
        const qint32 sirano = f->cxGrid2->keyValue().toInt();

        soruCevabi = 7; // No
        f->SatrSil1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Satırı silmek istiyor musunuz ")});
        f->SepetGetir();
        QCOMPARE(f->sepet.rowCount(), satirlar);

        soruCevabi = 6;
        dialogs.clear();
        // Ticking every line first puts the line about to go into the totals, so the general total
        // must change when it is deleted.
        QTest::mouseClick(f->Button4, Qt::LeftButton); // "Hepsini Seç": every line in the totals
        const QString oncekiGenel = f->geneltoplaml->text();
        f->cxGrid2->setFocusedRow(0);
        f->SatrSil1->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Satır silindi !"));
        QCOMPARE(f->sepet.rowCount(), satirlar - 1);
        QVERIFY(!f->sepet.locate(u"SIRANO", sirano));
        // the caption and the totals describe the lines left
        QCOMPARE(f->sPageControl1->caption(f->ssepet), QString::number(satirlar - 1) + QStringLiteral("=Sepet"));
        // Every total label is recomputed from the lines left and matches SepetToplami in the
        // amount format.
        const sayfa::TSepetToplami t = sayfa::SepetToplami(f->sepet);
        QVERIFY(f->geneltoplaml->text() != oncekiGenel);
        QCOMPARE(f->aratoplaml->text(), pel::formatFloat(t.toplam, kTutarBicimi));
        QCOMPARE(f->indiriml->text(), pel::formatFloat(t.indirim, kTutarBicimi));
        QCOMPARE(f->nettutarl->text(), pel::formatFloat(t.ara, kTutarBicimi));
        QCOMPARE(f->vergil->text(), pel::formatFloat(t.vergi, kTutarBicimi));
        QCOMPARE(f->geneltoplaml->text(), pel::formatFloat(t.genel, kTutarBicimi));

        soruCevabi = 7;
        dialogs.clear();
        // Answering No to deleting the whole basket keeps the remaining lines.
        f->HepsiniSil1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz ")});
        QCOMPARE(f->sepet.rowCount(), satirlar - 1);

        soruCevabi = 6;
        dialogs.clear();
        f->HepsiniSil1->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Sepet Silindi !"));
        QCOMPARE(f->sepet.rowCount(), 0);
        QCOMPARE(f->sPageControl1->caption(f->ssepet), QStringLiteral("0=Sepet"));
        QCOMPARE(f->geneltoplaml->text(), QStringLiteral("0.00"));

        dialogs.clear();
        f->HepsiniSil1->trigger(); // an empty basket: not even the question
        QVERIFY(dialogs.isEmpty());
    }
};

QTEST_MAIN(TestSiparisYolu)
#include "test_siparisyolu.moc"
