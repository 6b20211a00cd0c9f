// Screenshots of the login window, of the opening advertisement, of the
// main window after signing in as DEMO-MUSTERI with its banners and
// scrolling text, of the new-arrival, campaign and announcement pages, of
// the stock page wide and narrow, of the add-to-basket dialog of "FREN
// BALATASI ÖN", of the basket with a 100-piece line and its totals at 1366
// and 1100 pixels, of the Excel save dialog, of the order confirmation, of
// the previous orders, the statement and the balances pages with the order
// detail, invoice, collection and balances windows, of the quick order with
// found, ambiguous and unknown lines, and of the sales
// representative desk (the customer selection, the date picker, a report
// PDF, the reports window), against a reference server in this process.
//   pelmora-ekran OUTDIR

#include "app/anaform.h"
#include "documents/ayrintifatura.h"
#include "documents/ayrintisiparis.h"
#include "documents/ayrintitahsilat.h"
#include "documents/raporform.h"
#include "documents/tarihsec.h"
#include "media/acilisreklam.h"
#include "ordering/bakiyesiparisler.h"
#include "ordering/hizliliste.h"
#include "ordering/hizlisiparis.h"
#include "ordering/onaysip.h"
#include "ordering/stokayarinti.h"
#include "platform/grid/gridview.h"
#include "platform/grid/radiogroup.h"
#include "platform/grid/widgets.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "platform/translations.h"
#include "remote/baglanti.h"
#include "remote/proxim.h"
#include "salesrep/seccari.h"
#include "remote/sunucuayarlari.h"
#include "server/magaza.h"
#include "server/sunucu.h"
#include "signin/girisform.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Runs every capture in order and returns the exit code: 0 when every step succeeded, otherwise
// the code of the latest step that failed. 1 means the login reached no decision, 2 means a
// process end was requested, 3 the search, 4 the basket, 5 a window never exposed, 6 the ad, a
// grid or a PDF, 7 a page's loading picture, and 8 the quick-order check.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    pel::installQtTurkish();
    // The output folder comes from the first argument; without one the pictures go to the current
    // directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // Uses the Fusion style plus the bundled style sheet so the pictures do not follow the host's
    // native look; if the resource cannot be opened, the style sheet is simply skipped.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFile stil(QStringLiteral(":/stil/solvane.qss"));
    if (stil.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(stil.readAll()));

    // The temporary folder holds the configuration, the documents folder and the server's data
    // file, so the run never touches the real user folders; it is deleted when main returns.
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QDir().mkpath(dir.filePath(QStringLiteral("Belgeler")));
    qputenv("XDG_DOCUMENTS_DIR", dir.filePath(QStringLiteral("Belgeler")).toUtf8());
    qputenv("PELMORA_DEVICE_ID", "DEMO-MUSTERI");
    // The reference server runs inside this process on a fresh SQLite file with 2000 sample stock
    // items.
    pelsrv::SunucuAyarlari a;
    a.veriDosyasi = dir.filePath(QStringLiteral("demo.sqlite"));
    a.ornekStokAdedi = 2000;
    pelsrv::PelmoraSunucu sunucu(a);
    sunucu.baslat();

    // Every address the client uses (public and LAN server, web, external-address service,
    // download server) points at the local server; chopped(1) passes the web address without its
    // last character.
    TDagitimAyarlari d = VarsayilanDagitimAyarlari();
    d.GenelSunucu = QStringLiteral("127.0.0.1");
    d.LanSunucu = QStringLiteral("127.0.0.1");
    d.Port = sunucu.port();
    d.GenelWeb = sunucu.webAdres();
    d.LanWeb = sunucu.webAdres();
    d.OfisIp = QStringLiteral("192.0.2.1");
    d.DisIpServisi = sunucu.webAdres().chopped(1);
    d.IndirmeSunucusu = sunucu.webAdres().chopped(1);
    DagitimAyarlariniAyarla(d);

    int hata = 0;
    // Waits until the window is exposed, then 700 ms more so loading and animation can settle, and
    // saves the grab under the given file name in the output folder.
    const auto kaydet = [&](QWidget* w, const char* ad) {
        if (!QTest::qWaitForWindowExposed(w))
            hata = 5;
        QTest::qWait(700);
        w->grab().save(out + QLatin1Char('/') + QLatin1String(ad));
    };
    // Stands in for the user on every modal dialog: each known dialog class is shown, prepared and
    // captured, and the returned number becomes that dialog's result.
    pel::setModalHook([&](QDialog& dlg) {
        if (auto* r = qobject_cast<Tacilisreklam*>(&dlg)) {
            r->show();
            // The advertisement is captured only after it stops loading; a 30 s timeout sets code
            // 6 but still saves whatever is shown.
            if (!QTest::qWaitFor([r] { return !r->Yukleniyor(); }, 30000))
                hata = 6;
            kaydet(r, "reklam.png");
            return 2;
        }
        if (auto* s = qobject_cast<Tstokayarinti*>(&dlg)) {
            s->show();
            // Sets 100 pieces before the capture, and the result 1 lets that quantity go on to the
            // basket.
            s->adet->setValue(100);
            kaydet(s, "diyalog.png");
            return 1;
        }
        if (auto* fd = qobject_cast<QFileDialog*>(&dlg)) {
            fd->show();
            kaydet(fd, "excel_kaydet.png");
            // Rejected, so the Excel save writes no file.
            return int(QDialog::Rejected);
        }
        if (auto* o = qobject_cast<TONAYSIP*>(&dlg)) {
            o->show();
            // Picks the first shipping option and makes sure a real carrier (index 1 or later) is
            // chosen, so the captured form looks filled in.
            o->boxkargo->click(0);
            if (o->kargocombo->currentIndex() <= 0)
                o->kargocombo->setCurrentIndex(1);
            o->aciklamagir->setPlainText(QStringLiteral("Öğleden önce teslim lütfen."));
            kaydet(o, "onay.png");
            return 2;
        }
        // the account-history windows
        const std::pair<const char*, const char*> pencereler[] = {
            {"Tayrinti_siparis", "ayrinti_siparis.png"},
            {"Tayrinti_fatura", "ayrinti_fatura.png"},
            {"Tayrinti_tahsilat", "ayrinti_tahsilat.png"},
            {"Tbakiyesiparisler", "bakiye_siparisler.png"},
        };
        // These windows are matched by their meta-object class name; each one is shown, saved
        // under its own file name and answered with 2.
        for (const auto& [sinif, dosya] : pencereler)
            if (qstrcmp(dlg.metaObject()->className(), sinif) == 0) {
                dlg.show();
                kaydet(&dlg, dosya);
                return 2;
            }
        if (auto* h = qobject_cast<Thizlisiparis*>(&dlg)) {
            h->resize(1200, 640);
            h->show();
            // The spy is created before the click so a KontrolBitti emitted during the click is
            // not missed.
            QSignalSpy bitti(h, &Thizlisiparis::KontrolBitti);
            h->KontrolTus->click();
            if (!bitti.wait(30000))
                hata = 8;
            // Focuses each ambiguous line in turn; the last one stays focused, so the picture
            // shows a multiple-match row selected.
            for (int i = 0; i < int(h->Satirlar().size()); ++i)
                if (h->Satirlar()[size_t(i)].sonuc == Thizlisiparis::Sonuc::BirdenFazla)
                    h->cxGrid1->focusTableRow(i);
            kaydet(h, "hizli_siparis.png");
            return 2;
        }
        if (auto* t = qobject_cast<Ttarihsec*>(&dlg)) {
            t->show();
            kaydet(t, "tarih_sec.png");
            // Confirming the date picker lets the customer summary go on and produce its PDF.
            return 1;
        }
        auto* g = qobject_cast<Tgirisform*>(&dlg);
        // Any other dialog, such as a message box, is answered with 1.
        if (!g)
            return 1; // messages: OK
        g->show();
        if (!QTest::qWaitForWindowExposed(g))
            hata = 5;
        QTest::qWait(300);
        // The empty form is saved before the name and password are typed.
        g->grab().save(out + QStringLiteral("/giris.png"));
        g->adi->setText(QStringLiteral("MUSTERI"));
        g->sifre->setText(QStringLiteral("1234"));
        QSignalSpy bitti(g, &Tgirisform::GirisBitti);
        g->Button1Click();
        if (!bitti.wait(30000))
            hata = 1;
        // The login's own result decides whether the main window goes on.
        return g->result();
    });
    // A requested process end only sets code 2, so the capture run keeps going.
    pel::setEndProcessHook([&](int) { hata = 2; });

    // Constructing the main window runs the login through the hook above; the start-up batch is
    // then awaited for up to 10 s without checking the outcome.
    TForm1 ana;
    ana.resize(1366, 768);
    ana.show();
    if (!QTest::qWaitForWindowExposed(&ana))
        hata = 5;
    QSignalSpy acilis(&ana, &TForm1::AcilisBitti);
    acilis.wait(10000);
    QTest::qWait(500);
    ana.grab().save(out + QStringLiteral("/anaform.png"));

    // the new-arrival, campaign and announcement pages
    const auto sayfa = [&](QWidget* p, QWidget* gif, const char* ad) {
        ana.sPageControl1->setActivePage(p);
        if (!QTest::qWaitFor([&] { return gif->isHidden(); }, 30000))
            hata = 7;
        kaydet(&ana, ad);
    };
    sayfa(ana.syeniler, ana.gifyeniler, "yeniler.png");
    sayfa(ana.skampanyali, ana.gifkampanyali, "kampanyali.png");
    sayfa(ana.sTabSheetduyuru, ana.gifduyuru, "duyurular.png");

    // stock page, wide then narrow
    ana.araedit->setText(QStringLiteral("FREN"));
    ana.SpeedButton2Click();
    // The search box is disabled while a search runs, so its re-enabling marks the end of the
    // search.
    if (!QTest::qWaitFor([&] { return ana.araedit->isEnabled(); }, 30000))
        hata = 3;
    ana.StokSutunAyarla();
    kaydet(&ana, "stok_genis.png");
    // Each narrow capture is followed by a return to 1366 pixels, so later pictures keep the wide
    // layout.
    ana.resize(1100, 768);
    QTest::qWait(300);
    kaydet(&ana, "stok_dar.png");
    ana.resize(1366, 768);
    QTest::qWait(300);

    // the dialog from a double click on "FREN BALATASI ÖN" (with a picture
    // when one has it), 100 pieces; then the basket with every line ticked
    int secilen = -1;
    // Takes the first "FREN BALATASI ÖN" row, but moves to, and stops at, one whose RESIM is 1;
    // with no match at all, row 0 is used.
    for (int v = 0; v < ana.cxGrid1->rowCount(); ++v) {
        ana.cxGrid1->setFocusedRow(v);
        if (!ana.stok.locate(u"STOK_STOKNO", ana.cxGrid1->keyValue()) ||
            ana.stok.fieldValue(u"ADI").toString() != QStringLiteral("FREN BALATASI ÖN"))
            continue;
        if (secilen < 0)
            secilen = v;
        if (ana.stok.fieldValue(u"RESIM").toInt() == 1) {
            secilen = v;
            break;
        }
    }
    ana.cxGrid1->setFocusedRow(std::max(0, secilen));
    // The double click opens the add-to-basket dialog, which the hook fills with 100 pieces.
    ana.cxGrid1DBTableView1DblClick();
    ana.sPageControl1->setActivePage(ana.ssepet);
    if (!QTest::qWaitFor([&] { return ana.cxGrid2->isEnabled() && ana.gifsepet->isHidden(); }, 30000))
        hata = 4;
    ana.Button4Click();
    kaydet(&ana, "sepet.png");
    ana.resize(1100, 768);
    QTest::qWait(300);
    kaydet(&ana, "sepet_dar.png");
    ana.resize(1366, 768);
    QTest::qWait(300);
    ana.Button2Click(); // "Excel Kaydet": the save dialog
    ana.Button1Click();

    // the quick order: found codes in several forms, one repeated, one code
    // two items share, one unknown
    {
        // Gives stock items 1990 and 1991 the same OEM code and searchable text, so "9911 222 333"
        // matches two items.
        QSqlDatabase db = sunucu.magaza().db();
        for (int no : {1990, 1991}) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("UPDATE stoklar SET oem4 = '9911 222 333', katla = katla || ' 9911 222 333' "
                                  "WHERE stokno = %1").arg(no));
            q.exec(QStringLiteral("UPDATE stokara SET katla = katla || ' 9911 222 333' WHERE stokno = %1").arg(no));
        }
        QStringList satirlar;
        // Each of the first five stock rows gives one code from a different field, lowercased and
        // paired with quantity row+1; for example, row 0 gives its barcode with 1 and row 4 gives
        // its barcode with 5.
        const char* alanlar[] = {"BARKOD", "OEM1", "FINISHKOD", "URETICIKODU", "BARKOD"};
        for (int r = 0; r < 5 && r < ana.stok.rowCount(); ++r) {
            ana.stok.setCurrentRow(r);
            satirlar << ana.stok.fieldValue(QString::fromLatin1(alanlar[r])).toString().toLower() +
                            QStringLiteral("\t") + QString::number(r + 1);
        }
        // Adds the shared code with 2, an unknown code with 3, and the first line again as the
        // repeat.
        satirlar << QStringLiteral("9911 222 333\t2") << QStringLiteral("YOKBOYLEKOD\t3") << satirlar.first();
        ana.HizliSiparisAc(HizliListeOku(satirlar.join(u'\n')));
    }

    // account history: the pages and the windows they open
    const auto yuklendi = [&](pel::GridView* grid) {
        if (!QTest::qWaitFor([&] { return grid->isEnabled() && grid->isAttached(); }, 30000))
            hata = 6;
    };
    ana.sPageControl1->setActivePage(ana.sonceki);
    yuklendi(ana.cxGrid3);
    ana.cxGrid3->setFocusedRow(0);
    kaydet(&ana, "onceki.png");
    ana.S1Click();
    ana.BakiyeSiparisleriAc();
    ana.sPageControl1->setActivePage(ana.sccariekstre);
    yuklendi(ana.cxGrid5);
    const int tur = ana.EKSTRE.fieldIndex(u"TURADI");
    const int aciklama = ana.EKSTRE.fieldIndex(u"ACIKLAMA");
    int fatura = -1, kart = -1;
    // The last invoice row and the last "Sanal POS" row win, so each window below opens on one row
    // of each kind.
    for (int r = 0; r < ana.EKSTRE.rowCount(); ++r) {
        if (ana.EKSTRE.value(r, tur).toString().contains(u"Fatura"))
            fatura = r;
        if (ana.EKSTRE.value(r, aciklama).toString().startsWith(u"Sanal POS"))
            kart = r;
    }
    ana.cxGrid5->focusTableRow(fatura);
    kaydet(&ana, "ekstre.png");
    // Opens the detail window for the focused row, once for the invoice row and once for the card
    // collection row; the hook captures each.
    ana.H1Click();
    ana.cxGrid5->focusTableRow(kart);
    ana.H1Click();
    ana.sPageControl1->setActivePage(ana.sTabbakiyeler);
    kaydet(&ana, "bakiyeler.png");
    // the sales representative desk
    {
        TBaglanti bag;
        bag.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        bag.SetParam(u"Port", QString::number(sunucu.port()));
        TSonucBilgisi temsilci;
        // The representative's own identity record is fetched over a separate connection; temsilci
        // stays empty if BuyukGetir returns null.
        bag.SetKimlikBilgisi(QStringLiteral("TEMSILCI"), QStringLiteral("1234"));
        {
            TKapatici kapat(bag);
            bag.Open();
            TServerMethods1Client c(bag.DBXConnection());
            if (const TSonucBilgisi* k = c.BuyukGetir(QStringLiteral("DEMO-TEMSILCI")))
                temsilci.Kopyala(*k);
        }
        QString pdfAdi;
        // Instead of opening a generated file, copies it into the output folder under the name set
        // in pdfAdi just before each trigger, replacing any earlier copy.
        pel::setShellOpenHook([&](const QString& dosya, const QString&) {
            QFile::remove(out + pdfAdi);
            return QFile::copy(dosya, out + pdfAdi);
        });
        Tseccari f(&ana);
        f.bag = &bag;
        f.bilgim = &temsilci;
        f.SepetSayisiYaz();
        f.TusSonuclari();
        f.show();
        f.sBitBtn2Click();
        f.cxGrid1->setFocusedRow(1);
        kaydet(&f, "cari_secimi.png");
        pdfAdi = QStringLiteral("/cari_ozeti.pdf");
        f.C1->trigger(); // the date picker, then the customer's summary as PDF
        pdfAdi = QStringLiteral("/alacak_vadeleri.pdf");
        f.CariTopluAlacakVadeleri1->trigger();
        // Both reports must have reached the output folder, otherwise code 6.
        for (const char* pdf : {"/cari_ozeti.pdf", "/alacak_vadeleri.pdf"})
            if (!QFile::exists(out + QLatin1String(pdf)))
                hata = 6;
        f.hide();

        TSonucBilgisi temsilci2;
        // The reports window runs as the second representative, on its own cloned connection.
        bag.SetKimlikBilgisi(QStringLiteral("TEMSILCI2"), QStringLiteral("1234"));
        {
            TKapatici kapat(bag);
            bag.Open();
            TServerMethods1Client c(bag.DBXConnection());
            if (const TSonucBilgisi* k = c.BuyukGetir(QStringLiteral("DEMO-TEMSILCI2")))
                temsilci2.Kopyala(*k);
        }
        Traporform r(&ana);
        r.bag = bag.CloneConnection();
        r.sbilgi = &temsilci2;
        r.resize(1366, 768);
        r.show();
        // Starts the report period 90 days back, so the report covers recent demo data.
        r.tarih1->setDate(QDate::currentDate().addDays(-90));
        r.Button1Click();
        kaydet(&r, "raporlar.png");
    }
    // Stops the server before returning, while the temporary folder still exists.
    sunucu.durdur();
    return hata;
}
