/*
 * Implements the page rules that need no widgets: texts for searches and price cells, sums over
 * the basket and statement tables, classification of statement kinds and search texts, and
 * decoding of the counter row and banner stream. Each function is independent and looks its
 * columns up by field name, so an absent field is handled per function instead of failing. Only
 * BakiyeHesapla writes into its table. BannerOku's result is what AltBannerKarari decides on.
 */
#include "sayfakurallari.h"

#include "platform/localtable.h"
#include "platform/turkishtext.h"
#include "platform/numberformat.h"
#include "platform/tabledata.h"
#include "remote/proxim.h"
#include "remote/utils.h"

namespace sayfa {

QChar TurkceHarfKatla(QChar c)
{
    return pel::foldTurkishLetter(c);
}

bool AramaYeterli(const QString& metin)
{
    // Surrounding blanks are not counted: "  ab " has 2 characters and fails the minimum of 3.
    return metin.trimmed().size() >= kEnAzAramaHarfi;
}

QString BosAramaMetni(const QString& aranan)
{
    return QStringLiteral("\"%1\" için stok bulunamadı.").arg(aranan.trimmed());
}

QString KesikAramaMetni(int satir)
{
    // A negative count means the result was not cut, and the caller gets an empty text.
    if (satir < 0)
        return {};
    return QStringLiteral("Aramaya uyan stok sayısı sunucunun sınırını aşıyor: yalnızca ilk %1 satır "
                          "gösteriliyor. Lütfen aramanızı daraltınız.")
        .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(satir));
}

QString FiyatBilgisiMetni(double listeFiyati, double kampanyaFiyati, double netFiyat,
                          double kdvliFiyat, const QLocale& yerel)
{
    const auto b = [&](double v) { return pel::formatFloat(v, kTutarBicimi, yerel); };
    const QString satirSonu = QStringLiteral("\r\n");
    QString s = QStringLiteral("Liste Fiyatı: ") + b(listeFiyati) + satirSonu;
    // The campaign line appears only for a price above 0; a zero or negative price leaves three
    // lines.
    if (kampanyaFiyati > 0)
        s += QStringLiteral("Kampanyalı Fiyat: ") + b(kampanyaFiyati) + satirSonu;
    s += QStringLiteral("NetFiyat: ") + b(netFiyat) + satirSonu;
    s += QStringLiteral("KDV li Fiyat: ") + b(kdvliFiyat) + satirSonu;
    return s;
}

TSepetToplami SepetToplami(const pel::LocalTable& sepet)
{
    TSepetToplami t;
    const int sec = sepet.fieldIndex(u"SEC");
    // A statement row's kind text picks its window: exactly "Tediye" or "Tahsilat" is a
    // collection; otherwise "Fatura" anywhere, case-sensitive, is an invoice, so "Satış Faturası"
    // gives etFatura while "satış faturası" gives etDiger.
    const int tutar = sepet.fieldIndex(u"TUTAR");
    const int indirim = sepet.fieldIndex(u"INDIRIMTUTAR");
    const int vergi = sepet.fieldIndex(u"VERGITUTARI");
    // A closed table or one without SEC gives all-zero totals. An absent amount column counts as 0
    // on every line.
    if (sepet.isOpen() && sec >= 0) {
        const auto sayi = [&](int r, int c) { return c >= 0 ? sepet.value(r, c).toDouble() : 0.0; };
        for (int r = 0; r < sepet.rowCount(); ++r) {
            if (sepet.value(r, sec).toInt() != 1)
                continue;
            // Rounding after each addition keeps the sums at two decimals. The derived figures
            // come from the rounded sums: toplam 100.00 and indirim 12.50 give ara 87.50, and
            // vergi 15.75 then gives genel 103.25.
            t.toplam = IkiHaneYuvarla(t.toplam + sayi(r, tutar));
            t.indirim = IkiHaneYuvarla(t.indirim + sayi(r, indirim));
            t.vergi = IkiHaneYuvarla(t.vergi + sayi(r, vergi));
        }
    }
    t.ara = IkiHaneYuvarla(t.toplam - t.indirim);
    t.genel = IkiHaneYuvarla(t.vergi + t.ara);
    return t;
}

void BakiyeHesapla(pel::LocalTable& ekstre)
{
    const int borc = ekstre.fieldIndex(u"BORC");
    const int alacak = ekstre.fieldIndex(u"ALACAK");
    const int bakiye = ekstre.fieldIndex(u"BAKIYE");
    const int d = ekstre.fieldIndex(u"D");
    // BORC or ALACAK may be absent and count as 0; without BAKIYE or D nothing is written.
    if (!ekstre.isOpen() || bakiye < 0 || d < 0)
        return;
    ekstre.disableControls();
    double b = 0;
    for (int r = 0; r < ekstre.rowCount(); ++r) {
        // Running sum in row order, e.g. BORC 100 and ALACAK 30 gives 70 "B"; a next ALACAK of 70
        // gives 0 " "; a next ALACAK of 10 gives -10 "A".
        b = b + ((borc >= 0 ? ekstre.value(r, borc).toDouble() : 0.0) -
                 (alacak >= 0 ? ekstre.value(r, alacak).toDouble() : 0.0));
        ekstre.setValue(r, bakiye, b);
        ekstre.setValue(r, d, b > 0 ? QStringLiteral("B") : b < 0 ? QStringLiteral("A") : QStringLiteral(" "));
    }
    ekstre.first();
    ekstre.enableControls();
}

TEvrakTuru EvrakTuruBul(const QString& turAdi)
{
    if (turAdi == u"Tediye" || turAdi == u"Tahsilat")
        return etTahsilat;
    if (turAdi.contains(u"Fatura", Qt::CaseSensitive))
        return etFatura;
    return etDiger;
}

TAramaYonu AramaYonu(const QString& metin, bool kampanyaSayfasiVar)
{
    // The campaign marker without a campaign page yields Hicbiri, so the literal marker is never
    // searched in the catalogue.
    if (metin == u"#KAMPANYA#")
        return kampanyaSayfasiVar ? TAramaYonu::KampanyaSayfasi : TAramaYonu::Hicbiri;
    if (metin == u"#YENİ#")
        return TAramaYonu::YeniSayfasi;
    return TAramaYonu::KatalogArama;
}

std::optional<TBalon> BalonOku(const pel::TableData& satirlar)
{
    // At least five fields are required; when several rows come, only the last one is read.
    if (satirlar.rowCount() == 0 || satirlar.fieldCount() < 5)
        return std::nullopt;
    const int r = satirlar.rowCount() - 1;
    TBalon b;
    b.sepet = satirlar.value(r, 0).toLongLong();
    b.yeni = satirlar.value(r, 1).toLongLong();
    b.kampanya = satirlar.value(r, 2).toLongLong();
    b.duyuru = satirlar.value(r, 3).toLongLong();
    b.bakiye = satirlar.value(r, 4).toDouble();
    return b;
}

TBalonBasliklari BalonBasliklari(const TBalon& b, const QLocale& yerel)
{
    QLocale l = yerel;
    // Without the group separator, 1250.5 prints as "1250,5" in a Turkish locale instead of
    // "1.250,5"; up to 15 significant digits are kept.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto baslik = [](qint64 n, const char* ad) {
        // The counts are plain digits from QString::number and do not follow the locale.
        return QString::number(n) + u'=' + QString::fromUtf8(ad);
    };
    TBalonBasliklari t;
    t.sepet = baslik(b.sepet, "Sepet");
    t.yeni = baslik(b.yeni, "Yeni Stoklar");
    t.kampanya = baslik(b.kampanya, "Kampanyalı");
    t.duyuru = baslik(b.duyuru, "Duyurular");
    t.bakiye = l.toString(b.bakiye, 'g', 15) + QStringLiteral("=Bakiyeler");
    return t;
}

TBanner BannerOku(TAkis* akis, qint64 boy)
{
    TBanner b;
    // A size of 0 gives Yok without touching the stream.
    if (boy == 0)
        return b;
    // A stream that cannot deliver the announced size gives Eksik with empty data.
    if (std::optional<QByteArray> veri = AkisiOku(akis, boy)) {
        b.durum = TBannerDurumu::Tam;
        b.veri = std::move(*veri);
    } else {
        b.durum = TBannerDurumu::Eksik;
    }
    return b;
}

TAltBanner AltBannerKarari(const TBanner& b)
{
    TAltBanner a;
    // No banner at all clears the strip to the scrolling text alone, at its 40-pixel height.
    if (b.durum == TBannerDurumu::Yok) {
        a.degisir = true;
        return a;
    }
    // An incomplete stream, or one of 10 bytes or fewer, leaves degisir false.
    if (b.durum != TBannerDurumu::Tam || b.veri.size() < kAltBannerEnAzBayt)
        return a;
    QImage resim;
    if (!resim.loadFromData(b.veri, "BMP"))
        return a; // not a bitmap: the strip keeps what it showed
    a.degisir = true;
    a.resim = resim;
    // A 60-pixel picture gives a 60 + 40 = 100 pixel strip.
    a.panelYuksekligi = resim.height() + kKayanYaziYuksekligi;
    return a;
}

} // namespace sayfa
