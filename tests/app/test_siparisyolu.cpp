// The order road against the reference server in this process: search,
// the stock grid's layouts and price cell, the add-to-basket dialog, the
// basket with its ticks and totals, and sending the order.

#include "app/anaform.h"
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
#include "remote/proxim.h"
#include "remote/utils.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"
#include "remote/sahtesunucu.h"
#include "support/gridtiklama.h"
#include "support/keys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>

namespace {
pel::TableData tumSiparisler(TForm1& f, qint32 stokno)
{
    auto klon = f.bagc.CloneConnection();
    klon->Open();
    TServerMethods1Client c(klon->DBXConnection());
    const pel::TableData* t = c.TumSiparislerVer(f.sbilgi.CARINO(), stokno);
    return t ? *t : pel::TableData();
}
} // namespace

class TestSiparisYolu : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    QStringList dialogs;
    std::function<int(QDialog&)> dialogHandler; // the test's answer to other dialogs
    int soruCevabi = 6;                         // questions: Yes
    TSonucBilgisi kimlik;

    std::unique_ptr<TForm1> mainWindow(const QString& cihaz = QStringLiteral("DEMO-MUSTERI"))
    {
        auto c = server->istemci();
        kimlik = test::kimlikAl(*c, cihaz);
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
                return dialogs.last().contains(u"stiyor musunuz") ? soruCevabi : 1;
            }
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->text();
                return 1;
            }
            dialogs << d.metaObject()->className();
            return dialogHandler ? dialogHandler(d) : 2;
        });
        auto f = std::make_unique<TForm1>();
        f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagc.SetParam(u"Port", QString::number(server->sunucu().port()));
        // the start-up batch ends before the test goes on
        QSignalSpy acilis(f.get(), &TForm1::AcilisBitti);
        if (!acilis.wait(30000))
            qWarning("start-up batch did not end");
        return f;
    }

    static void ara(TForm1& f, const QString& metin)
    {
        f.araedit->clear();
        typeText(f.araedit, metin);
        QTest::keyClick(f.araedit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f.araedit->isEnabled(), 20000);
    }

    static void sepetiAc(TForm1& f)
    {
        f.sPageControl1->setActivePage(f.sstoklistesi);
        f.sPageControl1->setActivePage(f.ssepet);
        QTRY_VERIFY_WITH_TIMEOUT(f.cxGrid2->isEnabled() && f.gifsepet->isHidden(), 20000);
    }

    // Ticks or unticks a basket line with a double click on its "Seç" cell.
    static void secimiDegistir(TForm1& f, qint32 sirano)
    {
        const int v = gorunurSatir(f.cxGrid2, sirano);
        QVERIFY(v >= 0);
        f.cxGrid2->setFocusedColumn(f.cxGrid2->columnIndex(u"cxGridDBTableView1SEC"));
        ciftTikla(f.cxGrid2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<test::TestSunucusu>();
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
    }
    void cleanupTestCase()
    {
        pel::setModalHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    void init()
    {
        dialogs.clear();
        dialogHandler = {};
        soruCevabi = 6;
    }

    void searchFoldsLettersAndNeedsThree()
    {
        auto f = mainWindow();
        typeText(f->araedit, QStringLiteral("çğş"));
        QCOMPARE(f->araedit->text(), QStringLiteral("CGS"));
        f->araedit->setText(QStringLiteral("  ab "));
        f->sPageControl1->setActivePage(f->ssepet);
        QTest::keyClick(f->araedit, Qt::Key_Return);
        QCOMPARE(dialogs, QStringList{QStringLiteral("Lütfen en az 3 harf giriniz !")});
        QCOMPARE(f->sPageControl1->activePage(), f->sstoklistesi);
        QVERIFY(!f->stok.isOpen());

        dialogs.clear();
        ara(*f, QStringLiteral("fren dişki"));
        QCOMPARE(f->araedit->text(), QStringLiteral("FREN DISKI"));
        QVERIFY(dialogs.isEmpty());
        QVERIFY(f->stok.rowCount() > 0);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi),
                 QString::number(f->stok.rowCount()) + QStringLiteral("=Stok Listesi"));
        QCOMPARE(f->cxGrid1->rowCount(), f->stok.rowCount());
        for (int r = 0; r < f->stok.rowCount(); ++r)
            QVERIFY(f->stok.value(r, f->stok.fieldIndex(u"ADI")).toString().startsWith(u"FREN DİSKİ"));
        QCOMPARE(f->araedit->selectedText(), f->araedit->text());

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
        f->bagc.SetParam(u"Port", QStringLiteral("1"));
        dialogs.clear();
        ara(*f, QStringLiteral("fren"));
        QCOMPARE(dialogs.last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QCOMPARE(f->stok.rowCount(), 0);
        QCOMPARE(f->sPageControl1->caption(f->sstoklistesi), QStringLiteral("Stok Listesi"));
    }

    void itemPictureComesWithTheDialog()
    {
        auto f = mainWindow();
        ara(*f, QStringLiteral("8690"));
        const int resim = f->stok.fieldIndex(u"RESIM");
        const int no = f->stok.fieldIndex(u"STOK_STOKNO");
        qint32 resimli = 0, resimsiz = 0;
        for (int r = 0; r < f->stok.rowCount(); ++r)
            (f->stok.value(r, resim).toInt() == 1 ? resimli : resimsiz) = f->stok.value(r, no).toInt();
        QVERIFY(resimli > 0 && resimsiz > 0);
        pel::PictureBox kutu;
        f->ResimGetir(resimsiz, &kutu);
        QVERIFY(kutu.picture().isNull());
        f->ResimGetir(resimli, &kutu);
        QVERIFY(!kutu.picture().isNull());
        QVERIFY(dialogs.isEmpty());
        QVERIFY(!f->bagc.Connected());
    }

    // The picture answer of a scripted server: a picture stream shorter than
    // announced is not shown; an error is shown as kind ": " text.
    void pictureFailuresLeaveTheBoxAsItWas_data()
    {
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
        sahte.setIsleyici([&](const SahteIstek& i) {
            if (i.metot() == "ResimVer5")
                return SahteCevap{durum, govde};
            return SahteSunucu::elSikisma(i);
        });
        sahte.baslat();
        f->bagc.SetParam(u"Port", QString::number(sahte.port()));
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
        for (const char* ad : {"cxGrid1DBTableView1LISTEFIYAT1", "cxGrid1DBTableView1KAMPFIYAT",
                               "cxGrid1DBTableView1NETFIYAT", "cxGrid1DBTableView1KDVDAHIL"})
            QCOMPARE(g->isColumnVisible(kolon(ad)), genis);
        QCOMPARE(g->isColumnVisible(kolon("cxGrid1DBTableView1FiyatBilgisi")), !genis);
        QCOMPARE(g->rowHeight(), genis ? 60 : 100);
        // widths shared by weight over the grid's width less 30
        int toplamAgirlik = 0;
        for (int c : g->visibleColumns())
            toplamAgirlik += g->column(c).weight;
        const int birim = (g->width() - 30) / toplamAgirlik;
        QCOMPARE(g->columnWidth(kolon("cxGrid1DBTableView1ADI")), 3 * birim);
        if (genis) {
            QCOMPARE(g->columnWidth(kolon("cxGrid1DBTableView1KDVDAHIL")), 3 * birim);
        } else {
            g->setColumnVisible(kolon("cxGrid1DBTableView1OEM1"), true); // hidden until the user shows it
            QCOMPARE(g->columnWidth(kolon("cxGrid1DBTableView1OEM1")), 80);
            QCOMPARE(g->columnWidth(kolon("cxGrid1DBTableView1FiyatBilgisi")), 150);
        }
    }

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
            QCOMPARE(resim.pixelColor(0, 0), d.zemin);
            QCOMPARE(resim.pixelColor(149, 99), d.zemin);
            // text right-aligned inside the 10-pixel margins
            bool solKenarBos = true, sagdaYazi = false;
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
        auto f = mainWindow();
        sepetiAc(*f);
        f->Button5->click(); // "Seçimleri Kaldır"
        QCOMPARE(f->geneltoplaml->text(), QStringLiteral("0.00"));
        dialogs.clear();
        f->Button1->click();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Gönderilecek Parça Yok ")});
    }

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

    // Sign in, search, add with quantity 3, tick, send, confirm.
    void orderRoadEndToEnd()
    {
        auto f = mainWindow();
        f->show();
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
        const int oncekiSatirlar = tumSiparisler(*f, stokno).rowCount();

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
                if (o->kargocombo->currentIndex() <= 0)
                    o->kargocombo->setCurrentIndex(1);
                o->aciklamagir->setPlainText(QStringLiteral("Öğleden önce lütfen"));
                if (!o->Label2->text().endsWith(QStringLiteral("Tutar    : ") + f->geneltoplaml->text()))
                    return 2;
                o->Button1->click();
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
        f->Button5->click(); // only our line goes
        secimiDegistir(*f, sirano);
        QVERIFY(f->sepet.locate(u"SIRANO", sirano));
        QCOMPARE(f->sepet.fieldValue(u"SEC").toInt(), 1);
        const double genel = f->sepet.fieldValue(u"NETTUTAR").toDouble() +
                             f->sepet.fieldValue(u"VERGITUTARI").toDouble();
        QCOMPARE(f->geneltoplaml->text(), pel::formatFloat(IkiHaneYuvarla(genel), kTutarBicimi));
        // a second double click unticks, a third ticks again
        secimiDegistir(*f, sirano);
        QCOMPARE(f->geneltoplaml->text(), QStringLiteral("0.00"));
        secimiDegistir(*f, sirano);

        dialogs.clear();
        f->Button1->click(); // "Gönder"
        QCOMPARE(dialogs.first(), QStringLiteral("TONAYSIP"));
        QCOMPARE(dialogs.last(), QStringLiteral("Siparişiniz Gönderildi !"));
        QVERIFY(!f->sepet.locate(u"STOKNO", stokno));
        const pel::TableData sonra = tumSiparisler(*f, stokno);
        QCOMPARE(sonra.rowCount(), oncekiSatirlar + 1);
        double miktar3 = 0;
        for (int r = 0; r < sonra.rowCount(); ++r)
            if (sonra.value(r, sonra.fieldIndex(u"MIKTAR")).toDouble() == 3.0)
                ++miktar3;
        QVERIFY(miktar3 >= 1);
    }

    void tickButtonsWaitForARunningLoad()
    {
        auto f = mainWindow();
        sepetiAc(*f);
        QVERIFY(f->sepet.rowCount() > 0);
        f->Button5->click(); // "Seçimleri Kaldır"
        QVERIFY(!SeciliVarmi(f->sepet));
        f->ssepetShow();
        f->Button4->click(); // "Hepsini Seç" while the lines are being loaded
        QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid2->isEnabled() && f->gifsepet->isHidden(), 20000);
        QVERIFY(!SeciliVarmi(f->sepet));
        f->SepetGetir();
        QVERIFY(!SeciliVarmi(f->sepet)); // nor on the server
    }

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
        f->bagc.SetParam(u"Port", port);
        QCOMPARE(f->sepet.rowCount(), satirlar);
        f->SepetGetir();
        QCOMPARE(f->sepet.rowCount(), satirlar); // nothing was ordered
    }

    // Runs last: it empties the demo customer's basket.
    void deletingLinesAsksFirst()
    {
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
        f->cxGrid2->setFocusedRow(0);
        f->SatrSil1->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Satır silindi !"));
        QCOMPARE(f->sepet.rowCount(), satirlar - 1);
        QVERIFY(!f->sepet.locate(u"SIRANO", sirano));

        soruCevabi = 7;
        dialogs.clear();
        f->HepsiniSil1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz ")});
        QCOMPARE(f->sepet.rowCount(), satirlar - 1);

        soruCevabi = 6;
        dialogs.clear();
        f->HepsiniSil1->trigger();
        QCOMPARE(dialogs.last(), QStringLiteral("Sepet Silindi !"));
        QCOMPARE(f->sepet.rowCount(), 0);

        dialogs.clear();
        f->HepsiniSil1->trigger(); // an empty basket: not even the question
        QVERIFY(dialogs.isEmpty());
    }
};

QTEST_MAIN(TestSiparisYolu)
#include "test_siparisyolu.moc"
