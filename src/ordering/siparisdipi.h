#pragma once
// The bottom panel shared by the open balances and the order detail:
// "Sipariş Bilgileri", "Mesajınız:", "Siparişi Alanın Notu:", the buttons
// "Kapat" and "Excel Kaydet", and the "Tutar" box with the five totals.

#include "siparistoplami.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TSiparisDipAyrinti;

namespace pel {
class GridView;
}

// Widens the columns of numbers and dates whose shared-out widths would
// cut a value, taking the room from the text column `metinSutunu` down to
// `enAzMetin` pixels; beyond that the grid scrolls.
void SayilariSigdir(pel::GridView& grid, QStringView metinSutunu, int enAzMetin = 140);

class TSiparisDipPaneli : public QWidget {
    Q_OBJECT
public:
    explicit TSiparisDipPaneli(QWidget* parent);

    QGroupBox* sGroupBox1;   // "Sipariş Bilgileri"
    QLabel *_sipdurun, *_teslimcinsi, *_kargocinsi, *_kargo, *_veren;
    QGroupBox* sGroupBox2;   // "Mesajınız:"
    QPlainTextEdit* _sizin;
    QGroupBox* GroupBox1;    // "Siparişi Alanın Notu:"
    QPlainTextEdit* _bizim;
    QPushButton* Button1;    // "Kapat"
    QPushButton* Button2;    // "Excel Kaydet"
    QVBoxLayout* Tuslar;     // the button column; windows may add their own
    QGroupBox* GroupBox2;    // "Tutar"
    QLabel *aratoplaml, *indiriml, *nettutarl, *vergil, *geneltoplaml;

    // The four sums with "#,###,##0.00", the grand total with "#,###,##00.00".
    void ToplamYaz(const TSiparisToplami& t);
    // The footer record's texts into the order-information boxes.
    void DipYaz(const TSiparisDipAyrinti& d);
};
