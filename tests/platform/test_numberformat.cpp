/*
 * Data-driven tests for number formatting, parsing of typed amounts, rounding and grid column
 * widths. formatFloat is checked against a Turkish and a US English locale with the same pattern.
 * readAmount is checked against Turkish and C locales, with an optional display pattern.
 * weightedWidths and fitWidths are checked against worked width tables. Each _data slot supplies
 * the rows that the slot of the same name without the suffix fetches and compares.
 */
#include "platform/amounttext.h"
#include "platform/columnwidths.h"
#include "platform/numberformat.h"

#include <QTest>

// Registers the vector type so QTest can carry it as a column of test data.
Q_DECLARE_METATYPE(std::vector<pel::ColumnNeed>)

using namespace pel;

class TestNumberFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void patterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("turkish");
        QTest::addColumn<QString>("english");
        const QString amount = QStringLiteral("#,###,##0.00");
        QTest::newRow("grouped") << 1234567.5 << amount << "1.234.567,50" << "1,234,567.50";
        QTest::newRow("small") << 0.5 << amount << "0,50" << "0.50";
        QTest::newRow("zero") << 0.0 << amount << "0,00" << "0.00";
        QTest::newRow("negative") << -1234.567 << amount << "-1.234,57" << "-1,234.57";
        // Halves are rounded away from zero, so 2.345 gives 2.35 even though its double lies just
        // below 2.345.
        QTest::newRow("half up") << 2.345 << amount << "2,35" << "2.35";
        // Rounding up to 1000.00 carries into a new digit, which also brings in a group separator.
        QTest::newRow("carry") << 999.995 << amount << "1.000,00" << "1,000.00";
        // With no 0 before the decimal point, the integer part is dropped when it is zero.
        QTest::newRow("no leading zero") << 0.5 << "#,###,##.00" << ",50" << ".50";
        // The value rounds to zero and is shown without a minus sign.
        QTest::newRow("negative rounds to zero") << -0.001 << amount << "0,00" << "0.00";
        // Sections split by ";" give the positive and the negative form, and the suffix is copied
        // as written.
        QTest::newRow("TL suffix") << 1500.0 << ",0.00 TL;-,0.00 TL" << "1.500,00 TL"
                                   << "1,500.00 TL";
        QTest::newRow("TL negative section") << -1500.0 << ",0.00 TL;-,0.00 TL" << "-1.500,00 TL"
                                             << "-1,500.00 TL";
        QTest::newRow("optional decimals") << 5.0 << "0.##" << "5" << "5";
        QTest::newRow("optional decimals used") << 5.25 << "0.##" << "5,25" << "5.25";
        QTest::newRow("quoted literal") << 3.0 << "0 'adet'" << "3 adet" << "3 adet";
        // A third section is used for zero, and quoted text is printed without its quotes.
        QTest::newRow("zero section") << 0.0 << "0.00;-0.00;'yok'" << "yok" << "yok";
    }
    void patterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, turkish);
        QFETCH(QString, english);
        QCOMPARE(formatFloat(value, pattern, QLocale(QLocale::Turkish, QLocale::Turkey)), turkish);
        QCOMPARE(formatFloat(value, pattern, QLocale(QLocale::English, QLocale::UnitedStates)),
                 english);
    }

    // Typed amounts under Turkish ("tr") and C settings: "," and "." both
    // decimal where the text is unambiguous, everything else refused.
    void readsTypedAmounts_data()
    {
        QTest::addColumn<QString>("yerel");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("desen");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("deger");
        // Adds one row. The pattern comes last so that most rows can leave it out.
        const auto satir = [](const char* ad, const char* yerel, const char* metin, bool ok, double deger,
                              const char* desen = "") {
            QTest::newRow(ad) << yerel << QString::fromUtf8(metin) << desen << ok << deger;
        };
        satir("tr comma", "tr", "12,5", true, 12.5);
        satir("tr point", "tr", "12.5", true, 12.5);
        satir("C comma", "C", "12,5", true, 12.5);
        satir("C point", "C", "12.5", true, 12.5);
        satir("tr grouped", "tr", "1.234,56", true, 1234.56);
        satir("tr English grouping", "tr", "1,234.56", true, 1234.56);
        satir("C grouped", "C", "1,234.56", true, 1234.56);
        // A single separator followed by exactly three digits is read by the locale. In Turkish it
        // is a group sign, giving 1234, while under C the same text is the decimal 1.234.
        satir("tr three digits after its group sign", "tr", "1.234", true, 1234);
        satir("C three digits after its decimal sign", "C", "1.234", true, 1.234);
        satir("tr three digits after its decimal sign", "tr", "1,234", true, 1.234);
        // A leading 0 before the separator rules out grouping, so the text is read as a decimal.
        satir("leading zero is never a group", "tr", "0.500", true, 0.5);
        satir("several groups", "tr", "1.234.567", true, 1234567);
        satir("decimal sign first", "tr", ",5", true, 0.5);
        satir("decimal sign last", "C", "12,", true, 12);
        satir("negative", "tr", "-12,5", true, -12.5);
        satir("blanks around", "C", "  7 ", true, 7);
        satir("empty", "tr", "", true, 0);
        // The suffix is accepted only because the pattern contains it. The last row shows the same
        // text refused when no pattern is given.
        satir("suffix of the pattern", "tr", "45,5 TL", true, 45.5, ",0.00 TL;-,0.00 TL");
        satir("negative section", "tr", "-45,5 TL", true, -45.5, ",0.00 TL;-,0.00 TL");
        satir("letters", "tr", "12a", false, 0);
        satir("only letters", "C", "abc", false, 0);
        satir("two decimal signs", "tr", "1,2,3", false, 0);
        satir("bad groups", "tr", "1.23.4", false, 0);
        satir("group after decimal", "tr", "1,234.5.6", false, 0);
        // A group before the decimal sign must have three digits.
        satir("short group before decimal", "C", "1,23.5", false, 0);
        satir("blank inside", "tr", "1 2", false, 0);
        satir("sign alone", "tr", "-", false, 0);
        satir("two signs", "tr", "--5", false, 0);
        satir("suffix without the pattern", "tr", "45,5 TL", false, 0);
    }
    void readsTypedAmounts()
    {
        QFETCH(QString, yerel);
        QFETCH(QString, metin);
        QFETCH(QString, desen);
        QFETCH(bool, ok);
        QFETCH(double, deger);
        const QLocale l = yerel == u"tr" ? QLocale(QLocale::Turkish, QLocale::Turkey) : QLocale::c();
        const AmountReading r = readAmount(metin, l, desen);
        QCOMPARE(r.ok, ok);
        if (ok) {
            QCOMPARE(r.value, deger);
            QVERIFY(r.error.isEmpty());
        } else {
            // A refusal message starts with the trimmed text in double quotes. It then holds the
            // locale's own example amount or the other message the test allows.
            QVERIFY(r.error.startsWith(QStringLiteral("\"") + metin.trimmed() + QStringLiteral("\"")));
            QVERIFY(r.error.contains(yerel == u"tr" ? QStringLiteral("1.234,56") : QStringLiteral("1,234.56")) ||
                    r.error.contains(QStringLiteral("çok büyük")));
        }
    }

    void roundHalfAwayFromZero()
    {
        QCOMPARE(roundHalfAway(2.345, 2), 2.35);
        QCOMPARE(roundHalfAway(-2.345, 2), -2.35);
        // 1.005 must give 1.01 even though its double lies just below 1.005.
        QCOMPARE(roundHalfAway(1.005, 2), 1.01);
        QCOMPARE(roundHalfAway(0.004, 2), 0.0);
    }

    void weightedWidths()
    {
        // Each width is the weight times a unit of (930 - 30) / 6 = 150.
        QCOMPARE(pel::weightedWidths({1, 2, 3}, 930), (std::vector<int>{150, 300, 450}));
        // unit is the whole part: (1000 - 30) / 6 = 161
        QCOMPARE(pel::weightedWidths({1, 2, 3}, 1000), (std::vector<int>{161, 322, 483}));
        // All-zero weights give no widths at all.
        QVERIFY(pel::weightedWidths({0, 0}, 930).empty());
        // When 10 - 30 leaves nothing to share, the width is 0, not negative.
        QCOMPARE(pel::weightedWidths({1}, 10), (std::vector<int>{0}));
        QVERIFY(screenIsNarrow(1152));
        // 1152 is the widest screen that still counts as narrow.
        QVERIFY(!screenIsNarrow(1153));
    }

    void fitWidths_data()
    {
        // needs as {wanted, share, whole, caption, fixed}
        QTest::addColumn<std::vector<pel::ColumnNeed>>("needs");
        QTest::addColumn<int>("available");
        QTest::addColumn<std::vector<int>>("widths");
        QTest::newRow("shares that fit stay")
            << std::vector<pel::ColumnNeed>{{150, 1, 40, 50, 0}, {300, 2, 40, 50, 0}, {450, 3, 40, 50, 0}}
            << 910 << std::vector<int>{150, 300, 450};
        QTest::newRow("an amount wider than its share keeps its width, the rest is shared")
            << std::vector<pel::ColumnNeed>{{100, 1, 130, 50, 0}, {200, 2, 40, 50, 0}, {300, 3, 40, 50, 0}}
            << 600 << std::vector<int>{130, 188, 282};
        QTest::newRow("fixed widths first, the rest shared by weight")
            << std::vector<pel::ColumnNeed>{{200, 2, 60, 50, 80}, {300, 3, 40, 50, 0}, {200, 2, 60, 50, 150}, {100, 1, 40, 50, 0}}
            << 600 << std::vector<int>{80, 277, 150, 93};
        QTest::newRow("a fixed width never cuts a code")
            << std::vector<pel::ColumnNeed>{{80, 2, 95, 50, 80}, {100, 1, 40, 50, 0}}
            << 400 << std::vector<int>{95, 100};
        QTest::newRow("captions that cannot all fit: values whole, the narrowest captions whole")
            << std::vector<pel::ColumnNeed>{{50, 1, 60, 90, 0}, {50, 1, 60, 70, 0}, {50, 1, 60, 80, 0}}
            << 215 << std::vector<int>{65, 70, 80};
        QTest::newRow("values that cannot fit stay whole and the grid scrolls")
            << std::vector<pel::ColumnNeed>{{50, 1, 120, 90, 0}, {50, 1, 120, 70, 0}, {50, 2, 60, 80, 100}}
            << 300 << std::vector<int>{120, 120, 100};
    }
    void fitWidths()
    {
        QFETCH(std::vector<pel::ColumnNeed>, needs);
        QFETCH(int, available);
        QFETCH(std::vector<int>, widths);
        QCOMPARE(pel::fitWidths(needs, available), widths);
    }
};

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "test_numberformat.moc"
