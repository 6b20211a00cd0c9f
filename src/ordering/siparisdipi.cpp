/*
 * Builds the bottom panel of the order windows: order-information labels, two read-only message
 * boxes, a button column and a totals box. DipYaz fills it from a footer record and ToplamYaz from
 * a TSiparisToplami. Also provides SayilariSigdir, which widens a grid's number and date columns
 * at the expense of one text column.
 */
#include "siparisdipi.h"

#include "platform/grid/gridview.h"
#include "platform/numberformat.h"
#include "remote/baglantiu.h"
#include "remote/utils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QLabel* degerEtiketi(QWidget* ust, const char* ad)
{
    auto* l = new QLabel(ust);
    l->setObjectName(QLatin1String(ad));
    // A dynamic property marks the label as a value label.
    l->setProperty("deger", true);
    // Horizontal Ignored: a long value does not widen the panel, while the 120-pixel minimum still
    // holds.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setMinimumWidth(120);
    return l;
}

QPlainTextEdit* notKutusu(QWidget* ust, const char* ad)
{
    auto* k = new QPlainTextEdit(ust);
    k->setObjectName(QLatin1String(ad));
    // Read-only: the panel only shows the messages.
    k->setReadOnly(true);
    k->setMinimumWidth(160);
    return k;
}
} // namespace

void SayilariSigdir(pel::GridView& grid, QStringView metinSutunu, int enAzMetin)
{
    // Only the first 300 rows are measured, so a large grid costs a bounded amount of work; 14
    // pixels are added to each text's width for padding.
    constexpr int kBakilanSatir = 300;
    constexpr int kBosluk = 14;
    const QFontMetrics fm(grid.tableView()->font());
    const int satirlar = std::min(grid.rowCount(), kBakilanSatir);
    int eksik = 0;
    for (int c : grid.visibleColumns()) {
        const pel::GridColumn& k = grid.column(c);
        // Numeric columns and the VERILISTARIHI date column are measured; every other column keeps
        // its width.
        if (k.type != pel::ColumnKind::Number && k.field != u"VERILISTARIHI")
            continue;
        int gerek = 0;
        for (int r = 0; r < satirlar; ++r)
            gerek = std::max(gerek, fm.horizontalAdvance(grid.cellText(r, c)) + kBosluk);
        const int w = grid.columnWidth(c);
        // Only columns that are too narrow grow, and each growth adds to the room to be taken
        // back.
        if (gerek > w) {
            grid.setColumnWidth(c, gerek);
            eksik += gerek - w;
        }
    }
    const int metin = grid.columnIndex(metinSutunu);
    // A missing or hidden text column gives nothing back, and the grid simply grows wider.
    if (eksik > 0 && metin >= 0 && grid.isColumnVisible(metin)) {
        const int mw = grid.columnWidth(metin);
        // The text column shrinks by the room taken, but not below enAzMetin. With a width of 300,
        // a minimum of 140 and 200 taken, it becomes 140. A column already at 120 stays at 120,
        // since max(0, -20) is 0.
        grid.setColumnWidth(metin, mw - std::min(eksik, std::max(0, mw - enAzMetin)));
    }
}

TSiparisDipPaneli::TSiparisDipPaneli(QWidget* parent) : QWidget(parent)
{
    // not "Panel1": that name carries the main window's header style
    setObjectName(QStringLiteral("siparisDipPaneli"));
    auto* satir = new QHBoxLayout(this);
    satir->setContentsMargins(4, 4, 4, 4);

    sGroupBox1 = new QGroupBox(QStringLiteral("Sipariş Bilgileri"), this);
    sGroupBox1->setObjectName(QStringLiteral("sGroupBox1"));
    auto* bilgi = new QGridLayout(sGroupBox1);
    bilgi->setVerticalSpacing(2);
    // Each row has a caption in column 0 and a value label in column 1. The value label is stored
    // through the reference argument.
    const auto ciftEkle = [&](int r, const char* baslik, QLabel*& deger, const char* ad) {
        bilgi->addWidget(new QLabel(QString::fromUtf8(baslik), sGroupBox1), r, 0);
        deger = degerEtiketi(sGroupBox1, ad);
        bilgi->addWidget(deger, r, 1);
    };
    ciftEkle(0, "Sipariş Durumu:", _sipdurun, "_sipdurun");
    ciftEkle(1, "Teslim Cinsi:", _teslimcinsi, "_teslimcinsi");
    ciftEkle(2, "Kargo Cinsi:", _kargocinsi, "_kargocinsi");
    ciftEkle(3, "Kargo:", _kargo, "_kargo");
    ciftEkle(4, "Veren:", _veren, "_veren");
    // Only the value column stretches, so captions keep their natural width.
    bilgi->setColumnStretch(1, 1);
    satir->addWidget(sGroupBox1, 3);

    sGroupBox2 = new QGroupBox(QStringLiteral("Mesajınız:"), this);
    sGroupBox2->setObjectName(QStringLiteral("sGroupBox2"));
    _sizin = notKutusu(sGroupBox2, "_sizin");
    (new QVBoxLayout(sGroupBox2))->addWidget(_sizin);
    satir->addWidget(sGroupBox2, 2);
    GroupBox1 = new QGroupBox(QStringLiteral("Siparişi Alanın Notu:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    _bizim = notKutusu(GroupBox1, "_bizim");
    (new QVBoxLayout(GroupBox1))->addWidget(_bizim);
    satir->addWidget(GroupBox1, 2);

    // The layout is kept in Tuslar, so windows can add buttons below Kapat and Excel Kaydet.
    auto* tuslar = Tuslar = new QVBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 40);
        tuslar->addWidget(b);
    }
    // The stretch keeps the buttons at the top of the column.
    tuslar->addStretch(1);
    satir->addLayout(tuslar);

    GroupBox2 = new QGroupBox(QStringLiteral("Tutar"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* toplamlar = new QGridLayout(GroupBox2);
    toplamlar->setVerticalSpacing(2);
    const auto toplamEkle = [&](int r, const char* baslik, QLabel*& deger, const char* ad, bool kalin) {
        auto* b = new QLabel(QString::fromUtf8(baslik), GroupBox2);
        deger = new QLabel(GroupBox2);
        deger->setObjectName(QLatin1String(ad));
        deger->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        deger->setMinimumWidth(120);
        // Only the grand total is bold, caption and value alike.
        if (kalin) {
            QFont f = deger->font();
            f.setBold(true);
            b->setFont(f);
            deger->setFont(f);
        }
        toplamlar->addWidget(b, r, 0);
        toplamlar->addWidget(deger, r, 1);
    };
    toplamEkle(0, "Toplam:", aratoplaml, "aratoplaml", false);
    toplamEkle(1, "İndirim Toplam:", indiriml, "indiriml", false);
    toplamEkle(2, "Ara Toplam:", nettutarl, "nettutarl", false);
    toplamEkle(3, "Vergi:", vergil, "vergil", false);
    toplamEkle(4, "Genel Toplam:", geneltoplaml, "geneltoplaml", true);
    // Added without a stretch factor, so the totals box keeps its natural width.
    satir->addWidget(GroupBox2);
}

void TSiparisDipPaneli::ToplamYaz(const TSiparisToplami& t)
{
    aratoplaml->setText(pel::formatFloat(t.tutar, kTutarBicimi));
    indiriml->setText(pel::formatFloat(t.indirim, kTutarBicimi));
    vergil->setText(pel::formatFloat(t.vergi, kTutarBicimi));
    // nettutarl is the "Ara Toplam:" row and shows the net after discount.
    nettutarl->setText(pel::formatFloat(t.net, kTutarBicimi));
    // The grand total uses the pattern that keeps two digits before the separator.
    geneltoplaml->setText(pel::formatFloat(t.genel, kGenelToplamBicimi));
}

void TSiparisDipPaneli::DipYaz(const TSiparisDipAyrinti& d)
{
    // Each text replaces what a previous record left, including empty values.
    _sipdurun->setText(d.Durumu());
    _teslimcinsi->setText(d.TeslimCinsi());
    _kargocinsi->setText(d.KargoCinsi());
    _kargo->setText(d.Kargo());
    _veren->setText(d.Veren());
    _sizin->setPlainText(d.SizinMesaj());
    _bizim->setPlainText(d.BizimMesaj());
}
