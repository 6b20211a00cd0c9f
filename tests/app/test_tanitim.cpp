// The promotional surfaces against the reference server in this process:
// the start-up batch's scrolling text, banners and counters, the opening
// advertisements, the new-arrival, campaign and announcement pages and the
// search texts that lead to them.

#include "app/anaform.h"
#include "controls/marquee.h"
#include "media/acilisreklam.h"
#include "ordering/stokayarinti.h"
#include "platform/grid/gridview.h"
#include "platform/grid/picturerows.h"
#include "platform/grid/widgets.h"
#include "platform/localtable.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/proxim.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"
#include "support/gridtiklama.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSlider>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

namespace {
// Encodes a solid dark red image of the given size as BMP bytes, used as banner data; for example
// bmp(400, 60) gives a picture 60 pixels high, and taking only its first 10 bytes gives the
// short-data case.
QByteArray bmp(int en, int boy)
{
    QImage resim(en, boy, QImage::Format_RGB32);
    resim.fill(Qt::darkRed);
    QByteArray veri;
    // The buffer writes straight into veri and must be opened for writing before save, or nothing
    // is written and an empty array comes back.
    QBuffer b(&veri);
    b.open(QIODevice::WriteOnly);
    resim.save(&b, "BMP");
    return veri;
}
} // namespace

// Each test builds a fresh main window through mainWindow against one server shared by the whole
// run. The modal hook answers every dialog the window opens, and init resets those answers and the
// counters so one test's callbacks never reach the next. The last two tests rely on running in
// declaration order because they delete store rows.
class TestTanitim : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    // Identity fetched once in initTestCase and copied into every sign-in dialog the hook answers.
    TSonucBilgisi kimlik;
    // Texts of message boxes and unrecognised dialogs in the order they appeared; tests expect it
    // to be empty or to equal a fixed list of messages.
    QStringList dialogs;
    // The test's answer to the opening advertisements; by default Cancel.
    std::function<int(Tacilisreklam&)> reklamCevabi;
    // Answer for Tstokayarinti dialogs: returning 1 accepts and returning 2 cancels. With no
    // callback set, the hook answers 2.
    std::function<int(Tstokayarinti&)> diyalogCevabi;
    // Counts the opening advertisement dialogs that reached the hook, whatever the answer was.
    int reklamSayisi = 0;
    int kullaniciTipi = -1; // >= 0: signs in as this user kind

    // Runs a scalar query on the store database and returns the first column of the first row, or
    // -1 when the query fails or yields no row. A COUNT(*) always yields one row, so -1 there
    // means the query failed.
    qint64 sayi(const QString& sql)
    {
        QSqlQuery q(server->magaza().db());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }
    // Binds the values to the '?' placeholders in order. QVERIFY only returns from yaz itself, so
    // a failed write marks the test failed while the caller keeps running.
    void yaz(const QString& sql, const QVariantList& degerler = {})
    {
        QSqlQuery q(server->magaza().db());
        QVERIFY(q.prepare(sql));
        for (const QVariant& v : degerler)
            q.addBindValue(v);
        QVERIFY(q.exec());
    }

    // The hook is installed before the window is built because the sign-in and advertisement
    // dialogs open during start-up. The window is then pointed at the server's port, signed in,
    // and given 30 seconds to emit AcilisBitti.
    std::unique_ptr<TForm1> mainWindow()
    {
        pel::setModalHook([this](QDialog& d) {
            // Sign-in is accepted with the shared identity; the user kind is overridden only when
            // a test has set kullaniciTipi to 0 or more.
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(kimlik);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                if (kullaniciTipi >= 0)
                    g->Bilgim->SetMusteriTipi(kullaniciTipi);
                return 1;
            }
            // Advertisements are counted first, then answered by the test's callback, or with 2
            // when no callback is set.
            if (auto* r = qobject_cast<Tacilisreklam*>(&d)) {
                ++reklamSayisi;
                return reklamCevabi ? reklamCevabi(*r) : 2;
            }
            if (auto* s = qobject_cast<Tstokayarinti*>(&d))
                return diyalogCevabi ? diyalogCevabi(*s) : 2;
            // Message boxes are recorded by their text and accepted, so the flow keeps going and
            // the test checks the text afterwards.
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->text();
                return 1;
            }
            // Any other dialog is recorded by its "mesaj" label, or by its class name when that
            // label is missing, so an unexpected dialog still breaks tests that expect dialogs to
            // stay empty.
            auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"));
            dialogs << (l ? l->text() : QString::fromLatin1(d.metaObject()->className()));
            return 1;
        });
        auto f = std::make_unique<TForm1>();
        f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagc.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(f->bagc, kimlik.BILGISAYARID());
        // The spy must exist before the event loop runs in wait; otherwise a signal emitted during
        // that wait would be missed.
        QSignalSpy acilis(f.get(), &TForm1::AcilisBitti);
        // QVERIFY returns from the function it sits in, and mainWindow returns a value, so the
        // check runs in a void lambda. On timeout the failure is recorded but the window is still
        // returned.
        [&] { QVERIFY(acilis.wait(30000)); }();
        return f;
    }

    // Waits up to 20 seconds until the grid is enabled and its loading animation is hidden, which
    // is how the tests tell that a page has finished loading.
    static bool yuklendi(TForm1& f, pel::GridView* g, QWidget* gif)
    {
        return QTest::qWaitFor([&] { return g->isEnabled() && gif->isHidden(); }, 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<test::TestSunucusu>();
        auto c = server->istemci();
        kimlik = test::kimlikAl(*c, QStringLiteral("DEMO-MUSTERI"));
        // Installs a wait hook that does nothing with the requested duration.
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
    }
    void cleanupTestCase()
    {
        // Both hooks are cleared before the server is destroyed, so nothing still holds the test's
        // lambdas after teardown.
        pel::setModalHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    void init()
    {
        // Per-test state returns to its defaults: no recorded dialogs, no callbacks, no
        // advertisement count and no user-kind override.
        dialogs.clear();
        reklamCevabi = {};
        diyalogCevabi = {};
        reklamSayisi = 0;
        kullaniciTipi = -1;
    }

    void startUpFillsEverySurfaceAndTheNewArrivalsAdvertisementOpensItsPage()
    {
        QStringList konumlar, aramalar, basliklar;
        // The advertisement opens during start-up, before mainWindow returns, so the page captions
        // are read here, while the dialog is still up.
        reklamCevabi = [&](Tacilisreklam& r) {
            auto* f = qobject_cast<TForm1*>(r.parentWidget());
            for (QWidget* p : {f->ssepet, f->syeniler, f->skampanyali, f->sTabSheetduyuru, f->sTabbakiyeler})
                basliklar << f->sPageControl1->caption(p);
            r.show();
            // Waits until the current picture has loaded. Returning 0 on timeout closes the dialog
            // early, which leaves konumlar short and makes the later comparison fail.
            const auto bekle = [&] { return QTest::qWaitFor([&] { return !r.Yukleniyor(); }, 20000); };
            if (!bekle())
                return 0;
            konumlar << r.Label2->text();
            aramalar << r.arama;
            QTest::keyClick(r.cxImage1->slider(), Qt::Key_Right); // the window sees the key first
            if (!bekle())
                return 0;
            konumlar << r.Label2->text();
            aramalar << r.arama;
            // Clicking the picture closes the dialog, and its own result is handed back to the
            // hook as the answer.
            QTest::mouseClick(r.cxImage1->pictureLabel(), Qt::LeftButton);
            return r.result();
        };
        auto f = mainWindow();

        // header and top banners hold their pictures; the header one is animated
        QVERIFY(f->RxGIFAnimator1->hasPicture());
        QCOMPARE(f->RxGIFAnimator1->frameCount(), 3);
        QVERIFY(f->RxGIFAnimator2->hasPicture());
        // The top banner widget takes the height of its picture, which is 70 pixels in the demo
        // data.
        QCOMPARE(f->RxGIFAnimator2->height(), f->RxGIFAnimator2->pictureSize().height());
        QCOMPARE(f->RxGIFAnimator2->height(), 70);
        // one HTML item in the text marquee; the bottom picture above it
        QCOMPARE(f->kayanyazi->Items()->Count(), 1);
        QCOMPARE(f->kayanyazi->Items()->GetItems(0)->Style(), msHTML);
        // The single item's text is the store's kayanyazi setting itself, shown as HTML.
        QCOMPARE(f->kayanyazi->Items()->GetItems(0)->Text(), server->magaza().ayar(QStringLiteral("kayanyazi")));
        QVERIFY(f->kayanyazi->Active());
        QVERIFY(!f->RealTimeMarquee1->isHidden());
        QCOMPARE(f->RealTimeMarquee1->height(), 50);
        // The bottom strip is the 50-pixel picture plus 40, the same rule the bottom-banner test
        // checks with other sizes.
        QCOMPARE(f->Panel5->height(), 90);
        QCOMPARE(f->Image3.height(), 50);

        // the counters of the server in the captions
        const qint64 yeni = sayi(QStringLiteral("SELECT COUNT(*) FROM stoklar WHERE yeni <> 0"));
        const qint64 kampanya = sayi(QStringLiteral("SELECT COUNT(*) FROM stoklar WHERE kampanya <> 0"));
        const qint64 sepet = sayi(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = %1").arg(kimlik.CARINO()));
        QVERIFY(yeni > 0 && kampanya > 0);
        QCOMPARE(basliklar.mid(0, 4), (QStringList{QString::number(sepet) + "=Sepet", QString::number(yeni) + "=Yeni Stoklar",
                                                  QString::number(kampanya) + "=Kampanyalı", "5=Duyurular"}));
        // Only the suffix of the balances caption is checked, because its count is not derived
        // here.
        QVERIFY(basliklar[4].endsWith(QStringLiteral("=Bakiyeler")));
        QCOMPARE(f->_acilisadet, 3);

        // the advertisement window opened once; OK on the "#YENİ#" one
        QCOMPARE(reklamSayisi, 1);
        // The dialog went from "1 / 3" to "2 / 3"; the second advertisement carries "#YENİ#", and
        // accepting it must switch the window to the syeniler page.
        QCOMPARE(konumlar, (QStringList{"1 / 3", "2 / 3"}));
        QCOMPARE(aramalar, (QStringList{"#KAMPANYA#", "#YENİ#"}));
        QCOMPARE(f->sPageControl1->activePage(), f->syeniler);
        QVERIFY(yuklendi(*f, f->cxGrid6, f->gifyeniler));
        // Both the local table and the grid must hold every new item in the store.
        QCOMPARE(f->YENILER.rowCount(), int(yeni));
        QCOMPARE(f->cxGrid6->rowCount(), int(yeni));
        QCOMPARE(f->sPageControl1->caption(f->syeniler), QString::number(yeni) + QStringLiteral("=Yeni Stoklar"));
        QVERIFY(dialogs.isEmpty());
    }

    void campaignItemGoesToTheBasketAtItsCampaignPrice()
    {
        auto f = mainWindow();
        f->sPageControl1->setActivePage(f->skampanyali);
        QVERIFY(yuklendi(*f, f->cxkampanyali, f->gifkampanyali));
        QCOMPARE(f->kampstok.rowCount(), int(sayi(QStringLiteral("SELECT COUNT(*) FROM stoklar WHERE kampanya <> 0"))));
        QCOMPARE(f->sPageControl1->caption(f->skampanyali),
                 QString::number(f->kampstok.rowCount()) + QStringLiteral("=Kampanyalı"));
        // The basket is loaded first so locate can pick the first campaign item not yet in it,
        // which makes the dialog open for a new line.
        f->SepetGetir();
        qint32 stokno = 0;
        for (int r = 0; r < f->kampstok.rowCount() && !stokno; ++r) {
            const qint32 no = f->kampstok.value(r, f->kampstok.fieldIndex(u"STOK_STOKNO")).toInt();
            if (!f->sepet.locate(u"STOKNO", no))
                stokno = no;
        }
        QVERIFY(stokno > 0);
        QVERIFY(f->kampstok.locate(u"STOK_STOKNO", stokno));
        const double kampanyaFiyati = f->kampstok.fieldValue(u"FIYAT").toDouble();
        QVERIFY(kampanyaFiyati > 0);
        // A campaign item's price must be above zero and below its old price.
        QVERIFY(kampanyaFiyati < f->kampstok.fieldValue(u"ESKIFIYAT").toDouble());
        const QString indirim = f->kampstok.fieldValue(u"INDIRIMYAZI").toString();

        QStringList gorulen;
        // Records what the dialog shows, sets quantity 2, then accepts.
        diyalogCevabi = [&](Tstokayarinti& d) {
            gorulen << d.Label2->text() << d.indirimoran->text() << QString::number(d.birimfiyat->value())
                    << QString::number(d.adet->value());
            d.adet->setValue(2);
            return 1;
        };
        // The test requires the item's row to be found in the grid before the double click.
        QVERIFY(gorunurSatir(f->cxkampanyali, stokno) >= 0);
        ciftTikla(f->cxkampanyali);
        // For a new line the dialog shows the campaign label, the discount text, the campaign
        // price and quantity 1.
        QCOMPARE(gorulen, (QStringList{"Kampanyalı Fiyat:", "Kampanyalı " + indirim, QString::number(kampanyaFiyati), "1"}));
        int satir = 0;
        // Basket lines are counted so that a second, duplicate line for the same item would fail
        // the test.
        for (int r = 0; r < f->sepet.rowCount(); ++r)
            if (f->sepet.value(r, f->sepet.fieldIndex(u"STOKNO")).toInt() == stokno)
                ++satir;
        QCOMPARE(satir, 1);
        QVERIFY(f->sepet.locate(u"STOKNO", stokno));
        QCOMPARE(f->sepet.fieldValue(u"BIRIMFIYAT").toDouble(), kampanyaFiyati);
        QCOMPARE(f->sepet.fieldValue(u"MIKTAR").toDouble(), 2.0);

        // now in the basket: the double click opens its basket line
        gorulen.clear();
        // The item is already in the basket now, so the dialog must show the stored quantity 2;
        // answering 2 leaves that line unchanged.
        diyalogCevabi = [&](Tstokayarinti& d) {
            gorulen << QString::number(d.adet->value());
            return 2;
        };
        QVERIFY(gorunurSatir(f->cxkampanyali, stokno) >= 0);
        ciftTikla(f->cxkampanyali);
        QCOMPARE(gorulen, QStringList{"2"});
        QVERIFY(dialogs.isEmpty());
    }

    void newArrivalGoesToTheBasket()
    {
        auto f = mainWindow();
        f->sPageControl1->setActivePage(f->syeniler);
        QVERIFY(yuklendi(*f, f->cxGrid6, f->gifyeniler));
        f->SepetGetir();
        qint32 stokno = 0;
        for (int r = 0; r < f->YENILER.rowCount() && !stokno; ++r) {
            const qint32 no = f->YENILER.value(r, f->YENILER.fieldIndex(u"STOK_STOKNO")).toInt();
            // Only new items whose K column is 0 and that are not yet in the basket are picked.
            if (f->YENILER.value(r, f->YENILER.fieldIndex(u"K")).toInt() == 0 && !f->sepet.locate(u"STOKNO", no))
                stokno = no;
        }
        QVERIFY(stokno > 0);
        QVERIFY(f->YENILER.locate(u"STOK_STOKNO", stokno));
        const double fiyat = f->YENILER.fieldValue(u"FIYAT").toDouble();
        const QString indirim = f->YENILER.fieldValue(u"INDIRIMYAZI").toString();
        QStringList gorulen;
        diyalogCevabi = [&](Tstokayarinti& d) {
            gorulen << d.indirimoran->text() << QString::number(d.birimfiyat->value());
            return 1;
        };
        QVERIFY(gorunurSatir(f->cxGrid6, stokno) >= 0);
        ciftTikla(f->cxGrid6);
        // The discount label has two spaces before "%"; a discount of 10 reads "İndirim:  % 10".
        QCOMPARE(gorulen, (QStringList{"İndirim:  % " + indirim, QString::number(fiyat)}));
        QVERIFY(f->sepet.locate(u"STOKNO", stokno));
        QCOMPARE(f->sepet.fieldValue(u"BIRIMFIYAT").toDouble(), fiyat);
        QCOMPARE(f->sepet.fieldValue(u"MIKTAR").toDouble(), 1.0);
    }

    void dialogByUserKindAndPage_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("kampanya");
        QTest::addColumn<bool>("duzenlenir");
        QTest::addColumn<bool>("indirimler");
        // Columns: user kind, campaign page or new-arrivals page, whether the price and first
        // discount are editable, and whether the discount panel is shown.
        QTest::newRow("kind 2, campaign item") << 2 << true << true << false;
        QTest::newRow("kind 2, new arrival") << 2 << false << true << true;
        QTest::newRow("kind 0, campaign item") << 0 << true << false << false;
    }
    void dialogByUserKindAndPage()
    {
        QFETCH(int, tip);
        QFETCH(bool, kampanya);
        QFETCH(bool, duzenlenir);
        QFETCH(bool, indirimler);
        kullaniciTipi = tip;
        auto f = mainWindow();
        pel::GridView* g = kampanya ? f->cxkampanyali : f->cxGrid6;
        pel::LocalTable& liste = kampanya ? f->kampstok : f->YENILER;
        f->sPageControl1->setActivePage(kampanya ? f->skampanyali : f->syeniler);
        QVERIFY(yuklendi(*f, g, kampanya ? f->gifkampanyali : f->gifyeniler));
        f->SepetGetir();
        qint32 stokno = 0;
        for (int r = 0; r < liste.rowCount() && !stokno; ++r) {
            const qint32 no = liste.value(r, liste.fieldIndex(u"STOK_STOKNO")).toInt();
            if (!f->sepet.locate(u"STOKNO", no))
                stokno = no;
        }
        QVERIFY(gorunurSatir(g, stokno) >= 0);
        QList<bool> gorulen;
        diyalogCevabi = [&](Tstokayarinti& d) {
            // Reads whether the price and first discount fields accept input and whether
            // GridPanel2 is visible, then cancels.
            gorulen << !d.birimfiyat->isReadOnly() << !d.edindirim1->isReadOnly() << !d.GridPanel2->isHidden();
            return 2;
        };
        ciftTikla(g);
        QCOMPARE(gorulen, (QList<bool>{duzenlenir, duzenlenir, indirimler}));
        // Existing comment covers the cancel; the item must still be missing from the basket.
        QVERIFY(!f->sepet.locate(u"STOKNO", stokno)); // cancelled: nothing added
    }

    void searchTexts_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("sayfa");
        QTest::addColumn<QStringList>("mesajlar");
        QTest::newRow("#KAMPANYA#") << "#KAMPANYA#" << "skampanyali" << QStringList();
        QTest::newRow("#YENİ#") << "#YENİ#" << "syeniler" << QStringList();
        // An empty text is replaced at run time by a part barcode read from the store.
        QTest::newRow("part number") << "" << "sstoklistesi" << QStringList();
        // Blank input stays on the stock list page and produces exactly one message.
        QTest::newRow("blank") << "   " << "sstoklistesi" << QStringList{"Lütfen en az 3 harf giriniz !"};
    }
    void searchTexts()
    {
        QFETCH(QString, metin);
        QFETCH(QString, sayfa);
        QFETCH(QStringList, mesajlar);
        QSqlQuery q(server->magaza().db());
        // The barcode of the seventh item by stokno serves as the part number.
        QVERIFY(q.exec(QStringLiteral("SELECT barkod FROM stoklar ORDER BY stokno LIMIT 1 OFFSET 6")) && q.next());
        const QString parca = q.value(0).toString();
        if (metin.isEmpty())
            metin = parca;
        auto f = mainWindow();
        // The test starts from the announcement page and waits for it to load, so a page switch by
        // the search can be seen.
        f->sPageControl1->setActivePage(f->sTabSheetduyuru);
        QTRY_VERIFY(f->gifduyuru->isHidden());
        f->AramaUygula(metin);
        QCOMPARE(f->sPageControl1->activePage()->objectName(), sayfa);
        // Waits until the search field is enabled again and both promotion pages have stopped
        // loading.
        QTRY_VERIFY_WITH_TIMEOUT(f->araedit->isEnabled() && f->gifyeniler->isHidden() && f->gifkampanyali->isHidden(),
                                 20000);
        QCOMPARE(dialogs, mesajlar);
        // A barcode search must return that single item; every other text leaves the stock table
        // closed or empty.
        if (metin == parca) {
            QCOMPARE(f->stok.rowCount(), 1);
            QCOMPARE(f->stok.value(0, f->stok.fieldIndex(u"BARKOD")).toString(), parca);
        } else {
            QVERIFY(!f->stok.isOpen() || f->stok.rowCount() == 0);
        }
    }

    void announcementsShowPicturesAndActOnTheirSearchText()
    {
        auto f = mainWindow();
        // The window is sized and exposed so the picture rows have geometry for the double clicks
        // below.
        f->resize(1200, 800);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->sPageControl1->setActivePage(f->sTabSheetduyuru);
        QTRY_VERIFY_WITH_TIMEOUT(f->cxGridduyuru->isEnabled() && f->gifduyuru->isHidden(), 20000);
        pel::PictureRowsView* g = f->cxGridduyuru;
        QCOMPARE(g->rowCount(), 5);
        QStringList aramalar;
        for (int r = 0; r < g->rowCount(); ++r) {
            QCOMPARE(g->picture(r).size(), QSize(800, 380));
            // Collects each row's search text, which is checked below against fixed values: the
            // two promotion texts, a product phrase, and an empty fifth row.
            aramalar << g->text(r, QStringLiteral("cxGridduyuruBandedDuyuruarama"));
        }
        QCOMPARE(aramalar.mid(0, 2), (QStringList{"#KAMPANYA#", "#YENİ#"}));
        QCOMPARE(aramalar[2], QStringLiteral("FREN BALATASI"));
        QCOMPARE(aramalar[4], QString());
        QCOMPARE(g->text(0, QStringLiteral("cxGridduyuruBandedDuyurubaslik")), QStringLiteral("KAMPANYALI ÜRÜNLER"));

        QSignalSpy cift(g, &pel::PictureRowsView::rowDoubleClicked);
        // Row 4 has no search text: the signal still fires once, but the page stays on the
        // announcements.
        ciftTikla(g, 4); // no search text: nothing happens
        QCOMPARE(cift.count(), 1);
        QCOMPARE(f->sPageControl1->activePage(), f->sTabSheetduyuru);
        // Row 0 carries "#KAMPANYA#", so it must open the campaign page and load it.
        ciftTikla(g, 0);
        QCOMPARE(f->sPageControl1->activePage(), f->skampanyali);
        QVERIFY(yuklendi(*f, f->cxkampanyali, f->gifkampanyali));
        QVERIFY(f->kampstok.rowCount() > 0);
        QVERIFY(dialogs.isEmpty());
    }

    void bottomBannerSetsTheStripHeight_data()
    {
        QTest::addColumn<QByteArray>("resim");
        QTest::addColumn<bool>("sil");
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("marquee"); // 0: hidden
        // Columns give the expected strip and marquee heights; the strip is the picture height
        // plus 40, so a 60-pixel picture gives 100, the demo's 50 gives 90, and no banner gives 40
        // with the marquee hidden.
        QTest::newRow("60-pixel picture") << bmp(400, 60) << false << 100 << 60;
        QTest::newRow("0 bytes: only the scrolling text") << QByteArray() << true << 40 << 0;
        QTest::newRow("10 bytes: no change") << bmp(400, 60).left(10) << false << 90 << 50;
    }
    void bottomBannerSetsTheStripHeight()
    {
        QFETCH(QByteArray, resim);
        QFETCH(bool, sil);
        QFETCH(int, panel);
        QFETCH(int, marquee);
        QSqlQuery q(server->magaza().db());
        // The demo banner is saved so it can be written back after the test changes it.
        QVERIFY(q.exec(QStringLiteral("SELECT veri FROM bannerlar WHERE no = 3")) && q.next());
        const QByteArray asil = q.value(0).toByteArray();
        // Existing comment covers finish; no further note needed.
        q.finish(); // no read snapshot held while the server writes (sessions)
        auto f = mainWindow();
        QCOMPARE(f->Panel5->height(), 90); // the demo's 50-pixel picture
        if (sil)
            yaz(QStringLiteral("DELETE FROM bannerlar WHERE no = 3"));
        else
            yaz(QStringLiteral("UPDATE bannerlar SET veri = ? WHERE no = 3"), {resim});
        // Calls the bottom-banner loader directly on the open window, after the store row has been
        // changed or removed.
        TForm1::BannerREsimAlAlt(QPointer<TForm1>(f.get()));
        // The upsert restores the row whether it was deleted or updated, and it runs before
        // QTRY_COMPARE, which returns early on failure, so later tests always get the demo banner
        // back.
        yaz(QStringLiteral("INSERT INTO bannerlar(no, tip, veri) VALUES(3, 'image/bmp', ?) ON CONFLICT(no) DO UPDATE SET tip = excluded.tip, veri = excluded.veri"), {asil});
        QTRY_COMPARE(f->Panel5->height(), panel);
        QCOMPARE(f->RealTimeMarquee1->isHidden(), marquee == 0);
        if (marquee)
            QCOMPARE(f->RealTimeMarquee1->height(), marquee);
        QVERIFY(dialogs.isEmpty());
    }

    // Last: the one-advertisement case leaves one advertisement in the store.
    void advertisementPaging_data()
    {
        QTest::addColumn<int>("adet");
        QTest::newRow("three") << 3;
        QTest::newRow("one") << 1;
    }
    // Opens the advertisement dialog directly on its own connection, without a main window.
    void advertisementPaging()
    {
        QFETCH(int, adet);
        if (adet == 1)
            yaz(QStringLiteral("DELETE FROM ekranlar WHERE tur = 2 AND sira > 0"));
        TBaglanti bag;
        bag.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        bag.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(bag, kimlik.BILGISAYARID());
        // The dialog comes back still loading, at position 1, with both buttons disabled until the
        // first picture arrives.
        std::unique_ptr<Tacilisreklam> r(Tacilisreklam::Ac(nullptr, bag, kimlik));
        QCOMPARE(r->sirasi, 1);
        QVERIFY(r->Yukleniyor());
        QVERIFY(!r->Button1->isEnabled() && !r->Button2->isEnabled());
        r->show();
        QTRY_VERIFY_WITH_TIMEOUT(!r->Yukleniyor(), 20000);
        QVERIFY(r->Button1->isEnabled() && r->Button2->isEnabled() && r->gifstokara->isHidden());
        QCOMPARE(r->adet, adet);
        QCOMPARE(r->Label1->text(), QStringLiteral("PELMORA KAMPANYA HAFTASI")); // entry 0
        QCOMPARE(r->Label2->text(), "1 / " + QString::number(adet));
        QVERIFY(!r->cxImage1->picture().isNull());

        QStringList konumlar;
        // Each key press records the label right away, then waits for the next picture to finish
        // loading.
        const auto tus = [&](Qt::Key k) {
            QTest::keyClick(r->cxImage1->slider(), k);
            konumlar << r->Label2->text();
            QTRY_VERIFY_WITH_TIMEOUT(!r->Yukleniyor(), 20000);
        };
        tus(Qt::Key_Left); // nothing before the first
        for (int i = 0; i < adet; ++i)
            tus(Qt::Key_Right); // the last one: nothing after it
        r->Button1->click();
        konumlar << r->Label2->text();
        QTRY_VERIFY_WITH_TIMEOUT(!r->Yukleniyor(), 20000);
        // For 3 advertisements: Left keeps "1 / 3", three Rights give "2 / 3", "3 / 3", "3 / 3",
        // and Button1 goes back to "2 / 3". For 1 advertisement every entry is "1 / 1", since
        // max(1, 0) is 1.
        QStringList beklenen{"1 / " + QString::number(adet)};
        for (int i = 2; i <= adet; ++i)
            beklenen << QString::number(i) + " / " + QString::number(adet);
        beklenen << QString::number(adet) + " / " + QString::number(adet)
                 << QString::number(std::max(1, adet - 1)) + " / " + QString::number(adet);
        QCOMPARE(konumlar, beklenen);
        QVERIFY(r->isVisible());

        if (adet == 1) {
            // a picture whose search text is only blanks closes with Cancel
            yaz(QStringLiteral("UPDATE ekranlar SET arama = '   ' WHERE tur = 2"));
            r->REsimGoster(1);
            QTRY_VERIFY_WITH_TIMEOUT(!r->Yukleniyor(), 20000);
            QTest::mouseClick(r->cxImage1->pictureLabel(), Qt::LeftButton);
            QCOMPARE(r->result(), 2);
        } else {
            // any other key closes with Cancel
            QTest::keyClick(r->cxImage1->slider(), Qt::Key_A);
            QCOMPARE(r->result(), 2);
        }
        QVERIFY(!r->isVisible());
    }

    // After the paging test: the store has no advertisement left here.
    void withoutPromotionsTheSurfacesStayAsDesigned()
    {
        // The marquee text and banner 2 are saved before being removed, then restored once
        // start-up is done, so only this window sees the empty state.
        const QString metin = server->magaza().ayar(QStringLiteral("kayanyazi"));
        QSqlQuery q(server->magaza().db());
        QVERIFY(q.exec(QStringLiteral("SELECT veri FROM bannerlar WHERE no = 2")) && q.next());
        const QByteArray ust = q.value(0).toByteArray();
        q.finish(); // no read snapshot held while the server writes (sessions)
        // Removes all opening advertisements and the top banner, and sets the scrolling text to
        // blanks only.
        yaz(QStringLiteral("DELETE FROM ekranlar WHERE tur = 2"));
        yaz(QStringLiteral("DELETE FROM bannerlar WHERE no = 2"));
        server->magaza().ayarYaz(QStringLiteral("kayanyazi"), QStringLiteral("   "));
        auto f = mainWindow();
        server->magaza().ayarYaz(QStringLiteral("kayanyazi"), metin);
        // A plain insert is enough here because the row was deleted above.
        yaz(QStringLiteral("INSERT INTO bannerlar(no, tip, veri) VALUES(2, 'image/gif', ?)"), {ust});
        QCOMPARE(reklamSayisi, 0);
        QCOMPARE(f->_acilisadet, 0);
        // Blank scrolling text adds no item, but the marquee stays active.
        QCOMPARE(f->kayanyazi->Items()->Count(), 0);
        QVERIFY(f->kayanyazi->Active());
        QVERIFY(!f->RxGIFAnimator2->hasPicture());
        // Without its banner the top picture widget collapses to height 0, while the header
        // picture is unaffected.
        QCOMPARE(f->RxGIFAnimator2->height(), 0);
        QVERIFY(f->RxGIFAnimator1->hasPicture());
        // The announcements caption still counts 5, so announcements do not depend on the
        // advertisements that were removed.
        QCOMPARE(f->sPageControl1->caption(f->sTabSheetduyuru), QStringLiteral("5=Duyurular"));
        QVERIFY(dialogs.isEmpty());
    }
};

QTEST_MAIN(TestTanitim)
#include "test_tanitim.moc"
