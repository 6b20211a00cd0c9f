// The previous-orders page: the customer's orders, loaded on every show;
// an order's lines and footer in the order detail window, the open
// balances and the order list of all items from the pop-up menu.

#include "anaform.h"

#include "documents/ayrintisiparis.h"
#include "ordering/bakiyesiparisler.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QLayout>
#include <QMenu>

namespace {
pel::GridColumn kolon(const char* alan, const char* baslik = nullptr)
{
    pel::GridColumn c(QStringLiteral("cxGridDBTableView2") + QLatin1String(alan), QLatin1String(alan));
    // The caption is set only when one is given; without it the column keeps whatever caption the
    // GridColumn constructor gives it.
    if (baslik)
        c.caption(QString::fromUtf8(baslik));
    return c;
}
} // namespace

// Builds the previous-orders grid on page sonceki, bound to ONCEKILER with IDNO as the row key,
// and attaches the pop-up menu. No data is fetched here: the list is loaded each time the page is
// shown. Every handler runs inside Korumali.
void TForm1::oncekiSayfasiKur()
{
    using pel::ColumnKind;
    cxGrid3 = new pel::GridView(sonceki);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    cxGrid3->setGridStyle(pel::GridStyle::headerSelection());
    cxGrid3->setColumns({
        kolon("CARINO").technical(),
        kolon("IDNO", "Sipariş No").width(80).footer(pel::Summary::Count),
        kolon("TARIH", "Tarih").width(130),
        kolon("KUR", "Kur").technical(),
        kolon("KURTL", "Kur TL").kind(ColumnKind::Number).technical(),
        kolon("VERENIDNO").technical(),
        kolon("KARGO", "Kargo Türü").width(120),
        kolon("TESLIM", "Teslim").width(120),
        kolon("VEREN", "Veren").width(120),
        kolon("CARIKOD", "Cari Kod").visible(false),
        kolon("CARIADI", "Cari Adı").visible(false),
        kolon("VERGI", "Vergi Tutarı").kind(ColumnKind::Number).width(100),
        kolon("NETTUTAR", "Net Tutar").kind(ColumnKind::Number).width(100),
        kolon("TUTAR", "Tutar").kind(ColumnKind::Number).width(100),
        kolon("DURUM", "Durum").width(110),
        kolon("KARGOADI", "Kargo Adı").width(120),
        kolon("VERENINNOTU", "Verenin Notu").kind(ColumnKind::MultiLineText).width(200),
        kolon("ALANNOTU", "Alanın Notu").kind(ColumnKind::MultiLineText).width(200),
    });
    // IDNO is the key that S1Click reads back through keyValue() as the order number to open.
    cxGrid3->setKeyField(QStringLiteral("IDNO"));
    cxGrid3->setRowHeight(40);
    cxGrid3->setHeaderHeight(40);
    cxGrid3->setFooterVisible(true);
    cxGrid3->setTable(&ONCEKILER);
    sonceki->layout()->addWidget(cxGrid3);
    // A double click on a row opens the same order detail as the "Siparişi İncele" menu item.
    connect(cxGrid3, &pel::GridView::rowDoubleClicked, this, [this] { Korumali([this] { S1Click(); }); });

    poponceki = new QMenu(cxGrid3);
    poponceki->setObjectName(QStringLiteral("poponceki"));
    S1 = pel::addSeparatedItem(poponceki, QStringLiteral("Siparişi İncele"));
    SipariBakiyeleriniz1 = pel::addSeparatedItem(poponceki, QStringLiteral("Sipariş Bakiyeleriniz"));
    T1 = pel::addSeparatedItem(poponceki, QStringLiteral("Tüm Siparişler"));
    S1->setObjectName(QStringLiteral("S1"));
    SipariBakiyeleriniz1->setObjectName(QStringLiteral("SipariBakiyeleriniz1"));
    T1->setObjectName(QStringLiteral("T1"));
    connect(S1, &QAction::triggered, this, [this] { Korumali([this] { S1Click(); }); });
    connect(SipariBakiyeleriniz1, &QAction::triggered, this,
            [this] { Korumali([this] { BakiyeSiparisleriAc(); }); });
    connect(T1, &QAction::triggered, this, [this] { Korumali([this] { T1Click(); }); });
    cxGrid3->setRowMenu(poponceki);

    // The list is reloaded on every show of this page, so a newly sent order appears without any
    // refresh step.
    connect(sPageControl1, &pel::PageControl::pageShown, this, [this](QWidget* p) {
        if (p == sonceki)
            Korumali([this] { soncekiShow(); });
    });
}

// Hands a load description to SekmeYukle. The server call and the layout work to do afterwards
// travel together in one TSekmeYukleme value.
void TForm1::soncekiShow()
{
    TSekmeYukleme y;
    y.grid = cxGrid3;
    y.liste = &ONCEKILER;
    y.gif = gifoncekiler;
    // The customer number is read now and captured by value, so the call uses the customer current
    // when the page was shown.
    const qint32 carino = sbilgi.CARINO();
    // OncekilerGetir
    y.cagri = [carino](TServerMethods1Client& c) {
        const pel::TableData* t = c.OncekiSiparisler(carino);
        // A null table from the server becomes an empty list, so the grid is cleared rather than
        // left with stale rows.
        return t ? *t : pel::TableData();
    };
    y.bitti = [this](bool) {
        // After fitting to content, each visible column grows by a tenth plus 4 pixels in integer
        // arithmetic, e.g. 100 → 100*11/10 + 4 = 114.
        cxGrid3->bestFitAll();
        // room for the bold text of the selected row
        for (int c : cxGrid3->visibleColumns())
            cxGrid3->setColumnWidth(c, cxGrid3->columnWidth(c) * 11 / 10 + 4);
        // The two multi-line note columns go back to 200 pixels, so one long note cannot stretch
        // the grid after the best fit.
        for (const char* ad : {"cxGridDBTableView2VERENINNOTU", "cxGridDBTableView2ALANNOTU"})
            cxGrid3->setColumnWidth(cxGrid3->columnIndex(QString::fromLatin1(ad)), 200);
    };
    SekmeYukle(std::move(y));
}

// Does nothing without a focused row. Fills the detail window's lines and footer for the order,
// computes its totals and shows it modally. A reorder chosen there is copied into tekrar by the
// callback. The window is destroyed before the quick-order window opens, and an empty list means
// no reorder.
void TForm1::S1Click()
{
    if (!cxGrid3->hasFocusedRow())
        return;
    const qint32 siparisNo = cxGrid3->keyValue().toInt();
    auto f = std::make_unique<Tayrinti_siparis>(this);
    SiparisSatirlariGetir(f->sepet, siparisNo);
    SiparisDipGetir(f->asagi, siparisNo);
    f->SepetHesapla();
    QList<THizliGirdi> tekrar;
    f->TekrarSiparis = [&tekrar](const QList<THizliGirdi>& satirlar) { tekrar = satirlar; };
    pel::execModal(*f);
    f.reset();
    if (!tekrar.isEmpty())
        HizliSiparisAc(tekrar);
}

// If the connection check fails, the list keeps its previous rows.
void TForm1::SiparisSatirlariGetir(pel::LocalTable& liste, qint32 siparisNo)
{
    if (!BaglantiKontrol(bagc, 1))
        return;
    TKapatici kapat(bagc);
    TServerMethods1Client c(bagc.DBXConnection());
    const pel::TableData* t = c.SiparisAyrintisi2(sbilgi.CARINO(), siparisNo);
    // Bound views are held off while the rows are copied and number formats are applied, then
    // released together.
    liste.disableControls();
    TabloyaKopyala(t, liste);
    SayiBicimiVer(liste);
    liste.enableControls();
}

void TForm1::SiparisDipGetir(TSiparisDipAyrinti& dip, qint32 siparisNo)
{
    if (!BaglantiKontrol(bagc, 1))
        return;
    TKapatici kapat(bagc);
    TServerMethods1Client c(bagc.DBXConnection());
    // customer 0: the order by its number alone
    if (const TSiparisDipAyrinti* d = c.SiparisAytintisiDip(0, siparisNo))
        dip.Kopyala(*d);
}

// The window is given pointers to this form's connection and session info. It is shown modally, so
// both stay alive while it is open. The user type is applied before the balances are fetched and
// displayed.
void TForm1::BakiyeSiparisleriAc()
{
    auto f = std::make_unique<Tbakiyesiparisler>(this);
    f->bagim = &bagc;
    f->bilgi = &sbilgi;
    f->KullaniciTipiUygula(sbilgi.MusteriTipi());
    f->BakiyeAlalim();
    f->Goster();
    pel::execModal(*f);
}

void TForm1::T1Click()
{
    SiparisHareketleriAc(0);
}
