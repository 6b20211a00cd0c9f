/*
 * Reads a basket item from a row through a field-lookup function, so a LocalTable's current row
 * and a TableData row share one reader. Also sends an item with SepetEkle2.
 */
#include "sepetkalemi.h"

#include "platform/localtable.h"
#include "platform/numberformat.h"
#include "platform/tabledata.h"
#include "remote/proxim.h"

#include <functional>

namespace {

using Alan = std::function<QVariant(QStringView)>;

// An amount as a dialog box holds it.
double kutuDegeri(const QVariant& v)
{
    // Half away from zero to the cent: 12.345 gives 12.35.
    return pel::roundHalfAway(v.toDouble(), 2);
}

TSepetKalemi oku(const Alan& alan, bool fiyatli)
{
    TSepetKalemi k;
    k.stokno = alan(u"STOK_STOKNO").toInt();
    k.barkod = alan(u"BARKOD").toString();
    k.adi = alan(u"ADI").toString();
    k.kdv = alan(u"KDV").toDouble();
    // K is rounded to the nearest whole number.
    k.k = qRound(alan(u"K").toDouble());
    // Without prices, fiyat, ind and kdvdahil stay 0.
    if (!fiyatli)
        return k;
    k.fiyat = kutuDegeri(alan(u"FIYAT"));
    const char16_t* oranlar[] = {u"IND1", u"IND2", u"IND3", u"IND4"};
    for (int i = 0; i < 4; ++i)
        k.ind[i] = kutuDegeri(alan(oranlar[i]));
    k.kdvdahil = alan(u"KDVDAHIL").toDouble();
    return k;
}

} // namespace

TSepetKalemi ListeKalemi(const pel::LocalTable& liste)
{
    return oku([&](QStringView ad) { return liste.fieldValue(ad); }, true);
}

TSepetKalemi AramaKalemi(const pel::LocalTable& liste)
{
    // A negative K marks a row without prices.
    return oku([&](QStringView ad) { return liste.fieldValue(ad); }, liste.fieldValue(u"K").toInt() >= 0);
}

TSepetKalemi AramaKalemi(const pel::TableData& t, int satir)
{
    const Alan alan = [&](QStringView ad) {
        const int c = t.fieldIndex(ad);
        // A field the row set lacks reads as an empty QVariant, which converts to 0 or to an empty
        // text.
        return c >= 0 ? t.value(satir, c) : QVariant();
    };
    return oku(alan, alan(u"K").toInt() >= 0);
}

qint32 SepetEkle2Gonder(TServerMethods1Client& c, std::unique_ptr<TSonucBilgisi> kimlik, qint32 carino,
                        qint32 verenid, const TSepetKalemi& kalem, double miktar, double fiyat,
                        const double (&ind)[4])
{
    // The VAT rate goes as a whole number (qRound, 8.5 gives 9). The first rate comes before
    // verenid and the other three after k, in the order the server call takes them.
    return c.SepetEkle2(std::move(kimlik), carino, kalem.stokno, kalem.barkod, kalem.adi, miktar,
                        qRound(kalem.kdv), fiyat, ind[0], verenid, kalem.k, ind[1], ind[2], ind[3]);
}
