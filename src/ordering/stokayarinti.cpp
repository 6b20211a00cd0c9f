/*
 * The "Sepete Ekle" dialog for one stock item. It shows a header of item texts, a picture area,
 * and boxes for quantity, price and four discount rates, from which the discount, the
 * VAT-inclusive unit price and the total are derived. Ac creates it with the stock number, and
 * KalemiDoldur and FiyatDuzenlemeIzni set the prices and whether they may be edited. Each showing
 * recomputes the amounts and requests the picture for the stock number. Edits recompute through
 * TutarlariHesapla, and an event filter handles Enter and F4. Sipariş ekle or Enter in the
 * quantity box checks through EklenebilirMi and ends with 1; Vazgeç, Escape and the close box end
 * with 2.
 */
#include "stokayarinti.h"

#include "remote/sunucuayarlari.h"
#include "remote/utils.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

QLabel* etiket(const char* ad, const QString& metin, QWidget* ust)
{
    auto* l = new QLabel(metin, ust);
    l->setObjectName(QString::fromLatin1(ad));
    return l;
}

pel::AmountBox* tutarKutusu(const char* ad, QWidget* ust)
{
    auto* k = new pel::AmountBox(ust);
    k->setObjectName(QString::fromLatin1(ad));
    return k;
}

QPushButton* kalinTus(const char* ad, const QString& metin, QWidget* ust)
{
    auto* t = new QPushButton(metin, ust);
    t->setObjectName(QString::fromLatin1(ad));
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    t->setAutoDefault(false);
    // No button is default, so Enter reaches the event filter instead of clicking a button.
    t->setDefault(false);
    t->setMinimumHeight(48);
    return t;
}

bool enterMi(const QKeyEvent* e)
{
    // Both the main Return key and the keypad Enter count.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

Tstokayarinti::Tstokayarinti(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("stokayarinti"));
    setWindowTitle(QStringLiteral("Sepete Ekle"));

    // Header: five caption/value pairs.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    sLabel1 = etiket("sLabel1", QStringLiteral("Barkod:"), Panel1);
    sLabel2 = etiket("sLabel2", QStringLiteral("Açıklama:"), Panel1);
    sLabel3 = etiket("sLabel3", QStringLiteral("Finish Kod:"), Panel1);
    sLabel4 = etiket("sLabel4", QStringLiteral("Marka:"), Panel1);
    sLabel5 = etiket("sLabel5", QStringLiteral("Model:"), Panel1);
    barkod = etiket("barkod", QStringLiteral("barkod"), Panel1);
    adi = etiket("adi", QStringLiteral("adi"), Panel1);
    finishkod = etiket("finishkod", QStringLiteral("finishkod"), Panel1);
    marka = etiket("marka", QStringLiteral("marka"), Panel1);
    model = etiket("model", QStringLiteral("model"), Panel1);
    {
        auto* g = new QGridLayout(Panel1);
        QLabel* basliklar[] = {sLabel1, sLabel2, sLabel3, sLabel4, sLabel5};
        QLabel* degerler[] = {barkod, adi, finishkod, marka, model};
        for (int i = 0; i < 5; ++i) {
            QFont f = basliklar[i]->font();
            f.setBold(true);
            basliklar[i]->setFont(f);
            // Values can be selected for copying but not edited.
            degerler[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
            g->addWidget(basliklar[i], i, 0, Qt::AlignRight);
            g->addWidget(degerler[i], i, 1);
        }
        g->setColumnStretch(1, 1);
    }

    // Picture area: both pictures in one cell, the URL picture on top.
    ResimAlani = new QWidget(this);
    ResimAlani->setObjectName(QStringLiteral("ResimAlani"));
    Image1 = new pel::PictureBox(ResimAlani);
    Image1->setObjectName(QStringLiteral("Image1"));
    AsyncResim1 = new TAsyncResim(ResimAlani);
    AsyncResim1->setObjectName(QStringLiteral("AsyncResim1"));
    {
        auto* g = new QGridLayout(ResimAlani);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(Image1, 0, 0);
        // Both pictures share one cell; raising AsyncResim1 draws it over Image1.
        g->addWidget(AsyncResim1, 0, 0);
        AsyncResim1->raise();
    }
    ResimAlani->setMinimumSize(320, 240);
    // Each picture change decides again which picture shows.
    connect(AsyncResim1, &TAsyncResim::ResimDegisti, this, &Tstokayarinti::ResimleriDuzenle);

    // Bottom: discount grid, amount grid, buttons.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    GridPanel1 = new QWidget(Panel2);
    GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
    Label1 = etiket("Label1", QStringLiteral("Adet:"), GridPanel1);
    adet = new pel::IntSpinBox(1, 10000, 1, GridPanel1);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = etiket("Label2", QStringLiteral("Fiyat:"), GridPanel1);
    birimfiyat = tutarKutusu("birimfiyat", GridPanel1);
    indirimoran = etiket("indirimoran", QStringLiteral("İndirim:"), GridPanel1);
    indtutar = tutarKutusu("indtutar", GridPanel1);
    Label3 = etiket("Label3", QStringLiteral("KDV Dahil:"), GridPanel1);
    kdvdahiltutar = tutarKutusu("kdvdahiltutar", GridPanel1);
    sLabel6 = etiket("sLabel6", QStringLiteral("Tutar:"), GridPanel1);
    geneltutar = tutarKutusu("geneltutar", GridPanel1);
    {
        auto* g = new QGridLayout(GridPanel1);
        QLabel* basliklar[] = {Label1, Label2, indirimoran, Label3, sLabel6};
        QWidget* kutular[] = {adet, birimfiyat, indtutar, kdvdahiltutar, geneltutar};
        for (int i = 0; i < 5; ++i) {
            g->addWidget(basliklar[i], i, 0, Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(kutular[i], i, 1);
            kutular[i]->setMinimumWidth(130);
        }
    }

    GridPanel2 = new QWidget(Panel2);
    GridPanel2->setObjectName(QStringLiteral("GridPanel2"));
    Label4 = etiket("Label4", QStringLiteral("İsk"), GridPanel2);
    Label5 = etiket("Label5", QStringLiteral("İsk2"), GridPanel2);
    Label6 = etiket("Label6", QStringLiteral("İsk3"), GridPanel2);
    Label7 = etiket("Label7", QStringLiteral("İsk4"), GridPanel2);
    edindirim1 = tutarKutusu("edindirim1", GridPanel2);
    edindirim2 = tutarKutusu("edindirim2", GridPanel2);
    edindirim3 = tutarKutusu("edindirim3", GridPanel2);
    edindirim4 = tutarKutusu("edindirim4", GridPanel2);
    {
        auto* g = new QGridLayout(GridPanel2);
        QLabel* basliklar[] = {Label4, Label5, Label6, Label7};
        pel::AmountBox* kutular[] = {edindirim1, edindirim2, edindirim3, edindirim4};
        for (int i = 0; i < 4; ++i) {
            g->addWidget(basliklar[i], i, 0, Qt::AlignRight | Qt::AlignVCenter);
            g->addWidget(kutular[i], i, 1);
            kutular[i]->setMinimumWidth(80);
        }
        g->setRowStretch(4, 1);
    }

    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    ParcaliTus1 = kalinTus("ParcaliTus1", QStringLiteral("Sipariş ekle"), Panel3);
    ParcaliTus2 = kalinTus("ParcaliTus2", QStringLiteral("Vazgeç"), Panel3);
    {
        auto* v = new QVBoxLayout(Panel3);
        v->addWidget(ParcaliTus1);
        v->addStretch(1);
        v->addWidget(ParcaliTus2);
    }
    {
        auto* h = new QHBoxLayout(Panel2);
        h->addWidget(GridPanel2);
        h->addWidget(GridPanel1, 1);
        h->addWidget(Panel3);
    }

    auto* kok = new QVBoxLayout(this);
    kok->addWidget(Panel1);
    kok->addWidget(ResimAlani, 1);
    kok->addWidget(Panel2);

    // Derived amounts are never typed; price and rates only when allowed.
    indtutar->setReadOnly(true);
    kdvdahiltutar->setReadOnly(true);
    geneltutar->setReadOnly(true);
    // Price and rates start read-only and the rate grid hidden until editing is allowed.
    FiyatDuzenlemeIzni(false);

    // Every text change counts, also text outside the range such as "0",
    // for which the spin box itself signals nothing; the arrows and Up/Down
    // change the value without a text signal.
    if (auto* metin = adet->findChild<QLineEdit*>())
        connect(metin, &QLineEdit::textChanged, this, [this] { adetChange(); });
    connect(adet, &QSpinBox::valueChanged, this, [this] { adetChange(); });
    // A price or rate keeps the amounts current while it is typed; a text
    // that is no amount is reported.
    for (pel::AmountBox* k : {birimfiyat, edindirim1, edindirim2, edindirim3, edindirim4}) {
        connect(k, &pel::AmountBox::valueChanged, this, [this] { TutarlariHesapla(); });
        connect(k, &pel::AmountBox::refused, this,
                [](const QString& mesaj) { MesajGoster(mesaj, mtWarning, mbOKSeti, mbOK); });
    }
    // Key handling for these boxes goes through eventFilter.
    adet->installEventFilter(this);
    for (pel::AmountBox* k : {birimfiyat, indtutar, kdvdahiltutar, geneltutar, edindirim1,
                              edindirim2, edindirim3, edindirim4})
        k->installEventFilter(this);
    connect(ParcaliTus1, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus1Click);
    connect(ParcaliTus2, &QPushButton::clicked, this, &Tstokayarinti::ParcaliTus2Click);

    adet->setFocus();
    resize(640, 600);
    // The dialog is centred on the owner's screen, or on the primary screen when there is no
    // owner.
    if (QScreen* ekran = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        QRect r(QPoint(), size());
        r.moveCenter(ekran->availableGeometry().center());
        move(r.topLeft());
    }
}

Tstokayarinti* Tstokayarinti::Ac(QWidget* owner, int stokno)
{
    // The caller owns the returned dialog. The stock number is used for the picture URL when the
    // dialog is shown.
    auto* p = new Tstokayarinti(owner);
    p->stokno = stokno;
    return p;
}

void Tstokayarinti::FiyatDuzenlemeIzni(bool izin)
{
    for (pel::AmountBox* k : {birimfiyat, edindirim1, edindirim2, edindirim3, edindirim4})
        k->setReadOnly(!izin);
    // Hiding the rate grid also hides rates that were filled in; they still count in the amounts.
    GridPanel2->setVisible(izin);
}

void Tstokayarinti::KalemiDoldur(const TSepetKalemi& kalem)
{
    birimfiyat->setValue(kalem.fiyat);
    edindirim1->setValue(kalem.ind[0]);
    edindirim2->setValue(kalem.ind[1]);
    edindirim3->setValue(kalem.ind[2]);
    edindirim4->setValue(kalem.ind[3]);
    // The list's VAT-inclusive price is stored, not shown in a box.
    kdvlifiyat = kalem.kdvdahil;
}

bool Tstokayarinti::IndirimVarmi() const
{
    // Summed as money: 0.33 + 0.33 + 0.34 is exactly 1.
    double toplam = 0;
    for (const pel::AmountBox* k : {edindirim1, edindirim2, edindirim3, edindirim4})
        toplam = IkiHaneYuvarla(toplam + k->value());
    // The rates must sum above 1 (percent) for the discount row to show. For example, 0.5 + 0.5
    // gives exactly 1, so there is no discount row.
    return toplam > 1;
}

Tstokayarinti::TIskonto Tstokayarinti::IskontoUygula(double brut, double r1, double r2, double r3,
                                                     double r4) const
{
    double n = brut;
    // Rates apply one after another to what is left, not as a sum. For example, 100 with 10 and 10
    // gives 90, then 81, so the discount is 19. Rates of 0 or below are skipped.
    for (double r : {r1, r2, r3, r4})
        if (r > 0)
            n = n - n * r / 100;
    TIskonto s;
    // The discount is unrounded, while the net is rounded to the cent.
    s.indirim = brut - n;
    s.net = IkiHaneYuvarla(n);
    const int miktar = Miktar();
    const double birim = miktar != 0 ? s.net / miktar : 0.0;
    // A quantity of 0 or a non-finite quotient gives a unit net of 0.
    s.birimNet = std::isfinite(birim) ? IkiHaneYuvarla(birim) : 0.0;
    return s;
}

void Tstokayarinti::TutarlariHesapla()
{
    // A percent rate becomes a factor: 18 gives 1.18.
    const double carpan = kdvoran / 100 + 1;
    const int miktar = Miktar();
    const double brut = birimfiyat->value() * miktar;
    const TIskonto s = IskontoUygula(brut, edindirim1->value(), edindirim2->value(),
                                     edindirim3->value(), edindirim4->value());
    indtutar->setValue(s.indirim);
    // The VAT-inclusive unit price comes from the rounded net unit price, and the total is that
    // rounded unit times the quantity. For example, a net of 100 for 3 gives 33.33, then 39.33,
    // then 117.99.
    kdvdahiltutar->setValue(IkiHaneYuvarla(s.birimNet * carpan));
    geneltutar->setValue(IkiHaneYuvarla(kdvdahiltutar->value() * miktar));
}

void Tstokayarinti::KdvDus()
{
    // A price being typed is divided, not the one before it; only a price
    // that may be edited.
    if (birimfiyat->isReadOnly() || !birimfiyat->commit())
        return;
    // Dividing by 1.18 removes an 18 % VAT from the typed price: 118 becomes 100.
    birimfiyat->setValue(birimfiyat->value() / 1.18);
}

std::optional<int> Tstokayarinti::YazilanMiktar() const
{
    // The spin box's own text without prefix or suffix. Plain digits are tried first, then the
    // locale's form with group separators. Range is not checked here.
    const QString metin = adet->cleanText().trimmed();
    bool ok = false;
    int m = metin.toInt(&ok);
    if (!ok)
        m = adet->locale().toInt(metin, &ok);
    if (!ok)
        return std::nullopt;
    return m;
}

int Tstokayarinti::Miktar() const
{
    // An empty or unreadable quantity counts as 1, so the amounts still show while it is being
    // typed.
    return YazilanMiktar().value_or(1);
}

bool Tstokayarinti::EklenebilirMi()
{
    // What is typed is what is sent: the quantity as typed, every editable
    // box readable.
    const std::optional<int> m = YazilanMiktar();
    // An empty box and a number that is unreadable or out of range get different messages.
    if (!m || *m < adet->minimum() || *m > adet->maximum()) {
        MesajGoster(!m && adet->cleanText().trimmed().isEmpty()
                        ? QStringLiteral("Lütfen adet giriniz !")
                        : QStringLiteral("Adet 1 ile %1 arasında bir tam sayı olmalıdır !")
                              .arg(adet->maximum()),
                    mtWarning, mbOKSeti, mbOK);
        adet->setFocus();
        adet->selectAll();
        return false;
    }
    // The first price or rate box whose text cannot be taken gets focus and stops the add.
    for (pel::AmountBox* k : {birimfiyat, edindirim1, edindirim2, edindirim3, edindirim4})
        if (!k->commit()) {
            k->setFocus();
            k->selectAll();
            return false;
        }
    // The spin box is brought to the typed value before the final amounts are computed, so the
    // shown amounts match what is sent.
    adet->setValue(*m);
    TutarlariHesapla();
    return true;
}

void Tstokayarinti::FormShow()
{
    // Evaluated on each showing, from the rates filled in by then.
    const bool indirim = IndirimVarmi();
    indirimoran->setVisible(indirim);
    indtutar->setVisible(indirim);
    TutarlariHesapla();
    // The picture URL is ResimUrl followed by the stock number.
    AsyncResim1->SetUrl(ResimUrl + QString::number(stokno));
    ResimleriDuzenle();
}

void Tstokayarinti::FormActivate()
{
    // On each activation the quantity is selected, so typing replaces it.
    adet->selectAll();
}

void Tstokayarinti::adetChange()
{
    TutarlariHesapla();
}

bool Tstokayarinti::adetKeyDown(QKeyEvent* e)
{
    if (!enterMi(e))
        return false;
    // Enter in the quantity box adds as Sipariş ekle does. The key is consumed even when the check
    // fails.
    if (EklenebilirMi())
        done(1);
    return true;
}

bool Tstokayarinti::birimfiyatKeyDown(QKeyEvent* e)
{
    if (!enterMi(e))
        return false;
    // Enter takes the typed price and is consumed; other keys pass to the box.
    birimfiyat->commit();
    return true;
}

bool Tstokayarinti::birimfiyatKeyUp(QKeyEvent* e)
{
    // Called on releases from any filtered box except the quantity box. F4 there divides the
    // price, and every release recomputes the amounts. Only F4 is consumed.
    const bool f4 = e->key() == Qt::Key_F4;
    if (f4)
        KdvDus();
    TutarlariHesapla();
    return f4;
}

void Tstokayarinti::ParcaliTus1Click()
{
    if (EklenebilirMi())
        done(1);
}

void Tstokayarinti::ParcaliTus2Click()
{
    done(2);
}

void Tstokayarinti::reject()
{
    done(2);
}

bool Tstokayarinti::eventFilter(QObject* o, QEvent* e)
{
    const auto t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // For the quantity box, only presses are handled; releases pass through.
    if (o == adet)
        return t == QEvent::KeyPress && adetKeyDown(k);
    // Among the amount boxes, only the price box handles presses.
    if (t == QEvent::KeyPress)
        return o == birimfiyat && birimfiyatKeyDown(k);
    if (k->isAutoRepeat()) // a held key is released once
        return false;
    return birimfiyatKeyUp(k);
}

void Tstokayarinti::showEvent(QShowEvent* e)
{
    // Runs on every showing, after the base class has shown the dialog.
    QDialog::showEvent(e);
    FormShow();
}

void Tstokayarinti::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Only when activation is gained, not when it is lost.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void Tstokayarinti::ResimleriDuzenle()
{
    // The caller's picture shows until the URL picture arrives; then the URL
    // picture covers the whole area (also where it leaves margins).
    Image1->setVisible(AsyncResim1->Resim().isNull());
    // Raised again, so the URL picture stays above Image1 after Image1's visibility changes.
    AsyncResim1->raise();
}
