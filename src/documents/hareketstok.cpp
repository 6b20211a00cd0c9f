/*
 * Shows one stock item's movements read-only. Ac builds the dialog, copies the given table into
 * `har` while grid updates are held, applies the amount format and returns the window unshown; the
 * caller owns it. The columns come from sutunlar and the colours from renkler. The only action is
 * "Kapat", which rejects the dialog.
 */
#include "hareketstok.h"

#include "platform/grid/gridview.h"
#include "remote/utils.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Columns are numeric and 80 pixels wide by default; text columns pass false for sayisal, and some
// also pass a width.
pel::GridColumn sutun(const char* alan, bool gorunur, bool sayisal = true, int genislik = 80)
{
    const QString a = QString::fromLatin1(alan);
    pel::GridColumn c(QStringLiteral("cxGrid1DBTableView1") + a, a);
    if (sayisal)
        c.kind(pel::ColumnKind::Number);
    return c.visible(gorunur).width(genislik);
}

std::vector<pel::GridColumn> sutunlar()
{
    std::vector<pel::GridColumn> s{
        sutun("BARKOD", false, false, 110),
        sutun("TARIH", true, false, 90),
        sutun("TURU", true, false, 110),
        sutun("EVRAKSERI", true, false, 70),
        sutun("EVRAKSIRA", true, true, 70),
        sutun("MIKTAR", true).footer(pel::Summary::Count),
        sutun("TLBIRIMFIYAT", true),
        sutun("TLVERGI", true),
        sutun("TLTUTAR", true),
    };
    // Adds eight hidden numeric discount columns. For i = 3 the field is "INDIRIM3" and the column
    // is "cxGrid1DBTableView1INDIRIM3". The temporary Latin-1 buffer lives to the end of the
    // statement, and sutun copies it into a QString first.
    for (int i = 1; i <= 8; ++i)
        s.push_back(sutun(QStringLiteral("INDIRIM%1").arg(i).toLatin1().constData(), false));
    // The footer shows averages for the net and tax-inclusive price and amount columns; MIKTAR
    // above is counted, not summed.
    for (pel::GridColumn c : {sutun("TOPLAMINDIRIM", true), sutun("MASRAF1", false),
                              sutun("MASRAF2", false), sutun("TOPLAMMASRAF", false),
                              sutun("NETBIRIMFIYAT", true).footer(pel::Summary::Average),
                              sutun("NETTLTUTAR", true).footer(pel::Summary::Average),
                              sutun("VADE", false), sutun("STOKCARIKOD", false, false),
                              sutun("KDVDAHILBIRIMFIYAT", true).footer(pel::Summary::Average),
                              sutun("KDVDAHILTUTAR", true).footer(pel::Summary::Average),
                              sutun("SATICI", false, false, 110)})
        s.push_back(c);
    return s;
}

// Rows alternate light grey and white on a light grey background. The header is dark with bold
// white text, and the selection is light blue with black text.
pel::GridStyle renkler()
{
    pel::GridStyle s;
    s.evenRow = QColor(239, 239, 239);
    s.background = QColor(239, 239, 239);
    s.oddRow = Qt::white;
    s.header = QColor(61, 65, 74);
    s.headerText = Qt::white;
    s.headerBold = true;
    s.selection = QColor(210, 240, 249);
    s.selectionText = Qt::black;
    s.gridLine = Qt::white;
    return s;
}

} // namespace

Thareket_stok::Thareket_stok(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("hareket_stok"));
    setWindowTitle(QStringLiteral("Stok Hareketleri"));

    cxGrid1 = new pel::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns(sutunlar());
    cxGrid1->setRowHeight(40);
    cxGrid1->setHeaderHeight(40);
    cxGrid1->setIndicatorVisible(true);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setGroupingAllowed(false);
    cxGrid1->setFilterButtons(true);
    cxGrid1->setGridStyle(renkler());
    cxGrid1->setTable(&har);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Button1 = new QPushButton(QStringLiteral("Kapat"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &Thareket_stok::Button1Click);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(6, 6, 6, 6);
    panel->addStretch();
    panel->addWidget(Button1);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    kok->addWidget(cxGrid1, 1);
    kok->addWidget(Panel1);
    resize(1000, 520);
}

Thareket_stok::~Thareket_stok() = default;

Thareket_stok* Thareket_stok::Ac(QWidget* owner, const pel::TableData& tablo)
{
    auto* f = new Thareket_stok(owner);
    // QDialog centres itself on its owner when shown
    f->cxGrid1->beginUpdate();
    f->har.replaceContent(tablo);
    SayiBicimiVer(f->har); // amounts in the two-decimal amount format
    f->cxGrid1->endUpdate();
    return f;
}

void Thareket_stok::Button1Click()
{
    reject();
}
