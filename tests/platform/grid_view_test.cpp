/*
 * Exercises GridView, a read-only grid bound to a LocalTable, through its public calls and through
 * simulated keys, mouse clicks and rendered pixels. Most tests build a Fixture, whose table fill()
 * loads with five rows keyed 10 to 14 in STOK_STOKNO. Each test then checks what the view shows
 * through keysShown, cellText, footerText and the model's mapping from view rows to table rows.
 * Filtering, sorting and grouping all act on that mapping, while the grid's focus and the table's
 * current row move together. Load tests call beginUpdate then detach, and later attach then
 * endUpdate, counting the model resets and paints that follow.
 */
#include "grid_testdata.h"

#include "platform/numberformat.h"
#include "support/keys.h"
#include "support/pixels.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace pel;
using namespace gridtest;

namespace {
// Searches depth first, so a match inside a submenu is found before the actions after its parent;
// the first action whose text equals text exactly wins, and nullptr means no action in the tree
// carries that text.
QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* sub = findAction(a->menu(), text))
                return sub;
    }
    return nullptr;
}

// Maps each view row back to its table row and reads the key field there, giving the keys in the
// order the grid shows them; view rows with no table row behind them, which the grouping test
// shows are group headers and footers, come out as "-".
QStringList keysShown(const GridView& g)
{
    QStringList out;
    const int key = g.table()->fieldIndex(u"STOK_STOKNO");
    for (int r = 0; r < g.rowCount(); ++r) {
        const int tr = g.model()->tableRow(r);
        out << (tr < 0 ? QStringLiteral("-") : g.table()->value(tr, key).toString());
    }
    return out;
}

struct Fixture {
    LocalTable table;
    GridView grid;
    Fixture()
    {
        fill(table);
        // The C locale makes the expected texts use '.' as the decimal point, as in "120.50" and
        // "1,011.25".
        grid.setLocale(QLocale::c());
        grid.setColumns(stockColumns());
        grid.setKeyField(QStringLiteral("STOK_STOKNO"));
        grid.setTable(&table);
        grid.setFooterVisible(true);
        grid.resize(930, 400);
    }
};
} // namespace

class GridViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnChooserListsExactlyTheOfferedColumns()
    {
        Fixture f;
        const QStringList expected{QStringLiteral("Açıklama"), QStringLiteral("Marka"),
                                   QStringLiteral("Fiyat"),    QStringLiteral("Miktar"),
                                   QStringLiteral("SATICI"),   QStringLiteral("Tarih")};
        // The chooser offers exactly these captions in this order, whether or not a column is
        // visible: Tarih starts hidden yet is listed.
        QCOMPARE(f.grid.columnChooserCaptions(), expected);
        QDialog* dlg = f.grid.showColumnChooser();
        QVERIFY(dlg);
        auto* list = dlg->findChild<QListWidget*>(QStringLiteral("columnChooserList"));
        QVERIFY(list);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        QCOMPARE(shown, expected);
        // ticking an entry shows the column, unticking hides it
        const int tarih = f.grid.columnIndex(u"colTARIH");
        QVERIFY(!f.grid.isColumnVisible(tarih));
        // Item 5 is Tarih; it starts unchecked because its column is hidden, and checking it shows
        // the column at once, with no confirming step.
        QCOMPARE(list->item(5)->checkState(), Qt::Unchecked);
        list->item(5)->setCheckState(Qt::Checked);
        QVERIFY(f.grid.isColumnVisible(tarih));
        // Item 1 is Marka; unchecking it hides the MARKA column straight away.
        list->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(!f.grid.isColumnVisible(f.grid.columnIndex(u"MARKA")));
        // the header menu opens the same chooser
        std::unique_ptr<QMenu> menu(f.grid.createHeaderMenu(f.grid.columnIndex(u"ADI")));
        // The header menu reaches the same chooser through an action with this caption, found
        // anywhere in its submenus.
        QVERIFY(findAction(menu.get(), QStringLiteral("Sütun Seçici")));
        dlg->close();
    }

    void incrementalSearch_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expectedKey");
        QTest::addColumn<QString>("searchText");
        // Each row focuses a column, types text and expects the focused key and the kept search
        // text. In "no match", 'x' matches nothing, so it is dropped: the text stays "fr" and
        // focus stays on key 10. In the two İ rows, "FİL" and "fil" both land on key 12, so a
        // typed lower-case i matches İ.
        QTest::newRow("first letter") << "ADI" << "f" << 10 << "f";
        QTest::newRow("narrowing keeps moving") << "ADI" << "fa" << 11 << "fa";
        QTest::newRow("turkish letters") << "ADI" << "FİL" << 12 << "FİL";
        QTest::newRow("dotted i typed in lower case") << "ADI" << "fil" << 12 << "fil";
        QTest::newRow("no match keeps row and text") << "ADI" << "frx" << 10 << "fr";
        QTest::newRow("other column") << "MARKA" << "tr" << 13 << "tr";
        QTest::newRow("wraps to the top") << "ADI" << "am" << 14 << "am";
    }
    void incrementalSearch()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(int, expectedKey);
        QFETCH(QString, searchText);
        Fixture f;
        f.grid.show();
        f.grid.setFocusedColumn(f.grid.columnIndex(column));
        // Keys go to the inner QTableView, where the grid's incremental search picks them up.
        typeText(f.grid.tableView(), typed);
        QCOMPARE(f.grid.keyValue().toInt(), expectedKey);
        QCOMPARE(f.grid.searchText(), searchText);
        // The table's cursor follows the search, so the grid's key and the table's own STOK_STOKNO
        // value agree.
        QCOMPARE(f.table.fieldValue(u"STOK_STOKNO").toInt(), expectedKey);
    }

    void searchStartsOverAfterNavigation()
    {
        Fixture f;
        f.grid.show();
        f.grid.setFocusedColumn(f.grid.columnIndex(u"ADI"));
        // incrementalSearch returns true on a match; "fren d" lands on key 13.
        QVERIFY(f.grid.incrementalSearch(QStringLiteral("fren d")));
        QCOMPARE(f.grid.keyValue().toInt(), 13);
        // Moving with Up clears the search text, so the next letter starts a fresh search instead
        // of extending "fren d".
        QTest::keyClick(f.grid.tableView(), Qt::Key_Up);
        QCOMPARE(f.grid.searchText(), QString());
        QVERIFY(f.grid.incrementalSearch(QStringLiteral("a")));
        QCOMPARE(f.grid.keyValue().toInt(), 14);
    }

    void textOrderFollowsTheTurkishAlphabet_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("case") << "fren" << "FREN" << 0;
        QTest::newRow("ç after c") << "ÇEKİÇ" << "CIVATA" << 1;
        QTest::newRow("ç before d") << "ÇEKİÇ" << "DİSK" << -1;
        QTest::newRow("ı before i") << "KILIF" << "KİLİT" << -1;
        QTest::newRow("İ before r") << "FİLTRE" << "FREN" << -1;
        QTest::newRow("ş after s") << "ŞAFT" << "SUBAP" << 1;
        QTest::newRow("ü before v") << "ÜST" << "VANA" << -1;
        QTest::newRow("prefix first") << "FREN" << "FREN DİSKİ" << -1;
        QTest::newRow("digits before letters") << "10W40" << "A" << -1;
    }
    void textOrderFollowsTheTurkishAlphabet()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(compareText(a, b), expected);
        // Swapping the arguments must flip the sign exactly, so these pairs must yield -1, 0 or 1
        // and not arbitrary magnitudes.
        QCOMPARE(compareText(b, a), -expected);
    }

    void headerFilterAndClearingIt()
    {
        Fixture f;
        const int marka = f.grid.columnIndex(u"MARKA");
        // filterValues lists the column's distinct values in sort order, with the null value
        // first; the menu also carries a (Boş) entry, and setFilter with a null QString later
        // selects the rows whose value is empty.
        QCOMPARE(f.grid.filterValues(marka),
                 (QStringList{QString(), QStringLiteral("BOSCH"), QStringLiteral("OSRAM"),
                              QStringLiteral("TRW")}));
        std::unique_ptr<QMenu> values(f.grid.createFilterMenu(marka));
        QAction* bosch = findAction(values.get(), QStringLiteral("BOSCH"));
        QVERIFY(bosch);
        QVERIFY(findAction(values.get(), QStringLiteral("(Boş)")));
        // Triggering a value applies it as the column's filter at once, leaving keys 10 and 12;
        // the MIKTAR footer then sums only those rows, giving 7.
        bosch->trigger();
        QCOMPARE(keysShown(f.grid), (QStringList{"10", "12"}));
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"MIKTAR")), QStringLiteral("7"));
        // the value list of another column offers only what the filter lets through
        QCOMPARE(f.grid.filterValues(f.grid.columnIndex(u"SATICI")),
                 QStringList{QStringLiteral("Ahmet")});
        // A second column's filter narrows further, leaving key 12 alone; focus lands on it since
        // the previously focused key 10 is filtered out.
        f.grid.setFilter(f.grid.columnIndex(u"ADI"), {QStringLiteral("FİLTRE YAĞ")});
        QCOMPARE(keysShown(f.grid), QStringList{"12"});
        QCOMPARE(f.grid.keyValue().toInt(), 12);

        std::unique_ptr<QMenu> menu(f.grid.createHeaderMenu(marka));
        QAction* clear = findAction(menu.get(), QStringLiteral("Tüm Filtreleri Temizle"));
        QVERIFY(clear);
        QVERIFY(clear->isEnabled());
        // Clearing every filter restores all five rows without moving focus off key 12.
        clear->trigger();
        QCOMPARE(f.grid.rowCount(), 5);
        QVERIFY(!f.grid.model()->hasFilters());
        // the focused row stays the one it was
        QCOMPARE(f.grid.keyValue().toInt(), 12);

        // A null QString in the filter list selects rows whose MARKA is empty; only key 14 has
        // none.
        f.grid.setFilter(marka, {QString()});
        QCOMPARE(keysShown(f.grid), QStringList{"14"});
        // clearFilter drops this one column's filter only.
        f.grid.clearFilter(marka);
        QCOMPARE(f.grid.rowCount(), 5);
    }

    void sortingByTextAndNumberAndForbidding()
    {
        Fixture f;
        // Prices in descending order give 14, 13, 10, 12, 11, so key 14 carries the highest price.
        f.grid.sortBy(f.grid.columnIndex(u"FIYAT"), Qt::DescendingOrder);
        QCOMPARE(keysShown(f.grid), (QStringList{"14", "13", "10", "12", "11"}));
        f.grid.sortBy(f.grid.columnIndex(u"ADI"));
        QCOMPARE(keysShown(f.grid), (QStringList{"14", "11", "12", "10", "13"}));
        // nulls first, then the rest; equal values keep the table order
        f.grid.sortBy(f.grid.columnIndex(u"MARKA"));
        QCOMPARE(keysShown(f.grid), (QStringList{"14", "10", "12", "11", "13"}));
        // The header menu for a column offers an ascending sort action while sorting is allowed.
        std::unique_ptr<QMenu> menu(f.grid.createHeaderMenu(0));
        QVERIFY(findAction(menu.get(), QStringLiteral("Artan Sırala")));

        // Forbidding sorting drops the current sort at once, returning to table order, and later
        // sortBy calls are ignored, leaving sortColumn at -1.
        f.grid.setSortingAllowed(false);
        QCOMPARE(keysShown(f.grid), (QStringList{"10", "11", "12", "13", "14"}));
        f.grid.sortBy(f.grid.columnIndex(u"FIYAT"));
        QCOMPARE(f.grid.model()->sortColumn(), -1);
        // Without sorting the header menu lacks the sort action but still offers the column
        // chooser.
        std::unique_ptr<QMenu> noSort(f.grid.createHeaderMenu(0));
        QVERIFY(!findAction(noSort.get(), QStringLiteral("Artan Sırala")));
        QVERIFY(findAction(noSort.get(), QStringLiteral("Sütun Seçici")));
    }

    void footerCountSumAndAverage()
    {
        Fixture f;
        // MARKA counts non-empty values: four of five rows, as key 14 has no MARKA.
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"MARKA")), QStringLiteral("4"));
        QCOMPARE(f.grid.footerValue(f.grid.columnIndex(u"MIKTAR")).toDouble(), 22.0);
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"MIKTAR")), QStringLiteral("22"));
        // FIYAT shows an average: 265.3 over five rows is a total of 1326.5, which equals the two
        // group sums 1011.25 + 315.25 in the grouping test; its text has two decimals.
        QCOMPARE(f.grid.footerValue(f.grid.columnIndex(u"FIYAT")).toDouble(), 265.3);
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"FIYAT")), QStringLiteral("265.30"));
        // A column with no summary gives an empty footer text.
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"ADI")), QString());

        // a value change updates the footer
        f.table.setValue(0, 4, 12);
        // A table value change reaches the footer with no refresh call; the MIKTAR sum rises from
        // 22 to 32.
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"MIKTAR")), QStringLiteral("32"));

        // an empty table: count 0, no average
        f.table.emptyTable();
        QCOMPARE(f.grid.rowCount(), 0);
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"MARKA")), QStringLiteral("0"));
        // With no rows there is no average to show, so the text stays empty while the count footer
        // shows 0.
        QCOMPARE(f.grid.footerText(f.grid.columnIndex(u"FIYAT")), QString());
        // No rows also means no focused row and an invalid keyValue.
        QVERIFY(!f.grid.hasFocusedRow());
        QVERIFY(!f.grid.keyValue().isValid());
    }

    void groupRowsWithGroupFootersAndCollapse()
    {
        Fixture f;
        const int seller = f.grid.columnIndex(u"SATICI");
        const int price = f.grid.columnIndex(u"FIYAT");
        const int qty = f.grid.columnIndex(u"MIKTAR");
        // Grouping by SATICI gives two groups, each shown as a header row, its data rows, then a
        // footer row.
        f.grid.groupBy(seller);
        QCOMPARE(f.grid.model()->groupCount(), 2);
        // Nine view rows: header, 10, 12, 14, footer, header, 11, 13, footer; group headers and
        // footers have no table row.
        QCOMPARE(keysShown(f.grid), (QStringList{"-", "10", "12", "14", "-", "-", "11", "13", "-"}));
        // A group header's first cell reads the column caption, " : ", then the group value.
        QCOMPARE(f.grid.cellText(0, 0), QStringLiteral("SATICI : Ahmet"));
        QCOMPARE(f.grid.model()->groupFooterValue(0, price).toDouble(), 1011.25);
        // View row 4 is the first group's footer; its price sum 1011.25 is shown with a group
        // separator. Its quantity cell shows 3, the group's row count, not a quantity total: keys
        // 10 and 12 alone hold 7.
        QCOMPARE(f.grid.cellText(4, price), QStringLiteral("1,011.25"));
        QCOMPARE(f.grid.cellText(4, qty), QStringLiteral("3"));
        QCOMPARE(f.grid.cellText(8, price), QStringLiteral("315.25"));
        QCOMPARE(f.grid.cellText(8, qty), QStringLiteral("2"));
        // group footers stay visible when collapsed
        f.grid.collapseAll();
        QCOMPARE(keysShown(f.grid), (QStringList{"-", "-", "-", "-"}));
        // View row 1 is now the first group's footer and still shows 1,011.25, while the grid
        // footer goes on summing all rows to 22.
        QCOMPARE(f.grid.cellText(1, price), QStringLiteral("1,011.25"));
        QCOMPARE(f.grid.footerText(qty), QStringLiteral("22"));
        f.grid.expandAll();
        QCOMPARE(f.grid.rowCount(), 9);
        // sorting works inside the groups
        f.grid.sortBy(price, Qt::DescendingOrder);
        // Descending price sorts inside each group: 14, 10, 12, then 13, 11, the same relative
        // order as the ungrouped sort.
        QCOMPARE(keysShown(f.grid), (QStringList{"-", "14", "10", "12", "-", "-", "13", "11", "-"}));
        // groupBy(-1) removes grouping and returns to five plain rows.
        f.grid.groupBy(-1);
        QCOMPARE(f.grid.rowCount(), 5);
    }

    void weightsShareTheWidthAndScreenTestFitsContent()
    {
        LocalTable t;
        fill(t);
        GridView g;
        // The tags act as width weights 1, 2 and 3; column d has weight 0 and starts hidden.
        g.setColumns({GridColumn("a", "MARKA").tag(1), GridColumn("b", "ADI").tag(2),
                      GridColumn("c", "FIYAT").amount().tag(3),
                      GridColumn("d", "SATICI").tag(0).visible(false)});
        g.setTable(&t);
        g.resize(930, 300);
        g.show();
        // distributeWidths(false) shares the width by weight alone: 150, 300 and 450 add to 900 in
        // the ratio 1:2:3.
        g.distributeWidths(false);
        QCOMPARE(g.columnWidth(0), 150);
        QCOMPARE(g.columnWidth(1), 300);
        QCOMPARE(g.columnWidth(2), 450);

        // The screen width source decides whether distributeWidths(true) fits columns to content;
        // at 1152 it does, and bestFitAll gives the same widths, so both use the same measure.
        g.setScreenWidthSource([] { return 1152; });
        g.distributeWidths(true);
        const int fitA = g.columnWidth(0), fitB = g.columnWidth(1);
        g.bestFitAll();
        QCOMPARE(g.columnWidth(0), fitA);
        QCOMPARE(g.columnWidth(1), fitB);
        QVERIFY(fitB != 300);
        // the longest description sets its width
        QVERIFY(fitB >= g.tableView()->fontMetrics().horizontalAdvance(QStringLiteral("FREN BALATASI")));

        // At 1153 the weights apply again and column b is back to 300, so the switch lies between
        // those two screen widths.
        g.setScreenWidthSource([] { return 1153; });
        g.distributeWidths(true);
        QCOMPARE(g.columnWidth(1), 300);

        // the rule runs on resize
        g.setWidthRule(WidthRule::Weighted);
        // With the weighted rule the widths follow each resize; at 630 columns a and c get 100 and
        // 300, keeping the 1:3 ratio.
        g.resize(630, 300);
        QCOMPARE(g.columnWidth(0), 100);
        QCOMPARE(g.columnWidth(2), 300);
        // a weight-0 column that the user shows still shows its values whole;
        // the others share what remains and the grid stays inside the view
        g.setColumnVisible(3, true);
        QVERIFY(g.wholeWidth(3) > 0);
        // A shown weight-0 column gets the wider of its content width and its caption width.
        QCOMPARE(g.columnWidth(3), std::max(g.wholeWidth(3), g.captionWidth(3)));
        int sum = 0;
        for (int c : g.visibleColumns())
            sum += g.columnWidth(c);
        // The visible widths add up exactly to availableWidth.
        QCOMPARE(sum, g.availableWidth());
        QVERIFY(g.columnWidth(1) < 200);
        // Integer division: the price width over three equals the brand width, so the weighting
        // survives next to the fixed column.
        QCOMPARE(g.columnWidth(2) / 3, g.columnWidth(0)); // still shared by weight
    }

    void drawnCellGetsSelectionAndPosition()
    {
        LocalTable t;
        fill(t);
        struct Call {
            int position;
            bool selected;
            QColor background;
            int key;
        };
        std::vector<Call> calls;
        GridView g;
        // Column price has no field; its draw callback records the position, selection, background
        // and the row's key, then fills the cell with the background it was given.
        g.setColumns({GridColumn("no", "STOK_STOKNO"),
                      GridColumn("price", {}).caption(QStringLiteral("Fiyat Bilgisi"))
                          .draw([&calls](const DrawCell& c) {
                              calls.push_back({c.position, c.selected, c.background,
                                               c.row.value(u"STOK_STOKNO").toInt()});
                              c.painter.fillRect(c.rect, c.background);
                          })});
        g.setTable(&t);
        g.resize(400, 300);
        // Focusing view row 1 makes exactly one row report selected.
        g.setFocusedRow(1);
        QPixmap pm(g.size());
        g.render(&pm);
        std::map<int, Call> byPos;
        // A cell may be drawn more than once; insert_or_assign keeps the last call for each
        // position, leaving one entry per view row, five here.
        for (const Call& c : calls)
            byPos.insert_or_assign(c.position, c);
        QCOMPARE(byPos.size(), size_t(5));
        const GridStyle st = GridStyle::standard();
        // Backgrounds alternate by position: positions 0 and 2 get evenRow and 3 gets oddRow,
        // while the focused row 1 gets the selection colour instead.
        QCOMPARE(byPos.at(0).selected, false);
        QCOMPARE(byPos.at(0).background, st.evenRow);
        QCOMPARE(byPos.at(1).selected, true);
        QCOMPARE(byPos.at(1).background, st.selection);
        QCOMPARE(byPos.at(2).background, st.evenRow);
        QCOMPARE(byPos.at(3).background, st.oddRow);
        QCOMPARE(byPos.at(3).key, 13);
        QCOMPARE(st.evenRow, QColor(239, 239, 239));
        QCOMPARE(st.oddRow, QColor(Qt::white));
        // positions follow the view, not the table
        calls.clear();
        // After sorting by key descending, position 0 must hold key 14, proving that position
        // counts view rows.
        g.sortBy(0, Qt::DescendingOrder);
        g.render(&pm);
        for (const Call& c : calls)
            if (c.position == 0)
                QCOMPARE(c.key, 14);
    }

    void stylesHaveTheSharedColours()
    {
        const GridStyle s = GridStyle::standard();
        QCOMPARE(s.header, QColor(0, 52, 120));
        QCOMPARE(s.headerText, QColor(Qt::white));
        QVERIFY(s.headerBold);
        QCOMPARE(s.selection, QColor(210, 240, 249));
        QCOMPARE(s.selectionText, QColor(Qt::black));
        QCOMPARE(s.indicator, QColor(66, 66, 66));
        // A named style may reuse other colours; basliksecim paints the selection in the header's
        // colours.
        const GridStyle h = GridStyle::named(QStringLiteral("basliksecim"));
        QCOMPARE(h.selection, s.header);
        QCOMPARE(h.selectionText, s.headerText);
        QCOMPARE(GridStyle::named(QStringLiteral("beyazcizgi")).gridLine, QColor(Qt::white));
        GridStyle slate;
        slate.header = QColor(61, 65, 74);
        // registerStyle stores a style under a name for later named() lookups.
        GridStyle::registerStyle(QStringLiteral("hareket"), slate);
        QCOMPARE(GridStyle::named(QStringLiteral("hareket")).header, QColor(61, 65, 74));
        // An unknown name falls back to the standard style.
        QCOMPARE(GridStyle::named(QStringLiteral("yok")).header, s.header);
        // a view paints with its own style
        LocalTable t;
        fill(t);
        GridView g;
        g.setColumns({GridColumn("a", "ADI")});
        g.setTable(&t);
        g.setGridStyle(h);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTableView* v = g.tableView();
        // Pixels are sampled 2 pixels inside each cell. Row 0 holds focus after setTable, so it
        // shows the header colour as its selection; row 1 shows the white odd-row colour.
        const QImage shot = v->viewport()->grab().toImage();
        const QRect sel = v->visualRect(g.model()->index(0, 0));
        QCOMPARE(QColor(shot.pixel(sel.left() + 2, sel.top() + 2)), s.header);
        const QRect odd = v->visualRect(g.model()->index(1, 0));
        QCOMPARE(QColor(shot.pixel(odd.left() + 2, odd.top() + 2)), QColor(Qt::white));
        const QImage head = v->horizontalHeader()->grab().toImage();
        QCOMPARE(QColor(head.pixel(2, 2)), s.header);
        // The vertical header serves as the row indicator and is painted in the indicator colour.
        const QImage ind = v->verticalHeader()->grab().toImage();
        QCOMPARE(QColor(ind.pixel(1, 1)), s.indicator);
    }

    void detachedLoadResetsOnce()
    {
        Fixture f;
        QSignalSpy resets(f.grid.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(f.grid.model(), &QAbstractItemModel::rowsInserted);
        // The filter is set before the load to show that a detached load keeps filters: the one
        // matching row plus 50 appended matches gives 51.
        f.grid.setFilter(f.grid.columnIndex(u"MARKA"), {QStringLiteral("TRW")});
        // beginUpdate then detach cuts the view off from the table; the grid reports no rows while
        // detached.
        f.grid.beginUpdate();
        f.grid.detach();
        QVERIFY(f.grid.updatesSuspended());
        QCOMPARE(f.grid.rowCount(), 0);
        // Entering the detached state may itself reset the model, so counting starts only here.
        resets.clear();
        // the worker's filling reaches no view
        for (int i = 0; i < 50; ++i) {
            const int r = f.table.appendRow();
            f.table.setValue(r, 0, 100 + i);
            f.table.setValue(r, 2, QStringLiteral("TRW"));
        }
        f.table.first();
        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserts.count(), 0);
        // attach comes before endUpdate; together they produce exactly one reset however many rows
        // were added.
        f.grid.attach();
        f.grid.endUpdate();
        QCOMPARE(resets.count(), 1);
        QVERIFY(!f.grid.updatesSuspended());
        QCOMPARE(f.grid.rowCount(), 51);
        // Focus returns to key 13, the only row the filter left before the load.
        QCOMPARE(f.grid.keyValue().toInt(), 13);
        // a load with the table's updates held back is one reset too
        resets.clear();
        // clearAllFilters resets the model on its own, so the counter is cleared again after it.
        f.grid.clearAllFilters();
        resets.clear();
        // disableControls and enableControls bracket a load on the table's side and give a single
        // reset as well; first() puts focus on the first new row, key 0.
        f.table.disableControls();
        f.table.emptyTable();
        for (int i = 0; i < 20; ++i)
            f.table.setValue(f.table.appendRow(), 0, i);
        f.table.first();
        f.table.enableControls();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(f.grid.rowCount(), 20);
        QCOMPARE(f.grid.keyValue().toInt(), 0);
    }

    void focusSignalsAndDoubleClick()
    {
        Fixture f;
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QSignalSpy focus(&f.grid, &GridView::focusedRowChanged);
        QSignalSpy dbl(&f.grid, &GridView::rowDoubleClicked);
        // setFocusedRow emits focusedRowChanged once with the view row and moves the table's
        // current row with it.
        f.grid.setFocusedRow(3);
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.at(0).at(0).toInt(), 3);
        QCOMPARE(f.table.currentRow(), 3);
        // the table's cursor moves the focus too
        f.table.setCurrentRow(1);
        QCOMPARE(f.grid.focusedTableRow(), 1);
        QTableView* v = f.grid.tableView();
        const QModelIndex idx = f.grid.model()->index(2, f.grid.columnIndex(u"ADI"));
        const QPoint p = v->visualRect(idx).center();
        // The click focuses view row 2 (key 12) in the ADI column; the double click then emits
        // rowDoubleClicked once.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(f.grid.keyValue().toInt(), 12);
        QCOMPARE(f.grid.focusedColumn(), f.grid.columnIndex(u"ADI"));
        // read-only: no editor opens
        QVERIFY(!v->indexWidget(idx));
        QCOMPARE(v->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Clicks select whole rows, not single cells.
        QCOMPARE(v->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void headerClicksSortAndOpenTheValueList()
    {
        Fixture f;
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QHeaderView* h = f.grid.tableView()->horizontalHeader();
        const int price = f.grid.columnIndex(u"FIYAT");
        const int x = h->sectionViewportPosition(price);
        // 10 pixels into the price section, clear of the filter button near the section's right
        // edge.
        const QPoint caption(x + 10, h->height() / 2);
        // The first click sorts ascending and the second flips to descending, putting key 14
        // first.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, caption);
        QCOMPARE(f.grid.model()->sortColumn(), price);
        QCOMPARE(f.grid.model()->sortOrder(), Qt::AscendingOrder);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, caption);
        QCOMPARE(f.grid.model()->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(keysShown(f.grid).front(), QStringLiteral("14"));
        // the filter button opens the value list and does not sort
        const int marka = f.grid.columnIndex(u"MARKA");
        // 5 pixels left of the section's right edge is where the filter button sits.
        const QPoint button(h->sectionViewportPosition(marka) + h->sectionSize(marka) - 5,
                            h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, button);
        // The value list opens as the active popup menu.
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QAction* trw = findAction(popup, QStringLiteral("TRW"));
        QVERIFY(trw);
        // Choosing a value filters down to key 13 and leaves the price sort in place.
        trw->trigger();
        popup->close();
        QCOMPARE(keysShown(f.grid), QStringList{"13"});
        QCOMPARE(f.grid.model()->sortColumn(), price);
        // forbidden sorting: header clicks do nothing
        f.grid.clearAllFilters();
        // With sorting forbidden, a caption click leaves sortColumn at -1.
        f.grid.setSortingAllowed(false);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, caption);
        QCOMPARE(f.grid.model()->sortColumn(), -1);
    }

    void iconsByValueWithANeutralIconForEmpty()
    {
        // Solid 16x16 icons give each cell's centre pixel a known colour.
        auto solid = [](QColor c) {
            QPixmap pm(16, 16);
            pm.fill(c);
            return QIcon(pm);
        };
        LocalTable t;
        t.setFields({{QStringLiteral("DURUM"), FieldType::Int32}});
        // -1 appends a row whose DURUM stays null, so the rows hold 1, 2, null and 9.
        for (int v : {1, 2, -1, 9})
            v < 0 ? void(t.appendRow()) : t.setValue(t.appendRow(), 0, v);
        GridView g;
        g.setColumns({GridColumn("d", "DURUM").kind(ColumnKind::Icon).width(60)
                          .icon(1, solid(Qt::green)).icon(2, solid(Qt::red))
                          .emptyIcon(solid(Qt::blue))});
        g.setTable(&t);
        g.setRowHeight(30);
        g.resize(200, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage shot = g.tableView()->viewport()->grab().toImage();
        auto colourAt = [&](int row) {
            const QRect r = g.tableView()->visualRect(g.model()->index(row, 0));
            return QColor(shot.pixel(r.center()));
        };
        // setRowHeight sets the view's row height directly.
        QCOMPARE(g.tableView()->rowHeight(0), 30);
        QCOMPARE(colourAt(0), QColor(Qt::green));
        QCOMPARE(colourAt(1), QColor(Qt::red));
        QCOMPARE(colourAt(2), QColor(Qt::blue));
        // a value without an icon of its own shows the neutral one
        QCOMPARE(colourAt(3), QColor(Qt::blue));
        // without a neutral icon such cells stay empty
        GridColumn plain("d", "DURUM");
        // Without emptyIcon the null row shows only its background: view row 2 is even, so evenRow
        // grey (239, 239, 239).
        plain.kind(ColumnKind::Icon).width(60).icon(1, solid(Qt::green));
        // setColumns may replace the columns of a grid already bound to a table.
        g.setColumns({plain});
        const QImage shot2 = g.tableView()->viewport()->grab().toImage();
        const QRect r2 = g.tableView()->visualRect(g.model()->index(2, 0));
        QCOMPARE(QColor(shot2.pixel(r2.center())), QColor(239, 239, 239));
        const QRect r0 = g.tableView()->visualRect(g.model()->index(0, 0));
        QCOMPARE(QColor(shot2.pixel(r0.center())), QColor(Qt::green));
    }

    void enterAndSpaceOnRows()
    {
        Fixture f;
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QTableView* v = f.grid.tableView();
        v->setFocus();
        f.grid.setFocusedRow(0);
        f.grid.setFocusedColumn(f.grid.columnIndex(u"ADI"));
        // nothing connected: Space is typed into the incremental search
        QTest::keyClicks(v, "FREN");
        QTest::keyClick(v, Qt::Key_Space);
        QCOMPARE(f.grid.searchText(), QStringLiteral("FREN "));
        // Escape ends the search, so the next Space is not taken as search text.
        QTest::keyClick(v, Qt::Key_Escape);
        QSignalSpy dbl(&f.grid, &GridView::rowDoubleClicked);
        QSignalSpy space(&f.grid, &GridView::spacePressed);
        // Once receivers are connected, Return and Enter each emit rowDoubleClicked and Space
        // emits spacePressed, giving counts of 2 and 1.
        connect(&f.grid, &GridView::spacePressed, this, [] {});
        connect(&f.grid, &GridView::rowDoubleClicked, this, [] {});
        QTest::keyClick(v, Qt::Key_Return);
        QTest::keyClick(v, Qt::Key_Enter);
        QTest::keyClick(v, Qt::Key_Space);
        QCOMPARE(dbl.count(), 2);
        QCOMPARE(space.count(), 1);
        // inside a search Space still searches: "FREN D" finds FREN DİSKİ
        QTest::keyClicks(v, "FREN");
        QTest::keyClick(v, Qt::Key_Space);
        QTest::keyClick(v, Qt::Key_D);
        QCOMPARE(space.count(), 1);
        // spacePressed stays at 1 and the search finds key 13.
        QCOMPARE(f.grid.keyValue().toInt(), 13);
    }

    void widestValuesAnywhereStayWhole()
    {
        LocalTable t;
        t.setFields({{QStringLiteral("BARKOD"), FieldType::String, 30},
                     {QStringLiteral("TUTAR"), FieldType::Double}});
        // disableControls keeps the 5000 appends from reaching views one by one.
        t.disableControls();
        for (int i = 0; i < 5000; ++i) {
            const int r = t.appendRow();
            // The widest barcode sits at row 4321 and the widest amount in the last row, so widths
            // must come from every row, not only those on screen.
            t.setValue(r, 0, i == 4321 ? QStringLiteral("86900000000000012345") : QStringLiteral("8690000"));
            t.setValue(r, 1, i == 4999 ? -12345678.5 : 10.0);
        }
        t.enableControls();
        GridView g;
        g.setLocale(QLocale::c());
        g.setColumns({GridColumn("b", "BARKOD").kind(ColumnKind::WrappedText).tag(3),
                      GridColumn("t", "TUTAR").amount().tag(1).footer(Summary::Sum)});
        g.setTable(&t);
        g.resize(600, 300);
        g.setWidthRule(WidthRule::Weighted);
        const QFontMetrics fm(g.tableView()->font());
        // At least 8 pixels beyond the text; the amount is measured in its grouped, two-decimal
        // form.
        QVERIFY(g.columnWidth(0) >= fm.horizontalAdvance(QStringLiteral("86900000000000012345")) + 8);
        QVERIFY(g.columnWidth(1) >= fm.horizontalAdvance(QStringLiteral("-12,345,678.50")) + 8);
        // The sum footer is drawn in the grid's own font and needs at least 9 pixels beyond its
        // text.
        QVERIFY(g.columnWidth(1) >= QFontMetrics(g.font()).horizontalAdvance(g.footerText(1)) + 9);
        // Even grown to their widest values, both columns stay inside availableWidth.
        QVERIFY(g.columnWidth(0) + g.columnWidth(1) <= g.availableWidth());
    }

    void emptyAndLoadingNotes()
    {
        Fixture f;
        f.grid.setEmptyText(QStringLiteral("Bulunamadı."));
        QCOMPARE(f.grid.shownNote(), QString()); // rows shown
        f.grid.beginUpdate();
        f.grid.detach();
        // While detached the grid shows a loading note.
        QCOMPARE(f.grid.shownNote(), QStringLiteral("Yükleniyor..."));
        f.table.emptyTable();
        f.grid.attach();
        f.grid.endUpdate();
        // After an empty load the empty text appears; setEmptyText({}) then removes the note.
        QCOMPARE(f.grid.shownNote(), QStringLiteral("Bulunamadı."));
        f.grid.setEmptyText({});
        QCOMPARE(f.grid.shownNote(), QString());
        // a grid whose page is shown again during a load is drawn
        f.grid.beginUpdate();
        f.grid.detach();
        // Showing the grid during a load keeps updates enabled so the page is painted, and
        // endUpdate still ends the suspension.
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QVERIFY(f.grid.updatesEnabled());
        f.grid.attach();
        f.grid.endUpdate();
        QVERIFY(!f.grid.updatesSuspended());
    }

    void wrappedCellsBreakLongWordsInsteadOfCuttingThem()
    {
        LocalTable t;
        t.setFields({{QStringLiteral("BARKOD"), FieldType::String, 20}});
        // A 13-digit code with no space, and a short value of two words.
        t.setValue(t.appendRow(), 0, QStringLiteral("8690000000043"));
        t.setValue(t.appendRow(), 0, QStringLiteral("86 90"));
        GridView g;
        g.setColumns({GridColumn("b", "BARKOD").kind(ColumnKind::WrappedText).width(70)});
        g.setTable(&t);
        g.setRowHeight(60);
        g.resize(200, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // the grid gives a code its whole width ...
        QVERIFY(g.columnWidth(0) >= g.tableView()->fontMetrics().horizontalAdvance(QStringLiteral("8690000000043")));
        // ... and where a user narrows the column it breaks instead of being cut
        g.setColumnWidth(0, 70);
        const QImage shot = g.tableView()->viewport()->grab().toImage();
        const int line = g.tableView()->fontMetrics().height();
        auto inkOf = [&](int row) {
            const QRect cell = g.tableView()->visualRect(g.model()->index(row, 0));
            // pixelsWhere yields the rectangle of pixels darker than lightness 128, the text's
            // ink, inside the cell's image.
            const QRect ink = pixelsWhere(shot.copy(cell), [](QColor c) { return c.lightness() < 128; });
            return std::pair(ink, cell.size());
        };
        // the barcode is wider than the cell: two lines, all inside the cell
        const auto [longInk, cellSize] = inkOf(0);
        QVERIFY(!longInk.isEmpty());
        QVERIFY2(longInk.height() > line, "a long word is broken over lines");
        // The ink ends at least 2 pixels short of the cell's right edge.
        QVERIFY(longInk.right() < cellSize.width() - 2);
        // words that fit stay whole on one line
        QVERIFY(inkOf(1).first.height() <= line);
    }

    void groupRowDoubleClickTogglesAndLoadsRepaintOnce()
    {
        Fixture f;
        f.grid.groupBy(f.grid.columnIndex(u"SATICI"));
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        QTableView* v = f.grid.tableView();
        QSignalSpy dbl(&f.grid, &GridView::rowDoubleClicked);
        // Column 2 of view row 0, which is the first group's header row.
        const QPoint header0 = v->visualRect(f.grid.model()->index(0, 2)).center();
        // Double-clicking a group header toggles it instead of emitting rowDoubleClicked;
        // collapsed, the first group leaves 6 rows.
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, header0);
        QCOMPARE(dbl.count(), 0);
        QVERIFY(!f.grid.model()->group(0).expanded);
        QCOMPARE(f.grid.rowCount(), 6);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, header0);
        QCOMPARE(f.grid.rowCount(), 9);

        // Counts paint events on the viewport without consuming them.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        // the scroll bar stays, so that the load changes no geometry
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Lets pending layout and paints finish before counting starts.
        QCoreApplication::processEvents();
        v->viewport()->installEventFilter(&counter);
        f.grid.beginUpdate();
        f.grid.detach();
        // processEvents after each append would deliver any repaint the load caused; none may
        // happen while detached.
        for (int i = 0; i < 30; ++i) {
            const int r = f.table.appendRow();
            f.table.setValue(r, 5, QStringLiteral("Zeynep"));
            QCoreApplication::processEvents();
        }
        QCOMPARE(counter.paints, 0);
        f.grid.attach();
        f.grid.endUpdate();
        // QTRY_VERIFY waits for the deferred paint after endUpdate; the further processEvents
        // shows that no second paint follows.
        QTRY_VERIFY(counter.paints >= 1);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
        // The appended rows carry a new seller, adding a third group.
        QCOMPARE(f.grid.model()->groupCount(), 3);
    }

    void fillWidthUsesTheWholeView()
    {
        Fixture f;
        // Hiding the indicator leaves the whole viewport to the data columns.
        f.grid.setIndicatorVisible(false);
        f.grid.setWidthRule(WidthRule::FillWidth);
        f.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
        auto total = [&] {
            int sum = 0;
            for (int c : f.grid.visibleColumns())
                sum += f.grid.columnWidth(c);
            return sum;
        };
        QCOMPARE(total(), f.grid.tableView()->viewport()->width());
        f.grid.resize(600, 300);
        // QTRY_COMPARE because the resize reaches the columns through queued events.
        QTRY_COMPARE(total(), f.grid.tableView()->viewport()->width());
        // Showing a column refits the widths at once, without waiting.
        f.grid.setColumnVisible(f.grid.columnIndex(u"TARIH"), true);
        QCOMPARE(total(), f.grid.tableView()->viewport()->width());
        f.grid.setRowHeight(40);
        f.grid.setHeaderHeight(40);
        QCOMPARE(f.grid.tableView()->rowHeight(0), 40);
        QCOMPARE(f.grid.tableView()->horizontalHeader()->height(), 40);
    }

    void unboundColumnsAndCaptions()
    {
        Fixture f;
        // The SATICI column's header text is its field name.
        QCOMPARE(f.grid.model()->headerData(f.grid.columnIndex(u"SATICI"), Qt::Horizontal,
                                            Qt::DisplayRole).toString(),
                 QStringLiteral("SATICI"));
        QCOMPARE(f.grid.cellText(0, f.grid.columnIndex(u"FIYAT")), QStringLiteral("120.50"));
        f.grid.sortBy(f.grid.columnIndex(u"FIYAT"));
        // Renaming a caption keeps the current sort on that column.
        f.grid.setColumnCaption(f.grid.columnIndex(u"FIYAT"), QStringLiteral("Birim Fiyat"));
        QCOMPARE(f.grid.column(f.grid.columnIndex(u"FIYAT")).headerText(), QStringLiteral("Birim Fiyat"));
        QCOMPARE(f.grid.model()->sortColumn(), f.grid.columnIndex(u"FIYAT"));
        // sortBy(-1) removes sorting.
        f.grid.sortBy(-1);
        // a field that the table lacks shows nothing and breaks nothing
        GridView g;
        // YOK names a field the table does not have.
        g.setColumns({GridColumn("x", "YOK"), GridColumn("a", "ADI")});
        g.setTable(&f.table);
        QCOMPARE(g.cellText(0, 0), QString());
        QCOMPARE(g.cellText(0, 1), QStringLiteral("FREN BALATASI"));
        // Sorting on that column is refused, leaving sortColumn at -1.
        g.sortBy(0);
        QCOMPARE(g.model()->sortColumn(), -1);
        // a closed table shows no rows
        f.table.close();
        QCOMPARE(g.rowCount(), 0);
        QCOMPARE(f.grid.rowCount(), 0);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test.
QTEST_MAIN(GridViewTest)
#include "grid_view_test.moc"
