/*
 * Opens the .xlsx package with minizip, finds the first sheet named by xl/workbook.xml and its
 * relationships, loads the shared strings, then streams the sheet's rows and cells into `satirlar`
 * as text placed by their row and column references. Every part is read through `parca`, which
 * bounds its unpacked size, and the sheet is capped in rows and columns. The shared strings must
 * be read before the sheet, because cells of type "s" are indexes into them. `hata` is shared by
 * all steps: `parca` sets it on a failed read, and each step checks it before the next one starts.
 */
#include "xlsxoku.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// A part of the package larger than this is refused (a workbook of a part
// list is far smaller; a crafted one could unpack to gigabytes).
constexpr quint64 kEnBuyukParca = quint64(64) << 20;
// A row whose index reaches this stops the whole read with an error; cells at column 256 or beyond
// are dropped without one.
constexpr int kEnCokSatir = 100000;
constexpr int kEnCokSutun = 256;

// Deleter for `Paket`, so the zip handle is closed on every return path of XlsxOku.
struct Kapat {
    void operator()(void* z) const { unzClose(z); }
};
using Paket = std::unique_ptr<void, Kapat>;

// The bytes of one part; none when it is missing; `hata` when it cannot be read.
std::optional<QByteArray> parca(unzFile z, const char* ad, QString& hata)
{
    // A missing part leaves `hata` untouched, so the caller decides whether that is an error (the
    // sheet) or not (shared strings, workbook).
    if (unzLocateFile(z, ad, 0) != UNZ_OK)
        return std::nullopt;
    unz_file_info64 bilgi{};
    // The size from the zip header is checked before the part is opened; this bound also keeps the
    // reserve below within int range.
    if (unzGetCurrentFileInfo64(z, &bilgi, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        bilgi.uncompressed_size > kEnBuyukParca || unzOpenCurrentFile(z) != UNZ_OK) {
        hata = QStringLiteral("Excel dosyası okunamadı.");
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(int(bilgi.uncompressed_size));
    char tampon[65536];
    int n = 0;
    while ((n = unzReadCurrentFile(z, tampon, sizeof tampon)) > 0) {
        out.append(tampon, n);
        // The header size may understate the data, so the bytes actually read are checked too; n =
        // -1 makes `tamam` false below.
        if (quint64(out.size()) > kEnBuyukParca) {
            n = -1;
            break;
        }
    }
    // n is 0 only when the data ended normally; minizip's close also reports a checksum mismatch
    // after a full read.
    const bool tamam = unzCloseCurrentFile(z) == UNZ_OK && n == 0;
    if (!tamam) {
        hata = QStringLiteral("Excel dosyası bozuk.");
        return std::nullopt;
    }
    return out;
}

// The text of an element's <t> children (rich runs included, phonetic runs not).
QString metinler(QXmlStreamReader& x)
{
    // Must be called with the reader on the start element (si or is); it reads to the matching end
    // tag. For <si><r><t>Ab</t></r><r><t>c</t></r><rPh><t>x</t></rPh></si> the result is "Abc".
    const QString bitis = x.name().toString();
    QString out;
    int fonetik = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"rPh")
                ++fonetik;
            else if (x.name() == u"t" && fonetik == 0)
                out += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh")
                --fonetik;
            else if (x.name() == bitis)
                break;
        }
    }
    return out;
}

// The column of a cell reference ("C12" is 2); -1 when there is none.
int sutunu(QStringView ref)
{
    // Letters are read as base 26 with A = 1 until the first character that is not an uppercase
    // letter: "AB7" gives 1, then 1*26+2 = 28, so column 27.
    int c = 0, n = 0;
    for (QChar h : ref) {
        if (h < u'A' || h > u'Z')
            break;
        c = c * 26 + (h.unicode() - u'A' + 1);
        ++n;
    }
    return n ? c - 1 : -1;
}

// A number as a spreadsheet shows it: whole numbers without a fraction or
// an exponent ("8.690000000017E+12" is 8690000000017).
QString sayiYazisi(const QString& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // "3.0" becomes "3"; "12.5", text that is no number and values of 1e15 or more are returned as
    // written.
    if (ok && d == double(qint64(d)) && std::abs(d) < 1e15)
        return QString::number(qint64(d));
    return v;
}

// The Target of the Relationship with the given Id, empty when there is none.
QString hedefBul(const QByteArray& rels, const QString& id)
{
    QXmlStreamReader x(rels);
    // Descends into the Relationships root and skips any other element whole, so only its direct
    // Relationship children are compared.
    while (x.readNextStartElement() || !x.atEnd()) {
        if (x.isStartElement() && x.name() == u"Relationship" && x.attributes().value(QLatin1String("Id")) == id)
            return x.attributes().value(QLatin1String("Target")).toString();
        if (x.isStartElement() && x.name() != u"Relationships")
            x.skipCurrentElement();
    }
    return {};
}

} // namespace

bool XlsxOku(const QString& yol, QList<QStringList>& satirlar, QString& hata)
{
    satirlar.clear();
    const QString dosyaAdi = QFileInfo(yol).fileName();
    // QFile::encodeName gives the local 8-bit file name that minizip's open expects.
    Paket z(unzOpen64(QFile::encodeName(yol).constData()));
    if (!z) {
        hata = QStringLiteral("Excel dosyası açılamadı: %1").arg(dosyaAdi);
        return false;
    }
    // The first sheet named by the workbook; sheet1 when the workbook says none.
    QString sayfa = QStringLiteral("xl/worksheets/sheet1.xml");
    // With no workbook.xml the sheet1 default stands; an unreadable one sets `hata` and ends the
    // read below.
    if (auto kitap = parca(z.get(), "xl/workbook.xml", hata)) {
        QXmlStreamReader x(*kitap);
        QString id;
        // Takes the first <sheet> element's attribute whose local name is "id" (the namespace
        // prefix is not part of name()).
        while (!x.atEnd() && id.isEmpty()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"sheet")
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == u"id")
                        id = a.value().toString();
        }
        // A Target starting with '/' is package-absolute ("/xl/worksheets/sheet2.xml" loses the
        // slash); otherwise it is relative to xl/ ("worksheets/sheet2.xml" becomes
        // "xl/worksheets/sheet2.xml").
        if (auto rels = parca(z.get(), "xl/_rels/workbook.xml.rels", hata); rels && !id.isEmpty()) {
            const QString hedef = hedefBul(*rels, id);
            if (!hedef.isEmpty())
                sayfa = hedef.startsWith(u'/') ? hedef.mid(1) : QStringLiteral("xl/") + hedef;
        }
    }
    if (!hata.isEmpty())
        return false;

    // Kept in document order, which is the index a cell of type "s" carries.
    QStringList ortak;
    if (auto ss = parca(z.get(), "xl/sharedStrings.xml", hata)) {
        QXmlStreamReader x(*ss);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"si")
                ortak << metinler(x);
        }
        if (x.hasError()) {
            hata = QStringLiteral("Excel dosyası bozuk.");
            return false;
        }
    }
    if (!hata.isEmpty())
        return false;

    // A missing sheet gets its own message; a failed read keeps the one `parca` set.
    const std::optional<QByteArray> veri = parca(z.get(), sayfa.toUtf8().constData(), hata);
    if (!veri) {
        if (hata.isEmpty())
            hata = QStringLiteral("Excel dosyasında sayfa yok: %1").arg(dosyaAdi);
        return false;
    }
    QXmlStreamReader x(*veri);
    // -1 until the first <row>, so cells outside a row are ignored.
    int sonSatir = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == u"row") {
            bool ok = false;
            const int r = x.attributes().value(QLatin1String("r")).toInt(&ok) - 1;
            // The 1-based r attribute is used only when it moves forward; a missing, unreadable or
            // non-increasing one places the row right after the last. Rows r=1, r=5, then one
            // without r land at indexes 0, 4 and 5.
            sonSatir = ok && r > sonSatir ? r : sonSatir + 1;
            if (sonSatir >= kEnCokSatir) {
                hata = QStringLiteral("Excel dosyasında çok fazla satır var (en çok %1).").arg(kEnCokSatir);
                return false;
            }
            // Gaps are filled with empty rows so every row keeps its sheet position.
            while (satirlar.size() <= sonSatir)
                satirlar << QStringList();
        } else if (x.name() == u"c" && sonSatir >= 0) {
            const QString tur = x.attributes().value(QLatin1String("t")).toString();
            // A cell without a readable column reference goes right after the row's last filled
            // cell.
            int sutun = sutunu(x.attributes().value(QLatin1String("r")));
            // Nothing is appended to `satirlar` while this cell is read, so the reference stays
            // valid.
            QStringList& satir = satirlar[sonSatir];
            if (sutun < 0)
                sutun = int(satir.size());
            QString deger;
            QString v;
            bool degerVar = false;
            // Reads the cell's children up to </c>: <v> is the raw value, <is> an inline string,
            // anything else (a formula, say) is skipped whole.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v") {
                    v = x.readElementText();
                    degerVar = true;
                } else if (x.isStartElement() && x.name() == u"is") {
                    deger = metinler(x);
                } else if (x.isStartElement()) {
                    x.skipCurrentElement();
                } else if (x.isEndElement() && x.name() == u"c") {
                    break;
                }
            }
            // A cell with no <v> keeps its inline text or stays empty. For "s" an index that is
            // not a number or out of range gives an empty string; "b" gives the Turkish words for
            // true and false; untyped and numeric values go through sayiYazisi.
            if (degerVar) {
                if (tur == u"s") {
                    bool ok = false;
                    const int i = v.toInt(&ok);
                    deger = ok && i >= 0 && i < ortak.size() ? ortak[i] : QString();
                } else if (tur == u"b") {
                    deger = v == u"1" ? QStringLiteral("DOĞRU") : QStringLiteral("YANLIŞ");
                } else if (tur == u"str" || tur == u"inlineStr" || tur == u"e") {
                    deger = v;
                } else {
                    deger = sayiYazisi(v);
                }
            }
            // Cells past the column cap are dropped; shorter rows are padded with empty strings up
            // to the cell.
            if (sutun < kEnCokSutun) {
                while (satir.size() <= sutun)
                    satir << QString();
                satir[sutun] = deger;
            }
        }
    }
    // Malformed sheet XML discards everything read so far.
    if (x.hasError()) {
        hata = QStringLiteral("Excel dosyası bozuk: %1").arg(dosyaAdi);
        satirlar.clear();
        return false;
    }
    return true;
}
