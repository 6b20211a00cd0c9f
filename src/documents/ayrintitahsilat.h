#pragma once
// "Evrak Ayrıntı": the rows of one collection (or payment) document; Excel
// export, and "PDF Al" for a card payment: the receipt from the server is
// saved as "sanalposodeme<number>.pdf" in the documents folder and opened.
// The opener fills `TAH`, calls EnIyile, shows "PDF Al" for a payment
// number above 0, sets `con` and `sirano` and shows the window.

#include "platform/localtable.h"

#include <QDialog>

class QPushButton;
class TBaglanti;

namespace pel {
class GridView;
}

class Tayrinti_tahsilat : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_tahsilat(QWidget* owner);
    ~Tayrinti_tahsilat() override;

    pel::LocalTable TAH;      // the collection rows (Tahsilat)
    TBaglanti* con = nullptr; // not owned; used by "PDF Al"
    int sirano = 0;           // card-payment number; 0 or less: none

    pel::GridView* cxGrid2;
    QPushButton* belgeyaz;    // "PDF Al"
    QPushButton* Kapat;       // "Kapat"
    QPushButton* Button2;     // "Excel Kaydet"

    void EnIyile(); // the amount pattern on TAH
    // The receipt's file: the documents folder, "sanalposodeme", the number, ".pdf".
    QString MakbuzDosyasi() const;
    // "PDF Al": the old file goes first; the receipt is written only when
    // it arrived whole, then opened. Server errors are swallowed; a failure
    // to open the connection is not.
    void belgeyazClick();
    void KapatClick();
    void Button2Click();
};
