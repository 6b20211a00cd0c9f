/*
 * A modal order-confirmation dialog. Ac builds it, writes the user, account and amount into a
 * fixed-pitch summary, and loads delivery kinds and cargo types from the server. Clicking a cargo
 * type loads that type's carriers into `kargo` and the combo. Choosing a carrier shows its UYARI
 * text. Evet checks that a delivery kind, a cargo type and a carrier of that same type are chosen,
 * stores their ids in td, kt and KN, and ends with result 1; Hayır and the close box end with 2.
 * m_kargoTuru records which type's carriers `kargo` holds, so that a stale carrier list is caught
 * before it is sent.
 */
#include "onaysip.h"

#include "remote/baglanti.h"
#include "remote/baglantiu.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFontDatabase>
#include <QVBoxLayout>

#include <memory>

namespace {

// Whether every character of the summary takes the same width in `f`, the
// Turkish letters included (a face without them borrows from another one).
bool esitGenislikli(const QFont& f)
{
    // Each sample's advance is compared with that of "W" to within a hundredth of a pixel, so one
    // glyph of another width rejects the face.
    const QFontMetricsF olcu(f);
    const qreal w = olcu.horizontalAdvance(QStringLiteral("W"));
    for (const QString& c : {QStringLiteral(" "), QStringLiteral("i"), QStringLiteral("ı"),
                             QStringLiteral(":"), QStringLiteral("Ş"), QStringLiteral("0")})
        if (qAbs(olcu.horizontalAdvance(c) - w) > 0.01)
            return false;
    // A "W" with no width fails even when every sample matched it.
    return w > 0;
}

// Candidates are tried in order and the first one whose samples measure equal wins. A `piksel` of
// 0 keeps the inherited size.
QFont sabitAralikli(QFont f, int piksel)
{
    // Courier New where it exists (Windows), else a fixed-pitch face that is
    // there, so that the summary's colons line up.
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    if (piksel > 0)
        f.setPixelSize(piksel);
    // Bold is set before the test, so the widths measured are those of the face as it will be
    // drawn.
    f.setBold(true);
    const QStringList adaylar{QStringLiteral("Courier New"),
                              QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
                              QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                              QStringLiteral("Noto Sans Mono"), QStringLiteral("Nimbus Mono PS"),
                              QStringLiteral("monospace")};
    for (const QString& aile : adaylar) {
        // Every candidate other than the generic "monospace" must be installed to be tried;
        // "monospace" is always tried.
        if (aile != u"monospace" && !QFontDatabase::hasFamily(aile))
            continue;
        f.setFamilies({aile});
        if (esitGenislikli(f))
            return f;
    }
    // When no candidate measures equal, the system fixed font's family is used even though it
    // failed the test.
    f.setFamilies({adaylar[1]});
    return f;
}

// The first row of `kargo` whose ADI is `ad`; -1 when none.
int kargoSatiri(const pel::LocalTable& kargo, const QString& ad)
{
    // A table without an ADI column has no match at all.
    const int c = kargo.fieldIndex(u"ADI");
    if (c < 0)
        return -1;
    // Linear scan: with duplicate names, the earliest row wins.
    for (int r = 0; r < kargo.rowCount(); ++r)
        if (kargo.data().textOf(r, c) == ad)
            return r;
    return -1;
}

// Items of a choice group from an id/name row set.
void grubaDoldur(pel::RadioGroup& grup, const pel::TableData* satirlar)
{
    // The group is cleared first, so a reload never appends to old items. A null or one-column set
    // leaves it empty.
    grup.clear();
    if (!satirlar || satirlar->fieldCount() < 2)
        return;
    // Column 0 gives the item id (truncated to int) and column 1 gives the shown text.
    for (int r = 0; r < satirlar->rowCount(); ++r)
        grup.addItem(satirlar->textOf(r, 1), int(satirlar->numberAt(r, 0)));
}

} // namespace

TONAYSIP::TONAYSIP(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ONAYSIP"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    // A tool window with only a title and a close box, so it offers no minimise or maximise.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma")));

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    teslimbox = new pel::RadioGroup(QStringLiteral("Teslim Durumu"), Panel2);
    teslimbox->setObjectName(QStringLiteral("teslimbox"));
    boxkargo = new pel::RadioGroup(QStringLiteral("Kargo Türleri"), Panel2);
    boxkargo->setObjectName(QStringLiteral("boxkargo"));

    GroupBox1 = new QGroupBox(QStringLiteral("Kargo"), Panel2);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    kargocombo = new QComboBox(GroupBox1);
    kargocombo->setObjectName(QStringLiteral("kargocombo"));
    kargocombo->setEditable(false);
    uyarikargo = new QLabel(GroupBox1);
    uyarikargo->setObjectName(QStringLiteral("uyarikargo"));
    uyarikargo->setWordWrap(true);
    uyarikargo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* k1 = new QVBoxLayout(GroupBox1);
    k1->addWidget(kargocombo);
    k1->addWidget(uyarikargo, 1);

    GroupBox2 = new QGroupBox(QStringLiteral("Mesaj"), Panel2);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    aciklamagir = new QPlainTextEdit(GroupBox2);
    aciklamagir->setObjectName(QStringLiteral("aciklamagir"));
    QFont kalin = aciklamagir->font();
    kalin.setBold(true);
    aciklamagir->setFont(kalin);
    auto* k2 = new QVBoxLayout(GroupBox2);
    k2->addWidget(aciklamagir);

    auto* panel = new QHBoxLayout(Panel2);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(teslimbox, 2);
    panel->addWidget(boxkargo, 2);
    panel->addWidget(GroupBox1, 3);
    panel->addWidget(GroupBox2, 3);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // A 16-pixel fixed-pitch face, so that the space-padded captions of the summary put their
    // colons in one column. Label3 passes 0 and keeps the dialog's size.
    Label2->setFont(sabitAralikli(font(), 16));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(sabitAralikli(font(), 0));
    Label3->setWordWrap(true);
    Label3->setStyleSheet(QStringLiteral("color: red;"));
    Label1 = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont soru = font();
    soru.setBold(true);
    soru.setPixelSize(20);
    Label1->setFont(soru);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Button1 = new QPushButton(QStringLiteral("Evet"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Hayır"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Neither button is auto-default, so Enter does not press Evet.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(Button1);
    dugmeler->addStretch();
    dugmeler->addWidget(Button2);

    auto* kok = new QVBoxLayout(this);
    kok->addWidget(Panel2, 3);
    kok->addWidget(Label2, 2);
    kok->addWidget(Label3);
    kok->addWidget(Label1);
    kok->addLayout(dugmeler);

    // Cargo-type clicks and Evet run inside Korumali.
    connect(boxkargo, &pel::RadioGroup::clicked, this, [this] { Korumali([this] { boxkargoClick(); }); });
    // activated fires only on a user's choice, not on setCurrentIndex. That is why KargolarAl
    // calls kargocomboChange itself after picking a lone carrier.
    connect(kargocombo, &QComboBox::activated, this, [this] { kargocomboChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Korumali([this] { Button1Click(); }); });
    // Hayır goes through the overridden reject, so it gives result 2 like the close box.
    connect(Button2, &QPushButton::clicked, this, &TONAYSIP::reject);
    resize(900, 540);
}

TONAYSIP* TONAYSIP::Ac(QWidget* owner, TBaglanti& bagc, const QString& uyari, TSonucBilgisi& sbilgi,
                       const QString& toplam)
{
    // Held in a unique_ptr, so the dialog is deleted if filling or loading throws. The caller owns
    // it only after release.
    std::unique_ptr<TONAYSIP> p(new TONAYSIP(owner));
    p->sbilgi = &sbilgi;
    p->bagc = &bagc;
    p->Label3->setText(uyari);
    p->toplam = toplam;
    // Captions are padded to the same width and joined by CR LF, so in the fixed-pitch font the
    // values start in one column.
    p->Label2->setText(QStringLiteral("Kullanıcı: ") + sbilgi.ADI() + QStringLiteral("\r\n")
                       + QStringLiteral("Cari     : ") + sbilgi.CariAdi() + QStringLiteral("\r\n")
                       + QStringLiteral("Tutar    : ") + toplam);
    // Runs before the dialog is shown. When the connection check fails, both choice groups stay
    // empty.
    p->TeslimKargoTurleriAl();
    return p.release();
}

void TONAYSIP::TeslimKargoTurleriAl()
{
    // Works on a clone of `bagc`, which is closed once both lists are read; `bagc` itself is not
    // touched here.
    std::unique_ptr<TBaglanti> kopya = bagc->CloneConnection();
    if (!BaglantiKontrol(*kopya, 1))
        return;
    {
        TServerMethods1Client c(kopya->DBXConnection());
        grubaDoldur(*teslimbox, c.TeslimVer());
        // Preselects the second delivery kind when there are two or more. For example, 3 items
        // select index 1, 1 item selects index 0, and none gives -1 (no choice).
        teslimbox->setItemIndex(teslimbox->count() > 1 ? 1 : teslimbox->count() - 1);
    }
    {
        TServerMethods1Client c(kopya->DBXConnection());
        grubaDoldur(*boxkargo, c.KargoVer());
    }
    kopya->Close();
}

void TONAYSIP::KargolarAl(int kargoTuru)
{
    if (!BaglantiKontrol(*bagc, 1))
        return;
    {
        // Unlike TeslimKargoTurleriAl, this reads through `bagc` itself.
        TKapatici kapat(*bagc);
        TServerMethods1Client c(bagc->DBXConnection());
        TabloyaKopyala(c.KargolarVer(kargoTuru), kargo);
        // Set only after the copy returns. If KargolarVer or the copy throws, m_kargoTuru still
        // names the previous type, and Button1Click notices the mismatch.
        m_kargoTuru = kargoTuru;
    }
    kargocombo->clear();
    // A blank first entry means "no carrier". Carriers start at index 1 and are looked up by name,
    // not by position.
    kargocombo->addItem(QStringLiteral(" "));
    const int ad = kargo.fieldIndex(u"ADI");
    for (int r = 0; r < kargo.rowCount(); ++r)
        kargocombo->addItem(ad < 0 ? QString() : kargo.data().textOf(r, ad));
    // Exactly one carrier (2 entries with the blank) is selected at once and its warning shown.
    // Otherwise the combo is left with nothing selected, and Evet will ask for a carrier.
    if (kargocombo->count() == 2) {
        kargocombo->setCurrentIndex(1);
        kargocomboChange();
    } else {
        kargocombo->setCurrentIndex(-1);
    }
}

void TONAYSIP::boxkargoClick()
{
    // The previous carrier's warning is cleared even when no type is selected.
    uyarikargo->clear();
    const int i = boxkargo->itemIndex();
    // The item's id, not its index, is the cargo type sent to the server.
    if (i >= 0)
        KargolarAl(boxkargo->itemId(i));
}

void TONAYSIP::kargocomboChange()
{
    try {
        // The blank entry or an unknown name gives -1, and the warning is emptied.
        const int r = kargoSatiri(kargo, kargocombo->currentText());
        const int c = kargo.fieldIndex(u"UYARI");
        uyarikargo->setText(r >= 0 && c >= 0 ? kargo.data().textOf(r, c) : QString());
    } catch (...) {
        uyarikargo->clear();
    }
}

void TONAYSIP::Button1Click()
{
    // Delivery kind, cargo type and carrier are checked in that order. The first missing one is
    // reported and stops the check.
    const int teslim = teslimbox->itemIndex();
    if (teslim < 0) {
        MesajGoster(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"), mtWarning, mbOKSeti, mbOK);
        return;
    }
    const int tur = boxkargo->itemIndex();
    if (tur < 0) {
        MesajGoster(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"), mtWarning, mbOKSeti, mbOK);
        return;
    }
    // The carriers on show may still be those of another cargo type when
    // loading the chosen type's carriers failed: load them again first.
    const bool baskaTurun = m_kargoTuru != boxkargo->itemId(tur);
    if (baskaTurun)
        KargolarAl(boxkargo->itemId(tur));
    // Index 0 is the blank entry and -1 is no selection; both count as no carrier.
    const int satir = kargocombo->currentIndex() > 0
                          ? kargoSatiri(kargo, kargocombo->currentText())
                          : -1;
    // After a reload for a stale type, the user must choose again even though the reload worked,
    // because the combo has just been refilled.
    if (baskaTurun || satir < 0) {
        MesajGoster(QStringLiteral("Lütfen Kargo  Seçiniz !"), mtWarning, mbOKSeti, mbOK);
        kargocombo->setFocus();
        return;
    }
    // A carrier table without SIRANO sends carrier number 0.
    const int sirano = kargo.fieldIndex(u"SIRANO");
    KN = sirano < 0 ? 0 : int(kargo.data().numberAt(satir, sirano));
    td = teslimbox->itemId(teslim);
    kt = boxkargo->itemId(tur);
    // Result 1 is the only path that sets KN, td and kt.
    done(1);
}

QString TONAYSIP::Aciklama() const
{
    // CR LF pairs become LF first so that they are not doubled, then lone CRs become LF, then
    // every LF becomes CR LF. For example, "a\r\nb\rc\n" gives "a\r\nb\r\nc\r\n".
    QString t = aciklamagir->toPlainText();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

void TONAYSIP::reject()
{
    // QDialog's own reject would end with 0; Escape and the close box give 2 here, like Hayır.
    done(2);
}
