#pragma once
// One item of a stock list as "Sepete Ekle" takes it and as SepetEkle2
// sends it. The stock page, the campaign and new-item pages and the quick
// order all go through here, so an item accepted unchanged is sent the same
// way wherever it is added from.

#include "remote/baglantiu.h"

#include <QString>

#include <memory>

namespace pel {
class LocalTable;
class TableData;
}
class TServerMethods1Client;

struct TSepetKalemi {
    qint32 stokno = 0;
    QString barkod;
    QString adi;
    double kdv = 0;      // VAT rate in percent
    qint32 k = 0;        // price kind of the list (0 list price, 1 campaign)
    // The dialog's price and rate boxes as they come up for the item (to the
    // cent, as the boxes hold them) and the VAT-inclusive price of the list.
    double fiyat = 0;
    double ind[4] = {0, 0, 0, 0};
    double kdvdahil = 0;
};

// The current row of an item list (fields STOK_STOKNO, BARKOD, ADI, KDV, K,
// FIYAT, IND1..IND4, KDVDAHIL): price and rates always read.
TSepetKalemi ListeKalemi(const pel::LocalTable& liste);
// A row of a search answer as the stock page fills the dialog: price and
// rates only when the row's K is not negative, else the boxes stay empty.
TSepetKalemi AramaKalemi(const pel::TableData& t, int satir);
TSepetKalemi AramaKalemi(const pel::LocalTable& liste);

// SepetEkle2 for `kalem` with the quantity, price and rates to send; the
// server's answer (1: added).
qint32 SepetEkle2Gonder(TServerMethods1Client& c, std::unique_ptr<TSonucBilgisi> kimlik, qint32 carino,
                        qint32 verenid, const TSepetKalemi& kalem, double miktar, double fiyat,
                        const double (&ind)[4]);
