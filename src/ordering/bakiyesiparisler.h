#pragma once
// "Bakiye Siparişler": the customer's open order balances, one row per
// undelivered order line, with the totals of the listed lines, the footer
// details of the focused line's order and the Excel export; delete, change
// the quantity and (user kind 2) change the price of a balance. Every
// change goes to the server and the list is loaded again.
//
// Alone, modal:
//   auto f = std::make_unique<Tbakiyesiparisler>(this);
//   f->bagim = &bagc;                  // not owned
//   f->bilgi = &sbilgi;                // not owned; its CARINO is the customer
//   f->KullaniciTipiUygula(sbilgi.MusteriTipi());
//   f->BakiyeAlalim();                 // errors reach the caller
//   f->Goster();
//   pel::execModal(*f);
// Embedded in a page: the same, then GomuluYerlestir(page) before BakiyeAlalim.

#include "platform/localtable.h"
#include "remote/baglanti.h"
#include "remote/baglantiu.h"
#include "siparisdipi.h"

#include <QDialog>

#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace pel {
class GridView;
}

class Tbakiyesiparisler : public QDialog {
    Q_OBJECT
public:
    explicit Tbakiyesiparisler(QWidget* owner);
    ~Tbakiyesiparisler() override;

    TBaglanti* bagim = nullptr;     // the opener's connection, not owned
    TSonucBilgisi* bilgi = nullptr; // not owned; its CARINO selects the customer
    TSiparisDipAyrinti asagi;       // footer details of the focused line's order
    pel::LocalTable bakiyesepet;

    pel::GridView* cxGrid2;         // columns cxGridDBTableView1<FIELD>
    QMenu* PopupMenu1;
    QAction* B1;                    // "Bakiyeyi Sil"
    QAction* B2;                    // "Bakiye Değiştir"
    QAction* F1;                    // "Fiyat Değiştir", hidden unless shown by the opener
    QWidget* Panel3;                // status legend
    TSiparisDipPaneli* Panel1;
    // The bottom panel's controls under their own names.
    QLabel *_sipdurun, *_teslimcinsi, *_kargocinsi, *_kargo, *_veren;
    QPlainTextEdit *_sizin, *_bizim;
    QPushButton* Button1;           // "Kapat"
    QPushButton* Button2;           // "Excel Kaydet"
    QLabel *aratoplaml, *indiriml, *nettutarl, *vergil, *geneltoplaml;

    // The columns and the price item by user kind. Kind 2: ILKFIYAT shown
    // and "Fiyat Değiştir" visible; kinds 1 and 2: ELDEKI shown, and when
    // embedded also ALINANSIPARIS and VERILENSIPARIS; kind 3: DURUM hidden.
    // Every shown column is offered in the column chooser.
    void KullaniciTipiUygula(int musteriTipi, bool gomulu = false);
    // Embedded use: borderless child filling `sayfa`, without "Kapat".
    void GomuluYerlestir(QWidget* sayfa);
    bool Gomulu() const { return m_gomulu; }

    // Opens bagim directly, asks BakiyelerVer2(bilgi->CARINO()) and fills the
    // list; then the totals. Errors are not caught; the list keeps its lines.
    void BakiyeAlalim();
    // Left 50, the screen's width less 100 and height less 150.
    void Goster();
    void ToplamlariYaz();
    void DipBilgiYaz();
    // Footer details of the focused line's order (SiparisAytintisiDip).
    void DipAyrintiAl();

    void Button1Click();
    void Button2Click();
    void B1Click(); // delete
    void B2Click(); // quantity
    void F1Click(); // price

private:
    QVariant alan(int satir, QStringView ad) const;
    std::unique_ptr<TSonucBilgisi> kimlikKopyasi() const;
    bool m_gomulu = false;
};
