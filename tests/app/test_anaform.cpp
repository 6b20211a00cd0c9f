// The main window's frame, sign-in handling, user-kind rules and closing.

#include "app/anaform.h"
#include "controls/marquee.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/sunucuayarlari.h"
#include "signin/girisform.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QGuiApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// One scripted login: result is the login dialog's answer (1 confirms), kind becomes the user
// kind, and externalIp the recorded external address.
struct Answer {
    int result = 1;
    int kind = 0;
    QString externalIp = QStringLiteral("85.105.1.2");
};

// Signs in without a server: the login's dialog is answered by filling the
// identity record the way the server would.
pel::ModalHook loginAs(const Answer& a, QStringList& dialogs)
{
    // Captures the answer by value and the message list by reference. Non-login dialogs are logged
    // by their "mesaj" label (or title if there is none), and answered 7 when the text starts with
    // "Programdan" (the quit question), otherwise 1.
    return [a, &dialogs](QDialog& d) {
        if (auto* g = qobject_cast<Tgirisform*>(&d)) {
            g->Bilgim->SetADI(QStringLiteral("MUSTERI"));
            g->Bilgim->SetCariAdi(QStringLiteral("YILDIZ OTOMOTİV"));
            g->Bilgim->SetSaticiAdi(QStringLiteral("AHMET KAYA"));
            g->Bilgim->SetSaticiTelefon(QStringLiteral("0532 111 22 33"));
            g->Bilgim->SetSaticiMail(QStringLiteral("ahmet@pelmora.com.tr"));
            g->Bilgim->SetMusteriTipi(a.kind);
            g->Bilgim->SetDisip(a.externalIp);
            return a.result;
        }
        auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"));
        dialogs << (l ? l->text() : d.windowTitle());
        return dialogs.last().startsWith(QStringLiteral("Programdan")) ? 7 : 1;
    };
}
} // namespace

// Every test builds the main window with the login answered by a hook, so no server or user is
// needed.
class TestAnaForm : public QObject {
    Q_OBJECT
    QStringList dialogs;
    QList<int> ends;
private Q_SLOTS:
    // Connection retries wait through this hook; a no-op makes them instant, and the empty
    // function given in cleanupTestCase restores normal waiting.
    void initTestCase() { SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {}); }
    void cleanupTestCase() { SetBaglantiBeklemeKancasi({}); }
    void init()
    {
        dialogs.clear();
        ends.clear();
        // Process ends are recorded as exit codes instead of ending the test run.
        pel::setEndProcessHook([this](int c) { ends << c; });
    }
    void cleanup()
    {
        pel::setModalHook({});
        pel::setEndProcessHook({});
    }

    void frameAndStartUp()
    {
        pel::setModalHook(loginAs({}, dialogs));
        TForm1 f;
        // no server: the batch's steps cannot connect
        f.bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        // Port 1 on the local host refuses connections, so every server step of the start-up fails
        // quickly.
        f.bagc.SetParam(u"Port", QStringLiteral("1"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Pelmora Otomotiv B2B Programı"));
        QCOMPARE(pel::messageFontPointSize(), 15);
        QCOMPARE(f.sPageControl1->visibleCaptions(),
                 (QStringList{"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre",
                              "Yeni Stoklar", "Kampanyalı Stoklar", "Duyurular", "Bakiyeler"}));
        QCOMPARE(f.sPageControl1->activePage(), f.sstoklistesi);
        QCOMPARE(f.RxGIFAnimator2->height(), 0);
        QCOMPARE(f.Panel5->height(), 40);
        // Nine actions: five items and four separators.
        QCOMPARE(f.Genelmenu->actions().size(), 9); // five items, four separators
        QCOMPARE(f.M1->text(), QStringLiteral("Mail Gönder"));
        QCOMPARE(f.N4->text(), QStringLiteral("Şifre Değiştirme İsteği"));
        QCOMPARE(f.G1->text(), QStringLiteral("Çıkış"));
        QCOMPARE(f.R1->text(), QStringLiteral("Raporlar"));
        QVERIFY(!f.R1->isVisible());
        QVERIFY(f.musteritus->isHidden());
        QStringList legend;
        // Collects the non-empty labels of the status legend in child order.
        for (auto* l : f.Panel3->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                legend << l->text();
        QCOMPARE(legend, (QStringList{"Durum Açıklaması:    ", " Stok mevcut  ", " Telefon Açınız  ",
                                      " Yolda  ", " Tedarik Sürecinde ", " Özel Sipariş  ", " Yok  "}));
        // the start-up batch fills the header from the identity record
        QSignalSpy done(&f, &TForm1::AcilisBitti);
        QVERIFY(done.wait(5000));
        QCOMPARE(f.kullanicilbl->text(), QStringLiteral("MUSTERI"));
        QCOMPARE(f.cariadilbl->text(), QStringLiteral("YILDIZ OTOMOTİV"));
        QCOMPARE(f.saticilbl->text(), QStringLiteral("AHMET KAYA Telefonu: 0532 111 22 33 email: "
                                                     "ahmet@pelmora.com.tr"));
        // each of the six server steps gave up with the connection message;
        // banners, scrolling text and counters stay as designed, no advertisement
        QCOMPARE(dialogs.count(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")), 6);
        QVERIFY(!f.RxGIFAnimator1->hasPicture());
        QVERIFY(!f.RxGIFAnimator2->hasPicture());
        QCOMPARE(f.RxGIFAnimator2->height(), 0);
        QCOMPARE(f.Panel5->height(), 40);
        QVERIFY(f.RealTimeMarquee1->isHidden());
        QCOMPARE(f.kayanyazi->Items()->Count(), 0);
        QCOMPARE(f._acilisadet, 0);
        QCOMPARE(f.sPageControl1->visibleCaptions(),
                 (QStringList{"Stok Listesi", "Sepet", "Önceki Siparişler", "Cari Ekstre",
                              "Yeni Stoklar", "Kampanyalı Stoklar", "Duyurular", "Bakiyeler"}));
        QVERIFY(ends.isEmpty());
        // at 1100 pixels the representative's line elides, whole in its tooltip
        f.show();
        f.resize(1100, 768);
        QTRY_VERIFY(f.width() <= 1100);
        auto* satici = qobject_cast<pel::ElidingLabel*>(f.saticilbl);
        QVERIFY(satici);
        // A fixed 200 pixels is narrower than the line in any font, so elision is certain.
        satici->setFixedWidth(200); // whatever the font, narrower than the line
        QVERIFY(satici->isElided());
        // A synthetic tooltip request at (5, 5) shows whether the full text is offered.
        QHelpEvent ipucu(QEvent::ToolTip, QPoint(5, 5), satici->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(satici, &ipucu);
        QTRY_COMPARE(QToolTip::text(), f.saticilbl->text());
        QVERIFY(f.width() <= 1100); // long names never widen the window
    }

    void userKindRules_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("otherCustomer");
        QTest::addColumn<bool>("reports");
        QTest::addColumn<bool>("campaignTab");
        // Only kinds 1 and 2 get the other-customer button, reports and representative columns;
        // only kind 4 loses the campaign tab and campaign columns.
        QTest::newRow("0 ordinary") << 0 << false << false << true;
        QTest::newRow("1 representative") << 1 << true << true << true;
        QTest::newRow("2 representative with prices") << 2 << true << true << true;
        QTest::newRow("3 restricted") << 3 << false << false << true;
        QTest::newRow("4 without campaigns") << 4 << false << false << false;
    }
    void userKindRules()
    {
        QFETCH(int, kind);
        QFETCH(bool, otherCustomer);
        QFETCH(bool, reports);
        QFETCH(bool, campaignTab);
        Answer a;
        a.kind = kind;
        pel::setModalHook(loginAs(a, dialogs));
        TForm1 f;
        QCOMPARE(!f.musteritus->isHidden(), otherCustomer);
        QCOMPARE(f.R1->isVisible(), reports);
        QCOMPARE(f.sPageControl1->visibleCaptions().contains(QStringLiteral("Kampanyalı Stoklar")),
                 campaignTab);
        // the new-arrival grid's campaign columns; remaining stock and order
        // columns of the item pages for representatives
        const QStringList yeni = f.cxGrid6->columnChooserCaptions();
        QCOMPARE(yeni.contains(QStringLiteral("Kampanyalı")), campaignTab);
        QCOMPARE(yeni.contains(QStringLiteral("Kampanyalı Fiyatı")), campaignTab);
        const auto gorunur = [](pel::GridView* g, const char* ad) {
            return g->isColumnVisible(g->columnIndex(QString::fromLatin1(ad)));
        };
        // The campaign column follows the campaign tab, while the remaining-stock and order
        // columns follow the representative kinds.
        QCOMPARE(gorunur(f.cxGrid6, "cxGridDBTableView5K"), campaignTab);
        for (const char* ad : {"cxGridDBColumn19", "cxGridDBColumn22", "cxGridDBColumn23"})
            QCOMPARE(gorunur(f.cxGrid6, ad), otherCustomer);
        for (const char* ad : {"cxGridDBColumnKALAN", "cxGridDBColumn49", "cxGridDBColumn50"})
            QCOMPARE(gorunur(f.cxkampanyali, ad), otherCustomer);
    }

    void leavingTheLoginEndsTheProcess_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("externalIp");
        QTest::newRow("login not confirmed") << 2 << "85.105.1.2";
        // A blank address (three spaces) ends the process even though the login was confirmed.
        QTest::newRow("no external address") << 1 << "   ";
    }
    void leavingTheLoginEndsTheProcess()
    {
        QFETCH(int, result);
        QFETCH(QString, externalIp);
        Answer a;
        a.result = result;
        a.externalIp = externalIp;
        pel::setModalHook(loginAs(a, dialogs));
        bool ended = false;
        // The constructor leaves by pel::ProcessEnded; the test passes only when that end carries
        // code 0.
        try {
            TForm1 f;
        } catch (const pel::ProcessEnded& e) {
            ended = e.code == 0;
        }
        QVERIFY(ended);
    }

    void closeQuestion()
    {
        pel::setModalHook(loginAs({}, dialogs));
        TForm1 f;
        f.show();
        // The hook answers the quit question with 7 (No), so close() fails and no process end is
        // recorded.
        QVERIFY(!f.close()); // answered No (7): the window stays
        QCOMPARE(dialogs, QStringList{"Programdan Çıkmak İstiyor musunuz ?"});
        QVERIFY(f.isVisible());
        QVERIFY(ends.isEmpty());
        // Answering 6 (Yes) to the exit item's question requests an end with code 0.
        pel::setModalHook([](QDialog&) { return 6; }); // Yes
        f.G1->trigger();
        QCOMPARE(ends, QList<int>{0});
    }

    void turkishCapitalsKeepTheirDots()
    {
        // The visual style leaves room above a line for the dots of Ö, Ü and İ.
        QFile stil(QStringLiteral(":/stil/solvane.qss"));
        QVERIFY(stil.open(QIODevice::ReadOnly));
        QWidget w;
        w.setStyleSheet(QString::fromUtf8(stil.readAll()));
        auto* lay = new QVBoxLayout(&w);
        auto* etiket = new QLabel(QStringLiteral("ÖÜİ"), &w);
        etiket->setTextInteractionFlags(Qt::TextSelectableByMouse); // as in the dialog header
        auto* liste = new QListWidget(&w);
        liste->addItem(QStringLiteral("ÖÜİ"));
        lay->addWidget(etiket);
        lay->addWidget(liste);
        lay->addStretch();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Gives the first pixel row with any pixel of lightness below 140, or -1 if there is none;
        // requiring at least 1 means the top row is blank, so the accents are not cut off.
        const auto ilkMurekkep = [](const QImage& im) {
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x)
                    if (QColor(im.pixel(x, y)).lightness() < 140)
                        return y;
            return -1;
        };
        QVERIFY(ilkMurekkep(etiket->grab().toImage()) >= 1);
        const QRect satir = liste->visualItemRect(liste->item(0));
        // Trimming 4 pixels at the sides and 1 pixel at the top and bottom keeps the item's frame
        // out of the ink search.
        const QImage l = liste->viewport()->grab(satir.adjusted(4, 1, -4, -1)).toImage(); // inside the item frame
        QVERIFY(ilkMurekkep(l) >= 1);
    }

    void countedCaptions()
    {
        // The count comes first, joined by "=", and zero is written too.
        QCOMPARE(TForm1::SayiliBaslik(12, QStringLiteral("Stok Listesi")),
                 QStringLiteral("12=Stok Listesi"));
        QCOMPARE(TForm1::SayiliBaslik(0, QStringLiteral("Sepet")), QStringLiteral("0=Sepet"));
    }

    void webSiteItem()
    {
        pel::setModalHook(loginAs({}, dialogs));
        QStringList opened;
        pel::setShellOpenHook([&](const QString& t, const QString&) {
            opened << t;
            return true;
        });
        TForm1 f;
        f.WebSitesi1->trigger();
        QCOMPARE(f.WebSitesi1->text(), WebAdresiMetni());
        QCOMPARE(opened, QStringList{QStringLiteral("http://") + WebAdresiMetni() + "/"});
        // A configured web address keeps its port and path.
        const TDagitimAyarlari eski = DagitimAyarlari();
        TDagitimAyarlari a = eski;
        a.GenelWeb = QStringLiteral("http://www.pelmora.test:8080/b2b/");
        DagitimAyarlariniAyarla(a);
        opened.clear();
        f.WebSitesi1->trigger();
        // Restores the settings before the comparison, so a failed check does not leave the test
        // address behind for later tests.
        DagitimAyarlariniAyarla(eski);
        pel::setShellOpenHook({});
        QCOMPARE(opened, QStringList{QStringLiteral("http://www.pelmora.test:8080/b2b/")});
        // Captions are the windows' own texts: no application name is appended.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(f.windowTitle(), QStringLiteral("Pelmora Otomotiv B2B Programı"));
    }

private:
    static QString WebAdresiMetni();
};

#include "remote/sunucuayarlari.h"
// Reads the WebAdresi value declared in remote/sunucuayarlari.h.
QString TestAnaForm::WebAdresiMetni()
{
    return WebAdresi;
}

QTEST_MAIN(TestAnaForm)
#include "test_anaform.moc"
