// The balances page: while it is shown, the open-order balances window
// sits in it borderless and loaded anew; leaving the page discards it.

#include "anaform.h"

#include "ordering/bakiyesiparisler.h"
#include "platform/pagecontrol.h"
#include "remote/beklesinu.h"

void TForm1::bakiyeSayfasiKur()
{
    connect(sPageControl1, &pel::PageControl::pageShown, this, [this](QWidget* p) {
        if (p == sTabbakiyeler)
            Korumali([this] { sTabbakiyelerShow(); });
    });
    connect(sPageControl1, &pel::PageControl::pageHidden, this, [this](QWidget* p) {
        if (p == sTabbakiyeler)
            sTabbakiyelerHide();
    });
}

void TForm1::sTabbakiyelerShow()
{
    sTabbakiyelerHide();
    benimbakiyesiparisler = new Tbakiyesiparisler(sTabbakiyeler);
    benimbakiyesiparisler->bagim = &bagc;
    benimbakiyesiparisler->bilgi = &sbilgi;
    benimbakiyesiparisler->KullaniciTipiUygula(sbilgi.MusteriTipi(), true);
    benimbakiyesiparisler->GomuluYerlestir(sTabbakiyeler);
    benimbakiyesiparisler->show();
    benimbakiyesiparisler->BakiyeAlalim();
}

void TForm1::sTabbakiyelerHide()
{
    delete benimbakiyesiparisler;
    benimbakiyesiparisler = nullptr;
}
