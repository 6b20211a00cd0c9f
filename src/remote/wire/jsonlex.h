#pragma once
// The lexical pieces of the JSON reader, shared by the general reader and
// the one-pass table reader so that both read every text alike. Internal
// to pelmora_wire.

#include <QString>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PELMORA_WIRE_SSE2 1
#endif

namespace pel::wire::detail {

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Appends to a QString as it goes.
struct StringSink {
    QString& s;
    char16_t* grow(qsizetype n)
    {
        const qsizetype old = s.size();
        s.resize(old + n);
        return reinterpret_cast<char16_t*>(s.data()) + old;
    }
    void put(char16_t c) { s += QChar(c); }
};

// Appends to a QString used as an arena: room grows in large steps and
// the string is cut to what was written by finish().
struct ArenaSink {
    QString& s;
    qsizetype used;
    explicit ArenaSink(QString& arena) : s(arena), used(arena.size()) {}
    char16_t* grow(qsizetype n)
    {
        if (used + n > s.size())
            s.resize(std::max<qsizetype>({used + n, s.size() * 2, 256}));
        char16_t* p = reinterpret_cast<char16_t*>(s.data()) + used;
        used += n;
        return p;
    }
    void put(char16_t c) { *grow(1) = c; }
    // Room for n more units at the end, without taking them yet.
    char16_t* room(qsizetype n)
    {
        char16_t* p = grow(n);
        used -= n;
        return p;
    }
    void finish() { s.resize(used); }
};

// Decodes one multi-byte UTF-8 sequence at s; returns the code point as
// UTF-16 (a surrogate pair's high half is put directly, the low half
// returned). A broken sequence gives U+FFFD and moves one byte on.
template <class Sink>
char16_t utf8Sequence(const char*& s, const char* end, Sink& out)
{
    const uchar c = uchar(*s);
    int n = 0;
    char32_t u = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 1;
        u = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 2;
        u = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 3;
        u = c & 0x07;
    } else {
        ++s;
        return 0xFFFD;
    }
    if (end - s <= n) {
        ++s;
        return 0xFFFD;
    }
    for (int k = 1; k <= n; ++k) {
        const uchar x = uchar(s[k]);
        if ((x & 0xC0) != 0x80) {
            ++s;
            return 0xFFFD;
        }
        u = (u << 6) | (x & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid.
    if ((n == 2 && u < 0x800) || (n == 3 && (u < 0x10000 || u > 0x10FFFF)) ||
        (u >= 0xD800 && u <= 0xDFFF)) {
        ++s;
        return 0xFFFD;
    }
    s += n + 1;
    if (u < 0x10000)
        return char16_t(u);
    u -= 0x10000;
    out.put(char16_t(0xD800 + (u >> 10)));
    return char16_t(0xDC00 + (u & 0x3FF));
}

// True when one of the 8 bytes ends a plain ASCII run: a quote, a
// backslash, a control character or a byte of a UTF-8 sequence.
inline bool endsRun(uint64_t x)
{
    constexpr uint64_t ones = 0x0101010101010101ULL, high = 0x8080808080808080ULL;
    auto zeroByte = [](uint64_t v) { return (v - ones) & ~v & high; };
    return ((x & high) | zeroByte(x ^ (ones * '"')) | zeroByte(x ^ (ones * '\\')) |
            ((x - ones * 0x20) & ~x & high)) != 0;
}

// The string whose opening quote is at s, decoded as UTF-16 into `out`; s
// ends after the closing quote. nullptr or the error text (s at the fault).
template <class Sink>
const char16_t* decodeStringInto(const char*& s, const char* end, Sink& out)
{
    ++s;
    for (;;) {
#ifdef PELMORA_WIRE_SSE2
        if constexpr (requires { out.room(16); }) {
            // Sixteen bytes at a time: widen them all, keep those before
            // the first that ends the run.
            const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
            const __m128i space = _mm_set1_epi8(0x20), zero = _mm_setzero_si128();
            while (end - s >= 16) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
                // Signed: bytes from 0x80 count as below the space too.
                const __m128i stop = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                    _mm_cmplt_epi8(x, space));
                const unsigned mask = unsigned(_mm_movemask_epi8(stop));
                char16_t* dst = out.room(16);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(x, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(x, zero));
                const int n = mask ? std::countr_zero(mask) : 16;
                out.used += n;
                s += n;
                if (mask)
                    break;
            }
        }
#endif
        // A run of plain ASCII, eight bytes at a time where it can.
        const char* run = s;
        while (end - s >= 8) {
            uint64_t x;
            std::memcpy(&x, s, 8);
            if (endsRun(x))
                break;
            s += 8;
        }
        while (s != end && uchar(*s) >= 0x20 && uchar(*s) < 0x80 && *s != '"' && *s != '\\')
            ++s;
        if (s != run) {
            char16_t* dst = out.grow(s - run);
            for (const char* c = run; c != s; ++c)
                *dst++ = char16_t(uchar(*c));
        }
        if (s == end)
            return u"metin kapanmadan bitti";
        const uchar c = uchar(*s);
        if (c == '"') {
            ++s;
            return nullptr;
        }
        if (c < 0x20)
            return u"metinde denetim karakteri";
        if (c == '\\') {
            ++s;
            if (s == end)
                return u"metin kapanmadan bitti";
            const char e = *s++;
            switch (e) {
            case '"': out.put(u'"'); break;
            case '\\': out.put(u'\\'); break;
            case '/': out.put(u'/'); break;
            case 'b': out.put(u'\b'); break;
            case 'f': out.put(u'\f'); break;
            case 'n': out.put(u'\n'); break;
            case 'r': out.put(u'\r'); break;
            case 't': out.put(u'\t'); break;
            case 'u': {
                if (end - s < 4)
                    return u"eksik \\u kaçışı";
                int v = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hexDigit(s[k]);
                    if (h < 0)
                        return u"geçersiz \\u kaçışı";
                    v = v * 16 + h;
                }
                s += 4;
                out.put(char16_t(v));
                break;
            }
            default:
                return u"geçersiz kaçış karakteri";
            }
            continue;
        }
        // One UTF-8 sequence; a broken one becomes U+FFFD.
        const char16_t u = utf8Sequence(s, end, out);
        out.put(u);
    }
}

// Powers of ten that a double holds exactly.
inline constexpr double kExact10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common numbers in one step: an integer of up to 18 digits, or a
// plain decimal of up to 15 digits without exponent. False (s unmoved) for
// anything else, which the full scan then reads.
inline bool quickNumber(const char*& s, const char* end, bool& isInt, qint64& i, double& d)
{
    const char* p = s;
    const bool minus = p != end && *p == '-';
    p += minus;
    if (p == end || *p < '0' || *p > '9')
        return false;
    uint64_t m = 0;
    int digits = 0;
    if (*p == '0') {
        ++p;
        digits = 1;
    } else {
        while (p != end && *p >= '0' && *p <= '9') {
            if (++digits > 18)
                return false;
            m = m * 10 + uint64_t(*p++ - '0');
        }
    }
    int fraction = 0;
    if (p != end && *p == '.') {
        ++p;
        while (p != end && *p >= '0' && *p <= '9') {
            if (++digits > 15)
                return false;
            m = m * 10 + uint64_t(*p++ - '0');
            ++fraction;
        }
        if (fraction == 0 || digits > 15)
            return false;
    }
    if (p != end && (*p == 'e' || *p == 'E'))
        return false;
    s = p;
    if (fraction == 0) {
        isInt = true;
        i = minus ? -qint64(m) : qint64(m);
        return true;
    }
    // Digits below 2^53 divided by an exact power of ten round correctly.
    isInt = false;
    const double v = double(m) / kExact10[fraction];
    d = minus ? -v : v;
    return true;
}

// Dates and times of table cells: "YYYY-MM-DD", "HH:MM:SS[.zzz]" and both
// joined, as the days since 1899-12-30 (the fraction forward from
// midnight, also before that day).

template <class Ch>
bool digitsAt(const Ch* s, qsizetype n, qsizetype at, int count, int& out)
{
    if (at + count > n)
        return false;
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const auto c = s[at + k];
        if (c < Ch('0') || c > Ch('9'))
            return false;
        v = v * 10 + int(c - Ch('0'));
    }
    out = v;
    return true;
}

// Days from 1899-12-30 to a valid proleptic Gregorian date (year from 1).
inline bool dayNumber(int y, int m, int d, qint64& days)
{
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > lengths[m - 1] + (m == 2 && leap))
        return false;
    // Counted from 0000-03-01 so that February ends each year.
    const qint64 yy = m <= 2 ? y - 1 : y;
    const qint64 era = yy / 400;
    const qint64 yoe = yy - era * 400;
    const qint64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    days = era * 146097 + doe - 693899; // 1899-12-30 is day 693899
    return true;
}

template <class Ch>
bool parseDateAt(const Ch* s, qsizetype n, qint64& days)
{
    int y, m, d;
    if (!digitsAt(s, n, 0, 4, y) || n < 10 || s[4] != Ch('-') || !digitsAt(s, n, 5, 2, m) ||
        s[7] != Ch('-') || !digitsAt(s, n, 8, 2, d))
        return false;
    return dayNumber(y, m, d, days);
}

template <class Ch>
bool parseTimeAt(const Ch* s, qsizetype n, qint64& ms)
{
    int h, m, sec, milli = 0;
    if (!digitsAt(s, n, 0, 2, h) || n < 8 || s[2] != Ch(':') || !digitsAt(s, n, 3, 2, m) ||
        s[5] != Ch(':') || !digitsAt(s, n, 6, 2, sec))
        return false;
    qsizetype p = 8;
    if (p < n && s[p] == Ch('.')) {
        ++p;
        int k = 0, v = 0;
        while (p < n && s[p] >= Ch('0') && s[p] <= Ch('9')) {
            if (k < 3) {
                v = v * 10 + int(s[p] - Ch('0'));
                ++k;
            }
            ++p;
        }
        if (k == 0)
            return false;
        while (k < 3) {
            v *= 10;
            ++k;
        }
        milli = v;
    }
    if (p != n || h > 23 || m > 59 || sec > 59)
        return false;
    ms = ((qint64(h) * 60 + m) * 60 + sec) * 1000 + milli;
    return true;
}

// `time`, `date`, `dateTime`: which parts the text has.
enum class DateParts { Date, Time, DateTime };

template <class Ch>
bool parseDayCount(const Ch* s, qsizetype n, DateParts parts, double& out)
{
    qint64 days = 0, ms = 0;
    bool ok = false;
    if (parts == DateParts::Date)
        ok = n == 10 && parseDateAt(s, n, days);
    else if (parts == DateParts::Time)
        ok = parseTimeAt(s, n, ms);
    else
        ok = n >= 19 && parseDateAt(s, n, days) && (s[10] == Ch('T') || s[10] == Ch(' ')) &&
             parseTimeAt(s + 11, n - 11, ms);
    if (!ok)
        return false;
    const double frac = double(ms) / 86400000.0;
    if (parts == DateParts::Time)
        out = frac;
    else
        out = days >= 0 ? double(days) + frac : double(days) - frac;
    return true;
}

} // namespace pel::wire::detail
