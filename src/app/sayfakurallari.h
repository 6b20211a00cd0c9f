#pragma once
// Rules of the stock and basket pages that need no widgets: the folding of
// typed Turkish letters, the stock grid's layout switch, the text of the
// drawn price cell and the basket totals.

#include <QChar>
#include <QLocale>
#include <QString>

namespace pel {
class LocalTable;
}

namespace sayfa {

// A typed Turkish letter becomes its plain Latin letter (ı and i with a dot
// become I); every other character stays as it is.
QChar TurkceHarfKatla(QChar c);

// The search needs this many characters, blanks around them not counted.
constexpr int kEnAzAramaHarfi = 3;
bool AramaYeterli(const QString& metin);

// Windows wider than this get one column per price; narrower ones the drawn cell.
constexpr int kGenisPencereSiniri = 1152;
inline bool GenisPencere(int pencereGenisligi)
{
    return pencereGenisligi > kGenisPencereSiniri;
}
constexpr int kGenisSatirYuksekligi = 60;
constexpr int kDarSatirYuksekligi = 100;
constexpr int kDarOemGenisligi = 80;
constexpr int kDarFiyatHucresiGenisligi = 150;

// The drawn price cell: three lines, four when there is a campaign price,
// each ended by CR LF.
QString FiyatBilgisiMetni(double listeFiyati, double kampanyaFiyati, double netFiyat,
                          double kdvliFiyat, const QLocale& yerel = QLocale());

// Totals of the ticked basket lines (SEC = 1); each running sum is rounded
// to two decimals after every addition.
struct TSepetToplami {
    double toplam = 0;  // TUTAR
    double indirim = 0; // INDIRIMTUTAR
    double ara = 0;     // toplam - indirim
    double vergi = 0;   // VERGITUTARI
    double genel = 0;   // vergi + ara
};
TSepetToplami SepetToplami(const pel::LocalTable& sepet);

// The statement's running balance in the list's order: BAKIYE is the sum
// of BORC - ALACAK up to the row (not rounded); D is "B" above 0 (the
// customer owes), "A" below 0, " " at 0. The first row becomes current.
void BakiyeHesapla(pel::LocalTable& ekstre);

// Which window a statement row opens, by its kind text.
enum TEvrakTuru : int { etDiger = 0, etTahsilat = 1, etFatura = 2 };
// Exactly "Tediye" or "Tahsilat": a collection; otherwise "Fatura"
// anywhere (case-sensitive): an invoice; otherwise nothing.
TEvrakTuru EvrakTuruBul(const QString& turAdi);

} // namespace sayfa
