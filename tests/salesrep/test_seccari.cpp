// The sales representative desk against the reference server in this
// process: signing in as a representative, the customer selection with its
// counters, card and reports, and "Başka Cari Seç" in the main window.

#include "app/anaform.h"
#include "app/pencereacicilari.h"
#include "documents/tarihsec.h"
#include "ordering/bakiyesiparisler.h"
#include "ordering/fiyatdegistir.h"
#include "ordering/stokayarinti.h"
#include "platform/grid/widgets.h"
#include "platform/datetime.h"
#include "platform/grid/gridview.h"
#include "platform/numberformat.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/proxim.h"
#include "remote/sunucuayarlari.h"
#include "remote/utils.h"
#include "salesrep/seccari.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"
#include "support/keys.h"

#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <set>

namespace {

// Runs pdftotext with "-" as the output, so the text arrives on standard output as UTF-8. It
// returns an empty string if the tool does not finish within 30 seconds or exits non-zero, and
// callers treat that as a failure.
QString pdfMetni(const QString& dosya)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), dosya,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The server, the temporary config and documents directories, and the lists filled by the hooks
// live for the whole run. initTestCase installs the hooks, and init clears the lists and the
// answer before each test.
class TestSecCari : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    QTemporaryDir config;
    QTemporaryDir belgeler;
    QStringList acilanlar;      // shell opens
    QList<int> bitisler;        // process ends
    QStringList diyaloglar;     // class names of the dialogs shown
    // Answers each modal dialog with its result code; while it is empty, the hook answers 2.
    std::function<int(QDialog&)> yanit;

    // Points every server and web address at the in-process server. The external IP service and
    // the download server use the web address without its last character.
    TDagitimAyarlari ayarlar()
    {
        TDagitimAyarlari a = VarsayilanDagitimAyarlari();
        a.GenelSunucu = QStringLiteral("127.0.0.1");
        a.LanSunucu = QStringLiteral("127.0.0.1");
        a.Port = server->sunucu().port();
        a.GenelWeb = server->sunucu().webAdres();
        a.LanWeb = server->sunucu().webAdres();
        a.OfisIp = QStringLiteral("10.9.9.9");
        a.DisIpServisi = server->sunucu().webAdres().chopped(1);
        a.IndirmeSunucusu = server->sunucu().webAdres().chopped(1);
        return a;
    }

    // Queries the server's store directly, bypassing the client, and returns the first column of
    // the first row, or -1 when there is no row.
    qint64 sayi(const QString& sql)
    {
        pelsrv::Sorgu s(server->magaza(), sql);
        s.calistir();
        return s.sonraki() ? s.tamsayi(0) : -1;
    }
    // Same as sayi but returns text, and a null QString when there is no row.
    QString metin(const QString& sql)
    {
        pelsrv::Sorgu s(server->magaza(), sql);
        s.calistir();
        return s.sonraki() ? s.metin(0) : QString();
    }

    // A selection window for a demo workstation, on its own connection.
    struct Masa {
        TBaglanti bag;
        TSonucBilgisi bilgi;
        std::unique_ptr<Tseccari> f;
    };
    // Fetches an identity for the device, opens a session on the Masa's own connection, and points
    // the form's bag and bilgim at the Masa members before filling the counters. f is declared
    // last, so it is destroyed before the members it points to.
    std::unique_ptr<Masa> masa(const QString& cihaz)
    {
        auto m = std::make_unique<Masa>();
        auto c = server->istemci();
        m->bilgi = test::kimlikAl(*c, cihaz);
        m->bag.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        m->bag.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(m->bag, cihaz);
        m->f = std::make_unique<Tseccari>(nullptr);
        m->f->bag = &m->bag;
        m->f->bilgim = &m->bilgi;
        m->f->SepetSayisiYaz();
        m->f->TusSonuclari();
        m->f->show();
        return m;
    }

    // Return starts the search, so the box is cleared first to avoid appending to the previous
    // text.
    static void ara(Tseccari& f, const QString& metin)
    {
        f.NEdit1->clear();
        typeText(f.NEdit1, metin);
        QTest::keyClick(f.NEdit1, Qt::Key_Return);
    }

    // Searches one customer code in the selection and presses "Seç".
    static void sec(Tseccari& f, const QString& kod)
    {
        f.show();
        ara(f, kod);
        // Exactly one hit is required, and the code label must show that row before Seç is
        // pressed.
        QCOMPARE(f.cxGrid1->rowCount(), 1);
        QCOMPARE(f.carikod->text(), kod);
        QTest::mouseClick(f.Button1, Qt::LeftButton);
    }

    // Signs in through the login window with the given answer of the selection.
    std::unique_ptr<TForm1> girisYap(const QString& cihaz, const QString& ad,
                                     std::function<int(Tseccari&)> secim)
    {
        // The device id is set before TForm1 is built. The answer fills the login with password
        // 1234, clicks, and waits up to 30 s for GirisBitti; it returns 0 on timeout and 2 for
        // unexpected dialogs.
        qputenv("PELMORA_DEVICE_ID", cihaz.toUtf8());
        yanit = [this, ad, secim](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->adi->setText(ad);
                g->sifre->setText(QStringLiteral("1234"));
                QSignalSpy bitti(g, &Tgirisform::GirisBitti);
                g->Button1Click();
                if (!bitti.wait(30000))
                    return 0;
                return g->result();
            }
            if (auto* s = qobject_cast<Tseccari*>(&d))
                return secim(*s);
            return 2;
        };
        // The dialogs are answered while TForm1 is constructed, since callers check them right
        // after this returns.
        return std::make_unique<TForm1>();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Settings and documents go to the temporary directories, so reports are written into
        // belgeler.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", belgeler.path().toUtf8());
        server = std::make_unique<test::TestSunucusu>();
        DagitimAyarlariniAyarla(ayarlar());
        // An empty waiting hook lets connection retries go on without sleeping.
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
        Tgirisform::SetDisIpBekleme(std::chrono::milliseconds(10));
        PencereAcicilariniKaydet();
        // Every modal dialog is recorded by class name before it is answered.
        pel::setModalHook([this](QDialog& d) {
            diyaloglar << QString::fromLatin1(d.metaObject()->className());
            return yanit ? yanit(d) : 2;
        });
        // Records the opened path and reports success without opening anything.
        pel::setShellOpenHook([this](const QString& t, const QString&) {
            acilanlar << t;
            return true;
        });
        // Records the exit code; the tests expect pel::ProcessEnded to carry it out.
        pel::setEndProcessHook([this](int c) { bitisler << c; });
    }
    void init()
    {
        acilanlar.clear();
        bitisler.clear();
        diyaloglar.clear();
        yanit = {};
    }
    // The hooks are removed before the server goes, so nothing reaches a destroyed test object.
    void cleanupTestCase()
    {
        pel::setModalHook({});
        pel::setShellOpenHook({});
        pel::setEndProcessHook({});
        SetBaglantiBeklemeKancasi({});
        Tgirisform::SetCariSecimAcici({});
        TForm1::SetRaporAcici({});
        server.reset();
    }

    // Sign in as DEMO-TEMSILCI: the counters, a search and its card, "Seç";
    // the main window works for that customer; "Başka Cari Seç" picks another.
    void representativeSignsInAndWorksForCustomers()
    {
        // The customers of seller 1, the scope of DEMO-TEMSILCI.
        const QString kapsam = QStringLiteral("carino IN (SELECT carino FROM cariler WHERE saticino = 1)");
        const QString ilk = QStringLiteral("120.01.061");    // no basket
        const QString ikinci = QStringLiteral("120.01.063"); // a basket
        QStringList sayaclar;
        QString sepetSayaci;
        QString kartAdi, kartIlce;
        bool kartGorunur = false;
        // The counters are read before the pick and the card after it, both inside the selection
        // dialog.
        auto f = girisYap(QStringLiteral("DEMO-TEMSILCI"), QStringLiteral("TEMSILCI"), [&](Tseccari& s) {
            sepetSayaci = s.sepettus->text();
            for (QToolButton* b : {s.alinditus, s.onaylanditus, s.goruldutus, s.parcalihazirlandi,
                                   s.hazirlanditus, s.sevktus})
                sayaclar << b->text();
            kartGorunur = !s.GroupBox1->isHidden();
            sec(s, ilk);
            kartAdi = s.cariadi->text();
            kartIlce = s.ilce->text();
            return s.result();
        });
        // Only the login and one selection may appear, in this order.
        QCOMPARE(diyaloglar, (QStringList{"Tgirisform", "Tseccari"}));
        QVERIFY(bitisler.isEmpty());
        QVERIFY(!kartGorunur); // hidden until a row is focused
        QStringList beklenen;
        // The six buttons map to order states 2 to 7 in order. Each counter must equal the number
        // of orders in that state among seller 1's customers.
        for (int d = 2; d <= 7; ++d)
            beklenen << QString::number(sayi(QStringLiteral("SELECT COUNT(*) FROM siparisler WHERE durum = %1 AND %2")
                                                 .arg(d)
                                                 .arg(kapsam)));
        QCOMPARE(sayaclar, beklenen);
        for (const QString& s : sayaclar)
            QVERIFY2(s.toInt() > 0, "every state has orders");
        // The basket counter counts customers with basket rows, not the basket rows themselves.
        QCOMPARE(sepetSayaci, QString::number(sayi(QStringLiteral("SELECT COUNT(DISTINCT carino) FROM sepet WHERE ") + kapsam)));

        const QString ad = metin(QStringLiteral("SELECT cariadi FROM cariler WHERE carino = 61"));
        QCOMPARE(kartAdi, ad);
        QCOMPARE(kartIlce, metin(QStringLiteral("SELECT ilce || '/' || il FROM cariler WHERE carino = 61")));
        // The pick is stored in the main window's sbilgi: code 120.01.061 is customer 61.
        QCOMPARE(f->sbilgi.CARINO(), 61);
        QCOMPARE(f->sbilgi.carikod(), ilk);
        QCOMPARE(f->sbilgi.CariAdi(), ad);
        QVERIFY(f->musteritus->isVisible() || !f->musteritus->isHidden());
        QVERIFY(f->R1->isVisible());

        // a search shows this customer's net prices
        f->show();
        f->araedit->clear();
        typeText(f->araedit, QStringLiteral("FREN"));
        QTest::keyClick(f->araedit, Qt::Key_Return);
        // Waits up to 20 s for the search to finish and re-enable the box.
        QTRY_VERIFY_WITH_TIMEOUT(f->araedit->isEnabled() && f->stok.rowCount() > 0, 20000);
        const double ind1 = metin(QStringLiteral("SELECT ind1 FROM cariler WHERE carino = 61")).toDouble();
        const int ci = f->stok.fieldIndex(u"IND1");
        for (int r = 0; r < f->stok.rowCount(); ++r)
            QCOMPARE(f->stok.value(r, ci).toDouble(), ind1);

        // an item added goes into this customer's basket on the server
        QCOMPARE(sayi(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 61")), 0);
        f->cxGrid1->setFocusedRow(0);
        const qint32 stokno = f->cxGrid1->keyValue().toInt();
        // Only the stock quantity dialog is accepted, with 1.
        yanit = [](QDialog& d) { return qobject_cast<Tstokayarinti*>(&d) ? 1 : 2; };
        QTableView* v = f->cxGrid1->tableView();
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->currentIndex()).center());
        // The basket row reaches the server asynchronously, so the count is polled.
        QTRY_COMPARE_WITH_TIMEOUT(sayi(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 61 AND stokno = %1").arg(stokno)),
                                  qint64(1), 20000);

        // "Başka Cari Seç": another customer; the basket page shows its basket
        yanit = [&](QDialog& d) {
            if (auto* s = qobject_cast<Tseccari*>(&d)) {
                sec(*s, ikinci);
                return s->result();
            }
            return 2;
        };
        // musteritus reopens the selection, which picks customer 63.
        QTest::mouseClick(f->musteritus, Qt::LeftButton);
        QCOMPARE(f->sbilgi.CARINO(), 63);
        QCOMPARE(f->cariadilbl->text(), metin(QStringLiteral("SELECT cariadi FROM cariler WHERE carino = 63")));
        // After the switch the stock list is empty and its page is active again.
        QCOMPARE(f->stok.rowCount(), 0);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("0=Stok Listesi"));
        QCOMPARE(f->sPageControl1->activePage(), f->sstoklistesi);
        std::set<qint64> sunucuda;
        {
            pelsrv::Sorgu s(server->magaza(), QStringLiteral("SELECT sirano FROM sepet WHERE carino = 63"));
            s.calistir();
            while (s.sonraki())
                sunucuda.insert(s.tamsayi(0));
        }
        QVERIFY(!sunucuda.empty());
        f->sPageControl1->setActivePage(f->ssepet);
        // Waits for the basket page to finish loading: grid enabled, loading animation hidden, and
        // row count equal to the server's.
        QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid2->isEnabled() && f->gifsepet->isHidden() &&
                                     f->sepet.rowCount() == int(sunucuda.size()),
                                 20000);
        std::set<qint64> sayfada;
        const int si = f->sepet.fieldIndex(u"SIRANO");
        for (int r = 0; r < f->sepet.rowCount(); ++r)
            sayfada.insert(f->sepet.value(r, si).toLongLong());
        // Compared as sets, so row order does not matter.
        QVERIFY(sayfada == sunucuda);
    }

    // At sign-in anything but a pick ends the program: "Vazgeç" at once, the
    // close box through the login.
    void cancelAtSignInEndsTheProgram_data()
    {
        // true presses Vazgeç inside the selection; false returns 2, as a closed dialog would.
        QTest::addColumn<bool>("vazgec");
        QTest::newRow("Vazgeç") << true;
        QTest::newRow("closed") << false;
    }
    void cancelAtSignInEndsTheProgram()
    {
        QFETCH(bool, vazgec);
        auto c = server->istemci();
        TSonucBilgisi bilgi = test::kimlikAl(*c, QStringLiteral("DEMO-TEMSILCI"));
        TBaglanti bag;
        bag.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        bag.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(bag, bilgi.BILGISAYARID());
        Tgirisform g;
        g.bagim = &bag;
        g.Bilgim = &bilgi;
        const qint32 onceki = bilgi.CARINO();
        int secimde = -2; // the end seen inside the selection
        // Records the code of the end seen inside the selection, then rethrows so it leaves
        // CariSecimAc.
        yanit = [&](QDialog& d) {
            auto* s = qobject_cast<Tseccari*>(&d);
            if (s && vazgec) {
                try {
                    s->Button2Click();
                } catch (const pel::ProcessEnded& e) {
                    secimde = e.code;
                    throw;
                }
            }
            return 2;
        };
        bool bitti = false;
        try {
            g.CariSecimAc();
        } catch (const pel::ProcessEnded& e) {
            // Only an end with code 0 counts.
            bitti = e.code == 0;
        }
        QVERIFY(bitti);
        // In the closed case the end comes after the dialog returns, so secimde stays -2.
        QCOMPARE(secimde, vazgec ? 0 : -2);
        QCOMPARE(bitisler, QList<int>{0});
        QCOMPARE(diyaloglar, QStringList{"Tseccari"});
        // Cancelling must not change the identity's customer.
        QCOMPARE(bilgi.CARINO(), onceki);
    }

    void pickNeedsPositiveCustomerNumber()
    {
        auto m = masa(QStringLiteral("DEMO-TEMSILCI"));
        // With no row, Seç must leave the result 0 and the customer number 5 untouched.
        m->bilgi.SetCARINO(5);
        QTest::mouseClick(m->f->Button1, Qt::LeftButton); // no row
        QCOMPARE(m->f->result(), 0);
        QCOMPARE(m->bilgi.CARINO(), 5);
        QVERIFY(m->f->GroupBox1->isHidden());
    }

    // The search folds ı to i and lists every customer of the user for an empty box.
    void searchAndStateListings()
    {
        auto m = masa(QStringLiteral("DEMO-TEMSILCI"));
        // With an empty box the search lists all of seller 1's customers, at least 30, and the
        // footer shows their count.
        QTest::mouseClick(m->f->sBitBtn2, Qt::LeftButton);
        QCOMPARE(m->f->CARILER.rowCount(),
                 int(sayi(QStringLiteral("SELECT COUNT(*) FROM cariler WHERE saticino = 1"))));
        QVERIFY(m->f->CARILER.rowCount() >= 30);
        QCOMPARE(m->f->cxGrid1->footerText(m->f->cxGrid1->columnIndex(u"CARIKOD")),
                 QString::number(m->f->CARILER.rowCount()));
        QVERIFY(!m->f->cxGrid1->isColumnVisible(m->f->cxGrid1->columnIndex(u"CARINO")));
        QCOMPARE(m->f->cxGrid1->column(m->f->cxGrid1->columnIndex(u"CARIADI")).headerText(),
                 QStringLiteral("CARIADI"));
        // Only the lowercase dotless ı is folded to i; uppercase letters stay as they are.
        QCOMPARE(Tseccari::IHarfiDuzelt(QStringLiteral("ılık IŞIK")), QStringLiteral("ilik IŞIK"));
        // Button 1 lists the customers with a basket, and buttons 2 to 7 those with orders in that
        // state; each listing shows the card.
        for (int d = 1; d <= 7; ++d) {
            QToolButton* b[] = {m->f->sepettus, m->f->alinditus, m->f->onaylanditus, m->f->goruldutus,
                                m->f->parcalihazirlandi, m->f->hazirlanditus, m->f->sevktus};
            QTest::mouseClick(b[d - 1], Qt::LeftButton);
            const QString kosul = d == 1 ? QStringLiteral("c.carino IN (SELECT carino FROM sepet)")
                                         : QStringLiteral("c.carino IN (SELECT carino FROM siparisler WHERE durum = %1)").arg(d);
            const qint64 beklenen = sayi(QStringLiteral("SELECT COUNT(*) FROM cariler c WHERE saticino = 1 AND ") + kosul);
            QVERIFY2(beklenen > 0, qPrintable(QString::number(d)));
            QCOMPARE(qint64(m->f->CARILER.rowCount()), beklenen);
            QVERIFY(!m->f->GroupBox1->isHidden());
        }
    }

    void cardJoinsWithEmptyParts_data()
    {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("ilce");
        QTest::addColumn<QString>("adres2");
        // District and city are joined with '/' even when either part is empty, so both missing
        // gives "/".
        QTest::newRow("district and city") << "120.01.062" << "İLKADIM/SAMSUN" << "";
        QTest::newRow("no district") << "120.01.065" << "/ADANA" << "";
        QTest::newRow("neither") << "120.01.063" << "/" << "";
        QTest::newRow("second address line") << "120.01.064" << "BORNOVA/İZMİR" << "SANAYİ BÖLGESİ";
    }
    void cardJoinsWithEmptyParts()
    {
        QFETCH(QString, kod);
        QFETCH(QString, ilce);
        QFETCH(QString, adres2);
        auto m = masa(QStringLiteral("DEMO-TEMSILCI2"));
        ara(*m->f, kod);
        QCOMPARE(m->f->cxGrid1->rowCount(), 1);
        QVERIFY(!m->f->GroupBox1->isHidden());
        QCOMPARE(m->f->ilce->text(), ilce);
        QCOMPARE(m->f->adres2->text(), adres2);
        const QString no = kod.right(2);
        QCOMPARE(m->f->vergi->text(),
                 metin(QStringLiteral("SELECT vergidairesi || '/' || vergino FROM cariler WHERE carikod = '%1'").arg(kod)));
        // Debits minus credits, which must be positive here, is shown with two decimals and "
        // Borç".
        const double b = metin(QStringLiteral("SELECT COALESCE(SUM(borc) - SUM(alacak), 0) FROM ekstre e JOIN cariler c "
                                              "ON c.carino = e.carino WHERE c.carikod = '%1'").arg(kod)).toDouble();
        QVERIFY(b > 0);
        QCOMPARE(m->f->bakiye->text(), pel::formatFloat(IkiHaneYuvarla(b), QStringLiteral("#,###,##0.00")) +
                                           QStringLiteral(" Borç"));
        Q_UNUSED(no)
    }

    // The three reports: file names, seller texts, the PDF's contents.
    void reports_data()
    {
        QTest::addColumn<QString>("cihaz");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("secili");  // CARINO in the identity record
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QString>("satici");
        QTest::addColumn<int>("cari");    // whose name the report shows; 0: the greatest receivable
        QTest::addColumn<bool>("aralik");
        // the focused row is always customer 61 (AHMET YILMAZ's)
        QTest::newRow("summary, kind 1") << "DEMO-TEMSILCI" << "C1" << 0 << "rapor67.pdf" << "AHMET YILMAZ" << 61 << false;
        QTest::newRow("receivables, kind 1") << "DEMO-TEMSILCI" << "CariTopluAlacakVadeleri1" << 0 << "rapor6.pdf"
                                             << "TEMSILCI" << 0 << false;
        QTest::newRow("receivables, kind 2") << "DEMO-TEMSILCI2" << "CariTopluAlacakVadeleri1" << 0 << "rapor6.pdf"
                                             << "." << 0 << false;
        QTest::newRow("buy/sell, kind 2") << "DEMO-TEMSILCI2" << "CariAlSatTablosuSatcl1" << 62 << "rapor69.pdf"
                                          << "AHMET YILMAZ" << 62 << true;
    }
    void reports()
    {
        QFETCH(QString, cihaz);
        QFETCH(QString, menu);
        QFETCH(int, secili);
        QFETCH(QString, dosya);
        QFETCH(QString, satici);
        QFETCH(int, cari);
        QFETCH(bool, aralik);
        // An older file is written at the target path first, so the %PDF- check shows the report
        // replaced it.
        auto m = masa(cihaz);
        m->bilgi.SetCARINO(secili);
        const QString yol = belgeler.filePath(dosya);
        QFile eski(yol);
        QVERIFY(eski.open(QIODevice::WriteOnly));
        eski.write("eski");
        eski.close();
        ara(*m->f, QStringLiteral("120.01.061"));
        QCOMPARE(m->f->cxGrid1->rowCount(), 1);
        bool ikinciGizli = false;
        // A range report starts 120 days back and ends today; single-date reports hide the second
        // picker.
        const QDate gun = aralik ? QDate::currentDate().addDays(-120) : QDate::currentDate();
        yanit = [&](QDialog& d) {
            auto* t = qobject_cast<Ttarihsec*>(&d);
            if (!t)
                return 2;
            d.show();
            ikinciGizli = t->DateTimePicker2->isHidden() && t->Label2->isHidden();
            t->DateTimePicker1->setDate(gun);
            QTest::mouseClick(t->Button1, Qt::LeftButton);
            return d.result();
        };
        // The report is started through the menu action, found by object name.
        m->f->findChild<QAction*>(menu)->trigger();
        QCOMPARE(diyaloglar, QStringList{"Ttarihsec"});
        QCOMPARE(ikinciGizli, !aralik);
        // The shell opens exactly one file: the report's absolute path.
        QCOMPARE(acilanlar, QStringList{QFileInfo(yol).absoluteFilePath()});
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QVERIFY(pdf.startsWith("%PDF-"));
        // the size the server announces for the same report
        {
            TBaglanti b;
            b.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
            b.SetParam(u"Port", QString::number(server->sunucu().port()));
            test::oturumAc(b, m->bilgi.BILGISAYARID());
            b.Open();
            TServerMethods1Client c(b.DBXConnection());
            qint64 boy = 0;
            // Report 7 for buy/sell, otherwise 6. The customer is 61 for C1 (the row's), the
            // identity's for report 7, and otherwise 0.
            const int rapor = menu == QStringLiteral("CariAlSatTablosuSatcl1") ? 7 : 6;
            const int no = menu == QStringLiteral("C1") ? 61 : rapor == 7 ? secili : 0;
            const double t1 = pel::toDayCount(gun);
            const double t2 = aralik ? pel::toDayCount(QDate::currentDate()) : t1;
            // A second session asks the server for the same report; boy receives its size, which
            // must match the file written.
            c.RaporGetir(rapor, rapor, m->bilgi.Sirano(), no, satici, t1, t2, boy);
            QCOMPARE(qint64(pdf.size()), boy);
        }
        const QString yazi = pdfMetni(yol);
        QVERIFY2(!yazi.isEmpty(), "pdftotext (poppler-utils) reads no text from the report");
        QVERIFY2(yazi.contains(QStringLiteral("Satıcı: ") + satici), qPrintable(yazi.left(400)));
        // With cari 0 the expected name is the customer with the greatest balance before the day
        // after the chosen date, so entries on that date count. DEMO-TEMSILCI is limited to seller
        // 1, and metin takes the first row of the descending order.
        const QString ad =
            cari ? metin(QStringLiteral("SELECT cariadi FROM cariler WHERE carino = %1").arg(cari))
                 : metin(QStringLiteral("SELECT c.cariadi FROM cariler c JOIN ekstre e ON e.carino = c.carino "
                                        "WHERE e.tarih < %1 AND %2 GROUP BY c.carino ORDER BY SUM(e.borc) - SUM(e.alacak) DESC")
                             .arg(std::floor(pel::toDayCount(gun)) + 1)
                             .arg(cihaz == QStringLiteral("DEMO-TEMSILCI") ? QStringLiteral("c.saticino = 1") : QStringLiteral("1 = 1")));
        QVERIFY2(yazi.simplified().contains(ad), qPrintable(ad));
        // The buy/sell report must name the chosen customer, never the focused row's customer 61.
        if (menu == QStringLiteral("CariAlSatTablosuSatcl1")) // the chosen customer, not the row's
            QVERIFY(!yazi.simplified().contains(metin(QStringLiteral("SELECT cariadi FROM cariler WHERE carino = 61"))));
    }

    // "Bakiyelerini Göster": the row's customer; a kind-2 user changes a price there.
    void balancesOfTheRowCustomer()
    {
        auto m = masa(QStringLiteral("DEMO-TEMSILCI2"));
        // The identity holds 5, so the dialog must take its customer from the row instead.
        m->bilgi.SetCARINO(5);
        ara(*m->f, QStringLiteral("120.01.061"));
        QCOMPARE(m->f->cxGrid1->rowCount(), 1);
        qint32 carino = -1, stokharNo = 0;
        bool fiyatSutunu = false, alinan = false, verilen = false, eldeki = false, buyuk = false;
        int satirlar = -1;
        yanit = [&](QDialog& d) {
            // Records the dialog's state and first row, then F1 opens the price change for that
            // row.
            if (auto* b = qobject_cast<Tbakiyesiparisler*>(&d)) {
                carino = b->bilgi->CARINO();
                buyuk = b->windowState().testFlag(Qt::WindowMaximized);
                const auto gorunur = [b](const char* ad) {
                    return b->cxGrid2->isColumnVisible(b->cxGrid2->columnIndex(QString::fromLatin1(ad)));
                };
                fiyatSutunu = gorunur("cxGridDBTableView1ILKFIYAT");
                alinan = gorunur("cxGridDBTableView1ALINANSIPARIS");
                verilen = gorunur("cxGridDBTableView1VERILENSIPARIS");
                eldeki = gorunur("cxGridDBTableView1ELDEKI");
                satirlar = b->bakiyesepet.rowCount();
                b->cxGrid2->setFocusedRow(0);
                stokharNo = b->cxGrid2->keyValue().toInt();
                b->F1->trigger();
                return 2;
            }
            if (auto* e = qobject_cast<Tfiyatdegistir*>(&d)) {
                d.show();
                e->_fiyat->selectAll();
                // 321.5 is typed in the current locale's format with two decimals.
                QTest::keyClicks(e->_fiyat, QLocale().toString(321.5, 'f', 2));
                e->Button1->click();
                return d.result();
            }
            // Answers the remaining message box with 1.
            return 1; // "Fiyat Değiştirildi !"
        };
        m->f->B1->trigger();
        QCOMPARE(diyaloglar, (QStringList{"Tbakiyesiparisler", "Tfiyatdegistir", "QMessageBox"}));
        QCOMPARE(carino, 61);
        QCOMPARE(m->bilgi.CARINO(), 5); // the identity record itself is unchanged
        QVERIFY(buyuk && fiyatSutunu && alinan && verilen && eldeki);
        TBaglanti b;
        b.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        b.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(b, m->bilgi.BILGISAYARID());
        b.Open();
        TServerMethods1Client c(b.DBXConnection());
        // The server's balance rows for customer 61 must match the dialog's count, and the edited
        // row must hold the new price.
        const pel::TableData* t = c.BakiyelerVer2(61);
        QVERIFY(t);
        QCOMPARE(t->rowCount(), satirlar);
        int r = 0;
        while (r < t->rowCount() && t->value(r, t->fieldIndex(u"STOKHAR_NO")).toInt() != stokharNo)
            ++r;
        QVERIFY(r < t->rowCount());
        QCOMPARE(t->value(r, t->fieldIndex(u"BIRIMFIYAT")).toDouble(), 321.5);
    }

    void reportWithoutRowOrRefusedWritesNothing()
    {
        auto m = masa(QStringLiteral("DEMO-TEMSILCI"));
        yanit = [](QDialog&) { return 1; };
        // C1 with no search row shows no date picker at all.
        m->f->C1->trigger(); // no row: no date picker, nothing
        QVERIFY(diyaloglar.isEmpty());
        // a report the server refuses: silent, and the older file is gone
        const QString yol = belgeler.filePath(QStringLiteral("rapor7.pdf"));
        QFile eski(yol);
        QVERIFY(eski.open(QIODevice::WriteOnly));
        eski.write("eski");
        eski.close();
        // Report 7 for customer 0 is refused by the server: the older file is removed and nothing
        // is opened.
        m->f->RaporGoster(7, 0, QDate::currentDate(), QDate::currentDate(), QStringLiteral("."));
        QVERIFY(!QFile::exists(yol));
        QVERIFY(acilanlar.isEmpty());
    }
};

// QTEST_MAIN creates a full application, which the widgets need.
QTEST_MAIN(TestSecCari)
#include "test_seccari.moc"
