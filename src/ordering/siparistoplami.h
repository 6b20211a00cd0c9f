#pragma once
// Rules of the order-line windows that need no widgets: the totals of the
// open balances and of an order's lines, the grand-total display and the
// net price of the price editor.

#include <QLocale>
#include <QString>

namespace pel {
class LocalTable;
}

// VAT of the totals and of the price editor: a fixed 18 %, not the lines' KDV.
constexpr double kSabitKdvCarpani = 1.18;

// The display of the grand totals: at least two digits before the
// decimal separator (5 shows as 05,00).
inline const QString kGenelToplamBicimi = QStringLiteral("#,###,##00.00");

// Totals of every line: TUTAR and INDIRIMTUTAR summed, each running sum
// rounded to two decimals after every row; VAT by the fixed factor.
struct TSiparisToplami {
    double tutar = 0;   // "Toplam:"
    double indirim = 0; // "İndirim Toplam:"
    double net = 0;     // "Ara Toplam:"
    double vergi = 0;   // "Vergi:"
    double genel = 0;   // "Genel Toplam:"
};
TSiparisToplami SiparisToplami(const pel::LocalTable& satirlar);
TSiparisToplami SiparisToplami(double tutar, double indirim); // from the two sums

// The price editor's net price: the rate (percent) off the price when it is above 0.
double NetFiyat(double fiyat, double oran);

// A number typed in an amount box with its pattern ("1.234,50 TL"): the
// digits and the locale's decimal point; a minus or an opening bracket
// makes it negative. Text without digits gives false.
bool YaziliSayiOku(const QString& metin, const QLocale& yerel, double& deger);
