/*
 * Folds Turkish letters to plain Latin ones for comparing part codes, and converts between file
 * bytes and QString by byte-order mark, by UTF-8, or through kCp1254Ust for code page 1254 bytes
 * from 0x80 up.
 */
#include "turkishtext.h"

#include <QStringDecoder>

namespace {
// Code page 1254 bytes 0x80..0xFF; 0 marks an undefined byte.
constexpr char16_t kCp1254Ust[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178, 0x00A0,
    0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6,
    0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1,
    0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
    0x00CD, 0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2,
    0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED,
    0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8,
    0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};
} // namespace

namespace pel {

QChar foldTurkishLetter(QChar c)
{
    switch (c.unicode()) {
    case u'ğ': return u'g';
    case u'ü': return u'u';
    case u'ş': return u's';
    case u'ö': return u'o';
    case u'ç': return u'c';
    case u'Ğ': return u'G';
    case u'Ü': return u'U';
    case u'Ş': return u'S';
    case u'İ': return u'I';
    case u'Ö': return u'O';
    case u'Ç': return u'C';
    // Dotless ı folds to a capital I, unlike the other lower-case letters, which keep their case.
    case u'ı': return u'I';
    default: return c;
    }
}

QString foldCode(QStringView code)
{
    QString out;
    out.reserve(code.size());
    for (QChar c : code) {
        if (c.isSpace() || c == u'-' || c == u'.' || c == u'/')
            continue;
        // Folding comes before toUpper, so no Turkish letter reaches the case mapping; "ş-1.a"
        // becomes "S1A".
        out += foldTurkishLetter(c).toUpper();
    }
    return out;
}

QString decodeText(const QByteArray& b)
{
    if (b.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(b.mid(2));
    if (b.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(b.mid(2));
    if (b.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(b.mid(3));
    // Without a mark: UTF-8 when the bytes are valid UTF-8, else code page 1254.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString metin = utf8.decode(b);
    // A single invalid UTF-8 sequence anywhere in the input switches the whole text to the code
    // page table, even if most of the bytes were valid UTF-8.
    if (!utf8.hasError())
        return metin;
    QString out;
    out.reserve(b.size());
    for (char c : b) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below 0x80 pass through unchanged; a byte whose table entry is 0 becomes '?'.
        out += u < 0x80 ? QChar(u) : QChar(kCp1254Ust[u - 0x80] ? kCp1254Ust[u - 0x80] : u'?');
    }
    return out;
}

QByteArray toCp1254(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        char b = '?';
        // Scans the 128-entry table linearly for each non-ASCII unit. Each UTF-16 unit maps to one
        // byte, so a character above U+FFFF becomes two '?'.
        for (int i = 0; i < 128; ++i)
            if (kCp1254Ust[i] == u) {
                b = char(0x80 + i);
                break;
            }
        out += b;
    }
    return out;
}

} // namespace pel
