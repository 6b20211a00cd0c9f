// "Raporlar" and "Tarih Seç" against the reference server in this process.

#include "documents/raporform.h"
#include "documents/tarihsec.h"
#include "platform/datetime.h"
#include "platform/grid/gridview.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "server/sunucudestek.h"

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestRaporForm : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    // Counts every dialog that reaches the modal hook; the unreachable-server test resets it to
    // zero just before the failing load, so only that load's dialogs are counted.
    int kutular = 0; // message boxes shown

    // Builds a report window whose connection points at the in-process server's port, signs in
    // with the identity's computer id, and shows it. The window keeps a pointer to bilgi, so the
    // caller's TSonucBilgisi must outlive the returned window.
    std::unique_ptr<Traporform> pencere(TSonucBilgisi& bilgi)
    {
        auto f = std::make_unique<Traporform>(nullptr);
        f->bag = std::make_unique<TBaglanti>();
        f->bag->SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bag->SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(*f->bag, bilgi.BILGISAYARID());
        f->sbilgi = &bilgi;
        f->show();
        return f;
    }
    // Runs a query directly on the server's store, bypassing the window, to get the expected
    // figure. Returns the first column of the first row, or -1 when the query yields no row.
    qint64 sayi(const QString& sql)
    {
        pelsrv::Sorgu s(server->magaza(), sql);
        s.calistir();
        return s.sonraki() ? s.tamsayi(0) : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        server = std::make_unique<test::TestSunucusu>();
        // The connection wait hook gets a lambda that ignores the requested duration, so retry
        // waits between attempts do not slow the tests down.
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
        // Every modal dialog is counted and answered with 1 straight away, so no test blocks
        // waiting for a click.
        pel::setModalHook([this](QDialog&) {
            ++kutular;
            return 1;
        });
    }
    void cleanupTestCase()
    {
        // Both hooks are emptied before the server goes, so no later modal or wait reaches a
        // lambda that captured this object.
        SetBaglantiBeklemeKancasi({});
        pel::setModalHook({});
        server.reset();
    }

    void datePickerOneDateOrRange()
    {
        Ttarihsec t(nullptr);
        QCOMPARE(t.windowTitle(), QStringLiteral("Tarih Seç"));
        QCOMPARE(t.Label1->text(), QStringLiteral("Tarih 1:"));
        QCOMPARE(t.Tarih1(), QDate::currentDate());
        QCOMPARE(t.Tarih2(), QDate::currentDate());
        // TekTarih puts the picker in single-date mode. After show() only the first picker is
        // visible, and the second picker and its label stay hidden.
        t.TekTarih();
        t.show();
        QVERIFY(!t.DateTimePicker1->isHidden());
        QVERIFY(t.DateTimePicker2->isHidden() && t.Label2->isHidden());
        // Escape closes the picker with result 2, the value the code treats as cancel. An accepted
        // dialog returns 1.
        QTest::keyClick(&t, Qt::Key_Escape);
        QCOMPARE(t.result(), 2);

        Ttarihsec r(nullptr);
        r.show();
        r.DateTimePicker1->setDate(QDate(2026, 3, 1));
        r.DateTimePicker2->setDate(QDate(2026, 2, 1)); // after the second: passed on as chosen
        QTest::mouseClick(r.Button1, Qt::LeftButton);
        QCOMPARE(r.result(), 1);
        QCOMPARE(r.Tarih1(), QDate(2026, 3, 1));
        QCOMPARE(r.Tarih2(), QDate(2026, 2, 1));
    }

    // "Göster" loads the active page only; the other keeps its rows.
    void showLoadsTheActivePageOnly()
    {
        auto c = server->istemci();
        TSonucBilgisi bilgi = test::kimlikAl(*c, QStringLiteral("DEMO-TEMSILCI2"));
        auto f = pencere(bilgi);
        QCOMPARE(f->windowTitle(), QStringLiteral("Raporlar"));
        QCOMPARE(f->PageControl1->activePage(), f->tabsiparis);
        QCOMPARE(f->tarih1->date(), QDate::currentDate());
        // The start moves one year back so the demo orders fall inside the range. tarih2 is left
        // at today.
        f->tarih1->setDate(QDate::currentDate().addDays(-365));
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        // The expected count uses a half-open range: from the start of the first day up to the
        // start of the day after today. An order placed today at 15:00 has a fractional day count
        // below t2, so it is counted.
        const double t1 = std::floor(pel::toDayCount(QDate::currentDate().addDays(-365)));
        const double t2 = std::floor(pel::toDayCount(QDate::currentDate())) + 1;
        const qint64 siparisler = sayi(QStringLiteral("SELECT COUNT(*) FROM siparisler WHERE tarih >= %1 AND tarih < %2")
                                           .arg(t1).arg(t2));
        QVERIFY(siparisler > 0);
        QCOMPARE(qint64(f->siparis.rowCount()), siparisler);
        QCOMPARE(f->stok.rowCount(), 0);
        // one collapsed group per representative: a group row and its footer each
        pel::GridModel* m = f->cxGrid1->model();
        QCOMPARE(qint64(m->groupCount()), sayi(QStringLiteral("SELECT COUNT(*) FROM saticilar")));
        for (int g = 0; g < m->groupCount(); ++g)
            QVERIFY(!m->group(g).expanded);
        QCOMPARE(f->cxGrid1->rowCount(), 2 * m->groupCount());
        // The TARIH column footer shows the row count, so it must equal the orders counted on the
        // server.
        QCOMPARE(f->cxGrid1->footerText(f->cxGrid1->columnIndex(u"TARIH")), QString::number(siparisler));

        // the stock page: its own report, the orders stay
        const quint64 surum = f->siparis.contentVersion();
        f->PageControl1->setActivePage(f->tabstok);
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        QVERIFY(f->stok.rowCount() > 0);
        QCOMPARE(f->siparis.contentVersion(), surum);
        QCOMPARE(qint64(f->siparis.rowCount()), siparisler);

        // an empty range on the orders page leaves the stock rows
        const int stoklar = f->stok.rowCount();
        const quint64 stokSurum = f->stok.contentVersion();
        f->PageControl1->setActivePage(f->tabsiparis);
        // A range 30 to 31 days in the future holds no orders. It tests that an empty result
        // clears only the active page.
        f->tarih1->setDate(QDate::currentDate().addDays(30));
        f->tarih2->setDate(QDate::currentDate().addDays(31));
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        QCOMPARE(f->siparis.rowCount(), 0);
        QCOMPARE(f->stok.rowCount(), stoklar);
        QCOMPARE(f->stok.contentVersion(), stokSurum);
    }

    void unreachableServerKeepsTheRows()
    {
        auto c = server->istemci();
        TSonucBilgisi bilgi = test::kimlikAl(*c, QStringLiteral("DEMO-TEMSILCI2"));
        auto f = pencere(bilgi);
        f->tarih1->setDate(QDate::currentDate().addDays(-365));
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        const int satirlar = f->siparis.rowCount();
        QVERIFY(satirlar > 0);
        // Nothing listens on port 1, so every connection attempt in the next load fails.
        f->bag->SetParam(u"Port", QStringLiteral("1"));
        kutular = 0;
        QTest::mouseClick(f->Button1, Qt::LeftButton);
        QCOMPARE(f->siparis.rowCount(), satirlar);
        // kutular was zeroed just before the click, so only the dialogs of this failing load are
        // counted.
        QCOMPARE(kutular, 11); // the attempts' own notices, no final message
    }
};

QTEST_MAIN(TestRaporForm)
#include "test_raporform.moc"
