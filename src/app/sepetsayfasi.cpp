// The basket page: the server-side basket with its ticks and totals, line
// changes and deletions, the Excel export and sending the order.

#include "anaform.h"
#include "sayfakurallari.h"

#include "ordering/hizlisiparis.h"
#include "ordering/onaysip.h"
#include "ordering/stokayarinti.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/icons.h"
#include "platform/numberformat.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {
// Column names are "cxGridDBTableView1" plus the field. The handlers look up
// "cxGridDBTableView1SEC" by that name, so prefix and field must stay in step.
pel::GridColumn kolon(const char* alan)
{
    return pel::GridColumn(QStringLiteral("cxGridDBTableView1") + QLatin1String(alan), QLatin1String(alan));
}

QString tutarYazi(double v)
{
    return pel::formatFloat(v, kTutarBicimi);
}
} // namespace

// Builds the basket page: the grid bound to sepet with SIRANO as the row key, its row menu, the
// tick buttons with the balance warning, the totals box, and the send and Excel buttons. Lines are
// loaded only when the page is shown. Caption and totals follow every replacement of the table's
// content through the contentReset connection at the end.
void TForm1::sepetSayfasiKur()
{
    using pel::ColumnKind;
    auto* sayfa = ssepet;
    cxGrid2 = new pel::GridView(sayfa);
    cxGrid2->setGridStyle(pel::GridStyle::whiteLines());
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // gizli makes a hidden column that the column chooser still offers; teknik makes one that
    // stays out of the chooser. Both take the tag as their third argument, 1 unless given.
    const auto gizli = [](const char* alan, const char* baslik = nullptr, int agirlik = 1) {
        pel::GridColumn k = kolon(alan).visible(false).tag(agirlik);
        if (baslik)
            k.caption(QString::fromUtf8(baslik));
        return k;
    };
    const auto teknik = [](const char* alan, const char* baslik = nullptr, int agirlik = 1) {
        pel::GridColumn k = kolon(alan).technical().tag(agirlik);
        if (baslik)
            k.caption(QString::fromUtf8(baslik));
        return k;
    };
    cxGrid2->setColumns({
        kolon("SEC").caption(QStringLiteral("Seç")).kind(ColumnKind::Check).offered(false).centred().tag(1),
        kolon("VERILISTARIHI").caption(QStringLiteral("Sipariş Tarihi")).tag(1).footer(pel::Summary::Count),
        kolon("BARKOD").caption(QStringLiteral("Barkod")).tag(2),
        kolon("FINISHKOD").caption(QStringLiteral("FinishKod")).tag(2),
        kolon("OEMNO").caption(QStringLiteral("OEMNo")).tag(2),
        kolon("STOKADI").caption(QStringLiteral("Stok Açıklama")).kind(ColumnKind::WrappedText).tag(3),
        kolon("MIKTAR").caption(QStringLiteral("Miktar")).kind(ColumnKind::Number).tag(1)
            .footer(pel::Summary::Sum),
        kolon("BIRIMFIYAT").caption(QStringLiteral("Birim Fiyat")).kind(ColumnKind::Number).tag(1),
        kolon("TUTAR").caption(QStringLiteral("Tutar")).kind(ColumnKind::Number).tag(1),
        kolon("INDIRIMYAZI").caption(QStringLiteral("İndirim Oran")).centred().tag(2),
        kolon("NETBIRIMFIYAT").caption(QStringLiteral("Net Fiyat")).kind(ColumnKind::Number).tag(1),
        kolon("KDV").kind(ColumnKind::Number).tag(1),
        kolon("VERGITUTARI").caption(QStringLiteral("Vergi Tutarı")).kind(ColumnKind::Number).tag(1),
        kolon("NETTUTAR").caption(QStringLiteral("Net Tutar")).kind(ColumnKind::Number).tag(1)
            .footer(pel::Summary::Sum),
        kolon("VEREN").caption(QStringLiteral("Veren")).tag(1),
        kolon("DURUM").caption(QStringLiteral("Durum")).statusIcons().tag(1),
        // offered in the column chooser
        gizli("SIPARISNO", "Sipariş No", 0),
        gizli("TARIH", "Tarih"),
        gizli("KUR", "Kur"),
        gizli("SAAT", "Saat"),
        gizli("ACIKLAMA", "Açıklama"),
        gizli("MARKA", "Marka"),
        gizli("MODEL", "Model"),
        gizli("ANAGRUP", "Ana Grup"),
        gizli("OZELKOD", "Özel Kod"),
        gizli("OEM1"),
        gizli("OEM2"),
        gizli("OEM3"),
        gizli("OEM4"),
        gizli("DIGERADI"),
        gizli("DPKOD"),
        gizli("PKOD"),
        gizli("INDIRIMORANI4", nullptr, 0),
        // hidden, not offered
        teknik("SIRANO"),
        teknik("CARINO"),
        teknik("AKTAR"),
        teknik("STOKNO", nullptr, 0),
        teknik("INDIRIMORANI1", "İndirim Oranı %"),
        teknik("INDIRIMORANI2"),
        teknik("INDIRIMORANI3"),
        teknik("INDIRIMTUTAR", "İndirim Tutar"),
        teknik("KURTL"),
        teknik("VERENIDNO"),
        teknik("TESLIMID"),
        teknik("KARGOID"),
        teknik("IDNO"),
        teknik("VERENSIRANO"),
        teknik("CARIKOD", "Cari Kod"),
        teknik("CARIADI", "Cari Adı"),
        teknik("STOK_STOKNO"),
        teknik("URETICIKODU"),
        teknik("KALAN", "Kalan"),
    });
    // SIRANO is the key that the double-click, edit and delete handlers read back from the focused
    // row.
    cxGrid2->setKeyField(QStringLiteral("SIRANO"));
    cxGrid2->setRowHeight(60);
    cxGrid2->setHeaderHeight(40);
    cxGrid2->setFooterVisible(true);
    cxGrid2->setTable(&sepet);
    cxGrid2->setWidthRule(pel::WidthRule::WeightedScreenTest);
    sayfa->layout()->addWidget(cxGrid2);
    connect(cxGrid2, &pel::GridView::rowDoubleClicked, this,
            [this] { Korumali([this] { cxGridDBTableView1DblClick(); }); });
    // Space ticks the focused line as a double click on its "Seç" box does.
    connect(cxGrid2, &pel::GridView::spacePressed, this, [this] {
        Korumali([this] {
            // Focusing the SEC column makes the double-click handler take its toggle branch
            // instead of opening the line editor.
            cxGrid2->setFocusedColumn(cxGrid2->columnIndex(u"cxGridDBTableView1SEC"));
            cxGridDBTableView1DblClick();
        });
    });

    PopupMenu1 = new QMenu(cxGrid2);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Deitir1 = pel::addSeparatedItem(PopupMenu1, QStringLiteral("Satır Değiştir"));
    SatrSil1 = pel::addSeparatedItem(PopupMenu1, QStringLiteral("Satır Sil"));
    HepsiniSil1 = pel::addSeparatedItem(PopupMenu1, QStringLiteral("Hepsini Sil"));
    // "Satır Değiştir" runs the double-click handler, so with the SEC column focused it toggles
    // the tick instead of opening the editor.
    connect(Deitir1, &QAction::triggered, this, [this] { Korumali([this] { cxGridDBTableView1DblClick(); }); });
    connect(SatrSil1, &QAction::triggered, this, [this] { Korumali([this] { SatrSil1Click(); }); });
    connect(HepsiniSil1, &QAction::triggered, this, [this] { Korumali([this] { HepsiniSil1Click(); }); });
    cxGrid2->setRowMenu(PopupMenu1);

    panelsec = new QWidget(sayfa);
    panelsec->setObjectName(QStringLiteral("panelsec"));
    auto* secSatiri = new QHBoxLayout(panelsec);
    secSatiri->setContentsMargins(0, 2, 0, 2);
    Button4 = new QPushButton(QStringLiteral("Hepsini Seç"), panelsec);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button5 = new QPushButton(QStringLiteral("Seçimleri Kaldır"), panelsec);
    Button5->setObjectName(QStringLiteral("Button5"));
    lbluyarbakiye = new QLabel(panelsec);
    lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    // The balance warning fetched by CariBakiyeUyariBak is shown here, bold and red; it takes the
    // row's spare width.
    lbluyarbakiye->setWordWrap(true);
    {
        QFont f = lbluyarbakiye->font();
        f.setBold(true);
        lbluyarbakiye->setFont(f);
        lbluyarbakiye->setStyleSheet(QStringLiteral("color: red;"));
    }
    HizliTus = new QPushButton(QStringLiteral("Hızlı Sipariş"), panelsec);
    HizliTus->setObjectName(QStringLiteral("HizliTus"));
    secSatiri->addWidget(Button4);
    secSatiri->addWidget(Button5);
    secSatiri->addWidget(HizliTus);
    secSatiri->addWidget(lbluyarbakiye, 1);
    sayfa->layout()->addWidget(panelsec);
    connect(Button4, &QPushButton::clicked, this, [this] { Korumali([this] { Button4Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { Korumali([this] { Button5Click(); }); });

    Panel4 = new QWidget(sayfa);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* altSatir = new QHBoxLayout(Panel4);
    altSatir->setContentsMargins(0, 0, 0, 0);
    GroupBox2 = new QGroupBox(QStringLiteral("Mesaj"), Panel4);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* kutuSatiri = new QHBoxLayout(GroupBox2);
    kutuSatiri->addStretch(1);
    Panel6 = new QWidget(GroupBox2);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* toplamlar = new QGridLayout(Panel6);
    toplamlar->setContentsMargins(4, 0, 4, 0);
    toplamlar->setVerticalSpacing(1);
    // Adds one caption and value pair in row r of the totals grid. The value's starting text lasts
    // only until SepetToplamHesapla first writes the amount.
    const auto satir = [&](int r, QLabel*& baslik, const char* baslikAdi, const char* baslikYazi, QLabel*& deger,
                           const char* degerAdi, const char* ilkYazi, bool kalin) {
        baslik = new QLabel(QString::fromUtf8(baslikYazi), Panel6);
        baslik->setObjectName(QLatin1String(baslikAdi));
        deger = new QLabel(QString::fromUtf8(ilkYazi), Panel6);
        deger->setObjectName(QLatin1String(degerAdi));
        deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        deger->setMinimumWidth(110);
        if (kalin) {
            QFont f = deger->font();
            f.setBold(true);
            baslik->setFont(f);
            deger->setFont(f);
        }
        toplamlar->addWidget(baslik, r, 0);
        toplamlar->addWidget(deger, r, 1);
    };
    satir(0, Label2, "Label2", "Toplam:", aratoplaml, "aratoplaml", "Aratoplam:", false);
    satir(1, Label4, "Label4", "İndirim Toplam:", indiriml, "indiriml", "İndirim Toplam:", false);
    satir(2, Label8, "Label8", "Ara Toplam:", nettutarl, "nettutarl", "İndirim Toplam:", false);
    satir(3, Label6, "Label6", "Vergi:", vergil, "vergil", "Vergi:", false);
    // Only the grand total row is bold.
    satir(4, Label7, "Label7", "Genel Toplam:", geneltoplaml, "geneltoplaml", "Genel Toplam:", true);
    kutuSatiri->addWidget(Panel6);
    altSatir->addWidget(GroupBox2, 1);
    auto* tuslar = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Gönder"), Panel4);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(120, 44);
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), Panel4);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setMinimumSize(120, 44);
    tuslar->addWidget(Button1);
    tuslar->addWidget(Button2);
    altSatir->addLayout(tuslar);
    sayfa->layout()->addWidget(Panel4);
    connect(Button1, &QPushButton::clicked, this, [this] { Korumali([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Korumali([this] { Button2Click(); }); });
    connect(HizliTus, &QPushButton::clicked, this, [this] { Korumali([this] { HizliSiparisAc(); }); });

    connect(sPageControl1, &pel::PageControl::pageShown, this, [this](QWidget* p) {
        if (p == ssepet)
            Korumali([this] { ssepetShow(); });
    });
    // Whenever other lines come to show (a reload after a change, a deletion
    // or a sent order), the caption and the totals describe them.
    connect(&sepet, &pel::LocalTable::contentReset, this, [this] { sepetOzetiniYaz(); });
}

void TForm1::sepetOzetiniYaz()
{
    // The tab caption carries the line count, and the totals are recomputed from the current
    // lines.
    sPageControl1->setCaption(ssepet, SayiliBaslik(sepet.rowCount(), QStringLiteral("Sepet")));
    SepetToplamHesapla();
}

// Clears the old warning and starts a fresh background fetch of it. It then loads the basket on
// the worker with the table's controls held off; the finishing step enables them again. "Gönder"
// stays disabled from here until that finishing step runs.
void TForm1::ssepetShow()
{
    lbluyarbakiye->clear();
    sepet.disableControls();
    CariBakiyeUyariBak();
    // The load of SepetGetir on the worker. Either way of failing keeps the
    // lines last shown: no connection gives the connection message, an
    // error of the server's shows its own text.
    TSekmeYukleme y;
    y.hataBasarisizliktir = false;
    y.grid = cxGrid2;
    y.liste = &sepet;
    y.gif = gifsepet;
    const qint32 carino = sbilgi.CARINO();
    y.cagri = [carino](TServerMethods1Client& c) { return c.SepetVer2(carino); };
    y.bitti = [this](bool) {
        sepetOzetiniYaz();
        sepet.enableControls();
        Button1->setEnabled(true);
        // A tick button pressed during the load acts on the loaded lines.
        if (bekleyenSecim >= 0) {
            // The pending tick is reset before it is applied, so it is used once. A "Seçimleri
            // Kaldır" press during the load sets every loaded line to 0 here.
            const qint32 secim = std::exchange(bekleyenSecim, -1);
            sepetSecimleriniAyarla(secim);
        }
    };
    // "Gönder" waits for the lines it would send.
    Button1->setEnabled(false);
    SekmeYukle(std::move(y));
}

// A synchronous reload on a cloned connection. The client is destroyed in its inner scope before
// the content is replaced, and replacing it triggers the caption and totals refresh.
void TForm1::SepetGetir()
{
    std::unique_ptr<TBaglanti> klon = bagc.CloneConnection();
    if (!BaglantiKontrol(*klon, 1))
        return;
    pel::TableData satirlar;
    {
        TServerMethods1Client c(klon->DBXConnection());
        satirlar = c.SepetVer2(sbilgi.CARINO());
    }
    sepet.replaceContent(std::move(satirlar));
    SayiBicimiVer(sepet);
    klon->Close();
}

void TForm1::CariBakiyeUyariBak()
{
    // A shared pointer keeps the cloned connection alive for as long as the worker lambda holds
    // it. The QPointer drops the result if the form is gone by the time it arrives.
    auto klon = std::shared_ptr<TBaglanti>(bagc.CloneConnection());
    const qint32 carino = sbilgi.CARINO();
    QPointer<TForm1> self(this);
    ArkaPlanIsiBaslat<QString>(
        [klon, carino]() -> QString {
            if (!BaglantiKontrol(*klon, 0))
                return {};
            QString metin;
            try {
                TServerMethods1Client c(klon->DBXConnection());
                metin = c.CariVadeGunGecmismiBul(carino);
            } catch (...) {
                metin.clear();
            }
            klon->Close();
            return metin;
        },
        [self](QString metin) {
            if (self)
                self->lbluyarbakiye->setText(metin);
        });
}

// Only ticked lines count, per sayfa::SepetToplami. The labels use the default locale's amount
// format.
void TForm1::SepetToplamHesapla()
{
    const sayfa::TSepetToplami t = sayfa::SepetToplami(sepet);
    aratoplaml->setText(tutarYazi(t.toplam));
    indiriml->setText(tutarYazi(t.indirim));
    vergil->setText(tutarYazi(t.vergi));
    nettutarl->setText(tutarYazi(t.ara));
    geneltoplaml->setText(tutarYazi(t.genel));
}

// Does nothing without a focused row or when its SIRANO is no longer in the table. Any other
// focused column opens the line editor. On SEC, 0 becomes 1 and any other value becomes 0 (e.g. 2
// → 0). The tick is saved to the server at once and the totals are recomputed without a reload.
void TForm1::cxGridDBTableView1DblClick()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const qint32 sirano = cxGrid2->keyValue().toInt();
    if (!sepet.locate(u"SIRANO", sirano))
        return;
    const int secKolonu = cxGrid2->columnIndex(u"cxGridDBTableView1SEC");
    if (cxGrid2->focusedColumn() != secKolonu) {
        SepetSatirDegistir(sirano);
        return;
    }
    const qint32 secim = sepet.fieldValue(u"SEC").toInt() == 0 ? 1 : 0;
    sepet.setFieldValue(u"SEC", secim);
    SecimKaydet(sirano, secim);
    SepetToplamHesapla();
}

void TForm1::SepetSatirDegistir(qint32 sirano)
{
    const qint32 stokno = sepet.fieldValue(u"STOKNO").toInt();
    std::unique_ptr<Tstokayarinti> d = stokDiyalogu(stokno, sepet, u"SIRANO", sirano, u"STOKADI");
    // No dialog means nothing is prefilled or changed.
    if (!d)
        return;
    const double kdv = d->kdvoran;
    d->edindirim1->setValue(sepet.fieldValue(u"INDIRIMORANI1").toDouble());
    d->edindirim2->setValue(sepet.fieldValue(u"INDIRIMORANI2").toDouble());
    d->edindirim3->setValue(sepet.fieldValue(u"INDIRIMORANI3").toDouble());
    d->edindirim4->setValue(sepet.fieldValue(u"INDIRIMORANI4").toDouble());
    d->birimfiyat->setValue(sepet.fieldValue(u"BIRIMFIYAT").toDouble());
    // The VAT-inclusive price is derived from the net unit price: 100 net at 20% VAT gives 100 *
    // 1.2 = 120.00.
    d->kdvlifiyat = IkiHaneYuvarla(sepet.fieldValue(u"NETBIRIMFIYAT").toDouble() * (kdv / 100 + 1));
    d->adet->setValue(qRound(sepet.fieldValue(u"MIKTAR").toDouble()));
    // The grid is reloaded after every accepted dialog, while SepetGuncelle reloads only when the
    // server returns 1. The grid therefore shows the server's state even when the update is
    // refused.
    if (pel::execModal(*d) == 1) {
        const double miktar = d->Miktar();
        SepetGuncelle(sirano, miktar, d->birimfiyat->value());
        SepetGetir();
    }
}

// Only the quantity and the price come from the caller. Barcode, name, VAT and the four discount
// rates are read from the row located by SIRANO.
void TForm1::SepetGuncelle(qint32 sirano, double miktar, double fiyat)
{
    auto kopya = kimlikKopyasi();
    if (!BaglantiKontrol(bagc, 1))
        return;
    TKapatici kapat(bagc);
    if (!sepet.locate(u"SIRANO", sirano))
        return;
    qint32 sonuc = 0;
    {
        TServerMethods1Client c(bagc.DBXConnection());
        sonuc = c.SepetGuncelle2(std::move(kopya), sbilgi.CARINO(), 0, sepet.fieldValue(u"BARKOD").toString(),
                                 sepet.fieldValue(u"STOKADI").toString(), miktar,
                                 qRound(sepet.fieldValue(u"KDV").toDouble()), fiyat,
                                 sepet.fieldValue(u"INDIRIMORANI1").toDouble(), sbilgi.Sirano(), sirano,
                                 sepet.fieldValue(u"INDIRIMORANI2").toDouble(),
                                 sepet.fieldValue(u"INDIRIMORANI3").toDouble(),
                                 sepet.fieldValue(u"INDIRIMORANI4").toDouble());
    }
    if (sonuc == 1)
        SepetGetir();
}

// Each tick is saved on its own cloned connection. A server error is swallowed and the local tick
// stays as set.
void TForm1::SecimKaydet(qint32 sirano, qint32 secim)
{
    std::unique_ptr<TBaglanti> klon = bagc.CloneConnection();
    if (!BaglantiKontrol(*klon, 1))
        return;
    try {
        TServerMethods1Client c(klon->DBXConnection());
        c.SepetSecimGuncelle(sirano, secim);
    } catch (const std::exception&) {
        // the next load shows what the server holds
    }
    klon->Close();
}

// A disabled grid is taken to mean a load is under way. The last button pressed during the load
// wins, because bekleyenSecim is overwritten each time.
void TForm1::sepetSecimleriniAyarla(qint32 secim)
{
    // While a load is under way its lines would overwrite these ticks: the
    // ticks are set when it ends.
    if (!cxGrid2->isEnabled()) {
        bekleyenSecim = secim;
        return;
    }
    if (sepet.isOpen()) {
        const int sec = sepet.fieldIndex(u"SEC");
        const int sira = sepet.fieldIndex(u"SIRANO");
        for (int r = 0; sec >= 0 && r < sepet.rowCount(); ++r) {
            // Every line is ticked locally and then sent in its own server call, so 30 lines make
            // 30 calls.
            sepet.setValue(r, sec, secim);
            SecimKaydet(sepet.value(r, sira).toInt(), secim);
        }
    }
    SepetToplamHesapla();
    // After a bulk tick, focus returns to the search box when it is usable.
    if (araedit->isEnabled()) {
        araedit->selectAll();
        araedit->setFocus();
    }
}

void TForm1::Button4Click()
{
    sepetSecimleriniAyarla(1);
}

void TForm1::Button5Click()
{
    sepetSecimleriniAyarla(0);
}

void TForm1::SatrSil1Click()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const qint32 sirano = cxGrid2->keyValue().toInt();
    if (!sepet.locate(u"SIRANO", sirano))
        return;
    // The confirmation defaults to No, and anything but Yes cancels.
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtConfirmation, mbYesNoSeti, mbNo) != mrYes)
        return;
    if (!BaglantiKontrol(bagc, 1))
        return;
    // The deletion is sent with a "BARKOD-STOKADI" text for the line, taken before the reload
    // replaces the row.
    const QString aciklama =
        sepet.fieldValue(u"BARKOD").toString() + QStringLiteral("-") + sepet.fieldValue(u"STOKADI").toString();
    {
        TKapatici kapat(bagc);
        TServerMethods1Client c(bagc.DBXConnection());
        c.SepetSatirSil(kimlikKopyasi(), sirano, aciklama);
    }
    SepetGetir();
    MesajGoster(QStringLiteral("Satır silindi !"), mtInformation, mbOKSeti, mbOK);
}

void TForm1::HepsiniSil1Click()
{
    // An empty basket does nothing and asks nothing.
    if (!KayitVarmi(sepet))
        return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtConfirmation, mbYesNoSeti, mbNo) !=
        mrYes)
        return;
    auto kopya = kimlikKopyasi();
    if (!BaglantiKontrol(bagc, 1))
        return;
    {
        TKapatici kapat(bagc);
        TServerMethods1Client c(bagc.DBXConnection());
        c.SepetHepsiniSil(std::move(kopya));
        MesajGoster(QStringLiteral("Sepet Silindi !"), mtInformation, mbOKSeti, mbOK);
    }
    SepetGetir();
}

void TForm1::Button2Click()
{
    // The Excel export starts in the user's documents folder.
    cxGrid2->saveExcelAs(this, BelgelerKlasoruAl());
}

void TForm1::HizliSiparisAc(const QList<THizliGirdi>& girdiler)
{
    auto w = std::make_unique<Thizlisiparis>(this, bagc, sbilgi);
    // The basket is reloaded whenever the quick-order window reports a change to it.
    w->SepetDegisti = [this] { SepetGetir(); };
    w->SatirlariEkle(girdiler);
    pel::execModal(*w);
}

void TForm1::Button1Click()
{
    // At least one ticked line is required.
    if (!SeciliVarmi(sepet)) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), mtWarning, mbOKSeti, mbOK);
        return;
    }
    // The confirmation window receives the balance warning and the grand total as currently
    // displayed, so those labels must already be current.
    std::unique_ptr<TONAYSIP> onay(
        TONAYSIP::Ac(this, bagc, lbluyarbakiye->text(), sbilgi, geneltoplaml->text()));
    onay->Label3->setText(lbluyarbakiye->text());
    if (pel::execModal(*onay) != 1)
        return;
    QString hata;
    if (SiparisGonder(onay->KN, onay->kt, onay->td, onay->Aciklama(), &hata)) {
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtInformation, mbOKSeti, mbOK);
        SepetGetir();
    } else {
        // The basket stays as it was; a refusal says why.
        QString metin = QStringLiteral("Sipariş Göndermede Hata");
        if (!hata.isEmpty())
            metin += QStringLiteral("\n\n") + hata;
        MesajGoster(metin, mtError, mbOKSeti, mbOK);
    }
}

// Returns the server's answer to SiparisKaydet. A pel::Error of kind kBaglantiHatasi leaves hata
// untouched, so only the general failure message is shown for it. Other pel::Error and
// std::exception texts are passed back through hata. Exceptions of any other type are not caught
// here.
bool TForm1::SiparisGonder(qint32 KN, qint32 kt, qint32 td, const QString& mesaj, QString* hata)
{
    auto kopya = kimlikKopyasi();
    if (!BaglantiKontrol(bagc, 1))
        return false;
    TKapatici kapat(bagc);
    try {
        TServerMethods1Client c(bagc.DBXConnection());
        return c.SiparisKaydet(std::move(kopya), sbilgi.CARINO(), td, kt, mesaj, sbilgi.Sirano(), KN);
    } catch (const pel::Error& e) {
        if (hata && e.kind() != kBaglantiHatasi)
            *hata = e.text();
        return false;
    } catch (const std::exception& e) {
        if (hata)
            *hata = QString::fromLocal8Bit(e.what());
        return false;
    }
}
