/*
 * Fills the store database with a reproducible demo data set: sales representatives, customers,
 * items with pictures, orders, baskets, account statements, collections with card receipts,
 * screens and banners. A splitmix64 die seeded from the item count makes the random choices of the
 * main pass, so a given count draws the same sequence, while the representatives' extra customers
 * use a die of their own. ornekVeriKur runs the rebuild inside m.islem: it empties the tables,
 * inserts representatives, customers, items, lookup rows, orders and statements in that order,
 * then calls temsilciCarileriEkle and hesapOrnekleriKur, which continue the statement and receipt
 * numbers already in the tables. Workstations registered by hand are read before the wipe and
 * registered again after the demo ones from demoCihazlari.
 */
#include "ornekveri.h"

#include "medya.h"
#include "turkce.h"

#include "platform/datetime.h"
#include "platform/error.h"

#include <QScopeGuard>

#include <QSqlQuery>

#include <cmath>

namespace pelsrv {

namespace {

// splitmix64: the same numbers on every platform.
class Zar {
public:
    // The seed is the whole state, so two dice built with the same seed return the same sequence;
    // callers rely on this to redraw identical data.
    explicit Zar(quint64 tohum) : m_s(tohum) {}
    quint64 sonraki()
    {
        // Each call first advances the stored state by a fixed odd step and then mixes a copy of
        // it with the shifts and multiplies below. The stored state itself is never mixed, so the
        // output depends only on the seed and on how many calls came before.
        quint64 z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Inclusive range, taken from the remainder of the next draw: aralik(8, 17) takes the draw
    // modulo 10 and adds 8, giving 8 to 17. The upper bound must not be below the lower one.
    int aralik(int alt, int ust) { return alt + int(sonraki() % quint64(ust - alt + 1)); }
    // Picks an element of a fixed-size array by the next draw modulo its length; the length comes
    // from the array type, so this only accepts real arrays, not pointers.
    template <class T, size_t N> const T& sec(const T (&dizi)[N]) { return dizi[sonraki() % N]; }
    // True when the draw modulo 100 is below the percentage: olasilik(70) holds for remainders 0
    // to 69, seven times in ten; 0 never holds and 100 always does.
    bool olasilik(int yuzde) { return int(sonraki() % 100) < yuzde; }

private:
    quint64 m_s;
};

// One catalogue part: its name, a second name, its group, its unit and a price band that item list
// prices are drawn from.
struct Parca {
    const char16_t* adi;
    const char16_t* digerAdi;
    const char16_t* grup;
    const char16_t* birim;
    // Price band in whole currency units; ornekVeriKur multiplies both ends by 100 and draws whole
    // cents in between, so 450 and 1900 give list prices from 450.00 to 1900.00.
    int fiyatAlt, fiyatUst;
};

// Each item draws one entry of this table; the group "YAĞ" is the only one that gets the 20
// percent VAT rate, every other group gets 18.
const Parca kParcalar[] = {
    {u"FREN BALATASI ÖN", u"BRAKE PAD FRONT", u"FREN SİSTEMİ", u"TAKIM", 450, 1900},
    {u"FREN BALATASI ARKA", u"BRAKE PAD REAR", u"FREN SİSTEMİ", u"TAKIM", 380, 1600},
    {u"FREN DİSKİ ÖN", u"BRAKE DISC FRONT", u"FREN SİSTEMİ", u"ADET", 700, 3200},
    {u"FREN DİSKİ ARKA", u"BRAKE DISC REAR", u"FREN SİSTEMİ", u"ADET", 600, 2800},
    {u"FREN KALİPERİ ÖN SAĞ", u"BRAKE CALIPER", u"FREN SİSTEMİ", u"ADET", 1500, 5200},
    {u"ABS SENSÖRÜ ÖN", u"ABS SENSOR", u"FREN SİSTEMİ", u"ADET", 350, 1400},
    {u"YAĞ FİLTRESİ", u"OIL FILTER", u"FİLTRE", u"ADET", 90, 420},
    {u"HAVA FİLTRESİ", u"AIR FILTER", u"FİLTRE", u"ADET", 120, 560},
    {u"POLEN FİLTRESİ", u"CABIN FILTER", u"FİLTRE", u"ADET", 95, 380},
    {u"YAKIT FİLTRESİ", u"FUEL FILTER", u"FİLTRE", u"ADET", 150, 900},
    {u"DEBRİYAJ SETİ", u"CLUTCH KIT", u"ŞANZIMAN", u"SET", 2500, 9800},
    {u"DEBRİYAJ RULMANI", u"RELEASE BEARING", u"ŞANZIMAN", u"ADET", 450, 1800},
    {u"VOLANT", u"FLYWHEEL", u"ŞANZIMAN", u"ADET", 4200, 14500},
    {u"AMORTİSÖR ÖN", u"SHOCK ABSORBER FRONT", u"SÜSPANSİYON", u"ADET", 900, 3600},
    {u"AMORTİSÖR ARKA", u"SHOCK ABSORBER REAR", u"SÜSPANSİYON", u"ADET", 750, 3000},
    {u"ROT BAŞI", u"TIE ROD END", u"SÜSPANSİYON", u"ADET", 180, 760},
    {u"ROT MİLİ", u"AXIAL JOINT", u"SÜSPANSİYON", u"ADET", 220, 880},
    {u"SALINCAK ÖN SAĞ", u"CONTROL ARM RIGHT", u"SÜSPANSİYON", u"ADET", 650, 2600},
    {u"SALINCAK ÖN SOL", u"CONTROL ARM LEFT", u"SÜSPANSİYON", u"ADET", 650, 2600},
    {u"Z ROT", u"STABILISER LINK", u"SÜSPANSİYON", u"ADET", 150, 620},
    {u"HELEZON YAY ÖN", u"COIL SPRING", u"SÜSPANSİYON", u"ADET", 500, 1900},
    {u"TRİGER SETİ", u"TIMING BELT KIT", u"MOTOR", u"SET", 1400, 5600},
    {u"DEVİRDAİM POMPASI", u"WATER PUMP", u"SOĞUTMA", u"ADET", 800, 3400},
    {u"RADYATÖR", u"RADIATOR", u"SOĞUTMA", u"ADET", 1800, 7200},
    {u"TERMOSTAT", u"THERMOSTAT", u"SOĞUTMA", u"ADET", 250, 1100},
    {u"FAN MOTORU", u"RADIATOR FAN", u"SOĞUTMA", u"ADET", 1600, 5400},
    {u"BUJİ", u"SPARK PLUG", u"ATEŞLEME", u"ADET", 80, 420},
    {u"ATEŞLEME BOBİNİ", u"IGNITION COIL", u"ATEŞLEME", u"ADET", 600, 2400},
    {u"KIZDIRMA BUJİSİ", u"GLOW PLUG", u"ATEŞLEME", u"ADET", 220, 780},
    {u"MARŞ MOTORU", u"STARTER MOTOR", u"ELEKTRİK", u"ADET", 3200, 9800},
    {u"ŞARJ DİNAMOSU", u"ALTERNATOR", u"ELEKTRİK", u"ADET", 3800, 12500},
    {u"AKÜ 60 AH", u"BATTERY 60AH", u"ELEKTRİK", u"ADET", 2200, 4200},
    {u"V KAYIŞI", u"V-RIBBED BELT", u"MOTOR", u"ADET", 150, 650},
    {u"KAYIŞ GERGİ RULMANI", u"TENSIONER PULLEY", u"MOTOR", u"ADET", 400, 1600},
    {u"MOTOR TAKOZU", u"ENGINE MOUNT", u"MOTOR", u"ADET", 450, 1900},
    {u"SİLİNDİR KAPAK CONTASI", u"CYLINDER HEAD GASKET", u"MOTOR", u"ADET", 350, 1500},
    {u"YAĞ POMPASI", u"OIL PUMP", u"MOTOR", u"ADET", 1200, 4300},
    {u"ENJEKTÖR", u"INJECTOR", u"YAKIT SİSTEMİ", u"ADET", 2800, 9600},
    {u"YAKIT POMPASI", u"FUEL PUMP", u"YAKIT SİSTEMİ", u"ADET", 1400, 5200},
    {u"OKSİJEN SENSÖRÜ", u"LAMBDA SENSOR", u"ELEKTRİK", u"ADET", 900, 3300},
    {u"TEKER RULMANI ÖN", u"WHEEL BEARING FRONT", u"AKTARMA", u"ADET", 500, 2100},
    {u"AKS KÖRÜĞÜ", u"CV BOOT", u"AKTARMA", u"ADET", 120, 480},
    {u"AKS KOMPLE SAĞ", u"DRIVE SHAFT", u"AKTARMA", u"ADET", 2400, 8800},
    {u"EGZOZ SUSTURUCU ARKA", u"REAR SILENCER", u"EGZOZ", u"ADET", 700, 2800},
    {u"KATALİTİK KONVERTÖR", u"CATALYTIC CONVERTER", u"EGZOZ", u"ADET", 4500, 16000},
    {u"SİLECEK SÜPÜRGESİ", u"WIPER BLADE", u"AKSESUAR", u"TAKIM", 160, 620},
    {u"FAR SAĞ", u"HEADLAMP RIGHT", u"AYDINLATMA", u"ADET", 1800, 7600},
    {u"STOP LAMBASI SOL", u"TAIL LAMP LEFT", u"AYDINLATMA", u"ADET", 700, 2700},
    {u"KLİMA KOMPRESÖRÜ", u"AC COMPRESSOR", u"KLİMA", u"ADET", 6500, 19800},
    {u"HİDROLİK DİREKSİYON POMPASI", u"POWER STEERING PUMP", u"DİREKSİYON", u"ADET", 2600, 9200},
    {u"MOTOR YAĞI 5W30 4 LT", u"ENGINE OIL 5W30", u"YAĞ", u"LİTRE", 650, 1450},
    {u"ANTİFRİZ 3 LT", u"ANTIFREEZE", u"YAĞ", u"LİTRE", 180, 420},
};

// A vehicle model together with the layout its OEM numbers are built in; the layout is the case
// number chosen in oemNumarasi.
struct Arac {
    const char16_t* model;
    int oemStil; // layout of the maker's part numbers
};

// Each item draws one of these; the model text goes to the item's model column and its layout
// decides the shape of all of that item's OEM numbers.
const Arac kAraclar[] = {
    {u"FIAT DOBLO 1.3 MJT", 0},   {u"FIAT EGEA 1.4", 0},        {u"FIAT LİNEA 1.3 MJT", 0},
    {u"RENAULT CLIO IV 1.5 DCI", 1}, {u"RENAULT MEGANE III 1.5 DCI", 1},
    {u"DACIA DUSTER 1.5 DCI", 1}, {u"VW PASSAT B6 1.6 TDI", 2}, {u"VW GOLF VII 1.4 TSI", 2},
    {u"VW CADDY 2.0 TDI", 2},     {u"FORD TRANSIT 2.2 TDCI", 3}, {u"FORD FOCUS III 1.6", 3},
    {u"FORD COURIER 1.5 TDCI", 3}, {u"TOYOTA COROLLA 1.6", 4},  {u"HYUNDAI ACCENT BLUE 1.6", 4},
    {u"OPEL ASTRA J 1.6", 5},     {u"PEUGEOT 301 1.6 HDI", 5},  {u"CITROEN BERLINGO 1.6 HDI", 5},
    {u"MERCEDES SPRINTER 313", 2}, {u"TOFAŞ ŞAHİN 1.6", 0},      {u"HONDA CIVIC 1.6", 4},
};

struct Marka {
    const char16_t* adi;
    // Prefix written before the two three-digit groups of an item's manufacturer code, so a prefix
    // "W " yields codes shaped like "W 123 456".
    const char16_t* onek;
};

const Marka kMarkalar[] = {
    {u"BOSCH", u"0 986 "},    {u"VALEO", u"8"},         {u"MANN FILTER", u"W "},
    {u"SACHS", u"3000 "},     {u"TRW", u"GDB"},         {u"LEMFÖRDER", u"3"},
    {u"FEBI", u"1"},          {u"MAHLE", u"OC "},       {u"NGK", u"BKR"},
    {u"GATES", u"K0"},        {u"SKF", u"VKBA "},       {u"BREMBO", u"P "},
    {u"DELPHI", u"LP"},       {u"CONTINENTAL", u"CT"},  {u"HELLA", u"1EL "},
    {u"KALE OTO", u"KL-"},    {u"MOTORSAN", u"MTS-"},   {u"ORJİNAL", u"OE-"},
};

// Special codes, one drawn for each item's ozelkod column.
const char16_t* const kOzelKodlar[] = {u"A1", u"A2", u"B1", u"B2", u"C1", u"İTHAL", u"YERLİ"};

// Appends the EAN-13 check digit to a 12-digit string: digits at even positions weigh 1, those at
// odd positions 3, and the check digit raises the sum to a multiple of ten. For 869000000001 the
// sum is 8 + 18 + 9 + 3 = 38, so the digit is 2 and the result is 8690000000012. The input must
// hold at least 12 decimal digits.
QString ean13(const QString& on12)
{
    int t = 0;
    for (int i = 0; i < 12; ++i)
        t += (on12[i].unicode() - u'0') * ((i % 2) ? 3 : 1);
    // The outer modulo turns a sum that is already a multiple of ten into check digit 0 instead of
    // 10.
    return on12 + QChar(u'0' + (10 - t % 10) % 10);
}

// Builds one random OEM number in the layout given by stil; every digit is a separate die draw, so
// how many draws a call uses depends on the layout.
QString oemNumarasi(Zar& z, int stil)
{
    // Returns the requested number of random decimal digits, one die call per digit.
    auto r = [&](int basamak) {
        QString s;
        for (int i = 0; i < basamak; ++i)
            s += QChar(u'0' + z.aralik(0, 9));
        return s;
    };
    switch (stil) {
    case 0: return QStringLiteral("5") + r(7);                                   // Fiat
    case 1: return QStringLiteral("77 01 ") + r(3) + u' ' + r(3);                // Renault
    case 2: {                                                                    // VAG
        // Layout 2 starts with one of these fixed three-character heads, followed by two
        // three-digit groups and a trailing " A".
        static const char16_t* h[] = {u"1K0", u"3C0", u"5Q0", u"2K5", u"7E0"};
        return QString::fromUtf16(z.sec(h)) + u' ' + r(3) + u' ' + r(3) + QStringLiteral(" A");
    }
    case 3: return r(7);                                                         // Ford
    case 4: return QStringLiteral("04465-") + r(5);                              // Toyota
    // Any layout other than 0 to 4 gets this shape: a fixed head, then groups of two, three and
    // two digits.
    default: return QStringLiteral("16 ") + r(2) + u' ' + r(3) + u' ' + r(2);   // PSA/Opel
    }
}

// A sales representative; its position in kSaticilar plus one is the saticino written for it, and
// the code looks it up again with saticino - 1.
struct Satici {
    const char16_t* adi;
    const char16_t* telefon;
    const char16_t* mail;
};

const Satici kSaticilar[] = {
    {u"AHMET YILMAZ", u"0532 411 20 31", u"ahmet.yilmaz@pelmora.com.tr"},
    {u"MEHMET KAYA", u"0533 512 40 22", u"mehmet.kaya@pelmora.com.tr"},
    {u"AYŞE DEMİR", u"0542 613 55 10", u"ayse.demir@pelmora.com.tr"},
    {u"MUSTAFA ÇELİK", u"0505 714 66 48", u"mustafa.celik@pelmora.com.tr"},
    {u"FATMA ŞAHİN", u"0544 815 77 93", u"fatma.sahin@pelmora.com.tr"},
};

// Company names for customers; ornekVeriKur cycles through them and adds a city once they start
// repeating.
const char16_t* const kFirmaAdlari[] = {
    u"ÖZDEMİR OTO YEDEK PARÇA", u"KARADENİZ OTOMOTİV", u"GÜNEŞ OTO SERVİS", u"YILDIZ OTO",
    u"ERDOĞAN MOTOR", u"ÇAĞDAŞ OTO ELEKTRİK", u"AKDENİZ YEDEK PARÇA", u"DOĞAN OTO BAKIM",
    u"ŞİMŞEK FREN", u"EGE OTO YEDEK", u"ANADOLU OTOMOTİV", u"BOZKURT OTO", u"TÜRKMEN MOTOR",
    u"ÖZKAN OTO SANAYİ", u"ARSLAN OTO PARÇA", u"KILIÇ OTO TAMİR", u"ATLAS YEDEK PARÇA",
    u"MARMARA OTO", u"KORKMAZ OTOMOTİV", u"UÇAR OTO SERVİS",
};
// Legal-form suffixes, one drawn and appended to every customer name.
const char16_t* const kUnvanlar[] = {u"LTD. ŞTİ.", u"SAN. TİC. LTD. ŞTİ.", u"A.Ş.", u"TİC."};
// Contact names, drawn for each customer's yetkili column and reused as the name that places their
// orders and baskets.
const char16_t* const kKisiler[] = {
    u"HASAN ÖZTÜRK", u"ALİ KOÇ",      u"HÜSEYİN AYDIN", u"İBRAHİM ARSLAN", u"OSMAN DOĞAN",
    u"EMRE ŞEN",     u"MURAT ÇETİN",  u"SERKAN YURT",  u"GÖKHAN ERDEM",   u"CEM GÜLER",
};
// A city with its district, tax office and telephone area code; a customer takes all four from one
// entry so its address, tax office and phone numbers agree.
struct Sehir {
    const char16_t* il;
    const char16_t* ilce;
    const char16_t* vd;
    const char16_t* alan;
};
const Sehir kSehirler[] = {
    {u"İSTANBUL", u"İKİTELLİ", u"İKİTELLİ V.D.", u"0212"}, {u"ANKARA", u"OSTİM", u"OSTİM V.D.", u"0312"},
    {u"İZMİR", u"BORNOVA", u"BORNOVA V.D.", u"0232"},      {u"BURSA", u"NİLÜFER", u"NİLÜFER V.D.", u"0224"},
    {u"KONYA", u"KARATAY", u"MEVLANA V.D.", u"0332"},      {u"ADANA", u"SEYHAN", u"5 OCAK V.D.", u"0322"},
    {u"SAMSUN", u"İLKADIM", u"GAZİLER V.D.", u"0362"},     {u"TRABZON", u"ORTAHİSAR", u"KARADENİZ V.D.", u"0462"},
    {u"ANTALYA", u"KEPEZ", u"DÜDEN V.D.", u"0242"},        {u"KAYSERİ", u"MELİKGAZİ", u"ERCİYES V.D.", u"0352"},
};

// A landline in the given area code: the code, a group from 200 to 799 and two groups from 10 to
// 99. Each call uses three die draws, so whether a caller makes a call changes every later draw.
QString tel(Zar& z, const char16_t* alan)
{
    return QString::fromUtf16(alan) + QStringLiteral(" %1 %2 %3")
                                          .arg(z.aralik(200, 799))
                                          .arg(z.aralik(10, 99))
                                          .arg(z.aralik(10, 99));
}

// Tables emptied before the rebuild, in this order: rows that point at other tables go before the
// rows they point to, such as receipts and collections before statement rows, order lines before
// orders, items before their pictures and customers before representatives.
const char* const kSilinecekler[] = {
    "sanalpos", "tahsilatlar", "faturasatirlari", "ekstre", "siparissatirlari", "siparisler",
    "sepet", "kargolar", "kargoturleri", "teslimler", "ekranlar", "bannerlar", "cihazlar",
    "stokara", "stoklar", "resimler", "cariler", "saticilar",
};

// What the later steps need of a main customer: its number, its representative, the four discount
// rates bound as ind1 to ind4, its payment term in days and its contact name.
struct Cari {
    qint64 carino;
    int saticino;
    double ind[4];
    int vade;
    QString yetkili;
};

// What orders, baskets and invoices need of an item; fiyat is the campaign price when k is 1 and
// the list price otherwise.
struct StokOzet {
    qint64 stokno;
    QString barkod, adi;
    double fiyat, kdv;
    // 1 for campaign items; order and basket lines for these keep only the customer's first
    // discount.
    int k;
};

// The demo customers' accounts cover every path of the history screens:
// open balances of items in every stock status, partly delivered; and
// statement rows of each kind: an invoice with lines, a cash and a card
// collection (with its receipt), a payment, besides the opening balance.
void hesapOrnekleriKur(Magaza& m, double gun0)
{
    // Only the three demo customers, found by their codes; if a code is missing, the loop below
    // simply runs for fewer customers.
    QList<qint64> cariler;
    {
        Sorgu s(m, QStringLiteral("SELECT carino FROM cariler WHERE carikod IN ('120.01.001', "
                                  "'120.01.002', '120.01.003') ORDER BY carino"));
        s.calistir();
        while (s.sonraki())
            cariler << s.tamsayi(0);
    }
    // Runs a query that returns a single value and gives back its first column, or 0 when there is
    // no row.
    const auto enBuyuk = [&](const char* sql) {
        Sorgu s(m, QString::fromLatin1(sql));
        s.calistir();
        return s.sonraki() ? s.tamsayi(0) : 0;
    };
    for (const qint64 carino : cariler) {
        // Balances: one order, one line per stock status, partly delivered.
        Sorgu o(m, QStringLiteral("INSERT INTO siparisler(carino, tarih, teslimid, kargoid, kargofirma, "
                                  "verenid, veren, mesaj, alannotu, saticinotu, durum) VALUES(?, ?, 2, 1, 1, 0, "
                                  "'Satış Temsilcisi', 'Eksikler gelince gönderiniz.', "
                                  "'Eksik ürünler tedarikte.', 'Tedarikçiden termin istendi.', 5)"));
        // The order is dated two days before gun0 at 10:00 (10/24 of a day) with status 5; its
        // fixed delivery kind and carrier refer to rows that ornekVeriKur inserted earlier.
        o.bagla(carino).bagla(gun0 - 2 + 10 / 24.0).calistir();
        // The new order's number becomes the key of its lines.
        const qint64 idno = o.sonId();
        // One line per stock status from 0 to 5, each taking the lowest-numbered item in that
        // status; a status with no items is skipped.
        for (int durum = 0; durum <= 5; ++durum) {
            Sorgu st(m, QStringLiteral("SELECT stokno, barkod, adi, listefiyat, kdv FROM stoklar WHERE durum = ? "
                                       "ORDER BY stokno LIMIT 1"));
            st.bagla(durum).calistir();
            if (!st.sonraki())
                continue;
            // Quantity grows with the status, and the delivered part cycles 0, 1, 2: status 4
            // gives 8 ordered, 1 delivered and 7 left.
            const double miktar = 4 + durum, teslim = durum % 3;
            Sorgu l(m, QStringLiteral("INSERT INTO siparissatirlari(idno, sepetsirano, stokno, barkod, stokadi, "
                                      "miktar, teslimedilen, kalan, birimfiyat, ilkfiyat, ind1, ind2, ind3, ind4, "
                                      "kdv, k, tarih, verenid, veren) VALUES(?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 10, 0, 0, "
                                      "0, ?, 0, ?, 0, 'Satış Temsilcisi')"));
            // The binds follow the placeholders in order; the list price is bound both as unit
            // price and as first price, and the first discount of 10 is fixed in the SQL.
            l.bagla(idno).bagla(st.tamsayi(0)).bagla(st.metin(1)).bagla(st.metin(2)).bagla(miktar);
            l.bagla(teslim).bagla(miktar - teslim).bagla(st.sayi(3)).bagla(st.sayi(3)).bagla(st.sayi(4));
            l.bagla(gun0 - 2 + 10 / 24.0).calistir();
        }

        // Statement rows after the generated ones.
        double tarih = gun0 - 1 + 9 / 24.0;
        // Adds one statement row for the current customer and returns its number. The number is
        // MAX(idno) + 1, read again for each row, so it follows the rows written by the main pass
        // and temsilciCarileriEkle; vade and saticino are copied from the customer row by the
        // INSERT ... SELECT. Each call moves the shared tarih on by one hour, so the rows start at
        // 09:00 the day before gun0 and stay in order.
        const auto ekstreEkle = [&](const QString& tur, double borc, double alacak, const QString& aciklama) {
            const qint64 no = enBuyuk("SELECT COALESCE(MAX(idno), 0) + 1 FROM ekstre");
            Sorgu e(m, QStringLiteral("INSERT INTO ekstre(idno, carino, tarih, turadi, evrak, borc, alacak, "
                                      "aciklama, vade, saticino) SELECT ?, ?, ?, ?, ?, ?, ?, ?, vade, saticino "
                                      "FROM cariler WHERE carino = ?"));
            e.bagla(no).bagla(carino).bagla(tarih).bagla(tur);
            // Document number: PLM, the year of gun0, then the row number padded to six digits, so
            // row 42 ends in 000042.
            e.bagla(QStringLiteral("PLM%1%2").arg(pel::fromDayCount(gun0).date().year()).arg(no, 6, 10, QChar(u'0')));
            e.bagla(borc).bagla(alacak).bagla(aciklama).bagla(carino).calistir();
            tarih += 1 / 24.0;
            return no;
        };
        // The invoice row goes in with a zero debit, only to obtain its number for the lines; its
        // debit is filled in once the lines have been summed.
        const qint64 fatura = ekstreEkle(QStringLiteral("Satış Faturası"), 0, 0, QStringLiteral("Sipariş sevkiyatı"));
        double toplam = 0;
        {
            // Three items in status 1, skipping the lowest-numbered one, ordered by stock number;
            // they get quantities 2, 3 and 4.
            Sorgu st(m, QStringLiteral("SELECT stokno, listefiyat, kdv FROM stoklar WHERE durum = 1 ORDER BY stokno "
                                       "LIMIT 3 OFFSET 1"));
            st.calistir();
            int miktar = 2;
            while (st.sonraki()) {
                Sorgu f(m, QStringLiteral("INSERT INTO faturasatirlari(idno, stokno, miktar, birimfiyat, ind1, "
                                          "ind2, kdv, masraf) VALUES(?, ?, ?, ?, 10, 5, ?, 0)"));
                f.bagla(fatura).bagla(st.tamsayi(0)).bagla(double(miktar)).bagla(st.sayi(1)).bagla(st.sayi(2));
                f.calistir();
                // Recomputes each line's gross the same way its row is stored: net after discounts
                // 10 and 5 through iskontoUygula, rounded to cents, then VAT added and rounded
                // again, so a net of 171.00 at 18 percent adds 201.78.
                const double net = yuvarla2(iskontoUygula(miktar * st.sayi(1), 10, 5, 0, 0));
                toplam += yuvarla2(net * (1 + st.sayi(2) / 100));
                ++miktar;
            }
        }
        // Writes the summed total as the invoice debit, so the statement agrees with its lines.
        Sorgu u(m, QStringLiteral("UPDATE ekstre SET borc = ? WHERE idno = ?"));
        u.bagla(yuvarla2(toplam)).bagla(fatura).calistir();

        // Adds one collection line under a statement row; its due date is the current tarih cut to
        // the whole day, and its description is the kind followed by " tahsilatı".
        const auto tahsilatEkle = [&](qint64 no, const QString& cins, double tutar, const QString& ref) {
            Sorgu t(m, QStringLiteral("INSERT INTO tahsilatlar(idno, cins, vade, tutar, aciklama, ref, saat) "
                                      "VALUES(?, ?, ?, ?, ?, ?, '10:15')"));
            t.bagla(no).bagla(cins).bagla(std::floor(tarih)).bagla(tutar);
            t.bagla(cins + QStringLiteral(" tahsilatı")).bagla(ref).calistir();
        };
        // A collection of 750 recorded as two lines, 500 cash and 250 transfer, both under the
        // same statement row so that the lines add up to its credit.
        const qint64 nakit = ekstreEkle(QStringLiteral("Tahsilat"), 0, 750, QStringLiteral("Tahsilat"));
        tahsilatEkle(nakit, QStringLiteral("Nakit"), 500, QStringLiteral("N%1-1").arg(nakit));
        tahsilatEkle(nakit, QStringLiteral("Havale"), 250, QStringLiteral("N%1-2").arg(nakit));

        const double kartTutar = 1250.40;
        const qint64 kart = ekstreEkle(QStringLiteral("Tahsilat"), 0, kartTutar,
                                       QStringLiteral("Sanal POS ile kredi kartı tahsilatı"));
        // The card collection is a single line for the whole amount and is the only one of these
        // that gets a receipt.
        tahsilatEkle(kart, QStringLiteral("Kredi Kartı"), kartTutar, QStringLiteral("R%1-1").arg(kart));
        // The receipt number follows the highest one the main pass stored.
        const qint64 posNo = enBuyuk("SELECT COALESCE(MAX(sirano), 0) + 1 FROM sanalpos");
        const QByteArray pdf = pdfYaz(
            QStringLiteral("Sanal POS Ödeme Dekontu"),
            QStringLiteral("Dekont No: %1   Tarih: %2")
                .arg(posNo)
                .arg(pel::fromDayCount(tarih).date().toString(QStringLiteral("dd.MM.yyyy"))),
            {QStringLiteral("Açıklama"), QStringLiteral("Değer")},
            {{QStringLiteral("Cari No"), QString::number(carino)},
             {QStringLiteral("Kart"), QStringLiteral("**** **** **** 4417")},
             {QStringLiteral("Tutar"), tlBicim(kartTutar) + QStringLiteral(" TL")},
             {QStringLiteral("Taksit"), QStringLiteral("Tek Çekim")}},
            {QStringLiteral("İşleminiz başarıyla tamamlanmıştır.")});
        // Links the receipt to the card collection through its statement number.
        Sorgu p(m, QStringLiteral("INSERT INTO sanalpos(sirano, idno, pdf) VALUES(?, ?, ?)"));
        p.bagla(posNo).bagla(kart).bagla(pdf).calistir();

        // A payment to the customer is a debit on the statement, backed by a matching transfer
        // line of the same amount.
        const qint64 tediye = ekstreEkle(QStringLiteral("Tediye"), 120, 0, QStringLiteral("Fazla ödeme iadesi"));
        tahsilatEkle(tediye, QStringLiteral("Havale"), 120, QStringLiteral("HV%1").arg(tediye));
    }
}

// More customers for the two demo representatives (sales representatives 1
// and 2), each with orders in every state 2 to 7, some with baskets, and an
// account statement. Drawn from a die of their own, so that the rest of the
// demo store stays as it is.
void temsilciCarileriEkle(Magaza& m, const QList<StokOzet>& stoklar, double gun0, int ilkNo, int adet)
{
    // The seed is a constant, so these customers come out the same whatever the item count is.
    Zar z(0x54454D53494C4349ull);
    // Uniform pick from the items created by ornekVeriKur; the list must not be empty.
    auto stokSec = [&]() -> const StokOzet& {
        return stoklar[int(z.sonraki() % quint64(stoklar.size()))];
    };
    // Counts orders across all of these customers, so statuses run 2 to 7 in turn over the whole
    // group instead of restarting for each customer.
    int siparisSayaci = 0;
    Sorgu evrakSon(m, QStringLiteral("SELECT COALESCE(MAX(idno), 0) FROM ekstre"));
    evrakSon.calistir();
    // Statement numbers continue after the highest one already written; an empty table starts at
    // 1.
    qint64 evrakNo = evrakSon.sonraki() ? evrakSon.tamsayi(0) + 1 : 1;
    for (int i = ilkNo; i < ilkNo + adet; ++i) {
        // Representatives 1 and 2 in turn, counted from the first new customer: with ilkNo 61,
        // customer 61 gets 1 and 62 gets 2.
        const int saticino = (i - ilkNo) % 2 + 1;
        // City and company name step through their tables by multiples of i, so consecutive
        // customers land on different entries.
        const Sehir& sh = kSehirler[(i * 3) % std::size(kSehirler)];
        const QString ad = QString::fromUtf16(kFirmaAdlari[(i * 5) % std::size(kFirmaAdlari)]) + u' ' +
                           QString::fromUtf16(sh.il) + u' ' + QString::fromUtf16(z.sec(kUnvanlar));
        // Customer code with the number padded to three digits: 61 becomes 120.01.061.
        const QString kod = QStringLiteral("120.01.%1").arg(i, 3, 10, QChar(u'0'));
        const QString yetkili = QString::fromUtf16(z.sec(kKisiler));
        static const double r1[] = {10, 15, 20, 25};
        const double ind1 = z.sec(r1);
        static const int vadeler[] = {30, 45, 60, 90};
        const int vade = z.sec(vadeler);
        // every fifth has no district, every seventh neither district nor city
        const QString ilce = i % 5 == 0 || i % 7 == 0 ? QString() : QString::fromUtf16(sh.ilce);
        const QString il = i % 7 == 0 ? QString() : QString::fromUtf16(sh.il);
        Sorgu s(m, QStringLiteral(
                       "INSERT INTO cariler(carino, carikod, cariadi, saticino, yetkili, ozelkod, "
                       "anagrup, altgrup, adres1, adres2, ilce, il, vergidairesi, vergino, tel1, "
                       "tel2, fax1, fax2, gsm, email, vade, ind1, ind2, ind3, ind4, katla) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?)"));
        s.bagla(i).bagla(kod).bagla(ad).bagla(saticino).bagla(yetkili);
        s.bagla(i % 3 == 0 ? QStringLiteral("BAYİ") : QStringLiteral("SERVİS"));
        s.bagla(i % 2 ? QStringLiteral("TOPTAN") : QStringLiteral("PERAKENDE"));
        s.bagla(QStringLiteral("BÖLGE %1").arg((i % 4) + 1));
        s.bagla(QStringLiteral("%1 CAD. NO:%2").arg(QString::fromUtf16(sh.ilce)).arg(z.aralik(1, 120)));
        s.bagla(i % 4 == 0 ? QStringLiteral("SANAYİ BÖLGESİ") : QString());
        s.bagla(ilce).bagla(il).bagla(QString::fromUtf16(sh.vd));
        // Tax numbers from 2000000000 upward, apart from the main customers' range, which starts
        // at 1000000000.
        s.bagla(QStringLiteral("%1").arg(2000000000 + i * 7919));
        // The second landline goes only to odd-numbered customers and the first fax only to those
        // not divisible by three; tel draws only when it is called, so these choices shift the
        // later draws.
        s.bagla(tel(z, sh.alan)).bagla(i % 2 ? tel(z, sh.alan) : QString());
        s.bagla(i % 3 ? tel(z, sh.alan) : QString()).bagla(QString());
        s.bagla(QStringLiteral("05%1 %2 %3 %4").arg(z.aralik(30, 55)).arg(z.aralik(100, 999)).arg(z.aralik(10, 99)).arg(z.aralik(10, 99)));
        s.bagla(QStringLiteral("info@bayi%1.com.tr").arg(i, 3, 10, QChar(u'0')));
        s.bagla(vade).bagla(ind1).bagla(katla(kod + u' ' + ad + u' ' + yetkili)).calistir();

        // saticino is 1 or 2 here, so this reads index 0 or 1 of kSaticilar.
        const QString satici = QString::fromUtf16(kSaticilar[saticino - 1].adi);
        const int siparisAdet = z.aralik(1, 3);
        for (int o = 0; o < siparisAdet; ++o) {
            // Statuses cycle 2, 3, 4, 5, 6, 7 across the orders of all these customers.
            const int durum = 2 + siparisSayaci++ % 6;
            const double tarih = gun0 - z.aralik(0, 60) + z.aralik(8, 17) / 24.0;
            const int kargoTur = z.aralik(1, 3);
            // The carrier must belong to the drawn cargo type: type 1 uses carriers 1 to 3, type 2
            // uses 4 or 5 and type 3 uses carrier 6, matching the tur column of the kargolar rows.
            const int kargo = kargoTur == 1 ? z.aralik(1, 3) : kargoTur == 2 ? z.aralik(4, 5) : 6;
            // Odd-numbered orders of a customer are placed by its representative, the others by
            // its contact.
            const QString veren = o % 2 ? satici : yetkili;
            Sorgu o1(m, QStringLiteral(
                            "INSERT INTO siparisler(carino, tarih, teslimid, kargoid, kargofirma, verenid, "
                            "veren, mesaj, alannotu, saticinotu, durum) VALUES(?, ?, ?, ?, ?, 0, ?, '', '', '', ?)"));
            o1.bagla(i).bagla(tarih).bagla(z.aralik(1, 3)).bagla(kargoTur).bagla(kargo).bagla(veren);
            o1.bagla(durum).calistir();
            const qint64 idno = o1.sonId();
            const int satirAdet = z.aralik(1, 4);
            for (int l = 0; l < satirAdet; ++l) {
                const StokOzet& st = stokSec();
                const double miktar = z.aralik(1, 10);
                // Status 7 lines are fully delivered and status 5 lines half, rounded down (7
                // ordered gives 3 delivered and 4 left); other statuses have nothing delivered.
                const double teslim = durum == 7 ? miktar : durum == 5 ? std::floor(miktar / 2) : 0;
                Sorgu l2(m, QStringLiteral(
                                "INSERT INTO siparissatirlari(idno, sepetsirano, stokno, barkod, stokadi, "
                                "miktar, teslimedilen, kalan, birimfiyat, ilkfiyat, ind1, ind2, ind3, "
                                "ind4, kdv, k, tarih, verenid, veren) VALUES(?, 0, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, 0, 0, 0, ?, ?, ?, 0, ?)"));
                l2.bagla(idno).bagla(st.stokno).bagla(st.barkod).bagla(st.adi).bagla(miktar);
                l2.bagla(teslim).bagla(miktar - teslim).bagla(st.fiyat).bagla(st.fiyat);
                l2.bagla(ind1).bagla(st.kdv).bagla(st.k).bagla(tarih).bagla(veren).calistir();
            }
        }
        // Only every third customer gets basket lines, one to three of them.
        if (i % 3 == 0) {
            const int sepetAdet = z.aralik(1, 3);
            for (int l = 0; l < sepetAdet; ++l) {
                const StokOzet& st = stokSec();
                Sorgu b(m, QStringLiteral(
                               "INSERT INTO sepet(carino, stokno, barkod, stokadi, miktar, birimfiyat, ind1, "
                               "ind2, ind3, ind4, kdv, k, sec, verenid, veren, tarih) VALUES(?, ?, ?, ?, ?, "
                               "?, ?, 0, 0, 0, ?, ?, 0, 0, ?, ?)"));
                b.bagla(i).bagla(st.stokno).bagla(st.barkod).bagla(st.adi).bagla(double(z.aralik(1, 8)));
                b.bagla(st.fiyat).bagla(ind1).bagla(st.kdv).bagla(st.k).bagla(yetkili);
                b.bagla(gun0 - z.aralik(0, 5) + z.aralik(8, 18) / 24.0).calistir();
            }
        }

        // Statement: opening balance, invoices with their lines, a collection.
        auto ekstreEkle = [&](double tarih, const QString& tur, double borc, double alacak,
                              const QString& aciklama) {
            // Unlike hesapOrnekleriKur, this binds vade and saticino from the values drawn for
            // this customer, and each call takes the next local evrakNo.
            Sorgu e(m, QStringLiteral("INSERT INTO ekstre(idno, carino, tarih, turadi, evrak, borc, "
                                      "alacak, aciklama, vade, saticino) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            const qint64 no = evrakNo++;
            e.bagla(no).bagla(i).bagla(tarih).bagla(tur);
            e.bagla(QStringLiteral("PLM%1%2").arg(pel::fromDayCount(gun0).date().year()).arg(no, 6, 10, QChar(u'0')));
            e.bagla(borc).bagla(alacak).bagla(aciklama).bagla(vade).bagla(saticino).calistir();
            return no;
        };
        // The opening balance is dated 150 days back and drawn in cents up to 8000.00; invoices
        // follow every 10 to 30 days.
        double tarih = gun0 - 150;
        ekstreEkle(tarih, QStringLiteral("Devir"), z.aralik(0, 800000) / 100.0, 0,
                   QStringLiteral("Önceki dönemden devir"));
        const int faturaAdet = z.aralik(2, 4);
        for (int f = 0; f < faturaAdet; ++f) {
            tarih += z.aralik(10, 30);
            // As elsewhere, the invoice goes in with a zero debit, and its total is written once
            // the lines are in.
            const qint64 no = ekstreEkle(tarih, QStringLiteral("Satış Faturası"), 0, 0,
                                         satici + QStringLiteral(" siparişi"));
            double toplam = 0;
            const int satir = z.aralik(1, 4);
            for (int l = 0; l < satir; ++l) {
                const StokOzet& st = stokSec();
                const double miktar = z.aralik(1, 8);
                Sorgu fs(m, QStringLiteral("INSERT INTO faturasatirlari(idno, stokno, miktar, birimfiyat, "
                                           "ind1, ind2, kdv, masraf) VALUES(?, ?, ?, ?, ?, 0, ?, 0)"));
                fs.bagla(no).bagla(st.stokno).bagla(miktar).bagla(st.fiyat).bagla(ind1).bagla(st.kdv).calistir();
                // Line totals use only the customer's first discount, the same rate bound to the
                // line above.
                const double net = yuvarla2(iskontoUygula(miktar * st.fiyat, ind1, 0, 0, 0));
                toplam += yuvarla2(net * (1 + st.kdv / 100));
            }
            Sorgu u(m, QStringLiteral("UPDATE ekstre SET borc = ? WHERE idno = ?"));
            u.bagla(yuvarla2(toplam)).bagla(no).calistir();
        }
        // Seven customers in ten get one transfer collection of 500.00 to 9000.00, 5 to 20 days
        // after the last invoice; its due date keeps the time of day.
        if (z.olasilik(70)) {
            tarih += z.aralik(5, 20);
            const double tutar = z.aralik(50000, 900000) / 100.0;
            const qint64 no = ekstreEkle(tarih, QStringLiteral("Tahsilat"), 0, tutar, QStringLiteral("Tahsilat"));
            Sorgu t(m, QStringLiteral("INSERT INTO tahsilatlar(idno, cins, vade, tutar, aciklama, ref, saat) "
                                      "VALUES(?, 'Havale', ?, ?, 'Havale tahsilatı', ?, '10:15')"));
            t.bagla(no).bagla(tarih).bagla(tutar).bagla(QStringLiteral("R%1-1").arg(no)).calistir();
        }
    }
}

} // namespace

// Lists the demo workstations: five active ones for device kinds 0 to 4 and one inactive customer
// workstation. All of them share one password, and each mail is the lowercased user name with a
// fixed domain.
QList<CihazKaydi> demoCihazlari()
{
    const QString sifre = QStringLiteral("1234");
    QList<CihazKaydi> l;
    auto ekle = [&](const char* id, const char* ad, int tip, const char* cari, bool aktif, int satici) {
        CihazKaydi k;
        k.bilgisayarId = QString::fromLatin1(id);
        k.kullanici = QString::fromLatin1(ad);
        k.sifre = sifre;
        k.tip = tip;
        k.cariKod = QString::fromLatin1(cari);
        k.aktif = aktif;
        k.saticiNo = satici;
        k.mail = k.kullanici.toLower() + QStringLiteral("@ornek-bayi.com.tr");
        l << k;
    };
    // Customer workstations point at customers by code; the two representative workstations have
    // no customer and carry representative numbers 1 and 2 instead.
    ekle("DEMO-MUSTERI", "MUSTERI", 0, "120.01.001", true, 0);
    ekle("DEMO-TEMSILCI", "TEMSILCI", 1, "", true, 1);
    ekle("DEMO-TEMSILCI2", "TEMSILCI2", 2, "", true, 2);
    ekle("DEMO-KISITLI", "KISITLI", 3, "120.01.002", true, 0);
    ekle("DEMO-KAMPANYASIZ", "KAMPANYASIZ", 4, "120.01.003", true, 0);
    ekle("DEMO-PASIF", "PASIF", 0, "120.01.004", false, 0);
    return l;
}

// Rebuilds the demo data for stokAdedi items with bugun as today; an out-of-range count throws
// pel::Error before the database is touched.
void ornekVeriKur(Magaza& m, int stokAdedi, QDate bugun)
{
    if (stokAdedi < 1 || stokAdedi > 1000000)
        throw pel::Error(QStringLiteral("Stok adedi 1 ile 1000000 arasında olmalı."));
    // Dates below are day counts with the time as a fraction of a day: gun0 - 2 + 10 / 24.0 is
    // 10:00 two days before today.
    const double gun0 = pel::toDayCount(bugun);
    // Mixing the item count into the seed gives each count its own but repeatable sequence.
    Zar z(0x50454C4D4F5241ull ^ quint64(stokAdedi));

    // Workstations registered by hand, kept across the rebuild.
    QList<CihazKaydi> elle;
    {
        // IDs of the demo workstations; these are left out here because the end of the rebuild
        // registers them afresh.
        const QStringList demoIdler = [] {
            QStringList l;
            for (const auto& d : demoCihazlari())
                l << d.bilgisayarId;
            return l;
        }();
        // The customer code is read through a LEFT JOIN so that the workstation can be tied again,
        // after the rebuild, to whichever customer has that code; a workstation without a customer
        // keeps an empty code.
        Sorgu s(m, QStringLiteral("SELECT c.bilgisayarid, c.adi, c.sifre, c.tip, k.carikod, c.aktif, "
                                  "c.mail FROM cihazlar c LEFT JOIN cariler k ON k.carino = c.carino"));
        s.calistir();
        while (s.sonraki()) {
            CihazKaydi k;
            k.bilgisayarId = s.metin(0);
            k.kullanici = s.metin(1);
            k.sifre = s.metin(2);
            k.tip = int(s.tamsayi(3));
            k.cariKod = s.metin(4);
            k.aktif = s.tamsayi(5) != 0;
            k.mail = s.metin(6);
            if (!demoIdler.contains(k.bilgisayarId))
                elle << k;
        }
    }

    // The whole rebuild is one transaction: with a rollback journal the new
    // pages are written once (a write-ahead log would hold them twice), and a
    // larger cache keeps the index pages in memory. Both are undone after.
    if (!m.pg()) {
        QSqlQuery q(m.db());
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // For SQLite a negative cache size is in KiB: -262144 is 256 MiB, and the guard below goes
        // back to 64 MiB and WAL mode.
        q.exec(QStringLiteral("PRAGMA cache_size=-262144"));
    }
    // The guard runs when ornekVeriKur returns or throws, so the settings are restored only after
    // the workstations are registered as well; when m.pg() is true it does nothing.
    const auto geriAl = qScopeGuard([&m] {
        if (m.pg())
            return;
        QSqlQuery q(m.db());
        q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    });
    // Everything in this lambda runs through m.islem; registering the workstations afterwards is
    // outside it.
    m.islem([&] {
        QSqlDatabase db = m.db();
        // The search index is built in one pass once the items are in.
        m.aramaDiziniBirak();
        for (const char* t : kSilinecekler)
            calistir(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        m.anahtarlariIlerlet();

        // Sales representatives.
        {
            // Representatives are numbered from 1 in table order, which is the numbering used by
            // every saticino below.
            int no = 1;
            for (const auto& st : kSaticilar) {
                Sorgu t(m, QStringLiteral("INSERT INTO saticilar(saticino, adi, telefon, mail) VALUES(?, ?, ?, ?)"));
                t.bagla(no++).bagla(QString::fromUtf16(st.adi)).bagla(QString::fromUtf16(st.telefon));
                t.bagla(QString::fromUtf16(st.mail)).calistir();
            }
        }

        // Customers.
        QList<Cari> cariler;
        {
            // Sixty main customers numbered 1 to 60; representatives repeat every five customers,
            // so customer 6 gets representative 1 again.
            const int adet = 60;
            for (int i = 1; i <= adet; ++i) {
                Cari c;
                c.carino = i;
                c.saticino = (i - 1) % int(std::size(kSaticilar)) + 1;
                static const double r1[] = {10, 15, 20, 25};
                static const double r2[] = {0, 5, 10};
                static const double r3[] = {0, 0, 2.5, 5};
                static const double r4[] = {0, 0, 0, 1};
                // Each customer takes its draws in a fixed order: four discounts, payment term,
                // contact, then address numbers and phones. Reordering any of them changes every
                // later customer and item.
                c.ind[0] = z.sec(r1);
                c.ind[1] = z.sec(r2);
                c.ind[2] = z.sec(r3);
                c.ind[3] = z.sec(r4);
                static const int vadeler[] = {30, 45, 60, 90};
                c.vade = z.sec(vadeler);
                c.yetkili = QString::fromUtf16(z.sec(kKisiler));
                // The city steps by seven through the ten cities: customer 1 gets index 7,
                // customer 2 index 4.
                const Sehir& sh = kSehirler[(i * 7) % std::size(kSehirler)];
                // Customer 1 always gets the fixed demo name; customers from 2 on take
                // kFirmaAdlari from its first entry.
                QString ad = i == 1 ? QStringLiteral("DEMO OTO YEDEK PARÇA")
                                    : QString::fromUtf16(kFirmaAdlari[(i - 2) % std::size(kFirmaAdlari)]);
                // Once the 20 names repeat, from customer 22 on, the city is added to keep
                // repeated names apart: 22 gets the first name again plus its city.
                if (i > 1 + int(std::size(kFirmaAdlari)))
                    ad += QStringLiteral(" ") + QString::fromUtf16(sh.il);
                ad += u' ' + QString::fromUtf16(z.sec(kUnvanlar));
                const QString kod = QStringLiteral("120.01.%1").arg(i, 3, 10, QChar(u'0'));
                Sorgu s(m, QStringLiteral(
                               "INSERT INTO cariler(carino, carikod, cariadi, saticino, yetkili, ozelkod, "
                               "anagrup, altgrup, adres1, adres2, ilce, il, vergidairesi, vergino, tel1, "
                               "tel2, fax1, fax2, gsm, email, vade, ind1, ind2, ind3, ind4, katla) "
                               "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                s.bagla(c.carino).bagla(kod).bagla(ad).bagla(c.saticino).bagla(c.yetkili);
                s.bagla(i % 3 == 0 ? QStringLiteral("BAYİ") : QStringLiteral("SERVİS"));
                s.bagla(i % 2 ? QStringLiteral("TOPTAN") : QStringLiteral("PERAKENDE"));
                s.bagla(QStringLiteral("BÖLGE %1").arg((i % 4) + 1));
                s.bagla(QStringLiteral("%1 SANAYİ SİTESİ %2. BLOK NO:%3")
                            .arg(QString::fromUtf16(sh.ilce))
                            .arg(z.aralik(1, 12))
                            .arg(z.aralik(1, 80)));
                s.bagla(i % 2 ? QStringLiteral("OTO YEDEK PARÇA ÇARŞISI") : QString());
                s.bagla(QString::fromUtf16(sh.ilce)).bagla(QString::fromUtf16(sh.il));
                s.bagla(QString::fromUtf16(sh.vd)).bagla(QStringLiteral("%1").arg(1000000000 + i * 7919));
                // Only every third customer gets a second landline, and tel draws only when it is
                // called.
                s.bagla(tel(z, sh.alan)).bagla(i % 3 ? QString() : tel(z, sh.alan));
                s.bagla(tel(z, sh.alan)).bagla(QString());
                s.bagla(QStringLiteral("05%1 %2 %3 %4").arg(z.aralik(30, 55)).arg(z.aralik(100, 999)).arg(z.aralik(10, 99)).arg(z.aralik(10, 99)));
                s.bagla(QStringLiteral("info@bayi%1.com.tr").arg(i, 3, 10, QChar(u'0')));
                s.bagla(c.vade).bagla(c.ind[0]).bagla(c.ind[1]).bagla(c.ind[2]).bagla(c.ind[3]);
                s.bagla(katla(kod + u' ' + ad + u' ' + c.yetkili)).calistir();
                cariler << c;
            }
        }

        // Items, with pictures for a share of them.
        QList<StokOzet> stoklar;
        stoklar.reserve(stokAdedi);
        {
            // Prepared once and reused for every picture inserted in the loop.
            Sorgu resim(m, QStringLiteral("INSERT INTO resimler(tip, veri) VALUES('image/jpeg', ?)"));
            for (int i = 1; i <= stokAdedi; ++i) {
                // Three draws per item choose the part, the vehicle and the brand, always in this
                // order.
                const Parca& p = kParcalar[z.sonraki() % std::size(kParcalar)];
                const Arac& a = kAraclar[z.sonraki() % std::size(kAraclar)];
                const Marka& mk = kMarkalar[z.sonraki() % std::size(kMarkalar)];
                const QString adi = QString::fromUtf16(p.adi);
                // Barcode 8690 plus the item number padded to eight digits, then the check digit:
                // item 1 gets 8690000000012.
                const QString barkod = ean13(QStringLiteral("8690%1").arg(i, 8, 10, QChar(u'0')));
                const QString oem1 = oemNumarasi(z, a.oemStil);
                // The extra OEM numbers appear with falling odds of 60, 30 and 10 percent, and
                // each is drawn only when it appears.
                const QString oem2 = z.olasilik(60) ? oemNumarasi(z, a.oemStil) : QString();
                const QString oem3 = z.olasilik(30) ? oemNumarasi(z, a.oemStil) : QString();
                const QString oem4 = z.olasilik(10) ? oemNumarasi(z, a.oemStil) : QString();
                // Finish codes from 1000000 to 9999998.
                const QString finish = QStringLiteral("%1").arg(1000000 + int(z.sonraki() % 8999999));
                const QString uretici = QString::fromUtf16(mk.onek) +
                                        QStringLiteral("%1").arg(z.aralik(100, 999)) + u' ' +
                                        QStringLiteral("%1").arg(z.aralik(100, 999));
                const double liste =
                    yuvarla2(z.aralik(p.fiyatAlt * 100, p.fiyatUst * 100) / 100.0);
                // Every thirteenth item is on campaign at 85 percent of its list price, rounded: a
                // list price of 200.00 gives 170.00.
                const int kamp = (i % 13 == 0) ? 1 : 0;
                const double kampFiyat = kamp ? yuvarla2(liste * 0.85) : 0.0;
                // New items are every 29th plus the last fiftieth: with 1000 items, items 981 to
                // 1000 are new; below 50 items only the every-29th rule applies.
                const int yeni = (i % 29 == 0 || i > stokAdedi - stokAdedi / 50) ? 1 : 0;
                // Status 1 comes up in 11 of 20 draws, 0 in 3, 2 and 3 in 2 each, and 4 and 5 in 1
                // each.
                static const int durumlar[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 2, 2, 3, 3, 4, 5};
                const int durum = z.sec(durumlar);
                // Only status 1 items have a remaining quantity, from 1 to 250.
                const double kalan = durum == 1 ? z.aralik(1, 250) : 0;
                const double kdv = QString::fromUtf16(p.grup) == QStringLiteral("YAĞ") ? 20 : 18;
                // Stays an empty QVariant unless a picture is stored for this item.
                QVariant resimNo;
                // Every ninth of the first 20,000 items has a picture, every ninetieth beyond.
                if (i % 9 == 0 && (i <= 20000 || i % 90 == 0)) {
                    resim.bagla(parcaResmi(adi, QString::fromUtf16(mk.adi), barkod, i));
                    resim.calistir();
                    resimNo = resim.sonId();
                }
                // The pkod column is the first three characters of the group name.
                const QString pkod = QString::fromUtf16(p.grup).left(3);
                Sorgu s(m, QStringLiteral(
                               "INSERT INTO stoklar(stokno, barkod, adi, oem1, oem2, oem3, oem4, oemno, "
                               "finishkod, ureticikodu, barkodno, digeradi, dpkod, birim, anagrup, ozelkod, "
                               "marka, model, pkod, departman, kdv, listefiyat, kampfiyat, kampanya, yeni, "
                               "durum, kalan, alinansiparis, verilensiparis, resim, katla) VALUES(?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                // oemno is the first OEM number with its spaces removed.
                const QString oemno = QString(oem1).remove(u' ');
                const QString marka = QString::fromUtf16(mk.adi);
                const QString model = QString::fromUtf16(a.model);
                const QString diger = QString::fromUtf16(p.digerAdi);
                s.bagla(i).bagla(barkod).bagla(adi).bagla(oem1).bagla(oem2).bagla(oem3).bagla(oem4);
                s.bagla(oemno).bagla(finish).bagla(uretici).bagla(QStringLiteral("B%1").arg(i));
                // The dpkod code repeats every 50000 items.
                s.bagla(diger).bagla(QStringLiteral("DP%1").arg(i % 50000, 5, 10, QChar(u'0')));
                s.bagla(QString::fromUtf16(p.birim)).bagla(QString::fromUtf16(p.grup));
                s.bagla(QString::fromUtf16(z.sec(kOzelKodlar))).bagla(marka).bagla(model);
                s.bagla(pkod).bagla(QString::fromUtf16(p.grup)).bagla(kdv).bagla(liste);
                s.bagla(kampFiyat).bagla(kamp).bagla(yeni).bagla(durum).bagla(kalan);
                s.bagla(double(z.aralik(0, 30))).bagla(double(z.aralik(0, 120))).bagla(resimNo);
                const QString kodlar = oem1 + u' ' + oem2 + u' ' + oem3 + u' ' + oem4 + u' ' +
                                       finish + u' ' + uretici;
                // Each code is added both with and without its spaces, so the folded text holds
                // both spellings.
                const QString aranan = katla(barkod + u' ' + adi + u' ' + kodlar + u' ' +
                                             QString(kodlar).remove(u' ') + u' ' + marka + u' ' + model);
                // The store's triggers copy the folded text into stokara.
                s.bagla(aranan);
                s.calistir();
                // Kept for the order, basket and invoice steps, with the campaign price as the
                // selling price when the item is on campaign.
                stoklar << StokOzet{i, barkod, adi, kamp ? kampFiyat : liste, kdv, kamp};
            }
        }
        // Uniform pick from all items that uses the main die, so each call shifts the later draws.
        auto rastgeleStok = [&]() -> const StokOzet& {
            return stoklar[int(z.sonraki() % quint64(stoklar.size()))];
        };

        // Delivery kinds, cargo types, carriers.
        calistir(db, QStringLiteral("INSERT INTO teslimler(id, adi) VALUES(1, 'Depodan Teslim'), "
                                    "(2, 'Adrese Teslim'), (3, 'Şubeden Teslim')"));
        calistir(db, QStringLiteral("INSERT INTO kargoturleri(id, adi) VALUES(1, 'Anlaşmalı Kargo'), "
                                    "(2, 'Ambar'), (3, 'Pelmora Servis Aracı')"));
        // Each carrier carries its cargo type in tur, which matches the type-to-carrier pairing
        // the order loops draw.
        calistir(db, QStringLiteral(
                         "INSERT INTO kargolar(sirano, tur, adi, uyari) VALUES"
                         "(1, 1, 'Yurtiçi Kargo', 'Saat 16:00''dan sonraki siparişler ertesi gün kargoya verilir.'),"
                         "(2, 1, 'Aras Kargo', ''),"
                         "(3, 1, 'MNG Kargo', 'Ağır parçalarda desi ücreti alıcıya aittir.'),"
                         "(4, 2, 'Özkaraman Ambarı', 'Ambar teslimleri alıcı ödemelidir.'),"
                         "(5, 2, 'Has Anadolu Ambarı', 'Yalnız Anadolu yakası teslim.'),"
                         "(6, 3, 'Pelmora Dağıtım', 'Servis aracı hafta içi 09:00-17:00 arası dağıtım yapar.')"));

        // Previous orders, their lines and open balances; baskets.
        const QString adlar[] = {QStringLiteral("MUSTERI"), QStringLiteral("TEMSILCI")};
        for (const Cari& c : cariler) {
            // Three to seven orders per customer, dated 1 to 170 days back between 08:00 and
            // 17:00.
            const int siparisAdet = z.aralik(3, 7);
            for (int o = 0; o < siparisAdet; ++o) {
                const double tarih = gun0 - z.aralik(1, 170) + z.aralik(8, 17) / 24.0;
                const int durum = z.aralik(2, 7);
                const int kargoTur = z.aralik(1, 3);
                const int kargo = kargoTur == 1 ? z.aralik(1, 3) : kargoTur == 2 ? z.aralik(4, 5) : 6;
                // Every third order, starting with the first, is placed by the representative and
                // the rest by the customer's contact.
                const QString veren = o % 3 == 0 ? QString::fromUtf16(kSaticilar[c.saticino - 1].adi) : c.yetkili;
                Sorgu s(m, QStringLiteral(
                               "INSERT INTO siparisler(carino, tarih, teslimid, kargoid, kargofirma, verenid, "
                               "veren, mesaj, alannotu, saticinotu, durum) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                s.bagla(c.carino).bagla(tarih).bagla(z.aralik(1, 3)).bagla(kargoTur).bagla(kargo);
                s.bagla(0).bagla(veren);
                static const char16_t* mesajlar[] = {u"", u"Acil gönderim rica ederiz.",
                                                     u"Faturayı şirket adına kesiniz.",
                                                     u"Öğleden sonra teslim alınacak.", u""};
                static const char16_t* notlar[] = {u"", u"Eksik ürünler tedarikte.", u"Kargoya verildi.",
                                                   u"Ödeme teyidi alındı.", u""};
                // Both lists hold two blank entries in five, so about two orders in five get no
                // message and two in five no note.
                s.bagla(QString::fromUtf16(z.sec(mesajlar))).bagla(QString::fromUtf16(z.sec(notlar)));
                s.bagla(o % 4 == 1 ? QStringLiteral("Müşteri ile telefonda görüşüldü.") : QString());
                s.bagla(durum).calistir();
                const qint64 idno = s.sonId();
                const int satirAdet = z.aralik(1, 6);
                for (int l = 0; l < satirAdet; ++l) {
                    const StokOzet& st = rastgeleStok();
                    const double miktar = z.aralik(1, 12);
                    double teslim = 0;
                    // Status 7 lines are fully delivered seven times in ten and half delivered
                    // otherwise; status 5 lines are half delivered, rounded down.
                    if (durum == 7)
                        teslim = z.olasilik(70) ? miktar : std::floor(miktar / 2);
                    else if (durum == 5)
                        teslim = std::floor(miktar / 2);
                    Sorgu l2(m, QStringLiteral(
                                    "INSERT INTO siparissatirlari(idno, sepetsirano, stokno, barkod, stokadi, "
                                    "miktar, teslimedilen, kalan, birimfiyat, ilkfiyat, ind1, ind2, ind3, "
                                    "ind4, kdv, k, tarih, verenid, veren) VALUES(?, 0, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?, ?, ?, ?, ?, 0, ?)"));
                    l2.bagla(idno).bagla(st.stokno).bagla(st.barkod).bagla(st.adi).bagla(miktar);
                    l2.bagla(teslim).bagla(miktar - teslim).bagla(st.fiyat).bagla(st.fiyat);
                    // Campaign items keep only the customer's first discount; the other three are
                    // bound as zero.
                    l2.bagla(c.ind[0]).bagla(st.k ? 0.0 : c.ind[1]).bagla(st.k ? 0.0 : c.ind[2]);
                    l2.bagla(st.k ? 0.0 : c.ind[3]).bagla(st.kdv).bagla(st.k).bagla(tarih).bagla(veren);
                    l2.calistir();
                }
            }
            // Baskets: some customers have lines, the demo customers always.
            const int sepetAdet = c.carino <= 3 ? 3 : (c.carino % 4 == 0 ? z.aralik(1, 5) : 0);
            for (int l = 0; l < sepetAdet; ++l) {
                const StokOzet& st = rastgeleStok();
                Sorgu s(m, QStringLiteral(
                               "INSERT INTO sepet(carino, stokno, barkod, stokadi, miktar, birimfiyat, ind1, "
                               "ind2, ind3, ind4, kdv, k, sec, verenid, veren, tarih) VALUES(?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"));
                s.bagla(c.carino).bagla(st.stokno).bagla(st.barkod).bagla(st.adi);
                s.bagla(double(z.aralik(1, 10))).bagla(st.fiyat).bagla(c.ind[0]);
                s.bagla(st.k ? 0.0 : c.ind[1]).bagla(st.k ? 0.0 : c.ind[2]).bagla(st.k ? 0.0 : c.ind[3]);
                // Only the first basket line is bound with sec set to 1.
                s.bagla(st.kdv).bagla(st.k).bagla(l == 0 ? 1 : 0).bagla(c.yetkili);
                s.bagla(gun0 - z.aralik(1, 6) + z.aralik(8, 18) / 24.0).calistir();
            }
        }

        // Account statements: opening balance, invoices, collections.
        qint64 evrakNo = 1;
        // Receipt numbers, like statement numbers, run across all customers and start at 1 because
        // both tables were emptied.
        int posNo = 1;
        for (const Cari& c : cariler) {
            const QString satici = QString::fromUtf16(kSaticilar[c.saticino - 1].adi);
            auto ekstreEkle = [&](double tarih, const QString& tur, double borc, double alacak,
                                  const QString& aciklama) {
                Sorgu s(m, QStringLiteral("INSERT INTO ekstre(idno, carino, tarih, turadi, evrak, borc, "
                                          "alacak, aciklama, vade, saticino) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                const qint64 idno = evrakNo++;
                s.bagla(idno).bagla(c.carino).bagla(tarih).bagla(tur);
                // Document number: PLM, the current year, then the row number padded to six
                // digits.
                s.bagla(QStringLiteral("PLM%1%2").arg(bugun.year()).arg(idno, 6, 10, QChar(u'0')));
                s.bagla(borc).bagla(alacak).bagla(aciklama).bagla(c.vade).bagla(c.saticino).calistir();
                return idno;
            };
            // The opening balance is dated 200 days back and drawn in cents up to 20000.00.
            double tarih = gun0 - 200;
            ekstreEkle(tarih, QStringLiteral("Devir"), z.aralik(0, 2000000) / 100.0, 0,
                       QStringLiteral("Önceki dönemden devir"));
            bool kartli = false;
            // Eight to fourteen entries follow, each 5 to 16 days after the previous one.
            const int adim = z.aralik(8, 14);
            for (int e = 0; e < adim; ++e) {
                tarih += z.aralik(5, 16);
                // A draw of 0 to 9 picks the kind of entry: 0 to 4 an invoice, 5 a return, 6 a
                // payment and 7 to 9 a collection.
                const int tur = int(z.sonraki() % 10);
                if (tur < 5) {
                    static const char16_t* faturaTurleri[] = {u"Satış Faturası", u"Satış Faturası",
                                                              u"Toptan Satış Faturası"};
                    const QString ft = QString::fromUtf16(z.sec(faturaTurleri));
                    const qint64 idno = ekstreEkle(tarih, ft, 0, 0, satici + QStringLiteral(" siparişi"));
                    double toplam = 0;
                    const int satir = z.aralik(1, 7);
                    for (int l = 0; l < satir; ++l) {
                        const StokOzet& st = rastgeleStok();
                        const double miktar = z.aralik(1, 10);
                        // Invoice lines carry the first two discounts, and the total below applies
                        // those same two.
                        const double i1 = c.ind[0], i2 = c.ind[1];
                        Sorgu s(m, QStringLiteral("INSERT INTO faturasatirlari(idno, stokno, miktar, "
                                                  "birimfiyat, ind1, ind2, kdv, masraf) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"));
                        s.bagla(idno).bagla(st.stokno).bagla(miktar).bagla(st.fiyat).bagla(i1).bagla(i2);
                        s.bagla(st.kdv).bagla(0.0).calistir();
                        const double net = yuvarla2(iskontoUygula(miktar * st.fiyat, i1, i2, 0, 0));
                        toplam += yuvarla2(net * (1 + st.kdv / 100));
                    }
                    Sorgu u(m, QStringLiteral("UPDATE ekstre SET borc = ? WHERE idno = ?"));
                    u.bagla(yuvarla2(toplam)).bagla(idno).calistir();
                } else if (tur == 5) {
                    const qint64 idno = ekstreEkle(tarih, QStringLiteral("İade Faturası"), 0, 0,
                                                   QStringLiteral("Hasarlı ürün iadesi"));
                    const StokOzet& st = rastgeleStok();
                    Sorgu s(m, QStringLiteral("INSERT INTO faturasatirlari(idno, stokno, miktar, birimfiyat, "
                                              "ind1, ind2, kdv, masraf) VALUES(?, ?, 1, ?, ?, 0, ?, 0)"));
                    s.bagla(idno).bagla(st.stokno).bagla(st.fiyat).bagla(c.ind[0]).bagla(st.kdv).calistir();
                    // A return is one unit with the first discount, VAT added, written as a credit
                    // to the customer.
                    const double net = yuvarla2(iskontoUygula(st.fiyat, c.ind[0], 0, 0, 0));
                    Sorgu u(m, QStringLiteral("UPDATE ekstre SET alacak = ? WHERE idno = ?"));
                    u.bagla(yuvarla2(net * (1 + st.kdv / 100))).bagla(idno).calistir();
                } else if (tur == 6) {
                    // Payments range from 100.00 to 2000.00 and are debits, each with one matching
                    // transfer line.
                    const double tutar = z.aralik(10000, 200000) / 100.0;
                    const qint64 idno = ekstreEkle(tarih, QStringLiteral("Tediye"), tutar, 0,
                                                   QStringLiteral("Fazla ödeme iadesi"));
                    Sorgu s(m, QStringLiteral("INSERT INTO tahsilatlar(idno, cins, vade, tutar, aciklama, ref, "
                                              "saat) VALUES(?, 'Havale', ?, ?, ?, ?, ?)"));
                    s.bagla(idno).bagla(tarih).bagla(tutar).bagla(QStringLiteral("Banka havalesi ile ödendi"));
                    s.bagla(QStringLiteral("HV%1").arg(idno)).bagla(QStringLiteral("11:30")).calistir();
                } else {
                    // The first collection of each customer is always by card and later ones one
                    // time in five, so every customer that reaches a collection has at least one
                    // receipt.
                    const bool kart = !kartli || z.olasilik(20);
                    const double tutar = z.aralik(50000, 1500000) / 100.0;
                    const qint64 idno = ekstreEkle(tarih, QStringLiteral("Tahsilat"), 0, tutar,
                                                   kart ? QStringLiteral("Sanal POS ile kredi kartı tahsilatı")
                                                        : QStringLiteral("Tahsilat"));
                    static const char16_t* cinsler[] = {u"Nakit", u"Çek", u"Havale"};
                    // Non-card collections are split into one or two lines, each holding the
                    // rounded half or the whole amount.
                    const int parca = kart ? 1 : z.aralik(1, 2);
                    for (int pc = 0; pc < parca; ++pc) {
                        const QString cins = kart ? QStringLiteral("Kredi Kartı") : QString::fromUtf16(z.sec(cinsler));
                        Sorgu s(m, QStringLiteral("INSERT INTO tahsilatlar(idno, cins, vade, tutar, aciklama, "
                                                  "ref, saat) VALUES(?, ?, ?, ?, ?, ?, ?)"));
                        // Cheques fall due 60 days after the entry; other kinds fall due on the
                        // entry's own date.
                        s.bagla(idno).bagla(cins).bagla(cins == QStringLiteral("Çek") ? tarih + 60 : tarih);
                        s.bagla(yuvarla2(tutar / parca)).bagla(cins + QStringLiteral(" tahsilatı"));
                        s.bagla(QStringLiteral("R%1-%2").arg(idno).arg(pc + 1));
                        // A random time from 09:00 to 17:59, both parts padded to two digits.
                        s.bagla(QStringLiteral("%1:%2").arg(z.aralik(9, 17), 2, 10, QChar(u'0')).arg(z.aralik(0, 59), 2, 10, QChar(u'0')));
                        s.calistir();
                    }
                    // Only card collections get a PDF receipt, stored in sanalpos under the next
                    // receipt number.
                    if (kart) {
                        kartli = true;
                        const QDate d = pel::fromDayCount(tarih).date();
                        const QByteArray pdf = pdfYaz(
                            QStringLiteral("Sanal POS Ödeme Dekontu"),
                            QStringLiteral("Dekont No: %1   Tarih: %2").arg(posNo).arg(d.toString(QStringLiteral("dd.MM.yyyy"))),
                            {QStringLiteral("Açıklama"), QStringLiteral("Değer")},
                            {{QStringLiteral("Cari Kod"), QStringLiteral("120.01.%1").arg(c.carino, 3, 10, QChar(u'0'))},
                             {QStringLiteral("Kart"), QStringLiteral("**** **** **** %1").arg(z.aralik(1000, 9999))},
                             {QStringLiteral("Tutar"), tlBicim(tutar) + QStringLiteral(" TL")},
                             {QStringLiteral("Taksit"), QStringLiteral("Tek Çekim")},
                             {QStringLiteral("Onay Kodu"), QStringLiteral("%1").arg(z.aralik(100000, 999999))}},
                            {QStringLiteral("İşleminiz başarıyla tamamlanmıştır.")});
                        Sorgu s(m, QStringLiteral("INSERT INTO sanalpos(sirano, idno, pdf) VALUES(?, ?, ?)"));
                        s.bagla(posNo++).bagla(idno).bagla(pdf).calistir();
                    }
                }
            }
        }

        // The extra customers get numbers right after the main ones, 61 to 96. This must run after
        // the statements above, because it continues the statement numbering from the table.
        temsilciCarileriEkle(m, stoklar, gun0, int(cariler.size()) + 1, 36);

        // Announcements (kind 1) and opening advertisements (kind 2).
        {
            // The index is capped at the last item, so even a single-item store works: with 5
            // items both picks fall back to item index 4.
            const StokOzet& ornek = stoklar[std::min<int>(12, int(stoklar.size()) - 1)];
            const StokOzet& parca = stoklar[std::min<int>(30, int(stoklar.size()) - 1)];
            struct Ekran {
                int tur;
                QString baslik, alt, arama;
                QColor renk;
            };
            const QList<Ekran> ekranlar = {
                {1, QStringLiteral("KAMPANYALI ÜRÜNLER"), QStringLiteral("Seçili ürünlerde %15 ek indirim"),
                 QStringLiteral("#KAMPANYA#"), QColor(170, 20, 30)},
                {1, QStringLiteral("YENİ GELEN ÜRÜNLER"), QStringLiteral("Bu ay stoklarımıza girenler"),
                 QStringLiteral("#YENİ#"), QColor(0, 52, 120)},
                {1, QStringLiteral("FREN BALATALARINDA FIRSAT"), QStringLiteral("Tüm markalarda uygun fiyat"),
                 QStringLiteral("FREN BALATASI"), QColor(20, 110, 60)},
                {1, ornek.adi, QStringLiteral("Parça No: ") + ornek.barkod, ornek.barkod, QColor(190, 90, 0)},
                {1, QStringLiteral("KIŞ BAKIMI"), QStringLiteral("Antifriz ve akü kontrolünü unutmayın"),
                 QString(), QColor(0, 110, 140)},
                {2, QStringLiteral("PELMORA KAMPANYA HAFTASI"), QStringLiteral("Kampanyalı ürünleri inceleyin"),
                 QStringLiteral("#KAMPANYA#"), QColor(150, 20, 30)},
                {2, QStringLiteral("YENİ ÜRÜNLER GELDİ"), QStringLiteral("Yeni stoklarımıza göz atın"),
                 QStringLiteral("#YENİ#"), QColor(0, 52, 120)},
                {2, parca.adi, QStringLiteral("Haftanın ürünü  •  Parça No: ") + parca.barkod, parca.barkod,
                 QColor(110, 40, 120)},
            };
            // A separate running position for each kind, indexed by kind; slot 0 is unused.
            // Announcements get positions 0 to 4 and advertisements 0 to 2.
            int sira[3] = {0, 0, 0};
            int no = 1;
            for (const Ekran& e : ekranlar) {
                Sorgu s(m, QStringLiteral("INSERT INTO ekranlar(sirano, tur, sira, baslik, arama, resim) "
                                          "VALUES(?, ?, ?, ?, ?, ?)"));
                const bool duyuru = e.tur == 1;
                s.bagla(no++).bagla(e.tur).bagla(sira[e.tur]++).bagla(e.baslik).bagla(e.arama);
                // Announcements are drawn at 800 by 380 and advertisements at 640 by 480.
                s.bagla(afisResmi(e.baslik, e.alt, e.renk, duyuru ? 800 : 640, duyuru ? 380 : 480));
                s.calistir();
            }
        }

        // Banners: animated GIF in the header, GIF strip, BMP at the bottom.
        {
            // Banner 1 is a three-frame GIF, one frame per text.
            QList<QImage> kareler;
            const QString metinler[] = {QStringLiteral("PELMORA OTOMOTİV"), QStringLiteral("B2B SİPARİŞ"),
                                        QStringLiteral("KAMPANYALAR")};
            for (int i = 0; i < 3; ++i)
                kareler << bantKaresi(metinler[i], QColor(0, 52, 120), Qt::white, 300, 60, i * 13);
            Sorgu s(m, QStringLiteral("INSERT INTO bannerlar(no, tip, veri) VALUES(?, ?, ?)"));
            s.bagla(1).bagla(QStringLiteral("image/gif")).bagla(gifYaz(kareler, 150)).calistir();
            QList<QImage> ust;
            ust << bantKaresi(QStringLiteral("Kampanyalı ürünlerde %15'e varan indirim!"), QColor(170, 20, 30),
                              Qt::white, 1000, 70, 0)
                << bantKaresi(QStringLiteral("Siparişleriniz aynı gün kargoda"), QColor(170, 20, 30),
                              Qt::white, 1000, 70, 20);
            Sorgu s2(m, QStringLiteral("INSERT INTO bannerlar(no, tip, veri) VALUES(?, ?, ?)"));
            s2.bagla(2).bagla(QStringLiteral("image/gif")).bagla(gifYaz(ust, 300)).calistir();
            Sorgu s3(m, QStringLiteral("INSERT INTO bannerlar(no, tip, veri) VALUES(?, ?, ?)"));
            s3.bagla(3).bagla(QStringLiteral("image/bmp"));
            s3.bagla(bmpYaz(bantKaresi(QStringLiteral("PELMORA OTOMOTİV  •  Orijinal ve eşdeğer yedek parça  •  0850 000 00 00"),
                                       QColor(240, 240, 240), QColor(0, 52, 120), 1400, 50, 0)));
            s3.calistir();
        }

        // Runs after every other statement writer, so its rows and receipts are numbered after all
        // the others.
        hesapOrnekleriKur(m, gun0);

        // The scrolling text is stored as a setting in HTML markup.
        m.ayarYaz(QStringLiteral("kayanyazi"),
                  QStringLiteral("<B>PELMORA OTOMOTİV</B> &bull; <FONT color=\"#C00000\">Kampanyalı "
                                 "ürünlerde %15'e varan indirim!</FONT> &bull; Saat 16:00'ya kadar verilen "
                                 "siparişler aynı gün kargoda &bull; <I>Yeni ürünler için Yeni Stoklar "
                                 "sekmesine bakınız.</I> &bull; Tüm kampanyalar: <A HREF=\"https://www.pelmora.com.tr/kampanyalar\">"
                                 "www.pelmora.com.tr/kampanyalar</A>"));
        // Records the item count the demo data was built with.
        m.ayarYaz(QStringLiteral("demo_stok_adedi"), QString::number(stokAdedi));
        m.anahtarlariIlerlet();
        m.aramaDiziniKur();
    });

    // Demo workstations go first; the hand-registered ones follow and may then point at the
    // rebuilt customers.
    for (const CihazKaydi& k : demoCihazlari())
        m.cihazKaydet(k);
    // Each hand-registered workstation is tried on its own, so one that fails does not stop the
    // others.
    for (const CihazKaydi& k : elle) {
        try {
            m.cihazKaydet(k);
        } catch (const pel::Error&) {
            // Its customer no longer exists; the workstation must be registered again.
        }
    }
}

} // namespace pelsrv
