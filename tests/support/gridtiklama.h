#pragma once
// Double clicks on grid rows as the mouse would.

#include "platform/grid/gridview.h"
#include "platform/grid/picturerows.h"

#include <QTableView>
#include <QTest>

// A double click on the focused row of a data grid.
inline void ciftTikla(pel::GridView* g)
{
    QTableView* v = g->tableView();
    const QRect r = v->visualRect(v->currentIndex());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

// A double click on a row of a picture list.
inline void ciftTikla(pel::PictureRowsView* g, int satir)
{
    g->setFocusedRow(satir);
    g->scrollTo(g->currentIndex());
    const QRect r = g->visualRect(g->currentIndex()) & g->viewport()->rect();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// Focuses the grid row whose key is `anahtar`; its position, -1 when absent.
inline int gorunurSatir(pel::GridView* g, const QVariant& anahtar)
{
    for (int v = 0; v < g->rowCount(); ++v) {
        g->setFocusedRow(v);
        if (g->keyValue() == anahtar)
            return v;
    }
    return -1;
}
