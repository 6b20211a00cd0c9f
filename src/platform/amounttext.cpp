#include "platform/amounttext.h"

#include "platform/numberformat.h"

#include <cmath>

namespace pel {

namespace {

struct Affixes {
    QString prefix, suffix;
};

// The literal text before the first and after the last digit of a formatted value.
Affixes affixesOf(const QString& shown)
{
    // For a formatted "1,00 TL" the digits span 0 to 3, so the prefix is empty and the suffix is
    // "TL" after trimming; with no digit both are empty.
    int first = -1, last = -1;
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i].isDigit()) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return {};
    return {shown.left(first).trimmed(), shown.mid(last + 1).trimmed()};
}

bool isSign(QChar c)
{
    // U+2212, the typographic minus, counts as a sign too.
    return c == u'-' || c == u'+' || c == QChar(0x2212);
}

bool isSeparator(QChar c, QChar group)
{
    // '.' and ',' always count; the locale's other group character only when one was passed.
    return c == u'.' || c == u',' || (c == group && !c.isNull());
}

// Digits split by `g` in groups of three after a first group of one to three digits.
bool validGroups(QStringView digits, QChar g, QString& out)
{
    // Any Unicode digit is copied as its ASCII digit. With g '.': "1.234.567" has groups 1, 3, 3
    // and gives "1234567"; "12.34" ends on a group of 2 and ".123" starts on a group of 0, so both
    // fail. Digits with no separator pass.
    int group = 0;
    bool first = true;
    for (QChar c : digits) {
        if (c == g) {
            if ((first && (group < 1 || group > 3)) || (!first && group != 3))
                return false;
            first = false;
            group = 0;
            continue;
        }
        out += QChar(u'0' + c.digitValue());
        ++group;
    }
    return first ? group >= 1 : group == 3;
}

QString example(const QLocale& l)
{
    return formatFloat(1234.56, QStringLiteral("#,###,##0.00"), l);
}

// `characters` true means a character that is neither digit nor separator, or no digit at all;
// false means separators in a position that cannot be read.
AmountReading refused(QStringView text, const QLocale& l, bool characters)
{
    AmountReading r;
    const QString t = text.trimmed().toString();
    r.error = characters
        ? QStringLiteral("\"%1\" bir tutar değil. Yalnızca rakam ve ondalık ayırıcı olarak "
                         "virgül ya da nokta yazınız (örnek: %2).")
              .arg(t, example(l))
        : QStringLiteral("\"%1\" tutarı anlaşılamadı. Ondalık ayırıcıyı (virgül ya da nokta) "
                         "bir kez yazınız; binlik ayırıcılar üçer haneyi ayırmalıdır (örnek: %2).")
              .arg(t, example(l));
    return r;
}

} // namespace

AmountReading readAmount(QStringView text, const QLocale& locale, const QString& pattern)
{
    QStringView t = text.trimmed();
    AmountReading r;
    // Blank text is a valid empty reading with value 0.
    if (t.isEmpty()) {
        r.ok = true;
        r.empty = true;
        return r;
    }

    // The pattern's own text around the number, for instance " TL".
    bool negative = false;
    if (!pattern.isEmpty()) {
        const Affixes pos = affixesOf(formatFloat(1.0, pattern, locale));
        const Affixes neg = affixesOf(formatFloat(-1.0, pattern, locale));
        // The negative form is used only when it differs from the positive one and has literal
        // text, such as a leading "-", and the text is longer than that literal text.
        const bool negDiffers = neg.prefix != pos.prefix || neg.suffix != pos.suffix;
        if (negDiffers && (!neg.prefix.isEmpty() || !neg.suffix.isEmpty()) &&
            t.startsWith(neg.prefix) && t.endsWith(neg.suffix) &&
            t.size() > neg.prefix.size() + neg.suffix.size()) {
            negative = true;
            t = t.mid(neg.prefix.size(), t.size() - neg.prefix.size() - neg.suffix.size()).trimmed();
        } else {
            if (!pos.prefix.isEmpty() && t.startsWith(pos.prefix))
                t = t.mid(pos.prefix.size()).trimmed();
            if (!pos.suffix.isEmpty() && t.endsWith(pos.suffix))
                t = t.left(t.size() - pos.suffix.size()).trimmed();
        }
    }
    // A sign after a negative form already matched would be a second one, so it is refused; "+"
    // leaves the value positive.
    if (!t.isEmpty() && isSign(t.front())) {
        if (negative)
            return refused(text, locale, false);
        negative = t.front() != u'+';
        t = t.mid(1).trimmed();
    }

    // The locale's group separator when it is neither "." nor "," (a blank, say).
    const QString gs = locale.groupSeparator();
    QChar group;
    if (gs.size() == 1 && gs[0] != u'.' && gs[0] != u',')
        group = gs[0];
    const QChar localeGroup = gs.size() == 1 ? gs[0] : QChar();

    int digits = 0;
    QString kinds; // separator characters in order of first appearance
    int lastSep = -1;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit()) {
            ++digits;
        } else if (isSeparator(c, group)) {
            if (!kinds.contains(c))
                kinds += c;
            lastSep = i;
        } else {
            return refused(text, locale, true);
        }
    }
    if (digits == 0)
        return refused(text, locale, true);

    QString ascii;
    if (kinds.isEmpty()) {
        for (QChar c : t)
            ascii += QChar(u'0' + c.digitValue());
    } else {
        // `lastKind` is the character of the last separator and `count` how often it occurs
        // anywhere.
        const QChar lastKind = t[lastSep];
        const int count = int(t.count(lastKind));
        bool decimal = false;
        // Two kinds: "1.234,56" has its last separator "," once, so it is decimal and "." groups,
        // giving "1234.56"; "1.234,56,7" is refused.
        if (kinds.size() > 2) {
            return refused(text, locale, false);
        } else if (kinds.size() == 2) {
            // The last separator is the decimal sign, the other one groups.
            if (count != 1 || lastKind == group)
                return refused(text, locale, false);
            decimal = true;
        } else if (count == 1 && lastKind != group) {
            // One separator: decimal, unless it is the locale's grouping of
            // three digits ("1.234" under Turkish settings).
            const QStringView left = t.left(lastSep), right = t.mid(lastSep + 1);
            const bool grouping = lastKind == localeGroup && right.size() == 3 && left.size() >= 1 &&
                                  left.size() <= 3 && left.front().digitValue() != 0;
            decimal = !grouping;
        }
        const QStringView whole = decimal ? t.left(lastSep) : t;
        // With two kinds the grouping character is the other kind; a lone decimal separator leaves
        // no grouping character, so the whole part is copied as is.
        const QChar g = decimal ? (kinds.size() == 2 ? kinds[kinds[0] == lastKind ? 1 : 0] : QChar())
                                : lastKind;
        if (!g.isNull()) {
            if (!validGroups(whole, g, ascii))
                return refused(text, locale, false);
        } else {
            for (QChar c : whole)
                ascii += QChar(u'0' + c.digitValue());
        }
        if (decimal) {
            ascii += u'.';
            for (QChar c : t.mid(lastSep + 1))
                ascii += QChar(u'0' + c.digitValue());
        }
    }
    // ".5" becomes "0.5".
    if (ascii.startsWith(u'.'))
        ascii.prepend(u'0');
    bool ok = false;
    const double v = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e15) {
        r.error = QStringLiteral("\"%1\" tutar olarak çok büyük.").arg(text.trimmed().toString());
        return r;
    }
    r.ok = true;
    r.value = negative ? -v : v;
    return r;
}

} // namespace pel
