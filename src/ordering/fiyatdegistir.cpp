/*
 * Builds the price-change dialog: two amount boxes for the price and the discount rate, two bold
 * labels for the net and VAT-inclusive price, and two buttons that end the dialog with 1 or 2. The
 * dialog filters key releases on both boxes and recomputes the labels each time. It reads the
 * boxes' current text through kutuDegeri, so the result follows the typing before a box takes its
 * value. Fiyat and Iskonto use the same ranges as the boxes' setRange calls.
 */
#include "fiyatdegistir.h"

#include "platform/grid/widgets.h"
#include "platform/numberformat.h"
#include "siparistoplami.h"

#include <QGridLayout>
#include <QLocale>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString kKutuBicimi = QStringLiteral(",0.00 TL;-,0.00 TL");

// What the box shows now, typed text included; unreadable text counts as 0.
double kutuDegeri(const pel::AmountBox* k, double enAz, double enCok)
{
    // When the text cannot be read the result is 0, not a limit; a readable value outside the
    // range is clamped: 150 typed in the discount box (0 to 100) gives 100.
    double v = 0;
    if (!YaziliSayiOku(k->text(), QLocale(), v))
        return 0;
    return std::clamp(v, enAz, enCok);
}
} // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fiyatdegistir"));
    setWindowTitle(QStringLiteral("Fiyat Değiştir"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* izgara = new QGridLayout;
    _fiyat = new pel::AmountBox(this);
    _fiyat->setObjectName(QStringLiteral("_fiyat"));
    _fiyat->setDisplayPattern(kKutuBicimi);
    _fiyat->setRange(0, 1e9);
    _iskonto = new pel::AmountBox(this);
    _iskonto->setObjectName(QStringLiteral("_iskonto"));
    _iskonto->setDisplayPattern(kKutuBicimi);
    _iskonto->setRange(0, 100);
    LBLNET = new QLabel(QStringLiteral("Net Fiyat:"), this);
    LBLNET->setObjectName(QStringLiteral("LBLNET"));
    LABELKDV = new QLabel(QStringLiteral("Net Fiyat:"), this);
    LABELKDV->setObjectName(QStringLiteral("LABELKDV"));
    // Both labels keep their starting text until the first key release, since the constructor
    // never calls NetFiyatHesapla.
    for (QLabel* l : {LBLNET, LABELKDV}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(140);
    }
    izgara->addWidget(new QLabel(QStringLiteral("Fiyat:"), this), 0, 0);
    izgara->addWidget(_fiyat, 0, 1);
    izgara->addWidget(new QLabel(QStringLiteral("İndirim Oranı %:"), this), 1, 0);
    izgara->addWidget(_iskonto, 1, 1);
    izgara->addWidget(new QLabel(QStringLiteral("Net Fiyat:"), this), 2, 0);
    izgara->addWidget(LBLNET, 2, 1);
    izgara->addWidget(new QLabel(QStringLiteral("KDV Dahil Fiyat:"), this), 3, 0);
    izgara->addWidget(LABELKDV, 3, 1);
    izgara->setColumnStretch(1, 1);
    for (pel::AmountBox* k : {_fiyat, _iskonto})
        k->installEventFilter(this);

    Button1 = new QPushButton(QStringLiteral("Değiştir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        // With autoDefault off, Enter pressed in an amount box does not end the dialog through a
        // button.
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
    }
    // Escape and the title bar's close button go through reject and end with 0, which is neither
    // of these results.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    auto* tuslar = new QHBoxLayout;
    tuslar->addStretch();
    tuslar->addWidget(Button1);
    tuslar->addWidget(Button2);

    auto* kok = new QVBoxLayout(this);
    kok->addLayout(izgara);
    kok->addLayout(tuslar);
    setMinimumWidth(360);
}

double Tfiyatdegistir::Fiyat() const
{
    return kutuDegeri(_fiyat, 0, 1e9);
}

double Tfiyatdegistir::Iskonto() const
{
    return kutuDegeri(_iskonto, 0, 100);
}

void Tfiyatdegistir::NetFiyatHesapla()
{
    // The VAT-inclusive price is the net times one constant factor, the same for every line.
    const double net = NetFiyat(Fiyat(), Iskonto());
    LBLNET->setText(pel::formatFloat(net, kGenelToplamBicimi));
    LABELKDV->setText(pel::formatFloat(net * kSabitKdvCarpani, kGenelToplamBicimi));
}

bool Tfiyatdegistir::eventFilter(QObject* o, QEvent* e)
{
    // Key release rather than press, so the box's text already holds the typed character when it
    // is read; passing the event on lets the box handle it as usual.
    if ((o == _fiyat || o == _iskonto) && e->type() == QEvent::KeyRelease)
        NetFiyatHesapla();
    return QDialog::eventFilter(o, e);
}
