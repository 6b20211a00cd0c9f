/*
 * Reads quick-order lines of code and quantity, and finds the rows of a search answer that a code
 * names. Text goes through oku. It splits the text into lines, splits each line with bol (alanlar
 * handles quoted fields), drops a first header line and checks each quantity against the quick
 * range. HizliTablodanOku turns sheet rows into tab-joined lines for oku, choosing the columns
 * from a header row when there is one. HizliDosyaOku picks the workbook or the text path by the
 * file's suffix. HizliEslesenler compares folded codes in whichever code fields the table has.
 */
#include "hizliliste.h"

#include "xlsxoku.h"

#include "platform/amounttext.h"
#include "platform/tabledata.h"
#include "platform/turkishtext.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cmath>

namespace {

// Fields of a line separated by `ayirici`; double quotes keep a separator
// inside a field ("a;b") and "" stands for one quote.
QStringList alanlar(const QString& satir, QChar ayirici)
{
    QStringList out;
    QString alan;
    bool tirnakta = false;
    for (int i = 0; i < satir.size(); ++i) {
        const QChar c = satir[i];
        if (tirnakta) {
            if (c == u'"') {
                // Inside quotes a doubled quote adds one quote: "x""y" gives x"y; text after the
                // closing quote joins the same field until the next separator.
                if (i + 1 < satir.size() && satir[i + 1] == u'"') {
                    alan += c;
                    ++i;
                } else {
                    tirnakta = false;
                }
            } else {
                alan += c;
            }
        } else if (c == u'"' && alan.trimmed().isEmpty()) {
            alan.clear();
            tirnakta = true;
        } else if (c == ayirici) {
            out << alan.trimmed();
            alan.clear();
        } else {
            alan += c;
        }
    }
    out << alan.trimmed();
    return out;
}

bool sayiMi(const QString& metin, const QLocale& yerel)
{
    const pel::AmountReading r = pel::readAmount(metin, yerel);
    return r.ok && !r.empty;
}

struct Bolum {
    QString kod;
    QString miktar; // empty: none written
    bool bosluk = false; // told apart by a blank
};

Bolum bol(const QString& satir, const QLocale& yerel)
{
    const auto ikili = [](const QStringList& a) {
        // A missing second field gives an empty quantity, which later means 1.
        return Bolum{a.value(0), a.value(1)};
    };
    // Order of tests: tab, then ';', then exactly two words with a numeric second one, then ','.
    // So "A,B;2" splits on ';' and the comma stays in the code.
    if (satir.contains(u'\t'))
        return ikili(alanlar(satir, u'\t'));
    if (satir.contains(u';'))
        return ikili(alanlar(satir, u';'));
    const QStringList kelimeler = satir.simplified().split(u' ', Qt::SkipEmptyParts);
    // "LP738 512 3" has three words and falls through to the comma test or, without a comma,
    // becomes a whole-line code with no quantity.
    if (kelimeler.size() == 2 && sayiMi(kelimeler[1], yerel))
        return {kelimeler[0], kelimeler[1], true};
    if (satir.contains(u',')) {
        // The quantity may itself be written "2,5": everything after the first comma.
        QStringList a = alanlar(satir, u',');
        // alanlar always returns at least one field, so takeFirst has one to take; "A,2,5" gives
        // code A and quantity "2,5".
        const QString kod = a.takeFirst();
        return {kod, a.join(u',')};
    }
    return {satir.trimmed(), {}};
}

QList<THizliGirdi> oku(const QString& metin, const QLocale& yerel, int ilkSatirNo, bool baslikOlabilir)
{
    QString duz = metin;
    // CRLF is replaced first, so that it makes one line break and not two; a lone CR then also
    // ends a line.
    duz.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList satirlar = duz.split(u'\n');
    QList<THizliGirdi> out;
    bool ilk = baslikOlabilir;
    for (int i = 0; i < satirlar.size(); ++i) {
        const QString& satir = satirlar[i];
        // A line of only tabs and semicolons, like an empty sheet row saved as CSV, is skipped
        // too; skipped lines still count in satirNo, which is built from i.
        if (satir.trimmed().isEmpty() || QString(satir).remove(u'\t').remove(u';').trimmed().isEmpty())
            continue;
        const Bolum b = bol(satir, yerel);
        // Only the first non-blank line can be a header: its quantity must be non-empty,
        // unreadable as a number and hold a letter. "Kod;Adet" is dropped, while "ABC;x1" on a
        // later line becomes an error entry.
        const bool baslik = ilk && !b.miktar.isEmpty() && !sayiMi(b.miktar, yerel) &&
                            std::any_of(b.miktar.begin(), b.miktar.end(), [](QChar c) { return c.isLetter(); });
        ilk = false;
        if (baslik)
            continue;
        THizliGirdi g;
        g.satirNo = ilkSatirNo + i;
        g.kod = b.kod.simplified();
        if (b.bosluk)
            g.butunSatir = satir.simplified();
        // An entry is kept even with an error so the caller can report it by line; a quantity
        // error replaces this message, and miktar stays 1 when the quantity is empty or rejected.
        if (g.kod.isEmpty())
            g.hata = QStringLiteral("Kod yazılmamış");
        if (!b.miktar.isEmpty()) {
            const pel::AmountReading r = pel::readAmount(b.miktar, yerel);
            if (!r.ok) {
                g.hata = QStringLiteral("Adet okunamadı: %1").arg(b.miktar);
            } else if (!r.empty) {
                // 2.5, 0 and 10001 are rejected; a reading that is ok but empty leaves the default
                // 1.
                if (r.value != std::floor(r.value) || r.value < kHizliEnAzAdet || r.value > kHizliEnCokAdet)
                    g.hata = QStringLiteral("Adet %1 ile %2 arasında bir tam sayı olmalıdır !")
                                 .arg(kHizliEnAzAdet)
                                 .arg(kHizliEnCokAdet);
                else
                    g.miktar = int(r.value);
            }
        }
        out << g;
    }
    return out;
}

} // namespace

QList<THizliGirdi> HizliListeOku(const QString& metin, const QLocale& yerel, int ilkSatirNo)
{
    return oku(metin, yerel, ilkSatirNo, true);
}

QList<THizliGirdi> HizliTablodanOku(const QList<QStringList>& satirlar, const QLocale& yerel)
{
    // A header row naming the code and quantity columns (as our own "Excel
    // Kaydet" writes) chooses them; otherwise the code is in the first column
    // and the quantity in the second.
    static const QStringList kKodBasliklari = {
        QStringLiteral("KOD"), QStringLiteral("BARKOD"), QStringLiteral("PARCAKODU"), QStringLiteral("PARCANO"),
        QStringLiteral("STOKKODU"), QStringLiteral("URUNKODU"), QStringLiteral("OEM"), QStringLiteral("OEMNO")};
    static const QStringList kAdetBasliklari = {QStringLiteral("ADET"), QStringLiteral("MIKTAR")};
    // Only the first non-blank row is examined: the break ends the loop after it, and a half-found
    // header is dropped so the columns fall back to first and second.
    int kodSutunu = -1, adetSutunu = -1, baslikSatiri = -1;
    for (int i = 0; i < satirlar.size() && baslikSatiri < 0; ++i) {
        const QStringList& h = satirlar[i];
        if (std::all_of(h.begin(), h.end(), [](const QString& x) { return x.trimmed().isEmpty(); }))
            continue;
        for (int c = 0; c < h.size(); ++c) {
            const QString ad = pel::foldCode(h[c]);
            if (kodSutunu < 0 && kKodBasliklari.contains(ad))
                kodSutunu = c;
            else if (adetSutunu < 0 && kAdetBasliklari.contains(ad))
                adetSutunu = c;
        }
        if (kodSutunu >= 0 && adetSutunu >= 0)
            baslikSatiri = i;
        else
            kodSutunu = adetSutunu = -1;
        break;
    }
    QList<THizliGirdi> out;
    // Without a header the first row may still be a text header such as "Kod Adet", so oku is
    // asked to check it; with a header row the loop starts below it and no check is needed.
    bool ilk = baslikSatiri < 0;
    for (int i = baslikSatiri + 1; i < satirlar.size(); ++i) {
        QStringList hucreler = satirlar[i];
        if (baslikSatiri >= 0) {
            // Under a header, a row without a code is a total or a note (our
            // export ends with its footer of sums).
            if (hucreler.value(kodSutunu).trimmed().isEmpty())
                continue;
            // Only the two chosen columns are kept, code first, so oku sees them as fields 0 and
            // 1.
            hucreler = QStringList{hucreler.value(kodSutunu), hucreler.value(adetSutunu)};
        }
        while (!hucreler.isEmpty() && hucreler.last().trimmed().isEmpty())
            hucreler.removeLast();
        if (hucreler.isEmpty())
            continue;
        // A cell's own tabs or line breaks never split it.
        for (QString& h : hucreler)
            h = h.simplified().remove(u'\t');
        // i + 1 makes satirNo the sheet's 1-based row number.
        out += oku(hucreler.join(u'\t'), yerel, i + 1, ilk);
        ilk = false;
    }
    return out;
}

bool HizliDosyaOku(const QString& yol, QList<THizliGirdi>& girdiler, QString& hata, const QLocale& yerel)
{
    girdiler.clear();
    // Only the .xlsx suffix chooses the workbook reader; any other name is read as text.
    if (QFileInfo(yol).suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) == 0) {
        QList<QStringList> satirlar;
        if (!XlsxOku(yol, satirlar, hata))
            return false;
        girdiler = HizliTablodanOku(satirlar, yerel);
        return true;
    }
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        hata = QStringLiteral("Dosya açılamadı: %1").arg(QFileInfo(yol).fileName());
        return false;
    }
    // At most 32 MiB is read; if bytes remain, the file is refused rather than cut off.
    const QByteArray bayt = f.read(qint64(32) << 20);
    if (!f.atEnd()) {
        hata = QStringLiteral("Dosya liste için çok büyük: %1").arg(QFileInfo(yol).fileName());
        return false;
    }
    // A NUL byte marks a file that is not text unless the data starts with a UTF-16 byte order
    // mark, where NUL bytes are normal.
    if (bayt.contains('\0') && !bayt.startsWith("\xFF\xFE") && !bayt.startsWith("\xFE\xFF")) {
        hata = QStringLiteral("Dosya bir metin listesi değil: %1").arg(QFileInfo(yol).fileName());
        return false;
    }
    girdiler = HizliListeOku(pel::decodeText(bayt), yerel);
    return true;
}

QList<int> HizliEslesenler(const pel::TableData& t, const QString& kod)
{
    static const char16_t* const kKodAlanlari[] = {u"BARKOD", u"BARKOD_BARKODNO", u"OEM1", u"OEM2", u"OEM3",
                                                   u"OEM4", u"OEMNO", u"FINISHKOD", u"URETICIKODU", u"OZELKOD"};
    const QString aranan = pel::foldCode(kod);
    QList<int> out;
    // An empty folded code returns no rows, so empty cells in the table never match it.
    if (aranan.isEmpty())
        return out;
    QList<int> kolonlar;
    for (const char16_t* ad : kKodAlanlari)
        if (const int c = t.fieldIndex(QStringView(ad)); c >= 0)
            kolonlar << c;
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c : kolonlar)
            if (pel::foldCode(t.value(r, c).toString()) == aranan) {
                out << r;
                break;
            }
    return out;
}
