/*
 * Builds the balance-change dialog: read-only labels that the opener fills with the item's codes
 * and quantities, and a spin box for the new balance. "Değiştir", or Enter in the box with a typed
 * number above 0, stores the typed value and closes with 1; "Vazgeç" closes with 2. After a close
 * with 1, YeniBakiye returns the stored value; otherwise it reads the box again.
 */
#include "bakiyedegistir.h"

#include "platform/grid/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

// Formats with up to 15 significant digits in the shortest form, then swaps the dot for the
// current locale's decimal sign. For example, 3.0 becomes "3", and 2.5 becomes "2,5" where the
// decimal sign is a comma. Very large values come out in exponent form.
QString KisaSayi(double v)
{
    QString s = QString::number(v, 'g', 15);
    return s.replace(u'.', QLocale().decimalPoint());
}

Tbakiyedegistir::Tbakiyedegistir(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("bakiyedegistir"));
    setWindowTitle(QStringLiteral("Bakiye Değiştir"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const auto deger = [this](const char* ad) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(ad));
        // A dynamic property that marks the value labels, as opposed to their captions.
        l->setProperty("deger", true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    auto* ust = new QGroupBox(this);
    ust->setObjectName(QStringLiteral("Panel1"));
    auto* bas = new QGridLayout(ust);
    int r = 0;
    // Adds a caption and value pair on row r and moves r on. r is shared between both panels, so
    // it is reset to 0 before the second panel.
    const auto ekle = [&](QGridLayout* l, const char* baslik, QLabel* d) {
        auto* b = new QLabel(QString::fromUtf8(baslik), l->parentWidget());
        l->addWidget(b, r, 0);
        l->addWidget(d, r++, 1);
        return b;
    };
    barkod = deger("barkod");
    adi = deger("adi");
    adi->setWordWrap(true);
    finishkod = deger("finishkod");
    marka = deger("marka");
    model = deger("model");
    ekle(bas, "Barkod:", barkod);
    ekle(bas, "Açıklama:", adi);
    ekle(bas, "Finish Kod:", finishkod);
    ekle(bas, "Marka:", marka);
    ekle(bas, "Model:", model);
    bas->setColumnStretch(1, 1);

    auto* alt = new QGroupBox(this);
    alt->setObjectName(QStringLiteral("Panel2"));
    auto* miktarlar = new QGridLayout(alt);
    r = 0;
    alinansiparis = deger("alinansiparis");
    teslimedilen = deger("teslimedilen");
    elimizde = deger("elimizde");
    eskibakiye = deger("eskibakiye");
    ekle(miktarlar, "Alınan sipariş:", alinansiparis);
    ekle(miktarlar, "Teslim Edilen:", teslimedilen);
    elimizdeBaslik = ekle(miktarlar, "Elimizde:", elimizde);
    ekle(miktarlar, "Eski bakiye:", eskibakiye);
    adet = new pel::IntSpinBox(1, 1000, 1, alt);
    adet->setObjectName(QStringLiteral("adet"));
    adet->setMinimumWidth(120);
    // The filter catches Enter in the box; see eventFilter.
    adet->installEventFilter(this);
    miktarlar->addWidget(new QLabel(QStringLiteral("Yeni bakiye:"), alt), r, 0);
    miktarlar->addWidget(adet, r, 1);
    miktarlar->setColumnStretch(1, 1);

    Button1 = new QPushButton(QStringLiteral("Değiştir"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
    }
    connect(Button1, &QPushButton::clicked, this, [this] { degistir(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    auto* tuslar = new QHBoxLayout;
    tuslar->addStretch();
    tuslar->addWidget(Button1);
    tuslar->addWidget(Button2);

    auto* kok = new QVBoxLayout(this);
    kok->addWidget(ust);
    kok->addWidget(alt);
    kok->addLayout(tuslar);
    setMinimumWidth(420);
}

namespace {
// The number typed in the box now (a typed 0 too); -1 when it holds none.
int yazilan(const pel::IntSpinBox* k)
{
    bool tamam = false;
    // cleanText leaves out any prefix or suffix. Empty or non-numeric text gives -1, while a typed
    // 0 is still returned as 0.
    const int v = k->cleanText().trimmed().toInt(&tamam);
    return tamam ? v : -1;
}
} // namespace

void Tbakiyedegistir::degistir()
{
    // read before closing: the box puts its last valid value back when it loses the focus
    m_yeni = YeniBakiye();
    done(1);
}

int Tbakiyedegistir::YeniBakiye() const
{
    // The stored value is used only after a change has closed the dialog. Before that, or after a
    // cancel, the box is read live.
    if (m_yeni >= 0 && result() == 1)
        return m_yeni;
    // an emptied box keeps its last value
    const int v = yazilan(adet);
    // For example, if the user has emptied the box, this returns its last valid value.
    return v >= 0 ? v : adet->value();
}

void Tbakiyedegistir::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centred over the parent's window each time the dialog is shown.
    if (parentWidget()) {
        const QRect p = parentWidget()->window()->frameGeometry();
        move(p.center() - rect().center());
    }
    adet->setFocus();
    // The old value is selected so that typing replaces it.
    adet->selectAll();
}

bool Tbakiyedegistir::eventFilter(QObject* o, QEvent* e)
{
    if (o == adet && e->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent*>(e)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            // Enter with an empty box or a 0 is consumed and keeps the dialog open; Enter in the
            // box never reaches any default button.
            if (yazilan(adet) > 0)
                degistir();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
