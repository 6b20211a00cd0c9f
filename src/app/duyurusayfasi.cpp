// The announcements page: a column of large pictures; a double click acts on
// the announcement's search text (AramaUygula), as the opening
// advertisements do.

#include "anaform.h"
#include "sayfakurallari.h"

#include "platform/grid/picturerows.h"
#include "platform/grid/widgets.h"
#include "platform/pagecontrol.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QLayout>
#include <QLineEdit>

namespace {
// The hidden text cells of an announcement row.
const QString kBaslik = QStringLiteral("cxGridduyuruBandedDuyurubaslik");
// The two hidden text cells of a row are declared in this order, and appendRow in the completion
// passes its texts in the same order: title first, then search text.
const QString kArama = QStringLiteral("cxGridduyuruBandedDuyuruarama");
} // namespace

void TForm1::duyuruSayfasiKur()
{
    cxGridduyuru = new pel::PictureRowsView({kBaslik, kArama}, sTabSheetduyuru);
    cxGridduyuru->setObjectName(QStringLiteral("cxGridduyuru"));
    cxGridduyuru->setPictureRowHeight(405);
    sTabSheetduyuru->layout()->addWidget(cxGridduyuru);
    connect(cxGridduyuru, &pel::PictureRowsView::rowDoubleClicked, this,
            [this] { Korumali([this] { cxGridduyuruBandedDuyuruDblClick(); }); });
    connect(sPageControl1, &pel::PageControl::pageShown, this, [this](QWidget* p) {
        if (p == sTabSheetduyuru)
            Korumali([this] { sTabSheetduyuruShow(); });
    });
}

void TForm1::sTabSheetduyuruShow()
{
    gifduyuru->show();
    cxGridduyuru->setEnabled(false);
    // This beginUpdate is matched by the endUpdate in the completion, which runs whether or not
    // the load worked. Until then the grid stays disabled and the busy indicator stays shown.
    cxGridduyuru->beginUpdate();

    struct Duyuru {
        QImage resim;
        QString baslik, arama;
    };
    struct Kapanis {
        bool hata = false;
        bool geldi = false;
        QList<Duyuru> duyurular;
    };
    // Results pass through one shared Kapanis. Only the background task writes it, and only the
    // completion, which runs after the task, reads it.
    auto k = std::make_shared<Kapanis>();
    // The task works on its own clone of the connection, so bagc is not touched off the
    // user-interface thread. The shared_ptr keeps the clone alive for as long as the lambda holds
    // it.
    auto klon = std::shared_ptr<TBaglanti>(bagc.CloneConnection());
    // DuyurularGetir; the pictures are decoded here, off the user-interface thread.
    Async([k, klon] {
        // A failed connection check sets hata and leaves geldi false. The completion then keeps
        // the rows already shown and shows the connection message.
        if (!BaglantiKontrol(*klon, 0)) {
            k->hata = true;
            return;
        }
        TKapatici kapat(*klon);
        TServerMethods1Client c(klon->DBXConnection());
        // A null reply leaves both flags false, so the old rows stay and no message appears.
        if (const TAcilisEkranlariki* e = c.AcilisEkranlarVer2()) {
            k->geldi = true;
            for (const TAcilisEkran& ekran : e->Ekranlar()) {
                Duyuru d;
                // A row with an empty picture text keeps a null QImage and is still added with its
                // texts.
                if (!ekran.Resim().isEmpty())
                    d.resim.loadFromData(HexResimCoz(ekran.Resim()));
                d.baslik = ekran.Baslik();
                d.arama = ekran.Arama();
                k->duyurular << d;
            }
        }
    })->Await([self = QPointer<TForm1>(this), k] {
        // The window may have closed while the task ran; the QPointer is then null and nothing is
        // touched.
        if (!self)
            return;
        // Rows are replaced only when a reply came. A reply with no screens clears the view.
        if (k->geldi) {
            self->cxGridduyuru->clearRows();
            for (const auto& d : k->duyurular)
                self->cxGridduyuru->appendRow(d.resim, {d.baslik, d.arama});
        }
        self->cxGridduyuru->endUpdate();
        self->cxGridduyuru->setEnabled(true);
        self->gifduyuru->hide();
        if (k->hata)
            MesajGoster(kBaglantiKurulamiyor, mtError, mbOKSeti, mbOK);
    });
}

void TForm1::cxGridduyuruBandedDuyuruDblClick()
{
    if (!cxGridduyuru->hasFocusedRow())
        return;
    // This is the search text of the focused row. Blank or whitespace-only text does nothing.
    const QString metin = cxGridduyuru->text(cxGridduyuru->focusedRow(), kArama);
    if (!metin.trimmed().isEmpty())
        AramaUygula(metin);
}

void TForm1::AramaUygula(const QString& metin)
{
    // The second argument is true for every customer kind except mtKampanyasizMusteri.
    switch (sayfa::AramaYonu(metin, sbilgi.MusteriTipi() != mtKampanyasizMusteri)) {
    case sayfa::TAramaYonu::KampanyaSayfasi:
        sPageControl1->setActivePage(skampanyali);
        break;
    case sayfa::TAramaYonu::YeniSayfasi:
        sPageControl1->setActivePage(syeniler);
        break;
    case sayfa::TAramaYonu::KatalogArama:
        // The text goes into the search box and runs through SpeedButton2Click, as if the user had
        // typed it.
        araedit->setText(metin);
        SpeedButton2Click();
        break;
    case sayfa::TAramaYonu::Hicbiri:
        break;
    }
}
