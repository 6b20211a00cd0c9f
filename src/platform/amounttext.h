#pragma once
// Reading a typed amount. Both "," and "." are taken as the decimal sign
// where the text leaves no doubt: one separator ("12,5", "12.5"), or
// thousands groups of three digits before one decimal sign ("1.234,56",
// "1,234.56"). A single separator followed by exactly three digits is the
// locale's grouping when it is the locale's group separator ("1.234" is
// 1234 under Turkish settings, 1.234 under C settings). Everything else is
// refused with a Turkish message; no character is ever skipped.

#include <QLocale>
#include <QString>
#include <QStringView>

namespace pel {

struct AmountReading {
    bool ok = false;
    bool empty = false; // nothing but blanks: reads as 0
    double value = 0;   // as typed, not rounded
    QString error;      // the message when !ok
};

// `pattern` is the display pattern of the box ("#,###,##0.00", ",0.00 TL;-,0.00 TL"):
// its literal text around the digits (such as " TL") may stand around the number.
AmountReading readAmount(QStringView text, const QLocale& locale = QLocale(),
                         const QString& pattern = QString());

} // namespace pel
