#pragma once
// Test steps on the main window that several end-to-end tests take.

#include "app/anaform.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/pagecontrol.h"
#include "support/keys.h"

#include <QLineEdit>
#include <QTest>

namespace test {

// Types `metin` into the search box, presses Enter and waits for the rows.
inline void ara(TForm1& f, const QString& metin)
{
    f.araedit->clear();
    typeText(f.araedit, metin);
    QTest::keyClick(f.araedit, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(f.araedit->isEnabled(), 20000);
}

// Opens the basket tab afresh and waits until its lines are loaded.
inline void sepetiAc(TForm1& f)
{
    f.sPageControl1->setActivePage(f.sstoklistesi);
    f.sPageControl1->setActivePage(f.ssepet);
    QTRY_VERIFY_WITH_TIMEOUT(f.cxGrid2->isEnabled() && f.gifsepet->isHidden(), 20000);
}

} // namespace test
