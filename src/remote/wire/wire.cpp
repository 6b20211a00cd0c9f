/*
 * Encodes and decodes the JSON bodies exchanged with a server: parameter and result envelopes,
 * error bodies, byte streams written as arrays of numbers, and tables. A table goes out as a
 * "table" array of column definitions, then one member per column holding that column's values.
 * Large tables are split so that a second thread writes the later columns into its own Writer.
 * Reading goes through a parsed Document and its Values; a ListReader keeps the Document so its
 * Values stay usable. decodeTable and decodeTableResult first try OnePass, which builds the table
 * straight from the bytes and throws Aside on anything it does not take; the general parse then
 * runs and words any error.
 */
#include "wire.h"
#include "jsonlex.h"


#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <thread>
#include <vector>
#include <cstring>
#include <limits>

namespace pel::wire {

// ------------------------------------------------------------ envelopes

QByteArray ListBuilder::parametersBody() const
{
    // The writer holds the comma-separated values without brackets; the wrapping adds 16 bytes
    // before them and 2 after, which is the 18 reserved.
    QByteArray b;
    b.reserve(m_w.out().size() + 18);
    b += "{\"_parameters\":[";
    b += m_w.out();
    b += "]}";
    return b;
}

QByteArray ListBuilder::resultBody() const
{
    QByteArray b;
    // The prefix {"result":[ is 11 bytes and the suffix 2, hence 13.
    b.reserve(m_w.out().size() + 13);
    b += "{\"result\":[";
    b += m_w.out();
    b += "]}";
    return b;
}

// Walks the comma-separated header parts, trims each and returns the text after "dssession=" (10
// bytes), itself trimmed. A value longer than 64 bytes is passed over and the search goes on; an
// empty array means none was found. Example: "no-cache, dssession=42" gives "42".
QByteArray pragmaOturumu(const QByteArray& pragma)
{
    for (const QByteArray& parca : pragma.split(',')) {
        const QByteArray p = parca.trimmed();
        if (p.startsWith("dssession=")) {
            const QByteArray no = p.mid(10).trimmed();
            if (no.size() <= 64)
                return no;
        }
    }
    return {};
}

QByteArray errorBody(QStringView text)
{
    Writer w;
    w.raw("{\"error\":");
    w.string(text);
    w.raw('}');
    return w.take();
}

Value ListReader::operator[](int index) const
{
    // Both negative indexes and indexes at or past the end fail, and the message gives the index
    // and the count.
    if (index < 0 || index >= size())
        fail(QStringLiteral("%1. değer yok; listede %2 değer var").arg(index).arg(size()));
    return m_items[size_t(index)];
}

ListReader ListReader::fromArray(Document doc, Value array)
{
    // Elements are collected by walking the sibling chain from first() with next(), once per
    // element that size() reports.
    ListReader r;
    r.m_items.reserve(size_t(array.size()));
    Value e = array.first();
    for (int n = 0; n < array.size(); ++n, e = e.next())
        r.m_items.push_back(e);
    r.m_doc = std::move(doc); // the values point into the document's heap storage
    return r;
}

ListReader decodeParameters(QByteArrayView body)
{
    // A parse error from Document::parse passes through unchanged. The root must be an object with
    // an array member "_parameters", and the Document is moved into the reader with it.
    Document d = Document::parse(body);
    const Value root = d.root();
    if (!root.isObject())
        fail(QStringLiteral("İstek gövdesi bir JSON nesnesi değil"));
    const Value params = root.member(u"_parameters");
    if (!params.isArray())
        fail(QStringLiteral("İstek gövdesinde _parameters dizisi yok"));
    return ListReader::fromArray(std::move(d), params);
}

ListReader decodeResult(int httpStatus, QByteArrayView body, int expected)
{
    // For any status but 200 this branch always throws with kSunucuHatasi. It uses the body's
    // "error" string when there is one and otherwise a text naming the status.
    if (httpStatus != 200) {
        QString text;
        try {
            const Document d = Document::parse(body);
            const Value err = d.root().member(u"error");
            if (err.isString())
                text = err.toText();
        } catch (const pel::Error&) {
        }
        if (text.isEmpty())
            text = QStringLiteral("Sunucu HTTP %1 durumuyla yanıt verdi").arg(httpStatus);
        throw pel::Error(text, kSunucuHatasi);
    }
    // The Document is declared outside the try so that a parse error can be caught and thrown
    // again with a prefix, while the parsed result is still used below.
    Document d;
    try {
        d = Document::parse(body);
    } catch (const pel::Error& e) {
        fail(QStringLiteral("Sunucunun yanıtı okunamadı: %1").arg(e.text()));
    }
    const Value root = d.root();
    if (!root.isObject())
        fail(QStringLiteral("Sunucunun yanıtı bir JSON nesnesi değil"));
    // An "error" string is checked before "result", so it wins even when a result array is also
    // present.
    const Value err = root.member(u"error");
    if (err.isString())
        throw pel::Error(err.toText(), kSunucuHatasi);
    const Value result = root.member(u"result");
    if (!result.isArray())
        fail(QStringLiteral("Sunucunun yanıtında result dizisi yok"));
    // Only too few values fail; extra values past `expected` are kept in the reader.
    if (result.size() < expected)
        fail(QStringLiteral("Sunucunun yanıtında %1 değer bekleniyordu, %2 değer geldi")
                 .arg(expected)
                 .arg(result.size()));
    return ListReader::fromArray(std::move(d), result);
}

// ------------------------------------------------------------ objects

void checkObjectHeader(Value v, const char* expectedType)
{
    // Requires an object whose "type" string equals expectedType, read as Latin-1, and whose
    // "fields" member is an object. Nothing is returned; the caller reads the fields itself.
    const QString expected = QString::fromLatin1(expectedType);
    if (!v.isObject())
        fail(QStringLiteral("%1 nesnesi beklenirken %2 geldi").arg(expected, kindName(v.kind())));
    const Value type = v.member(u"type");
    if (!type.isString())
        fail(QStringLiteral("%1 nesnesinin türü (type) eksik").arg(expected));
    if (type.textView() != expected)
        fail(QStringLiteral("Bilinmeyen nesne türü \"%1\" (%2 bekleniyordu)")
                 .arg(type.textView().toString(), expected));
    if (!v.member(u"fields").isObject())
        fail(QStringLiteral("%1 nesnesinin alanları (fields) eksik").arg(expected));
}

// ------------------------------------------------------------ streams

void writeStream(Writer& w, QByteArrayView bytes)
{
    // Each byte becomes a decimal number without leading zeros, separated by commas. The reserve
    // counts at most three digits and a comma per byte plus both brackets. Example: bytes 0x07 and
    // 0xFF give "[7,255]".
    QByteArray& out = w.out();
    out.reserve(out.size() + bytes.size() * 4 + 2);
    out += '[';
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        if (k)
            out += ',';
        const unsigned v = uchar(bytes[k]);
        if (v >= 100)
            out += char('0' + v / 100);
        if (v >= 10)
            out += char('0' + (v / 10) % 10);
        out += char('0' + v % 10);
    }
    out += ']';
}

QByteArray encodeStream(QByteArrayView bytes)
{
    Writer w;
    writeStream(w, bytes);
    return w.take();
}

QByteArray readStream(Value v)
{
    // Each element must be an integer in 0..255; the first element that is not fails with its
    // zero-based index. An empty array gives an empty QByteArray.
    if (!v.isArray())
        fail(QStringLiteral("Akış için bayt dizisi beklenirken %1 geldi").arg(kindName(v.kind())));
    QByteArray out;
    // The output is sized up front from the array length and then filled by index.
    out.resize(v.size());
    Value e = v.first();
    for (int n = 0; n < v.size(); ++n, e = e.next()) {
        if (!e.isInteger() || e.rawInt() < 0 || e.rawInt() > 255)
            fail(QStringLiteral("Akışın %1. baytı 0..255 aralığında bir tamsayı değil").arg(n));
        out[n] = char(uchar(e.rawInt()));
    }
    return out;
}

QByteArray decodeStream(QByteArrayView json)
{
    const Document d = Document::parse(json);
    return readStream(d.root());
}

// ------------------------------------------------------------ tables

namespace {

int wireSize(const pel::FieldDef& f)
{
    // The size sent in a column definition: types of variable size send their declared size;
    // Boolean and Int16 send 2; Int32, Date and Time send 4; every other type sends 8.
    switch (f.type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::BCD:
    case FieldType::Blob:
    case FieldType::BinaryBlob:
        return f.size;
    case FieldType::Boolean:
    case FieldType::Int16:
        return 2;
    case FieldType::Int32:
    case FieldType::Date:
    case FieldType::Time:
        return 4;
    default:
        return 8;
    }
}

const QDate kEpoch(1899, 12, 30);

void putDigits(char*& o, int v, int n)
{
    // Writes v as exactly n digits, padded with zeros, from right to left; higher digits that do
    // not fit are dropped. Example: v=7, n=2 writes "07".
    for (int k = n - 1; k >= 0; --k) {
        o[k] = char('0' + v % 10);
        v /= 10;
    }
    o += n;
}

// Civil date of a count of days since 1970-01-01 (proleptic Gregorian, year
// 0 being 1 BC).
void takvimGunu(qint64 gun, qint64& yil, int& ay, int& gunu)
{
    // Shifting by 719468 counts days from 0000-03-01, so that the leap day ends each shifted year,
    // and era uses floor division for negative days. Example: gun=0 gives z=719468, era=4,
    // doe=135080, yoe=369, doy=306, mp=10, so gunu=1, ay=1 and yil=369+1600+1=1970.
    const qint64 z = gun + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    gunu = int(doy - (153 * mp + 2) / 5 + 1);
    ay = int(mp < 10 ? mp + 3 : mp - 9);
    yil = yoe + era * 400 + (ay <= 2 ? 1 : 0);
}

// A day count as "YYYY-MM-DD", "HH:MM:SS.zzz" or both joined by "T",
// counted the way fromDayCount counts (the fraction forward from midnight).
void writeDateTime(Writer& w, double days, FieldType type)
{
    // Day counts that are not finite or lie beyond three million days either way are refused
    // before any conversion.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        throw pel::Error(QStringLiteral("%1 gün sayısı bir tarih değil").arg(days, 0, 'g', 17),
                         kVeriHatasi);
    const double whole = std::trunc(days);
    // The fraction counts forward from midnight even for negative counts. Example: -1.25 gives
    // whole=-1 and ms=21600000, so 1899-12-29 at 06:00. Rounding to milliseconds can reach a whole
    // day, and that day is carried into the date.
    qint64 ms = qint64(std::llround(std::fabs(days - whole) * 86400000.0));
    // 1899-12-30 is day -25569 of 1970-01-01.
    qint64 gun = qint64(whole) - 25569;
    if (ms >= 86400000) {
        ms -= 86400000;
        ++gun;
    }
    // The longest text is two quotes, ten date characters, 'T' and twelve time characters, 25
    // bytes in all.
    char buf[32];
    char* o = buf;
    *o++ = '"';
    if (type != FieldType::Time) {
        qint64 yil;
        int ay, gunu;
        takvimGunu(gun, yil, ay, gunu);
        // Only four-digit years can be written. In the message a year below 1 is shown one lower,
        // so year 0 appears as -1.
        if (yil < 1 || yil > 9999)
            throw pel::Error(QStringLiteral("%1 yılı yazılamaz").arg(yil < 1 ? yil - 1 : yil), kVeriHatasi);
        putDigits(o, int(yil), 4);
        *o++ = '-';
        putDigits(o, ay, 2);
        *o++ = '-';
        putDigits(o, gunu, 2);
    }
    if (type != FieldType::Date) {
        if (type != FieldType::Time)
            *o++ = 'T';
        // ms is below 86400000 after the carry above, so the hours here are always 0..23.
        putDigits(o, int(ms / 3600000), 2);
        *o++ = ':';
        putDigits(o, int(ms / 60000 % 60), 2);
        *o++ = ':';
        putDigits(o, int(ms / 1000 % 60), 2);
        *o++ = '.';
        putDigits(o, int(ms % 1000), 3);
    }
    *o++ = '"';
    w.out().append(buf, o - buf);
}

// Bytes a table's encoding takes, near enough to size the output once.
qsizetype tabloBoyu(const pel::TableData& t)
{
    // The estimate is used only to reserve output. Each column counts its name twice (definition
    // and member key), 64 bytes and one comma per row, then a per-type size per row; blobs take
    // base64's 4/3 and texts 9/8 of their length.
    const qsizetype satir = t.rowCount();
    qsizetype n = 64;
    for (int c = 0; c < t.fieldCount(); ++c) {
        const FieldDef& f = t.field(c);
        n += 2 * f.name.size() + 64 + satir;
        switch (f.type) {
        case FieldType::Boolean:
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64:
            n += satir * 8;
            break;
        case FieldType::Double:
        case FieldType::Currency:
        case FieldType::BCD:
            n += satir * 12;
            break;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
        case FieldType::TimeStamp:
            n += satir * 26;
            break;
        case FieldType::Blob:
        case FieldType::BinaryBlob:
            for (int r = 0; r < satir; ++r)
                n += 4 + (t.isNull(r, c) ? 0 : t.bytesAt(r, c).size() * 4 / 3);
            break;
        default:
            // Turkish letters take two bytes.
            for (int r = 0; r < satir; ++r)
                n += 3 + (t.isNull(r, c) ? 0 : t.textAt(r, c).size() * 9 / 8);
        }
    }
    return n;
}

} // namespace

namespace {

// One column's values as `,"NAME":[...]`.
void writeColumn(Writer& w, const pel::TableData& t, int c)
{
    // Dates, times and blobs are written through the Writer. Every other type writes straight into
    // the Writer's buffer, where n marks the end of what was written and the bytes beyond it are
    // spare room.
    QByteArray& b = w.out();
    const FieldDef& f = t.field(c);
    w.raw(',');
    w.key(f.name);
    w.raw('[');
    switch (f.type) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
    case FieldType::TimeStamp:
    case FieldType::Blob:
    case FieldType::BinaryBlob:
        for (int r = 0; r < t.rowCount(); ++r) {
            if (r)
                w.raw(',');
            if (t.isNull(r, c))
                w.null();
            else if (f.type == FieldType::Blob || f.type == FieldType::BinaryBlob) {
                w.out() += '"';
                w.out() += t.bytesAt(r, c).toBase64();
                w.out() += '"';
            } else
                writeDateTime(w, t.realAt(r, c), f.type);
        }
        break;
    default: {
        // Numbers, flags and texts go straight into the buffer, grown
        // ahead of each value by the most it can take.
        qsizetype n = b.size();
        // Grows the buffer by at least 64 KiB whenever fewer than k bytes are free past n. A
        // resize can move the data, so each value takes a fresh pointer from here and n is updated
        // after each value.
        const auto yer = [&](qsizetype k) {
            if (n + k > b.size())
                b.resize(n + std::max(k, qsizetype(64 * 1024)));
            return b.data() + n;
        };
        for (int r = 0; r < t.rowCount(); ++r) {
            char* o;
            if (t.isNull(r, c)) {
                // Five bytes are a comma and "null"; the comma is left out only for row 0.
                o = yer(5);
                if (r)
                    *o++ = ',';
                std::memcpy(o, "null", 4);
                o += 4;
            } else {
                switch (f.type) {
                case FieldType::Boolean: {
                    const bool v = t.intAt(r, c) != 0;
                    // Six bytes are a comma and "false", the longer of the two words.
                    o = yer(6);
                    if (r)
                        *o++ = ',';
                    std::memcpy(o, v ? "true" : "false", v ? 4 : 5);
                    o += v ? 4 : 5;
                    break;
                }
                case FieldType::Int16:
                case FieldType::Int32:
                case FieldType::Int64:
                    // A comma and the 20 characters of the most negative qint64 fit well inside
                    // 24; to_chars is bounded to 22 bytes after the comma.
                    o = yer(24);
                    if (r)
                        *o++ = ',';
                    o = std::to_chars(o, o + 22, t.intAt(r, c)).ptr;
                    break;
                case FieldType::Double:
                case FieldType::Currency:
                case FieldType::BCD:
                    // One byte for the comma plus kRealRoom for the number that writeRealTo
                    // writes.
                    o = yer(1 + kRealRoom);
                    if (r)
                        *o++ = ',';
                    o = writeRealTo(o, t.realAt(r, c));
                    break;
                default: {
                    const QStringView v = t.textAt(r, c);
                    // One byte for the comma plus stringRoom for the quoted and escaped text that
                    // writeStringTo writes.
                    o = yer(1 + stringRoom(v.size()));
                    if (r)
                        *o++ = ',';
                    o = writeStringTo(o, v);
                }
                }
            }
            n = o - b.constData();
        }
        // The spare room past n is cut off before the closing bracket is appended, so the bytes
        // stay contiguous.
        b.resize(n);
    }
    }
    w.raw(']');
}

// Tables being written with a second thread now: while one is, the others
// are written on their own thread only, so a busy program does not start
// more threads than it has processors for.
std::atomic<int> g_secondThreads{0};

// The counter goes up on construction, and the claim is granted only when no other table held it,
// that is when the count was 0 before. It always goes down on destruction, granted or not.
// Example: with two large tables at once, the first sees 0 and gets a thread; the second sees 1
// and writes alone.
struct SecondThread {
    const bool granted = g_secondThreads.fetch_add(1) == 0;
    ~SecondThread() { g_secondThreads.fetch_sub(1); }
};

// Bytes the column's values take, about.
qint64 columnWeight(const pel::TableData& t, int c)
{
    // Columns not stored as text count 12 bytes per row; text columns count each cell's length
    // plus 3 for quotes and comma, and a null counts 3.
    if (storageOf(t.field(c).type) != pel::Storage::Text)
        return qint64(t.rowCount()) * 12;
    qint64 n = 0;
    for (int r = 0; r < t.rowCount(); ++r)
        n += 3 + (t.isNull(r, c) ? 0 : t.textAt(r, c).size());
    return n;
}

} // namespace

void writeTable(Writer& w, const pel::TableData& t)
{
    // Each definition is written as [name, type, index, 0, scale, size, precision, 0, true, false,
    // 0, false, false]; the readers in this document read positions 0, 1, 4, 5 and 6.
    w.out().reserve(w.out().size() + tabloBoyu(t));
    w.raw("{\"table\":[");
    for (int c = 0; c < t.fieldCount(); ++c) {
        const FieldDef& f = t.field(c);
        if (c)
            w.raw(',');
        w.raw('[');
        w.string(f.name);
        w.raw(',');
        w.integer(int(f.type));
        w.raw(',');
        w.integer(c);
        w.raw(",0,");
        w.integer(f.scale);
        w.raw(',');
        w.integer(wireSize(f));
        w.raw(',');
        w.integer(f.precision);
        w.raw(",0,true,false,0,false,false]");
    }
    w.raw(']');
    // A large table: the later columns (about half of the bytes) are written
    // on a second thread into their own buffer, then appended.
    int split = t.fieldCount();
    // The claim is made only when the size and processor conditions both hold, since && stops
    // early. It is released when the optional is destroyed at the end of the function.
    std::optional<SecondThread> claim;
    if (qint64(t.rowCount()) * t.fieldCount() >= 100000 && std::thread::hardware_concurrency() > 1 &&
        claim.emplace().granted) {
        std::vector<qint64> weights;
        qint64 all = 0;
        for (int c = 0; c < t.fieldCount(); ++c)
            all += weights.emplace_back(columnWeight(t, c));
        qint64 sum = 0;
        split = 0;
        // split moves forward while the first columns weigh at most half of the total. Example:
        // weights 10, 30, 20, 40 (total 100) stop at split=2, so 40 is written here and 60 on the
        // second thread. When the first column alone weighs more than half, split is 0 and this
        // thread only waits.
        while (split < t.fieldCount() && 2 * (sum + weights[size_t(split)]) <= all)
            sum += weights[size_t(split++)];
    }
    Writer later;
    std::exception_ptr laterError;
    std::thread second;
    // The lambda captures later, laterError, split and t by reference, so the thread must be
    // joined before this function leaves by any path.
    if (split < t.fieldCount())
        second = std::thread([&] {
            try {
                later.out().reserve(tabloBoyu(t) / 2 + 1024);
                for (int c = split; c < t.fieldCount(); ++c)
                    writeColumn(later, t, c);
            } catch (...) {
                laterError = std::current_exception();
            }
        });
    try {
        for (int c = 0; c < split; ++c)
            writeColumn(w, t, c);
    } catch (...) {
        // The join has to come before the rethrow: the thread uses locals of this frame, and
        // destroying a joinable std::thread calls std::terminate.
        if (second.joinable())
            second.join();
        throw;
    }
    // The second thread's columns come after this thread's in the output, so they are appended
    // only after the join, and an exception from that thread is rethrown here.
    if (second.joinable()) {
        second.join();
        if (laterError)
            std::rethrow_exception(laterError);
        w.out() += later.out();
    } else {
        for (int c = split; c < t.fieldCount(); ++c)
            writeColumn(w, t, c);
    }
    w.raw('}');
}

QByteArray encodeTable(const pel::TableData& table)
{
    Writer w;
    writeTable(w, table);
    return w.take();
}

namespace {

// A date/time cell's text as a day count.
detail::DateParts dateParts(FieldType type)
{
    // Date and Time map to themselves; DateTime, TimeStamp and any other type map to DateTime.
    return type == FieldType::Date   ? detail::DateParts::Date
           : type == FieldType::Time ? detail::DateParts::Time
                                     : detail::DateParts::DateTime;
}

bool dateCell(QStringView s, FieldType type, double& days)
{
    // The cell's text is parsed as UTF-16 code units by the same routine that OnePass uses on raw
    // bytes.
    return detail::parseDayCount(s.utf16(), s.size(), dateParts(type), days);
}

[[noreturn]] void cellError(const FieldDef& f, int row, const QString& what)
{
    // The row is reported one-based, so row index 0 appears as row 1.
    fail(QStringLiteral("%1 sütununun %2. satırı: %3").arg(f.name).arg(row + 1).arg(what));
}

void readCell(pel::TableData& t, int r, int c, const FieldDef& f, Value v)
{
    // Each column type takes only certain kinds of value; a wrong kind fails with the expected and
    // the given kind through cellError, which does not return, so no case falls through.
    const Kind k = v.kind();
    if (k == Kind::Null)
        return; // new rows are null already
    auto expect = [&](const QString& what) {
        cellError(f, r, QStringLiteral("%1 beklenirken %2 geldi").arg(what, kindName(k)));
    };
    switch (f.type) {
    case FieldType::String:
    case FieldType::WideString:
        if (k != Kind::String)
            expect(QStringLiteral("metin"));
        t.setText(r, c, v.textView());
        return;
    case FieldType::Boolean:
        if (k != Kind::Bool)
            expect(QStringLiteral("true/false"));
        t.setInt(r, c, v.rawBool() ? 1 : 0);
        return;
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64: {
        if (k != Kind::Int)
            expect(QStringLiteral("tamsayı"));
        const qint64 n = v.rawInt();
        // Int64 takes any integer; Int32 and Int16 check the range of their width. Example: 40000
        // in an Int16 column fails.
        const bool fits = f.type == FieldType::Int64 ||
                          (f.type == FieldType::Int32 && n >= INT32_MIN && n <= INT32_MAX) ||
                          (f.type == FieldType::Int16 && n >= INT16_MIN && n <= INT16_MAX);
        if (!fits)
            cellError(f, r, QStringLiteral("%1 sütun türünün sınırlarının dışında").arg(n));
        t.setInt(r, c, n);
        return;
    }
    case FieldType::Double:
    case FieldType::Currency:
        // Double and Currency accept integers as well as reals; an integer is converted to double.
        if (k == Kind::Int)
            t.setReal(r, c, double(v.rawInt()));
        else if (k == Kind::Real)
            t.setReal(r, c, v.rawReal());
        else
            expect(QStringLiteral("sayı"));
        return;
    case FieldType::BCD:
        if (k == Kind::Int) {
            t.setReal(r, c, double(v.rawInt()));
        } else if (k == Kind::Real) {
            t.setReal(r, c, v.rawReal());
        } else if (k == Kind::String) {
            bool ok = false;
            // BCD also takes a numeric string, trimmed first; a string that does not convert, or
            // gives infinity or NaN, fails and shows at most its first 40 characters.
            const double d = v.textView().trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(d))
                cellError(f, r, QStringLiteral("\"%1\" bir ondalık sayı değil")
                                    .arg(v.textView().left(40).toString()));
            t.setReal(r, c, d);
        } else {
            expect(QStringLiteral("sayı"));
        }
        return;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
    case FieldType::TimeStamp: {
        if (k != Kind::String)
            expect(QStringLiteral("tarih metni"));
        const QStringView s = v.textView();
        double days = 0;
        // The text must match the column's parts exactly, for example "YYYY-MM-DD" for Date with
        // no time after it; the stored value is the day count.
        if (!dateCell(s, f.type, days))
            cellError(f, r, QStringLiteral("\"%1\" geçerli bir tarih/saat değil")
                                .arg(s.left(40).toString()));
        t.setReal(r, c, days);
        return;
    }
    case FieldType::Blob:
    case FieldType::BinaryBlob: {
        if (k != Kind::String)
            expect(QStringLiteral("base64 metni"));
        // Base64 decoding aborts on any bad character, and the error path is taken when it does.
        // The text goes through toLatin1 first.
        const auto res = QByteArray::fromBase64Encoding(v.textView().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
        if (!res)
            cellError(f, r, QStringLiteral("geçerli base64 değil"));
        t.setBytes(r, c, *res);
        return;
    }
    default:
        cellError(f, r, QStringLiteral("desteklenmeyen sütun türü"));
    }
}

} // namespace

pel::TableData readTable(Value v)
{
    // The work runs in two passes: column definitions first, then one value array per definition
    // looked up by its name, with all arrays required to have equal length. Only then is the table
    // built and each cell read.
    if (!v.isObject())
        fail(QStringLiteral("Tablo beklenirken %1 geldi").arg(kindName(v.kind())));
    const Value defs = v.member(u"table");
    if (!defs.isArray())
        fail(QStringLiteral("Tablonun sütun tanımları (table) eksik"));

    QList<FieldDef> fields;
    fields.reserve(defs.size());
    QSet<QString> seen;
    Value d = defs.first();
    for (int n = 0; n < defs.size(); ++n, d = d.next()) {
        // A definition needs at least a name and a type; the elements after those are optional.
        if (!d.isArray() || d.size() < 2)
            fail(QStringLiteral("Tablonun %1. sütun tanımı ad ve veri türü içermiyor").arg(n + 1));
        const Value name = d.at(0);
        const Value type = d.at(1);
        if (!name.isString() || name.textView().isEmpty())
            fail(QStringLiteral("Tablonun %1. sütununun adı geçersiz").arg(n + 1));
        // The type must be a known type and must fit an int. The second test catches values that a
        // cast to int would wrap. Example: 4294967297 casts to 1 but differs from it, so it fails.
        if (!type.isInteger() || !isKnownFieldType(int(type.rawInt())) ||
            type.rawInt() != qint64(int(type.rawInt())))
            fail(QStringLiteral("%1 sütununun veri türü bilinmiyor").arg(name.toText()));
        FieldDef f;
        f.name = name.toText();
        f.type = FieldType(int(type.rawInt()));
        // Scale, size and precision are read at positions 4, 5 and 6; anything there that is not
        // an integer in 0..INT32_MAX gives 0.
        auto intAt = [&](int idx) {
            const Value x = d.at(idx);
            return (x.isInteger() && x.rawInt() >= 0 && x.rawInt() <= INT32_MAX) ? int(x.rawInt())
                                                                                 : 0;
        };
        f.scale = intAt(4);
        f.size = intAt(5);
        f.precision = intAt(6);
        // Names are compared after toUpper, so "Ad" and "AD" count as the same column.
        const QString folded = f.name.toUpper();
        if (seen.contains(folded))
            fail(QStringLiteral("%1 sütunu tabloda iki kez var").arg(f.name));
        seen.insert(folded);
        fields.append(std::move(f));
    }

    std::vector<Value> columns;
    columns.reserve(size_t(fields.size()));
    // rows stays -1 until the first column is seen; a table with no fields ends with no rows.
    int rows = -1;
    for (const FieldDef& f : fields) {
        const Value col = v.member(f.name);
        if (!col.isArray())
            fail(QStringLiteral("%1 sütununun değer dizisi yok").arg(f.name));
        if (rows < 0)
            rows = col.size();
        else if (col.size() != rows)
            fail(QStringLiteral("Tablonun sütunları farklı uzunlukta: %1 sütununda %2 değer, "
                                "%3 sütununda %4 değer var")
                     .arg(fields.front().name)
                     .arg(rows)
                     .arg(f.name)
                     .arg(col.size()));
        columns.push_back(col);
    }

    pel::TableData t(fields);
    // New rows start null, so readCell can leave null cells alone.
    if (rows > 0) {
        t.appendRows(rows);
        for (int c = 0; c < int(columns.size()); ++c) {
            const FieldDef& f = t.field(c);
            Value e = columns[size_t(c)].first();
            for (int r = 0; r < rows; ++r, e = e.next())
                readCell(t, r, c, f, e);
        }
    }
    return t;
}

// ------------------------------------------------------------ one pass

namespace {

// Thrown inside the one-pass reader when the text is not a plain valid
// table; the general reader then decides (and words any error).
struct Aside {};

// Reads from a cursor s up to end, consuming as it goes. m_key holds the last key read, and
// m_scratch holds strings that are not kept. Any deviation from the layout it accepts throws
// Aside.
class OnePass {
public:
    OnePass(QByteArrayView json) : s(json.data()), end(json.data() + json.size()) {}

    // {"result":[TABLE, ...]} with at least `expected` values.
    pel::TableData result(int expected)
    {
        // The first key must be "result" and the first element of its array must be a table; later
        // elements are checked by skipValue and counted. The numbers 2 and 1 passed as depth are
        // the nesting of the array and of the object.
        ws();
        take('{');
        ws();
        key();
        if (m_key != u"result")
            throw Aside();
        ws();
        take(':');
        ws();
        take('[');
        ws();
        pel::TableData t = table(2);
        int count = 1;
        ws();
        while (peek() == ',') {
            ++s;
            ws();
            skipValue(2);
            ++count;
            ws();
        }
        take(']');
        ws();
        while (peek() == ',') {
            ++s;
            ws();
            key();
            // An "error" member beside the result sends the body to the general reader, which
            // turns it into the server's error.
            if (m_key == u"error")
                throw Aside();
            ws();
            take(':');
            ws();
            skipValue(1);
            ws();
        }
        take('}');
        finish();
        // The count is checked only after finish(), so the whole text has been validated before
        // the decision.
        if (count < expected)
            throw Aside();
        return t;
    }

    pel::TableData tableOnly()
    {
        ws();
        // The table must be the whole text, with nothing but whitespace after it.
        pel::TableData t = table(0);
        finish();
        return t;
    }

private:
    // At the end this returns '\0', which matches no token, so callers fall through to a throwing
    // branch.
    char peek() const { return s != end ? *s : '\0'; }
    void ws()
    {
        // Only the four whitespace characters of JSON are skipped.
        while (s != end && (*s == ' ' || *s == '\n' || *s == '\r' || *s == '\t'))
            ++s;
    }
    void take(char c)
    {
        if (s == end || *s != c)
            throw Aside();
        ++s;
    }
    void finish()
    {
        ws();
        if (s != end)
            throw Aside();
    }
    void key()
    {
        if (peek() != '"')
            throw Aside();
        // The key buffer is reused for every key; resize(0) empties it before the next one is
        // decoded.
        m_key.resize(0);
        string(m_key);
    }
    void string(QString& out)
    {
        // Any result that tests true means the string was rejected.
        if (detail::decodeString(s, end, out))
            throw Aside();
    }
    void word(const char* w, size_t n)
    {
        // Checks the whole literal against the remaining bytes, so a truncated "tru" at the end
        // throws.
        if (size_t(end - s) < n || std::memcmp(s, w, n) != 0)
            throw Aside();
        s += n;
    }
    // A number: true for an integer that fits 64 bits (in i), else d.
    bool number(qint64& i, double& d)
    {
        // quickNumber takes the common forms in one step. Other numbers are scanned again from
        // start by scanNumber and convertNumber, and a true result from either throws Aside.
        bool isInt = true;
        if (detail::quickNumber(s, end, isInt, i, d))
            return isInt;
        const char* start = s;
        if (detail::scanNumber(s, end, isInt) || detail::convertNumber(start, s, isInt, i, d))
            throw Aside();
        return isInt;
    }

    // Any value, checked as the general reader checks it.
    void skipValue(int depth)
    {
        switch (peek()) {
        case '{':
        case '[': {
            // Nesting deeper than kMaxDepth throws, matching the limit of the general reader.
            if (depth >= kMaxDepth)
                throw Aside();
            const char close = *s == '{' ? '}' : ']';
            const bool object = close == '}';
            ++s;
            ws();
            // An empty object or array closes straight away; after a comma something must follow,
            // so "[1,]" and "{"a":1,}" throw.
            if (peek() == close) {
                ++s;
                return;
            }
            for (;;) {
                if (object) {
                    key();
                    ws();
                    take(':');
                    ws();
                }
                skipValue(depth + 1);
                ws();
                if (peek() == ',') {
                    ++s;
                    ws();
                    continue;
                }
                take(close);
                return;
            }
        }
        case '"':
            m_scratch.resize(0);
            string(m_scratch);
            return;
        case 't':
            word("true", 4);
            return;
        case 'f':
            word("false", 5);
            return;
        case 'n':
            word("null", 4);
            return;
        default: {
            // Anything here must start like a number, with '-' or a digit.
            if (peek() != '-' && (peek() < '0' || peek() > '9'))
                throw Aside();
            qint64 i;
            double d;
            number(i, d);
        }
        }
    }

    // One column definition: [name, type, 0, 0, scale, size, precision, ...].
    FieldDef fieldDef(int depth)
    {
        // Position 0 must be a non-empty string name and position 1 a known integer type.
        // Positions 4 to 6 are read as numbers when they do not start like a string, array, object
        // or literal, and everything else is skipped. Example: ["ID", 3, 0, 0, 2.5, 10] sets scale
        // 0 (2.5 is not an integer), size 10, and precision keeps its default.
        take('[');
        ws();
        FieldDef f;
        int n = 0;
        if (peek() != ']') {
            for (;; ++n) {
                if (n == 0) {
                    if (peek() != '"')
                        throw Aside();
                    string(f.name);
                } else if (n == 1 || (n >= 4 && n <= 6 && peek() != '"' && peek() != '[' &&
                                      peek() != '{' && peek() != 't' && peek() != 'f' &&
                                      peek() != 'n')) {
                    qint64 i = 0;
                    double d = 0;
                    if (!number(i, d)) {
                        if (n == 1)
                            throw Aside();
                        i = -1;
                    }
                    if (n == 1) {
                        if (!isKnownFieldType(int(i)) || i != qint64(int(i)))
                            throw Aside();
                        f.type = FieldType(int(i));
                    } else {
                        const int v = (i >= 0 && i <= INT32_MAX) ? int(i) : 0;
                        (n == 4 ? f.scale : n == 5 ? f.size : f.precision) = v;
                    }
                } else {
                    skipValue(depth + 1);
                }
                ws();
                if (peek() == ',') {
                    ++s;
                    ws();
                    continue;
                }
                take(']');
                // n counts elements, so the "n < 2" test below needs both the name and the type.
                ++n;
                break;
            }
        } else {
            ++s;
        }
        if (n < 2 || f.name.isEmpty())
            throw Aside();
        return f;
    }

    pel::TableData table(int depth)
    {
        // The depth checks mirror the general reader: the table object is at depth, its
        // definitions array at depth + 1 and each definition at depth + 2.
        if (depth >= kMaxDepth)
            throw Aside();
        take('{');
        ws();
        key();
        if (m_key != u"table")
            throw Aside();
        ws();
        take(':');
        ws();
        if (depth + 1 >= kMaxDepth)
            throw Aside();
        take('[');
        ws();
        QList<FieldDef> fields;
        QSet<QString> seen;
        if (peek() == ']') {
            ++s;
        } else {
            for (;;) {
                if (depth + 2 >= kMaxDepth)
                    throw Aside();
                FieldDef f = fieldDef(depth + 2);
                // A column named "table" is refused because its values member would share the key
                // of the definitions.
                if (f.name == u"table")
                    throw Aside();
                const QString folded = f.name.toUpper();
                if (seen.contains(folded))
                    throw Aside();
                seen.insert(folded);
                fields.append(std::move(f));
                ws();
                if (peek() == ',') {
                    ++s;
                    ws();
                    continue;
                }
                take(']');
                break;
            }
        }
        pel::TableData t(fields);
        std::vector<bool> filled(size_t(fields.size()), false);
        int rows = -1;
        ws();
        // The definitions must be the first member. Each later key fills the first unfilled field
        // with exactly that name; unknown keys, and keys of columns already filled, are checked by
        // skipValue and dropped.
        while (peek() == ',') {
            ++s;
            ws();
            key();
            ws();
            take(':');
            ws();
            int c = -1;
            for (int k = 0; k < fields.size(); ++k)
                if (!filled[size_t(k)] && fields[k].name == m_key) {
                    c = k;
                    break;
                }
            if (c < 0) {
                skipValue(depth + 1);
            } else {
                if (depth + 1 >= kMaxDepth)
                    throw Aside();
                // The row count from earlier columns is passed on so the column can reserve room,
                // and every column must give the same count.
                const int n = column(t, c, rows);
                if (rows >= 0 && n != rows)
                    throw Aside();
                rows = n;
                filled[size_t(c)] = true;
            }
            ws();
        }
        take('}');
        // Every field must have had its value array, so a missing column throws.
        for (bool f : filled)
            if (!f)
                throw Aside();
        // Rows were appended into the column storage directly; a false return from commitAppended
        // throws Aside.
        if (rows > 0 && !t.commitAppended(rows))
            throw Aside();
        return t;
    }

    // The values of column c, appended; returns how many.
    int column(pel::TableData& t, int c, int expectedRows)
    {
        const FieldDef f = t.field(c);
        pel::TableData::ColumnVectors v = t.columnVectors(c);
        // When an earlier column fixed the count, the vectors of this column's storage kind are
        // reserved before the values are read.
        if (expectedRows > 0) {
            // The columns read before tell how many values follow.
            const size_t n = size_t(expectedRows);
            v.nulls.reserve(n);
            switch (t.storage(c)) {
            case Storage::Int:
                v.ints.reserve(n);
                break;
            case Storage::Real:
                v.reals.reserve(n);
                break;
            default:
                v.off.reserve(n);
                v.len.reserve(n);
            }
        }
        // Decoded text is appended to the column's text arena, and each cell records its offset
        // and length in UTF-16 units.
        detail::ArenaSink text(v.text);
        take('[');
        ws();
        if (peek() == ']') {
            ++s;
            return 0;
        }
        int n = 0;
        for (;; ++n) {
            if (peek() == 'n') {
                word("null", 4);
                // A null cell goes through the table's appendNull instead of the vectors.
                t.appendNull(c);
            } else {
                cell(f, v, text);
            }
            ws();
            if (peek() == ',') {
                ++s;
                ws();
                continue;
            }
            take(']');
            text.finish();
            // Offsets and lengths are stored as uint32_t, so an arena past that range throws.
            if (text.used > qsizetype(std::numeric_limits<uint32_t>::max()))
                throw Aside();
            return n + 1;
        }
    }

    void real(pel::TableData::ColumnVectors& v, double d)
    {
        v.reals.push_back(d);
        v.nulls.push_back(0);
    }

    // The text of a string cell without escapes or UTF-8 sequences, as
    // bytes; false (s unmoved) for any other.
    bool plainString(const char*& from, qsizetype& n)
    {
        // Succeeds only when the closing quote ends a run of printable ASCII without escapes. from
        // and n then point into the input, and no QString is built. Example: "2024-01-31" gives
        // n=10.
        const char* p = s + 1;
        while (p != end && uchar(*p) >= 0x20 && uchar(*p) < 0x80 && *p != '"' && *p != '\\')
            ++p;
        if (p == end || *p != '"')
            return false;
        from = s + 1;
        n = p - from;
        s = p + 1;
        return true;
    }

    void cell(const FieldDef& f, pel::TableData::ColumnVectors& v, detail::ArenaSink& text)
    {
        // Works like readCell but throws Aside instead of failing. Every successful branch appends
        // one entry to the storage vector of its type and one 0 to nulls, so the vectors stay the
        // same length.
        const char ch = peek();
        const bool isNumber = ch == '-' || (ch >= '0' && ch <= '9');
        switch (f.type) {
        case FieldType::String:
        case FieldType::WideString: {
            if (ch != '"')
                throw Aside();
            const qsizetype start = text.used;
            if (detail::decodeStringInto(s, end, text))
                throw Aside();
            v.off.push_back(uint32_t(start));
            v.len.push_back(uint32_t(text.used - start));
            v.nulls.push_back(0);
            return;
        }
        case FieldType::Boolean:
            if (ch == 't')
                word("true", 4);
            else if (ch == 'f')
                word("false", 5);
            else
                throw Aside();
            // The stored flag comes from the first character, 1 for true and 0 for false.
            v.ints.push_back(ch == 't');
            v.nulls.push_back(0);
            return;
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Int64: {
            qint64 i = 0;
            double d = 0;
            // An integer column needs an integer result from number(); a real such as 1.0 throws.
            if (!isNumber || !number(i, d))
                throw Aside();
            const bool fits = f.type == FieldType::Int64 ||
                              (f.type == FieldType::Int32 && i >= INT32_MIN && i <= INT32_MAX) ||
                              (f.type == FieldType::Int16 && i >= INT16_MIN && i <= INT16_MAX);
            if (!fits)
                throw Aside();
            v.ints.push_back(i);
            v.nulls.push_back(0);
            return;
        }
        case FieldType::Double:
        case FieldType::Currency:
        case FieldType::BCD: {
            if (isNumber) {
                qint64 i = 0;
                double d = 0;
                // An integer from number() is converted to double; otherwise its double result is
                // stored.
                real(v, number(i, d) ? double(i) : d);
                return;
            }
            if (f.type != FieldType::BCD || ch != '"')
                throw Aside();
            m_scratch.resize(0);
            string(m_scratch);
            bool ok = false;
            const double d = QStringView(m_scratch).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(d))
                throw Aside();
            real(v, d);
            return;
        }
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
        case FieldType::TimeStamp: {
            if (ch != '"')
                throw Aside();
            double d = 0;
            const char* raw = nullptr;
            qsizetype n = 0;
            // The plain form is parsed from the raw bytes; a string with escapes or UTF-8 is
            // decoded first and parsed as UTF-16.
            if (plainString(raw, n)) {
                if (!detail::parseDayCount(raw, n, dateParts(f.type), d))
                    throw Aside();
            } else {
                m_scratch.resize(0);
                string(m_scratch);
                if (!dateCell(m_scratch, f.type, d))
                    throw Aside();
            }
            real(v, d);
            return;
        }
        case FieldType::Blob:
        case FieldType::BinaryBlob: {
            if (ch != '"')
                throw Aside();
            m_scratch.resize(0);
            string(m_scratch);
            const auto res = QByteArray::fromBase64Encoding(
                m_scratch.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!res)
                throw Aside();
            const QByteArray& b = *res;
            // Blob cells share the bytes buffer; each records where its bytes start and how many
            // there are.
            v.off.push_back(uint32_t(v.bytes.size()));
            v.len.push_back(uint32_t(b.size()));
            v.bytes.append(b);
            v.nulls.push_back(0);
            return;
        }
        default:
            throw Aside();
        }
    }

    const char* s;
    const char* end;
    QString m_key;
    QString m_scratch;
};

} // namespace

bool detail::onePassTable(QByteArrayView json, pel::TableData& out)
{
    // Inputs of half the uint32_t range or more are refused before reading. out is assigned only
    // when the read succeeds and is left as it was when Aside is thrown.
    if (json.size() >= qsizetype(std::numeric_limits<uint32_t>::max() / 2))
        return false;
    try {
        out = OnePass(json).tableOnly();
        return true;
    } catch (const Aside&) {
        return false;
    }
}

bool detail::onePassTableResult(QByteArrayView body, int expected, pel::TableData& out)
{
    // The same size limit and fallback as onePassTable, applied to a result envelope.
    if (body.size() >= qsizetype(std::numeric_limits<uint32_t>::max() / 2))
        return false;
    try {
        out = OnePass(body).result(expected);
        return true;
    } catch (const Aside&) {
        return false;
    }
}

pel::TableData decodeTable(QByteArrayView json)
{
    pel::TableData t;
    // When the one-pass read gives up, the general parse reads the text again, and it words any
    // error.
    if (detail::onePassTable(json, t))
        return t;
    const Document d = Document::parse(json);
    return readTable(d.root());
}

pel::TableData decodeTableResult(int httpStatus, QByteArrayView body, int expected)
{
    pel::TableData t;
    // Only a 200 status takes the one-pass path. Otherwise decodeResult throws for a bad status or
    // an "error" member, and the first value is read as the table.
    if (httpStatus == 200 && detail::onePassTableResult(body, expected, t))
        return t;
    return readTable(decodeResult(httpStatus, body, expected)[0]);
}

} // namespace pel::wire
