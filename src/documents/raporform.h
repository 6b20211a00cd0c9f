#pragma once
// "Raporlar": the orders taken in a date range, grouped by sales
// representative, and the stock items sold. "Göster" loads the active page
// only; each page keeps its rows until its own report is loaded again.
//
//   auto f = std::make_unique<Traporform>(this);
//   f->bag = bagc.CloneConnection();
//   f->sbilgi = &sbilgi;
//   f->setWindowState(Qt::WindowMaximized);
//   pel::execModal(*f);

#include "platform/localtable.h"
#include "remote/baglanti.h"
#include "remote/baglantiu.h"

#include <QDialog>

#include <memory>

class QDateEdit;
class QLabel;
class QPushButton;

namespace pel {
class GridView;
class PageControl;
} // namespace pel

class Traporform : public QDialog {
    Q_OBJECT
public:
    explicit Traporform(QWidget* owner); // FormCreate: both dates today
    ~Traporform() override;

    std::unique_ptr<TBaglanti> bag;   // a copy of the main connection; owned here
    TSonucBilgisi* sbilgi = nullptr;  // not owned

    pel::LocalTable siparis;
    pel::LocalTable stok;

    QLabel* Label1;                   // "Tarihler"
    QDateEdit* tarih1;
    QDateEdit* tarih2;
    QPushButton* Button1;             // "Göster"
    QPushButton* Button2;             // "Excel Kaydet": the active page's grid
    pel::PageControl* PageControl1;
    QWidget* tabsiparis;              // "Alınan Siparişler"
    QWidget* tabstok;                 // "Satılan Stoklar"
    pel::GridView* cxGrid1;           // siparis, grouped by SATICIADI
    pel::GridView* cxGrid2;           // stok

    void Button1Click();
    void Button2Click();
    void AlinanSiparislerGetir();
    void SatilanStoklarGetir();

private:
    // One report into `liste`; false when the connection could not be made.
    bool raporGetir(bool siparisler, pel::LocalTable& liste, pel::GridView* grid);
};
