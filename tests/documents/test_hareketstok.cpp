// The stock movements window: columns, footer, the given table, closing.

#include "documents/hareketstok.h"
#include "platform/grid/gridview.h"
#include "platform/numberformat.h"
#include "platform/seams.h"

#include <QDebug>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A part of what StokHareketVer delivers: the columns the tests read, not all
// the grid binds (TLBIRIMFIYAT, TLVERGI, TLTUTAR, TOPLAMINDIRIM are absent).
pel::TableData hareketler(const QList<QList<double>>& sayilar)
{
    using pel::FieldType;
    // The field order matters: columns 5 to 9 receive the five numbers of each row, in the order
    // MIKTAR, NETBIRIMFIYAT, NETTLTUTAR, KDVDAHILBIRIMFIYAT, KDVDAHILTUTAR.
    pel::TableData t({{QStringLiteral("BARKOD"), FieldType::String, 50},
                      {QStringLiteral("TARIH"), FieldType::DateTime},
                      {QStringLiteral("TURU"), FieldType::String, 50},
                      {QStringLiteral("EVRAKSERI"), FieldType::String, 10},
                      {QStringLiteral("EVRAKSIRA"), FieldType::Int32},
                      {QStringLiteral("MIKTAR"), FieldType::Double},
                      {QStringLiteral("NETBIRIMFIYAT"), FieldType::Double},
                      {QStringLiteral("NETTLTUTAR"), FieldType::Double},
                      {QStringLiteral("KDVDAHILBIRIMFIYAT"), FieldType::Double},
                      {QStringLiteral("KDVDAHILTUTAR"), FieldType::Double}});
    // Each row gets a serial date of 45000+r and EVRAKSIRA 100+r. Even rows are "Satış Faturası"
    // and odd rows "İade". A missing number in a shorter list becomes 0 through value().
    for (const QList<double>& s : sayilar) {
        const int r = t.appendRows(1);
        t.setText(r, 0, u"8690000000017");
        t.setReal(r, 1, 45000 + r);
        t.setText(r, 2, r % 2 ? u"İade" : u"Satış Faturası");
        t.setText(r, 3, u"PLM");
        t.setInt(r, 4, 100 + r);
        for (int i = 0; i < 5; ++i)
            t.setReal(r, 5 + i, s.value(i));
    }
    return t;
}

// Listed in the same order as positions 1 to 4 of each number list, which footer() relies on when
// it reads r[i+1].
const QStringList kAverageFields{"NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT",
                                 "KDVDAHILTUTAR"};

} // namespace

class TestHareketStok : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnsInOrderAndVisibility()
    {
        // Ac builds the window, and unique_ptr takes ownership so it is deleted at the end of the
        // test.
        std::unique_ptr<Thareket_stok> f(Thareket_stok::Ac(nullptr, hareketler({})));
        QCOMPARE(f->windowTitle(), QStringLiteral("Stok Hareketleri"));
        // 9 named columns, INDIRIM1 to INDIRIM8, then 11 more: 28 columns in all.
        QStringList order{"BARKOD", "TARIH", "TURU", "EVRAKSERI", "EVRAKSIRA", "MIKTAR",
                          "TLBIRIMFIYAT", "TLVERGI", "TLTUTAR"};
        for (int i = 1; i <= 8; ++i)
            order << QStringLiteral("INDIRIM%1").arg(i);
        order << QStringList{"TOPLAMINDIRIM", "MASRAF1", "MASRAF2", "TOPLAMMASRAF",
                             "NETBIRIMFIYAT", "NETTLTUTAR", "VADE", "STOKCARIKOD",
                             "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR", "SATICI"};
        // Only these 13 are visible at start; the others can still be picked from the chooser.
        const QStringList shown{"TARIH", "TURU", "EVRAKSERI", "EVRAKSIRA", "MIKTAR",
                                "TLBIRIMFIYAT", "TLVERGI", "TLTUTAR", "TOPLAMINDIRIM",
                                "NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT",
                                "KDVDAHILTUTAR"};
        pel::GridView* g = f->cxGrid1;
        QCOMPARE(g->columnCount(), order.size());
        QStringList visible;
        for (int c = 0; c < g->columnCount(); ++c) {
            // Component names are the view name followed by the field name.
            QCOMPARE(g->column(c).name, QStringLiteral("cxGrid1DBTableView1") + order[c]);
            QCOMPARE(g->column(c).headerText(), order[c]); // headers are the field names
            QVERIFY(g->column(c).isOffered);               // every column in the chooser
            if (g->isColumnVisible(c))
                visible << order[c];
        }
        QCOMPARE(visible, shown);
        QCOMPARE(g->columnChooserCaptions(), order);
        QCOMPARE(g->rowHeight(), 40);
        QCOMPARE(g->headerHeight(), 40);
        QVERIFY(g->isFooterVisible());
        QVERIFY(g->filterButtons());
    }

    void footer_data()
    {
        QTest::addColumn<QList<QList<double>>>("rows");
        QTest::newRow("no movements") << QList<QList<double>>{};
        QTest::newRow("one movement") << QList<QList<double>>{{4, 12.5, 50, 14.75, 59}};
        QTest::newRow("three movements")
            << QList<QList<double>>{{4, 10, 40, 11.8, 47.2}, {-1, 12, -12, 14.16, -14.16},
                                    {2, 11, 22, 12.98, 25.96}};
    }
    void footer()
    {
        QFETCH(QList<QList<double>>, rows);
        std::unique_ptr<Thareket_stok> f(Thareket_stok::Ac(nullptr, hareketler(rows)));
        pel::GridView* g = f->cxGrid1;
        QCOMPARE(g->rowCount(), rows.size());
        const int miktar = g->columnIndex(u"MIKTAR");
        // The MIKTAR footer counts rows rather than summing them: for 4, -1 and 2 it shows 3, not
        // 5.
        QCOMPARE(g->footerValue(miktar).toInt(), rows.size());
        QCOMPARE(g->footerText(miktar), QString::number(rows.size()));
        for (int i = 0; i < kAverageFields.size(); ++i) {
            const int c = g->columnIndex(kAverageFields[i]);
            // With no rows the averages are invalid values shown as empty text, not 0.
            if (rows.isEmpty()) {
                QVERIFY(!g->footerValue(c).isValid());
                QCOMPARE(g->footerText(c), QString());
                continue;
            }
            double sum = 0;
            for (const auto& r : rows)
                sum += r[i + 1];
            // Each footer is the mean of its column. For example, NETTLTUTAR over three rows is
            // (40-12+22)/3 = 16.67.
            QCOMPARE(g->footerValue(c).toDouble(), sum / rows.size());
            if (rows.size() == 1)
                QCOMPARE(g->footerValue(c).toDouble(), rows[0][i + 1]);
        }
    }

    // Every amount and its footer average in the amount format, two decimals
    // (not "20.728,6"), under Turkish and C settings alike.
    void amountsShowTwoDecimals_data()
    {
        QTest::addColumn<QString>("yerel");
        QTest::addColumn<QString>("tutar");
        QTest::addColumn<QString>("ortalama");
        QTest::newRow("tr") << "tr" << "20.728,60" << "10.358,30";
        QTest::newRow("C") << "C" << "20,728.60" << "10,358.30";
    }
    void amountsShowTwoDecimals()
    {
        QFETCH(QString, yerel);
        QFETCH(QString, tutar);
        QFETCH(QString, ortalama);
        // The default locale is set only while Ac runs and restored straight after. The checks
        // that follow expect the format fixed when the window was built.
        const QLocale onceki;
        QLocale::setDefault(yerel == u"tr" ? QLocale(QLocale::Turkish, QLocale::Turkey) : QLocale::c());
        std::unique_ptr<Thareket_stok> f(
            Thareket_stok::Ac(nullptr, hareketler({{3, 6909.5, 20728.6, 8153.21, 24459.63},
                                                   {-1, 12, -12, 14.16, -14.16}})));
        QLocale::setDefault(onceki);
        pel::GridView* g = f->cxGrid1;
        const int net = g->columnIndex(u"NETTLTUTAR");
        QCOMPARE(g->cellText(0, net), tutar);
        // The average of the two rows is (20728.6-12)/2 = 10358.3, shown with two decimals.
        QCOMPARE(g->footerText(net), ortalama);
    }

    void holdsTheGivenTableAndToleratesAbsentColumns()
    {
        const pel::TableData t = hareketler({{4, 12.5, 50, 14.75, 59}, {-1, 12, -12, 14.16, -14.16}});
        std::unique_ptr<Thareket_stok> f(Thareket_stok::Ac(nullptr, t));
        // The window's table must hold the same fields, row count and values as the table passed
        // in.
        QVERIFY(f->har.isOpen());
        QCOMPARE(f->har.fieldCount(), t.fieldCount());
        QCOMPARE(f->har.rowCount(), t.rowCount());
        for (int r = 0; r < t.rowCount(); ++r)
            for (int c = 0; c < t.fieldCount(); ++c)
                QCOMPARE(f->har.value(r, c), t.value(r, c));
        pel::GridView* g = f->cxGrid1;
        // Ac must not leave the grid with its updates suspended.
        QVERIFY(!g->updatesSuspended());
        QCOMPARE(g->cellText(1, g->columnIndex(u"TURU")), QStringLiteral("İade"));
        // bound to fields the table lacks: empty cells and footers, the grid paints
        for (const char* absent : {"TLBIRIMFIYAT", "TLVERGI", "TLTUTAR", "TOPLAMINDIRIM"}) {
            // Columns bound to missing fields stay visible and show empty cells.
            const int c = g->columnIndex(QString::fromLatin1(absent));
            QVERIFY(g->isColumnVisible(c));
            QCOMPARE(g->cellText(0, c), QString());
        }
        // Showing the window and grabbing it makes the grid paint with those missing fields bound.
        f->resize(900, 400);
        f->show();
        QVERIFY(!f->grab().isNull());
        // a second window over the same kind of table does not touch the first
        std::unique_ptr<Thareket_stok> bos(Thareket_stok::Ac(nullptr, hareketler({})));
        QCOMPARE(bos->har.rowCount(), 0);
        QCOMPARE(f->har.rowCount(), 2);
    }

    void opensCentredAndKapatCloses()
    {
        QWidget owner;
        // Keeping the owner inside the offscreen screen stops placement from being clamped, so
        // centring can be measured.
        owner.setGeometry(100, 80, 600, 450); // inside the offscreen screen
        owner.show();
        std::unique_ptr<Thareket_stok> f(Thareket_stok::Ac(&owner, hareketler({})));
        f->resize(300, 200);
        QCOMPARE(f->parentWidget(), &owner);
        int result = -1;
        // Stands in for exec. It returns -2 if the centres are more than 4 px apart (Manhattan
        // distance). It then clicks Kapat and returns -3 if the dialog is still visible, otherwise
        // the dialog's result.
        pel::setModalHook([&](QDialog& d) {
            d.show();
            const QPoint mid = d.frameGeometry().center() - owner.frameGeometry().center();
            if (mid.manhattanLength() > 4) {
                qWarning() << d.frameGeometry() << owner.frameGeometry();
                return -2;
            }
            QTest::mouseClick(f->Button1, Qt::LeftButton);
            result = d.result();
            return d.isVisible() ? -3 : d.result();
        });
        // execModal returns whatever the hook returns, so Rejected here means the window was
        // centred and Kapat closed it.
        const int r = pel::execModal(*f);
        pel::setModalHook({});
        QCOMPARE(r, int(QDialog::Rejected));
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f->Button1->text(), QStringLiteral("Kapat"));
        // The close button is expected to sit on Panel1.
        QCOMPARE(f->Button1->parentWidget(), f->Panel1);
    }
};

QTEST_MAIN(TestHareketStok)
#include "test_hareketstok.moc"
