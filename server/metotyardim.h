/*
 * Builds result tables from short column lists and fills them one row at a time through Satir,
 * whose stream operators write successive columns. Small checks validate and clamp numbers from
 * clients before they are bound into SQL. hesapla turns quantity, unit price, four discount rates
 * and a tax percentage into the rounded amounts used by the basket, order and movement lists.
 */
#pragma once
// Shared pieces of the server methods' files: table building, row filling,
// rounding of line amounts and small text helpers.

#include "metotlar.h"
#include "turkce.h"

#include "platform/datetime.h"
#include "platform/error.h"

#include <QDateTime>

#include <cmath>

namespace pelsrv::metot {

using pel::FieldType;

constexpr auto T = FieldType::WideString;
constexpr auto I = FieldType::Int32;
constexpr auto D = FieldType::Double;
constexpr auto DT = FieldType::DateTime;
constexpr auto DA = FieldType::Date;

struct Kolon {
    const char* ad;
    FieldType tip;
    int boy = 0;
};

inline pel::TableData yeniTablo(std::initializer_list<Kolon> kolonlar)
{
    QList<pel::FieldDef> l;
    for (const Kolon& k : kolonlar) {
        pel::FieldDef f;
        f.name = QString::fromUtf8(k.ad);
        f.type = k.tip;
        // A text column given no size gets 100; other types get 0 unless a size is given.
        f.size = k.boy ? k.boy : (k.tip == T ? 100 : 0);
        l << f;
    }
    return pel::TableData(l);
}

// Appends one row and fills it column after column.
class Satir {
public:
    // The row is appended when Satir is constructed, so columns are filled strictly in the order
    // of the << calls.
    explicit Satir(pel::TableData& t) : m_t(t), m_r(t.appendRows(1)) {}
    Satir& operator<<(int v) { return tam(v); }
    Satir& operator<<(qint64 v) { return tam(v); }
    Satir& operator<<(double v)
    {
        // NaN or infinity become a null cell instead of a number.
        if (std::isfinite(v))
            m_t.setReal(m_r, m_c, v);
        else
            m_t.setNull(m_r, m_c);
        ++m_c;
        return *this;
    }
    Satir& operator<<(const QString& v)
    {
        m_t.setText(m_r, m_c++, v);
        return *this;
    }
    Satir& operator<<(const char16_t* v) { return *this << QString::fromUtf16(v); }

private:
    Satir& tam(qint64 v)
    {
        m_t.setInt(m_r, m_c++, v);
        return *this;
    }
    pel::TableData& m_t;
    int m_r;
    int m_c = 0;
};

inline double bugunSayi()
{
    return pel::toDayCount(QDateTime::currentDateTime());
}

inline bool sayiGecerli(double v, double alt, double ust)
{
    return std::isfinite(v) && v >= alt && v <= ust;
}

inline double oranSinirla(double r)
{
    // Non-finite and negative rates become 0 and anything over 100 becomes 100; for example, -5
    // gives 0 and 150 gives 100.
    if (!std::isfinite(r) || r < 0)
        return 0;
    return std::min(r, 100.0);
}

// SiparisKaydet writes 2; any code outside 2 to 7 shows as Beklemede.
inline QString siparisDurumu(int d)
{
    switch (d) {
    case 2: return QStringLiteral("Alındı");
    case 3: return QStringLiteral("Onaylandı");
    case 4: return QStringLiteral("Görüldü");
    case 5: return QStringLiteral("Eksik Hazırlandı");
    case 6: return QStringLiteral("Hazırlandı");
    case 7: return QStringLiteral("Sevk Edildi");
    default: return QStringLiteral("Beklemede");
    }
}

inline QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex().toUpper());
}

inline QString kirp(const QString& s, int n)
{
    return s.size() > n ? s.left(n) : s;
}

// Line amounts of a basket or order line.
struct Tutarlar {
    double tutar, indirim, net, netBirim, vergi;
};

// Example: 3 × 10 gives tutar 30; if the rates bring net to 27, indirim is 3, netBirim is 9 and
// vergi at kdv 20 is 5.4. A zero quantity gives netBirim 0 instead of dividing by zero.
inline Tutarlar hesapla(double miktar, double birim, const double r[4], double kdv)
{
    Tutarlar t;
    t.tutar = yuvarla2(miktar * birim);
    t.net = yuvarla2(iskontoUygula(t.tutar, r[0], r[1], r[2], r[3]));
    t.indirim = yuvarla2(t.tutar - t.net);
    t.netBirim = miktar != 0 ? yuvarla2(t.net / miktar) : 0.0;
    t.vergi = yuvarla2(t.net * kdv / 100.0);
    return t;
}

} // namespace pelsrv::metot
