// The account history against the reference server in this process: an
// order sent from the basket on the previous-orders page and in the order
// detail, the statement's running balance, an invoice and a card
// collection with its receipt, and the balances page's changes.

#include "app/anaform.h"
#include "app/sayfakurallari.h"
#include "documents/ayrintifatura.h"
#include "documents/ayrintisiparis.h"
#include "documents/ayrintitahsilat.h"
#include "ordering/bakiyedegistir.h"
#include "ordering/bakiyesiparisler.h"
#include "ordering/fiyatdegistir.h"
#include "ordering/onaysip.h"
#include "ordering/stokayarinti.h"
#include "platform/grid/gridview.h"
#include "platform/grid/radiogroup.h"
#include "platform/grid/widgets.h"
#include "platform/numberformat.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/proxim.h"
#include "remote/utils.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"
#include "support/keys.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Double-clicks the centre of whatever cell is current in the grid's table view, so the caller
// must first set the focused row (and column, where it matters). That is why `gorunurSatir` and
// `setFocusedRow` are always called just before it.
void ciftTikla(pel::GridView* g)
{
    QTableView* v = g->tableView();
    const QRect r = v->visualRect(v->currentIndex());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

// Focuses each row in turn, from 0 upwards, and compares the grid's key value with `anahtar`. The
// focus is left on the first matching row, which the following `ciftTikla` then hits. With no
// match it returns -1 and the focus stays on the last row.
int gorunurSatir(pel::GridView* g, const QVariant& anahtar)
{
    for (int v = 0; v < g->rowCount(); ++v) {
        g->setFocusedRow(v);
        if (g->keyValue() == anahtar)
            return v;
    }
    return -1;
}

// Looks the field up by name on every call, so callers can read server tables and form tables
// alike without keeping column indexes.
QVariant deger(const pel::TableData& t, int r, const char* alan)
{
    return t.value(r, t.fieldIndex(QString::fromLatin1(alan)));
}
} // namespace

// Each test builds its own main window against one in-process server. Dialogs are intercepted by
// the modal hook set in `initTestCase`: messages land in `dialogs` as their text, other dialogs as
// their class name, in the order shown. `dialogHandler` lets a test drive the dialog it expects.
// `belgeler` stands in for the documents folder, so the receipt PDF is written there. `kimlik` is
// what the sign-in dialog is filled with.
class TestHesapGecmisi : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    QTemporaryDir belgeler;
    QStringList dialogs;
    std::function<int(QDialog&)> dialogHandler;
    QStringList acilanlar; // shell-open targets
    TSonucBilgisi kimlik;

    // `kimlik` must be set before the window is built, because the modal hook copies it into the
    // sign-in form. For the two representative kinds, the account number is replaced by the demo
    // customer's (`musteriNo`, filled in `initTestCase`). The window then works on that customer's
    // history, and the server checks in these tests use `musteriNo`.
    std::unique_ptr<TForm1> mainWindow(const QString& cihaz = QStringLiteral("DEMO-MUSTERI"))
    {
        auto c = server->istemci();
        kimlik = test::kimlikAl(*c, cihaz);
        // a representative works for the demo customer
        if (kimlik.MusteriTipi() == mtTemsilci || kimlik.MusteriTipi() == mtFiyatYetkiliTemsilci)
            kimlik.SetCARINO(musteriNo);
        auto f = std::make_unique<TForm1>();
        f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagc.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(f->bagc, cihaz);
        return f;
    }
    qint32 musteriNo = 0;

    // A second, already opened connection used only to read the server's own rows, so the checks
    // do not depend on the window's connection. It signs in with the current identity's device id,
    // or DEMO-MUSTERI when that id is empty.
    std::unique_ptr<TBaglanti> baglanti()
    {
        auto b = std::make_unique<TBaglanti>();
        b->SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        b->SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(*b, kimlik.BILGISAYARID().isEmpty() ? QStringLiteral("DEMO-MUSTERI") : kimlik.BILGISAYARID());
        b->Open();
        return b;
    }

    // Passing through the stock list first makes the target page become active again on every
    // call, even when it already was. The wait then gives the grid up to 20 s to be enabled and
    // attached to its data.
    static void sayfaAc(TForm1& f, QWidget* sayfa, pel::GridView* grid)
    {
        f.sPageControl1->setActivePage(f.sstoklistesi);
        f.sPageControl1->setActivePage(sayfa);
        QTRY_VERIFY_WITH_TIMEOUT(grid->isEnabled() && grid->isAttached(), 20000);
    }

    // Sends one line of FREN quantity 3 from the basket; returns its stock number.
    qint32 siparisGonder(TForm1& f, double& genel, double& tutar)
    {
        // Loads the basket first, so that `sepet.locate` below sees what is already in it.
        f.SepetGetir();
        f.araedit->clear();
        typeText(f.araedit, QStringLiteral("fren"));
        QTest::keyClick(f.araedit, Qt::Key_Return);
        // QTRY_VERIFY returns from the enclosing function on failure, which cannot compile in a
        // function returning qint32. Wrapping it in a void lambda records the failure but lets
        // this function go on.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.araedit->isEnabled(), 20000); }();
        int satir = -1;
        qint32 stokno = 0;
        // Takes the first search result whose stock number is not yet in the basket, so the order
        // sent carries exactly one new line. When every result is already there, the function
        // gives 0.
        for (int v = 0; v < f.cxGrid1->rowCount() && satir < 0; ++v) {
            f.cxGrid1->setFocusedRow(v);
            stokno = f.cxGrid1->keyValue().toInt();
            if (!f.sepet.locate(u"STOKNO", stokno))
                satir = v;
        }
        if (satir < 0)
            return 0;
        // The stock detail dialog gets quantity 3 and Enter. The confirmation dialog gets the
        // first cargo choice, a carrier index above 0, and the note that the order detail check
        // later reads back. Any other dialog is closed with 2.
        dialogHandler = [&](QDialog& d) {
            if (auto* s = qobject_cast<Tstokayarinti*>(&d)) {
                d.show();
                s->adet->selectAll();
                QTest::keyClicks(s->adet, QStringLiteral("3"));
                QTest::keyClick(s->adet, Qt::Key_Return);
                return d.result();
            }
            if (auto* o = qobject_cast<TONAYSIP*>(&d)) {
                o->boxkargo->click(0);
                if (o->kargocombo->currentIndex() <= 0)
                    o->kargocombo->setCurrentIndex(1);
                o->aciklamagir->setPlainText(QStringLiteral("Hesap ekranları denemesi"));
                o->Button1->click();
                return d.result();
            }
            return 2;
        };
        f.cxGrid1->setFocusedRow(satir);
        ciftTikla(f.cxGrid1);
        f.sPageControl1->setActivePage(f.ssepet);
        // After the double-click added the line, this waits until the basket grid is usable and
        // its loading animation is hidden.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.cxGrid2->isEnabled() && f.gifsepet->isHidden(), 20000); }();
        f.Button5->click(); // only our line goes
        // The basket grid is keyed by SIRANO, not STOKNO, so the new line's SIRANO is looked up
        // before finding its visible row.
        if (!f.sepet.locate(u"STOKNO", stokno))
            return 0;
        const qint32 sirano = f.sepet.fieldValue(u"SIRANO").toInt();
        if (gorunurSatir(f.cxGrid2, sirano) < 0)
            return 0;
        // The double-click goes to the selection column of the new line only, marking it as the
        // one to send.
        f.cxGrid2->setFocusedColumn(f.cxGrid2->columnIndex(u"cxGridDBTableView1SEC"));
        ciftTikla(f.cxGrid2);
        f.sepet.locate(u"STOKNO", stokno);
        tutar = f.sepet.fieldValue(u"TUTAR").toDouble();
        // The expected grand total is recomputed with the page's own `sayfa::SepetToplami` and
        // must equal the label as formatted with `kTutarBicimi`. A total of zero or less also
        // counts as a failure.
        genel = sayfa::SepetToplami(f.sepet).genel;
        if (f.geneltoplaml->text() != pel::formatFloat(genel, kTutarBicimi) || genel <= 0)
            return 0;
        // Cleared so that the last entry after sending is the reply to this click. Every failure
        // path returns 0, which the caller's `QVERIFY(stokno > 0)` catches.
        dialogs.clear();
        f.Button1->click(); // "Gönder"
        if (dialogs.value(dialogs.size() - 1) != QStringLiteral("Siparişiniz Gönderildi !"))
            return 0;
        return stokno;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Turkish number formatting is what the amount labels are compared in. It also makes the
        // typed "99,90" in the price test read as 99.9.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY(belgeler.isValid());
        // Points the documents folder at the temporary directory, where the card receipt is later
        // expected as sanalposodeme<posNo>.pdf.
        qputenv("XDG_DOCUMENTS_DIR", belgeler.path().toLocal8Bit());
        server = std::make_unique<test::TestSunucusu>();
        // A no-op wait hook, so connection retries do not sleep during the tests.
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
        musteriNo = test::kimlikAl(*server->istemci(), QStringLiteral("DEMO-MUSTERI")).CARINO();
        // Sign-in is answered with `kimlik` and the local server address. Any label named "mesaj"
        // is recorded, and a question containing "stiyor musunuz" is answered `mrYes`, everything
        // else with 1. Unknown dialogs are recorded by class name and passed to `dialogHandler`,
        // or closed with 2 when no handler is set.
        pel::setModalHook([this](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(kimlik);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                return 1;
            }
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"))) {
                dialogs << l->text();
                return dialogs.last().contains(u"stiyor musunuz") ? int(mrYes) : 1;
            }
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->text();
                return 1;
            }
            dialogs << d.metaObject()->className();
            return dialogHandler ? dialogHandler(d) : 2;
        });
        // Records each target the program asks to open and reports success, without starting
        // anything.
        pel::setShellOpenHook([this](const QString& hedef, const QString&) {
            acilanlar << hedef;
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The hooks capture `this`, so they are cleared before the server goes away.
        pel::setModalHook({});
        pel::setShellOpenHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    void init()
    {
        // A handler or message left from an earlier test would otherwise answer this test's
        // dialogs.
        dialogs.clear();
        dialogHandler = {};
        acilanlar.clear();
    }

    void orderStatementAndDocuments()
    {
        auto f = mainWindow();
        f->show();
        sayfaAc(*f, f->sonceki, f->cxGrid3);
        // Remembers the order ids already listed, so the new order is recognised as the one id not
        // seen before.
        QSet<int> eskiler;
        for (int r = 0; r < f->ONCEKILER.rowCount(); ++r)
            eskiler << f->ONCEKILER.value(r, f->ONCEKILER.fieldIndex(u"IDNO")).toInt();

        double genel = 0, tutar = 0;
        const qint32 stokno = siparisGonder(*f, genel, tutar);
        QVERIFY(stokno > 0);

        // "Önceki Siparişler": the new order is the newest row
        sayfaAc(*f, f->sonceki, f->cxGrid3);
        QCOMPARE(f->ONCEKILER.rowCount(), eskiler.size() + 1);
        f->cxGrid3->setFocusedRow(0);
        const qint32 siparisNo = f->cxGrid3->keyValue().toInt();
        QVERIFY(!eskiler.contains(siparisNo));
        QCOMPARE(f->cxGrid3->cellText(0, f->cxGrid3->columnIndex(u"cxGridDBTableView2TUTAR")),
                 pel::formatFloat(tutar, kTutarBicimi));
        QCOMPARE(f->cxGrid3->columnWidth(f->cxGrid3->columnIndex(u"cxGridDBTableView2ALANNOTU")), 200);

        // "Siparişi İncele": exactly its line and the basket's grand total
        QStringList satirlar;
        QString genelYazi, sizin, baslik;
        // Collects each line of the order detail as "stock x quantity = amount". One line with
        // quantity 3 and the amount from the basket is expected.
        dialogHandler = [&](QDialog& d) {
            auto* a = qobject_cast<Tayrinti_siparis*>(&d);
            if (!a)
                return 2;
            baslik = d.windowTitle();
            for (int r = 0; r < a->sepet.rowCount(); ++r)
                satirlar << QStringLiteral("%1 x %2 = %3")
                                .arg(deger(a->sepet.data(), r, "STOKNO").toInt())
                                .arg(deger(a->sepet.data(), r, "MIKTAR").toDouble())
                                .arg(deger(a->sepet.data(), r, "TUTAR").toDouble());
            genelYazi = a->geneltoplaml->text();
            sizin = a->_sizin->toPlainText();
            return 2;
        };
        dialogs.clear();
        f->S1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tayrinti_siparis")});
        QCOMPARE(baslik, QStringLiteral("Sipariş Ayrıntısı"));
        QCOMPARE(satirlar, QStringList{QStringLiteral("%1 x 3 = %2").arg(stokno).arg(tutar)});
        // The detail's total uses `kGenelToplamBicimi`, unlike the amounts in the list, which use
        // `kTutarBicimi`.
        QCOMPARE(genelYazi, pel::formatFloat(genel, kGenelToplamBicimi));
        QCOMPARE(sizin, QStringLiteral("Hesap ekranları denemesi"));

        // "Cari Ekstre": running balance and marks against the server's rows
        sayfaAc(*f, f->sccariekstre, f->cxGrid5);
        auto b = baglanti();
        TServerMethods1Client c(b->DBXConnection());
        const pel::TableData sunucu = *c.CariEkstreVer(musteriNo);
        QVERIFY(sunucu.rowCount() > 5);
        QCOMPARE(f->EKSTRE.rowCount(), sunucu.rowCount());
        // Running balance in server order, adding BORC minus ALACAK for each row. For example,
        // rows of debit 100 and then credit 150 give 100 marked "B" and then -50 marked "A"; a
        // balance of exactly 0 gets a blank mark.
        double bakiye = 0;
        for (int r = 0; r < sunucu.rowCount(); ++r) {
            bakiye += deger(sunucu, r, "BORC").toDouble() - deger(sunucu, r, "ALACAK").toDouble();
            const QString isaret = bakiye > 0 ? QStringLiteral("B") : bakiye < 0 ? QStringLiteral("A") : QStringLiteral(" ");
            QCOMPARE(deger(f->EKSTRE.data(), r, "BAKIYE").toDouble(), bakiye);
            QCOMPARE(deger(f->EKSTRE.data(), r, "D").toString(), isaret);
            QCOMPARE(f->cxGrid5->cellText(r, f->cxGrid5->columnIndex(u"cxGridDBTableView4BAKIYE")),
                     pel::formatFloat(bakiye, kTutarBicimi));
        }
        // The running balance only holds in server order. The later `focusTableRow` calls also
        // rely on grid rows matching server rows one to one.
        QVERIFY(!f->cxGrid5->sortingAllowed());

        // Searches from the last row backwards, so it finds the latest matching row. An empty
        // description matches any row of that kind.
        const auto satirBul = [&](const QString& tur, const QString& aciklama) {
            for (int r = sunucu.rowCount() - 1; r >= 0; --r)
                if (deger(sunucu, r, "TURADI").toString() == tur &&
                    (aciklama.isEmpty() || deger(sunucu, r, "ACIKLAMA").toString() == aciklama))
                    return r;
            return -1;
        };

        // an invoice row opens "Evrak Ayrıntısı" with its lines
        const int faturaSatiri = satirBul(QStringLiteral("Satış Faturası"), {});
        QVERIFY(faturaSatiri >= 0);
        const qint32 faturaNo = deger(sunucu, faturaSatiri, "IDNO").toInt();
        // The dialog must show as many lines as `FaturaGetir` returns, and its grand total must
        // match KDVDAHIL of the first row of `FaturaAltGetir`.
        const int faturaSatirSayisi = c.FaturaGetir(musteriNo, faturaNo)->rowCount();
        const pel::TableData faturaAlt = *c.FaturaAltGetir(faturaNo);
        QVERIFY(faturaSatirSayisi > 0);
        int gosterilenSatir = -1;
        QString faturaBaslik, faturaGenel, evrakNo;
        dialogHandler = [&](QDialog& d) {
            auto* a = qobject_cast<Tayrinti_fatura*>(&d);
            if (!a)
                return 2;
            faturaBaslik = d.windowTitle();
            gosterilenSatir = a->cxGrid2->rowCount();
            faturaGenel = a->geneltoplaml->text();
            evrakNo = a->_evrakno->text();
            return 2;
        };
        QVERIFY(f->cxGrid5->focusTableRow(faturaSatiri));
        dialogs.clear();
        ciftTikla(f->cxGrid5);
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tayrinti_fatura")});
        QCOMPARE(faturaBaslik, QStringLiteral("Evrak Ayrıntısı"));
        QCOMPARE(gosterilenSatir, faturaSatirSayisi);
        QCOMPARE(faturaGenel, pel::formatFloat(deger(faturaAlt, 0, "KDVDAHIL").toDouble(), kTutarBicimi));
        QCOMPARE(evrakNo, deger(sunucu, faturaSatiri, "EVRAK").toString());

        // the opening balance opens nothing
        const int devir = satirBul(QStringLiteral("Devir"), {});
        QVERIFY(devir >= 0);
        QVERIFY(f->cxGrid5->focusTableRow(devir));
        dialogs.clear();
        f->H1->trigger();
        QVERIFY(dialogs.isEmpty());

        // a card collection: "Evrak Ayrıntı" and "PDF Al"
        const int kartSatiri = satirBul(QStringLiteral("Tahsilat"), QStringLiteral("Sanal POS ile kredi kartı tahsilatı"));
        QVERIFY(kartSatiri >= 0);
        const qint32 kartNo = deger(sunucu, kartSatiri, "IDNO").toInt();
        // The server's POS sequence number names the receipt. `SAnalPosPdfVer` reports the PDF
        // size through `boy`, which the saved file must match byte for byte.
        const qint32 posNo = c.SanalposSiranoVer(kartNo);
        QVERIFY(posNo > 0);
        qint64 boy = 0;
        c.SAnalPosPdfVer(posNo, boy);
        QVERIFY(boy > 0);
        QString tahsilatBaslik, dosya;
        bool pdfGorunur = false;
        int tahsilatSatiri = -1;
        // The dialog is shown so that `isVisible` reflects the button's real state. Clicking
        // `belgeyaz` is expected to write the file and ask the shell to open it, which `acilanlar`
        // records.
        dialogHandler = [&](QDialog& d) {
            auto* a = qobject_cast<Tayrinti_tahsilat*>(&d);
            if (!a)
                return 2;
            d.show();
            tahsilatBaslik = d.windowTitle();
            pdfGorunur = a->belgeyaz->isVisible();
            tahsilatSatiri = a->TAH.rowCount();
            dosya = a->MakbuzDosyasi();
            QTest::mouseClick(a->belgeyaz, Qt::LeftButton);
            return 2;
        };
        QVERIFY(f->cxGrid5->focusTableRow(kartSatiri));
        dialogs.clear();
        f->H1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tayrinti_tahsilat")});
        QCOMPARE(tahsilatBaslik, QStringLiteral("Evrak Ayrıntı"));
        QVERIFY(pdfGorunur);
        QCOMPARE(tahsilatSatiri, 1);
        QCOMPARE(dosya, belgeler.filePath(QStringLiteral("sanalposodeme%1.pdf").arg(posNo)));
        QCOMPARE(acilanlar, QStringList{dosya});
        QFile pdf(dosya);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray icerik = pdf.readAll();
        QCOMPARE(icerik.size(), boy);
        QVERIFY(icerik.startsWith("%PDF"));

        // a cash collection has no receipt
        const int nakitSatiri = satirBul(QStringLiteral("Tahsilat"), QStringLiteral("Tahsilat"));
        QVERIFY(nakitSatiri >= 0);
        QVERIFY(f->cxGrid5->focusTableRow(nakitSatiri));
        f->H1->trigger();
        QVERIFY(!pdfGorunur);
        QCOMPARE(tahsilatSatiri, 2);
    }

    void ordersMenuOpensBalancesAndAllOrders()
    {
        auto f = mainWindow(QStringLiteral("DEMO-TEMSILCI"));
        f->show();
        sayfaAc(*f, f->sonceki, f->cxGrid3);
        int satirlar = -1;
        bool kapatVar = false, eldeki = false, alinan = true, fiyat = true;
        // Reads the dialog's state while it is open: the row count, whether its close button is
        // shown, two column visibilities, and whether the price action is visible.
        dialogHandler = [&](QDialog& d) {
            if (auto* b = qobject_cast<Tbakiyesiparisler*>(&d)) {
                satirlar = b->bakiyesepet.rowCount();
                kapatVar = !b->Button1->isHidden();
                const auto gorunur = [b](const char* ad) {
                    return b->cxGrid2->isColumnVisible(
                        b->cxGrid2->columnIndex(QStringLiteral("cxGridDBTableView1") + QLatin1String(ad)));
                };
                eldeki = gorunur("ELDEKI");
                alinan = gorunur("ALINANSIPARIS");
                fiyat = b->F1->isVisible();
            }
            return 2;
        };
        dialogs.clear();
        f->SipariBakiyeleriniz1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tbakiyesiparisler")});
        auto b = baglanti();
        TServerMethods1Client c(b->DBXConnection());
        // The dialog must list as many rows as the server's `BakiyelerVer2` for the demo customer.
        QCOMPARE(satirlar, c.BakiyelerVer2(musteriNo)->rowCount());
        QVERIFY(kapatVar);
        QVERIFY(eldeki);  // kinds 1 and 2
        QVERIFY(!alinan); // only in the embedded window
        QVERIFY(!fiyat);  // kind 2 only
        dialogs.clear();
        // T1 must open the all-orders dialog; the handler closes it with 2 unread.
        f->T1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Ttumsiparisler")});
    }

    void balancesPageChangesReachTheServer()
    {
        auto f = mainWindow();
        f->show();
        sayfaAc(*f, f->sonceki, f->cxGrid3);
        f->sPageControl1->setActivePage(f->sTabbakiyeler);
        // A QPointer goes null when the embedded window is deleted, which is how leaving the page
        // is checked below. When embedded, the window hides its close button.
        QPointer<Tbakiyesiparisler> w = f->benimbakiyesiparisler;
        QVERIFY(w);
        QCOMPARE(w->parentWidget(), f->sTabbakiyeler);
        QVERIFY(w->Button1->isHidden());
        auto b = baglanti();
        TServerMethods1Client c(b->DBXConnection());
        // Reads the server's rows afresh on each call, so a change is seen only once it is stored.
        const auto sunucu = [&] { return *c.BakiyelerVer2(musteriNo); };
        QCOMPARE(w->bakiyesepet.rowCount(), sunucu().rowCount());

        // leaving the page discards the window; coming back loads a new one
        f->sPageControl1->setActivePage(f->sonceki);
        QVERIFY(!w);
        QVERIFY(!f->benimbakiyesiparisler);
        f->sPageControl1->setActivePage(f->sTabbakiyeler);
        w = f->benimbakiyesiparisler;
        QVERIFY(w);

        // quantity
        w->cxGrid2->setFocusedRow(0);
        const qint32 degisen = w->cxGrid2->keyValue().toInt();
        // Replaces the remaining quantity with 9 and confirms with Enter.
        dialogHandler = [&](QDialog& d) {
            auto* e = qobject_cast<Tbakiyedegistir*>(&d);
            if (!e)
                return 2;
            d.show();
            e->adet->selectAll();
            QTest::keyClicks(e->adet, QStringLiteral("9"));
            QTest::keyClick(e->adet, Qt::Key_Return);
            return d.result();
        };
        dialogs.clear();
        w->B2->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Bakiye Değiştirildi !"));
        // The changed row is found again by STOKHAR_NO, since its position may differ after
        // reloading.
        QVERIFY(w->bakiyesepet.locate(u"STOKHAR_NO", degisen));
        QCOMPARE(w->bakiyesepet.fieldValue(u"KALAN").toDouble(), 9.0);

        // delete
        const int once = w->bakiyesepet.rowCount();
        // Row 1 is deleted. Any confirmation whose text contains "stiyor musunuz" is answered Yes
        // by the modal hook.
        w->cxGrid2->setFocusedRow(1);
        const qint32 silinen = w->cxGrid2->keyValue().toInt();
        QVERIFY(silinen != degisen);
        w->B1->trigger();
        QCOMPARE(w->bakiyesepet.rowCount(), once - 1);
        QVERIFY(!w->bakiyesepet.locate(u"STOKHAR_NO", silinen));
        // The server must hold one row fewer, without the deleted row, and still keep the changed
        // quantity of 9.
        const pel::TableData son = sunucu();
        QCOMPARE(son.rowCount(), once - 1);
        bool degisenVar = false;
        for (int r = 0; r < son.rowCount(); ++r) {
            QVERIFY(deger(son, r, "STOKHAR_NO").toInt() != silinen);
            if (deger(son, r, "STOKHAR_NO").toInt() == degisen) {
                degisenVar = true;
                QCOMPARE(deger(son, r, "KALAN").toDouble(), 9.0);
            }
        }
        QVERIFY(degisenVar);
        QVERIFY(!w->F1->isVisible()); // kind 0 changes no prices
    }

    void representativeWithPriceRightsChangesAPrice()
    {
        // This representative has price rights, so the price action and all four extra columns
        // must be visible. QVERIFY2 names the missing column.
        auto f = mainWindow(QStringLiteral("DEMO-TEMSILCI2"));
        f->show();
        f->sPageControl1->setActivePage(f->sTabbakiyeler);
        Tbakiyesiparisler* w = f->benimbakiyesiparisler;
        QVERIFY(w);
        QVERIFY(w->F1->isVisible());
        for (const char* ad : {"ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"})
            QVERIFY2(w->cxGrid2->isColumnVisible(w->cxGrid2->columnIndex(QStringLiteral("cxGridDBTableView1") + QLatin1String(ad))), ad);
        QVERIFY(w->bakiyesepet.rowCount() > 0);
        w->cxGrid2->setFocusedRow(0);
        const qint32 satir = w->cxGrid2->keyValue().toInt();
        // Types "99,90" and discount 7. Under the Turkish locale set in `initTestCase`, the comma
        // makes this 99.9.
        dialogHandler = [&](QDialog& d) {
            auto* e = qobject_cast<Tfiyatdegistir*>(&d);
            if (!e)
                return 2;
            d.show();
            e->_fiyat->selectAll();
            QTest::keyClicks(e->_fiyat, QStringLiteral("99,90"));
            e->_iskonto->selectAll();
            QTest::keyClicks(e->_iskonto, QStringLiteral("7"));
            e->Button1->click();
            return d.result();
        };
        dialogs.clear();
        w->F1->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Fiyat Değiştirildi !"));
        auto b = baglanti();
        TServerMethods1Client c(b->DBXConnection());
        // The server row with the same STOKHAR_NO must carry the new price and the first discount
        // rate, and the page's own data must show the price as well.
        const pel::TableData son = *c.BakiyelerVer2(musteriNo);
        bool bulundu = false;
        for (int r = 0; r < son.rowCount(); ++r)
            if (deger(son, r, "STOKHAR_NO").toInt() == satir) {
                bulundu = true;
                QCOMPARE(deger(son, r, "BIRIMFIYAT").toDouble(), 99.9);
                QCOMPARE(deger(son, r, "INDIRIMORANI1").toDouble(), 7.0);
            }
        QVERIFY(bulundu);
        QVERIFY(w->bakiyesepet.locate(u"STOKHAR_NO", satir));
        QCOMPARE(w->bakiyesepet.fieldValue(u"BIRIMFIYAT").toDouble(), 99.9);
    }
};

QTEST_MAIN(TestHesapGecmisi)
#include "test_hesapgecmisi.moc"
