// The new-arrivals page: the items the wholesaler has newly stocked, with
// adding to the basket the way the stock page adds.

#include "anaform.h"

#include "ordering/stokayarinti.h"
#include "platform/grid/gridview.h"
#include "platform/icons.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"

#include <QLabel>
#include <QLayout>

namespace {
// Takes the column object name and the field separately, because the names on this page follow no
// single prefix.
pel::GridColumn kolon(const char* ad, const char* alan)
{
    return pel::GridColumn(QLatin1String(ad), QLatin1String(alan));
}
} // namespace

// Builds the new-arrivals grid over YENILER. STOK_STOKNO is the key field, because ogeSepeteEkle
// reads the item number through keyValue(). Unlike the stock grid, there is no relayout on resize:
// the width rule WeightedScreenTest is set once. The data is loaded each time the page is shown.
void TForm1::yeniSayfasiKur()
{
    using pel::ColumnKind;
    cxGrid6 = new pel::GridView(syeniler);
    cxGrid6->setObjectName(QStringLiteral("cxGrid6"));
    cxGrid6->setColumns({
        kolon("cxGridDBColumn1", "OEM1").caption(QStringLiteral("Oem1")).kind(ColumnKind::WrappedText)
            .visible(false).tag(2).footer(pel::Summary::Count),
        kolon("cxGridDBColumn2", "OEM2").caption(QStringLiteral("Oem2")).kind(ColumnKind::WrappedText)
            .visible(false).tag(2),
        kolon("cxGridDBColumn3", "OEM3").caption(QStringLiteral("Oem3")).kind(ColumnKind::WrappedText)
            .visible(false).tag(2),
        kolon("cxGridDBColumn5", "BARKOD").caption(QStringLiteral("Barkod")).tag(2),
        kolon("cxGridDBColumn4", "ADI").caption(QStringLiteral("Açıklama")).kind(ColumnKind::WrappedText).tag(3),
        kolon("cxGridDBColumn6", "OEM4").caption(QStringLiteral("Oem4")).visible(false).tag(2),
        kolon("cxGridDBColumn7", "STOK_STOKNO").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBColumn8", "FINISHKOD").caption(QStringLiteral("Finish Kod")).tag(2),
        kolon("cxGridDBColumn9", "URETICIKODU").caption(QStringLiteral("Üretici Kod")).visible(false).tag(2),
        kolon("cxGridDBColumn10", "BARKOD_BARKODNO").technical().tag(1),
        kolon("cxGridDBColumn11", "DIGERADI").caption(QStringLiteral("Diğer Adı")).visible(false).tag(3),
        kolon("cxGridDBColumn12", "DPKOD").technical().tag(2),
        kolon("cxGridDBColumn13", "OEMNO").caption(QStringLiteral("Oem No")).visible(false).tag(2),
        kolon("cxGridDBColumn14", "BIRIM").caption(QStringLiteral("Birim")).tag(1),
        kolon("cxGridDBColumn15", "MARKA").caption(QStringLiteral("Marka")).tag(2),
        kolon("cxGridDBColumn16", "MODEL").caption(QStringLiteral("Model")).tag(2),
        kolon("cxGridDBColumn17", "ANAGRUP").caption(QStringLiteral("Ana Grup")).visible(false).tag(2),
        kolon("cxGridDBColumn18", "OZELKOD").caption(QStringLiteral("Özel Kod")).visible(false).tag(2),
        kolon("cxGridDBColumn19", "KALAN").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBColumn20", "PKOD").technical().tag(1),
        kolon("cxGridDBColumn21", "KDV").kind(ColumnKind::Number).visible(false).tag(1),
        kolon("cxGridDBColumn22", "ALINANSIPARIS").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBColumn23", "VERILENSIPARIS").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBColumn24", "FIYAT").caption(QStringLiteral("Liste Fiyatı2")).amount().visible(false).tag(2),
        kolon("cxGridDBTableView5K", "K").caption(QStringLiteral("Kampanyalı")).kind(ColumnKind::Icon)
            .icon(1, pel::campaignIcon()).icon(0, QIcon()).centred().tag(1),
        kolon("cxGridDBTableView5LISTEFIYAT1", "LISTEFIYAT1").caption(QStringLiteral("Liste Fiyatı")).amount().tag(2),
        kolon("cxGridDBTableView5KAMPFIYAT", "KAMPFIYAT").caption(QStringLiteral("Kampanyalı Fiyatı")).amount().tag(2),
        kolon("cxGridDBTableView5INDIRIMYAZI", "INDIRIMYAZI").caption(QStringLiteral("Indirim Oran")).centred().tag(2),
        kolon("cxGridDBColumn27", "INDIRIM").caption(QStringLiteral("İndirim Oran")).kind(ColumnKind::Number)
            .technical().tag(1),
        kolon("cxGridDBColumn28", "NETFIYAT").caption(QStringLiteral("Net Fiyatı")).amount().tag(2),
        kolon("cxGridDBColumn29", "KDVDAHIL").caption(QStringLiteral("KDV Dahil Fiyat")).amount().tag(2),
    });
    cxGrid6->setKeyField(QStringLiteral("STOK_STOKNO"));
    cxGrid6->setRowHeight(40);
    cxGrid6->setHeaderHeight(40);
    cxGrid6->setFooterVisible(true);
    // Binding to YENILER makes every locate and fieldValue on YENILER in YeniSepeteEkle refer to
    // the row shown in this grid.
    cxGrid6->setTable(&YENILER);
    cxGrid6->setWidthRule(pel::WidthRule::WeightedScreenTest);
    syeniler->layout()->addWidget(cxGrid6);
    connect(cxGrid6, &pel::GridView::rowDoubleClicked, this,
            [this] { Korumali([this] { cxGridDBTableView5DblClick(); }); });
    // pageShown fires for every page, so the page is checked and the list is reloaded each time
    // the page is shown, not only the first time.
    connect(sPageControl1, &pel::PageControl::pageShown, this, [this](QWidget* p) {
        if (p == syeniler)
            Korumali([this] { syenilerShow(); });
    });
}

void TForm1::syenilerShow()
{
    // YenilerGetir on the worker
    TSekmeYukleme y;
    // hataBasarisizliktir is false for this page, while the stock search instead sets
    // hatadaBosalt.
    y.hataBasarisizliktir = false;
    y.grid = cxGrid6;
    y.liste = &YENILER;
    y.gif = gifyeniler;
    // Only the customer number is captured, by value, so the worker call does not read sbilgi.
    const qint32 carino = sbilgi.CARINO();
    y.cagri = [carino](TServerMethods1Client& c) { return c.YenilerVer2(carino); };
    // The caption gets the row count only after a successful load; a failed load leaves the
    // previous caption.
    y.bitti = [this](bool basarili) {
        if (basarili)
            sPageControl1->setCaption(syeniler, SayiliBaslik(YENILER.rowCount(), QStringLiteral("Yeni Stoklar")));
    };
    SekmeYukle(std::move(y));
}

void TForm1::cxGridDBTableView5DblClick()
{
    // Same basket path as the stock page, with YENILER and YeniSepeteEkle in place of the stock
    // table and its add function.
    ogeSepeteEkle(cxGrid6, YENILER, &TForm1::YeniSepeteEkle);
}

// Unlike StokSepeteEkle, the discount label is always set first and is overwritten by the campaign
// labels when K is above 0. A negative K therefore still shows the discount. Prices come from
// ListeKalemi through stokFiyatlariniDoldur.
void TForm1::YeniSepeteEkle(qint32 stokno)
{
    std::unique_ptr<Tstokayarinti> d = stokDiyalogu(stokno, YENILER, u"STOK_STOKNO", stokno, u"ADI");
    if (!d)
        return;
    stokFiyatlariniDoldur(*d, YENILER);
    const QString indirimYazi = YENILER.fieldValue(u"INDIRIMYAZI").toString();
    d->indirimoran->setText(QStringLiteral("İndirim:  % ") + indirimYazi);
    if (YENILER.fieldValue(u"K").toInt() > 0) {
        d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        d->indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
    }
    // The item is located again after the dialog closes, and nothing is added if it is no longer
    // in YENILER. SepeteEkle reads the current row through ListeKalemi, so the row must be
    // positioned on this item.
    if (pel::execModal(*d) == 1 && YENILER.locate(u"STOK_STOKNO", stokno))
        SepeteEkle(YENILER, d->Miktar(), d->birimfiyat->value(), d->edindirim1->value(), d->edindirim2->value(),
                   d->edindirim3->value(), d->edindirim4->value());
}
