#pragma once
// "Hızlı Sipariş": a list of part codes with quantities, pasted, typed,
// scanned or read from a file, checked against the server's stock search
// and added to the basket in one step. Each line keeps its verdict and its
// outcome, so nothing is lost silently.

#include "ordering/hizliliste.h"
#include "ordering/sepetkalemi.h"
#include "platform/localtable.h"
#include "remote/baglantiu.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TBaglanti;

namespace pel {
class GridView;
}

class Thizlisiparis : public QDialog {
    Q_OBJECT
public:
    // The window works on clones of `baglanti` and copies of `kimlik`.
    Thizlisiparis(QWidget* owner, const TBaglanti& baglanti, const TSonucBilgisi& kimlik);
    ~Thizlisiparis() override;

    // Runs once after "Sepete Ekle" added at least one line (the basket reloads).
    std::function<void()> SepetDegisti;

    enum class Sonuc { Bekliyor, Bulundu, BirdenFazla, Secildi, Bulunamadi, Hatali };
    struct TAday {
        TSepetKalemi kalem;
        int durum = 0;      // stock status 0..5
        double netfiyat = 0;
        QString marka;
    };
    struct TSatir {
        int id = 0;         // stable while the window is open
        int satirNo = 0;    // the line of the list it was read from
        QString kod;
        QString butunSatir; // the whole line, tried as a code when `kod` names nothing
        int miktar = 1;
        Sonuc sonuc = Sonuc::Bekliyor;
        QString hata;       // why the line cannot be checked
        bool okumaHatali = false; // the line itself is wrong (no code, a bad quantity)
        QList<TAday> adaylar;
        int secim = -1;     // chosen candidate of several
        QString birlesme;   // the repeated-code note
        QString eklenme;    // "Eklendi", already in the basket, or the refusal
        bool eklendi = false;
    };
    const std::vector<TSatir>& Satirlar() const { return m_satirlar; }
    static QString SonucYazisi(Sonuc s);

    // New lines; a code already on the list gets the quantity added and a note.
    void SatirlariEkle(const QList<THizliGirdi>& girdiler);
    // Text from the clipboard, read as a list.
    void Yapistir();
    // A CSV/TSV/text file or an Excel workbook chosen in the open dialog.
    void DosyadanOku();
    // The code box with its quantity (empty: 1, as a scanner's Enter gives).
    void KodEkle();
    void SatirSil();
    void KontrolEt();
    bool KontrolSuruyor() const { return m_bekleyen > 0 || !m_kuyruk.empty(); }
    // The chosen candidate of the focused line of several (index in its candidates).
    void AdaySec(int aday);
    void SepeteEkle();
    void ExcelKaydet();
    // The list's summary: counts and the line numbers of unknown codes.
    QString Ozet() const;

    QLabel* Label1;
    QLineEdit* kodKutusu;
    QLabel* Label2;
    QLineEdit* adetKutusu;
    QPushButton* EkleTus;
    QPushButton* YapistirTus;
    QPushButton* DosyaTus;
    pel::GridView* cxGrid1;
    pel::LocalTable liste;
    QLabel* secimEtiketi;
    QComboBox* secimKutusu;
    QProgressBar* ilerleme;
    QLabel* ozetEtiketi;
    QPushButton* KontrolTus;
    QPushButton* SepeteTus;
    QPushButton* ExcelTus;
    QPushButton* TemizleTus;
    QPushButton* KapatTus;

Q_SIGNALS:
    void KontrolBitti();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct TArama {
        int id;
        QString kod;
        QString butunSatir;
    };
    struct TSonuc {
        int id;
        QList<TAday> adaylar;
        QString hata;
        bool butunSatirla = false; // found by the whole line
    };
    void tabloyuKur();
    void satirYaz(int i);
    int satirBul(int id) const;
    void secimKutusunuDoldur();
    void partiBaslat();
    void partiBitti(const std::vector<TSonuc>& sonuclar);
    void durumlariYaz();

    std::unique_ptr<TBaglanti> m_baglanti;
    TSonucBilgisi m_kimlik;
    std::vector<TSatir> m_satirlar;
    int m_sonId = 0;
    std::vector<TArama> m_kuyruk; // lines waiting for their search
    int m_bekleyen = 0;                            // batches on their way
    int m_kontrolToplam = 0;
    int m_kontrolBiten = 0;
    std::shared_ptr<bool> m_acik;                  // false once the window is gone
};
