#pragma once
// "Sepete Ekle": one stock item with its picture; quantity, unit price and
// the four discount rates, with the line's discount, the VAT-inclusive net
// unit price and the VAT-inclusive line total kept up to date.
// Result 1: add, 2: cancel. The dialog never calls the server.

#include "media/asyncresim.h"
#include "ordering/sepetkalemi.h"
#include "platform/grid/widgets.h"

#include <QDialog>

#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;

class Tstokayarinti : public QDialog {
    Q_OBJECT
public:
    // The caller owns the window (unique_ptr), fills it, runs it with
    // pel::execModal and frees it.
    static Tstokayarinti* Ac(QWidget* owner, int stokno);

    int stokno = 0;
    double kdvoran = 0;    // VAT rate in percent
    double kdvlifiyat = 0; // VAT-inclusive unit price of the caller's list

    // Header
    QWidget* Panel1;
    QLabel *sLabel1, *sLabel2, *sLabel3, *sLabel4, *sLabel5;
    QLabel *barkod, *adi, *finishkod, *marka, *model;

    // Picture area: the caller's picture, covered by the URL picture once
    // that has arrived.
    QWidget* ResimAlani;
    pel::PictureBox* Image1;
    TAsyncResim* AsyncResim1;

    // Bottom
    QWidget* Panel2;
    QWidget* GridPanel1;
    QLabel* Label1;
    pel::IntSpinBox* adet;
    QLabel* Label2;
    pel::AmountBox* birimfiyat;
    QLabel* indirimoran;
    pel::AmountBox* indtutar;
    QLabel* Label3;
    pel::AmountBox* kdvdahiltutar;
    QLabel* sLabel6;
    pel::AmountBox* geneltutar;
    QWidget* GridPanel2;
    QLabel *Label4, *Label5, *Label6, *Label7;
    pel::AmountBox *edindirim1, *edindirim2, *edindirim3, *edindirim4;
    QWidget* Panel3;
    QPushButton *ParcaliTus1, *ParcaliTus2;

    // Price and rate boxes editable and the discount grid shown, or all
    // read-only with the discount grid hidden.
    void FiyatDuzenlemeIzni(bool izin);
    // Price, rates and VAT-inclusive price of an item as the window comes up.
    void KalemiDoldur(const TSepetKalemi& kalem);

    bool IndirimVarmi() const;
    struct TIskonto {
        double indirim;  // gross - net, not rounded
        double net;      // two decimals
        double birimNet; // net / quantity, two decimals; 0 for quantity 0
    };
    TIskonto IskontoUygula(double brut, double r1, double r2, double r3, double r4) const;
    void TutarlariHesapla();
    void KdvDus(); // unit price / 1.18, where the price may be edited
    // The quantity box's text as a whole number; text that is not one counts as 1.
    int Miktar() const;
    // The quantity box's text as a whole number, none when it is not one.
    std::optional<int> YazilanMiktar() const;
    // "Add" is allowed: a quantity in range is typed and every editable
    // amount box reads; otherwise a message and the box gets the focus.
    bool EklenebilirMi();

    // Event handlers
    void FormShow();
    void FormActivate();
    void adetChange();
    bool adetKeyDown(QKeyEvent* e);        // true: key swallowed
    bool birimfiyatKeyDown(QKeyEvent* e);  // true: key swallowed
    bool birimfiyatKeyUp(QKeyEvent* e);    // true: key swallowed
    void ParcaliTus1Click();
    void ParcaliTus2Click();

    void reject() override; // closing the window gives 2

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    explicit Tstokayarinti(QWidget* owner);
    void ResimleriDuzenle();
};
