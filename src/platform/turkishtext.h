#pragma once
// Turkish text helpers: letter folding for codes and searches, and the
// bytes of text files from other programs (UTF-16/UTF-8 with a mark, UTF-8,
// or the Turkish ANSI code page 1254).

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

namespace pel {

// A Turkish letter becomes its plain Latin letter (ı and İ become I); every
// other character stays as it is.
QChar foldTurkishLetter(QChar c);

// A part code as it is compared: Turkish letters folded, upper case, and
// without blanks, "-", "." and "/" ("1k0-615 301.a" and "1K0615301A" are one code).
QString foldCode(QStringView code);

// Text of a file's bytes, by byte-order mark, UTF-8 or code page 1254.
QString decodeText(const QByteArray& bytes);
// Code page 1254 bytes of a text; characters it lacks become "?".
QByteArray toCp1254(const QString& text);

} // namespace pel
