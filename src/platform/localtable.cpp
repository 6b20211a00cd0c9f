/*
 * Wraps a TableData with an open flag, a cursor (current row plus an end flag) and change signals.
 * open, close, setFields, replaceContent and emptyTable each bump the version counter, reset the
 * cursor and report through changed(), while appends, value writes and cursor moves send their own
 * finer signals. While disableControls has been called more often than enableControls, each of
 * those signals is replaced by setting a pending flag, and the enableControls that brings the
 * count back to zero sends one contentReset followed by currentRowChanged.
 */
#include "localtable.h"

#include "datetime.h"
#include "numberformat.h"

namespace pel {

LocalTable::LocalTable(QObject* parent) : QObject(parent) {}

void LocalTable::open()
{
    if (m_open)
        return;
    ++m_version;
    m_open = true;
    // Putting the cursor at -1 before first() makes row 0 count as a move, so currentRowChanged is
    // sent even if the cursor already sat on 0 before the table was closed.
    m_current = -1;
    m_eof = true;
    first();
    changed();
}

void LocalTable::close()
{
    if (!m_open)
        return;
    ++m_version;
    m_open = false;
    // Only the rows go; the fields stay, so a later open() shows an empty table with the same
    // columns.
    m_data.clearRows();
    m_current = -1;
    m_eof = true;
    changed();
}

void LocalTable::setFields(QList<FieldDef> fields)
{
    ++m_version;
    m_data.setFields(std::move(fields));
    // The cursor is reset directly rather than through moveTo, so no currentRowChanged is sent;
    // views learn of it from the contentReset that changed() sends.
    m_current = -1;
    m_eof = true;
    changed();
}

void LocalTable::setDisplayFormat(int col, const QString& format)
{
    // A format change leaves fields and rows as they are, so the version is not bumped, but views
    // still get a full reset to redraw the text.
    m_data.setDisplayFormat(col, format);
    changed();
}

void LocalTable::replaceContent(TableData data)
{
    ++m_version;
    m_data = std::move(data);
    // The table is opened even if it was closed, and the cursor lands on row 0 when the new data
    // has rows.
    m_open = true;
    m_current = -1;
    m_eof = true;
    first();
    changed();
}

void LocalTable::emptyTable()
{
    ++m_version;
    m_data.clearRows();
    m_current = -1;
    m_eof = true;
    changed();
}

int LocalTable::appendRow()
{
    // On a table with 3 rows the new row gets whatever index appendRows returns (3 when TableData
    // appends at the end) and then becomes current.
    const int row = appendRows(1);
    moveTo(row);
    return row;
}

int LocalTable::appendRows(int count)
{
    // Appending opens the table without a version bump or reset. With a count of 0 nothing is
    // signalled.
    m_open = true;
    const int first = m_data.appendRows(count);
    if (count > 0) {
        // The first rows added to an empty table make row 0 current without a currentRowChanged
        // signal.
        if (m_current < 0) {
            m_current = 0;
            m_eof = false;
        }
        if (m_disabled > 0)
            m_pending = true;
        else
            Q_EMIT rowsAppended(first, first + count - 1);
    }
    return first;
}

void LocalTable::setValue(int row, int col, const QVariant& v)
{
    // A single value change neither bumps the version nor moves the cursor.
    m_data.setValue(row, col, v);
    if (m_disabled > 0)
        m_pending = true;
    else
        Q_EMIT valueChanged(row, col);
}

QString LocalTable::displayText(int row, int col, const QLocale& locale) const
{
    if (m_data.isNull(row, col))
        return {};
    const FieldDef& f = m_data.field(col);
    const QString fmt = m_data.displayFormat(col);
    // A display format wins for every numeric type. Without one, Double, Currency and BCD show up
    // to 15 significant digits, and the date and time types turn their stored day count into a
    // date-time via fromDayCount before the locale's short format.
    if (!fmt.isEmpty() && isNumericType(f.type))
        return formatFloat(m_data.numberAt(row, col), fmt, locale);
    switch (f.type) {
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::BCD:
        return locale.toString(m_data.realAt(row, col), 'g', 15);
    case FieldType::Date:
        return locale.toString(fromDayCount(m_data.realAt(row, col)).date(), QLocale::ShortFormat);
    case FieldType::Time:
        return locale.toString(fromDayCount(m_data.realAt(row, col)).time(), QLocale::ShortFormat);
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return locale.toString(fromDayCount(m_data.realAt(row, col)), QLocale::ShortFormat);
    default:
        return m_data.textOf(row, col);
    }
}

void LocalTable::moveTo(int row)
{
    // moveTo never touches m_eof; each caller sets the end flag itself before moving.
    if (row == m_current)
        return;
    m_current = row;
    if (m_disabled > 0)
        m_pending = true;
    else
        Q_EMIT currentRowChanged(row);
}

bool LocalTable::setCurrentRow(int row)
{
    // Out-of-range rows leave both the cursor and the end flag as they were.
    if (row < 0 || row >= rowCount())
        return false;
    m_eof = false;
    moveTo(row);
    return true;
}

void LocalTable::first()
{
    if (rowCount() == 0) {
        m_eof = true;
        moveTo(-1);
        return;
    }
    m_eof = false;
    moveTo(0);
}

void LocalTable::next()
{
    // On the last row the cursor stays put and only the end flag is raised, so first() followed by
    // a loop that runs while !atEnd() and calls next() visits each row once.
    if (m_current + 1 < rowCount()) {
        m_eof = false;
        moveTo(m_current + 1);
    } else {
        m_eof = true;
    }
}

void LocalTable::last()
{
    // On an empty table the cursor becomes -1 and the end flag is set.
    m_eof = rowCount() == 0;
    moveTo(rowCount() - 1);
}

bool LocalTable::locate(int col, const QVariant& v)
{
    if (col < 0 || col >= fieldCount())
        return false;
    // Compare in the column's own storage so that 5, 5.0 and "5" agree.
    TableData probe(QList<FieldDef>{m_data.field(col)});
    probe.appendRows(1);
    probe.setValue(0, 0, v);
    // A null probe matches only null cells, and a null cell matches only a null probe. The first
    // match from row 0 down becomes current through setCurrentRow, which also clears the end flag.
    const bool probeNull = probe.isNull(0, 0);
    const Storage st = storageOf(m_data.field(col).type);
    for (int r = 0; r < rowCount(); ++r) {
        if (m_data.isNull(r, col) || probeNull) {
            if (m_data.isNull(r, col) && probeNull) {
                setCurrentRow(r);
                return true;
            }
            continue;
        }
        bool eq = false;
        switch (st) {
        case Storage::Int:
            eq = m_data.intAt(r, col) == probe.intAt(0, 0);
            break;
        case Storage::Real:
            eq = m_data.realAt(r, col) == probe.realAt(0, 0);
            break;
        case Storage::Text:
            eq = m_data.textAt(r, col) == probe.textAt(0, 0);
            break;
        case Storage::Bytes:
            eq = m_data.bytesAt(r, col) == probe.bytesAt(0, 0);
            break;
        }
        if (eq) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

bool LocalTable::locate(QStringView fieldName, const QVariant& v)
{
    return locate(fieldIndex(fieldName), v);
}

QVariant LocalTable::fieldValue(QStringView name) const
{
    const int col = fieldIndex(name);
    // An unknown field name or an empty table gives an invalid QVariant.
    if (col < 0 || m_current < 0)
        return {};
    return m_data.value(m_current, col);
}

void LocalTable::setFieldValue(QStringView name, const QVariant& v)
{
    const int col = fieldIndex(name);
    // An unknown name or a missing current row makes the write a silent no-op.
    if (col >= 0 && m_current >= 0)
        setValue(m_current, col, v);
}

void LocalTable::disableControls()
{
    ++m_disabled;
}

void LocalTable::enableControls()
{
    // An enableControls without a matching disable is ignored. Only the call that brings the count
    // to zero flushes, and it always sends a full reset even when the only held change was one
    // value or one append.
    if (m_disabled == 0)
        return;
    if (--m_disabled == 0 && m_pending) {
        m_pending = false;
        Q_EMIT contentReset();
        Q_EMIT currentRowChanged(m_current);
    }
}

void LocalTable::changed()
{
    if (m_disabled > 0)
        m_pending = true;
    else
        Q_EMIT contentReset();
}

} // namespace pel
