/*
 * Shows two date-range reports on tabs: orders received and stock sold. "Göster" loads the report
 * of the active tab and "Excel Kaydet" exports that tab's grid. Both loads go through raporGetir.
 * It needs `bag` and `sbilgi` set, checks the connection, and sends a copy of the session info
 * with the two day counts to one of two server methods. It then copies the rows into the tab's
 * table. Orders are then grouped by representative and collapsed; stock moves to its first row.
 */
#include "raporform.h"

#include "platform/datetime.h"
#include "platform/grid/gridview.h"
#include "platform/pagecontrol.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The column name is the view prefix followed by the field; the width is 100 unless given.
pel::GridColumn sutun(const char* gorunum, const char* alan, int genislik = 100)
{
    const QString a = QString::fromLatin1(alan);
    return pel::GridColumn(QString::fromLatin1(gorunum) + a, a).width(genislik);
}

// TARIH counts rows and TUTAR sums amounts, both in the grand footer and in each group's footer.
// SATICIADI is technical but is used for grouping after a load.
std::vector<pel::GridColumn> siparisSutunlari()
{
    const char* v = "cxGrid1DBTableView1";
    return {
        sutun(v, "TARIH", 90).footer(pel::Summary::Count).groupFooter(pel::Summary::Count),
        sutun(v, "VERGI").amount(),
        sutun(v, "NETTUTAR").amount(),
        sutun(v, "TUTAR").amount().footer(pel::Summary::Sum).groupFooter(pel::Summary::Sum),
        sutun(v, "KARGO", 120),
        sutun(v, "TESLIM", 120),
        sutun(v, "VEREN", 130),
        sutun(v, "CARIKOD", 90),
        sutun(v, "CARIADI", 260),
        sutun(v, "DURUM", 110),
        sutun(v, "KARGOADI", 120),
        sutun(v, "SATICIADI", 150).technical(),
        sutun(v, "IDNO").technical(),
        sutun(v, "CARINO").technical(),
        sutun(v, "KUR").technical(),
        sutun(v, "KURTL").technical(),
        sutun(v, "VERENIDNO").technical(),
    };
}

std::vector<pel::GridColumn> stokSutunlari()
{
    const char* v = "cxGridDBTableView1";
    return {
        sutun(v, "BARKOD", 120),
        sutun(v, "KOD", 120),
        sutun(v, "ADI", 280),
        sutun(v, "DEPARTMAN", 120),
        sutun(v, "MIKTAR").amount().footer(pel::Summary::Sum),
        sutun(v, "NETTUTAR").amount().footer(pel::Summary::Sum),
        sutun(v, "TLVERGI").amount().footer(pel::Summary::Sum),
        sutun(v, "TUTAR").amount().footer(pel::Summary::Sum),
    };
}

// The date box starts at today and shows day.month.year with a popup calendar.
QDateEdit* tarihKutusu(QWidget* sahip, const char* ad)
{
    auto* d = new QDateEdit(QDate::currentDate(), sahip);
    d->setObjectName(QString::fromLatin1(ad));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setMinimumWidth(140);
    return d;
}

// Puts a new grid bound to `liste` into a layout that fills `sahip`. It is called once per tab
// page, because a widget holds only one layout.
pel::GridView* rapor(QWidget* sahip, const char* ad, std::vector<pel::GridColumn> sutunlar,
                     pel::LocalTable* liste)
{
    auto* g = new pel::GridView(sahip);
    g->setObjectName(QString::fromLatin1(ad));
    g->setColumns(std::move(sutunlar));
    g->setFooterVisible(true);
    g->setTable(liste);
    auto* l = new QVBoxLayout(sahip);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(g);
    return g;
}

} // namespace

Traporform::Traporform(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("raporform"));
    setWindowTitle(QStringLiteral("Raporlar"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Tarihler"), ust);
    Label1->setObjectName(QStringLiteral("Label1"));
    tarih1 = tarihKutusu(ust, "tarih1");
    tarih2 = tarihKutusu(ust, "tarih2");
    Button1 = new QPushButton(QStringLiteral("Göster"), ust);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), ust);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &Traporform::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Traporform::Button2Click);
    auto* ul = new QHBoxLayout(ust);
    ul->setContentsMargins(8, 6, 8, 6);
    ul->addWidget(Label1);
    ul->addWidget(tarih1);
    ul->addWidget(tarih2);
    ul->addWidget(Button1);
    ul->addStretch();
    ul->addWidget(Button2);

    PageControl1 = new pel::PageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tabsiparis = new QWidget;
    tabsiparis->setObjectName(QStringLiteral("tabsiparis"));
    tabstok = new QWidget;
    tabstok->setObjectName(QStringLiteral("tabstok"));
    PageControl1->addPage(tabsiparis, QStringLiteral("Alınan Siparişler"));
    PageControl1->addPage(tabstok, QStringLiteral("Satılan Stoklar"));
    PageControl1->setTabSize(QSize(160, 34));
    PageControl1->setActivePage(tabsiparis);

    cxGrid1 = rapor(tabsiparis, "cxGrid1", siparisSutunlari(), &siparis);
    cxGrid1->setIndicatorVisible(true);
    // The user cannot group this grid; AlinanSiparislerGetir groups it by code.
    cxGrid1->setGroupingAllowed(false);
    cxGrid2 = rapor(tabstok, "cxGrid2", stokSutunlari(), &stok);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->setSpacing(0);
    kok->addWidget(ust);
    kok->addWidget(PageControl1, 1);
    resize(1100, 700);
}

Traporform::~Traporform() = default;

void Traporform::Button1Click()
{
    // When neither page is active, nothing is loaded.
    if (PageControl1->activePage() == tabsiparis)
        AlinanSiparislerGetir();
    else if (PageControl1->activePage() == tabstok)
        SatilanStoklarGetir();
}

void Traporform::Button2Click()
{
    (PageControl1->activePage() == tabstok ? cxGrid2 : cxGrid1)->saveExcelAs(this);
}

bool Traporform::raporGetir(bool siparisler, pel::LocalTable& liste, pel::GridView* grid)
{
    // A missing connection or session info throws. A failed connection check returns false and
    // leaves the table and grid unchanged.
    if (!bag || !sbilgi)
        throw pel::Error(QStringLiteral("Raporlar: bağlantı veya kimlik verilmedi"));
    // The connection is closed before the check, so BaglantiKontrol always starts from a closed
    // connection.
    bag->Close();
    if (!BaglantiKontrol(*bag, 0))
        return false;
    TKapatici kapat(*bag);
    // A new copy of the session info is moved into the server call, and `sbilgi` itself stays with
    // the form.
    auto kopya = std::make_unique<TSonucBilgisi>();
    kopya->Kopyala(*sbilgi);
    TServerMethods1Client istemci(bag->DBXConnection());
    // calendar days, without a time of day
    const double t1 = pel::toDayCount(tarih1->date());
    const double t2 = pel::toDayCount(tarih2->date());
    const pel::TableData* satirlar =
        siparisler ? istemci.RaporAlinanSiparisler(std::move(kopya), t1, t2)
                   : istemci.RaporEnCokSatilanStoklar(std::move(kopya), t1, t2);
    // Grid painting and the table's bound controls are both held while the rows are replaced and
    // formatted.
    grid->beginUpdate();
    liste.disableControls();
    TabloyaKopyala(satirlar, liste);
    SayiBicimiVer(liste);
    liste.enableControls();
    grid->endUpdate();
    return true;
}

void Traporform::AlinanSiparislerGetir()
{
    if (!raporGetir(true, siparis, cxGrid1))
        return;
    // one group per representative, ascending; only the group rows and footers show
    cxGrid1->groupBy(cxGrid1->columnIndex(u"SATICIADI"));
    cxGrid1->collapseAll();
}

void Traporform::SatilanStoklarGetir()
{
    // The cursor moves to the first row only after a successful load.
    if (raporGetir(false, stok, cxGrid2))
        stok.first();
}
