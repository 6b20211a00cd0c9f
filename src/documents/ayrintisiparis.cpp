/*
 * Builds the order-detail window: a grid bound to `sepet` above a TSiparisDipPaneli, whose labels
 * and buttons are copied into this dialog's own members. The opener fills `sepet` and `asagi` and
 * calls SepetHesapla. That method writes the totals from SiparisToplami, refits the number
 * columns, fills the footer, puts the merged note into `_bizim` and sizes the window to the
 * screen. "Tekrar Sipariş Ver" is made visible at each show only when TekrarSiparis is set. Its
 * click turns the lines into THizliGirdi rows, accepts the dialog, then passes the rows to that
 * callback.
 */
#include "ayrintisiparis.h"

#include "platform/grid/gridview.h"
#include "remote/beklesinu.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The column's name is "cxGridDBTableView1" followed by the field, and it is bound to that field.
// The caption is set only when one is given. The weight goes into the column's tag; the key and
// some technical columns pass 0.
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

// Columns come in three groups: the visible columns in display order, hidden columns the user may
// bring back, and technical columns. The footer counts order dates and sums MIKTAR and KALAN. Each
// loop takes a copy of the column, so calling visible or technical on it only changes what is
// pushed.
std::vector<pel::GridColumn> sutunlar()
{
    using pel::Summary;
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
    };
    // hidden; the user may show them
    for (pel::GridColumn c :
         {kolon("SIPARISNO", "Sipariş No", 0), kolon("TARIH", "Tarih"), sayi("INDIRIMORANI1", "İn.Oranı%"),
          sayi("INDIRIMORANI2"), sayi("INDIRIMORANI3"), sayi("INDIRIMORANI4"), kolon("KUR", "Kur"),
          kolon("SAAT", "Saat"), kolon("ACIKLAMA", "Açıklama"), kolon("OEM1"), kolon("OEM2"),
          kolon("OEM3"), kolon("OEM4"), kolon("DIGERADI"), kolon("DPKOD"), kolon("MARKA", "Marka"),
          kolon("MODEL", "Model"), kolon("ANAGRUP", "Ana Grup"), kolon("OZELKOD", "Özel Kod"),
          kolon("PKOD")})
        s.push_back(c.visible(false));
    // hidden and not offered
    for (pel::GridColumn c :
         {kolon("SIRANO", nullptr, 0), kolon("CARINO", nullptr, 0), kolon("AKTAR", nullptr, 0),
          kolon("STOKNO", nullptr, 0), sayi("INDIRIMTUTAR", "İndirim Tutar"), sayi("KURTL"),
          kolon("VERENIDNO"), kolon("TESLIMID"), kolon("KARGOID"), kolon("IDNO"), kolon("VERENSIRANO"),
          kolon("CARIKOD", "Cari Kod"), kolon("CARIADI", "Cari Adı"), kolon("STOK_STOKNO"),
          kolon("URETICIKODU"), kolon("TESLIM", nullptr, 0), kolon("KARGO", nullptr, 0)})
        s.push_back(c.technical());
    return s;
}

} // namespace

Tayrinti_siparis::Tayrinti_siparis(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));

    cxGrid2 = new pel::GridView(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setColumns(sutunlar());
    cxGrid2->setKeyField(QStringLiteral("SIRANO"));
    cxGrid2->setRowHeight(40);
    cxGrid2->setHeaderHeight(40);
    cxGrid2->setIndicatorVisible(false);
    cxGrid2->setFooterVisible(true);
    cxGrid2->setGroupingAllowed(false);
    cxGrid2->setFilterButtons(true);
    // The grid reads the member table `sepet`, so the lines the opener puts there appear without a
    // separate load step.
    cxGrid2->setTable(&sepet);
    // Each time the grid is resized, the number columns are refitted, with the STOKADI column
    // passed to SayilariSigdir.
    connect(cxGrid2, &pel::GridView::resized, this, [this] { SayilariSigdir(*cxGrid2, u"cxGridDBTableView1STOKADI"); });
    cxGrid2->setWidthRule(pel::WidthRule::Weighted);

    Panel1 = new TSiparisDipPaneli(this);
    Panel1->setFixedHeight(170);
    // These aliases point into the panel's widgets, so code using this dialog's member names
    // reaches the panel's labels and buttons.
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
    connect(Button1, &QPushButton::clicked, this, &Tayrinti_siparis::Button1Click);
    // The Excel export runs inside Korumali, like the reorder button below; the close button is
    // connected directly.
    connect(Button2, &QPushButton::clicked, this, [this] { Korumali([this] { Button2Click(); }); });
    Button3 = new QPushButton(QStringLiteral("Tekrar Sipariş Ver"), Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setAutoDefault(false);
    Button3->setMinimumSize(120, 40);
    // The button starts hidden; showEvent decides its visibility each time the window appears.
    Button3->setVisible(false);
    // The button is placed at index 2 of the panel's button row.
    Panel1->Tuslar->insertWidget(2, Button3);
    connect(Button3, &QPushButton::clicked, this, [this] { Korumali([this] { Button3Click(); }); });

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    kok->addWidget(cxGrid2, 1);
    kok->addWidget(Panel1);
    resize(1100, 650);
}

Tayrinti_siparis::~Tayrinti_siparis() = default;

// A seller note that is only whitespace leaves our message unchanged. For example, "A" with "B"
// gives "A", a newline, 22 dashes, a newline, "Satıcı Notu:", a newline, then "B". With an empty
// message of ours, the result starts with the dashes.
QString Tayrinti_siparis::AlaninNotu(const QString& bizimMesaj, const QString& saticiNotu)
{
    if (saticiNotu.trimmed().isEmpty())
        return bizimMesaj;
    const QString ust = bizimMesaj.isEmpty() ? QString() : bizimMesaj + u'\n';
    return ust + QString(22, u'-') + QStringLiteral("\nSatıcı Notu:\n") + saticiNotu;
}

void Tayrinti_siparis::SepetHesapla()
{
    // Grid updates are held while the totals are written and released before the columns are
    // refitted.
    cxGrid2->beginUpdate();
    Panel1->ToplamYaz(SiparisToplami(sepet));
    cxGrid2->endUpdate();
    SayilariSigdir(*cxGrid2, u"cxGridDBTableView1STOKADI");
    Panel1->DipYaz(asagi);
    _bizim->setPlainText(AlaninNotu(asagi.BizimMesaj(), asagi.SaticiNotu()));

    // If the window has no screen yet, the primary screen is used; if there is none, a 1024×768
    // area is assumed.
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
    // The window keeps a 50-pixel offset and leaves 100 pixels of width and 150 of height free. On
    // a 1920×1080 screen it becomes 1820×930.
    move(50, 50);
    resize(g.width() - 100, g.height() - 150);
}

void Tayrinti_siparis::Button1Click()
{
    reject();
}

void Tayrinti_siparis::Button2Click()
{
    cxGrid2->saveExcelAs(this);
}

// Rows keep their 1-based position, and every row is returned, including rows that carry an error
// text. The code is the first non-blank value among BARKOD, FINISHKOD and OEMNO; a missing field
// counts as blank.
QList<THizliGirdi> Tayrinti_siparis::TekrarSiparisSatirlari() const
{
    QList<THizliGirdi> out;
    const pel::TableData& t = sepet.data();
    const auto metin = [&](int r, QStringView alan) {
        const int c = t.fieldIndex(alan);
        return c >= 0 ? t.textOf(r, c).trimmed() : QString();
    };
    const int miktar = t.fieldIndex(u"MIKTAR");
    for (int r = 0; r < t.rowCount(); ++r) {
        THizliGirdi g;
        g.satirNo = r + 1;
        for (const char16_t* alan : {u"BARKOD", u"FINISHKOD", u"OEMNO"}) {
            g.kod = metin(r, alan);
            if (!g.kod.isEmpty())
                break;
        }
        // Without a MIKTAR field the quantity is 0. A fractional quantity such as 2.5 is truncated
        // to 2 but flagged, because m no longer equals the integer.
        const double m = miktar >= 0 ? t.numberAt(r, miktar) : 0;
        g.miktar = int(m);
        if (g.kod.isEmpty())
            g.hata = QStringLiteral("Satırın kodu yok");
        else if (m != double(g.miktar) || m < kHizliEnAzAdet || m > kHizliEnCokAdet)
            g.hata = QStringLiteral("Adet %1 ile %2 arasında bir tam sayı olmalıdır !")
                         .arg(kHizliEnAzAdet)
                         .arg(kHizliEnCokAdet);
        out << g;
    }
    return out;
}

void Tayrinti_siparis::Button3Click()
{
    // Without a callback, or with no lines, the window stays open and nothing happens.
    if (!TekrarSiparis)
        return;
    const QList<THizliGirdi> satirlar = TekrarSiparisSatirlari();
    if (satirlar.isEmpty())
        return;
    // The callback is copied before accept(), so the call does not depend on the dialog's member
    // once the dialog has closed.
    auto al = TekrarSiparis;
    accept();
    al(satirlar);
}

void Tayrinti_siparis::showEvent(QShowEvent* e)
{
    // The button's visibility follows whether a callback is set at the moment the window is shown.
    Button3->setVisible(bool(TekrarSiparis));
    QDialog::showEvent(e);
}
