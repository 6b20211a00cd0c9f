// The promotional surfaces around the pages and the start-up batch steps
// that fill them: the scrolling text, the header, top and bottom banners,
// the advertisement count, the counters in the tab captions, and the
// opening advertisements once the batch has ended.

#include "anaform.h"
#include "sayfakurallari.h"

#include "controls/marquee.h"
#include "media/acilisreklam.h"
#include "platform/grid/widgets.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"

#include <QLayout>

namespace {
// Both marquees built in kayanYaziKur use this 24-pixel Arial font.
QFont kayanYaziYazitipi()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    return f;
}

// One banner step's reading on its own copy of the connection; an error
// on the way counts as no banner.
std::optional<sayfa::TBanner> bannerOku(std::unique_ptr<TBaglanti> klon,
                                        TAkis* (TServerMethods1Client::*metot)(qint64&))
{
    // A null copy, which means the window was gone, or a failed connection check gives no banner,
    // the same as an error.
    if (!klon || !BaglantiKontrol(*klon, 1))
        return std::nullopt;
    TKapatici kapat(*klon);
    try {
        TServerMethods1Client c(klon->DBXConnection());
        qint64 boy = 0;
        // metot picks which banner to read; the call fills boy, which BannerOku receives with the
        // stream.
        TAkis* akis = (c.*metot)(boy);
        return sayfa::BannerOku(akis, boy);
    } catch (...) {
        return std::nullopt; // the surface keeps what it showed
    }
}
} // namespace

void TForm1::kayanYaziKur()
{
    // This marquee shows the bottom banner picture as one owner-drawn item drawn from Image3; it
    // stays hidden until BannerREsimAlAlt has a picture.
    RealTimeMarquee1 = new TRealTimeMarquee(Panel5);
    RealTimeMarquee1->setObjectName(QStringLiteral("RealTimeMarquee1"));
    RealTimeMarquee1->setFont(kayanYaziYazitipi());
    RealTimeMarquee1->SetSpacing(5);
    RealTimeMarquee1->Items()->Add()->SetStyle(msOwnerDraw);
    RealTimeMarquee1->SetOnDrawItem([this](TRealTimeMarquee*, TMarqueeItem* item, TMarqueeBitmap& bitmap) {
        RealTimeMarquee1DrawItem(item, bitmap);
    });
    RealTimeMarquee1->hide();
    Panel5->layout()->addWidget(RealTimeMarquee1);

    // This marquee shows the server's scrolling text at its fixed height.
    kayanyazi = new TRealTimeMarquee(Panel5);
    kayanyazi->setObjectName(QStringLiteral("kayanyazi"));
    kayanyazi->setFont(kayanYaziYazitipi());
    kayanyazi->SetSpacing(5);
    kayanyazi->setFixedHeight(sayfa::kKayanYaziYuksekligi);
    Panel5->layout()->addWidget(kayanyazi);
}

// The copy is taken inside Senkronize because bagc belongs to the window. The by-reference capture
// relies on the block having run before klon is returned. The result is null once the window is
// gone.
std::unique_ptr<TBaglanti> TForm1::baglantiKopyasi(const QPointer<TForm1>& self)
{
    std::unique_ptr<TBaglanti> klon;
    Senkronize([&] {
        if (self)
            klon = self->bagc.CloneConnection();
    });
    return klon;
}

void TForm1::KayanYaziAl(const QPointer<TForm1>& self)
{
    std::unique_ptr<TBaglanti> klon = baglantiKopyasi(self);
    if (!klon || !BaglantiKontrol(*klon, 1))
        return;
    QString metin;
    {
        TKapatici kapat(*klon);
        TServerMethods1Client c(klon->DBXConnection());
        metin = c.KayanYaziGetir();
    }
    Senkronize([&] {
        if (!self)
            return;
        TRealTimeMarquee* m = self->kayanyazi;
        // The marquee is stopped while its items are replaced and is restarted even when no item
        // was added.
        m->SetActive(false);
        m->Items()->Clear();
        // Blank or whitespace-only text adds no item, which leaves the marquee empty.
        if (!metin.trimmed().isEmpty()) {
            TMarqueeItem* k = m->Items()->Add();
            k->SetText(metin);
            k->SetStyle(msHTML);
        }
        m->SetActive(true);
    });
}

void TForm1::BannerREsimAl(const QPointer<TForm1>& self)
{
    const auto b = bannerOku(baglantiKopyasi(self), &TServerMethods1Client::BannerResimVer);
    // The header banner changes only on a complete reading; any other state leaves the current
    // picture.
    if (!b || b->durum != sayfa::TBannerDurumu::Tam)
        return;
    Senkronize([&] {
        if (self)
            self->RxGIFAnimator1->setPictureData(b->veri);
    });
}

void TForm1::BannerREsimAlUst(const QPointer<TForm1>& self)
{
    const auto b = bannerOku(baglantiKopyasi(self), &TServerMethods1Client::BannerResimVer2);
    // Eksik keeps what is shown, and Yok clears the strip and collapses it to zero height.
    // Otherwise the strip takes the picture's height, but only if setPictureData accepts the data.
    if (!b || b->durum == sayfa::TBannerDurumu::Eksik)
        return;
    Senkronize([&] {
        if (!self)
            return;
        pel::GifPicture* g = self->RxGIFAnimator2;
        if (b->durum == sayfa::TBannerDurumu::Yok) {
            g->clearPicture();
            g->setFixedHeight(0);
        } else if (g->setPictureData(b->veri)) {
            g->setFixedHeight(g->pictureSize().height());
        }
    });
}

void TForm1::BannerREsimAlAlt(const QPointer<TForm1>& self)
{
    const auto b = bannerOku(baglantiKopyasi(self), &TServerMethods1Client::BannerResimVer3);
    if (!b)
        return;
    // AltBannerKarari decides whether the bottom strip changes, its picture and the panel height.
    const sayfa::TAltBanner alt = sayfa::AltBannerKarari(*b);
    if (!alt.degisir)
        return;
    Senkronize([&] {
        if (!self)
            return;
        TRealTimeMarquee* m = self->RealTimeMarquee1;
        if (alt.resim.isNull()) {
            m->SetActive(false);
            m->hide();
        } else {
            // The lock covers swapping Image3 and unpreparing the items, so the next draw uses the
            // new picture.
            m->Lock();
            self->Image3 = alt.resim;
            m->Items()->UnprepareAll();
            m->Unlock();
            m->setFixedHeight(alt.resim.height());
            m->show();
            m->SetActive(true);
        }
        // Panel5 takes the decided height whether the picture was shown or hidden.
        self->Panel5->setFixedHeight(alt.panelYuksekligi);
    });
}

void TForm1::RealTimeMarquee1DrawItem(TMarqueeItem*, TMarqueeBitmap& bitmap)
{
    // Each draw receives its own copy of Image3.
    bitmap.Image = Image3.copy();
}

void TForm1::AcilisReklamAdetAl(const QPointer<TForm1>& self)
{
    // The count is reset first, so any failure below leaves AcilisReklamGoster with nothing to
    // show.
    Senkronize([&] {
        if (self)
            self->_acilisadet = 0;
    });
    std::unique_ptr<TBaglanti> klon = baglantiKopyasi(self);
    if (!klon || !BaglantiKontrol(*klon, 1))
        return;
    TKapatici kapat(*klon);
    qint32 adet = 0;
    try {
        TServerMethods1Client c(klon->DBXConnection());
        adet = c.AcilisReklamAdet();
    } catch (...) {
        return; // the count stays 0
    }
    Senkronize([&] {
        if (!self)
            return;
        self->_acilisadet = adet;
        // For example, a count of 3 gives the caption "3=Duyurular".
        self->sPageControl1->setCaption(self->sTabSheetduyuru, SayiliBaslik(adet, QStringLiteral("Duyurular")));
    });
}

void TForm1::BalonYaz(const QPointer<TForm1>& self)
{
    std::unique_ptr<TSonucBilgisi> kopya;
    Senkronize([&] {
        // The identity copy is taken on the interface thread and then moved into BalonGetir.
        if (self)
            kopya = self->kimlikKopyasi();
    });
    std::unique_ptr<TBaglanti> klon = baglantiKopyasi(self);
    if (!kopya || !klon || !BaglantiKontrol(*klon, 1))
        return;
    TKapatici kapat(*klon);
    std::optional<sayfa::TBalon> balon;
    {
        TServerMethods1Client c(klon->DBXConnection());
        // A null table leaves balon empty and every caption unchanged.
        if (const pel::TableData* satirlar = c.BalonGetir(std::move(kopya)))
            balon = sayfa::BalonOku(*satirlar);
    }
    if (!balon)
        return;
    // The captions are worked out on the worker, and all five are set together on the interface
    // thread.
    const sayfa::TBalonBasliklari b = sayfa::BalonBasliklari(*balon);
    Senkronize([&] {
        if (!self)
            return;
        pel::PageControl* p = self->sPageControl1;
        p->setCaption(self->ssepet, b.sepet);
        p->setCaption(self->syeniler, b.yeni);
        p->setCaption(self->skampanyali, b.kampanya);
        p->setCaption(self->sTabSheetduyuru, b.duyuru);
        p->setCaption(self->sTabbakiyeler, b.bakiye);
    });
}

void TForm1::AcilisReklamGoster()
{
    // A count of zero, whether never fetched, reset or failed, opens nothing. Result 1 applies the
    // search chosen in the dialog.
    if (_acilisadet == 0)
        return;
    std::unique_ptr<Tacilisreklam> f(Tacilisreklam::Ac(this, bagc, sbilgi));
    if (pel::execModal(*f) == 1)
        AramaUygula(f->arama);
}
