// The table encoder's dates, written from day counts, are the calendar's
// dates; days outside years 1 to 9999 are refused. Numbers, flags, nulls and
// texts are written exactly, also when the answer outgrows its first buffer.

#include "remote/wire/wire.h"

#include "platform/error.h"

#include <QDate>
#include <QTest>

#include <limits>

// Each test builds a pel::TableData, encodes it with pel::wire::encodeTable and looks for whole
// column arrays in the bytes, with the expected arrays built here independently of the encoder.
class TestWireYaz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tarihlerTakvimle()
    {
        // Day counts are offsets from this date, as the expected list is built with sifir.addDays:
        // count 0 is 1899-12-30 and count 1 is 1899-12-31.
        const QDate sifir(1899, 12, 30);
        QList<double> gunler;
        // Year 1 to 9999, every 37th day, and each day around the leap years and epochs.
        const qint64 ilk = sifir.daysTo(QDate(1, 1, 1)), son = sifir.daysTo(QDate(9999, 12, 31));
        // A step of 37 days crosses every month and year of the range while keeping the table to a
        // few tens of thousands of rows.
        for (qint64 g = ilk; g <= son; g += 37)
            gunler << double(g);
        // Each listed date and the three days after it go in, so 1900-02-27 gives 27 and 28
        // February and 1 and 2 March, while 2000-02-27 reaches 29 February; 9999-12-27 ends at
        // 9999-12-30, still inside the range.
        for (const QDate& d : {QDate(1900, 2, 27), QDate(2000, 2, 27), QDate(2024, 2, 27), QDate(1970, 1, 1),
                               QDate(1600, 2, 27), QDate(1, 1, 1), QDate(9999, 12, 27)})
            for (int k = 0; k < 4; ++k)
                gunler << double(sifir.daysTo(d) + k);
        // Rounds up to the next day.
        gunler << double(son - 1) + 0.9999999999;
        pel::TableData t({pel::FieldDef{u"G"_qs, pel::FieldType::Date}, pel::FieldDef{u"Z"_qs, pel::FieldType::DateTime}});
        t.appendRows(int(gunler.size()));
        for (int r = 0; r < gunler.size(); ++r) {
            t.setReal(r, 0, gunler[r]);
            // Even rows add 0.25 and odd rows subtract 0.75. Row 0 is the first day of year 1 plus
            // 0.25: that negative count truncates toward zero to the next day, 0001-01-02, and its
            // fraction 0.75 of a day is 18:00, the value checked below.
            t.setReal(r, 1, gunler[r] + (r % 2 ? -0.75 : 0.25));
        }
        const QByteArray j = pel::wire::encodeTable(t);
        QByteArray beklenen = "\"G\":[";
        for (int r = 0; r < gunler.size(); ++r) {
            const double g = gunler[r];
            // The date part truncates toward zero, and a fraction that rounds to a full day in
            // milliseconds moves on one day. The last count, son - 1 + 0.9999999999, gives about
            // 86399999.99 ms, rounds to 86400000 and so becomes 9999-12-31.
            QDate d = sifir.addDays(qint64(std::trunc(g)));
            if (std::llround(std::fabs(g - std::trunc(g)) * 86400000.0) >= 86400000)
                d = d.addDays(1);
            beklenen += (r ? ",\"" : "\"") + d.toString(u"yyyy-MM-dd").toLatin1() + '"';
        }
        beklenen += ']';
        // The bytes also hold the header and the Z column, so only this slice is matched.
        QVERIFY(j.contains(beklenen));
        // Times of negative day counts run forward from midnight.
        QVERIFY(j.contains("\"Z\":[\"0001-01-02T18:00:00.000\","));
    }

    void yilDisiReddedilir_data()
    {
        QTest::addColumn<double>("gun");
        const QDate sifir(1899, 12, 30);
        // 10000-01-01 is the first day past the range, and the second row is the day before
        // 0001-01-01; both must throw.
        QTest::newRow("9999 sonrası") << double(sifir.daysTo(QDate(10000, 1, 1)));
        QTest::newRow("1 öncesi") << double(sifir.daysTo(QDate(1, 1, 1)) - 1);
    }

    void yilDisiReddedilir()
    {
        QFETCH(double, gun);
        pel::TableData t({pel::FieldDef{u"G"_qs, pel::FieldType::Date}});
        t.appendRows(1);
        t.setReal(0, 0, gun);
        // Only a pel::Error passes; any other exception or none fails the row.
        QVERIFY_THROWS_EXCEPTION(pel::Error, pel::wire::encodeTable(t));
    }

    void degerlerAynen_data()
    {
        QTest::addColumn<int>("tur");
        QTest::addColumn<QVariantList>("degerler"); // an invalid QVariant is a null
        QTest::addColumn<QByteArray>("beklenen");
        using pel::FieldType;
        // The two qint64 extremes must come out as exact integers, and the invalid QVariant as
        // null.
        QTest::newRow("tamsayı") << int(FieldType::Int64)
                                 << QVariantList{0, -1, qlonglong(std::numeric_limits<qint64>::min()),
                                                 qlonglong(std::numeric_limits<qint64>::max()), QVariant()}
                                 << QByteArray("[0,-1,-9223372036854775808,9223372036854775807,null]");
        QTest::newRow("mantıksal") << int(FieldType::Boolean) << QVariantList{true, false, QVariant(), true}
                                   << QByteArray("[true,false,null,true]");
        // Whole numbers keep ".0", exponents carry a sign and at least two digits (1e-7 is
        // "1.0e-07"), and 0.1 is written in its shortest form.
        QTest::newRow("ondalık") << int(FieldType::Double)
                                 << QVariantList{5.0, -0.5, 1e300, -2.5e-300, 1e-7, 1234567.125, 0.1, QVariant()}
                                 << QByteArray("[5.0,-0.5,1.0e+300,-2.5e-300,1.0e-07,1234567.125,0.1,null]");
        QTest::newRow("metin") << int(FieldType::WideString)
                               << QVariantList{QString(), QStringLiteral("a\"b\\c"), QStringLiteral("\n\t\x01"),
                                               QStringLiteral("ÇĞİÖŞÜ €"), QStringLiteral("x😀y"), QVariant()}
                               << QByteArray("[\"\",\"a\\\"b\\\\c\",\"\\n\\t\\u0001\",\"\xc3\x87\xc4\x9e\xc4\xb0\xc3\x96\xc5\x9e\xc3\x9c \xe2\x82\xac\",\"x\xf0\x9f\x98\x80y\",null]");
    }

    void degerlerAynen()
    {
        QFETCH(int, tur);
        QFETCH(QVariantList, degerler);
        QFETCH(QByteArray, beklenen);
        // The type comes through the data table as an int and is cast back here.
        pel::TableData t({pel::FieldDef{u"D"_qs, pel::FieldType(tur)}});
        t.appendRows(int(degerler.size()));
        // Rows whose QVariant is invalid are never set, which is how nulls get into the column.
        for (int r = 0; r < degerler.size(); ++r)
            if (degerler[r].isValid())
                t.setValue(r, 0, degerler[r]);
        const QByteArray j = pel::wire::encodeTable(t);
        // D is the only and last column, so its array is followed by the closing brace. On failure
        // the whole output is printed.
        QVERIFY2(j.endsWith(",\"D\":" + beklenen + '}'), j.constData());
    }

    // Many rows with long texts: the buffer grows past its estimate, and the
    // later columns are written on a second thread, in their order.
    void buyukTabloAynen()
    {
        // Four columns of different types, so the columns after the first are written on the
        // second thread.
        pel::TableData t({pel::FieldDef{u"S"_qs, pel::FieldType::Double}, pel::FieldDef{u"M"_qs, pel::FieldType::WideString},
                          pel::FieldDef{u"G"_qs, pel::FieldType::Date}, pel::FieldDef{u"N"_qs, pel::FieldType::Int32}});
        const int n = 40000;
        t.appendRows(n);
        QByteArray beklenenM = ",\"M\":[", beklenenS = ",\"S\":[", beklenenG = ",\"G\":[", beklenenN = ",\"N\":[";
        for (int r = 0; r < n; ++r) {
            // Row r holds r % 50 + 1 copies of one letter, then ğ and a quote; every 7th row adds
            // 300 newlines. For example, row 7 holds eight h's, ğ, a quote and 300 newlines, so
            // each such text grows sixfold once escaped.
            const QString m = QString(r % 50 + 1, QChar(u'a' + r % 26)) + QStringLiteral("ğ\"") +
                              QString(r % 7 == 0 ? 300 : 0, u'\n');
            t.setReal(r, 0, r + 0.25);
            t.setText(r, 1, m);
            // Day counts 45000, 45001 and 45002 repeat; the expected dates below are 2023-03-15 to
            // 2023-03-17.
            t.setReal(r, 2, 45000 + r % 3);
            // Every fifth row, starting at row 0, leaves N unset and expects null.
            if (r % 5)
                t.setInt(r, 3, r);
            QByteArray e = m.toUtf8();
            // Only the quote and the newline need escaping in these texts.
            e.replace("\"", "\\\"").replace("\n", "\\n");
            beklenenM += (r ? ",\"" : "\"") + e + '"';
            // r + 0.25 is exact in binary, so row 3 is written as "3.25".
            beklenenS += (r ? "," : "") + QByteArray::number(r) + ".25";
            beklenenG += (r ? "," : "") + QByteArray(r % 3 == 0 ? "\"2023-03-15\"" : r % 3 == 1 ? "\"2023-03-16\"" : "\"2023-03-17\"");
            beklenenN += (r ? "," : "") + (r % 5 ? QByteArray::number(r) : QByteArray("null"));
        }
        const QByteArray j = pel::wire::encodeTable(t);
        // The columns must follow in declared order, S, M, G, N, with no stray bytes between them.
        QVERIFY(j.endsWith(beklenenS + ']' + beklenenM + ']' + beklenenG + ']' + beklenenN + "]}"));
        QVERIFY(j.startsWith("{\"table\":[[\"S\","));
        // A value that cannot be written fails the whole table, on either
        // thread: an amount in the first column, a date in a later one.
        pel::TableData u = t;
        // A NaN in the last row of the first column must fail the whole encoding.
        u.setReal(n - 1, 0, std::numeric_limits<double>::quiet_NaN());
        QVERIFY_THROWS_EXCEPTION(pel::Error, pel::wire::encodeTable(u));
        pel::TableData v = t;
        // Day count 1e7 lies far beyond year 9999 and sits in G, a later column.
        v.setReal(n - 1, 2, 1e7);
        QVERIFY_THROWS_EXCEPTION(pel::Error, pel::wire::encodeTable(v));
    }

    void sonsuzReddedilir()
    {
        pel::TableData t({pel::FieldDef{u"S"_qs, pel::FieldType::Double}});
        t.appendRows(2);
        t.setReal(0, 0, 1.0);
        // Infinity is refused even after a valid row.
        t.setReal(1, 0, std::numeric_limits<double>::infinity());
        QVERIFY_THROWS_EXCEPTION(pel::Error, pel::wire::encodeTable(t));
    }
};

// No widgets are needed, so no GUI application is created.
QTEST_GUILESS_MAIN(TestWireYaz)
#include "test_wire_yaz.moc"
