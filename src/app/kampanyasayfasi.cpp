// The campaign page: the items on campaign with their campaign prices, with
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
// The object name is given whole by each caller, and each caller also sets its own caption.
pel::GridColumn kolon(const char* ad, const char* alan)
{
    return pel::GridColumn(QLatin1String(ad), QLatin1String(alan));
}
} // namespace

void TForm1::kampanyaSayfasiKur()
{
    using pel::ColumnKind;
    cxkampanyali = new pel::GridView(skampanyali);
    cxkampanyali->setObjectName(QStringLiteral("cxkampanyali"));
    // Columns marked visible(false) start hidden but remain columns the user may show, while
    // technical ones hold data the code reads. The count footer sits on OEM1, so the footer shows
    // the number of campaign items.
    cxkampanyali->setColumns({
        kolon("cxGridDBColumn25", "OEM1").caption(QStringLiteral("Oem1")).kind(ColumnKind::WrappedText)
            .visible(false).tag(2).footer(pel::Summary::Count),
        kolon("cxGridDBColumn26", "OEM2").caption(QStringLiteral("Oem2")).kind(ColumnKind::WrappedText)
            .visible(false).tag(2),
        kolon("cxGridDBColumn30", "OEM3").caption(QStringLiteral("Oem3")).kind(ColumnKind::WrappedText)
            .visible(false).tag(2),
        kolon("cxGridDBColumn32", "BARKOD").caption(QStringLiteral("Barkod")).tag(2),
        kolon("cxGridDBColumn31", "ADI").caption(QStringLiteral("Açıklama")).kind(ColumnKind::WrappedText).tag(3),
        kolon("cxGridDBColumn33", "OEM4").caption(QStringLiteral("Oem4")).visible(false).tag(2),
        kolon("cxGridDBColumnSTOK_STOKNO", "STOK_STOKNO").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBTableViewkampanyaliRESIM", "RESIM").caption(QStringLiteral("Resim")).kind(ColumnKind::Icon)
            .icon(1, pel::pictureIcon()).icon(0, QIcon()).centred().tag(1),
        kolon("cxGridDBColumn35", "FINISHKOD").caption(QStringLiteral("Finish Kod")).tag(2),
        kolon("cxGridDBColumn36", "URETICIKODU").caption(QStringLiteral("Üretici Kod")).visible(false).tag(2),
        kolon("cxGridDBColumn37", "BARKOD_BARKODNO").technical().tag(1),
        kolon("cxGridDBColumn38", "DIGERADI").caption(QStringLiteral("Diğer Adı")).visible(false).tag(3),
        kolon("cxGridDBColumn39", "DPKOD").technical().tag(2),
        kolon("cxGridDBColumn40", "OEMNO").caption(QStringLiteral("Oem No")).visible(false).tag(2),
        kolon("cxGridDBColumn41", "BIRIM").caption(QStringLiteral("Birim")).tag(1),
        kolon("cxGridDBColumn42", "MARKA").caption(QStringLiteral("Marka")).tag(2),
        kolon("cxGridDBColumn43", "MODEL").caption(QStringLiteral("Model")).tag(2),
        kolon("cxGridDBColumn44", "ANAGRUP").caption(QStringLiteral("Ana Grup")).visible(false).tag(2),
        kolon("cxGridDBColumn45", "OZELKOD").caption(QStringLiteral("Özel Kod")).visible(false).tag(2),
        kolon("cxGridDBColumnKALAN", "KALAN").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBColumn47", "PKOD").technical().tag(1),
        kolon("cxGridDBColumn48", "KDV").kind(ColumnKind::Number).visible(false).tag(1),
        kolon("cxGridDBColumn49", "ALINANSIPARIS").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBColumn50", "VERILENSIPARIS").kind(ColumnKind::Number).technical().tag(1),
        kolon("cxGridDBTableViewkampanyaliESKIFIYAT", "ESKIFIYAT").caption(QStringLiteral("Liste Fiyatı"))
            .amount().tag(2),
        kolon("cxGridDBColumn51", "FIYAT").caption(QStringLiteral("Kampanyalı Fiyatı")).amount().tag(2),
        kolon("cxGridDBColumn52", "Y").caption(QStringLiteral("Yeni")).kind(ColumnKind::Icon)
            .icon(1, pel::newIcon()).icon(0, QIcon()).centred().tag(1),
        kolon("cxGridDBColumn53", "K").caption(QStringLiteral("Kampanyalı")).kind(ColumnKind::Icon)
            .icon(1, pel::campaignIcon()).icon(0, QIcon()).centred().tag(1),
        kolon("cxGridDBColumn54", "INDIRIM").caption(QStringLiteral("İndirim Oran")).kind(ColumnKind::Number)
            .technical().tag(1),
        kolon("cxGridDBTableViewkampanyaliINDIRIMYAZI", "INDIRIMYAZI").caption(QStringLiteral("İndirim Oran"))
            .centred().tag(2),
        kolon("cxGridDBColumn55", "NETFIYAT").caption(QStringLiteral("Net Fiyatı")).amount().tag(2),
        kolon("cxGridDBColumn56", "KDVDAHIL").caption(QStringLiteral("KDV Dahil Fiyat")).amount().tag(2),
        kolon("cxGridDBColumn57", "DURUM").caption(QStringLiteral("Durum")).statusIcons().tag(1),
    });
    // STOK_STOKNO is the key. KampanyaliSepeteEkle receives it and uses it to find the row again.
    cxkampanyali->setKeyField(QStringLiteral("STOK_STOKNO"));
    cxkampanyali->setRowHeight(40);
    cxkampanyali->setHeaderHeight(40);
    cxkampanyali->setFooterVisible(true);
    cxkampanyali->setTable(&kampstok);
    cxkampanyali->setWidthRule(pel::WidthRule::WeightedScreenTest);
    skampanyali->layout()->addWidget(cxkampanyali);
    connect(cxkampanyali, &pel::GridView::rowDoubleClicked, this,
            [this] { Korumali([this] { cxGridDBTableViewkampanyaliDblClick(); }); });
    connect(sPageControl1, &pel::PageControl::pageShown, this, [this](QWidget* p) {
        if (p == skampanyali)
            Korumali([this] { skampanyaliShow(); });
    });
}

void TForm1::skampanyaliShow()
{
    // KampanyalilarGetir on the worker
    TSekmeYukleme y;
    // An error raised by KampanyaliVer2 does not count as a failure here. It reaches the default
    // error handler after the completion, and the list is not emptied for it.
    y.hataBasarisizliktir = false;
    y.grid = cxkampanyali;
    y.liste = &kampstok;
    y.gif = gifkampanyali;
    // Both values are read on the user-interface thread and captured by value. The customer kind
    // goes to the server as the second argument.
    const qint32 carino = sbilgi.CARINO();
    const qint32 satici = sbilgi.MusteriTipi();
    y.cagri = [carino, satici](TServerMethods1Client& c) { return c.KampanyaliVer2(carino, satici); };
    y.bitti = [this](bool basarili) {
        // The caption changes only after a successful load. For example, 12 rows give
        // "12=Kampanyalı"; a failure keeps the old caption.
        if (basarili)
            sPageControl1->setCaption(skampanyali, SayiliBaslik(kampstok.rowCount(), QStringLiteral("Kampanyalı")));
    };
    SekmeYukle(std::move(y));
}

void TForm1::cxGridDBTableViewkampanyaliDblClick()
{
    // An item already in the basket opens its basket line instead of this dialog.
    ogeSepeteEkle(cxkampanyali, kampstok, &TForm1::KampanyaliSepeteEkle);
}

void TForm1::KampanyaliSepeteEkle(qint32 stokno)
{
    // The dialog finds the row again by STOK_STOKNO and takes its name from ADI. It is null when
    // the row has gone, for example after a reload during the picture fetch.
    std::unique_ptr<Tstokayarinti> d = stokDiyalogu(stokno, kampstok, u"STOK_STOKNO", stokno, u"ADI");
    if (!d)
        return;
    stokFiyatlariniDoldur(*d, kampstok); // FIYAT is the campaign price
    // These campaign texts are set after the prices are filled. The discount line reads
    // "Kampanyalı" followed by the row's INDIRIMYAZI.
    d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
    d->indirimoran->setText(QStringLiteral("Kampanyalı ") + kampstok.fieldValue(u"INDIRIMYAZI").toString());
    d->GridPanel2->setVisible(false); // campaign rates are not split
    // Only a result of 1 adds to the basket. The modal loop keeps events running, so the list may
    // reload while the dialog is open. The row is located again so that kampstok's current row is
    // this item when SepeteEkle reads it, and nothing is added if the item is gone.
    if (pel::execModal(*d) == 1 && kampstok.locate(u"STOK_STOKNO", stokno))
        SepeteEkle(kampstok, d->Miktar(), d->birimfiyat->value(), d->edindirim1->value(), d->edindirim2->value(),
                   d->edindirim3->value(), d->edindirim4->value());
}
