/*
 * Builds the order-movements window: one grid bound to bakiyesepet with a fixed column list, and
 * "Kapat" and "Excel Kaydet" buttons below it. The caller sets bilgi, stokno and bagim, then calls
 * Getir, which fills the table from a single server call, and Goster, which sizes the window to
 * the screen. KullaniciTipiUygula only changes which columns are shown. It finds them by the names
 * that sutun gives every column.
 */
#include "tumsiparisler.h"

#include "platform/grid/gridview.h"
#include "platform/icons.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Every column is named cxGridDBTableView1 followed by the field name, which is the form that the
// columnIndex lookups in KullaniciTipiUygula expect. The caption is set only when one is given,
// and the width defaults to 80.
pel::GridColumn sutun(const char* alan, const char* baslik = nullptr, int genislik = 80)
{
    const QString a = QString::fromLatin1(alan);
    pel::GridColumn c(QStringLiteral("cxGridDBTableView1") + a, a);
    if (baslik)
        c.caption(QString::fromUtf8(baslik));
    return c.width(genislik);
}

// Number columns default to a width of 70.
pel::GridColumn sayi(const char* alan, const char* baslik = nullptr, int genislik = 70)
{
    return sutun(alan, baslik, genislik).kind(pel::ColumnKind::Number);
}

pel::GridColumn durumSutunu()
{
    return sutun("DURUM", "Durum", 50).statusIcons();
}

std::vector<pel::GridColumn> sutunlar()
{
    // Visible columns in display order. The footers show a row count under the order date and sums
    // under the quantity and the remaining balance.
    std::vector<pel::GridColumn> s{
        sutun("VERILISTARIHI", "Sipariş Tarihi", 90).footer(pel::Summary::Count),
        sutun("BARKOD", "Barkod", 110),
        sutun("FINISHKOD", "FinishKod", 90),
        sutun("OEMNO", "OEMNo", 90),
        sutun("STOKADI", "Stok Açıklama", 200),
        sayi("MIKTAR", "Miktar").footer(pel::Summary::Sum),
        sayi("BIRIMFIYAT", "Birim Fiyat"),
        sayi("TUTAR", "Tutar"),
        sayi("INDIRIMORANI1", "İn.Oranı%"),
        sayi("NETBIRIMFIYAT", "Net Fiyat"),
        sayi("KDV", "KDV", 50),
        sayi("VERGITUTARI", "Vergi Tutarı"),
        sayi("NETTUTAR", "Net Tutar"),
        sutun("VEREN", "Veren"),
        sayi("TESLIMEDILEN", "Teslim Edilen"),
        sayi("KALAN", "Kalan Bakiye").footer(pel::Summary::Sum),
        durumSutunu(),
    };
    // hidden; the user may show them
    for (pel::GridColumn c : {sutun("TARIH", "Tarih", 90), sutun("KUR", "Kur", 50),
                              sutun("SAAT", "Saat", 60), sutun("ACIKLAMA", "Açıklama", 150),
                              sutun("OEM1"), sutun("OEM3"), sutun("OEM2"), sutun("OEM4"),
                              sutun("DIGERADI", nullptr, 150), sutun("DPKOD"),
                              sutun("MARKA", "Marka"), sutun("MODEL", "Model", 120),
                              sutun("ANAGRUP", "Ana Grup"), sutun("OZELKOD", "Özel Kod"),
                              sutun("PKOD")})
        s.push_back(c.visible(false));
    // hidden and not offered
    pel::GridColumn ikinciIdno = sutun("IDNO");
    // Two columns are bound to IDNO, and each needs its own name, so the second one gets a _1
    // suffix.
    ikinciIdno.name = QStringLiteral("cxGridDBTableView1IDNO_1");
    for (pel::GridColumn c :
         {sutun("SIRANO"), sutun("SIPARISNO", "Sipariş No"), sutun("AKTAR"), sutun("STOKNO"),
          sayi("ILKFIYAT", "İlk Fiyat"), sayi("INDIRIMORANI2"), sayi("INDIRIMORANI3"),
          sayi("INDIRIMTUTAR", "İndirim Tutar"), sayi("KURTL"), sutun("VERENIDNO"),
          sutun("TESLIMID"), sutun("KARGOID"), sutun("IDNO"), ikinciIdno, sutun("VERENSIRANO"),
          sutun("CARIKOD", "Cari Kod"), sutun("CARIADI", "Cari Adı", 150), sutun("STOK_STOKNO"),
          sutun("URETICIKODU"), sutun("TESLIM"), sutun("KARGO"), sutun("STOKHAR_NO"),
          sayi("ELDEKI", "Eldeki"), sayi("ALINANSIPARIS"), sayi("VERILENSIPARIS")})
        s.push_back(c.technical());
    return s;
}

} // namespace

Ttumsiparisler::Ttumsiparisler(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));

    cxGrid1 = new pel::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns(sutunlar());
    // Grid rows are keyed on SIRANO.
    cxGrid1->setKeyField(QStringLiteral("SIRANO"));
    cxGrid1->setRowHeight(40);
    cxGrid1->setHeaderHeight(40);
    cxGrid1->setIndicatorVisible(false);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setGroupingAllowed(false);
    cxGrid1->setFilterButtons(true);
    // The grid shows bakiyesepet directly, so Getir only has to refill the table.
    cxGrid1->setTable(&bakiyesepet);
    cxGrid1->setWidthRule(pel::WidthRule::FillWidth);

    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &Ttumsiparisler::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Ttumsiparisler::Button2Click);

    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(Button1);
    dugmeler->addWidget(Button2);
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 6);
    kok->addWidget(cxGrid1, 1);
    auto* alt = new QHBoxLayout;
    alt->setContentsMargins(6, 0, 6, 0);
    alt->addLayout(dugmeler);
    kok->addLayout(alt);
    resize(1000, 600);
}

Ttumsiparisler::~Ttumsiparisler() = default;

void Ttumsiparisler::KullaniciTipiUygula(int musteriTipi)
{
    if (musteriTipi == mtTemsilci || musteriTipi == mtFiyatYetkiliTemsilci)
        cxGrid1->setColumnShown(cxGrid1->columnIndex(u"cxGridDBTableView1ELDEKI"), true);
    if (musteriTipi == mtKisitliMusteri)
        cxGrid1->setColumnShown(cxGrid1->columnIndex(u"cxGridDBTableView1DURUM"), false);
}

void Ttumsiparisler::Getir()
{
    // Both must be set by the caller first; if either is missing, a pel::Error is thrown and no
    // connection is opened.
    if (!bagim || !bilgi)
        throw pel::Error(QStringLiteral("Sipariş hareketleri: bağlantı veya kimlik verilmedi"));
    // the connection is closed on the way out, also when the call fails
    TKapatici kapat(*bagim);
    bagim->Open();
    TServerMethods1Client istemci(bagim->DBXConnection());
    const pel::TableData* satirlar = istemci.TumSiparislerVer(bilgi->CARINO(), stokno);
    // Grid updates and table notifications are held off during the copy and the number formatting,
    // then turned back on in the reverse order.
    cxGrid1->beginUpdate();
    bakiyesepet.disableControls();
    TabloyaKopyala(satirlar, bakiyesepet);
    SayiBicimiVer(bakiyesepet);
    bakiyesepet.enableControls();
    cxGrid1->endUpdate();
}

void Ttumsiparisler::Goster()
{
    // Uses the primary screen when the window has no screen yet, and a 1024x768 area when there is
    // no screen at all. For example, a 1920x1080 screen gives a 1820x930 window at (50, 50).
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
    move(50, 50);
    resize(g.width() - 100, g.height() - 150);
}

void Ttumsiparisler::Button1Click()
{
    // "Kapat" closes through reject, the same way as the close box.
    reject();
}

void Ttumsiparisler::Button2Click()
{
    cxGrid1->saveExcelAs(this);
}
