/*
 * Small client helpers: a modal message box with its system sound, a money display format for the
 * Double fields of a local table, rounding to two decimals through the locale's own number text,
 * decoding of hex text into bytes, checks for rows and ticked rows of a local table, and the
 * user's document and data folder paths.
 */
#include "utils.h"

#include "klasor_sistem.h"
#include "mesajpenceresi.h"
#include "platform/error.h"
#include "platform/numberformat.h"
#include "platform/seams.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

int MesajGoster(const QString& mesaj, int tip, ButonSeti butonlar, int secili)
{
    TMesajPenceresi pencere(mesaj, tip, butonlar, secili, QApplication::activeWindow());
    // A type with no sound gives 0, so the sound plays only when there is one, before the window
    // blocks.
    if (const unsigned ses = TMesajPenceresi::TipSesi(tip))
        pel::playSystemSound(ses);
    // The result of the modal run is the caller's answer.
    return pel::execModal(pencere);
}

void SayiBicimiVer(pel::LocalTable& tablo)
{
    for (int i = 0; i < tablo.fieldCount(); ++i)
        if (tablo.field(i).type == pel::FieldType::Double)
            tablo.setDisplayFormat(i, kTutarBicimi);
}

// Rounds by printing x with two decimals in the current locale and reading the text back; if that
// text does not parse, pel::roundHalfAway does the rounding instead.
double IkiHaneYuvarla(double x)
{
    const QLocale yerel;
    QString metin = pel::formatFloat(x, QStringLiteral("#,###,##.00"), yerel);
    // The group separators go before the decimal point is replaced: where the locale writes
    // "1.234,57", removing '.' first and then turning ',' into '.' gives "1234.57", whereas the
    // other order would drop the decimal point too.
    metin.remove(yerel.groupSeparator());
    metin.replace(yerel.decimalPoint(), QStringLiteral("."));
    bool ok = false;
    const double sonuc = metin.toDouble(&ok);
    return ok ? sonuc : pel::roundHalfAway(x, 2);
}

namespace {
int hexDegeri(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}
} // namespace

// Two hex digits make one byte; an odd last digit stands alone, so "ABC" gives 0xAB, 0x0C.
QByteArray HexResimCoz(QStringView metin)
{
    QByteArray sonuc;
    // The +1 leaves room for that odd last byte.
    sonuc.reserve(metin.size() / 2 + 1);
    for (qsizetype p = 0; p < metin.size(); p += 2) {
        const qsizetype n = std::min<qsizetype>(2, metin.size() - p);
        int deger = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const int d = hexDegeri(metin[p + i]);
            // Any non-hex character throws EConvertError, quoting the pair it sits in.
            if (d < 0)
                throw pel::Error(QStringLiteral("'%1' geçerli bir onaltılık değer değil")
                                     .arg(metin.mid(p, n).toString()),
                                 QStringLiteral("EConvertError"));
            deger = deger * 16 + d;
        }
        sonuc.append(char(deger));
    }
    return sonuc;
}

bool KayitVarmi(const pel::LocalTable& tablo)
{
    return tablo.isOpen() && tablo.rowCount() != 0;
}

// Moves the table's cursor: it stays on the first row whose SEC is 1, or ends past the last row; a
// table with no SEC field counts as having nothing ticked.
bool SeciliVarmi(pel::LocalTable& tablo)
{
    if (!KayitVarmi(tablo))
        return false;
    const int sec = tablo.fieldIndex(u"SEC");
    if (sec < 0)
        return false;
    tablo.first();
    while (!tablo.atEnd()) {
        if (tablo.data().numberAt(tablo.currentRow(), sec) == 1)
            return true;
        tablo.next();
    }
    return false;
}

QString BelgelerKlasoruAl()
{
    return QDir::toNativeSeparators(QString::fromStdString(SistemBelgelerKlasoru()));
}

// The "pelmora" folder under the system data folder is created when missing, so the returned path
// exists.
QString VeriKlasoruAl()
{
    const QString klasor = QString::fromStdString(SistemVeriKlasoru()) + QDir::separator() +
                           QStringLiteral("pelmora");
    if (!SistemKlasorVarmi(klasor.toStdString()))
        SistemKlasorOlustur(klasor.toStdString()); // the parents too, on a new account
    return QDir::toNativeSeparators(klasor);
}

QString YerelVeriKlasoruAl()
{
    return QDir::toNativeSeparators(QString::fromStdString(SistemYerelVeriKlasoru()));
}
