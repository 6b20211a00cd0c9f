#pragma once
// The quick order's part list: lines of code and quantity read from pasted
// or typed text, from CSV/TSV files (UTF-8 or code page 1254) and from
// Excel workbooks; and which items of a search answer a code names.

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace pel {
class TableData;
}

// The stock dialog's quantity range.
constexpr int kHizliEnAzAdet = 1;
constexpr int kHizliEnCokAdet = 10000;

struct THizliGirdi {
    int satirNo = 0;  // 1-based line of the text or row of the sheet
    QString kod;      // as written, blanks around it removed
    int miktar = 1;
    QString hata;     // the quantity could not be taken: why
    // The whole line, when its quantity was told apart by a blank only: codes
    // have blanks too ("LP738 512"), so this is tried when `kod` names nothing.
    QString butunSatir;
};

// One entry per non-blank line. Code and quantity are separated by a tab,
// ";", "," or blanks; a line without a quantity means 1; quantities read as
// the amount boxes read them. A first line whose quantity is a word (a
// header such as "Kod;Adet") is left out. `ilkSatirNo` numbers the first line.
QList<THizliGirdi> HizliListeOku(const QString& metin, const QLocale& yerel = QLocale(), int ilkSatirNo = 1);

// Rows of cells as lines of tab-separated text, read as above.
QList<THizliGirdi> HizliTablodanOku(const QList<QStringList>& satirlar, const QLocale& yerel = QLocale());

// A CSV/TSV/text file or an .xlsx workbook. False with a Turkish message in
// `hata` when the file cannot be read.
bool HizliDosyaOku(const QString& yol, QList<THizliGirdi>& girdiler, QString& hata,
                   const QLocale& yerel = QLocale());

// The rows of a search answer whose barcode, OEM numbers, finish code,
// producer code or special code is the code, folded.
QList<int> HizliEslesenler(const pel::TableData& t, const QString& kod);
