/*
 * Builds the main window and runs its start-up. The frame is stacked top to bottom: a header with
 * user, customer and representative labels and the general menu, the top banner strip, the search
 * bar with its busy indicators, eight tab pages, the status legend and the bottom panel holding
 * the marquees. The constructor builds every control, fills the identity record with this
 * machine's details and points the connection at the server. A sign-in must then succeed, or the
 * process ends. Next the start-up batch runs on a worker, and AcilisBitti, raised when it ends,
 * shows the opening advertisements. SekmeYukle is the common path for filling a grid from a server
 * call on a worker without blocking the window.
 */
#include "anaform.h"

#include "controls/marquee.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/icons.h"
#include "platform/localtable.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/kimlik.h"
#include "remote/proxim.h"
#include "remote/sunucuayarlari.h"
#include "remote/utils.h"
#include "signin/girisform.h"
#include "signin/kullanicikayit.h"
#include "signin/mailform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

namespace {
// Guards g_raporAcici between SetRaporAcici and R1Click.
std::mutex g_aciciKilit;
// Empty until SetRaporAcici gives it an opener; until then the Raporlar item does nothing.
TForm1::TPencereAcici g_raporAcici;

// Caption labels stay plain; value labels are eliding labels marked with the "deger" property.
QLabel* etiket(const QString& metin, QWidget* ust, bool deger = false)
{
    if (!deger)
        return new QLabel(metin, ust);
    // long names must not widen the window: they elide, whole in the tooltip
    auto* l = new pel::ElidingLabel(ust);
    l->setText(metin);
    l->setProperty("deger", true);
    return l;
}
} // namespace

// The order matters: the page setups create the grids that KullaniciTipiKurallari hides or shows
// columns in, and kur creates musteritus and R1, so all controls exist before GirisYap runs.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    // FormCreate
    _acilisadet = 0;
    setWindowTitle(QStringLiteral("Pelmora Otomotiv B2B Programı"));
    pel::setMessageFontPointSize(15);
    kur();
    stokSayfasiKur();
    sepetSayfasiKur();
    oncekiSayfasiKur();
    ekstreSayfasiKur();
    bakiyeSayfasiKur();
    yeniSayfasiKur();
    kampanyaSayfasiKur();
    duyuruSayfasiKur();
    kayanYaziKur();
    // Connected before AcilisIslemleri starts the batch, so the signal that ends it is not emitted
    // unheard.
    connect(this, &TForm1::AcilisBitti, this, [this] { Korumali([this] { AcilisReklamGoster(); }); });

    // The identity record is reset and filled with this machine's name, user, local address and id
    // before the sign-in dialog receives it through Bilgim.
    sbilgi = TSonucBilgisi();
    sbilgi.SetBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi.SetBilgisayarKullanici(KullaniciAdiAl());
    sbilgi.SetIcip(YerelIpAl());
    sbilgi.SetBILGISAYARID(BilgisayarIdAl());

    // The host and port must be set before GirisYap, whose dialog signs in over bagc.
    bagc.SetParam(u"HostName", SunucuAdresi);
    bagc.SetParam(u"Port", SunucuPortu());

    WebSitesi1->setText(WebAdresi);

    GirisYap();

    AcilisIslemleri();
    araedit->setFocus();
}

TForm1::~TForm1()
{
    // The picture marquee asks this window for its picture until it is gone.
    delete RealTimeMarquee1;
}

// ---------------------------------------------------------------------------
// Frame

void TForm1::kur()
{
    auto* merkez = new QWidget(this);
    merkez->setObjectName(QStringLiteral("merkez"));
    auto* kok = new QVBoxLayout(merkez);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);

    kok->addWidget(baslikKur());

    RxGIFAnimator2 = new pel::GifPicture(merkez);
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    RxGIFAnimator2->setStretch(false); // centred at its own size
    // Kept at zero height, so it takes no room, until BannerREsimAlUst shows a picture.
    RxGIFAnimator2->setFixedHeight(0); // until a banner arrives
    kok->addWidget(RxGIFAnimator2);

    kok->addWidget(aramaCubuguKur());

    sPageControl1 = new pel::PageControl(merkez);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->setTabSize(QSize(120, 45));
    sstoklistesi = sayfaOlustur("sstoklistesi");
    ssepet = sayfaOlustur("ssepet");
    sonceki = sayfaOlustur("sonceki");
    sccariekstre = sayfaOlustur("sccariekstre");
    syeniler = sayfaOlustur("syeniler");
    skampanyali = sayfaOlustur("skampanyali");
    sTabSheetduyuru = sayfaOlustur("sTabSheetduyuru");
    sTabbakiyeler = sayfaOlustur("sTabbakiyeler");
    // The order of addPage calls is the order of the tabs; the stock list is active at start.
    sPageControl1->addPage(sstoklistesi, QStringLiteral("Stok Listesi"));
    sPageControl1->addPage(ssepet, QStringLiteral("Sepet"));
    sPageControl1->addPage(sonceki, QStringLiteral("Önceki Siparişler"));
    sPageControl1->addPage(sccariekstre, QStringLiteral("Cari Ekstre"));
    sPageControl1->addPage(syeniler, QStringLiteral("Yeni Stoklar"));
    sPageControl1->addPage(skampanyali, QStringLiteral("Kampanyalı Stoklar"));
    sPageControl1->addPage(sTabSheetduyuru, QStringLiteral("Duyurular"));
    sPageControl1->addPage(sTabbakiyeler, QStringLiteral("Bakiyeler"));
    sPageControl1->setActivePage(sstoklistesi);
    kok->addWidget(sPageControl1, 1);

    kok->addWidget(aciklamaKur());

    // Fixed at 40 pixels at first; BannerREsimAlAlt later sets its height from the bottom banner
    // decision. kayanYaziKur adds both marquees to the zero-margin layout made here, so this must
    // run first.
    Panel5 = new QWidget(merkez);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setAttribute(Qt::WA_StyledBackground);
    Panel5->setFixedHeight(40);
    new QVBoxLayout(Panel5);
    Panel5->layout()->setContentsMargins(0, 0, 0, 0);
    kok->addWidget(Panel5);

    setCentralWidget(merkez);
    resize(1280, 800);
}

QWidget* TForm1::sayfaOlustur(const char* ad)
{
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(ad));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    return p;
}

QWidget* TForm1::baslikKur()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAttribute(Qt::WA_StyledBackground);
    auto* satir = new QHBoxLayout(Panel1);
    satir->setContentsMargins(8, 4, 8, 4);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(pel::logoPixmap());
    satir->addWidget(Image1);

    auto* GridPanel1 = new QWidget(Panel1);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    auto* izgara = new QGridLayout(GridPanel1);
    izgara->setContentsMargins(12, 0, 12, 0);
    Label1 = etiket(QStringLiteral("Kullanıcı: "), GridPanel1);
    kullanicilbl = etiket(QString(), GridPanel1, true);
    Label3 = etiket(QStringLiteral("Firma: "), GridPanel1);
    cariadilbl = etiket(QString(), GridPanel1, true);
    Label5 = etiket(QStringLiteral("Temsilci: "), GridPanel1);
    saticilbl = etiket(QString(), GridPanel1, true);
    kullanicilbl->setObjectName(QStringLiteral("kullanicilbl"));
    cariadilbl->setObjectName(QStringLiteral("cariadilbl"));
    saticilbl->setObjectName(QStringLiteral("saticilbl"));
    izgara->addWidget(Label1, 0, 0);
    izgara->addWidget(kullanicilbl, 0, 1);
    izgara->addWidget(Label3, 1, 0);
    izgara->addWidget(cariadilbl, 1, 1);
    izgara->addWidget(Label5, 2, 0);
    izgara->addWidget(saticilbl, 2, 1);
    izgara->setColumnStretch(1, 1);
    satir->addWidget(GridPanel1, 1);

    RxGIFAnimator1 = new pel::GifPicture(Panel1);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setStretch(true);
    // A fixed 468 by 60 pixel box, so a header banner never changes the height of the header.
    RxGIFAnimator1->setFixedSize(468, 60);
    satir->addWidget(RxGIFAnimator1);

    Button3 = new pel::SplitButton(QString(), Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setIcon(pel::menuIcon());
    Button3->setIconSize(QSize(32, 32));
    Genelmenu = Button3->dropDownMenu();
    Genelmenu->setObjectName(QStringLiteral("Genelmenu"));
    M1 = pel::addSeparatedItem(Genelmenu, QStringLiteral("Mail Gönder"));
    N4 = pel::addSeparatedItem(Genelmenu, QStringLiteral("Şifre Değiştirme İsteği"));
    // Left without text here; the constructor sets it to WebAdresi.
    WebSitesi1 = pel::addSeparatedItem(Genelmenu, QString());
    G1 = pel::addSeparatedItem(Genelmenu, QStringLiteral("Çıkış"));
    R1 = pel::addSeparatedItem(Genelmenu, QStringLiteral("Raporlar"));
    // Hidden for every kind of user until KullaniciTipiKurallari shows it for representatives.
    R1->setVisible(false);
    connect(M1, &QAction::triggered, this, &TForm1::M1Click);
    connect(N4, &QAction::triggered, this, &TForm1::SifreIstegiAc);
    connect(WebSitesi1, &QAction::triggered, this, &TForm1::WebSitesi1Click);
    connect(G1, &QAction::triggered, this, &TForm1::G1Click);
    connect(R1, &QAction::triggered, this, &TForm1::R1Click);
    satir->addWidget(Button3);
    return Panel1;
}

QWidget* TForm1::aramaCubuguKur()
{
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAttribute(Qt::WA_StyledBackground);
    auto* satir = new QHBoxLayout(Panel2);
    satir->setContentsMargins(6, 4, 6, 4);

    Image2 = new QLabel(Panel2);
    Image2->setPixmap(pel::searchIcon().pixmap(24, 24));
    satir->addWidget(Image2);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setToolTip(QStringLiteral("Temizle"));
    SpeedButton1->setIcon(QApplication::style()->standardIcon(QStyle::SP_LineEditClearButton));
    SpeedButton2 = new QToolButton(Panel2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setToolTip(QStringLiteral("Ara"));
    SpeedButton2->setIcon(pel::searchIcon());
    satir->addWidget(SpeedButton1);
    satir->addWidget(SpeedButton2);

    // One hidden busy indicator per kind of tab load; SekmeYukle shows the one it is given while
    // its call runs.
    const auto gosterge = [this](const char* ad) {
        auto* g = new pel::BusyIndicator(Panel2);
        g->setObjectName(QString::fromLatin1(ad));
        g->hide();
        return g;
    };
    gifstokara = gosterge("gifstokara");
    gifyeniler = gosterge("gifyeniler");
    gifkampanyali = gosterge("gifkampanyali");
    gifduyuru = gosterge("gifduyuru");
    gifekstre = gosterge("gifekstre");
    gifoncekiler = gosterge("gifoncekiler");
    gifsepet = gosterge("gifsepet");
    for (auto* g : {gifstokara, gifyeniler, gifkampanyali, gifduyuru, gifekstre, gifoncekiler,
                    gifsepet})
        satir->addWidget(g);

    araedit = new QLineEdit(Panel2);
    araedit->setObjectName(QStringLiteral("araedit"));
    QFont f = araedit->font();
    // The search field is three points larger than the default font.
    f.setPointSize(f.pointSize() + 3);
    araedit->setFont(f);
    satir->addWidget(araedit, 1);

    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"), Panel2);
    musteritus->setObjectName(QStringLiteral("musteritus"));
    musteritus->setVisible(false);
    connect(musteritus, &QPushButton::clicked, this, &TForm1::CariDegistir);
    satir->addWidget(musteritus);
    return Panel2;
}

QWidget* TForm1::aciklamaKur()
{
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAttribute(Qt::WA_StyledBackground);
    auto* satir = new QHBoxLayout(Panel3);
    satir->setContentsMargins(6, 2, 6, 2);
    const QColor renk(67, 76, 88);
    const auto yazi = [&](const QString& metin) {
        auto* l = new QLabel(metin, Panel3);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, renk);
        l->setPalette(p);
        satir->addWidget(l);
    };
    yazi(QStringLiteral("Durum Açıklaması:    "));
    // The legend shows the codes in this order, not by number: 5 comes before 4 and 0 is last.
    // Each icon keeps its code in the "durumKodu" property.
    const std::pair<int, const char*> kalemler[] = {
        {1, " Stok mevcut  "},        {2, " Telefon Açınız  "}, {3, " Yolda  "},
        {5, " Tedarik Sürecinde "},   {4, " Özel Sipariş  "},   {0, " Yok  "},
    };
    for (const auto& [kod, metin] : kalemler) {
        auto* ikon = new QLabel(Panel3);
        ikon->setPixmap(pel::statusIcon(kod).pixmap(16, 16));
        ikon->setProperty("durumKodu", kod);
        satir->addWidget(ikon);
        yazi(QString::fromUtf8(metin));
    }
    satir->addStretch();
    return Panel3;
}

// ---------------------------------------------------------------------------
// Sign-in, user kinds, header

void TForm1::GirisYap()
{
    {
        Tgirisform giris(this);
        giris.bagim = &bagc;
        giris.Bilgim = &sbilgi;
        // Any dialog result other than 1 ends the process; the block destroys the dialog before
        // the identity check below.
        if (pel::execModal(giris) != 1)
            pel::endProcess(0);
    }
    // A sign-in that was accepted but left Disip blank also ends the process.
    if (sbilgi.Disip().trimmed().isEmpty())
        pel::endProcess(0);
    KullaniciTipiKurallari();
}

void TForm1::KullaniciTipiKurallari()
{
    // Columns are looked up by name in their grid, then shown or hidden.
    const auto kolon = [](pel::GridView* g, const char* ad, bool goster) {
        g->setColumnShown(g->columnIndex(QString::fromLatin1(ad)), goster);
    };
    // Representatives get the customer switch, the remaining quantity and order columns and the
    // reports item. Restricted customers lose the status column of cxGrid2, and customers without
    // campaigns lose the campaign tab and its price columns. Any other kind keeps the defaults.
    // Nothing here undoes an earlier call.
    switch (sbilgi.MusteriTipi()) {
    case mtTemsilci:
    case mtFiyatYetkiliTemsilci:
        musteritus->setVisible(true);
        kolon(cxGrid1, "cxGrid1DBTableView1KALAN", true);
        kolon(cxGrid1, "cxGrid1DBTableView1ALINANSIPARIS", true);
        kolon(cxGrid1, "cxGrid1DBTableView1VERILENSIPARIS", true);
        kolon(cxGrid2, "cxGridDBTableView1KALAN", true);
        for (const char* ad : {"cxGridDBColumn19", "cxGridDBColumn22", "cxGridDBColumn23"})
            kolon(cxGrid6, ad, true);
        for (const char* ad : {"cxGridDBColumnKALAN", "cxGridDBColumn49", "cxGridDBColumn50"})
            kolon(cxkampanyali, ad, true);
        R1->setVisible(true);
        break;
    case mtKisitliMusteri:
        kolon(cxGrid2, "cxGridDBTableView1DURUM", false);
        R1->setVisible(false);
        break;
    case mtKampanyasizMusteri:
        sPageControl1->setTabVisible(skampanyali, false);
        kolon(cxGrid1, "cxGrid1DBTableView1K", false);
        kolon(cxGrid1, "cxGrid1DBTableView1KAMPFIYAT", false);
        kolon(cxGrid6, "cxGridDBTableView5K", false);
        kolon(cxGrid6, "cxGridDBTableView5KAMPFIYAT", false);
        R1->setVisible(false);
        break;
    default:
        break;
    }
}

void TForm1::AnaBilgiAl()
{
    // The representative line reads as the name, then " Telefonu: " and the phone, then " email: "
    // and the mail.
    kullanicilbl->setText(sbilgi.ADI());
    cariadilbl->setText(sbilgi.CariAdi());
    saticilbl->setText(sbilgi.SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi.SaticiTelefon() +
                       QStringLiteral(" email: ") + sbilgi.SaticiMail());
}

void TForm1::AcilisIslemleri()
{
    // The worker holds only a QPointer, so each step skips its control changes once the window is
    // gone.
    QPointer<TForm1> self(this);
    // The steps run one after another on a single worker, each making its own connection copy.
    Async([self] {
        // Each step hands its changes of controls to the user-interface thread.
        Senkronize([self] {
            if (self)
                self->AnaBilgiAl();
        });
        KayanYaziAl(self);
        BannerREsimAl(self);
        BannerREsimAlUst(self);
        BannerREsimAlAlt(self);
        AcilisReklamAdetAl(self);
        BalonYaz(self);
    })->Await([self] {
        if (self)
            Q_EMIT self->AcilisBitti();
    });
}

void TForm1::CariDegistir()
{
    // The customer selection registered with the login; it writes the chosen
    // customer into the identity record. Its result is not looked at.
    Tgirisform::CariSecimGoster(this, bagc, sbilgi);
    // After another customer is chosen, the header and basket are reloaded, the stock list is
    // emptied, and its caption goes back to "0=Stok Listesi".
    AnaBilgiAl();
    SepetGetir();
    stok.emptyTable(); // also outdates a search still under way for the previous customer
    kesikNotuGoster(-1);
    sPageControl1->setCaption(sstoklistesi, SayiliBaslik(0, QStringLiteral("Stok Listesi")));
    sPageControl1->setActivePage(sstoklistesi);
    araedit->selectAll();
    araedit->setFocus();
}

QString TForm1::SayiliBaslik(qint64 sayi, const QString& ad)
{
    // For example, 12 and "Sepet" give "12=Sepet".
    return QString::number(sayi) + QStringLiteral("=") + ad;
}

// ---------------------------------------------------------------------------
// Tab loads

void TForm1::SekmeYukle(TSekmeYukleme y)
{
    // While the load runs, the given widget (the grid itself when none is given) is disabled and
    // the grid is detached inside an update; the completion step always undoes all of this.
    if (y.gif)
        y.gif->show();
    QWidget* kilitli = y.kilitli ? y.kilitli : y.grid;
    kilitli->setEnabled(false);
    y.grid->detach();
    y.grid->beginUpdate();

    struct Kapanis {
        bool hata = false;  // reported failure
        bool kacti = false; // an error left the worker; the list keeps its lines
        pel::TableData sonuc;
    };
    // The state is shared because both the worker and the completion step copy it and each fills
    // or reads its part.
    auto k = std::make_shared<Kapanis>();
    // Each load works on its own connection copy, so loads running at once never share one.
    auto klon = std::shared_ptr<TBaglanti>(bagc.CloneConnection());
    auto cagri = y.cagri;
    const bool hataBasarisizliktir = y.hataBasarisizliktir;
    // A list refreshed or emptied on this thread meanwhile (a basket reload
    // after an add, another customer chosen) is newer than this load's result.
    const quint64 surum = y.liste ? y.liste->contentVersion() : 0;
    Async([k, klon, cagri, hataBasarisizliktir] {
        // A failed connection check counts as a reported failure and never calls the server.
        if (!BaglantiKontrol(*klon, 0)) {
            k->hata = true;
            return;
        }
        TKapatici kapat(*klon);
        try {
            klon->Open();
            TServerMethods1Client istemci(klon->DBXConnection());
            k->sonuc = cagri(istemci);
        } catch (...) {
            // With hataBasarisizliktir, an error is shown as a connection failure; otherwise kacti
            // is set and the error is rethrown out of the worker.
            if (hataBasarisizliktir) {
                k->hata = true;
                return;
            }
            k->kacti = true;
            throw;
        }
    })->Await([self = QPointer<TForm1>(this), y, k, kilitli, surum] {
        if (!self)
            return;
        // The result is kept only if the list is still at the version read when the load started.
        // For example, with surum 7, a basket reload that moves the list to 8 causes this result
        // to be dropped.
        const bool guncel = y.liste && y.liste->contentVersion() == surum;
        if (guncel && !k->hata && !k->kacti) {
            y.liste->replaceContent(std::move(k->sonuc));
            SayiBicimiVer(*y.liste);
        }
        // On a reported failure, an open list that is still current is emptied only when the
        // caller asked for hatadaBosalt.
        if (guncel && k->hata && y.hatadaBosalt && y.liste->isOpen())
            y.liste->emptyTable();
        kilitli->setEnabled(true);
        y.grid->attach();
        y.grid->endUpdate();
        if (y.gif)
            y.gif->hide();
        // The message appears only for reported failures; bitti gets true only when neither
        // failure flag is set.
        if (k->hata)
            MesajGoster(kBaglantiKurulamiyor, mtError, mbOKSeti, mbOK);
        if (y.bitti)
            y.bitti(!k->hata && !k->kacti);
    });
}

// ---------------------------------------------------------------------------
// General menu and closing

void TForm1::M1Click()
{
    std::unique_ptr<Tmailform> f(Tmailform::Ac(this, bagc, sbilgi));
    pel::execModal(*f);
}

void TForm1::SifreIstegiAc()
{
    std::unique_ptr<Tkullanicikayit> f(Tkullanicikayit::Ac(this, bagc, sbilgi));
    if (f)
        pel::execModal(*f);
}

void TForm1::WebSitesi1Click()
{
    // The configured public web address as it is, its port included
    // ("http://" + WebAdresi + "/" when none is configured).
    pel::shellOpen(DagitimAyarlari().GenelWebAdresi());
    // Focus goes back to the search field with its text selected, ready to be typed over.
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::G1Click()
{
    // close() leads to closeEvent, which asks the user before anything ends.
    close();
}

void TForm1::SetRaporAcici(TPencereAcici acici)
{
    std::lock_guard lock(g_aciciKilit);
    g_raporAcici = std::move(acici);
}

void TForm1::R1Click()
{
    // The opener is copied under the lock and called outside it, so an opener may itself call
    // SetRaporAcici.
    TPencereAcici acici;
    {
        std::lock_guard lock(g_aciciKilit);
        acici = g_raporAcici;
    }
    if (acici)
        acici(*this);
}

bool TForm1::FormCloseQuery()
{
    // Answering yes ends the process here; otherwise false is returned and the window stays open.
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtConfirmation,
                    mbYesNoSeti, mbYes) == mrYes)
        pel::endProcess(0);
    return false;
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // The close is always ignored: the window only goes away when endProcess ends the process.
    e->ignore();
    try {
        FormCloseQuery();
    } catch (const pel::ProcessEnded&) {
        // Only a test's end-of-process hook gets here.
        e->accept();
    }
}
