/*
 * Stores a table column by column: each Column keeps its FieldDef, a storage kind chosen from the
 * field type by storageOf, one value vector for that kind and a null flag per row, with text and
 * blobs kept as offset/length pairs into one arena per column. Rows come either from appendRows
 * followed by the set* calls, or from the bulk path, where values are pushed onto each column and
 * commitAppended then checks the lengths and advances m_rows. Overwritten arena slices are counted
 * in garbage, and compact rebuilds an arena once that count grows large. The set* methods convert
 * between kinds, so a value of another kind is reformatted or parsed rather than rejected.
 */
#include "tabledata.h"

#include "datetime.h"

#include <algorithm>
#include <cmath>

namespace pel {

void TableData::setFields(QList<FieldDef> fields)
{
    // Columns are dropped before the row count is reset, so each addField below sizes its new
    // column to zero rows.
    m_cols.clear();
    m_rows = 0;
    m_cols.reserve(size_t(fields.size()));
    for (auto& f : fields)
        addField(std::move(f));
}

void TableData::addField(FieldDef field)
{
    Column c;
    c.storage = storageOf(field.type);
    c.def = std::move(field);
    // The new column is sized to the rows already present, with every one of its cells null.
    resizeColumn(c, m_rows);
    m_cols.push_back(std::move(c));
}

// Linear search that returns the first column whose name matches ignoring case; when two columns
// share a name, the earlier one wins.
int TableData::fieldIndex(QStringView name) const
{
    for (size_t i = 0; i < m_cols.size(); ++i)
        if (QStringView(m_cols[i].def.name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Grows or shrinks a column to rows entries. Added entries are null (flag 1) with a zero value, or
// an empty slice at offset 0. Only the vectors of the column's storage kind are touched, and the
// arenas are never resized here.
void TableData::resizeColumn(Column& c, int rows)
{
    const size_t n = size_t(rows);
    c.nulls.resize(n, 1);
    switch (c.storage) {
    case Storage::Int:
        c.ints.resize(n, 0);
        break;
    case Storage::Real:
        c.reals.resize(n, 0.0);
        break;
    case Storage::Text:
    case Storage::Bytes:
        c.off.resize(n, 0);
        c.len.resize(n, 0);
        break;
    }
}

// Reserves capacity only: m_rows and the arenas stay as they are, so this is just a size hint
// before appendRows or the bulk path.
void TableData::reserve(int rows)
{
    for (auto& c : m_cols) {
        const size_t n = size_t(rows);
        c.nulls.reserve(n);
        if (c.storage == Storage::Int)
            c.ints.reserve(n);
        else if (c.storage == Storage::Real)
            c.reals.reserve(n);
        else {
            c.off.reserve(n);
            c.len.reserve(n);
        }
    }
}

int TableData::appendRows(int count)
{
    const int first = m_rows;
    // A zero or negative count adds nothing and still returns the current row count.
    if (count <= 0)
        return first;
    m_rows += count;
    for (auto& c : m_cols)
        resizeColumn(c, m_rows);
    return first;
}

// Empties every value vector and arena, but keeps the columns, their definitions and their display
// formats.
void TableData::clearRows()
{
    m_rows = 0;
    for (auto& c : m_cols) {
        c.ints.clear();
        c.reals.clear();
        c.off.clear();
        c.len.clear();
        c.nulls.clear();
        c.text.clear();
        c.bytes.clear();
        c.garbage = 0;
    }
}

void TableData::clear()
{
    m_cols.clear();
    m_rows = 0;
}

// The view points into the column's arena, so a later write that appends to that arena or compacts
// it may leave the view dangling. A non-text column gives an empty view.
QStringView TableData::textAt(int row, int col) const
{
    const Column& c = m_cols[size_t(col)];
    if (c.storage != Storage::Text)
        return {};
    return QStringView(c.text).mid(c.off[size_t(row)], c.len[size_t(row)]);
}

// A non-blob column gives an empty array; otherwise the result is the row's slice of the byte
// arena.
QByteArray TableData::bytesAt(int row, int col) const
{
    const Column& c = m_cols[size_t(col)];
    if (c.storage != Storage::Bytes)
        return {};
    return c.bytes.mid(c.off[size_t(row)], c.len[size_t(row)]);
}

// For text and blobs the old slice length is added to garbage and the length becomes 0, so a later
// setText finds no room to overwrite and appends instead. Numeric cells are zeroed.
void TableData::setNull(int row, int col)
{
    Column& c = m_cols[size_t(col)];
    const size_t r = size_t(row);
    if (c.storage == Storage::Text || c.storage == Storage::Bytes) {
        c.garbage += c.len[r];
        c.len[r] = 0;
    } else if (c.storage == Storage::Int) {
        c.ints[r] = 0;
    } else {
        c.reals[r] = 0.0;
    }
    c.nulls[r] = 1;
}

void TableData::setInt(int row, int col, qint64 v)
{
    Column& c = m_cols[size_t(col)];
    if (c.storage == Storage::Int) {
        // Boolean fields keep only 0 or 1, so 5 is stored as 1. On Real storage the integer is
        // converted to a double; on Text or Bytes storage it is written as decimal text.
        c.ints[size_t(row)] = c.def.type == FieldType::Boolean ? (v != 0) : v;
        c.nulls[size_t(row)] = 0;
    } else if (c.storage == Storage::Real) {
        setReal(row, col, double(v));
    } else {
        setText(row, col, QString::number(v));
    }
}

void TableData::setReal(int row, int col, double v)
{
    Column& c = m_cols[size_t(col)];
    if (c.storage == Storage::Real) {
        c.reals[size_t(row)] = v;
        c.nulls[size_t(row)] = 0;
    } else if (c.storage == Storage::Int) {
        // llround rounds halves away from zero, so 2.5 is stored as 3 and -2.5 as -3.
        setInt(row, col, qint64(std::llround(v)));
    } else {
        // Writes up to 15 significant digits in 'g' form: 0.1 is written as "0.1" and 1e20 as
        // "1e+20".
        setText(row, col, QString::number(v, 'g', 15));
    }
}

// Rewrites the arena with only the slices that rows still reference, in row order, and updates
// each offset. Null rows have length 0 and take no space. Any view from textAt on this column is
// invalid afterwards.
void TableData::compact(Column& c)
{
    if (c.storage == Storage::Text) {
        QString fresh;
        // Reserves the arena size minus the counted garbage.
        fresh.reserve(c.text.size() - c.garbage);
        for (size_t r = 0; r < c.off.size(); ++r) {
            const uint32_t o = uint32_t(fresh.size());
            fresh.append(QStringView(c.text).mid(c.off[r], c.len[r]));
            c.off[r] = o;
        }
        c.text = std::move(fresh);
    } else {
        QByteArray fresh;
        fresh.reserve(c.bytes.size() - c.garbage);
        for (size_t r = 0; r < c.off.size(); ++r) {
            const uint32_t o = uint32_t(fresh.size());
            fresh.append(c.bytes.constData() + c.off[r], c.len[r]);
            c.off[r] = o;
        }
        c.bytes = std::move(fresh);
    }
    c.garbage = 0;
}

void TableData::setText(int row, int col, QStringView v)
{
    Column& c = m_cols[size_t(col)];
    const size_t r = size_t(row);
    // Only Text storage falls through to the arena code below; every other kind converts the text
    // and returns.
    switch (c.storage) {
    case Storage::Text:
        break;
    case Storage::Bytes:
        setBytes(row, col, v.toUtf8());
        return;
    case Storage::Int: {
        bool ok = false;
        // Surrounding blanks are ignored, so " 42 " stores 42. For a Boolean field, text that is
        // not a number stores 1 only for "true" in any case and 0 for anything else, so the cell
        // never becomes null. Other integer fields become null.
        const qint64 n = v.trimmed().toLongLong(&ok);
        if (ok)
            setInt(row, col, n);
        else if (c.def.type == FieldType::Boolean)
            setInt(row, col, v.compare(u"true", Qt::CaseInsensitive) == 0);
        else
            setNull(row, col);
        return;
    }
    case Storage::Real: {
        bool ok = false;
        // Text that does not parse as a double, such as "abc", makes the cell null.
        const double d = v.trimmed().toDouble(&ok);
        ok ? setReal(row, col, d) : setNull(row, col);
        return;
    }
    }
    // Overwriting in place needs a live (non-null) old value at least as long as the new one, and
    // the unused tail of the old slice is counted as garbage. For example, an old length of 10 and
    // a new length of 4 add 6 units of garbage. This path never compacts.
    if (c.nulls[r] == 0 && c.len[r] >= uint32_t(v.size())) {
        // Fits where the old value was: overwrite in place.
        std::copy(v.begin(), v.end(), c.text.begin() + c.off[r]);
        c.garbage += c.len[r] - uint32_t(v.size());
        c.len[r] = uint32_t(v.size());
        c.nulls[r] = 0;
        return;
    }
    // Otherwise the new value goes on the end of the arena, and the whole old slice, if it was
    // live, becomes garbage.
    if (c.nulls[r] == 0)
        c.garbage += c.len[r];
    c.off[r] = uint32_t(c.text.size());
    c.len[r] = uint32_t(v.size());
    c.text.append(v);
    c.nulls[r] = 0;
    // Compaction waits until garbage exceeds 65536 units and is also more than half the arena, so
    // a few rewrites never force a full copy. An arena of 200000 units, for example, compacts only
    // once garbage passes 100000.
    if (c.garbage > 65536 && c.garbage > c.text.size() / 2)
        compact(c);
}

void TableData::setBytes(int row, int col, const QByteArray& v)
{
    Column& c = m_cols[size_t(col)];
    // A non-blob column receives the bytes decoded as UTF-8, through setText.
    if (c.storage != Storage::Bytes) {
        setText(row, col, QString::fromUtf8(v));
        return;
    }
    const size_t r = size_t(row);
    // Blobs are never overwritten in place: each write appends, the old live slice becomes
    // garbage, and the same threshold as for text decides compaction.
    if (c.nulls[r] == 0)
        c.garbage += c.len[r];
    c.off[r] = uint32_t(c.bytes.size());
    c.len[r] = uint32_t(v.size());
    c.bytes.append(v);
    c.nulls[r] = 0;
    if (c.garbage > 65536 && c.garbage > c.bytes.size() / 2)
        compact(c);
}

// Builds the QVariant from the field type, not from the storage kind. Int16 and Int32 become int,
// dates and times are rebuilt from the stored day count by fromDayCount, and any type not listed
// is read as text.
QVariant TableData::value(int row, int col) const
{
    if (isNull(row, col))
        return {};
    const Column& c = m_cols[size_t(col)];
    switch (c.def.type) {
    case FieldType::Boolean:
        return QVariant(intAt(row, col) != 0);
    case FieldType::Int16:
    case FieldType::Int32:
        return QVariant(int(intAt(row, col)));
    case FieldType::Int64:
        return QVariant(qlonglong(intAt(row, col)));
    case FieldType::Date:
        return QVariant(fromDayCount(realAt(row, col)).date());
    case FieldType::Time:
        return QVariant(fromDayCount(realAt(row, col)).time());
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return QVariant(fromDayCount(realAt(row, col)));
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::BCD:
        return QVariant(realAt(row, col));
    case FieldType::Blob:
    case FieldType::BinaryBlob:
        return QVariant(bytesAt(row, col));
    default:
        return QVariant(textAt(row, col).toString());
    }
}

void TableData::setValue(int row, int col, const QVariant& v)
{
    // Both an invalid QVariant and a null one of any type clear the cell.
    if (!v.isValid() || v.isNull()) {
        setNull(row, col);
        return;
    }
    const Column& c = m_cols[size_t(col)];
    switch (c.storage) {
    case Storage::Int:
        // Strings go through setText so that they are parsed the same way as typed text, including
        // "true" for Boolean fields.
        if (v.typeId() == QMetaType::QString)
            setText(row, col, v.toString());
        else if (v.typeId() == QMetaType::Bool)
            setInt(row, col, v.toBool());
        else
            setInt(row, col, v.toLongLong());
        break;
    case Storage::Real:
        switch (v.typeId()) {
        case QMetaType::QDate:
            setReal(row, col, toDayCount(v.toDate()));
            break;
        case QMetaType::QDateTime:
            setReal(row, col, toDayCount(v.toDateTime()));
            break;
        case QMetaType::QTime:
            // A time alone is stored as a fraction of a day: 12:00 gives 43200000 / 86400000 =
            // 0.5.
            setReal(row, col, double(v.toTime().msecsSinceStartOfDay()) / 86400000.0);
            break;
        case QMetaType::QString:
            setText(row, col, v.toString());
            break;
        default:
            setReal(row, col, v.toDouble());
        }
        break;
    case Storage::Text:
        setText(row, col, v.toString());
        break;
    case Storage::Bytes:
        setBytes(row, col, v.toByteArray());
        break;
    }
}

double TableData::numberAt(int row, int col) const
{
    if (isNull(row, col))
        return 0.0;
    switch (m_cols[size_t(col)].storage) {
    case Storage::Int:
        return double(intAt(row, col));
    case Storage::Real:
        return realAt(row, col);
    case Storage::Text:
        return textAt(row, col).toDouble();
    case Storage::Bytes:
        return 0.0;
    }
    return 0.0;
}

// Text columns return their slice directly; other kinds are formatted through value() and
// QVariant::toString.
QString TableData::textOf(int row, int col) const
{
    if (isNull(row, col))
        return {};
    const Column& c = m_cols[size_t(col)];
    if (c.storage == Storage::Text)
        return textAt(row, col).toString();
    return value(row, col).toString();
}

int TableData::compare(int a, int b, int col) const
{
    const bool na = isNull(a, col), nb = isNull(b, col);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const Column& c = m_cols[size_t(col)];
    switch (c.storage) {
    case Storage::Int: {
        const qint64 x = c.ints[size_t(a)], y = c.ints[size_t(b)];
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Storage::Real: {
        const double x = c.reals[size_t(a)], y = c.reals[size_t(b)];
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Storage::Text:
        // Text is compared ignoring case; blobs are compared byte by byte.
        return textAt(a, col).compare(textAt(b, col), Qt::CaseInsensitive);
    case Storage::Bytes:
        return bytesAt(a, col).compare(bytesAt(b, col));
    }
    return 0;
}

// Returns references to the column's own vectors for the bulk path. They stay valid only while
// m_cols is not reallocated, so no field may be added while they are in use.
TableData::ColumnVectors TableData::columnVectors(int col)
{
    Column& c = m_cols[size_t(col)];
    return {c.nulls, c.ints, c.reals, c.off, c.len, c.text, c.bytes};
}

// Checks neither the storage kind nor the row count; the value is counted as a row only after
// commitAppended.
void TableData::appendText(int col, QStringView v)
{
    Column& c = m_cols[size_t(col)];
    c.off.push_back(uint32_t(c.text.size()));
    c.len.push_back(uint32_t(v.size()));
    c.text.append(v);
    c.nulls.push_back(0);
}

void TableData::appendTextUtf8(int col, QByteArrayView utf8)
{
    Column& c = m_cols[size_t(col)];
    // The arena is first grown by the UTF-8 byte count, then cut back at the end to the units
    // actually written.
    const qsizetype start = c.text.size();
    // Never more UTF-16 units than UTF-8 bytes.
    c.text.resize(start + utf8.size());
    char16_t* o = reinterpret_cast<char16_t*>(c.text.data()) + start;
    const uchar* p = reinterpret_cast<const uchar*>(utf8.data());
    const uchar* e = p + utf8.size();
    while (p != e) {
        const uchar b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
            continue;
        }
        // A broken sequence gives U+FFFD for its first byte and goes on after it.
        const int n = (b >= 0xC2 && b <= 0xDF) ? 1 : (b >= 0xE0 && b <= 0xEF) ? 2
                                                 : (b >= 0xF0 && b <= 0xF4) ? 3 : 0;
        // n is the number of continuation bytes the lead byte announces. Lead bytes 0x80..0xC1 and
        // 0xF5..0xFF give 0 and are treated as broken.
        char32_t u = n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        // e - p > n requires the lead byte and its n continuation bytes to lie inside the input,
        // so a sequence cut off at the end is broken.
        bool ok = n > 0 && e - p > n;
        for (int k = 1; ok && k <= n; ++k) {
            ok = (p[k] & 0xC0) == 0x80;
            u = (u << 6) | (p[k] & 0x3F);
        }
        // Rejects overlong three-byte forms below U+0800, four-byte forms outside
        // U+10000..U+10FFFF, and encoded surrogates. Two-byte overlongs are already excluded by
        // the 0xC2 lower bound.
        if (ok && ((n == 2 && u < 0x800) || (n == 3 && (u < 0x10000 || u > 0x10FFFF)) ||
                   (u >= 0xD800 && u <= 0xDFFF)))
            ok = false;
        // Only the lead byte is replaced and skipped. Each of its continuation bytes is then seen
        // as a lone 0x80..0xBF byte and also becomes U+FFFD, so "E2 82" at the end of the input
        // gives two U+FFFD.
        if (!ok) {
            *o++ = 0xFFFD;
            ++p;
            continue;
        }
        p += n + 1;
        if (u < 0x10000) {
            *o++ = char16_t(u);
        } else {
            // Code points above U+FFFF become a surrogate pair: U+1F600 gives 0xD83D 0xDE00.
            u -= 0x10000;
            *o++ = char16_t(0xD800 + (u >> 10));
            *o++ = char16_t(0xDC00 + (u & 0x3FF));
        }
    }
    c.text.resize(o - reinterpret_cast<const char16_t*>(c.text.constData()));
    c.off.push_back(uint32_t(start));
    c.len.push_back(uint32_t(c.text.size() - start));
    c.nulls.push_back(0);
}

// Pushes a null with the zero value of the column's kind, matching what resizeColumn makes for new
// rows.
void TableData::appendNull(int col)
{
    Column& c = m_cols[size_t(col)];
    c.nulls.push_back(1);
    switch (c.storage) {
    case Storage::Int:
        c.ints.push_back(0);
        break;
    case Storage::Real:
        c.reals.push_back(0.0);
        break;
    case Storage::Text:
    case Storage::Bytes:
        c.off.push_back(0);
        c.len.push_back(0);
        break;
    }
}

// A column passes only when both its null flags and its value vector hold exactly m_rows + count
// entries, and for text and blobs off and len must also agree. One failing column rejects the
// whole batch, and a negative count is treated as 0.
bool TableData::commitAppended(int count)
{
    const size_t want = size_t(m_rows) + size_t(std::max(count, 0));
    bool ok = true;
    for (const Column& c : m_cols) {
        size_t values = 0;
        switch (c.storage) {
        case Storage::Int:
            values = c.ints.size();
            break;
        case Storage::Real:
            values = c.reals.size();
            break;
        case Storage::Text:
        case Storage::Bytes:
            values = c.off.size() == c.len.size() ? c.off.size() : 0;
            break;
        }
        if (c.nulls.size() != want || values != want)
            ok = false;
    }
    if (ok) {
        m_rows = int(want);
        return true;
    }
    // On failure every per-row vector is cut back to the committed row count, so the rows already
    // present keep their values.
    for (Column& c : m_cols) {
        const size_t n = size_t(m_rows);
        c.nulls.resize(std::min(c.nulls.size(), n));
        c.ints.resize(std::min(c.ints.size(), n));
        c.reals.resize(std::min(c.reals.size(), n));
        c.off.resize(std::min(c.off.size(), n));
        c.len.resize(std::min(c.len.size(), n));
    }
    return false;
}

// Counts capacities rather than sizes: 8 bytes per int or double slot, 4 per offset or length, 2
// per UTF-16 arena unit, 1 per blob byte or null flag, plus the Column structs. Heap memory held
// by FieldDef or by display formats is not counted.
size_t TableData::memoryUsed() const
{
    size_t n = sizeof(*this);
    for (const auto& c : m_cols) {
        n += sizeof(Column) + c.ints.capacity() * sizeof(qint64) +
             c.reals.capacity() * sizeof(double) + c.off.capacity() * 4 + c.len.capacity() * 4 +
             size_t(c.text.capacity()) * 2 + size_t(c.bytes.capacity()) + c.nulls.capacity();
    }
    return n;
}

} // namespace pel
