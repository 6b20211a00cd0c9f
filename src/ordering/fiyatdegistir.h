#pragma once
// "Fiyat Değiştir": the unit price and the discount rate of one open order
// line, with its net and VAT-inclusive price. Result 1: change, 2: cancel.

#include <QDialog>

class QLabel;
class QPushButton;

namespace pel {
class AmountBox;
}

class Tfiyatdegistir : public QDialog {
    Q_OBJECT
public:
    explicit Tfiyatdegistir(QWidget* owner);

    pel::AmountBox* _fiyat;   // "Fiyat:"
    pel::AmountBox* _iskonto; // "İndirim Oranı %:", 0 to 100
    QLabel* LBLNET;           // "Net Fiyat:"
    QLabel* LABELKDV;         // "KDV Dahil Fiyat:"
    QPushButton* Button1;     // "Değiştir"
    QPushButton* Button2;     // "Vazgeç"

    // Net and VAT-inclusive price from what the boxes show now; a box that
    // cannot be read counts as 0. Runs on every key release in either box.
    void NetFiyatHesapla();
    // The edited values (the typed text read first).
    double Fiyat() const;
    double Iskonto() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
