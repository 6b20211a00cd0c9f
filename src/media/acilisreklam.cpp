/*
 * Runs the advertisement window. Ac builds it with its own copy of the connection and of the
 * identity, and starts the first load at once. Each REsimGoster call clones con again, fetches the
 * count and advertisement i-1 in the background, and hands the results back to the window. A
 * request number drops the results of loads that a newer load has overtaken, and a load counter
 * keeps the arrows disabled and the busy indicator showing until every load has ended. Every key
 * that reaches the window or one of its widgets goes through FormKeyDown: the arrows page, and any
 * other key closes with 2.
 */
#include "acilisreklam.h"

#include "platform/grid/widgets.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

Tacilisreklam* Tacilisreklam::Ac(QWidget* owner, const TBaglanti& bag, const TSonucBilgisi& bilgi)
{
    auto* f = new Tacilisreklam(owner);
    f->con = std::shared_ptr<TBaglanti>(bag.CloneConnection());
    f->Bilgim = std::make_unique<TSonucBilgisi>();
    f->Bilgim->Kopyala(bilgi);
    f->sirasi = 1;
    f->REsimGoster(1);
    return f;
}

Tacilisreklam::Tacilisreklam(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("acilisreklam"));
    setWindowTitle(QStringLiteral("Duyurular"));
    resize(760, 640);
    auto* kok = new QVBoxLayout(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont f = Label1->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    Label1->setFont(f);
    kok->addWidget(Label1);

    cxImage1 = new pel::ZoomPictureViewer(this);
    cxImage1->setObjectName(QStringLiteral("cxImage1"));
    cxImage1->setCursor(Qt::PointingHandCursor);
    cxImage1->pictureLabel()->setCursor(Qt::PointingHandCursor);
    kok->addWidget(cxImage1, 1);
    connect(cxImage1, &pel::ZoomPictureViewer::clicked, this, &Tacilisreklam::cxImage1Click);

    auto* alt = new QHBoxLayout;
    const auto ok = [this](QStyle::StandardPixmap resim, const char* ad) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(ad));
        b->setIcon(QApplication::style()->standardIcon(resim));
        b->setIconSize(QSize(32, 32));
        b->setFocusPolicy(Qt::NoFocus); // not a tab stop
        return b;
    };
    Button1 = ok(QStyle::SP_ArrowLeft, "Button1");
    Button2 = ok(QStyle::SP_ArrowRight, "Button2");
    gifstokara = new pel::BusyIndicator(this);
    gifstokara->setObjectName(QStringLiteral("gifstokara"));
    gifstokara->hide();
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setMinimumWidth(80);
    Button1xxx = new QPushButton(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton),
                                 QStringLiteral("Kapat"), this);
    Button1xxx->setObjectName(QStringLiteral("Button1xxx"));
    alt->addWidget(Button1);
    alt->addWidget(Label2);
    alt->addWidget(Button2);
    alt->addWidget(gifstokara);
    alt->addStretch(1);
    alt->addWidget(Button1xxx);
    kok->addLayout(alt);
    connect(Button1, &QToolButton::clicked, this, &Tacilisreklam::Button1Click);
    connect(Button2, &QToolButton::clicked, this, &Tacilisreklam::Button2Click);
    // "Kapat" closes with 2, the same result as the keys that close the window.
    connect(Button1xxx, &QPushButton::clicked, this, [this] { done(2); });

    // Key preview: the window sees every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // Centred over the owner's window at construction, using the size set by resize above.
    if (owner) {
        const QRect r = owner->window()->frameGeometry();
        move(r.center() - rect().center());
    }
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::REsimGoster(int i)
{
    // Both arrow buttons stay disabled until every running load has ended. The arrow keys call the
    // click handlers directly, so they can still start loads meanwhile.
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    gifstokara->show();
    ++m_yukleme;
    // istek numbers this load, and only a result whose number is still the latest is applied. For
    // example, if loads 3 and 4 are started quickly and 3 finishes last, its result is dropped
    // because m_istek is already 4.
    const quint64 istek = ++m_istek;

    // Filled in the background and read back on the window's side. adet stays empty when the count
    // call did not return, and geldi stays false when no advertisement came back.
    struct Sonuc {
        std::optional<qint32> adet;
        bool geldi = false;
        QString baslik, arama;
        QImage resim;
    };
    auto s = std::make_shared<Sonuc>();
    // Each load works on its own copy, so that an arrow key pressed during
    // a load does not share a connection with it.
    auto bag = std::shared_ptr<TBaglanti>(con->CloneConnection());
    Async([s, bag, i] {
        // If the connection check fails, the result stays empty: nothing new is shown, but the
        // counters, buttons and signal are still handled.
        if (!BaglantiKontrol(*bag, 1))
            return;
        try {
            TServerMethods1Client c(bag->DBXConnection());
            s->adet = c.AcilisReklamAdet();
            // The server numbers advertisements from 0, while sirasi starts at 1.
            if (const TAcilisEkran* e = c.AcilisREklamVer(i - 1)) {
                s->geldi = true;
                s->baslik = e->Baslik();
                s->arama = e->Arama();
                QImage resim;
                // The picture comes as hexadecimal text. If it does not decode as a JPEG, resim
                // stays null, so the old picture remains while the title still changes.
                if (resim.loadFromData(HexResimCoz(e->Resim()), "JPEG"))
                    s->resim = resim;
            }
        } catch (...) {
            // no message; what arrived before the error is shown
        }
        bag->Close();
    })->Await([self = QPointer<Tacilisreklam>(this), s, istek] {
        if (!self)
            return;
        --self->m_yukleme;
        if (istek == self->m_istek) {
            if (s->adet)
                self->adet = *s->adet;
            if (s->geldi) {
                self->arama = s->arama;
                self->Label1->setText(s->baslik);
                if (!s->resim.isNull()) {
                    self->cxImage1->setPicture(s->resim);
                    // The position label is rewritten only when a new picture was shown, and it
                    // then also shows a newly received adet.
                    self->konumYaz();
                }
            }
        }
        // The buttons and indicator return only when no other load is still running.
        if (self->m_yukleme == 0) {
            self->Button1->setEnabled(true);
            self->Button2->setEnabled(true);
            self->gifstokara->hide();
        }
        // Emitted for every finished load, including those whose results were dropped as out of
        // date.
        Q_EMIT self->ReklamYuklendi();
    });
}

void Tacilisreklam::konumYaz()
{
    Label2->setText(QString::number(sirasi) + QStringLiteral(" / ") + QString::number(adet));
}

void Tacilisreklam::Button1Click()
{
    // Stays on the first advertisement. Otherwise it steps back, starts the load and updates the
    // position label at once, before the picture arrives.
    if (sirasi == 1)
        return;
    --sirasi;
    REsimGoster(sirasi);
    konumYaz();
}

void Tacilisreklam::Button2Click()
{
    // Stops at adet, the last count received from the server.
    if (sirasi == adet)
        return;
    ++sirasi;
    REsimGoster(sirasi);
    konumYaz();
}

void Tacilisreklam::cxImage1Click()
{
    // A click closes with 1 only when the shown advertisement has a search text that is not blank;
    // otherwise it closes with 2.
    done(arama.trimmed().isEmpty() ? 2 : 1);
}

bool Tacilisreklam::FormKeyDown(int tus)
{
    if (tus == Qt::Key_Left) {
        Button1Click();
        return true;
    }
    if (tus == Qt::Key_Right) {
        Button2Click();
        return true;
    }
    // Any key other than the two arrows closes with 2, Enter and Escape included.
    done(2);
    return true;
}

bool Tacilisreklam::eventFilter(QObject* o, QEvent* e)
{
    // Every key press on any child is consumed here, so the controls never see keys; all other
    // events go to the base filter.
    if (e->type() == QEvent::KeyPress)
        return FormKeyDown(static_cast<QKeyEvent*>(e)->key());
    return QDialog::eventFilter(o, e);
}

void Tacilisreklam::keyPressEvent(QKeyEvent* e)
{
    // Keys that reach the dialog itself take the same route.
    FormKeyDown(e->key());
}
