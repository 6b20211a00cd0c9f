// The table encoder's dates, written from day counts, are the calendar's
// dates; days outside years 1 to 9999 are refused.

#include "remote/wire/wire.h"

#include "platform/error.h"

#include <QDate>
#include <QTest>

class TestWireYaz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tarihlerTakvimle()
    {
        const QDate sifir(1899, 12, 30);
        QList<double> gunler;
        // Year 1 to 9999, every 37th day, and each day around the leap years and epochs.
        const qint64 ilk = sifir.daysTo(QDate(1, 1, 1)), son = sifir.daysTo(QDate(9999, 12, 31));
        for (qint64 g = ilk; g <= son; g += 37)
            gunler << double(g);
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
            t.setReal(r, 1, gunler[r] + (r % 2 ? -0.75 : 0.25));
        }
        const QByteArray j = pel::wire::encodeTable(t);
        QByteArray beklenen = "\"G\":[";
        for (int r = 0; r < gunler.size(); ++r) {
            const double g = gunler[r];
            QDate d = sifir.addDays(qint64(std::trunc(g)));
            if (std::llround(std::fabs(g - std::trunc(g)) * 86400000.0) >= 86400000)
                d = d.addDays(1);
            beklenen += (r ? ",\"" : "\"") + d.toString(u"yyyy-MM-dd").toLatin1() + '"';
        }
        beklenen += ']';
        QVERIFY(j.contains(beklenen));
        // Times of negative day counts run forward from midnight.
        QVERIFY(j.contains("\"Z\":[\"0001-01-02T18:00:00.000\","));
    }

    void yilDisiReddedilir_data()
    {
        QTest::addColumn<double>("gun");
        const QDate sifir(1899, 12, 30);
        QTest::newRow("9999 sonrası") << double(sifir.daysTo(QDate(10000, 1, 1)));
        QTest::newRow("1 öncesi") << double(sifir.daysTo(QDate(1, 1, 1)) - 1);
    }

    void yilDisiReddedilir()
    {
        QFETCH(double, gun);
        pel::TableData t({pel::FieldDef{u"G"_qs, pel::FieldType::Date}});
        t.appendRows(1);
        t.setReal(0, 0, gun);
        QVERIFY_THROWS_EXCEPTION(pel::Error, pel::wire::encodeTable(t));
    }
};

QTEST_GUILESS_MAIN(TestWireYaz)
#include "test_wire_yaz.moc"
