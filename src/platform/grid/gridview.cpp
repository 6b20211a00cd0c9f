/*
 * Builds a grid widget on top of a GridModel. GridView joins five parts: an inner QTableView, a
 * delegate that paints each cell by its column kind, a header that draws sort marks and filter
 * buttons, a narrow row indicator, and a footer bar of summaries. The view keeps its focused row
 * and the table's current row in step in both directions, and m_syncing stops each side from
 * echoing the other's change. Column widths come from a width rule that is applied again on
 * resize, on model reset and on column changes; it draws on cached whole-text and caption widths,
 * which are cleared when columns, fonts or style change. Key handling adds incremental search and
 * the rowDoubleClicked and spacePressed signals, and the header's context menu offers sorting,
 * filters, grouping, best fit and a column chooser.
 */
#include "platform/grid/gridview.h"

#include "platform/columnwidths.h"
#include "platform/fieldtype.h"
#include "platform/localtable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pel {

namespace {
// Width in pixels of the filter drop-down at the right edge of each header section; caption and
// content widths add it when filter buttons are on.
constexpr int kFilterButton = 14;
// Width of the row indicator strip; availableWidth subtracts it while the indicator is not hidden.
constexpr int kIndicatorWidth = 12;
// Cap on the view rows that contentWidth measures, and on the rows that wholeWidth samples for
// columns that are not plain text.
constexpr int kBestFitRows = 2000;

// Icon map values match numerically when both sides convert to double, so 1 and "1.0" are equal;
// otherwise their texts are compared.
bool sameValue(const QVariant& a, const QVariant& b)
{
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

// Fills a triangle inside r: with `down` the apex is at the bottom centre, otherwise at the top
// centre. It serves both the sort mark and the filter button.
void drawTriangle(QPainter* p, const QRectF& r, bool down, const QColor& c)
{
    QPainterPath path;
    if (down) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.center().x(), r.bottom());
    } else {
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.center().x(), r.top());
    }
    path.closeSubpath();
    p->fillPath(path, c);
}

// The narrowest width at which `text`, wrapped at its blanks, fits `height`;
// its whole width when it does not fit even so.
int wrapWidth(const QFontMetrics& fm, const QString& text, int height)
{
    // The lower bound is the widest single word, because no narrower wrap width can avoid breaking
    // a word.
    int lo = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        lo = std::max(lo, fm.horizontalAdvance(word));
    // The upper bound is the one-line width plus one, a width at which the text lies on a single
    // line.
    int hi = std::max(lo, fm.boundingRect(text).width()) + 1;
    const auto fits = [&](int w) {
        const QRect r = fm.boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, text);
        return r.width() <= w && r.height() <= height;
    };
    // When even that single line is taller than `height`, no width fits, and the full width is
    // returned.
    if (!fits(hi))
        return hi;
    // Binary search for the smallest fitting width in [lo, hi]; more width never adds lines, so
    // fits() is monotone. Example: words of 10px and 12px with a 25px line: lo=12, hi=26, and if
    // two lines fit the height the result ends near 12.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi;
}
} // namespace

// The texts (or, with `words`, the blank-separated words) of a text column
// with the most characters, longest first: the candidates for its widest
// value, found without copying or measuring every row.
QStringList longestTexts(const LocalTable& t, int field, const std::vector<int>& rows, bool words,
                         size_t count)
{
    // At most `count` candidates as (length, view) pairs; the views point into the table's own
    // text and are copied only when the list is returned.
    std::vector<std::pair<qsizetype, QStringView>> best; // kept sorted, longest first
    const auto offer = [&](QStringView v) {
        // Empty texts are skipped, and once the list is full, so is any text no longer than the
        // shortest one kept. Among equal lengths the earlier row therefore stays.
        if (v.isEmpty() || (best.size() == count && v.size() <= best.back().first))
            return;
        // A text already kept is not added twice; a linear scan is enough because `count` stays
        // small.
        for (const auto& b : best)
            if (b.second == v)
                return;
        // Inserting before the first strictly shorter entry keeps the list longest first, with
        // equal lengths in arrival order.
        const auto at = std::find_if(best.begin(), best.end(),
                                     [&](const auto& b) { return b.first < v.size(); });
        best.insert(at, {v.size(), v});
        if (best.size() > count)
            best.pop_back();
    };
    const TableData& d = t.data();
    for (int r : rows) {
        // Null cells offer nothing.
        if (d.isNull(r, field))
            continue;
        const QStringView v = d.textAt(r, field);
        if (!words) {
            offer(v);
            continue;
        }
        // In word mode the text is split at blanks and newlines; the i == size step flushes the
        // last word. Adjacent separators yield empty views, which offer drops, so "ab  c" offers
        // "ab" and "c".
        qsizetype start = 0;
        for (qsizetype i = 0; i <= v.size(); ++i)
            if (i == v.size() || v[i] == u' ' || v[i] == u'\n') {
                offer(v.mid(start, i - start));
                start = i + 1;
            }
    }
    // Only the kept candidates are turned into owned strings.
    QStringList out;
    for (const auto& b : best)
        out << b.second.toString();
    return out;
}

// ---------------------------------------------------------------- delegate

class GridDelegate : public QStyledItemDelegate {
public:
    // The delegate reads the grid's model, style and row height directly, so it always paints with
    // the grid's current settings.
    explicit GridDelegate(GridView* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Each row kind draws its own content. Grid lines are drawn here for every cell, on its right
    // and bottom edges, since the table view's own grid is turned off.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        const GridModel* m = m_grid->m_model;
        const GridStyle& st = m_grid->m_style;
        const int vr = idx.row(), c = idx.column();
        const GridColumn& col = m->column(c);
        const bool sel = opt.state & QStyle::State_Selected;
        const QRect r = opt.rect;
        // Alternation follows the view row, so group header and footer rows count in the even/odd
        // parity.
        QColor bg = sel ? st.selection : (vr % 2 == 0 ? st.evenRow : st.oddRow);
        QColor fg = sel ? st.selectionText : st.text;
        p->save();
        switch (m->rowKind(vr)) {
        case GridModel::RowKind::GroupHeader: {
            const int g = m->groupOf(vr);
            // applySpans stretches a group header row across all columns, so this fill and the
            // caption cover the full width.
            p->fillRect(r, sel ? st.selection : st.groupRow);
            // A 10px box with a minus line; the vertical line added while the group is collapsed
            // turns it into a plus.
            const QRect box(r.left() + 6, r.center().y() - 5, 10, 10);
            p->setPen(fg);
            p->drawRect(box);
            p->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            if (!m->group(g).expanded)
                p->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
            QFont f = opt.font;
            f.setBold(true);
            p->setFont(f);
            // The bold caption starts 24px in, past the expand box.
            p->drawText(r.adjusted(24, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        m->groupHeaderText(g));
            break;
        }
        case GridModel::RowKind::GroupFooter: {
            // In a group footer row each column's cell shows that group's summary for the column,
            // right-aligned.
            p->fillRect(r, st.footer);
            p->setPen(st.footerText);
            p->drawText(r.adjusted(4, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                        m->groupFooterText(m->groupOf(vr), c));
            break;
        }
        case GridModel::RowKind::Data: {
            // A selected row in bold needs a copied option whose font and metrics are both bold,
            // so that the eliding and wrapping in paintData measure the bold text.
            if (sel && st.selectionBold) {
                QStyleOptionViewItem bold(opt);
                bold.font.setBold(true);
                bold.fontMetrics = QFontMetrics(bold.font);
                paintData(p, bold, m, col, m->tableRow(vr), c, vr, sel, bg, fg);
            } else {
                paintData(p, opt, m, col, m->tableRow(vr), c, vr, sel, bg, fg);
            }
            break;
        }
        }
        p->setPen(st.gridLine);
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        p->restore();
    }

    // Every cell asks for its column's configured width and the grid's fixed row height, whatever
    // its content.
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        return {m_grid->m_model->column(idx.column()).widthPx, m_grid->m_rowHeight};
    }

    // No in-place editor is ever created; edit triggers are also off in the GridView constructor.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }

private:
    void paintData(QPainter* p, const QStyleOptionViewItem& opt, const GridModel* m,
                   const GridColumn& col, int tr, int c, int vr, bool sel, const QColor& bg,
                   const QColor& fg) const
    {
        // The background goes down first, so every early return below still leaves a filled cell.
        const QRect r = opt.rect;
        p->fillRect(r, bg);
        const LocalTable* t = m->table();
        // With no table, or on a row without a table row, only the background is painted.
        if (!t || tr < 0)
            return;
        const int f = m->fieldOf(c);
        Qt::Alignment align = col.align;
        // A column without its own alignment gets one by kind: numbers right, icons centred,
        // everything else left, always centred vertically.
        if (!align)
            align = col.type == ColumnKind::Number ? (Qt::AlignRight | Qt::AlignVCenter)
                    : col.type == ColumnKind::Icon ? Qt::Alignment(Qt::AlignCenter)
                                                   : (Qt::AlignLeft | Qt::AlignVCenter);
        switch (col.type) {
        case ColumnKind::Drawn: {
            // A drawn column without a handler shows only its background.
            if (!col.drawHandler)
                return;
            // The handler gets the painter, the cell rect, a row accessor for the table row,
            // selection state, view row and colours; save and restore keep its painter changes out
            // of the grid lines drawn afterwards.
            const GridRow row(t, tr);
            p->save();
            p->setFont(opt.font);
            p->setPen(fg);
            col.drawHandler(DrawCell{*p, r, row, sel, vr, bg, fg});
            p->restore();
            return;
        }
        case ColumnKind::Check: {
            QStyleOptionButton b;
            // A 14px check box centred in the cell, ticked when the cell's number is nonzero.
            const int s = 14;
            b.rect = QRect(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
            b.state = QStyle::State_Enabled |
                      (m->cellNumber(tr, c) != 0 ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p);
            return;
        }
        case ColumnKind::Icon: {
            // The neutral icon shows unless a non-null, non-empty value matches an entry of
            // col.icons; the first matching entry wins.
            QIcon icon = col.neutralIcon;
            if (f >= 0 && !t->isNull(tr, f)) {
                const QVariant v = t->value(tr, f);
                if (!v.toString().isEmpty())
                    for (const auto& [value, i] : col.icons)
                        if (sameValue(value, v)) {
                            icon = i;
                            break;
                        }
            }
            if (icon.isNull())
                return;
            // Icon side is the cell minus 4px, at most 24 and at least 8: a 20px row in a 100px
            // column gives 16.
            const int s = std::max(8, std::min({r.height() - 4, r.width() - 4, 24}));
            QRect ir(0, 0, s, s);
            ir.moveCenter(r.center());
            // A left or right alignment moves the icon to 3px from that edge; otherwise it stays
            // centred.
            if (align & Qt::AlignLeft)
                ir.moveLeft(r.left() + 3);
            else if (align & Qt::AlignRight)
                ir.moveRight(r.right() - 3);
            icon.paint(p, ir);
            return;
        }
        case ColumnKind::Picture: {
            if (f < 0 || t->isNull(tr, f))
                return;
            // Decoded pictures are kept in QPixmapCache under a key made of the bytes' hash and
            // size, so repaints skip decoding the same bytes again.
            const QByteArray bytes = t->data().bytesAt(tr, f);
            const QString key = QStringLiteral("pelgrid:%1:%2")
                                    .arg(qHash(bytes))
                                    .arg(bytes.size());
            QPixmap pm;
            if (!QPixmapCache::find(key, &pm)) {
                pm.loadFromData(bytes);
                QPixmapCache::insert(key, pm);
            }
            if (pm.isNull())
                return;
            // Scaled to the cell less 2px with its aspect ratio kept, then centred.
            const QPixmap scaled =
                pm.scaled(r.size() - QSize(2, 2), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QRect pr(QPoint(), scaled.size());
            pr.moveCenter(r.center());
            p->drawPixmap(pr, scaled);
            return;
        }
        case ColumnKind::Text:
        case ColumnKind::WrappedText:
        case ColumnKind::MultiLineText:
        case ColumnKind::Number: {
            // An empty text leaves only the background.
            const QString text = m->cellText(tr, c);
            if (text.isEmpty())
                return;
            p->setFont(opt.font);
            p->setPen(fg);
            // Text is inset 4px left and right and 1px top and bottom.
            const QRect tr2 = r.adjusted(4, 1, -4, -1);
            if (col.type == ColumnKind::WrappedText || col.type == ColumnKind::MultiLineText) {
                // A word longer than the cell (a barcode, a part number) breaks
                // where it must instead of being cut off.
                int flags = int(align) | Qt::TextWordWrap;
                if (opt.fontMetrics.boundingRect(tr2, flags, text).width() > tr2.width())
                    flags = int(align) | Qt::TextWrapAnywhere;
                p->drawText(tr2, flags, text);
            } else if (opt.fontMetrics.horizontalAdvance(text) <= tr2.width()) {
                p->drawText(tr2, int(align), text);
            } else if (text.contains(QLatin1Char(' ')) &&
                       opt.fontMetrics.boundingRect(tr2, int(align) | Qt::TextWordWrap, text).height() <=
                           tr2.height()) {
                // wrapped at its blanks where the row has the lines, before eliding
                p->drawText(tr2, int(align) | Qt::TextWordWrap, text);
            } else {
                // The text is cut at the right with an ellipsis to the inset width.
                const QString el = opt.fontMetrics.elidedText(text, Qt::ElideRight, tr2.width());
                p->drawText(tr2, int(align), el);
            }
            return;
        }
        }
    }

    GridView* m_grid;
};

// ----------------------------------------------------------------- headers

class GridHeader : public QHeaderView {
public:
    // Sections are clickable for sorting and movable for reordering; groupBy turns moving off
    // while a group column is set.
    explicit GridHeader(GridView* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setSectionsClickable(true);
        setSectionsMovable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setMinimumSectionSize(8);
    }

    // The height comes from the grid's header height, not from the style.
    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        s.setHeight(m_grid->m_headerHeight);
        return s;
    }

    // The filter button takes the rightmost kFilterButton pixels of a section at full height;
    // painting and mouse hit-testing both use this rect.
    QRect filterButtonRect(const QRect& section) const
    {
        return QRect(section.right() - kFilterButton, section.top(), kFilterButton,
                     section.height());
    }

protected:
    // The caption's right margin reserves 4px plus the filter button plus 10px for a sort mark: a
    // sorted column with filter buttons keeps 4 + 14 + 10 = 28px free.
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        const GridStyle& st = m_grid->m_style;
        const GridModel* m = m_grid->m_model;
        p->save();
        p->fillRect(rect, st.header);
        p->setPen(st.header.lighter(150));
        p->drawLine(rect.topRight(), rect.bottomRight());
        QFont f = font();
        f.setBold(st.headerBold);
        p->setFont(f);
        p->setPen(st.headerText);
        int right = 4;
        if (m_grid->m_filterButtons)
            right += kFilterButton;
        if (m->sortColumn() == logical)
            right += 10;
        const QRect textRect = rect.adjusted(4, 1, -right, -1);
        const GridColumn& col = m->column(logical);
        // Only the horizontal part of the column's alignment is used; left when the column gives
        // none.
        const Qt::Alignment ha = (col.align & Qt::AlignHorizontal_Mask) ? (col.align & Qt::AlignHorizontal_Mask) : Qt::AlignLeft;
        QString text = col.headerText();
        int flags = int(ha | Qt::AlignVCenter) | Qt::TextWordWrap;
        // A caption that does not fit, even wrapped, is left-aligned and ends
        // in an ellipsis (its tooltip shows it whole) rather than being
        // clipped on both sides.
        if (rect.width() < m_grid->captionWidth(logical)) {
            // captionWidth is the wrapped width the caption needs, so any narrower section shows
            // the elided single line.
            text = p->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
            flags = int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        p->drawText(textRect, flags, text);
        // The sort triangle sits 8px left of x, just left of the filter button; it points down for
        // descending order.
        int x = rect.right() - 4 - (m_grid->m_filterButtons ? kFilterButton : 0);
        if (m->sortColumn() == logical) {
            drawTriangle(p, QRectF(x - 8, rect.center().y() - 3, 7, 5),
                         m->sortOrder() == Qt::DescendingOrder, st.headerText);
        }
        if (m_grid->m_filterButtons) {
            const QRect b = filterButtonRect(rect);
            const bool on = m->isFiltered(logical);
            // A filtered column's button gets a lighter backdrop and a yellow triangle.
            if (on)
                p->fillRect(b.adjusted(1, 4, -1, -4), st.header.lighter(170));
            drawTriangle(p, QRectF(b.center().x() - 3.5, b.center().y() - 2, 7, 4), true,
                         on ? QColor(255, 210, 0) : st.headerText);
        }
        p->restore();
    }

    // A caption tooltip is shown only while the section is narrower than its caption's width.
    // Otherwise the tooltip is hidden and the event is still consumed, so no tooltip appears.
    bool viewportEvent(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* h = static_cast<QHelpEvent*>(e);
            const int logical = logicalIndexAt(h->pos());
            if (logical >= 0 && sectionSize(logical) < m_grid->captionWidth(logical)) {
                QToolTip::showText(h->globalPos(), m_grid->column(logical).headerText(), this);
                return true;
            }
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        return QHeaderView::viewportEvent(e);
    }

    // A left press on a filter button opens the filter menu under the section's left edge and
    // skips the base handler, so it neither sorts nor starts a drag. The section rect is built in
    // viewport coordinates to match e->pos().
    void mousePressEvent(QMouseEvent* e) override
    {
        const int logical = logicalIndexAt(e->pos());
        if (e->button() == Qt::LeftButton && logical >= 0 && m_grid->m_filterButtons) {
            const QRect sec(sectionViewportPosition(logical), 0, sectionSize(logical), height());
            if (filterButtonRect(sec).contains(e->pos())) {
                m_grid->showFilterMenu(logical, mapToGlobal(QPoint(sec.left(), height())));
                return;
            }
        }
        QHeaderView::mousePressEvent(e);
    }

private:
    GridView* m_grid;
};

class GridRowIndicator : public QHeaderView {
public:
    // Fixed-size, non-clickable vertical sections; their size follows the grid's row height (set
    // in setRowHeight).
    explicit GridRowIndicator(GridView* grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
        setHighlightSections(false);
    }
    QSize sizeHint() const override { return {kIndicatorWidth, 0}; }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        const GridStyle& st = m_grid->m_style;
        p->fillRect(rect, st.indicator);
        p->setPen(st.indicator.lighter(140));
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        // A white right-pointing triangle marks the focused view row, which may be a group row.
        if (logical == m_grid->focusedRow()) {
            QPainterPath path;
            const QPointF c = QRectF(rect).center();
            path.moveTo(c.x() - 2.5, c.y() - 4);
            path.lineTo(c.x() + 2.5, c.y());
            path.lineTo(c.x() - 2.5, c.y() + 4);
            path.closeSubpath();
            p->fillPath(path, Qt::white);
        }
    }

private:
    GridView* m_grid;
};

// ------------------------------------------------------------------ footer

class GridFooterBar : public QWidget {
public:
    explicit GridFooterBar(GridView* grid) : QWidget(grid), m_grid(grid)
    {
        // Fixed at 26px whatever the footer font is.
        setFixedHeight(26);
    }

protected:
    // Footer cells line up with the visible header sections: section viewport positions are
    // shifted by the viewport's x within the table view. Hidden and off-screen sections are
    // skipped, and every visible cell gets a frame even when its summary text is empty.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const GridStyle& st = m_grid->m_style;
        p.fillRect(rect(), st.footer);
        const QHeaderView* h = m_grid->tableView()->horizontalHeader();
        const int offset = m_grid->tableView()->viewport()->x();
        p.setPen(st.footerText);
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QRect cell(offset + h->sectionViewportPosition(c), 0, h->sectionSize(c),
                             height());
            if (cell.right() < 0 || cell.left() > width())
                continue;
            const QString t = m_grid->footerText(c);
            p.setPen(st.gridLine.darker(120));
            p.drawRect(cell.adjusted(1, 2, -2, -3));
            if (!t.isEmpty()) {
                p.setPen(st.footerText);
                p.drawText(cell.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, t);
            }
        }
    }

private:
    GridView* m_grid;
};

// --------------------------------------------------------------- the view

class GridTableView : public QTableView {
public:
    explicit GridTableView(GridView* grid) : QTableView(grid), m_grid(grid) {}

protected:
    // The order of the tests matters: Backspace edits an ongoing search, then Enter and Space
    // become signals, then printable keys search, then Escape ends a search, and anything left
    // goes to the table view.
    void keyPressEvent(QKeyEvent* e) override
    {
        const QString t = e->text();
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Backspace drops the last typed character and searches again from the shortened text.
        // m_search is cleared first because incrementalSearch appends to it: "ank" becomes a new
        // search for "an", and a one-character search just ends.
        if (e->key() == Qt::Key_Backspace && !m_grid->m_search.isEmpty()) {
            QString s = m_grid->m_search;
            s.chop(1);
            m_grid->m_search.clear();
            if (!s.isEmpty())
                m_grid->incrementalSearch(s);
            e->accept();
            return;
        }
        // Enter acts as a double click on the row; Space as the screen's own
        // key (ticking a line), unless it continues an incremental search.
        const bool dataRow = m_grid->hasFocusedRow(); // group rows have no table row
        // Enter is taken only when something is connected to rowDoubleClicked; otherwise the table
        // view handles it as usual.
        if (plain && dataRow && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            m_grid->isSignalConnected(QMetaMethod::fromSignal(&GridView::rowDoubleClicked))) {
            e->accept();
            Q_EMIT m_grid->rowDoubleClicked();
            return;
        }
        // While a search is going on, Space falls through to the printable branch below and
        // extends the search with a blank.
        if (plain && dataRow && e->key() == Qt::Key_Space && m_grid->m_search.isEmpty() &&
            m_grid->isSignalConnected(QMetaMethod::fromSignal(&GridView::spacePressed))) {
            e->accept();
            Q_EMIT m_grid->spacePressed();
            return;
        }
        // Any printable key without Ctrl or Alt feeds the incremental search and is consumed even
        // when no row matches.
        if (plain && !t.isEmpty() && t.at(0).isPrint()) {
            m_grid->incrementalSearch(t);
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Escape && !m_grid->m_search.isEmpty()) {
            m_grid->m_search.clear();
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }

    // A double click on a group header toggles its group and skips the base handler. On a data row
    // the base handler runs first and then rowDoubleClicked is emitted; group footer rows emit
    // nothing.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        const QModelIndex idx = indexAt(e->pos());
        if (idx.isValid() &&
            m_grid->m_model->rowKind(idx.row()) == GridModel::RowKind::GroupHeader) {
            const int g = m_grid->m_model->groupOf(idx.row());
            m_grid->m_model->setGroupExpanded(g, !m_grid->m_model->group(g).expanded);
            return;
        }
        QTableView::mouseDoubleClickEvent(e);
        if (idx.isValid() && m_grid->m_model->rowKind(idx.row()) == GridModel::RowKind::Data)
            Q_EMIT m_grid->rowDoubleClicked();
    }

    // With no rows, the note is painted over the empty viewport after the base paint, 1.2 times
    // larger, in a lighter colour, within a band at most 120px tall.
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        const QString note = m_grid->shownNote();
        if (note.isEmpty())
            return;
        QPainter p(viewport());
        p.setPen(m_grid->m_style.text.lighter(160));
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        p.setFont(f);
        const QRect r = viewport()->rect().adjusted(12, 12, -12, -12);
        p.drawText(QRect(r.left(), r.top(), r.width(), std::min(r.height(), 120)),
                   Qt::AlignCenter | Qt::TextWordWrap, note);
    }

    // Footer cells follow horizontal scrolling, so the footer is repainted only when dx changes.
    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        if (dx != 0)
            m_grid->m_footer->update();
    }

private:
    GridView* m_grid;
};

// The model, the inner view, both headers and the footer are all children of this widget; the
// delegate and other parts reach back into it.
GridView::GridView(QWidget* parent)
    : QWidget(parent),
      m_model(new GridModel(this)),
      m_view(new GridTableView(this)),
      m_header(new GridHeader(this)),
      m_indicator(new GridRowIndicator(this)),
      m_footer(new GridFooterBar(this))
{
    // The table view sits above the footer with no margins or spacing; the footer starts hidden.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_view);
    lay->addWidget(m_footer);
    m_footer->hide();

    // Both headers are installed before the model, so they are the ones bound to it.
    m_view->setHorizontalHeader(m_header);
    m_view->setVerticalHeader(m_indicator);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setShowGrid(false);
    m_view->setWordWrap(true);
    m_view->setTabKeyNavigation(false);
    // Horizontal scrolling goes pixel by pixel, to suit wide columns; vertical scrolling moves
    // whole rows.
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setFrameShape(QFrame::NoFrame);
    m_indicator->setDefaultSectionSize(m_rowHeight);
    m_indicator->setMinimumSectionSize(4);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    m_header->setFixedHeight(m_headerHeight);

    connect(m_header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int logical = m_header->logicalIndexAt(pos);
        if (logical >= 0)
            showHeaderMenu(logical, m_header->mapToGlobal(pos));
    });
    // A click on the current ascending column sorts it descending; any other click sorts
    // ascending. Clicking a new column three times gives ascending, descending, ascending.
    connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (!m_sortingAllowed || !m_model->canSort(logical))
            return;
        const bool asc = m_model->sortColumn() == logical &&
                         m_model->sortOrder() == Qt::AscendingOrder;
        sortBy(logical, asc ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    // The footer is repainted whenever the columns under it move or resize, or the summaries
    // change.
    auto footerUpdate = [this] { m_footer->update(); };
    connect(m_header, &QHeaderView::sectionResized, this, footerUpdate);
    connect(m_header, &QHeaderView::sectionMoved, this, footerUpdate);
    connect(m_header, &QHeaderView::geometriesChanged, this, footerUpdate);
    connect(m_model, &GridModel::summariesChanged, this, footerUpdate);
    // beforeReset remembers the focused column, and afterReset restores focus and widths from it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &GridView::beforeReset);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridView::afterReset);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &GridView::onCurrentChanged);
    // The viewport's resizes are watched so that FillWidth can refit when the viewport alone
    // changes width, for example when a vertical scroll bar appears.
    m_view->viewport()->installEventFilter(this);
    applyStyle();
}

GridView::~GridView()
{
    // the inner views ask this object for sizes and colours: they go first
    disconnect(m_model, nullptr, this, nullptr);
    // The chooser, the table view and the footer are deleted here explicitly, before QWidget
    // deletes the remaining children.
    m_view->viewport()->removeEventFilter(this);
    delete m_chooser;
    delete m_view;
    delete m_footer;
}

bool GridView::eventFilter(QObject* o, QEvent* e)
{
    // The event is passed on to the base filter, so the viewport still receives its resize.
    if (o == m_view->viewport() && e->type() == QEvent::Resize &&
        m_widthRule == WidthRule::FillWidth)
        applyWidthRule();
    return QWidget::eventFilter(o, e);
}

QTableView* GridView::tableView() const
{
    return m_view;
}

void GridView::setColumns(std::vector<GridColumn> columns)
{
    // Fixed widths go back to zero and both width caches are cleared, since they are indexed by
    // column. Sections then take each column's configured width and visibility before spans and
    // the width rule are applied.
    m_model->setColumns(std::move(columns));
    m_fixedWidths.assign(size_t(columnCount()), 0);
    m_wholeCache.clear();
    m_captionCache.clear();
    for (int c = 0; c < columnCount(); ++c) {
        const GridColumn& col = column(c);
        m_header->resizeSection(c, col.widthPx);
        m_view->setColumnHidden(c, !col.isVisible);
    }
    applySpans();
    applyWidthRule();
}

int GridView::columnCount() const
{
    return m_model->columnCount();
}

const GridColumn& GridView::column(int c) const
{
    return m_model->column(c);
}

int GridView::columnIndex(QStringView name) const
{
    return m_model->columnIndex(name);
}

void GridView::setColumnVisible(int c, bool visible)
{
    // Out-of-range columns and columns already in the wanted state are ignored.
    if (c < 0 || c >= columnCount() || m_view->isColumnHidden(c) == !visible)
        return;
    m_view->setColumnHidden(c, !visible);
    // A column shown while its section is zero wide gets its configured width, at least 20px.
    if (visible && m_header->sectionSize(c) == 0)
        m_header->resizeSection(c, std::max(20, column(c).widthPx));
    applyWidthRule();
    m_footer->update();
}

bool GridView::isColumnVisible(int c) const
{
    return c >= 0 && c < columnCount() && !m_view->isColumnHidden(c);
}

void GridView::setColumnWidth(int c, int width)
{
    // Negative widths become 0.
    if (c >= 0 && c < columnCount())
        m_header->resizeSection(c, std::max(0, width));
}

int GridView::columnWidth(int c) const
{
    return c >= 0 && c < columnCount() ? m_header->sectionSize(c) : 0;
}

void GridView::setColumnCaption(int c, const QString& caption)
{
    m_model->setColumnTitle(c, caption);
    // The caption cache is cleared because wrapped caption widths depend on the text.
    m_captionCache.clear();
}

void GridView::setRowMenu(QMenu* menu)
{
    m_rowMenu = menu;
    // A null menu restores the default context menu policy.
    m_view->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // The old connection is removed first, so repeated calls never pop up several menus.
    disconnect(m_view, &QWidget::customContextMenuRequested, this, nullptr);
    if (menu)
        connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
            if (m_rowMenu)
                m_rowMenu->popup(m_view->viewport()->mapToGlobal(p));
        });
}

void GridView::setColumnOffered(int c, bool offered)
{
    m_model->setColumnOffered(c, offered);
}

// Logical column indexes in visual (header) order, hidden sections left out.
std::vector<int> GridView::visibleColumns() const
{
    std::vector<int> out;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(c))
            out.push_back(c);
    }
    return out;
}

// ---------------------------------------------------------------- binding

void GridView::setTable(LocalTable* table)
{
    // Every connection from the previous table to this view is removed before the model takes the
    // new table.
    if (LocalTable* old = m_model->table())
        disconnect(old, nullptr, this, nullptr);
    m_model->setTable(table);
    // The current row is followed only while attached; attach() adds the connection later
    // otherwise.
    if (table && m_model->isAttached())
        connect(table, &LocalTable::currentRowChanged, this, &GridView::onTableCurrentRow);
    applySpans();
}

LocalTable* GridView::table() const
{
    return m_model->table();
}

// While detached the model shows no rows, and the table's row changes are no longer followed.
void GridView::detach()
{
    if (LocalTable* t = m_model->table())
        disconnect(t, nullptr, this, nullptr);
    m_model->setAttached(false);
}

void GridView::attach()
{
    // Nothing happens when already attached; UniqueConnection also prevents a second connection to
    // the same table.
    if (m_model->isAttached())
        return;
    m_model->setAttached(true);
    if (LocalTable* t = m_model->table())
        connect(t, &LocalTable::currentRowChanged, this, &GridView::onTableCurrentRow,
                Qt::UniqueConnection);
    applySpans();
}

bool GridView::isAttached() const
{
    return m_model->isAttached();
}

void GridView::beginUpdate()
{
    // Calls nest: only the outermost beginUpdate turns updates off, and only the matching last
    // endUpdate turns them back on. begin, begin, end leaves drawing off until the second end.
    if (m_updateLock++ == 0)
        setUpdatesEnabled(false);
}

void GridView::showEvent(QShowEvent* e)
{
    // A page shown again while its grid loads shows the grid, not a blank:
    // the detached grid has nothing to repaint meanwhile.
    if (m_updateLock > 0)
        setUpdatesEnabled(true);
    QWidget::showEvent(e);
}

void GridView::setEmptyText(const QString& text)
{
    m_emptyText = text;
    m_view->viewport()->update();
}

// The note is painted only over an empty grid: while detached it reads as loading, otherwise it is
// the configured empty text, which may be empty.
QString GridView::shownNote() const
{
    if (m_model->rowCount() > 0)
        return {};
    if (!m_model->isAttached())
        return QStringLiteral("Yükleniyor...");
    return m_emptyText;
}

void GridView::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored.
    if (m_updateLock == 0)
        return;
    if (--m_updateLock == 0) {
        setUpdatesEnabled(true);
        // at once: an update request queued while drawing was suspended may be dropped
        if (m_view->isVisible())
            m_view->viewport()->repaint();
        // The headers, indicator and footer are updated as well, since they are separate widgets.
        m_header->viewport()->update();
        m_indicator->viewport()->update();
        m_footer->update();
    }
}

void GridView::beforeReset()
{
    m_keepColumn = focusedColumn();
}

// Spans and whole widths depend on the rows shown, so both are rebuilt before the width rule runs.
// Focus then goes back to the table's current row when it is shown.
void GridView::afterReset()
{
    applySpans();
    m_wholeCache.clear();
    applyWidthRule();
    m_view->viewport()->update();
    if (m_model->rowCount() == 0)
        return;
    int vr = -1;
    if (LocalTable* t = m_model->table())
        vr = m_model->viewRow(t->currentRow());
    const bool fromTop = vr < 0;
    // When the table's row is not shown, focus goes to the first data row, or to row 0 when there
    // are only group rows, and the view scrolls to the top.
    if (vr < 0)
        for (int r = 0; r < m_model->rowCount() && vr < 0; ++r)
            if (m_model->rowKind(r) == GridModel::RowKind::Data)
                vr = r;
    if (vr < 0)
        vr = 0;
    int c = m_keepColumn;
    // The remembered column is kept only if it is still visible; otherwise the first visible
    // column is used.
    if (c < 0 || m_view->isColumnHidden(c)) {
        const auto vis = visibleColumns();
        c = vis.empty() ? 0 : vis.front();
    }
    setFocusedRow(vr);
    setFocusedColumn(c);
    if (fromTop)
        m_view->scrollToTop();
}

// All spans are dropped first because rows may have moved. With grouping, each group header row
// then spans every column so its caption can run across the grid.
void GridView::applySpans()
{
    m_view->clearSpans();
    if (m_model->groupColumn() < 0)
        return;
    const int cols = columnCount();
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->rowKind(r) == GridModel::RowKind::GroupHeader)
            m_view->setSpan(r, 0, 1, cols);
}

// ---------------------------------------------------------------- options

void GridView::setRowHeight(int px)
{
    // At least 4px; the indicator's section size follows so its marks line up with the rows.
    m_rowHeight = std::max(4, px);
    m_indicator->setDefaultSectionSize(m_rowHeight);
}

void GridView::setHeaderHeight(int px)
{
    // The caption cache is cleared because caption wrapping depends on the header height.
    m_headerHeight = std::max(4, px);
    m_captionCache.clear();
    m_header->setFixedHeight(m_headerHeight);
}

void GridView::setIndicatorVisible(bool on)
{
    m_indicator->setVisible(on);
}

void GridView::setHeaderVisible(bool on)
{
    m_header->setVisible(on);
}

void GridView::setFooterVisible(bool on)
{
    m_footer->setVisible(on);
}

bool GridView::isFooterVisible() const
{
    // Reports the footer's own hidden flag, so it is true while the grid itself is not shown.
    return !m_footer->isHidden();
}

void GridView::setSortingAllowed(bool on)
{
    m_sortingAllowed = on;
    // Turning sorting off puts the rows back in table order.
    if (!on && m_model->sortColumn() >= 0)
        m_model->sortBy(-1, Qt::AscendingOrder);
}

void GridView::setFilterButtons(bool on)
{
    m_filterButtons = on;
    m_header->viewport()->update();
}

void GridView::setGridStyle(const GridStyle& style)
{
    m_style = style;
    m_wholeCache.clear();
    m_captionCache.clear();
    applyStyle();
}

void GridView::applyStyle()
{
    // The view's base and window colours take the style's background, and every part repaints with
    // the new colours.
    QPalette pal = m_view->palette();
    pal.setColor(QPalette::Base, m_style.background);
    pal.setColor(QPalette::Window, m_style.background);
    m_view->setPalette(pal);
    m_view->viewport()->update();
    m_header->viewport()->update();
    m_indicator->viewport()->update();
    m_footer->update();
}

void GridView::setLocale(const QLocale& locale)
{
    m_model->setLocale(locale);
}

// ------------------------------------------------------------------ focus

int GridView::focusedRow() const
{
    // The current index's view row, or -1 without one.
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int GridView::focusedTableRow() const
{
    // -1 on group rows, which have no table row.
    return m_model->tableRow(focusedRow());
}

int GridView::focusedColumn() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.column() : -1;
}

QVariant GridView::keyValue() const
{
    const int tr = focusedTableRow();
    LocalTable* t = m_model->table();
    // An empty value comes back without a focused data row, a table or a key field name, and when
    // the table has no field of that name.
    if (tr < 0 || !t || m_keyField.isEmpty())
        return {};
    const int f = t->fieldIndex(m_keyField);
    return f < 0 ? QVariant() : t->value(tr, f);
}

void GridView::setFocusedRow(int viewRow)
{
    // Out-of-range rows are ignored.
    if (viewRow < 0 || viewRow >= m_model->rowCount())
        return;
    // The focused column is kept while visible, else the first visible column is used; the whole
    // row is selected and scrolled into view.
    int c = focusedColumn();
    if (c < 0 || m_view->isColumnHidden(c)) {
        const auto vis = visibleColumns();
        c = vis.empty() ? 0 : vis.front();
    }
    const QModelIndex idx = m_model->index(viewRow, c);
    m_view->selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(idx);
}

void GridView::setFocusedColumn(int c)
{
    const int r = focusedRow();
    // A column change needs a current row; the row stays selected as a whole.
    if (r < 0 || c < 0 || c >= columnCount())
        return;
    m_view->selectionModel()->setCurrentIndex(
        m_model->index(r, c), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool GridView::focusTableRow(int tableRow)
{
    // False when the table row is not shown, for instance filtered out.
    const int vr = m_model->viewRow(tableRow);
    if (vr < 0)
        return false;
    setFocusedRow(vr);
    return true;
}

int GridView::rowCount() const
{
    return m_model->rowCount();
}

QString GridView::cellText(int viewRow, int c) const
{
    // Goes through the model's display role, so it takes a view row and also works for group rows.
    return m_model->data(m_model->index(viewRow, c), Qt::DisplayRole).toString();
}

void GridView::onCurrentChanged(const QModelIndex& now, const QModelIndex& before)
{
    // A focus move made by incremental search keeps the search text; any other move starts a new
    // search.
    if (!m_searching)
        m_search.clear();
    m_indicator->viewport()->update();
    // Column-only moves stop after the indicator repaint, since the table row is unchanged.
    if (now.row() == before.row() && before.isValid())
        return;
    const int tr = m_model->tableRow(now.row());
    LocalTable* t = m_model->table();
    // The table's current row follows the grid while attached. m_syncing makes onTableCurrentRow
    // ignore the echo of this change.
    if (tr >= 0 && t && m_model->isAttached() && t->currentRow() != tr) {
        m_syncing = true;
        t->setCurrentRow(tr);
        m_syncing = false;
    }
    // The table row is emitted, -1 for group rows.
    Q_EMIT focusedRowChanged(tr);
}

void GridView::onTableCurrentRow(int row)
{
    // Ignores the echo of this view's own change and every change while detached. A row that is
    // not shown leaves focus where it is.
    if (m_syncing || !m_model->isAttached())
        return;
    const int vr = m_model->viewRow(row);
    if (vr >= 0 && vr != focusedRow())
        setFocusedRow(vr);
}

// ------------------------------------------------- sort, filter, grouping

void GridView::sortBy(int c, Qt::SortOrder order)
{
    // Clearing the sort (c = -1) is always allowed, even with sorting turned off.
    if (c >= 0 && !m_sortingAllowed)
        return;
    m_model->sortBy(c, order);
    m_captionCache.clear(); // the sort mark takes room
    m_header->viewport()->update();
}

void GridView::setFilter(int c, const QStringList& allowed)
{
    m_model->setFilter(c, allowed);
    m_header->viewport()->update();
}

void GridView::clearFilter(int c)
{
    m_model->clearFilter(c);
    m_header->viewport()->update();
}

void GridView::clearAllFilters()
{
    m_model->clearAllFilters();
    m_header->viewport()->update();
}

QStringList GridView::filterValues(int c) const
{
    return m_model->filterValues(c);
}

void GridView::groupBy(int c)
{
    m_model->groupBy(c);
    // Columns cannot be moved while the rows are grouped.
    m_header->setSectionsMovable(m_model->groupColumn() < 0);
}

void GridView::collapseAll()
{
    m_model->setAllExpanded(false);
}

void GridView::expandAll()
{
    m_model->setAllExpanded(true);
}

// ------------------------------------------------------ incremental search

bool GridView::incrementalSearch(const QString& typed)
{
    // Searches the focused column, or the first visible one, for a row whose text starts with the
    // search so far plus `typed`. Rows are tested from the focused row, wrapping around, so a
    // longer prefix keeps the current row while it still matches. If "a" matched row 5, typing "n"
    // tests "an" on row 5 first.
    const int rows = m_model->rowCount();
    if (rows == 0 || typed.isEmpty())
        return false;
    int c = focusedColumn();
    if (c < 0 || m_view->isColumnHidden(c)) {
        const auto vis = visibleColumns();
        if (vis.empty())
            return false;
        c = vis.front();
    }
    const QString wanted = m_search + typed;
    const int start = std::max(0, focusedRow());
    for (int i = 0; i < rows; ++i) {
        const int vr = (start + i) % rows;
        const int tr = m_model->tableRow(vr);
        // Group rows have no cell text and are skipped.
        if (tr < 0)
            continue;
        if (startsWithText(m_model->cellText(tr, c), wanted)) {
            // m_searching keeps onCurrentChanged from clearing the search; m_search grows only on
            // a match, so a key that matches nothing adds nothing.
            m_searching = true;
            const QModelIndex idx = m_model->index(vr, c);
            m_view->selectionModel()->setCurrentIndex(
                idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_view->scrollTo(idx);
            m_searching = false;
            m_search = wanted;
            return true;
        }
    }
    return false;
}

// ----------------------------------------------------------------- footer

QString GridView::footerText(int c) const
{
    return c >= 0 && c < columnCount() ? m_model->footerText(c) : QString();
}

QVariant GridView::footerValue(int c) const
{
    return c >= 0 && c < columnCount() ? m_model->footerValue(c) : QVariant();
}

// ----------------------------------------------------------------- widths

int GridView::contentWidth(int c) const
{
    // The bold caption width plus 12px, plus room for the filter button and sort mark: the header
    // must fit even when the content is narrower.
    const GridColumn& col = column(c);
    QFont hf = m_header->font();
    hf.setBold(m_style.headerBold);
    int w = QFontMetrics(hf).horizontalAdvance(col.headerText()) + 12 +
            (m_filterButtons ? kFilterButton : 0) + (m_model->sortColumn() == c ? 10 : 0);
    const QFontMetrics fm(m_view->font());
    // Check and icon columns need at least 30px, pictures 1.5 row heights, and drawn columns
    // without a text handler keep at least their current width. These return without measuring
    // rows.
    switch (col.type) {
    case ColumnKind::Check:
    case ColumnKind::Icon:
        return std::max(w, 30);
    case ColumnKind::Picture:
        return std::max(w, m_rowHeight * 3 / 2);
    case ColumnKind::Drawn:
        if (!col.textHandler)
            return std::max(w, columnWidth(c));
        break;
    default:
        break;
    }
    // Only the first kBestFitRows view rows are measured; each line of a multi-line text is
    // measured on its own, with 10px padding.
    const int rows = std::min(m_model->rowCount(), kBestFitRows);
    for (int vr = 0; vr < rows; ++vr) {
        const int tr = m_model->tableRow(vr);
        if (tr < 0)
            continue;
        const QString t = m_model->cellText(tr, c);
        if (t.isEmpty())
            continue;
        if (t.contains(QLatin1Char('\n'))) {
            for (const QString& line : t.split(QLatin1Char('\n')))
                w = std::max(w, fm.horizontalAdvance(line) + 10);
        } else {
            w = std::max(w, fm.horizontalAdvance(t) + 10);
        }
    }
    return w;
}

void GridView::bestFit(int c)
{
    // Out-of-range columns are ignored.
    if (c >= 0 && c < columnCount())
        m_header->resizeSection(c, contentWidth(c));
}

void GridView::bestFitAll()
{
    for (int c : visibleColumns())
        bestFit(c);
}

// Shares out the viewport width in proportion to the current widths, each at least 8px; the last
// column takes whatever is left. With 300px and widths 100 and 50: 300*100/150 = 200, and the last
// gets 100.
void GridView::fillWidth()
{
    const auto vis = visibleColumns();
    if (vis.empty())
        return;
    int avail = m_view->viewport()->width();
    if (avail <= 0)
        return;
    double total = 0;
    for (int c : vis)
        total += std::max(1, columnWidth(c));
    std::vector<int> wanted, shares;
    int used = 0;
    for (size_t i = 0; i < vis.size(); ++i) {
        int w;
        if (i + 1 == vis.size())
            w = std::max(8, avail - used);
        else
            w = std::max(8, int(avail * std::max(1, columnWidth(vis[i])) / total));
        used += w;
        wanted.push_back(w);
        shares.push_back(w);
    }
    fitInto(vis, wanted, shares, avail);
}

// On a narrow screen, with the screen test, columns want their content widths and share in the
// same proportion. Otherwise the column weights are the shares, and weightedWidths turns them into
// wanted widths for this widget's width; if it returns a different count, nothing changes.
void GridView::distributeWidths(bool screenTest)
{
    const auto vis = visibleColumns();
    if (vis.empty())
        return;
    std::vector<int> wanted, shares;
    if (screenTest && screenIsNarrow(screenWidth())) {
        for (int c : vis) {
            wanted.push_back(contentWidth(c));
            shares.push_back(wanted.back());
        }
    } else {
        for (int c : vis)
            shares.push_back(column(c).weight);
        wanted = weightedWidths(shares, width());
        if (wanted.size() != vis.size())
            return;
    }
    fitInto(vis, wanted, shares, availableWidth());
}

// Gathers, for each column, its wanted width, share, whole-text width, caption width and fixed
// width, and lets fitWidths decide the widths within `available`. Sections are resized in the same
// order; columns beyond the returned widths keep theirs.
void GridView::fitInto(const std::vector<int>& columns, const std::vector<int>& wanted,
                       const std::vector<int>& shares, int available)
{
    std::vector<ColumnNeed> needs;
    needs.reserve(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        ColumnNeed n;
        n.wanted = wanted[i];
        n.share = shares[i];
        n.whole = wholeWidth(c);
        n.caption = captionWidth(c);
        n.fixed = columnFixedWidth(c);
        needs.push_back(n);
    }
    const std::vector<int> widths = fitWidths(needs, available);
    for (size_t i = 0; i < columns.size() && i < widths.size(); ++i)
        m_header->resizeSection(columns[i], widths[i]);
}

// Only widens: a column narrower than its whole-text or fixed width grows to the larger of the
// two, and wider columns are left as they are.
void GridView::widenToWhole()
{
    for (int c : visibleColumns()) {
        const int w = std::max(wholeWidth(c), columnFixedWidth(c));
        if (columnWidth(c) < w)
            m_header->resizeSection(c, w);
    }
}

void GridView::setColumnFixedWidth(int c, int width)
{
    if (c < 0 || c >= columnCount())
        return;
    // The list is resized first, since columns may have been added since setColumns.
    m_fixedWidths.resize(size_t(columnCount()), 0);
    m_fixedWidths[size_t(c)] = std::max(0, width);
}

int GridView::columnFixedWidth(int c) const
{
    return c >= 0 && size_t(c) < m_fixedWidths.size() ? m_fixedWidths[size_t(c)] : 0;
}

// The widget's width less the indicator, when not hidden, and less a scroll bar plus 2px; never
// negative.
int GridView::availableWidth() const
{
    int w = width();
    if (!m_indicator->isHidden())
        w -= kIndicatorWidth;
    // room for the vertical scroll bar, so that rows arriving change no widths
    w -= m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view) + 2;
    return std::max(0, w);
}

int GridView::wholeWidth(int c) const
{
    if (c < 0 || c >= columnCount())
        return 0;
    // measured again when the fonts change (the style sheet's come late)
    const QString fonts = m_view->font().key() + m_footer->font().key();
    // The cache holds one entry per column, with -1 meaning not measured. It is rebuilt when the
    // column count or either font key changes.
    if (m_wholeCache.size() != size_t(columnCount()) || fonts != m_wholeFonts) {
        m_wholeCache.assign(size_t(columnCount()), -1);
        m_wholeFonts = fonts;
    }
    int& cached = m_wholeCache[size_t(c)];
    if (cached >= 0)
        return cached;

    // Longer texts than this wrap or elide; shorter ones are never cut.
    constexpr int kWholeTextCap = 320;
    const GridColumn& col = column(c);
    QFont f = m_view->font();
    // A selected row is drawn in bold with this style, so widths are measured in bold to fit it.
    if (m_style.selectionBold)
        f.setBold(true);
    const QFontMetrics fm(f);
    const LocalTable* t = m_model->table();
    const int field = m_model->fieldOf(c);
    // A numeric field counts as numeric unless the column shows it as an icon or check box.
    const bool numeric = col.type == ColumnKind::Number ||
                         (t && field >= 0 && isNumericType(t->field(field).type) &&
                          col.type != ColumnKind::Icon && col.type != ColumnKind::Check);
    const bool date = t && field >= 0 && isDateTimeType(t->field(field).type);
    int w = 0;
    // measure widens w to a whole text plus padding; widestToken widens it to the widest single
    // word, capped at kWholeTextCap.
    const auto measure = [&](const QString& s, int pad) {
        if (!s.isEmpty())
            w = std::max(w, fm.horizontalAdvance(s) + pad);
    };
    const auto widestToken = [&](const QString& s, int pad) {
        for (const QString& line : s.split(QLatin1Char('\n')))
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                w = std::max(w, std::min(kWholeTextCap, fm.horizontalAdvance(word.trimmed()) + pad));
    };
    const int rows = m_model->visibleDataRows();
    const auto& order = m_model->orderedRows();
    // Plain text fields: only the texts with the most characters are measured.
    constexpr size_t kCandidates = 24;
    // Plain stored texts without a handler or format are ranked by length straight from the table,
    // so only the longest candidates are measured.
    const bool plainText = t && field >= 0 && !col.textHandler && col.displayFormat.isEmpty() &&
                           storageOf(t->field(field).type) == Storage::Text;
    // formatted values (dates, drawn cells) are sampled from the first rows
    const int sampled = plainText ? rows : std::min(rows, date || col.textHandler ? 300 : kBestFitRows);
    std::vector<int> shownRows;
    // rows is the size of the ordered list, so this copies all shown rows.
    if (plainText)
        shownRows.assign(order.begin(), order.begin() + rows);
    const auto texts = [&](bool words) {
        QStringList out;
        if (plainText) {
            out = longestTexts(*t, field, shownRows, words, kCandidates);
        } else {
            for (int i = 0; i < sampled; ++i)
                out << m_model->cellText(order[size_t(i)], c);
        }
        return out;
    };
    switch (col.type) {
    // Check and icon columns take 30px; pictures take nothing here and can only grow from their
    // footer below.
    case ColumnKind::Check:
    case ColumnKind::Icon:
        w = 30;
        break;
    case ColumnKind::Picture:
        break;
    case ColumnKind::Drawn:
        // Drawn columns with a text handler need room for their widest word plus 22px.
        if (col.textHandler)
            for (const QString& s : texts(true))
                widestToken(s, 22);
        break;
    default:
        if (numeric && !date) {
            // The widest amount is the one with the most digits: the largest
            // magnitude, and the most negative value for its sign.
            int hi = -1, lo = -1;
            for (int i = 0; i < rows; ++i) {
                const int r = order[size_t(i)];
                if (m_model->cellIsNull(r, c))
                    continue;
                const double v = m_model->cellNumber(r, c);
                if (hi < 0 || std::abs(v) > std::abs(m_model->cellNumber(hi, c)))
                    hi = r;
                if (v < 0 && (lo < 0 || v < m_model->cellNumber(lo, c)))
                    lo = r;
            }
            if (hi >= 0)
                measure(m_model->cellText(hi, c), 10);
            if (lo >= 0)
                measure(m_model->cellText(lo, c), 10);
        } else if ((date || col.type == ColumnKind::Text) &&
                   (m_rowHeight - 2) / std::max(1, fm.lineSpacing()) >= 2) {
            // Rows of two lines or more: a date and its time, or words, may
            // go onto the next line, as long as the lines fit the row.
            QString widest;
            int widestAdvance = 0;
            for (const QString& s : texts(false)) {
                widestToken(s, 10);
                const int a = fm.horizontalAdvance(s);
                if (a > widestAdvance) {
                    widestAdvance = a;
                    widest = s;
                }
            }
            if (plainText)
                for (const QString& s : texts(true))
                    widestToken(s, 10);
            // The longest text takes the narrowest width at which it wraps into the row's height,
            // plus 8px. Dates are capped at their one-line width, other texts at kWholeTextCap.
            if (!widest.isEmpty())
                w = std::max(w, std::min(date ? widestAdvance + 8 : kWholeTextCap,
                                         wrapWidth(fm, widest, m_rowHeight - 2) + 8));
        } else if (date || col.type == ColumnKind::Text) {
            for (const QString& s : texts(false))
                if (!s.isEmpty())
                    w = std::max(w, date ? fm.horizontalAdvance(s) + 10
                                         : std::min(kWholeTextCap, fm.horizontalAdvance(s) + 10));
        } else {
            for (const QString& s : texts(true))
                widestToken(s, 10);
        }
        break;
    }
    // A column with a footer summary is also made wide enough for its footer text in the footer's
    // font, plus 12px.
    if (col.footerSummary.kind != Summary::None) {
        const QFontMetrics ffm(m_footer->font());
        const QString ft = m_model->footerText(c);
        if (!ft.isEmpty())
            w = std::max(w, ffm.horizontalAdvance(ft) + 12);
    }
    cached = w;
    return w;
}

int GridView::captionWidth(int c) const
{
    if (c < 0 || c >= columnCount())
        return 0;
    // One entry per column, -1 meaning not measured; rebuilt when the column count or the header
    // font key changes.
    if (m_captionCache.size() != size_t(columnCount()) || m_header->font().key() != m_captionFont) {
        m_captionCache.assign(size_t(columnCount()), -1);
        m_captionFont = m_header->font().key();
    }
    int& cached = m_captionCache[size_t(c)];
    if (cached >= 0)
        return cached;
    QFont hf = m_header->font();
    hf.setBold(m_style.headerBold);
    const QFontMetrics fm(hf);
    const QString text = column(c).headerText();
    // Padding is 8px plus the filter button and a sort mark when present; sortBy clears the cache
    // because of that mark.
    const int pad = 8 + (m_filterButtons ? kFilterButton : 0) + (m_model->sortColumn() == c ? 10 : 0);
    const int height = m_headerHeight - 2;
    // The narrowest width at which the caption, wrapped at its blanks, fits
    // the header's height.
    const int hi = wrapWidth(fm, text, height);
    cached = hi + pad;
    return cached;
}

int GridView::screenWidth() const
{
    // An injected screen-width function comes first; otherwise the widget's screen, else the
    // primary screen, and 0 when there is none.
    if (m_screenWidth)
        return m_screenWidth();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

void GridView::setWidthRule(WidthRule rule)
{
    m_widthRule = rule;
    applyWidthRule();
}

void GridView::applyWidthRule()
{
    // Resizing sections can bring back a viewport resize and so a call to this method; the flag
    // makes such nested calls return at once.
    if (m_applyingWidths)
        return;
    m_applyingWidths = true;
    switch (m_widthRule) {
    case WidthRule::Keep:
        widenToWhole();
        break;
    case WidthRule::FillWidth:
        fillWidth();
        break;
    case WidthRule::Weighted:
        distributeWidths(false);
        break;
    case WidthRule::WeightedScreenTest:
        distributeWidths(true);
        break;
    }
    m_applyingWidths = false;
}

void GridView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Widths are refitted before resized is emitted, so receivers see the new widths.
    applyWidthRule();
    Q_EMIT resized();
}

// ------------------------------------------------------ menus and chooser

QMenu* GridView::createHeaderMenu(int c, QWidget* parent)
{
    // The menu belongs to `parent`, or to this grid. An out-of-range column becomes -1 and leaves
    // only the grid-wide entries.
    auto* menu = new QMenu(parent ? parent : this);
    if (c < 0 || c >= columnCount())
        c = -1;
    // Sort entries appear only when sorting is allowed and the column can be sorted; the remove
    // entry only while some column is sorted.
    if (m_sortingAllowed && c >= 0 && m_model->canSort(c)) {
        menu->addAction(QStringLiteral("Artan Sırala"), this,
                        [this, c] { sortBy(c, Qt::AscendingOrder); });
        menu->addAction(QStringLiteral("Azalan Sırala"), this,
                        [this, c] { sortBy(c, Qt::DescendingOrder); });
        if (m_model->sortColumn() >= 0)
            menu->addAction(QStringLiteral("Sıralamayı Kaldır"), this,
                            [this] { sortBy(-1); });
        menu->addSeparator();
    }
    if (c >= 0) {
        QMenu* values = createFilterMenu(c, menu);
        values->setTitle(QStringLiteral("Filtre"));
        menu->addMenu(values);
    }
    QAction* clear = menu->addAction(QStringLiteral("Tüm Filtreleri Temizle"), this,
                                     [this] { clearAllFilters(); });
    // Clearing all filters stays listed but is disabled while no filter is set.
    clear->setEnabled(m_model->hasFilters());
    if (m_groupingAllowed) {
        menu->addSeparator();
        // Grouping by a column needs a table field behind it and is not offered for the column
        // already grouped.
        if (c >= 0 && m_model->fieldOf(c) >= 0 && m_model->groupColumn() != c)
            menu->addAction(QStringLiteral("Bu Sütuna Göre Grupla"), this,
                            [this, c] { groupBy(c); });
        if (m_model->groupColumn() >= 0) {
            menu->addAction(QStringLiteral("Gruplamayı Kaldır"), this, [this] { groupBy(-1); });
            menu->addAction(QStringLiteral("Tümünü Daralt"), this, [this] { collapseAll(); });
            menu->addAction(QStringLiteral("Tümünü Genişlet"), this, [this] { expandAll(); });
        }
    }
    menu->addSeparator();
    if (c >= 0)
        menu->addAction(QStringLiteral("En Uygun Genişlik"), this, [this, c] { bestFit(c); });
    menu->addAction(QStringLiteral("Tüm Sütunlara En Uygun Genişlik"), this,
                    [this] { bestFitAll(); });
    menu->addAction(QStringLiteral("Sütun Seçici"), this, [this] { showColumnChooser(); });
    return menu;
}

QMenu* GridView::createFilterMenu(int c, QWidget* parent)
{
    // Out-of-range columns get an empty menu.
    auto* menu = new QMenu(parent ? parent : this);
    if (c < 0 || c >= columnCount())
        return menu;
    const QStringList active = m_model->activeFilter(c);
    // The "all" entry clears this column's filter and is ticked while no filter is set.
    QAction* all = menu->addAction(QStringLiteral("(Tümü)"), this, [this, c] { clearFilter(c); });
    all->setCheckable(true);
    all->setChecked(active.isEmpty());
    menu->addSeparator();
    // At most 500 distinct values are listed, in the order filterValues gives them.
    constexpr int kMaxValues = 500;
    const QStringList values = m_model->filterValues(c);
    for (int i = 0; i < values.size() && i < kMaxValues; ++i) {
        const QString v = values[i];
        // Choosing a value limits the column to that one value; an empty value gets a placeholder
        // caption but filters on the empty text. Entries are ticked when the active filter
        // contains them.
        QAction* a = menu->addAction(v.isEmpty() ? QStringLiteral("(Boş)") : v, this,
                                     [this, c, v] { setFilter(c, {v}); });
        a->setCheckable(true);
        a->setChecked(active.contains(v));
        a->setData(v);
    }
    return menu;
}

void GridView::showHeaderMenu(int section, const QPoint& globalPos)
{
    QMenu* menu = createHeaderMenu(section);
    // The menu deletes itself on close; popup() returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void GridView::showFilterMenu(int section, const QPoint& globalPos)
{
    QMenu* menu = createFilterMenu(section);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// Captions of the offered columns, in logical order, hidden ones included.
QStringList GridView::columnChooserCaptions() const
{
    QStringList out;
    for (int c = 0; c < columnCount(); ++c)
        if (column(c).isOffered)
            out << column(c).headerText();
    return out;
}

QDialog* GridView::showColumnChooser()
{
    // While a chooser is open it is raised and returned instead of opening a second one.
    if (m_chooser) {
        m_chooser->raise();
        return m_chooser;
    }
    // A tool window that deletes itself on close; it lists only offered columns, each ticked when
    // visible.
    auto* dlg = new QDialog(this, Qt::Tool);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(QStringLiteral("Sütun Seçici"));
    auto* lay = new QVBoxLayout(dlg);
    auto* list = new QListWidget(dlg);
    list->setObjectName(QStringLiteral("columnChooserList"));
    for (int c = 0; c < columnCount(); ++c) {
        if (!column(c).isOffered)
            continue;
        auto* item = new QListWidgetItem(column(c).headerText(), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(isColumnVisible(c) ? Qt::Checked : Qt::Unchecked);
        // The logical column is stored on each item, so ticking it shows or hides that column
        // through setColumnVisible.
        item->setData(Qt::UserRole, c);
    }
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        setColumnVisible(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    lay->addWidget(list);
    dlg->resize(220, 320);
    m_chooser = dlg;
    dlg->show();
    return dlg;
}

} // namespace pel
