/*
 * Shows the lines of one document in a dialog: a grid over the fatura table above a bottom panel
 * with header fields, totals and two buttons. The constructor only builds and lays out the
 * widgets. EnIyile fills them once fatura and alt hold data: it formats amounts, fits the columns,
 * reads the totals from alt's first row and the header from fatura's current row, then sizes the
 * dialog to the screen. Kapat rejects the dialog, and the other button exports the grid.
 */
#include "ayrintifatura.h"

#include "platform/grid/gridview.h"
#include "platform/numberformat.h"
#include "remote/beklesinu.h"
#include "remote/utils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The object name is "cxGridDBTableView1" plus the field name. A caption is set only when one is
// given, so captionless technical columns keep the grid's default header.
pel::GridColumn kolon(const char* alan, const char* baslik = nullptr)
{
    pel::GridColumn c(QStringLiteral("cxGridDBTableView1") + QLatin1String(alan), QLatin1String(alan));
    if (baslik)
        c.caption(QString::fromUtf8(baslik));
    return c;
}

pel::GridColumn sayi(const char* alan, const char* baslik = nullptr)
{
    return kolon(alan, baslik).kind(pel::ColumnKind::Number);
}

// The vector's order is the grid's column order. The first group is visible, the second is hidden
// but can be shown by the user, and the third is technical.
std::vector<pel::GridColumn> sutunlar()
{
    using pel::Summary;
    std::vector<pel::GridColumn> s{
        kolon("OEMNO", "Oem No").footer(Summary::Count),
        kolon("STOKADI", "Açıklama").kind(pel::ColumnKind::WrappedText),
        kolon("FINISHKOD", "Finish Kod"),
        kolon("MARKA", "Marka"),
        kolon("MODEL", "Model"),
        kolon("ANAGRUP", "Ana Grup"),
        kolon("BIRIM", "Birim"),
        sayi("STOKHAR_MIKTAR", "Miktar").footer(Summary::Sum),
        sayi("STOKHAR_TLBIRIMFIYATI", "Birim Fiyat"),
        sayi("STOKHAR_TLTUTAR", "Tutar"),
        sayi("STOKHAR_INDIRIM1", "%İnd1 "),
        sayi("STOKHAR_INDIRIM2", "%İnd2"),
        sayi("KDV", "Kdv"),
        sayi("STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı"),
        sayi("STOKHAR_TOPLAMMASRAF", "Masraf Toplamı"),
        sayi("STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat"),
        sayi("STOKHAR_NETTLTUTAR", "Net Tutar"),
    };
    // hidden; the user may show them
    for (pel::GridColumn c :
         {kolon("OZELKOD", "Özel Kod"), kolon("BARKOD", "Barkod"), kolon("STOKHAR_HAREKETTARIHI", "Tarih"),
          kolon("STOKHAR_HAREKETTIPI2", "Türü"), kolon("EVRAKNO", "Evrak No"), sayi("STOKHAR_TLVERGI", "Vergi"),
          kolon("IRSALIYEEVRAKNO", "İrsaliye No"), kolon("STOKHAR_IRSTARIHI", "İrsaliye Tarihi"),
          kolon("SATIRACIKLMASI", "Açıklama"), kolon("STOKHAR_SAAT", "Saat"), kolon("STOKHAR_VADE", "Vade(Gün)"),
          kolon("SIPARISEVRAKNO", "Sipariş EvrakNo"), kolon("SIPARISTARIHI", "Sipariş Tarihi"),
          kolon("IRSALIYETIP2", "İrsaliye Tipi")})
        s.push_back(c.visible(false));
    // hidden and not offered
    for (pel::GridColumn c :
         {sayi("STOKHAR_INDIRIM3", "%İnd3"), sayi("STOKHAR_INDIRIM4", "%İnd4"), sayi("STOKHAR_INDIRIM5", "%İnd5"),
          sayi("STOKHAR_INDIRIM6", "%İnd6"), sayi("STOKHAR_INDIRIM7", "%İnd7"), sayi("STOKHAR_INDIRIM8", "%İnd8"),
          sayi("STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat"), sayi("STOKHAR_DOVIZVERGI", "Döviz Vergi"),
          sayi("STOKHAR_DOVIZTUTAR", "Döviz Tutar"), kolon("STOKHAR_PARTI", "Parti"),
          kolon("STOKHAR_BEDEN", "Beden"), kolon("STOKHAR_RENK", "Renk"), sayi("STOKHAR_MASRAF1", "%Masraf1"),
          sayi("STOKHAR_MASRAF2", "%Masraf2"), sayi("STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar"),
          sayi("STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı"),
          sayi("STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat"),
          sayi("STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar"), sayi("STOKHAR_KURTL", "KurTL"), kolon("SIPARISTIPI"),
          kolon("IRSALIYETIPINO"), kolon("STOKCARIKOD"), kolon("SUBE_NO"), kolon("STOKHAR_CARINO"),
          kolon("KUR_KURSIMGE"), kolon("SATICIADI", "Satıcısı"), kolon("URETICIKODU"), kolon("DPKOD"),
          kolon("ENADI"), kolon("PKOD"), kolon("BELGENO"), kolon("IDNO")})
        s.push_back(c.technical());
    // IDNO, the key field set in the constructor, is among the technical columns, so it is bound
    // without being shown.
    return s;
}

} // namespace

Tayrinti_fatura::Tayrinti_fatura(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));

    cxGrid2 = new pel::GridView(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setColumns(sutunlar());
    cxGrid2->setKeyField(QStringLiteral("IDNO"));
    cxGrid2->setRowHeight(40);
    cxGrid2->setHeaderHeight(40);
    cxGrid2->setIndicatorVisible(false);
    cxGrid2->setFooterVisible(true);
    cxGrid2->setGroupingAllowed(false);
    cxGrid2->setFilterButtons(true);
    cxGrid2->setTable(&fatura);
    cxGrid2->setWidthRule(pel::WidthRule::FillWidth);

    auto* alt = new QWidget(this);
    alt->setObjectName(QStringLiteral("faturaAltPaneli"));
    auto* satir = new QHBoxLayout(alt);
    satir->setContentsMargins(4, 4, 4, 4);

    sGroupBox1 = new QGroupBox(QStringLiteral("Evrak Bilgileri"), alt);
    sGroupBox1->setObjectName(QStringLiteral("sGroupBox1"));
    auto* bilgi = new QGridLayout(sGroupBox1);
    bilgi->setVerticalSpacing(2);
    // Adds a caption label in column 0 and a value label in column 1 of row r. The new value label
    // is written through the reference, which is how the member pointers get set. sag right-aligns
    // the value, and kalin makes both labels bold.
    const auto cift = [](QGridLayout* l, QWidget* ust, int r, const char* baslik, QLabel*& deger,
                         const char* ad, bool sag = false, bool kalin = false) {
        auto* b = new QLabel(QString::fromUtf8(baslik), ust);
        deger = new QLabel(ust);
        deger->setObjectName(QLatin1String(ad));
        deger->setMinimumWidth(120);
        if (sag)
            deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (kalin) {
            QFont f = deger->font();
            f.setBold(true);
            b->setFont(f);
            deger->setFont(f);
        }
        l->addWidget(b, r, 0);
        l->addWidget(deger, r, 1);
    };
    cift(bilgi, sGroupBox1, 0, "Tarih:", _tarih, "_tarih");
    cift(bilgi, sGroupBox1, 1, "Evrak Cinsi:", _evrakcinsi, "_evrakcinsi");
    cift(bilgi, sGroupBox1, 2, "Temsilci:", _saticiadi, "_saticiadi");
    cift(bilgi, sGroupBox1, 3, "Evrak No:", _evrakno, "_evrakno");
    cift(bilgi, sGroupBox1, 4, "Vade (Gün):", _vadegun, "_vadegun");
    // Only the value column stretches, so the captions keep their width and the values take the
    // spare space.
    bilgi->setColumnStretch(1, 1);
    satir->addWidget(sGroupBox1, 1);

    auto* tuslar = new QVBoxLayout;
    Kapat = new QPushButton(QStringLiteral("Kapat"), alt);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), alt);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Kapat, Button2}) {
        // Neither button becomes the dialog's default, so Enter in the dialog does not close it or
        // start an export.
        b->setAutoDefault(false);
        b->setMinimumSize(120, 40);
        tuslar->addWidget(b);
    }
    tuslar->addStretch();
    satir->addLayout(tuslar);
    connect(Kapat, &QPushButton::clicked, this, &Tayrinti_fatura::KapatClick);
    connect(Button2, &QPushButton::clicked, this, [this] { Korumali([this] { Button2Click(); }); });

    Panel6 = new QGroupBox(alt);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    auto* toplamlar = new QGridLayout(Panel6);
    toplamlar->setVerticalSpacing(2);
    cift(toplamlar, Panel6, 0, "Toplam:", aratoplaml, "aratoplaml", true);
    cift(toplamlar, Panel6, 1, "İndirim Toplam:", indiriml, "indiriml", true);
    cift(toplamlar, Panel6, 2, "Ara Toplam:", nettutarl, "nettutarl", true);
    cift(toplamlar, Panel6, 3, "Vergi:", vergil, "vergil", true);
    // Only the grand total is bold, by setting kalin.
    cift(toplamlar, Panel6, 4, "Genel Toplam:", geneltoplaml, "geneltoplaml", true, true);
    satir->addWidget(Panel6);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    kok->addWidget(cxGrid2, 1);
    kok->addWidget(alt);
    // Starting size only; EnIyile resizes the dialog to the screen.
    resize(1100, 650);
}

Tayrinti_fatura::~Tayrinti_fatura() = default;

void Tayrinti_fatura::EnIyile()
{
    // the amount pattern first, so the widths fit the amounts as shown
    SayiBicimiVer(fatura);
    cxGrid2->bestFitAll();

    // Reads a total from alt's first row. A missing field or an empty alt gives 0.0, which is
    // still formatted with kTutarBicimi, so the label never stays blank.
    const auto toplam = [this](const char* alan) {
        const int c = alt.fieldIndex(QString::fromLatin1(alan));
        const double v = c >= 0 && alt.rowCount() > 0 ? alt.value(0, c).toDouble() : 0.0;
        return pel::formatFloat(v, kTutarBicimi);
    };
    aratoplaml->setText(toplam("TOPLAM"));
    indiriml->setText(toplam("TOPLAMINDIRIM"));
    nettutarl->setText(toplam("MATRAH"));
    vergil->setText(toplam("KDVTUTAR"));
    geneltoplaml->setText(toplam("KDVDAHIL"));

    // With rows but no current row, the table moves to the first row so the header labels have a
    // source; an empty fatura leaves satir below 0 and all header labels blank.
    if (fatura.rowCount() > 0 && fatura.currentRow() < 0)
        fatura.first();
    const int satir = fatura.currentRow();
    const auto baslik = [&](const char* alan) {
        const int c = fatura.fieldIndex(QString::fromLatin1(alan));
        return satir >= 0 && c >= 0 ? fatura.displayText(satir, c) : QString();
    };
    _tarih->setText(baslik("STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(baslik("STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(baslik("SATICIADI"));
    _evrakno->setText(baslik("EVRAKNO"));
    _vadegun->setText(baslik("STOKHAR_VADE"));

    // Falls back to the primary screen, then to 1024×768 if there is none. The dialog sits at (40,
    // 50) with 80 px less width and 150 px less height than the screen; on 1920×1080 that gives
    // 1840×930.
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
    move(40, 50);
    resize(g.width() - 80, g.height() - 150);
}

void Tayrinti_fatura::KapatClick()
{
    // Closes with the rejected result.
    reject();
}

void Tayrinti_fatura::Button2Click()
{
    // Hands the export to the grid, with the dialog as the parent for the file prompt.
    cxGrid2->saveExcelAs(this);
}
