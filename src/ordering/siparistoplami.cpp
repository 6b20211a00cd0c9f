/*
 * Computes order totals: TUTAR and INDIRIMTUTAR are summed with two-decimal rounding at each step,
 * and VAT comes from the fixed factor. Also provides the percent-off net price and a lenient
 * parser for typed amounts.
 */
#include "siparistoplami.h"

#include "platform/localtable.h"
#include "remote/utils.h"

TSiparisToplami SiparisToplami(double tutar, double indirim)
{
    TSiparisToplami t;
    t.tutar = tutar;
    t.indirim = indirim;
    t.net = IkiHaneYuvarla(tutar - indirim);
    // VAT is the rounded gross minus net, so that net plus VAT lands on the cent. For example, net
    // 100.00 gives 118.00 - 100.00 = 18.00.
    t.vergi = IkiHaneYuvarla(t.net * kSabitKdvCarpani) - t.net;
    t.genel = IkiHaneYuvarla(t.net + t.vergi);
    return t;
}

TSiparisToplami SiparisToplami(const pel::LocalTable& satirlar)
{
    double tutar = 0, indirim = 0;
    // A closed table gives all totals as 0.
    if (satirlar.isOpen()) {
        const int ct = satirlar.fieldIndex(u"TUTAR");
        const int ci = satirlar.fieldIndex(u"INDIRIMTUTAR");
        for (int r = 0; r < satirlar.rowCount(); ++r) {
            // A missing column adds 0 for each row.
            tutar = IkiHaneYuvarla(tutar + (ct >= 0 ? satirlar.value(r, ct).toDouble() : 0.0));
            indirim = IkiHaneYuvarla(indirim + (ci >= 0 ? satirlar.value(r, ci).toDouble() : 0.0));
        }
    }
    return SiparisToplami(tutar, indirim);
}

double NetFiyat(double fiyat, double oran)
{
    // A rate of 0 or below leaves the price as it is; 10 off 50.00 gives 45.00.
    return oran > 0 ? fiyat - fiyat * oran / 100 : fiyat;
}

bool YaziliSayiOku(const QString& metin, const QLocale& yerel, double& deger)
{
    const QString ayrac = yerel.decimalPoint();
    QString rakamlar;
    bool eksi = false;
    for (QChar ch : metin) {
        // Digits of any script become ASCII digits. Only the first decimal point is kept, and
        // group separators and other text are dropped. With a comma as decimal point, "1.234,50
        // TL" becomes "1234.50".
        if (ch.isDigit())
            rakamlar += QChar(u'0' + ch.digitValue());
        else if (QString(ch) == ayrac && !rakamlar.contains(u'.'))
            rakamlar += u'.';
        else if (ch == u'-' || ch == u'(')
            eksi = true;
    }
    bool tamam = false;
    const double v = rakamlar.toDouble(&tamam);
    // Text without digits leaves `deger` unchanged.
    if (!tamam)
        return false;
    deger = eksi ? -v : v;
    return true;
}
