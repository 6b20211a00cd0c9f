#include "turkce.h"

#include "platform/numberformat.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace pelsrv {

QString katla(QStringView metin)
{
    QString s;
    s.reserve(metin.size());
    bool bosluk = false;
    for (QChar c : metin) {
        char16_t u = c.unicode();
        switch (u) {
        case u'ğ': case u'Ğ': u = u'G'; break;
        case u'ü': case u'Ü': u = u'U'; break;
        case u'ş': case u'Ş': u = u'S'; break;
        case u'ı': case u'İ': case u'i': u = u'I'; break;
        case u'ö': case u'Ö': u = u'O'; break;
        case u'ç': case u'Ç': u = u'C'; break;
        case u'â': case u'Â': u = u'A'; break;
        case u'î': case u'Î': u = u'I'; break;
        case u'û': case u'Û': u = u'U'; break;
        default:
            if (u < 128) {
                if (u >= 'a' && u <= 'z')
                    u = char16_t(u - 32);
            } else {
                u = QChar(u).toUpper().unicode();
            }
        }
        if (QChar(u).isSpace()) {
            if (!bosluk && !s.isEmpty())
                s += u' ';
            bosluk = true;
            continue;
        }
        bosluk = false;
        s += QChar(u);
    }
    if (s.endsWith(u' '))
        s.chop(1);
    return s;
}

QString tlBicim(double tutar)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return pel::formatFloat(tutar, QStringLiteral("#,###,##0.00"), tr);
}

QString indirimYazisi(double r1, double r2, double r3, double r4)
{
    QStringList parcalar;
    for (double r : {r1, r2, r3, r4})
        if (r > 0)
            parcalar << QLocale(QLocale::Turkish).toString(r, 'g', 6);
    return parcalar.join(u'+');
}

double iskontoUygula(double brut, double r1, double r2, double r3, double r4)
{
    double n = brut;
    for (double r : {r1, r2, r3, r4})
        if (r > 0)
            n -= n * r / 100.0;
    return n;
}

namespace {

// The value's 15 significant digits as an integer of cents, half away from
// zero; the digits come from to_chars as in the shared rounding.
double kurusOndalik(double a)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    // "d.dddddddddddddde[+-]xx"
    qint64 rakamlar = 0;
    const char* p = buf;
    for (; p != r.ptr && *p != 'e'; ++p)
        if (*p != '.')
            rakamlar = rakamlar * 10 + (*p - '0');
    int us = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, us);
    // rakamlar * 10^(us - 14) euros = rakamlar * 10^(us - 12) cents.
    const int kaydir = us - 12;
    if (kaydir >= 0) {
        for (int i = 0; i < kaydir; ++i)
            rakamlar *= 10;
        return double(rakamlar);
    }
    if (kaydir < -15)
        return 0.0;
    qint64 bolen = 1;
    for (int i = 0; i < -kaydir; ++i)
        bolen *= 10;
    qint64 kurus = rakamlar / bolen;
    if ((rakamlar % bolen) * 2 >= bolen)
        ++kurus;
    return double(kurus);
}

} // namespace

double yuvarla2(double x)
{
    if (!std::isfinite(x))
        return x;
    const double a = std::fabs(x);
    // Cents stay exact integers below 2^53; beyond, the shared rounding.
    if (a >= 1e12)
        return pel::roundHalfAway(x, 2);
    const double y = a * 100.0;
    const double alt = std::floor(y);
    const double kesir = y - alt;
    double kurus;
    // Away from a half cent the 15-digit form rounds the same way as the
    // value; near one its digits decide.
    if (std::fabs(kesir - 0.5) > y * 1e-13 + 1e-12)
        kurus = kesir > 0.5 ? alt + 1.0 : alt;
    else
        kurus = kurusOndalik(a);
    // Correctly rounded division: the same double as reading "kurus/100".
    const double r = kurus / 100.0;
    return x < 0 && r != 0.0 ? -r : r;
}

} // namespace pelsrv
