#pragma once
// Rules of the main window's pages that need no widgets: the folding of
// typed Turkish letters, the stock grid's layout switch, the text of the
// drawn price cell, the basket totals, the search texts of announcements
// and advertisements, the counters in the tab captions and the banners.

#include <QByteArray>
#include <QChar>
#include <QImage>
#include <QLocale>
#include <QString>

#include <optional>

class TAkis;

namespace pel {
class LocalTable;
class TableData;
}

namespace sayfa {

// A typed Turkish letter becomes its plain Latin letter (ı and i with a dot
// become I); every other character stays as it is.
QChar TurkceHarfKatla(QChar c);

// The search needs this many characters, blanks around them not counted.
constexpr int kEnAzAramaHarfi = 3;
bool AramaYeterli(const QString& metin);

// What the empty stock grid says after a search that found nothing.
QString BosAramaMetni(const QString& aranan);
// What the stock page says above a result the server cut at its row cap
// (`satir` rows shown, more matched; grouped the Turkish way); empty when
// `satir` is below 0.
QString KesikAramaMetni(int satir);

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

// What a search text of an announcement or an advertisement does.
enum class TAramaYonu {
    KampanyaSayfasi, // "#KAMPANYA#"
    YeniSayfasi,     // "#YENİ#"
    KatalogArama,    // any other text: a search on the stock page
    Hicbiri,         // "#KAMPANYA#" for a user without the campaign page
};
TAramaYonu AramaYonu(const QString& metin, bool kampanyaSayfasiVar = true);

// The counters of BalonGetir, taken by position from its last row.
struct TBalon {
    qint64 sepet = 0;
    qint64 yeni = 0;
    qint64 kampanya = 0;
    qint64 duyuru = 0;
    double bakiye = 0;
};
std::optional<TBalon> BalonOku(const pel::TableData& satirlar);
// "3=Sepet", "40=Yeni Stoklar", "7=Kampanyalı", "5=Duyurular", "1250,5=Bakiyeler".
struct TBalonBasliklari {
    QString sepet, yeni, kampanya, duyuru, bakiye;
};
TBalonBasliklari BalonBasliklari(const TBalon& b, const QLocale& yerel = QLocale());

// A banner read from its stream: an announced size of 0, a stream that
// did not deliver the announced size (dropped), or the whole picture.
enum class TBannerDurumu { Yok, Eksik, Tam };
struct TBanner {
    TBannerDurumu durum = TBannerDurumu::Yok;
    QByteArray veri;
};
TBanner BannerOku(TAkis* akis, qint64 boy);

// The bottom strip: 40 pixels for the scrolling text, plus the height of
// the bottom picture when there is one.
constexpr int kKayanYaziYuksekligi = 40;
// A bottom banner of this many bytes or fewer changes nothing.
constexpr int kAltBannerEnAzBayt = 11;
struct TAltBanner {
    bool degisir = false;      // false: the strip stays as it is
    QImage resim;              // null: only the scrolling text
    int panelYuksekligi = kKayanYaziYuksekligi;
};
TAltBanner AltBannerKarari(const TBanner& b);

} // namespace sayfa
