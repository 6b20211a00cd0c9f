/*
 * Implements a modal dialog for choosing a row of CARILER: a row of counter buttons on top, a
 * search box and grid on the left, and on the right a card with the focused row's details plus Seç
 * and Vazgeç. Every listing (typed search, the empty search of sBitBtn2, basket code 1, status
 * codes 2 to 7) goes through listele. listele opens bag, calls one TServerMethods1Client method
 * with a fresh copy of bilgim, replaces CARILER's content, rebuilds the columns if the field set
 * changed, and refills the card. Choosing a row writes its CARINO, CARIKOD and CARIADI into bilgim
 * and ends the dialog with result 1. The row menu reads the same focused row to fetch PDF reports
 * through RaporGoster or to open a balance window.
 */
#include "seccari.h"

#include "documents/tarihsec.h"
#include "ordering/bakiyesiparisler.h"
#include "platform/datetime.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/icons.h"
#include "platform/numberformat.h"
#include "platform/seams.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fields of CARILER that the grid shows; the others are hidden, offered in
// the column chooser.
const QStringList& gorunenAlanlar()
{
    // Built once on first call; sutunlariKur marks a column visible only when its field name is in
    // this list, and names CARILER does not return simply match nothing.
    static const QStringList l = {
        QStringLiteral("CARIKOD"), QStringLiteral("CARIADI"), QStringLiteral("SATICISI"),
        QStringLiteral("TLBAKIYE"), QStringLiteral("DURUM"), QStringLiteral("SEPET"),
        QStringLiteral("ALINDI"), QStringLiteral("ONAYLANDI"), QStringLiteral("GORULDU"),
        QStringLiteral("HAZIRLANDI"), QStringLiteral("PARCALIHAZIRLANDI"),
    };
    return l;
}

// The picture of a large counter button: its subject on a coloured plate.
QIcon tusResmi(const QString& yazi, const QColor& renk)
{
    // The 96x44 size matches the icon size set in tuslarKur, so the picture is not scaled. The
    // plate is inset by 1 px and the text by 2 px, with word wrap so that a long subject such as
    // "Eksik Hazırlandı" can take two lines.
    QPixmap p(96, 44);
    p.fill(Qt::transparent);
    QPainter r(&p);
    r.setRenderHint(QPainter::Antialiasing);
    r.setBrush(renk);
    r.setPen(Qt::NoPen);
    r.drawRoundedRect(QRectF(1, 1, 94, 42), 6, 6);
    QFont f = r.font();
    f.setBold(true);
    f.setPixelSize(12);
    r.setFont(f);
    r.setPen(Qt::white);
    r.drawText(QRect(2, 2, 92, 40), Qt::AlignCenter | Qt::TextWordWrap, yazi);
    return QIcon(p);
}

// Card value label: selectable with the mouse, and wrapping, so a long address makes its row
// taller instead of wider.
QLabel* degerEtiketi(QWidget* sahip, const char* ad)
{
    auto* l = new QLabel(sahip);
    l->setObjectName(QString::fromLatin1(ad));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    return l;
}

// An invalid QVariant (missing field or no focused row) and a null cell both give an empty text,
// so the card shows blanks for either.
QString metin(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

} // namespace

// Everything is built in kur; the window's final geometry is set on first show by FormShow.
Tseccari::Tseccari(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("seccari"));
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    kur();
}

Tseccari::~Tseccari() = default;

// Each button's picture carries its subject, and its text beside the picture (red, 24 px) holds
// the count that SepetSayisiYaz and TusSonuclari write. NoFocus keeps keyboard focus in NEdit1
// when a button is clicked.
QWidget* Tseccari::tuslarKur()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* l = new QHBoxLayout(panel);
    l->setContentsMargins(6, 6, 6, 6);
    l->setSpacing(6);
    auto tus = [&](const char* ad, const QString& resim, const QColor& renk, const QString& ipucu) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(ad));
        b->setIcon(tusResmi(resim, renk));
        b->setIconSize(QSize(96, 44));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setToolTip(ipucu);
        b->setMinimumSize(150, 58);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setStyleSheet(QStringLiteral("QToolButton { color: rgb(200, 0, 0); font-weight: bold; "
                                        "font-size: 24px; }"));
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
        return b;
    };
    const QColor lacivert(0, 52, 120);
    sBitBtn2 = tus("sBitBtn2", QStringLiteral("Tüm Cariler"), QColor(67, 76, 88),
                   QStringLiteral("Tüm Carileri Listeler"));
    sepettus = tus("sepettus", QStringLiteral("Sepet"), QColor(190, 90, 0),
                   QStringLiteral("Sipariş sepetinde \r\nstok olan carileri listeler."));
    alinditus = tus("alinditus", QStringLiteral("Alındı"), lacivert,
                    QStringLiteral("Yeni Alınan \r\nSiparişleri Listeler"));
    onaylanditus = tus("onaylanditus", QStringLiteral("Onaylandı"), lacivert,
                       QStringLiteral("Onaylanan Siparişler"));
    goruldutus = tus("goruldutus", QStringLiteral("Görüldü"), lacivert,
                     QStringLiteral("Görülen Siparişler"));
    goruldutus->setText(QStringLiteral("0"));
    parcalihazirlandi = tus("parcalihazirlandi", QStringLiteral("Eksik Hazırlandı"), lacivert,
                            QStringLiteral("Eksik Hazırlanan siparişler"));
    hazirlanditus = tus("hazirlanditus", QStringLiteral("Hazırlandı"), lacivert,
                        QStringLiteral("Hazırlanan Siparişler"));
    sevktus = tus("sevktus", QStringLiteral("Sevk Edildi"), QColor(20, 110, 60),
                  QStringLiteral("Sevk Edilen Siparişler"));

    connect(sBitBtn2, &QToolButton::clicked, this, &Tseccari::sBitBtn2Click);
    connect(sepettus, &QToolButton::clicked, this, &Tseccari::sepettusClick);
    // Status codes handed to CariDurumListele; code 1 belongs to the basket button in
    // sepettusClick. The code is captured by value, so each lambda keeps its own number after the
    // loop ends.
    const std::pair<QToolButton*, int> durumlar[] = {{alinditus, 2},         {onaylanditus, 3},
                                                     {goruldutus, 4},        {parcalihazirlandi, 5},
                                                     {hazirlanditus, 6},     {sevktus, 7}};
    for (const auto& [b, kod] : durumlar)
        connect(b, &QToolButton::clicked, this, [this, kod = kod] { CariDurumListele(kod); });
    return panel;
}

QWidget* Tseccari::kartKur()
{
    GroupBox1 = new QGroupBox(QStringLiteral("Cari Bilgileri"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QGridLayout(GroupBox1);
    g->setColumnStretch(1, 1);
    g->setVerticalSpacing(4);
    int satir = 0;
    // Puts the bold caption in column 0 on the first row of its group and gives each value its own
    // row in column 1. satir advances once per value, so "Adres:" spans three rows, with the
    // caption aligned to the top.
    auto ekle = [&](const QString& baslik, std::initializer_list<QLabel*> degerler) {
        auto* b = new QLabel(baslik, GroupBox1);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        g->addWidget(b, satir, 0, Qt::AlignTop);
        for (QLabel* d : degerler)
            g->addWidget(d, satir++, 1);
    };
    carikod = degerEtiketi(GroupBox1, "carikod");
    cariadi = degerEtiketi(GroupBox1, "cariadi");
    yetkili = degerEtiketi(GroupBox1, "yetkili");
    ozelkod = degerEtiketi(GroupBox1, "ozelkod");
    anagrup = degerEtiketi(GroupBox1, "anagrup");
    altgrup = degerEtiketi(GroupBox1, "altgrup");
    adres1 = degerEtiketi(GroupBox1, "adres1");
    adres2 = degerEtiketi(GroupBox1, "adres2");
    ilce = degerEtiketi(GroupBox1, "ilce");
    telefon1 = degerEtiketi(GroupBox1, "telefon1");
    telefon2 = degerEtiketi(GroupBox1, "telefon2");
    fax1 = degerEtiketi(GroupBox1, "fax1");
    fax2 = degerEtiketi(GroupBox1, "fax2");
    gsm = degerEtiketi(GroupBox1, "gsm");
    vergi = degerEtiketi(GroupBox1, "vergi");
    email = degerEtiketi(GroupBox1, "email");
    bakiye = degerEtiketi(GroupBox1, "bakiye");
    bakiye->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    indirim = degerEtiketi(GroupBox1, "indirim");
    vade = degerEtiketi(GroupBox1, "vade");
    ekle(QStringLiteral("CariKod:"), {carikod});
    ekle(QStringLiteral("Cari Adı:"), {cariadi});
    ekle(QStringLiteral("Yetkili:"), {yetkili});
    ekle(QStringLiteral("Özel Kod:"), {ozelkod});
    ekle(QStringLiteral("Ana Grup:"), {anagrup});
    ekle(QStringLiteral("Alt Grup:"), {altgrup});
    ekle(QStringLiteral("Adres:"), {adres1, adres2, ilce});
    ekle(QStringLiteral("Telefon:"), {telefon1, telefon2});
    ekle(QStringLiteral("Fax:"), {fax1, fax2});
    ekle(QStringLiteral("Gsm:"), {gsm});
    ekle(QStringLiteral("Vergi D.:"), {vergi});
    ekle(QStringLiteral("E-mail:"), {email});
    ekle(QStringLiteral("Bakiye:"), {bakiye});
    ekle(QStringLiteral("İndirim %:"), {indirim});
    ekle(QStringLiteral("Vade (Gün):"), {vade});
    // The stretch row below the last value keeps the rows packed at the top. The box stays hidden
    // until KartDoldur finds a focused row.
    g->setRowStretch(satir, 1);
    GroupBox1->hide();
    return GroupBox1;
}

void Tseccari::kur()
{
    NEdit1 = new QLineEdit(this);
    NEdit1->setObjectName(QStringLiteral("NEdit1"));
    QFont buyuk = NEdit1->font();
    buyuk.setPixelSize(22);
    buyuk.setBold(true);
    NEdit1->setFont(buyuk);
    // The event filter lets eventFilter catch Return and Enter in the search box.
    pel::keepUpperCase(NEdit1);
    NEdit1->installEventFilter(this);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(pel::searchIcon().pixmap(28, 28));

    cxGrid1 = new pel::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setFooterVisible(true);
    cxGrid1->setGroupingAllowed(false);
    cxGrid1->setKeyField(QStringLiteral("CARINO"));
    cxGrid1->setTable(&CARILER);
    // Every change of the focused row refills the card; a double click chooses the row, the same
    // as Seç.
    connect(cxGrid1, &pel::GridView::focusedRowChanged, this, [this](int) { KartDoldur(); });
    connect(cxGrid1, &pel::GridView::rowDoubleClicked, this, &Tseccari::CariSec);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    C1 = PopupMenu1->addAction(QStringLiteral("Cari Özeti Göster"));
    C1->setObjectName(QStringLiteral("C1"));
    B1 = pel::addSeparatedItem(PopupMenu1, QStringLiteral("Bakiyelerini Göster"));
    B1->setObjectName(QStringLiteral("B1"));
    CariAlSatTablosuSatcl1 =
        pel::addSeparatedItem(PopupMenu1, QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    CariAlSatTablosuSatcl1->setObjectName(QStringLiteral("CariAlSatTablosuSatcl1"));
    CariTopluAlacakVadeleri1 = PopupMenu1->addAction(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    CariTopluAlacakVadeleri1->setObjectName(QStringLiteral("CariTopluAlacakVadeleri1"));
    connect(C1, &QAction::triggered, this, &Tseccari::C1Click);
    connect(B1, &QAction::triggered, this, &Tseccari::B1Click);
    connect(CariAlSatTablosuSatcl1, &QAction::triggered, this, &Tseccari::CariAlSatTablosuSatcl1Click);
    connect(CariTopluAlacakVadeleri1, &QAction::triggered, this,
            &Tseccari::CariTopluAlacakVadeleri1Click);
    cxGrid1->setRowMenu(PopupMenu1);

    auto* sol = new QWidget;
    auto* sl = new QVBoxLayout(sol);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* arama = new QHBoxLayout;
    arama->setContentsMargins(6, 0, 6, 0);
    arama->addWidget(Image2);
    arama->addWidget(NEdit1, 1);
    sl->addLayout(arama);
    sl->addWidget(cxGrid1, 1);

    Button1 = new QPushButton(QStringLiteral("Seç"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // With autoDefault off, neither button becomes the default button, so Enter does not press Seç
    // or Vazgeç.
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(40);
    }
    connect(Button1, &QPushButton::clicked, this, &Tseccari::CariSec);
    connect(Button2, &QPushButton::clicked, this, &Tseccari::Button2Click);

    auto* sag = new QWidget;
    sag->setObjectName(QStringLiteral("Panel2"));
    auto* rl = new QVBoxLayout(sag);
    rl->setContentsMargins(6, 0, 6, 6);
    rl->addWidget(kartKur(), 1);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(Button1);
    dugmeler->addWidget(Button2);
    rl->addLayout(dugmeler);

    // The list side gets three parts of extra width to the card's one; the card side keeps at
    // least 320 px, and neither side can be collapsed.
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(sol);
    Splitter1->addWidget(sag);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setChildrenCollapsible(false);
    sag->setMinimumWidth(320);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->addWidget(tuslarKur());
    kok->addWidget(Splitter1, 1);
    // This starting size is replaced on first show by FormShow.
    resize(1200, 760);
    NEdit1->setFocus();
}

// m_yerlesti makes FormShow run only on the first show, so a later show does not undo the user's
// moving or resizing. Focus returns to the search box on every show.
void Tseccari::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_yerlesti) {
        m_yerlesti = true;
        FormShow();
    }
    NEdit1->setFocus();
}

void Tseccari::FormShow()
{
    // Leaves a 50 px margin on each side of the available area. Example: 1920x1040 at (0,0) gives
    // (50,50,1820,940). With no screen, the 1024x768 fallback gives (50,50,924,668).
    const QScreen* ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect a = ekran ? ekran->availableGeometry() : QRect(0, 0, 1024, 768);
    setGeometry(a.left() + 50, a.top() + 50, a.width() - 100, a.height() - 100);
}

bool Tseccari::eventFilter(QObject* o, QEvent* e)
{
    // Both the main Return key and the keypad Enter run the search. Returning true consumes the
    // key, so neither the line edit nor the dialog handles it.
    if (o == NEdit1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            NEdit1Enter();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Builds a new copy of bilgim on every call and hands it over as a unique_ptr to the client
// method; bilgim must be set.
std::unique_ptr<TSonucBilgisi> Tseccari::kimlikKopyasi() const
{
    auto k = std::make_unique<TSonucBilgisi>();
    k->Kopyala(*bilgim);
    return k;
}

QString Tseccari::IHarfiDuzelt(const QString& s)
{
    return QString(s).replace(u'ı', u'i');
}

// The number in the name is the sum of raporno and carino, added in 64 bits. Example: report 6 for
// carino 120 gives "rapor126.pdf" in the documents folder.
QString Tseccari::RaporDosyasi(int raporno, int carino)
{
    return BelgelerKlasoruAl() + QDir::separator() + QStringLiteral("rapor") +
           QString::number(qint64(raporno) + carino) + QStringLiteral(".pdf");
}

// For a mtTemsilci identity this is its ADI; for any other type it is ".".
QString Tseccari::TopluSaticiMetni(const TSonucBilgisi& bilgi)
{
    return bilgi.MusteriTipi() == mtTemsilci ? bilgi.ADI() : QStringLiteral(".");
}

// A count of zero or less clears the button text instead of showing 0.
void Tseccari::SepetSayisiYaz()
{
    TKapatici kapat(*bag);
    bag->Open();
    TServerMethods1Client istemci(bag->DBXConnection());
    const qint32 n = istemci.SepetSayisi(kimlikKopyasi());
    sepettus->setText(n >= 1 ? QString::number(n) : QString());
}

// When TusSonuclariVer returns null, sonuclar keeps its earlier values, and the six buttons are
// rewritten with those.
void Tseccari::TusSonuclari()
{
    TKapatici kapat(*bag);
    bag->Open();
    TServerMethods1Client istemci(bag->DBXConnection());
    if (const TTusSonuclari* t = istemci.TusSonuclariVer(kimlikKopyasi()))
        sonuclar.Kopyala(*t);
    alinditus->setText(QString::number(sonuclar.Alindi()));
    onaylanditus->setText(QString::number(sonuclar.Onaylandi()));
    goruldutus->setText(QString::number(sonuclar.Goruldu()));
    parcalihazirlandi->setText(QString::number(sonuclar.ParcaliHazirlandi()));
    hazirlanditus->setText(QString::number(sonuclar.Hazirlandi()));
    sevktus->setText(QString::number(sonuclar.SevkEdildi()));
}

// Compares the field names in order with the last list seen; when they match, the grid's current
// columns are left as they are. Column names are "cxGrid1DBTableView1" plus the field name,
// numeric fields become number columns, and the CARIKOD footer counts rows.
void Tseccari::sutunlariKur()
{
    QStringList alanlar;
    for (int i = 0; i < CARILER.fieldCount(); ++i)
        alanlar << CARILER.field(i).name;
    if (alanlar == m_alanlar)
        return;
    m_alanlar = alanlar;
    std::vector<pel::GridColumn> s;
    for (int i = 0; i < CARILER.fieldCount(); ++i) {
        const pel::FieldDef& f = CARILER.field(i);
        pel::GridColumn c(QStringLiteral("cxGrid1DBTableView1") + f.name, f.name);
        c.visible(gorunenAlanlar().contains(f.name));
        if (pel::isNumericType(f.type))
            c.kind(pel::ColumnKind::Number);
        if (f.name == QStringLiteral("CARIKOD"))
            c.footer(pel::Summary::Count);
        s.push_back(c);
    }
    cxGrid1->setColumns(std::move(s));
}

// The server call sits in its own scope, so kapat goes out of scope before the grid work starts. A
// null result leaves sonuc empty, which empties the grid. Controls are disabled while the content,
// number formats and columns change. KartDoldur is called directly because an empty result focuses
// no row, and then the card has to be hidden.
void Tseccari::listele(const std::function<const pel::TableData*(TServerMethods1Client&)>& cagri)
{
    pel::TableData sonuc;
    {
        TKapatici kapat(*bag);
        bag->Open();
        TServerMethods1Client istemci(bag->DBXConnection());
        if (const pel::TableData* t = cagri(istemci))
            sonuc = *t;
    }
    CARILER.disableControls();
    CARILER.replaceContent(std::move(sonuc));
    SayiBicimiVer(CARILER);
    sutunlariKur();
    CARILER.enableControls();
    cxGrid1->bestFitAll();
    if (cxGrid1->rowCount() > 0)
        cxGrid1->setFocusedRow(0);
    KartDoldur();
}

void Tseccari::CariAraListele()
{
    // The ı replacement runs before trimming. The lambda captures aranan by reference, which is
    // fine because listele calls it before returning.
    const QString aranan = IHarfiDuzelt(NEdit1->text()).trimmed();
    listele([&](TServerMethods1Client& c) { return c.CariAra(kimlikKopyasi(), aranan); });
}

void Tseccari::CariDurumListele(int durum)
{
    listele([&](TServerMethods1Client& c) { return c.CariSepetVer(kimlikKopyasi(), durum); });
}

void Tseccari::NEdit1Enter()
{
    CariAraListele();
    // Selecting the old term lets the next typing replace it.
    NEdit1->selectAll();
    NEdit1->setFocus();
}

void Tseccari::sBitBtn2Click()
{
    // Clearing the box makes CariAra run with an empty search text.
    NEdit1->clear();
    CariAraListele();
    NEdit1->selectAll();
    NEdit1->setFocus();
}

void Tseccari::sepettusClick()
{
    CariDurumListele(1);
    NEdit1->selectAll();
    NEdit1->setFocus();
}

QVariant Tseccari::satirDegeri(QStringView alan) const
{
    // focusedTableRow is used directly as a CARILER row index. With no focused row or an unknown
    // field, the result is an invalid QVariant, which the callers treat as "nothing to do" or as
    // blank.
    const int r = cxGrid1->focusedTableRow();
    const int c = CARILER.fieldIndex(alan);
    if (r < 0 || c < 0)
        return {};
    return CARILER.value(r, c);
}

// Compound lines keep their slash even when a part is empty: "ILCE/IL" and "VERGIDAIRESI/VERGINO".
// A null TLBAKIYE is formatted as 0, and DURUM follows after a space.
void Tseccari::KartDoldur()
{
    const int r = cxGrid1->focusedTableRow();
    if (r < 0) {
        GroupBox1->hide();
        return;
    }
    auto m = [&](const char* alan) { return metin(satirDegeri(QString::fromLatin1(alan))); };
    carikod->setText(m("CARIKOD"));
    cariadi->setText(m("CARIADI"));
    yetkili->setText(m("YETKILI"));
    ozelkod->setText(m("OZELKOD"));
    anagrup->setText(m("ANAGRUP"));
    altgrup->setText(m("ALTGRUP"));
    adres1->setText(m("ADRES1"));
    adres2->setText(m("ADRES2"));
    ilce->setText(m("ILCE") + QStringLiteral("/") + m("IL"));
    telefon1->setText(m("TEL1"));
    telefon2->setText(m("TEL2"));
    fax1->setText(m("FAX1"));
    fax2->setText(m("FAX2"));
    gsm->setText(m("GSM"));
    vergi->setText(m("VERGIDAIRESI") + QStringLiteral("/") + m("VERGINO"));
    email->setText(m("EMAIL"));
    const QVariant b = satirDegeri(u"TLBAKIYE");
    bakiye->setText(pel::formatFloat(b.isValid() && !b.isNull() ? b.toDouble() : 0.0,
                                      pel::amountFormat()) +
                    QStringLiteral(" ") + m("DURUM"));
    indirim->setText(m("INDIRIM"));
    vade->setText(m("VADE"));
    GroupBox1->show();
}

void Tseccari::CariSec()
{
    // A missing, null or non-positive CARINO does nothing and the dialog stays open. Otherwise
    // three fields are written into bilgim and the dialog ends with result 1.
    const QVariant no = satirDegeri(u"CARINO");
    if (!no.isValid() || no.isNull() || no.toLongLong() <= 0)
        return;
    bilgim->SetCARINO(no.toInt());
    bilgim->Setcarikod(metin(satirDegeri(u"CARIKOD")));
    bilgim->SetCariAdi(metin(satirDegeri(u"CARIADI")));
    done(1);
}

void Tseccari::Button2Click()
{
    // Vazgeç does not end the dialog with a result; it calls pel::endProcess with 0.
    pel::endProcess(0);
}

// In single-date mode the second date equals the first. When the date dialog does not return 1,
// the result is false and t1 and t2 are left untouched.
bool Tseccari::tarihSor(bool aralik, QDate& t1, QDate& t2)
{
    Ttarihsec t(this);
    if (!aralik)
        t.TekTarih();
    if (pel::execModal(t) != 1)
        return false;
    t1 = t.Tarih1();
    t2 = aralik ? t.Tarih2() : t1;
    return true;
}

// Report 6 for the focused row's CARINO, with one date passed as both ends of the range and the
// row's SATICISI.
void Tseccari::C1Click()
{
    const QVariant no = satirDegeri(u"CARINO");
    if (!no.isValid() || no.toLongLong() <= 0)
        return;
    QDate t1, t2;
    if (tarihSor(false, t1, t2))
        RaporGoster(6, no.toInt(), t1, t2, metin(satirDegeri(u"SATICISI")));
}

void Tseccari::B1Click()
{
    const QVariant no = satirDegeri(u"CARINO");
    if (!no.isValid() || no.isNull())
        return;
    // the window works on a copy of the identity record with the row's customer
    TSonucBilgisi kopya;
    kopya.Kopyala(*bilgim);
    kopya.SetCARINO(no.toInt());
    // kopya outlives the window because execModal returns before B1Click does, so the raw pointer
    // in f->bilgi stays valid.
    auto f = std::make_unique<Tbakiyesiparisler>(this);
    f->bagim = bag;
    f->bilgi = &kopya;
    f->setWindowState(Qt::WindowMaximized);
    // kind 2: "İlk Fiyat" and "Fiyat Değiştir"; kinds 1 and 2: "Eldeki"
    f->KullaniciTipiUygula(bilgim->MusteriTipi());
    // Set after KullaniciTipiUygula, so these three columns end up shown whatever that call did
    // with them.
    for (const char* alan : {"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"})
        f->cxGrid2->setColumnShown(
            f->cxGrid2->columnIndex(QStringLiteral("cxGridDBTableView1") + QLatin1String(alan)), true);
    f->BakiyeAlalim();
    pel::execModal(*f);
}

// carino 0 is sent to the server and gives the file name "rapor6.pdf". The seller text comes from
// the identity, not from a row.
void Tseccari::CariTopluAlacakVadeleri1Click()
{
    QDate t1, t2;
    if (tarihSor(false, t1, t2))
        RaporGoster(6, 0, t1, t2, TopluSaticiMetni(*bilgim));
}

// Needs a focused row with a positive CARINO, then asks for a date range and fetches report 7.
void Tseccari::CariAlSatTablosuSatcl1Click()
{
    const QVariant no = satirDegeri(u"CARINO");
    if (!no.isValid() || no.toLongLong() <= 0)
        return;
    QDate t1, t2;
    if (tarihSor(true, t1, t2))
        RaporGoster(7, bilgim->CARINO(), t1, t2, metin(satirDegeri(u"SATICISI")));
}

// Any earlier file with this name is deleted first, so a failed fetch cannot open an old report.
// Only a file that is present at the end gets opened.
void Tseccari::RaporGoster(int raporno, int carino, QDate tarih1, QDate tarih2, const QString& satici)
{
    const QString dosya = RaporDosyasi(raporno, carino);
    if (QFile::exists(dosya))
        QFile::remove(dosya);
    {
        TKapatici kapat(*bag);
        try {
            bag->Open();
            TServerMethods1Client istemci(bag->DBXConnection());
            qint64 boy = 0;
            TAkis* akis = istemci.RaporGetir(raporno, raporno, bilgim->Sirano(), carino, satici,
                                             pel::toDayCount(tarih1), pel::toDayCount(tarih2), boy);
            // Nothing is written when the server reports size 0 or AkisiOku yields no data.
            if (boy != 0) {
                if (const auto veri = AkisiOku(akis, boy)) {
                    QDir().mkpath(QFileInfo(dosya).absolutePath());
                    QFile f(dosya);
                    // If open fails, nothing is written and no file is left behind; only a write
                    // shorter than the data leads to the removal below.
                    if (f.open(QIODevice::WriteOnly) && f.write(*veri) != veri->size()) {
                        f.close();
                        f.remove(); // a cut file is no report
                    }
                }
            }
        } catch (const pel::Error&) {
            // report errors are silent; no file, nothing opens
        }
    }
    if (QFile::exists(dosya))
        pel::shellOpen(dosya);
}
