#pragma once
// "Cari Seçimi": a sales representative finds the customer to work for, by
// text or by the state of its basket and orders, sees its card, opens its
// reports, and picks it into the identity record.
//
//   Tseccari f(this);
//   f.bag = &bagc;
//   f.bilgim = &sbilgi;
//   f.SepetSayisiYaz();
//   f.TusSonuclari();
//   if (pel::execModal(f) == 1) ...   // bilgim holds CARINO, carikod, CariAdi

#include "platform/localtable.h"
#include "remote/baglanti.h"
#include "remote/baglantiu.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class TServerMethods1Client;

namespace pel {
class GridView;
}

class Tseccari : public QDialog {
    Q_OBJECT
public:
    explicit Tseccari(QWidget* owner);
    ~Tseccari() override;

    // Set by the opener; not owned.
    TBaglanti* bag = nullptr;
    TSonucBilgisi* bilgim = nullptr;

    pel::LocalTable CARILER;
    TTusSonuclari sonuclar; // the counters, as fetched when the window opened

    QToolButton* sBitBtn2;          // every customer
    QToolButton* sepettus;          // 1: a filled basket
    QToolButton* alinditus;         // 2
    QToolButton* onaylanditus;      // 3
    QToolButton* goruldutus;        // 4
    QToolButton* parcalihazirlandi; // 5
    QToolButton* hazirlanditus;     // 6
    QToolButton* sevktus;           // 7
    QLineEdit* NEdit1;
    QLabel* Image2;
    pel::GridView* cxGrid1;
    QMenu* PopupMenu1;
    QAction* C1;                     // "Cari Özeti Göster"
    QAction* B1;                     // "Bakiyelerini Göster"
    QAction* CariAlSatTablosuSatcl1; // "Cari Alış Satış Tablosu (Satıcılı)"
    QAction* CariTopluAlacakVadeleri1; // "Cari Toplu Alacak Vadeleri"
    QSplitter* Splitter1;
    QGroupBox* GroupBox1; // "Cari Bilgileri"
    QLabel* carikod;
    QLabel* cariadi;
    QLabel* yetkili;
    QLabel* ozelkod;
    QLabel* anagrup;
    QLabel* altgrup;
    QLabel* adres1;
    QLabel* adres2;
    QLabel* ilce;
    QLabel* telefon1;
    QLabel* telefon2;
    QLabel* fax1;
    QLabel* fax2;
    QLabel* gsm;
    QLabel* vergi;
    QLabel* email;
    QLabel* bakiye;
    QLabel* indirim;
    QLabel* vade;
    QPushButton* Button1; // "Seç"
    QPushButton* Button2; // "Vazgeç"

    // Lower-case dotless ı becomes i.
    static QString IHarfiDuzelt(const QString& s);
    // Report file: the documents folder, "rapor" + (report number + customer number) + ".pdf".
    static QString RaporDosyasi(int raporno, int carino);
    // The seller text of the bulk receivables report: a kind-1 user's own name, else ".".
    static QString TopluSaticiMetni(const TSonucBilgisi& bilgi);

    void FormShow();
    void SepetSayisiYaz();
    void TusSonuclari();
    void CariAraListele();
    void CariDurumListele(int durum);
    void CariSec();
    void KartDoldur(); // the card from the focused row; hidden without one
    void RaporGoster(int raporno, int carino, QDate tarih1, QDate tarih2, const QString& satici);

    void NEdit1Enter();
    void sBitBtn2Click();
    void sepettusClick();
    void Button2Click(); // ends the program
    void C1Click();
    void B1Click(); // the focused customer's open-order balances
    void CariAlSatTablosuSatcl1Click();
    void CariTopluAlacakVadeleri1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void kur();
    QWidget* tuslarKur();
    QWidget* kartKur();
    // One listing into CARILER; errors reach the caller with the rows kept.
    void listele(const std::function<const pel::TableData*(TServerMethods1Client&)>& cagri);
    void sutunlariKur();
    std::unique_ptr<TSonucBilgisi> kimlikKopyasi() const;
    // The focused row's value of `alan`; invalid without a row.
    QVariant satirDegeri(QStringView alan) const;
    // The date picker; false when it was not confirmed.
    bool tarihSor(bool aralik, QDate& t1, QDate& t2);
    QStringList m_alanlar; // the fields the columns were made for
    bool m_yerlesti = false;
};
