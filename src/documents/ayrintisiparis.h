#pragma once
// "Sipariş Ayrıntısı": the lines of one earlier order with their totals
// and the order's footer details; Excel export. The opener fills `sepet`
// and `asagi`, calls SepetHesapla and shows the window; it calls no server
// method itself.

#include "ordering/hizliliste.h"
#include "ordering/siparisdipi.h"
#include "platform/localtable.h"
#include "remote/baglantiu.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pel {
class GridView;
}

class Tayrinti_siparis : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_siparis(QWidget* owner);
    ~Tayrinti_siparis() override;

    pel::LocalTable sepet;     // the order's lines (SiparisAyrintisi2)
    TSiparisDipAyrinti asagi;  // the order's footer (SiparisAytintisiDip)

    pel::GridView* cxGrid2;    // columns cxGridDBTableView1<FIELD>
    TSiparisDipPaneli* Panel1;
    QLabel *_sipdurun, *_teslimcinsi, *_kargocinsi, *_kargo, *_veren;
    QPlainTextEdit *_sizin, *_bizim;
    QPushButton* Button1;      // "Kapat"
    QPushButton* Button2;      // "Excel Kaydet"
    QPushButton* Button3;      // "Tekrar Sipariş Ver", shown when TekrarSiparis is set
    QLabel *aratoplaml, *indiriml, *nettutarl, *vergil, *geneltoplaml;

    // Totals, footer details, and the window's size.
    void SepetHesapla();
    void Button1Click();
    void Button2Click();
    // The order's lines for the quick order: each line's barcode (its finish
    // code or OEM number when it has none) with its quantity.
    QList<THizliGirdi> TekrarSiparisSatirlari() const;
    // Set by the opener: receives the lines, then the window closes.
    std::function<void(const QList<THizliGirdi>&)> TekrarSiparis;
    void Button3Click();

    // The order taker's note, with the seller's note under a line of dashes
    // and "Satıcı Notu:" when that is not blank.
    static QString AlaninNotu(const QString& bizimMesaj, const QString& saticiNotu);

protected:
    void showEvent(QShowEvent* e) override;
};
