/*
 * Shows the customer's open order balances in a grid over bakiyesepet, with a legend of the status
 * icons and an order footer panel below it. BakiyeAlalim refills the table and the totals from the
 * server, and moving the focus to a row fetches that row's order details for the footer. The row
 * menu deletes a balance, changes it through Tbakiyedegistir, or changes the price through
 * Tfiyatdegistir when KullaniciTipiUygula has seen mtFiyatYetkiliTemsilci. Each of these sends one
 * server call and then reloads the whole list. Each server call here opens bagim inside a
 * TKapatici scope, and the menu, footer and export handlers run through Korumali.
 */
#include "bakiyesiparisler.h"

#include "bakiyedegistir.h"
#include "fiyatdegistir.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/icons.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Columns are named cxGridDBTableView1 followed by the field name, which are the names
// KullaniciTipiUygula looks up. The tag carries agirlik, a weight that defaults to 1 and is 0 on
// several technical columns.
pel::GridColumn kolon(const char* alan, const char* baslik = nullptr, int agirlik = 1)
{
    pel::GridColumn c(QStringLiteral("cxGridDBTableView1") + QLatin1String(alan), QLatin1String(alan));
    if (baslik)
        c.caption(QString::fromUtf8(baslik));
    return c.tag(agirlik);
}

pel::GridColumn sayi(const char* alan, const char* baslik = nullptr, int agirlik = 1)
{
    return kolon(alan, baslik, agirlik).kind(pel::ColumnKind::Number);
}

std::vector<pel::GridColumn> sutunlar()
{
    using pel::Summary;
    // Visible columns in display order. INDIRIMYAZI shows the discount as centred text, while the
    // numeric INDIRIMORANI1 is hidden below.
    std::vector<pel::GridColumn> s{
        kolon("VERILISTARIHI", "Sipariş Tarihi").footer(Summary::Count),
        kolon("BARKOD", "Barkod", 2),
        kolon("FINISHKOD", "FinishKod", 2),
        kolon("OEMNO", "OEMNo", 2),
        kolon("STOKADI", "Stok Açıklama", 3).kind(pel::ColumnKind::WrappedText),
        sayi("MIKTAR", "Miktar").footer(Summary::Sum),
        sayi("BIRIMFIYAT", "Birim Fiyat"),
        sayi("TUTAR", "Tutar"),
        kolon("INDIRIMYAZI", "İn.Oranı%", 2).centred(),
        sayi("NETBIRIMFIYAT", "Net Fiyat"),
        sayi("KDV", "KDV"),
        sayi("VERGITUTARI", "Vergi Tutarı"),
        sayi("NETTUTAR", "Net Tutar"),
        kolon("VEREN", "Veren"),
        sayi("TESLIMEDILEN", "Teslim Edilen"),
        sayi("KALAN", "Kalan Bakiye").footer(Summary::Sum),
        kolon("DURUM", "Durum").statusIcons(),
    };
    // hidden; the user may show them
    for (pel::GridColumn c :
         {kolon("TARIH", "Tarih"), sayi("INDIRIMORANI1", "İn.Oranı%"), sayi("INDIRIMORANI2"),
          sayi("INDIRIMORANI3"), sayi("INDIRIMORANI4"), kolon("KUR", "Kur"), kolon("SAAT", "Saat"),
          kolon("ACIKLAMA", "Açıklama"), kolon("OEM1"), kolon("OEM3"), kolon("OEM2"), kolon("OEM4"),
          kolon("DIGERADI"), kolon("DPKOD"), kolon("MARKA", "Marka"), kolon("MODEL", "Model"),
          kolon("ANAGRUP", "Ana Grup"), kolon("OZELKOD", "Özel Kod"), kolon("PKOD")})
        s.push_back(c.visible(false));
    // hidden and offered only when the opener shows them
    pel::GridColumn ikinciIdno = kolon("IDNO", nullptr, 0);
    // The second IDNO column needs a distinct name, so it is called Column1.
    ikinciIdno.name = QStringLiteral("cxGridDBTableView1Column1");
    for (pel::GridColumn c :
         {kolon("SIRANO", nullptr, 0), kolon("SIPARISNO", "Sipariş No", 0), kolon("AKTAR", nullptr, 0),
          kolon("STOKNO", nullptr, 0), sayi("ILKFIYAT", "İlk Fiyat"),
          sayi("INDIRIMTUTAR", "İndirim Tutar"), sayi("KURTL"), kolon("VERENIDNO"),
          kolon("TESLIMID"), kolon("KARGOID"), kolon("IDNO"), ikinciIdno, kolon("VERENSIRANO"),
          kolon("CARIKOD", "Cari Kod"), kolon("CARIADI", "Cari Adı"), kolon("STOK_STOKNO"),
          kolon("URETICIKODU"), kolon("TESLIM", nullptr, 0), kolon("KARGO", nullptr, 0),
          kolon("STOKHAR_NO", nullptr, 0), sayi("ELDEKI", "Eldeki"), sayi("ALINANSIPARIS"),
          sayi("VERILENSIPARIS")})
        s.push_back(c.technical());
    return s;
}

// Legend for the icons of the DURUM column, built with the same statusIcon codes. The order of the
// pairs sets the display order, so code 5 comes before 4.
QWidget* durumAciklamasi(QWidget* ust)
{
    auto* p = new QWidget(ust);
    p->setObjectName(QStringLiteral("Panel3"));
    auto* satir = new QHBoxLayout(p);
    satir->setContentsMargins(6, 2, 6, 2);
    const auto yazi = [&](const QString& metin) {
        auto* l = new QLabel(metin, p);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        satir->addWidget(l);
    };
    yazi(QStringLiteral("Durum Açıklaması:    "));
    const std::pair<int, const char*> kalemler[] = {
        {1, " Stok mevcut  "},      {2, " Telefon Açınız  "}, {3, " Yolda  "},
        {5, " Tedarik Sürecinde "}, {4, " Özel Sipariş  "},   {0, " Yok  "},
    };
    for (const auto& [kod, metin] : kalemler) {
        auto* ikon = new QLabel(p);
        ikon->setPixmap(pel::statusIcon(kod).pixmap(16, 16));
        // Each icon label keeps its code in the durumKodu property.
        ikon->setProperty("durumKodu", kod);
        satir->addWidget(ikon);
        yazi(QString::fromUtf8(metin));
    }
    satir->addStretch();
    return p;
}

} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("bakiyesiparisler"));
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));

    cxGrid2 = new pel::GridView(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setColumns(sutunlar());
    // Rows are keyed on STOKHAR_NO here, not SIRANO as in the order-movements grid.
    cxGrid2->setKeyField(QStringLiteral("STOKHAR_NO"));
    cxGrid2->setRowHeight(40);
    cxGrid2->setHeaderHeight(40);
    cxGrid2->setIndicatorVisible(false);
    cxGrid2->setFooterVisible(true);
    cxGrid2->setGroupingAllowed(false);
    cxGrid2->setFilterButtons(true);
    cxGrid2->setTable(&bakiyesepet);
    cxGrid2->setWidthRule(pel::WidthRule::WeightedScreenTest);
    // Focus changes to no row (-1) do not reach the server. Every other change costs a full open,
    // call and close round trip in DipAyrintiAl.
    connect(cxGrid2, &pel::GridView::focusedRowChanged, this, [this](int satir) {
        if (satir >= 0)
            Korumali([this] { DipAyrintiAl(); });
    });

    PopupMenu1 = new QMenu(cxGrid2);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    B1 = PopupMenu1->addAction(QStringLiteral("Bakiyeyi Sil"));
    PopupMenu1->addSeparator();
    B2 = PopupMenu1->addAction(QStringLiteral("Bakiye Değiştir"));
    PopupMenu1->addSeparator();
    F1 = PopupMenu1->addAction(QStringLiteral("Fiyat Değiştir"));
    // Stays hidden until KullaniciTipiUygula sees mtFiyatYetkiliTemsilci; F1Click checks this
    // again.
    F1->setVisible(false);
    B1->setObjectName(QStringLiteral("B1"));
    B2->setObjectName(QStringLiteral("B2"));
    F1->setObjectName(QStringLiteral("F1"));
    connect(B1, &QAction::triggered, this, [this] { Korumali([this] { B1Click(); }); });
    connect(B2, &QAction::triggered, this, [this] { Korumali([this] { B2Click(); }); });
    connect(F1, &QAction::triggered, this, [this] { Korumali([this] { F1Click(); }); });
    cxGrid2->setRowMenu(PopupMenu1);

    Panel3 = durumAciklamasi(this);
    Panel1 = new TSiparisDipPaneli(this);
    // The footer panel owns these widgets, and the form keeps copies of the pointers so the rest
    // of the code can use them as its own members.
    _sipdurun = Panel1->_sipdurun;
    _teslimcinsi = Panel1->_teslimcinsi;
    _kargocinsi = Panel1->_kargocinsi;
    _kargo = Panel1->_kargo;
    _veren = Panel1->_veren;
    _sizin = Panel1->_sizin;
    _bizim = Panel1->_bizim;
    Button1 = Panel1->Button1;
    Button2 = Panel1->Button2;
    aratoplaml = Panel1->aratoplaml;
    indiriml = Panel1->indiriml;
    nettutarl = Panel1->nettutarl;
    vergil = Panel1->vergil;
    geneltoplaml = Panel1->geneltoplaml;
    // Button1 closes directly, while Button2's export runs through Korumali.
    connect(Button1, &QPushButton::clicked, this, &Tbakiyesiparisler::Button1Click);
    connect(Button2, &QPushButton::clicked, this, [this] { Korumali([this] { Button2Click(); }); });

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    kok->addWidget(cxGrid2, 1);
    kok->addWidget(Panel3);
    kok->addWidget(Panel1);
    Panel1->setFixedHeight(170);
    // Writes the footer from the still empty table so that it shows values before the first load.
    ToplamlariYaz();
    resize(1100, 650);
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

// gomulu adds the ALINANSIPARIS and VERILENSIPARIS columns for representatives, and DURUM is
// hidden for mtKisitliMusteri.
void Tbakiyesiparisler::KullaniciTipiUygula(int musteriTipi, bool gomulu)
{
    const auto goster = [this](const char* alan, bool acik) {
        cxGrid2->setColumnShown(cxGrid2->columnIndex(QStringLiteral("cxGridDBTableView1") + QLatin1String(alan)), acik);
    };
    if (musteriTipi == mtFiyatYetkiliTemsilci) {
        goster("ILKFIYAT", true);
        F1->setVisible(true);
    }
    if (musteriTipi == mtTemsilci || musteriTipi == mtFiyatYetkiliTemsilci) {
        goster("ELDEKI", true);
        if (gomulu) {
            goster("ALINANSIPARIS", true);
            goster("VERILENSIPARIS", true);
        }
    }
    if (musteriTipi == mtKisitliMusteri)
        goster("DURUM", false);
}

void Tbakiyesiparisler::GomuluYerlestir(QWidget* sayfa)
{
    // Makes the form a plain child widget of sayfa, without a title bar, and hides Button1, which
    // would otherwise close it.
    m_gomulu = true;
    setParent(sayfa, Qt::Widget);
    Button1->hide();
    // When the page has a layout, the form fills the page through it. Otherwise it takes the
    // page's current size once and does not follow later resizes.
    if (sayfa->layout()) {
        sayfa->layout()->setContentsMargins(0, 0, 0, 0);
        sayfa->layout()->addWidget(this);
    }
    else
        setGeometry(0, 0, sayfa->width(), sayfa->height());
}

QVariant Tbakiyesiparisler::alan(int satir, QStringView ad) const
{
    const int c = bakiyesepet.fieldIndex(ad);
    return c >= 0 ? bakiyesepet.value(satir, c) : QVariant();
}

// Each server call gets a fresh copy of bilgi, so bilgi must be set.
std::unique_ptr<TSonucBilgisi> Tbakiyesiparisler::kimlikKopyasi() const
{
    auto k = std::make_unique<TSonucBilgisi>();
    k->Kopyala(*bilgi);
    return k;
}

void Tbakiyesiparisler::BakiyeAlalim()
{
    if (!bagim || !bilgi)
        throw pel::Error(QStringLiteral("Bakiye siparişler: bağlantı veya kimlik verilmedi"));
    // The rows are copied out while the connection is open, and the table and grid are updated
    // only after kapat has left scope. A null reply leaves satirlar empty, so the table is
    // cleared.
    pel::TableData satirlar;
    {
        TKapatici kapat(*bagim);
        bagim->Open();
        TServerMethods1Client istemci(bagim->DBXConnection());
        if (const pel::TableData* t = istemci.BakiyelerVer2(bilgi->CARINO()))
            satirlar = *t;
    }
    cxGrid2->beginUpdate();
    bakiyesepet.disableControls();
    bakiyesepet.replaceContent(std::move(satirlar));
    SayiBicimiVer(bakiyesepet);
    bakiyesepet.enableControls();
    cxGrid2->endUpdate();
    ToplamlariYaz();
}

void Tbakiyesiparisler::Goster()
{
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
    move(50, 50);
    resize(g.width() - 100, g.height() - 150);
}

void Tbakiyesiparisler::ToplamlariYaz()
{
    // The totals come from the current rows, and the footer details are written again from asagi.
    Panel1->ToplamYaz(SiparisToplami(bakiyesepet));
    DipBilgiYaz();
}

void Tbakiyesiparisler::DipBilgiYaz()
{
    Panel1->DipYaz(asagi);
}

void Tbakiyesiparisler::DipAyrintiAl()
{
    // Uses the row that has the focus now, not the row index passed by the signal.
    const int satir = cxGrid2->focusedTableRow();
    if (satir < 0 || !bagim)
        return;
    const qint32 idno = alan(satir, u"IDNO").toInt();
    {
        TKapatici kapat(*bagim);
        bagim->Open();
        TServerMethods1Client istemci(bagim->DBXConnection());
        // Asks with kind 0 and the row's IDNO. A null reply keeps the previous asagi, which is
        // then written again.
        if (const TSiparisDipAyrinti* d = istemci.SiparisAytintisiDip(0, idno))
            asagi.Kopyala(*d);
    }
    DipBilgiYaz();
}

void Tbakiyesiparisler::Button1Click()
{
    reject();
}

void Tbakiyesiparisler::Button2Click()
{
    cxGrid2->saveExcelAs(this);
}

void Tbakiyesiparisler::B1Click()
{
    const int satir = cxGrid2->focusedTableRow();
    if (satir < 0)
        return;
    // All values are read from the focused row before the confirmation, since the reload
    // afterwards replaces the table.
    const qint32 stokno = alan(satir, u"STOK_STOKNO").toInt();
    const qint32 sirano = alan(satir, u"SIRANO").toInt();
    const qint32 stokharNo = alan(satir, u"STOKHAR_NO").toInt();
    const double miktar = alan(satir, u"MIKTAR").toDouble();
    const double kalan = alan(satir, u"KALAN").toDouble();
    const QString barkod = alan(satir, u"BARKOD").toString();
    // No is the default button for deleting, while Yes is the default for changing below.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mtConfirmation,
                    mbYesNoSeti, mbNo) != mrYes)
        return;
    // BakiyeSilGonder
    {
        TKapatici kapat(*bagim);
        bagim->Open();
        TServerMethods1Client istemci(bagim->DBXConnection());
        istemci.BakiyeDuzenle(kimlikKopyasi(), stokno, sirano, stokharNo, miktar, kalan, barkod);
    }
    // The whole list is reloaded to show the server's state; if the call throws, the reload is
    // skipped.
    BakiyeAlalim();
}

void Tbakiyesiparisler::B2Click()
{
    const int satir = cxGrid2->focusedTableRow();
    if (satir < 0)
        return;
    const qint32 stokno = alan(satir, u"STOK_STOKNO").toInt();
    const qint32 sirano = alan(satir, u"SIRANO").toInt();
    const qint32 stokharNo = alan(satir, u"STOKHAR_NO").toInt();
    const QString barkod = alan(satir, u"BARKOD").toString();
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mtConfirmation,
                    mbYesNoSeti, mbYes) != mrYes)
        return;
    // Owned here, so the dialog is freed on every return path.
    auto d = std::make_unique<Tbakiyedegistir>(this);
    d->barkod->setText(barkod);
    d->adi->setText(alan(satir, u"ACIKLAMA").toString());
    d->finishkod->setText(alan(satir, u"FINISHKOD").toString());
    d->marka->setText(alan(satir, u"MARKA").toString());
    d->model->setText(alan(satir, u"MODEL").toString());
    d->alinansiparis->setText(KisaSayi(alan(satir, u"MIKTAR").toDouble()));
    d->teslimedilen->setText(KisaSayi(alan(satir, u"TESLIMEDILEN").toDouble()));
    d->eskibakiye->setText(KisaSayi(alan(satir, u"KALAN").toDouble()));
    d->elimizde->setText(KisaSayi(alan(satir, u"ELDEKI").toDouble()));
    // ELDEKI is shown for every customer kind except mtNormalMusteri, and its caption stays in
    // place either way.
    d->elimizde->setVisible(bilgi->MusteriTipi() != mtNormalMusteri);
    if (pel::execModal(*d) != 1)
        return;
    // Read before the dialog is freed. Since the result is 1, YeniBakiye returns the value stored
    // by degistir.
    const double n = d->YeniBakiye();
    d.reset();
    // BakiyeDegistirGonder
    {
        TKapatici kapat(*bagim);
        bagim->Open();
        TServerMethods1Client istemci(bagim->DBXConnection());
        istemci.BakiyeDegistir(kimlikKopyasi(), stokno, sirano, stokharNo, n, n, barkod);
    }
    BakiyeAlalim();
    MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mtInformation, mbOKSeti, mbOK);
}

void Tbakiyesiparisler::F1Click()
{
    const int satir = cxGrid2->focusedTableRow();
    // Checks visibility again, so the handler does nothing for customer kinds that never saw the
    // action.
    if (satir < 0 || !F1->isVisible())
        return;
    const double miktar = alan(satir, u"MIKTAR").toDouble();
    const qint32 sirano = alan(satir, u"SIRANO").toInt();
    const qint32 stokharNo = alan(satir, u"STOKHAR_NO").toInt();
    const QString barkod = alan(satir, u"BARKOD").toString();
    auto d = std::make_unique<Tfiyatdegistir>(this);
    // The dialog starts from the row's unit price and first discount rate.
    d->_fiyat->setValue(alan(satir, u"BIRIMFIYAT").toDouble());
    d->_iskonto->setValue(alan(satir, u"INDIRIMORANI1").toDouble());
    if (pel::execModal(*d) != 1)
        return;
    const double fiyat = d->Fiyat();
    const double oran = d->Iskonto();
    d.reset();
    // FiyatDegistirGonder
    {
        TKapatici kapat(*bagim);
        bagim->Open();
        TServerMethods1Client istemci(bagim->DBXConnection());
        istemci.BakiyeFiyatDegistir(kimlikKopyasi(), 0, sirano, stokharNo, miktar, miktar, barkod,
                                    fiyat, oran);
    }
    BakiyeAlalim();
    // A plain QMessageBox here, unlike the MesajGoster calls in the other handlers.
    QMessageBox kutu(QMessageBox::Information, QStringLiteral("Bilgi"),
                     QStringLiteral("Fiyat Değiştirildi !"), QMessageBox::Ok, this);
    pel::execModal(kutu);
}
