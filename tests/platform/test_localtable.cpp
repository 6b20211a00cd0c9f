/*
 * Unit tests for LocalTable, a row-and-column table with a current-row cursor, and for TableData,
 * the column-wise storage it is built on. Each test builds a schema from a FieldDef list, writes
 * cells by row and column index, and reads them back as a QVariant or through typed accessors.
 * Together they cover cursor walking and lookup, the open state, batched change signals, numeric
 * display formats, ordering with nulls, memory per cell, column-by-column bulk appends and the
 * day-count form of dates.
 */
#include "platform/datetime.h"
#include "platform/localtable.h"

#include <QSignalSpy>
#include <QTest>

using namespace pel;

namespace {
// Six columns, one of each kind the tests use. Other tests use the column indexes 0 to 5 in this
// order, and only ADI is given a size argument.
QList<FieldDef> stockFields()
{
    return {{QStringLiteral("STOK_STOKNO"), FieldType::Int32},
            {QStringLiteral("ADI"), FieldType::WideString, 100},
            {QStringLiteral("FIYAT"), FieldType::Double},
            {QStringLiteral("KDV"), FieldType::Currency},
            {QStringLiteral("YENI"), FieldType::Boolean},
            {QStringLiteral("TARIH"), FieldType::Date}};
}

// Writes STOK_STOKNO as 100 + i, ADI as "PARÇA i" and FIYAT as 10.5 * i, and leaves the other
// three columns null. The writes sit between disableControls and enableControls so that views get
// one reset instead of a signal per row.
void fill(LocalTable& t, int rows)
{
    t.setFields(stockFields());
    t.disableControls();
    for (int i = 0; i < rows; ++i) {
        const int r = t.appendRow();
        t.setValue(r, 0, 100 + i);
        t.setValue(r, 1, QStringLiteral("PARÇA %1").arg(i));
        t.setValue(r, 2, 10.5 * i);
    }
    t.enableControls();
}
} // namespace

class TestLocalTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedValuesRoundTrip()
    {
        LocalTable t;
        t.setFields(stockFields());
        const int r = t.appendRow();
        t.setValue(r, 0, 101);
        t.setValue(r, 1, QStringLiteral("YAĞ FİLTRESİ"));
        t.setValue(r, 2, 450.5);
        // KDV is a Currency column, so an int written to it reads back as the double 18.0.
        t.setValue(r, 3, 18);
        t.setValue(r, 4, true);
        t.setValue(r, 5, QDate(2026, 12, 11));
        // The Int32 column returns a QVariant that holds a plain int, not a wider integer type.
        QCOMPARE(t.value(r, 0).typeId(), int(QMetaType::Int));
        QCOMPARE(t.value(r, 0).toInt(), 101);
        QCOMPARE(t.value(r, 1).toString(), QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(t.value(r, 2).toDouble(), 450.5);
        QCOMPARE(t.value(r, 3).toDouble(), 18.0);
        QCOMPARE(t.value(r, 4).toBool(), true);
        QCOMPARE(t.value(r, 5).toDate(), QDate(2026, 12, 11));
        // a fresh row is null in every column
        const int r2 = t.appendRow();
        for (int c = 0; c < t.fieldCount(); ++c) {
            QVERIFY(t.isNull(r2, c));
            // A null cell reads as an invalid QVariant, so a caller can tell it apart from zero or
            // an empty string.
            QVERIFY(!t.value(r2, c).isValid());
        }
    }

    void textOverwriteKeepsOtherRows()
    {
        LocalTable t;
        t.setFields(stockFields());
        t.appendRows(3);
        for (int r = 0; r < 3; ++r)
            t.setValue(r, 1, QStringLiteral("SATIR %1").arg(r));
        t.setValue(1, 1, QStringLiteral("X"));                       // shorter, in place
        t.setValue(2, 1, QStringLiteral("ÇOK DAHA UZUN BİR METİN")); // longer, appended
        QCOMPARE(t.value(0, 1).toString(), QStringLiteral("SATIR 0"));
        QCOMPARE(t.value(1, 1).toString(), QStringLiteral("X"));
        QCOMPARE(t.value(2, 1).toString(), QStringLiteral("ÇOK DAHA UZUN BİR METİN"));
        // many rewrites compact the arena and keep every value
        for (int i = 0; i < 20000; ++i)
            t.setValue(i % 3, 1, QStringLiteral("DEĞER %1 ").repeated(3).arg(i));
        // The last writes were i = 19999 to row 1 and i = 19998 to row 0, so both rows must still
        // hold those final values after all the rewrites.
        QCOMPARE(t.value(19999 % 3, 1).toString(), QStringLiteral("DEĞER 19999 ").repeated(3));
        QCOMPARE(t.value(19998 % 3, 1).toString(), QStringLiteral("DEĞER 19998 ").repeated(3));
    }

    void walkingFirstNextEnd()
    {
        LocalTable t;
        fill(t, 3);
        t.first();
        QCOMPARE(t.currentRow(), 0);
        QVERIFY(!t.atEnd());
        t.next();
        t.next();
        QCOMPARE(t.currentRow(), 2);
        QVERIFY(!t.atEnd());
        // Stepping past the last row sets atEnd without moving the cursor off that row.
        t.next();
        QVERIFY(t.atEnd());
        QCOMPARE(t.currentRow(), 2); // stays on the last row
        t.emptyTable();
        t.first();
        QVERIFY(t.atEnd());
        // On an empty table, first() leaves no current row, which is reported as -1, and atEnd is
        // already true.
        QCOMPARE(t.currentRow(), -1);
    }

    void locateByKeyColumn()
    {
        LocalTable t;
        fill(t, 5);
        // fill stores 100 + i, so key 103 is on row 3 and locate moves the cursor there.
        QVERIFY(t.locate(u"STOK_STOKNO", 103));
        QCOMPARE(t.currentRow(), 3);
        QVERIFY(t.locate(u"STOK_STOKNO", QStringLiteral("101"))); // numeric text agrees
        QCOMPARE(t.currentRow(), 1);
        QVERIFY(t.locate(u"ADI", QStringLiteral("PARÇA 4")));
        QCOMPARE(t.currentRow(), 4);
        QVERIFY(!t.locate(u"STOK_STOKNO", 999));
        QCOMPARE(t.currentRow(), 4); // unchanged when not found
        QVERIFY(!t.locate(u"YOK", 1));
        // The failed lookups left the cursor on row 4, whose key is 104. fieldValue reads from the
        // current row.
        QCOMPARE(t.fieldValue(u"stok_stokno").toInt(), 104); // names ignore case
    }

    void openCloseAndReplace()
    {
        LocalTable t;
        QVERIFY(!t.isOpen());
        fill(t, 2);
        QVERIFY(t.isOpen());
        t.close();
        QVERIFY(!t.isOpen());
        // close drops the rows as well as the open state.
        QCOMPARE(t.rowCount(), 0);

        TableData d({{QStringLiteral("SIRANO"), FieldType::Int32},
                     {QStringLiteral("SEC"), FieldType::Int16}});
        d.appendRows(2);
        d.setInt(0, 0, 7);
        d.setInt(1, 0, 8);
        // replaceContent takes the whole TableData: the table adopts its two fields and its rows,
        // opens, and puts the cursor on row 0.
        t.replaceContent(std::move(d));
        QVERIFY(t.isOpen());
        QCOMPARE(t.fieldCount(), 2);
        QCOMPARE(t.field(1).name, QStringLiteral("SEC"));
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.currentRow(), 0);
        QCOMPARE(t.value(1, 0).toInt(), 8);
    }

    void viewsAreToldOnceWhileUpdatesAreOff()
    {
        LocalTable t;
        t.setFields(stockFields());
        QSignalSpy reset(&t, &LocalTable::contentReset);
        QSignalSpy appended(&t, &LocalTable::rowsAppended);
        QSignalSpy changed(&t, &LocalTable::valueChanged);
        t.disableControls();
        // Calls are counted as they nest, and only the outermost enableControls turns signals back
        // on.
        t.disableControls(); // nested
        for (int i = 0; i < 100; ++i)
            t.setValue(t.appendRow(), 0, i);
        t.enableControls();
        // The inner enableControls sends nothing.
        QCOMPARE(reset.count(), 0);
        t.enableControls();
        // The outer call sends a single contentReset for all 100 appends and writes. None of the
        // per-row signals are sent for that work.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(appended.count(), 0);
        QCOMPARE(changed.count(), 0);
        // with updates on, each change is told as it happens
        t.setValue(0, 0, 5);
        QCOMPARE(changed.count(), 1);
        t.appendRow();
        QCOMPARE(appended.count(), 1);
    }

    void displayFormatAppliesToNumbersOnly()
    {
        QLocale tr(QLocale::Turkish, QLocale::Turkey);
        LocalTable t;
        t.setFields(stockFields());
        const int r = t.appendRow();
        t.setValue(r, 1, QStringLiteral("1234567.5"));
        t.setValue(r, 2, 1234567.5);
        t.setDisplayFormat(1, QStringLiteral("#,###,##0.00"));
        t.setDisplayFormat(2, QStringLiteral("#,###,##0.00"));
        // Turkish groups with "." and uses "," as the decimal sign. The pattern's two decimals pad
        // .5 to ,50.
        QCOMPARE(t.displayText(r, 2, tr), QStringLiteral("1.234.567,50"));
        // ADI is a text column, so its format is ignored and the string is shown as stored.
        QCOMPARE(t.displayText(r, 1, tr), QStringLiteral("1234567.5"));
        QCOMPARE(t.displayText(r, 3, tr), QString()); // null
    }

    void compareOrdersNullsFirstAndTextIgnoringCase()
    {
        TableData d({{QStringLiteral("A"), FieldType::WideString},
                     {QStringLiteral("B"), FieldType::Double}});
        d.appendRows(3);
        d.setText(0, 0, u"balata");
        d.setText(1, 0, u"BALATA");
        d.setReal(0, 1, 2.5);
        d.setReal(1, 1, -1.0);
        // The arguments are two rows and a column. "balata" and "BALATA" compare equal because
        // text comparison ignores case.
        QCOMPARE(d.compare(0, 1, 0), 0);
        QVERIFY(d.compare(2, 0, 0) < 0); // null first
        // In column B, row 1 holds -1.0 and row 0 holds 2.5.
        QVERIFY(d.compare(1, 0, 1) < 0);
    }

    void holdsALargeTableInFlatStorage()
    {
        // 100,000 x 40 with a mix of kinds: storage is per column, not per cell.
        QList<FieldDef> fields;
        // c % 3 picks the kind: 0 is text, 1 is Double and 2 is Int32. So columns 0, 3, ..., 39
        // are the 14 text columns.
        for (int c = 0; c < 40; ++c)
            fields.append({QStringLiteral("F%1").arg(c),
                           c % 3 == 0 ? FieldType::WideString
                                      : (c % 3 == 1 ? FieldType::Double : FieldType::Int32)});
        TableData d(fields);
        d.reserve(100000);
        d.appendRows(100000);
        for (int c = 0; c < 40; ++c)
            for (int r = 0; r < 100000; ++r) {
                if (c % 3 == 0)
                    d.setText(r, c, u"FREN BALATASI");
                else if (c % 3 == 1)
                    d.setReal(r, c, r * 0.5);
                else
                    d.setInt(r, c, r);
            }
        QCOMPARE(d.rowCount(), 100000);
        QCOMPARE(d.textAt(99999, 39).toString(), QStringLiteral("FREN BALATASI"));
        // Column 1 is Double and row r holds r * 0.5, so row 50000 holds 25000.
        QCOMPARE(d.realAt(50000, 1), 25000.0);
        // What the values need: UTF-16 text plus 8-9 bytes a cell. The storage
        // stays within twice that (vector and arena growth), far below a
        // per-cell object.
        const size_t textCols = 14, cells = size_t(100000) * 40;
        // The 13 characters of "FREN BALATASI", at 2 bytes each, in 14 columns of 100,000 rows
        // come to 36,400,000 bytes. The 4,000,000 cells at 9 bytes add 36,000,000, for a payload
        // of 72,400,000.
        const size_t payload = textCols * 100000 * 13 * 2 + cells * 9;
        qInfo("storage %zu bytes for %zu bytes of values", d.memoryUsed(), payload);
        QVERIFY(d.memoryUsed() < 2 * payload);
    }

    void bulkAppendColumnByColumn()
    {
        using pel::FieldType;
        pel::TableData t({pel::FieldDef{u"AD"_qs, FieldType::WideString},
                          pel::FieldDef{u"NO"_qs, FieldType::Int32},
                          pel::FieldDef{u"FIYAT"_qs, FieldType::Double}});
        t.appendRows(1);
        t.setText(0, 0, u"önce");
        // UTF-8 as it comes: Turkish, beyond the BMP, a broken byte.
        t.appendTextUtf8(0, QByteArrayView("\xc5\x9e" "EK\xc4\xb0" "L"));
        t.appendNull(0);
        t.appendTextUtf8(0, QByteArrayView("\xf0\x9f\x98\x80" "a\xff"));
        t.appendText(0, u"son");
        // Values pushed into these vectors, each with its own null flag, are pending rows of that
        // column until commitAppended.
        pel::TableData::ColumnVectors no = t.columnVectors(1);
        for (qint64 v : {7, 8, 9, 10}) {
            no.ints.push_back(v);
            no.nulls.push_back(v == 8);
        }
        // A column short of values: nothing is added.
        pel::TableData::ColumnVectors fiyat = t.columnVectors(2);
        fiyat.reals.insert(fiyat.reals.end(), {1.5, 2.5, 3.5});
        fiyat.nulls.insert(fiyat.nulls.end(), {0, 0, 0});
        // Columns 0 and 1 hold four pending values but FIYAT holds only three, so a commit of 4
        // fails and the table stays at one row.
        QVERIFY(!t.commitAppended(4));
        QCOMPARE(t.rowCount(), 1);
        // The failed commit also discards the pending values: the Int32 column is back to one row,
        // and the pending "son" never shows up.
        QCOMPARE(t.columnVectors(1).ints.size(), size_t(1));
        QCOMPARE(t.textAt(0, 0), u"önce");

        t.appendTextUtf8(0, QByteArrayView("\xc5\x9e" "EK\xc4\xb0" "L"));
        t.appendNull(0);
        t.appendTextUtf8(0, QByteArrayView("\xf0\x9f\x98\x80" "a\xff"));
        for (qint64 v : {7, 8, 9}) {
            no.ints.push_back(v);
            no.nulls.push_back(v == 8);
        }
        fiyat.reals.insert(fiyat.reals.end(), {1.5, 2.5, 3.5});
        fiyat.nulls.insert(fiyat.nulls.end(), {0, 0, 1});
        // Every column now holds three pending values, so the commit succeeds and adds rows 1 to
        // 3.
        QVERIFY(t.commitAppended(3));
        QCOMPARE(t.rowCount(), 4);
        QCOMPARE(t.textAt(1, 0), u"ŞEKİL");
        QVERIFY(t.isNull(2, 0));
        QCOMPARE(t.textAt(3, 0), u"😀a\uFFFD");
        QCOMPARE(t.value(1, 1).toInt(), 7);
        // The null flag was set for v == 8, the second appended value, which lands on row 2.
        QVERIFY(t.isNull(2, 1));
        QCOMPARE(t.realAt(2, 2), 2.5);
        // FIYAT's third null flag is 1, so row 3 is null even though 3.5 was pushed.
        QVERIFY(t.isNull(3, 2));
        // Later edits work on appended rows as on any other.
        t.setText(1, 0, u"yeni");
        QCOMPARE(t.textAt(1, 0), u"yeni");
        QCOMPARE(t.textAt(3, 0), u"😀a\uFFFD");
    }

    void dayCountDates()
    {
        // The first date is day zero. The second date, two days later, counts as 2.0, so the count
        // is in days from that zero point.
        QCOMPARE(toDayCount(QDate(1899, 12, 30)), 0.0);
        QCOMPARE(toDayCount(QDate(1900, 1, 1)), 2.0);
        const QDateTime noon(QDate(2026, 12, 11), QTime(12, 0));
        // The fraction of a day carries the time, so noon survives the round trip exactly.
        QCOMPARE(fromDayCount(toDayCount(noon)), noon);
        // A count far outside the range of dates gives an invalid QDateTime.
        QVERIFY(!fromDayCount(1e300).isValid());
    }
};

QTEST_GUILESS_MAIN(TestLocalTable)
#include "test_localtable.moc"
