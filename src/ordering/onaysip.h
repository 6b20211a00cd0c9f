#pragma once
// "Sipariş Onay": the last step before the basket goes out as an order.
// Shows who orders for whom and for how much, offers the delivery kinds,
// cargo types and carriers from the server and a free message.
//
//   std::unique_ptr<TONAYSIP> d(TONAYSIP::Ac(this, bagc, uyari, sbilgi, toplam));
//   if (pel::execModal(*d) == 1)
//       SiparisGonder(d->KN, d->kt, d->td, d->Aciklama());

#include "platform/grid/radiogroup.h"
#include "platform/localtable.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TBaglanti;
class TSonucBilgisi;

class TONAYSIP : public QDialog {
    Q_OBJECT
public:
    // Loads delivery kinds and cargo types before it returns. Caller owns the result.
    static TONAYSIP* Ac(QWidget* owner, TBaglanti& bagc, const QString& uyari, TSonucBilgisi& sbilgi,
                        const QString& toplam);

    TBaglanti* bagc = nullptr;        // not owned
    TSonucBilgisi* sbilgi = nullptr;  // not owned
    QString toplam;
    int td = 0, kt = 0, KN = 0;       // delivery kind, cargo type, carrier SIRANO
    pel::LocalTable kargo;            // carriers of the chosen cargo type

    QWidget* Panel2;
    pel::RadioGroup* teslimbox;       // "Teslim Durumu"
    pel::RadioGroup* boxkargo;        // "Kargo Türleri"
    QGroupBox* GroupBox1;
    QComboBox* kargocombo;
    QLabel* uyarikargo;
    QGroupBox* GroupBox2;
    QPlainTextEdit* aciklamagir;
    QLabel *Label2, *Label3, *Label1;
    QPushButton *Button1, *Button2;   // Evet, Hayır

    void TeslimKargoTurleriAl();
    void KargolarAl(int kargoTuru);
    void boxkargoClick();
    void kargocomboChange();
    void Button1Click();

    // The message with its lines joined by CR LF.
    QString Aciklama() const;

    void reject() override; // "Hayır" and the close box: result 2

private:
    explicit TONAYSIP(QWidget* owner);
    int m_kargoTuru = -1; // cargo type whose carriers `kargo` holds
};
