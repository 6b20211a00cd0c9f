/*
 * A table model that shows a LocalTable through a list of GridColumns. rebuild derives m_order
 * (filtered table rows, sorted by group key, then sort key), m_viewOf (table row to view row) and,
 * when grouped, m_groups and m_items (group header, data and group footer rows). Changes to
 * columns, table, locale, sort, filters or grouping all end in a full reset. While attached, the
 * model follows the table's signals: appended rows extend the order in place only when there is no
 * sort, filter or grouping, and a value change resets only when it can move rows. Cell texts,
 * summaries and group captions are computed on demand from the current order, and text is compared
 * with a Turkish-aware collation.
 */
#include "platform/grid/gridmodel.h"

#include "platform/localtable.h"
#include "platform/numberformat.h"

#include <algorithm>

namespace pel {

// All three accessors give a null value, an empty text or 0 when there is no table or the field
// name is unknown.
QVariant GridRow::value(QStringView field) const
{
    const int c = m_table ? m_table->fieldIndex(field) : -1;
    return c < 0 ? QVariant() : m_table->value(m_row, c);
}

QString GridRow::text(QStringView field) const
{
    const int c = m_table ? m_table->fieldIndex(field) : -1;
    return c < 0 ? QString() : m_table->displayText(m_row, c);
}

double GridRow::number(QStringView field) const
{
    const int c = m_table ? m_table->fieldIndex(field) : -1;
    return c < 0 ? 0.0 : m_table->data().numberAt(m_row, c);
}

namespace {
// Collation weight of one character; `lenient` merges the four i's.
inline uint32_t weight(QChar ch, bool lenient)
{
    // ASCII non-letters keep their own code, so digits and punctuation sort before every letter,
    // since letters start at 0x10000. Latin letters are case-insensitive and spaced 4 apart. That
    // leaves room for ç, ğ, ö, ş and ü at base+2, between their base letter and the next one.
    const char16_t c = ch.unicode();
    if (c < 128) {
        if (c >= u'a' && c <= u'z')
            return 0x10000 + uint32_t(c - u'a' + 1) * 4;
        if (c >= u'A' && c <= u'Z') {
            if (c == u'I' && !lenient)
                return 0x10000 + uint32_t(u'i' - u'a' + 1) * 4 - 2; // dotless
            return 0x10000 + uint32_t(c - u'A' + 1) * 4;
        }
        return c;
    }
    auto letter = [](char16_t base, int shift) {
        return 0x10000 + uint32_t(base - u'a' + 1) * 4 + uint32_t(shift);
    };
    switch (c) {
    case u'ç': case u'Ç': return letter(u'c', 2);
    case u'ğ': case u'Ğ': return letter(u'g', 2);
    case u'ı': return lenient ? letter(u'i', 0) : letter(u'i', -2);
    case u'İ': return letter(u'i', 0);
    case u'ö': case u'Ö': return letter(u'o', 2);
    case u'ş': case u'Ş': return letter(u's', 2);
    case u'ü': case u'Ü': return letter(u'u', 2);
    default: break;
    }
    // Other accented letters whose decomposition starts with an ASCII letter weigh as that letter;
    // é weighs as e.
    const QString dec = ch.decomposition();
    if (!dec.isEmpty() && dec.at(0).unicode() < 128 && dec.at(0).isLetter())
        return weight(dec.at(0), lenient);
    // Any other letter sorts after all Latin letters by its lowercase code. Other characters share
    // that range by their own code.
    if (ch.isLetter()) {
        const QChar low = ch.toLower();
        return 0x20000 + low.unicode();
    }
    return 0x20000 + c;
}
} // namespace

// Identical characters are skipped, and equal weights do not decide, so "abc" and "ABC" compare
// equal. When one text is a prefix of the other, the shorter one comes first.
int compareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = a[i], y = b[i];
        if (x == y)
            continue;
        const uint32_t wx = weight(x, false), wy = weight(y, false);
        if (wx != wy)
            return wx < wy ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Uses lenient weights, so "ist" matches both "İSTANBUL" and "ISTANBUL".
bool startsWithText(QStringView text, QStringView prefix)
{
    if (prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (text[i] != prefix[i] && weight(text[i], true) != weight(prefix[i], true))
            return false;
    return true;
}

// Non-text fields use the table's own comparison. For text fields, nulls sort before every value
// and two nulls are equal.
int GridModel::compareRows(int a, int b, int field) const
{
    const TableData& d = m_table->data();
    if (storageOf(d.field(field).type) != Storage::Text)
        return d.compare(a, b, field);
    const bool na = d.isNull(a, field), nb = d.isNull(b, field);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    return compareText(d.textAt(a, field), d.textAt(b, field));
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel()
{
    disconnectTable();
}

// Sort, grouping and filters refer to column indices, so all three are dropped when the columns
// are replaced.
void GridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_sortColumn = -1;
    m_groupColumn = -1;
    m_filters.clear();
    resolveFields();
    rebuild();
    endResetModel();
    Q_EMIT summariesChanged();
}

// Only the header is refreshed; the rows stay as they are.
void GridModel::setColumnTitle(int c, const QString& title)
{
    if (c < 0 || c >= columnCount())
        return;
    m_columns[size_t(c)].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, c, c);
}

// No signal is sent, and the model is not reset.
void GridModel::setColumnOffered(int c, bool offered)
{
    if (c >= 0 && c < columnCount())
        m_columns[size_t(c)].isOffered = offered;
}

// Column names are searched first across all columns, and bound field names only after that. A
// column whose name matches therefore wins over an earlier column whose field matches. Both
// searches ignore case.
int GridModel::columnIndex(QStringView name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (QStringView(m_columns[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!m_columns[i].field.isEmpty() &&
            QStringView(m_columns[i].field).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The old table's connections are dropped before the pointer changes. The new table is connected
// only while the model is attached.
void GridModel::setTable(LocalTable* table)
{
    disconnectTable();
    m_table = table;
    if (m_attached)
        connectTable();
    resetAll();
}

void GridModel::setAttached(bool attached)
{
    if (attached == m_attached)
        return;
    m_attached = attached;
    if (attached)
        connectTable();
    else
        disconnectTable();
    resetAll();
}

void GridModel::setLocale(const QLocale& l)
{
    m_locale = l;
    resetAll();
}

// Disconnecting first keeps connections from piling up on repeated calls. When the table is
// destroyed, the connection list is cleared without disconnecting and the pointer is nulled before
// the reset.
void GridModel::connectTable()
{
    disconnectTable();
    if (!m_table)
        return;
    LocalTable* t = m_table;
    m_conns.push_back(connect(t, &LocalTable::contentReset, this, &GridModel::resetAll));
    m_conns.push_back(connect(t, &LocalTable::rowsAppended, this, &GridModel::onRowsAppended));
    m_conns.push_back(connect(t, &LocalTable::valueChanged, this, &GridModel::onValueChanged));
    m_conns.push_back(connect(t, &QObject::destroyed, this, [this] {
        m_conns.clear();
        m_table = nullptr;
        resetAll();
    }));
}

void GridModel::disconnectTable()
{
    for (auto& c : m_conns)
        disconnect(c);
    m_conns.clear();
}

// Each column's entry is -1 when it has no bound field, when the table lacks that field, or when
// there is no table.
void GridModel::resolveFields()
{
    m_fieldOf.assign(m_columns.size(), -1);
    if (!m_table)
        return;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (!m_columns[i].field.isEmpty())
            m_fieldOf[i] = m_table->fieldIndex(m_columns[i].field);
}

void GridModel::resetAll()
{
    beginResetModel();
    resolveFields();
    rebuild();
    endResetModel();
    Q_EMIT summariesChanged();
}

// Only in this state can appended table rows be placed at the end of the view without reordering
// it.
bool GridModel::simpleOrder() const
{
    return m_sortColumn < 0 && m_filters.empty() && m_groupColumn < 0;
}

// Filters match the cell's display text, so they depend on the column format and the locale.
// Skipping one column lets filterValues offer that column's values without narrowing them by its
// own filter.
bool GridModel::passesExcept(int row, int skipColumn) const
{
    for (const auto& [col, allowed] : m_filters)
        if (col != skipColumn && !allowed.contains(cellText(row, col)))
            return false;
    return true;
}

bool GridModel::passes(int row) const
{
    return passesExcept(row, -1);
}

void GridModel::rebuild()
{
    m_order.clear();
    m_viewOf.clear();
    m_groups.clear();
    m_items.clear();
    // A detached model, a missing table or a closed table all give an empty view.
    if (!m_attached || !m_table || !m_table->isOpen())
        return;
    const TableData& d = m_table->data();
    const int n = d.rowCount();
    m_order.reserve(size_t(n));
    if (m_filters.empty()) {
        for (int r = 0; r < n; ++r)
            m_order.push_back(r);
    } else {
        for (int r = 0; r < n; ++r)
            if (passes(r))
                m_order.push_back(r);
    }
    // A sort or group column whose field cannot be resolved is ignored here.
    const int gf = m_groupColumn >= 0 ? fieldOf(m_groupColumn) : -1;
    const int sf = m_sortColumn >= 0 ? fieldOf(m_sortColumn) : -1;
    const bool desc = m_sortOrder == Qt::DescendingOrder;
    if (gf >= 0 || sf >= 0) {
        // Groups always sort ascending, and the sort order applies only within a group. The stable
        // sort keeps table order among rows that are equal on both keys.
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            if (gf >= 0) {
                const int c = compareRows(a, b, gf);
                if (c != 0)
                    return c < 0;
            }
            if (sf >= 0) {
                const int c = compareRows(a, b, sf);
                return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // Sized to every table row. Rows left out by the filters, and rows of collapsed groups, keep
    // -1.
    m_viewOf.assign(size_t(n), -1);
    if (gf < 0) {
        for (size_t i = 0; i < m_order.size(); ++i)
            m_viewOf[size_t(m_order[i])] = int(i);
        return;
    }
    // A group is a run of equal group keys in the sorted order, and its text is the first row's
    // cell text. The expanded state is looked up by that text, so it survives rebuilds.
    for (size_t i = 0; i < m_order.size(); ++i) {
        if (i == 0 || compareRows(m_order[i - 1], m_order[i], gf) != 0) {
            Group g;
            g.first = int(i);
            g.text = cellText(m_order[i], m_groupColumn);
            g.expanded = !m_collapsed.contains(g.text);
            m_groups.push_back(g);
        }
        ++m_groups.back().count;
    }
    // Each group adds a header, its data rows when expanded, and always a footer. Two groups of 3
    // rows with the second collapsed give H D D D F H F, which is 7 view rows.
    m_items.reserve(m_order.size() + 2 * m_groups.size());
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const Group& grp = m_groups[g];
        m_items.push_back({RowKind::GroupHeader, int(g)});
        if (grp.expanded)
            for (int i = grp.first; i < grp.first + grp.count; ++i) {
                m_viewOf[size_t(m_order[size_t(i)])] = int(m_items.size());
                m_items.push_back({RowKind::Data, i});
            }
        m_items.push_back({RowKind::GroupFooter, int(g)});
    }
}

void GridModel::onRowsAppended(int first, int last)
{
    // The fast path applies only when the new rows start exactly where the order ends; any other
    // case falls back to a full reset.
    if (!simpleOrder() || int(m_order.size()) != first || !m_table || !m_table->isOpen()) {
        resetAll();
        return;
    }
    beginInsertRows({}, first, last);
    m_viewOf.resize(size_t(last + 1), -1);
    for (int r = first; r <= last; ++r) {
        m_viewOf[size_t(r)] = int(m_order.size());
        m_order.push_back(r);
    }
    endInsertRows();
    Q_EMIT summariesChanged();
}

void GridModel::onValueChanged(int row, int col)
{
    // When grouped, any change resets, since group keys and group footers may move. A change to
    // the sort field or to a filtered field also resets. So does any change while a filter is on
    // an unbound column, because its text can come from any field through its text handler.
    bool structural = m_groupColumn >= 0;
    if (m_sortColumn >= 0 && fieldOf(m_sortColumn) == col)
        structural = true;
    for (const auto& f : m_filters)
        if (fieldOf(f.first) == col || fieldOf(f.first) < 0)
            structural = true;
    if (structural) {
        resetAll();
        return;
    }
    // Otherwise only the row is repainted and the summaries refreshed. A row that is not in view
    // has vr -1 and is skipped.
    const int vr = viewRow(row);
    if (vr >= 0)
        Q_EMIT dataChanged(index(vr, 0), index(vr, columnCount() - 1));
    Q_EMIT summariesChanged();
}

bool GridModel::canSort(int column) const
{
    return column >= 0 && column < columnCount() && fieldOf(column) >= 0;
}

// A negative column removes the sort. A column without a bound field is ignored and leaves the
// current sort unchanged.
void GridModel::sortBy(int column, Qt::SortOrder order)
{
    if (column >= 0 && !canSort(column))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    resetAll();
}

void GridModel::setFilter(int column, const QStringList& allowed)
{
    if (column < 0 || column >= columnCount())
        return;
    // Replaces the column's earlier filter. An empty list lets no row through.
    m_filters[column] = QSet<QString>(allowed.begin(), allowed.end());
    resetAll();
}

void GridModel::clearFilter(int column)
{
    // The model resets only when a filter was actually removed.
    if (m_filters.erase(column))
        resetAll();
}

void GridModel::clearAllFilters()
{
    if (m_filters.empty())
        return;
    m_filters.clear();
    resetAll();
}

// The allowed texts come back sorted by QStringList::sort.
QStringList GridModel::activeFilter(int column) const
{
    auto it = m_filters.find(column);
    if (it == m_filters.end())
        return {};
    QStringList l(it->second.begin(), it->second.end());
    l.sort();
    return l;
}

// Offers the distinct texts of rows that pass the other columns' filters, so values this column's
// own filter excludes are still listed. Bound columns are ordered by comparing one representative
// row per text, so numbers sort numerically. Unbound columns sort their texts ignoring case. An
// empty text is listed like any other.
QStringList GridModel::filterValues(int column) const
{
    if (!m_table || !m_attached || !m_table->isOpen() || column < 0 || column >= columnCount())
        return {};
    // One representative row per distinct text, ordered by value.
    QHash<QString, int> seen;
    std::vector<int> reps;
    const int n = m_table->rowCount();
    for (int r = 0; r < n; ++r) {
        if (!passesExcept(r, column))
            continue;
        QString t = cellText(r, column);
        if (!seen.contains(t)) {
            seen.insert(t, r);
            reps.push_back(r);
        }
    }
    const int f = fieldOf(column);
    if (f >= 0) {
        std::stable_sort(reps.begin(), reps.end(),
                         [&](int a, int b) { return compareRows(a, b, f) < 0; });
    }
    QStringList out;
    out.reserve(qsizetype(reps.size()));
    for (int r : reps)
        out << cellText(r, column);
    if (f < 0)
        out.sort(Qt::CaseInsensitive);
    return out;
}

void GridModel::groupBy(int column)
{
    // When a table is set, a column without a bound field cannot be grouped. A negative column
    // removes grouping, and collapse state is cleared either way.
    if (column >= 0 && fieldOf(column) < 0 && m_table)
        return;
    m_groupColumn = column;
    m_collapsed.clear();
    resetAll();
}

void GridModel::setGroupExpanded(int g, bool expanded)
{
    if (g < 0 || g >= groupCount() || m_groups[size_t(g)].expanded == expanded)
        return;
    // Collapse state is kept by group text. The rebuild skips summariesChanged, because totals do
    // not depend on expansion.
    if (expanded)
        m_collapsed.remove(m_groups[size_t(g)].text);
    else
        m_collapsed.insert(m_groups[size_t(g)].text);
    beginResetModel();
    rebuild();
    endResetModel();
}

void GridModel::setAllExpanded(bool expanded)
{
    if (m_groupColumn < 0)
        return;
    m_collapsed.clear();
    // Collapsing all records every current group text. Groups that appear later start expanded.
    if (!expanded)
        for (const Group& g : m_groups)
            m_collapsed.insert(g.text);
    beginResetModel();
    rebuild();
    endResetModel();
}

GridModel::RowKind GridModel::rowKind(int viewRow) const
{
    // Without grouping, or with grouping but no rows, every row is a data row.
    if (m_groupColumn < 0 || m_items.empty())
        return RowKind::Data;
    return m_items[size_t(viewRow)].kind;
}

// Returns -1 for group header and footer rows and for out-of-range rows.
int GridModel::tableRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= rowCount())
        return -1;
    if (m_items.empty())
        return m_order[size_t(viewRow)];
    const Item& it = m_items[size_t(viewRow)];
    return it.kind == RowKind::Data ? m_order[size_t(it.index)] : -1;
}

// For a data row, the item's index is its position in m_order. With groups starting at 0, 3 and 5,
// position 4 finds the group starting at 5 and steps back to group 1.
int GridModel::groupOf(int viewRow) const
{
    if (m_items.empty() || viewRow < 0 || viewRow >= rowCount())
        return -1;
    const Item& it = m_items[size_t(viewRow)];
    if (it.kind != RowKind::Data)
        return it.index;
    // data row: the last group starting at or before its position
    auto g = std::upper_bound(m_groups.begin(), m_groups.end(), it.index,
                              [](int pos, const Group& grp) { return pos < grp.first; });
    return int(g - m_groups.begin()) - 1;
}

int GridModel::viewRow(int tableRow) const
{
    if (tableRow < 0 || size_t(tableRow) >= m_viewOf.size())
        return -1;
    return m_viewOf[size_t(tableRow)];
}

// The column's own format comes first, then the table field's format. An unbound column gets an
// empty pattern.
QString GridModel::numberPattern(int column) const
{
    const GridColumn& c = m_columns[size_t(column)];
    if (!c.displayFormat.isEmpty())
        return c.displayFormat;
    const int f = fieldOf(column);
    return f < 0 || !m_table ? QString() : m_table->displayFormat(f);
}

// A text handler overrides the bound field. A numeric field with a column format is formatted with
// formatFloat, and a null value gives empty text. Everything else uses the table's display text in
// the model's locale.
QString GridModel::cellText(int row, int column) const
{
    const GridColumn& c = m_columns[size_t(column)];
    if (!m_table)
        return {};
    const int f = fieldOf(column);
    if (f < 0)
        return c.textHandler ? c.textHandler(GridRow(m_table, row)) : QString();
    if (c.textHandler)
        return c.textHandler(GridRow(m_table, row));
    if (!c.displayFormat.isEmpty() && isNumericType(m_table->field(f).type)) {
        if (m_table->isNull(row, f))
            return {};
        return formatFloat(m_table->data().numberAt(row, f), c.displayFormat, m_locale);
    }
    return m_table->displayText(row, f, m_locale);
}

double GridModel::cellNumber(int row, int column) const
{
    const int f = fieldOf(column);
    return f < 0 || !m_table ? 0.0 : m_table->data().numberAt(row, f);
}

bool GridModel::cellIsNull(int row, int column) const
{
    const int f = fieldOf(column);
    return f < 0 || !m_table || m_table->isNull(row, f);
}

QString GridModel::groupHeaderText(int g) const
{
    if (g < 0 || g >= groupCount() || m_groupColumn < 0)
        return {};
    const Group& grp = m_groups[size_t(g)];
    return column(m_groupColumn).headerText() + QStringLiteral(" : ") + grp.text;
}

// Covers view positions first to first+count-1 of m_order. Count counts non-null values of a bound
// field, or every row of an unbound column. Sum adds non-null values and gives 0 when there are
// none. Average gives no value when there are none. For example, 10, null and 20 give count 2, sum
// 30 and average 15.
QVariant GridModel::summaryValue(int column, const SummaryDef& s, int first, int count) const
{
    if (s.kind == Summary::None || !m_table || column < 0 || column >= columnCount())
        return {};
    const int f = fieldOf(column);
    const TableData& d = m_table->data();
    if (s.kind == Summary::Count) {
        if (f < 0)
            return count;
        int n = 0;
        for (int i = first; i < first + count; ++i)
            n += d.isNull(m_order[size_t(i)], f) ? 0 : 1;
        return n;
    }
    if (f < 0)
        return {};
    double sum = 0;
    int n = 0;
    for (int i = first; i < first + count; ++i) {
        const int r = m_order[size_t(i)];
        if (d.isNull(r, f))
            continue;
        sum += d.numberAt(r, f);
        ++n;
    }
    if (s.kind == Summary::Sum)
        return sum;
    return n == 0 ? QVariant() : QVariant(sum / n);
}

QString GridModel::summaryText(int column, const SummaryDef& s, int first, int count) const
{
    const QVariant v = summaryValue(column, s, first, count);
    if (!v.isValid())
        return {};
    // Count without a format shows a plain integer. Sum and Average fall back to the column's
    // pattern, then to 15 significant digits in the locale.
    if (s.kind == Summary::Count)
        return s.format.isEmpty() ? QString::number(v.toInt())
                                  : formatFloat(v.toDouble(), s.format, m_locale);
    QString pattern = s.format;
    if (pattern.isEmpty())
        pattern = numberPattern(column);
    if (pattern.isEmpty())
        return m_locale.toString(v.toDouble(), 'g', 15);
    return formatFloat(v.toDouble(), pattern, m_locale);
}

QString GridModel::footerText(int column) const
{
    // Totals span the whole filtered order, including rows hidden in collapsed groups.
    return summaryText(column, m_columns[size_t(column)].footerSummary, 0, int(m_order.size()));
}

QVariant GridModel::footerValue(int column) const
{
    return summaryValue(column, m_columns[size_t(column)].footerSummary, 0, int(m_order.size()));
}

QString GridModel::groupFooterText(int g, int column) const
{
    if (g < 0 || g >= groupCount())
        return {};
    const Group& grp = m_groups[size_t(g)];
    return summaryText(column, m_columns[size_t(column)].groupSummary, grp.first, grp.count);
}

QVariant GridModel::groupFooterValue(int g, int column) const
{
    if (g < 0 || g >= groupCount())
        return {};
    const Group& grp = m_groups[size_t(g)];
    return summaryValue(column, m_columns[size_t(column)].groupSummary, grp.first, grp.count);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // When grouped, the view rows are the items; otherwise they are the ordered table rows.
    return m_items.empty() ? int(m_order.size()) : int(m_items.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int vr = index.row(), c = index.column();
    const GridColumn& col = m_columns[size_t(c)];
    // Without an explicit alignment, Number columns align right and the others left, both
    // vertically centred.
    if (role == Qt::TextAlignmentRole) {
        if (col.align)
            return int(col.align);
        return int((col.type == ColumnKind::Number ? Qt::AlignRight : Qt::AlignLeft) |
                   Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
        return {};
    switch (rowKind(vr)) {
    case RowKind::GroupHeader:
        // A group header has text only in column 0. Group footers give their text, or the raw
        // summary value for UserRole.
        return c == 0 && role != Qt::UserRole ? groupHeaderText(m_items[size_t(vr)].index)
                                              : QVariant();
    case RowKind::GroupFooter:
        return role == Qt::UserRole ? groupFooterValue(m_items[size_t(vr)].index, c)
                                    : QVariant(groupFooterText(m_items[size_t(vr)].index, c));
    case RowKind::Data:
        break;
    }
    const int r = tableRow(vr);
    // UserRole returns the raw field value, or nothing for unbound columns.
    if (role == Qt::UserRole) {
        const int f = fieldOf(c);
        return f < 0 ? QVariant() : m_table->value(r, f);
    }
    return cellText(r, c);
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && section >= 0 && section < columnCount() && role == Qt::DisplayRole)
        return m_columns[size_t(section)].headerText();
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells can be selected but not edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace pel
