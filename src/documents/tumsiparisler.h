#pragma once
// "Sipariş Hareketleri": the customer's order lines, of every item or of
// one item, with an Excel export.
//
//   auto* f = new Ttumsiparisler(this);
//   f->bilgi = &sbilgi;
//   f->stokno = stokno;               // 0: every item
//   f->bagim = bagc.CloneConnection();
//   f->KullaniciTipiUygula(sbilgi.MusteriTipi());
//   f->Getir();                       // errors reach the caller
//   f->Goster();
//   pel::execModal(*f);
//   delete f;

#include "platform/localtable.h"
#include "remote/baglanti.h"
#include "remote/baglantiu.h"

#include <QDialog>

#include <memory>

class QPushButton;

namespace pel {
class GridView;
}

class Ttumsiparisler : public QDialog {
    Q_OBJECT
public:
    explicit Ttumsiparisler(QWidget* owner);
    ~Ttumsiparisler() override;

    TSonucBilgisi* bilgi = nullptr;   // not owned
    int stokno = 0;                   // 0: all items
    std::unique_ptr<TBaglanti> bagim; // a copy of the main connection; owned here
    pel::LocalTable bakiyesepet;

    pel::GridView* cxGrid1;           // columns cxGridDBTableView1<FIELD>
    QPushButton* Button1;             // "Kapat"
    QPushButton* Button2;             // "Excel Kaydet"

    // Opens bagim (no retries), asks TumSiparislerVer(bilgi->CARINO(), stokno)
    // and fills bakiyesepet; bagim is closed again. Errors are not caught.
    void Getir();
    // Left 50, top 50, the screen's width less 100 and height less 150.
    void Goster();
    void Button1Click();
    void Button2Click();
    // Kinds 1 and 2: ELDEKI shown and offered; kind 3: DURUM hidden and not offered.
    void KullaniciTipiUygula(int musteriTipi);
};
