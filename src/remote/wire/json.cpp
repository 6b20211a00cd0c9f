/*
 * Reads JSON into a flat tape and writes compact JSON. The Parser walks the bytes once and appends
 * one node per value in document order; each container records its element or member count and the
 * index just past its subtree, and each object member is a key node (a String with flag set)
 * followed by its value. String contents are decoded into the tape's single text buffer and nodes
 * refer to them by offset and length. Value is an index into the tape that moves between siblings
 * by following these end indices. The writer turns numbers and strings into bytes straight inside
 * the output array.
 */
#include "json.h"
#include "jsonlex.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <limits>

namespace pel::wire {

// Every decoding error goes out as pel::Error with the kind kVeriHatasi.
void fail(const QString& text)
{
    throw pel::Error(text, kVeriHatasi);
}

// Names used in the "expected X, got Y" messages; Absent reads as "no value".
QString kindName(Kind k)
{
    switch (k) {
    case Kind::Absent:
        return QStringLiteral("hiçbir değer");
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Bool:
        return QStringLiteral("mantıksal değer");
    case Kind::Int:
        return QStringLiteral("tamsayı");
    case Kind::Real:
        return QStringLiteral("ondalıklı sayı");
    case Kind::String:
        return QStringLiteral("metin");
    case Kind::Array:
        return QStringLiteral("dizi");
    case Kind::Object:
        return QStringLiteral("nesne");
    }
    return {};
}

// ---------------------------------------------------------------- Value

int Value::size() const
{
    const Kind k = kind();
    return (k == Kind::Array || k == Kind::Object) ? int(node().count) : 0;
}

Value Value::first() const
{
    const Kind k = kind();
    if ((k != Kind::Array && k != Kind::Object) || node().count == 0)
        return {};
    // Object members are stored as key node, value node.
    return sibling(k == Kind::Object ? i + 2 : i + 1);
}

// Leaves the current subtree through its end index; with no bounds check, calling this on the last
// child gives a node outside the container.
Value Value::next() const
{
    const uint32_t after = node().end;
    // Inside an object the next value follows the next key.
    if (i >= 1 && t->nodes[i - 1].kind == Kind::String && t->nodes[i - 1].flag)
        return sibling(after + 1);
    return sibling(after);
}

QStringView Value::key() const
{
    // The root, and values that are not object members, have no key and give an empty view.
    if (!t || i == 0)
        return {};
    const detail::Node& k = t->nodes[i - 1];
    if (k.kind != Kind::String || !k.flag)
        return {};
    return QStringView(t->text).mid(k.off, k.count);
}

Value Value::at(int index) const
{
    if (kind() != Kind::Array || index < 0 || uint32_t(index) >= node().count)
        return {};
    // Elements are reached by hopping from subtree end to subtree end, so finding element n costs
    // n hops.
    uint32_t p = i + 1;
    for (int n = 0; n < index; ++n)
        p = t->nodes[p].end;
    return sibling(p);
}

Value Value::member(QStringView name) const
{
    if (kind() != Kind::Object)
        return {};
    uint32_t p = i + 1;
    // A linear scan of decoded names that returns the first match, so when a name repeats, the
    // earliest member wins.
    for (uint32_t n = 0; n < node().count; ++n) {
        const detail::Node& k = t->nodes[p];
        if (QStringView(t->text).mid(k.off, k.count) == name)
            return sibling(p + 1);
        // The value's end index is where the following key node starts.
        p = t->nodes[p + 1].end;
    }
    return {};
}

QStringView Value::textView() const
{
    return QStringView(t->text).mid(node().off, node().count);
}

namespace {
[[noreturn]] void wrongKind(const QString& expected, Kind got)
{
    fail(QStringLiteral("%1 beklenirken %2 geldi").arg(expected, kindName(got)));
}
} // namespace

QString Value::toText() const
{
    if (kind() != Kind::String)
        wrongKind(QStringLiteral("Metin"), kind());
    return textView().toString();
}

qint64 Value::toInt64() const
{
    const Kind k = kind();
    if (k == Kind::Int)
        return node().i;
    if (k == Kind::Real) {
        const double d = node().d;
        // Accepts a real with no fractional part whose size stays under 9.2e18, inside the qint64
        // range, so 3.0 gives 3 and 1e3 gives 1000 while 3.5 throws.
        if (std::trunc(d) == d && std::fabs(d) < 9.2e18)
            return qint64(d);
        fail(QStringLiteral("Tamsayı beklenirken %1 geldi").arg(d, 0, 'g', 17));
    }
    wrongKind(QStringLiteral("Tamsayı"), k);
}

qint32 Value::toInt32() const
{
    const qint64 v = toInt64();
    // The 64-bit value is range-checked here so an overflowing number throws instead of wrapping.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        fail(QStringLiteral("%1 sayısı 32 bitlik tamsayı sınırlarının dışında").arg(v));
    return qint32(v);
}

double Value::toDouble() const
{
    const Kind k = kind();
    if (k == Kind::Int)
        return double(node().i);
    if (k == Kind::Real)
        return node().d;
    wrongKind(QStringLiteral("Sayı"), k);
}

bool Value::toBool() const
{
    if (kind() != Kind::Bool)
        wrongKind(QStringLiteral("Mantıksal değer"), kind());
    return node().flag;
}

// ---------------------------------------------------------------- parser

namespace detail {

const char16_t* decodeString(const char*& s, const char* end, QString& out)
{
    StringSink sink{out};
    return decodeStringInto(s, end, sink);
}

// Checks the JSON number grammar only: no '+' sign and no leading zeros, since "01" stops after
// "0" and the '1' then fails as an extra character. Any fraction or exponent clears isInt.
const char16_t* scanNumber(const char*& s, const char* end, bool& isInt)
{
    isInt = true;
    if (*s == '-')
        ++s;
    if (s == end)
        return u"sayı eksik";
    if (*s == '0') {
        ++s;
    } else if (*s >= '1' && *s <= '9') {
        while (s != end && *s >= '0' && *s <= '9')
            ++s;
    } else {
        return u"geçersiz sayı";
    }
    if (s != end && *s == '.') {
        isInt = false;
        ++s;
        if (s == end || *s < '0' || *s > '9')
            return u"ondalık kısım eksik";
        while (s != end && *s >= '0' && *s <= '9')
            ++s;
    }
    if (s != end && (*s == 'e' || *s == 'E')) {
        isInt = false;
        ++s;
        if (s != end && (*s == '+' || *s == '-'))
            ++s;
        if (s == end || *s < '0' || *s > '9')
            return u"üs eksik";
        while (s != end && *s >= '0' && *s <= '9')
            ++s;
    }
    return nullptr;
}

const char16_t* convertNumber(const char* start, const char* stop, bool& isInt, qint64& i,
                              double& d)
{
    if (isInt) {
        // An integer that does not fit 64 bits, such as 9223372036854775808, clears isInt and is
        // read as a double below.
        auto r = std::from_chars(start, stop, i);
        if (r.ec == std::errc() && r.ptr == stop)
            return nullptr;
        isInt = false;
    } else {
        // Short plain decimals ("12.75"): digits below 2^53 divided by an
        // exact power of ten round correctly in one step.
        const char* p = start;
        const bool minus = *p == '-';
        p += minus;
        uint64_t m = 0;
        int digits = 0, fraction = 0;
        bool plain = true;
        // Gathers all digits into m and counts the digits after the point; an exponent or a 16th
        // digit sends the text to from_chars instead.
        for (; p != stop; ++p) {
            if (*p == '.') {
                fraction = int(stop - p - 1);
                continue;
            }
            if (*p < '0' || *p > '9' || ++digits > 15) {
                plain = false;
                break;
            }
            m = m * 10 + uint64_t(*p - '0');
        }
        // "12.75" gives m = 1275 and fraction = 2, so 1275 / 100 = 12.75; powers of ten up to
        // 10^22 are exact in a double.
        if (plain && fraction <= 22) {
            const double v = double(m) / kExact10[fraction];
            d = minus ? -v : v;
            return nullptr;
        }
    }
    auto r = std::from_chars(start, stop, d);
    // Overflow is reported apart from other faults, so "1e400" is "out of double range" rather
    // than "invalid".
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(d))
        return u"sayı double aralığının dışında";
    if (r.ptr != stop || r.ec != std::errc())
        return u"geçersiz sayı";
    return nullptr;
}

} // namespace detail


namespace {

class Parser {
public:
    Parser(const char* p, const char* e, detail::Tape& tape) : s(p), begin(p), end(e), t(tape) {}

    // The input must be exactly one value, with only spaces, tabs and line breaks around it.
    void run()
    {
        skipWs();
        value(0);
        skipWs();
        if (s != end)
            error(QStringLiteral("değerden sonra fazladan karakter var"));
    }

private:
    [[noreturn]] void error(const QString& what)
    {
        // The position in the message is the byte offset from the start of the input.
        fail(QStringLiteral("Geçersiz JSON (konum %1): %2").arg(qint64(s - begin)).arg(what));
    }

    void skipWs()
    {
        while (s != end && (*s == ' ' || *s == '\n' || *s == '\r' || *s == '\t'))
            ++s;
    }

    uint32_t push(Kind k)
    {
        // Keeps every node index and every end value (which can equal the node count) within
        // uint32_t.
        if (t.nodes.size() >= size_t(std::numeric_limits<uint32_t>::max() - 2))
            error(QStringLiteral("çok fazla değer"));
        t.nodes.emplace_back();
        t.nodes.back().kind = k;
        return uint32_t(t.nodes.size() - 1);
    }

    void value(int depth)
    {
        if (s == end)
            error(QStringLiteral("metin beklenmedik biçimde bitti"));
        switch (*s) {
        case '{':
            object(depth);
            return;
        case '[':
            array(depth);
            return;
        case '"': {
            const uint32_t n = push(Kind::String);
            string(n);
            // A string is a leaf, so its subtree ends at the next index.
            t.nodes[n].end = n + 1;
            return;
        }
        case 't':
            literal("true", Kind::Bool, true);
            return;
        case 'f':
            literal("false", Kind::Bool, false);
            return;
        case 'n':
            literal("null", Kind::Null, false);
            return;
        default:
            if (*s == '-' || (*s >= '0' && *s <= '9')) {
                number();
                return;
            }
            error(QStringLiteral("beklenmeyen karakter '%1'").arg(QChar::fromLatin1(*s)));
        }
    }

    void literal(const char* word, Kind k, bool flag)
    {
        const size_t n = std::strlen(word);
        // The word must match byte for byte; what follows it ("truex") is left for the caller,
        // which then reports a missing separator or extra characters.
        if (size_t(end - s) < n || std::memcmp(s, word, n) != 0)
            error(QStringLiteral("geçersiz sözcük"));
        s += n;
        const uint32_t idx = push(k);
        t.nodes[idx].flag = flag;
        t.nodes[idx].end = idx + 1;
    }

    void number()
    {
        const char* start = s;
        bool isInt = true;
        if (const char16_t* e = detail::scanNumber(s, end, isInt))
            error(QString::fromUtf16(e));
        // The node is pushed as Int and changed to Real when the number has a fraction, an
        // exponent or does not fit 64 bits.
        const uint32_t idx = push(Kind::Int);
        // Taken only after push, because push can reallocate the node vector; no push follows, so
        // the reference stays valid.
        detail::Node& n = t.nodes[idx];
        n.end = idx + 1;
        qint64 i = 0;
        double d = 0;
        if (const char16_t* e = detail::convertNumber(start, s, isInt, i, d))
            error(QString::fromUtf16(e));
        if (isInt) {
            n.i = i;
            n.flag = true;
        } else {
            n.kind = Kind::Real;
            n.d = d;
        }
    }

    // Decodes the string at s (opening quote) into the text buffer of node n.
    void string(uint32_t n)
    {
        QString& out = t.text;
        const qsizetype startLen = out.size();
        if (const char16_t* e = detail::decodeString(s, end, out))
            error(QString::fromUtf16(e));
        const qsizetype len = out.size() - startLen;
        // Offsets and lengths are stored as uint32_t, so the whole text buffer must fit that
        // range.
        if (out.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
            error(QStringLiteral("metin çok uzun"));
        t.nodes[n].off = uint32_t(startLen);
        t.nodes[n].count = uint32_t(len);
    }

    void array(int depth)
    {
        if (depth >= kMaxDepth)
            error(QStringLiteral("iç içe geçme çok derin"));
        const uint32_t idx = push(Kind::Array);
        ++s;
        skipWs();
        uint32_t count = 0;
        if (s != end && *s == ']') {
            ++s;
        } else {
            for (;;) {
                value(depth + 1);
                ++count;
                skipWs();
                if (s == end)
                    error(QStringLiteral("dizi kapanmadan bitti"));
                if (*s == ',') {
                    ++s;
                    skipWs();
                    continue;
                }
                if (*s == ']') {
                    ++s;
                    break;
                }
                error(QStringLiteral("dizide ',' ya da ']' bekleniyordu"));
            }
        }
        // Count and end are written after the elements, since the end index is known only once the
        // whole subtree has been pushed.
        t.nodes[idx].count = count;
        t.nodes[idx].end = uint32_t(t.nodes.size());
    }

    void object(int depth)
    {
        if (depth >= kMaxDepth)
            error(QStringLiteral("iç içe geçme çok derin"));
        const uint32_t idx = push(Kind::Object);
        ++s;
        skipWs();
        uint32_t count = 0;
        if (s != end && *s == '}') {
            ++s;
        } else {
            for (;;) {
                if (s == end || *s != '"')
                    error(QStringLiteral("üye adı bekleniyordu"));
                // The key node is pushed before the value, so each member value sits right after
                // its key.
                const uint32_t k = push(Kind::String);
                string(k);
                t.nodes[k].flag = true; // marks a member name
                t.nodes[k].end = k + 1;
                skipWs();
                if (s == end || *s != ':')
                    error(QStringLiteral("':' bekleniyordu"));
                ++s;
                skipWs();
                value(depth + 1);
                ++count;
                skipWs();
                if (s == end)
                    error(QStringLiteral("nesne kapanmadan bitti"));
                if (*s == ',') {
                    ++s;
                    skipWs();
                    continue;
                }
                if (*s == '}') {
                    ++s;
                    break;
                }
                error(QStringLiteral("nesnede ',' ya da '}' bekleniyordu"));
            }
        }
        t.nodes[idx].count = count;
        t.nodes[idx].end = uint32_t(t.nodes.size());
    }

    const char* s;
    const char* begin;
    const char* end;
    detail::Tape& t;
};

} // namespace

Document::Document() : m_tape(std::make_unique<detail::Tape>()) {}

Document Document::parse(QByteArrayView json)
{
    // Rejects inputs large enough to push node indices or text offsets past the uint32_t range.
    if (json.size() >= qsizetype(std::numeric_limits<uint32_t>::max() / 2))
        fail(QStringLiteral("Yanıt çok büyük"));
    Document d;
    // A rough guess: about one value per 8 bytes, text about a third.
    d.m_tape->nodes.reserve(std::min<size_t>(size_t(json.size() / 8 + 4), size_t(1) << 22));
    d.m_tape->text.reserve(std::min<qsizetype>(json.size() / 3 + 16, qsizetype(1) << 24));
    Parser p(json.data(), json.data() + json.size(), *d.m_tape);
    p.run();
    return d;
}

Value Document::root() const
{
    // A moved-from Document has no tape; both it and an empty one give an Absent root.
    if (!m_tape || m_tape->nodes.empty())
        return {};
    return Value(m_tape.get(), 0);
}

// ---------------------------------------------------------------- writer

void Writer::integer(qint64 v)
{
    // 24 bytes is room for any qint64, whose longest form has 20 characters with the sign.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    m_out.append(buf, r.ptr - buf);
}

char* writeRealTo(char* o, double v)
{
    if (!std::isfinite(v))
        throw pel::Error(QStringLiteral("Sonlu olmayan bir sayı gönderilemez"), kVeriHatasi);
    // The two bytes held back leave room for the ".0" added below.
    const auto r = std::to_chars(o, o + kRealRoom - 2, v);
    char* e = r.ptr;
    const char* exp = nullptr;
    bool point = false;
    for (const char* c = o; c != e; ++c) {
        if (*c == '.')
            point = true;
        else if (*c == 'e')
            exp = c;
    }
    // std::to_chars writes the shortest text that reads back the same value; if it already has a
    // point ("1.5"), it is kept as it is.
    if (point)
        return e;
    if (exp) {
        // "1e+300" becomes "1.0e+300".
        const qsizetype at = exp - o;
        const qsizetype tail = e - exp;
        // Moves the exponent part two places right to make room for ".0", so "1e+300" becomes
        // "1.0e+300".
        std::memmove(o + at + 2, o + at, size_t(tail));
        o[at] = '.';
        o[at + 1] = '0';
        return e + 2;
    }
    *e++ = '.';
    *e++ = '0';
    // A plain integer form gets ".0" appended, so 42 is written "42.0" and reads back as a real.
    return e;
}

char* writeStringTo(char* o, QStringView s)
{
    // Printable ASCII is copied; quotes, backslashes and control characters are escaped;
    // everything else is encoded as UTF-8. No UTF-16 unit takes more than 6 bytes, which is what
    // stringRoom allows for.
    static const char* hexd = "0123456789abcdef";
    const qsizetype n = s.size();
    *o++ = '"';
    const char16_t* p = s.utf16();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = p[k];
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *o++ = char(c);
                continue;
            }
            *o++ = '\\';
            switch (c) {
            case u'"': *o++ = '"'; break;
            case u'\\': *o++ = '\\'; break;
            case u'\n': *o++ = 'n'; break;
            case u'\r': *o++ = 'r'; break;
            case u'\t': *o++ = 't'; break;
            case u'\b': *o++ = 'b'; break;
            case u'\f': *o++ = 'f'; break;
            default:
                *o++ = 'u';
                *o++ = '0';
                *o++ = '0';
                *o++ = hexd[(c >> 4) & 0xF];
                *o++ = hexd[c & 0xF];
            }
        } else if (c < 0x800) {
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && k + 1 < n && p[k + 1] >= 0xDC00 &&
                   p[k + 1] <= 0xDFFF) {
            // A surrogate pair joins into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600, written as four bytes.
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (p[k + 1] - 0xDC00);
            ++k;
            *o++ = char(0xF0 | (u >> 18));
            *o++ = char(0x80 | ((u >> 12) & 0x3F));
            *o++ = char(0x80 | ((u >> 6) & 0x3F));
            *o++ = char(0x80 | (u & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A lone surrogate cannot be UTF-8: keep it as an escape.
            *o++ = '\\';
            *o++ = 'u';
            *o++ = hexd[(c >> 12) & 0xF];
            *o++ = hexd[(c >> 8) & 0xF];
            *o++ = hexd[(c >> 4) & 0xF];
            *o++ = hexd[c & 0xF];
        } else {
            *o++ = char(0xE0 | (c >> 12));
            *o++ = char(0x80 | ((c >> 6) & 0x3F));
            *o++ = char(0x80 | (c & 0x3F));
        }
    }
    *o++ = '"';
    return o;
}

void Writer::real(double v)
{
    const qsizetype start = m_out.size();
    // The array grows by the worst case first and is cut back to the written end, so no separate
    // length pass is needed.
    m_out.resize(start + kRealRoom);
    char* e = writeRealTo(m_out.data() + start, v);
    m_out.resize(e - m_out.constData());
}

void Writer::string(const char* latin1)
{
    // The bytes are read as Latin-1, one character each, then encoded like any other text.
    string(QString::fromLatin1(latin1));
}

void Writer::string(QStringView s)
{
    const qsizetype start = m_out.size();
    // Same grow, write and trim steps as real(), sized by stringRoom for this length.
    m_out.resize(start + stringRoom(s.size()));
    char* e = writeStringTo(m_out.data() + start, s);
    m_out.resize(e - m_out.constData());
}

} // namespace pel::wire
