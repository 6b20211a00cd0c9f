// The open-order balances window against the reference server in this
// process: loading, totals, footer details, delete, quantity and price
// changes; the two editors on their own.

#include "ordering/bakiyedegistir.h"
#include "ordering/bakiyesiparisler.h"
#include "ordering/fiyatdegistir.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/numberformat.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"
#include "server/sunucudestek.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Builds a two-column table of line amounts and discounts. A missing discount entry becomes 0
// through QList::value, so the indirim list may be shorter than tutar.
pel::TableData tutarlar(const QList<double>& tutar, const QList<double>& indirim)
{
    pel::TableData t;
    t.addField({QStringLiteral("TUTAR"), pel::FieldType::Double});
    t.addField({QStringLiteral("INDIRIMTUTAR"), pel::FieldType::Double});
    t.appendRows(int(tutar.size()));
    for (int r = 0; r < tutar.size(); ++r) {
        t.setValue(r, 0, tutar[r]);
        t.setValue(r, 1, indirim.value(r));
    }
    return t;
}
} // namespace

class TestBakiyeSiparisler : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    QStringList dialogs;
    // Answers dialogs that are neither a labelled message nor a QMessageBox. When unset, such
    // dialogs get 2, which the editors treat as cancel.
    std::function<int(QDialog&)> dialogHandler;
    // Answer to any prompt whose text contains "stiyor musunuz". That substring matches both the
    // delete and the change question; other labelled messages get mrOk.
    int soruCevabi = mrYes;

    // Opens a signed-in connection as the given device on the in-process server.
    std::unique_ptr<TBaglanti> baglanti(const QString& cihaz = QStringLiteral("DEMO-MUSTERI"))
    {
        auto b = std::make_unique<TBaglanti>();
        b->SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        b->SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(*b, cihaz);
        return b;
    }
    TSonucBilgisi kimlik(const QString& cihaz)
    {
        auto c = server->istemci();
        return test::kimlikAl(*c, cihaz);
    }
    // Reads the customer's balances on a separate connection, so the checks see the server's state
    // rather than the window's table. Returns a copy, or an empty table when the call returns
    // null.
    pel::TableData bakiyeler(qint32 carino)
    {
        auto b = baglanti();
        b->Open();
        TServerMethods1Client c(b->DBXConnection());
        const pel::TableData* t = c.BakiyelerVer2(carino);
        return t ? *t : pel::TableData();
    }
    // Linear search for the row with the given STOKHAR_NO; returns -1 when no row has it.
    static int satirBul(const pel::TableData& t, qint32 stokharNo)
    {
        for (int r = 0; r < t.rowCount(); ++r)
            if (t.value(r, t.fieldIndex(u"STOKHAR_NO")).toInt() == stokharNo)
                return r;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The Turkish locale makes numbers use a comma for decimals and a dot for thousands. The
        // expected strings below depend on that.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        server = std::make_unique<test::TestSunucusu>();
        // Labelled messages are checked first and recorded by their text. A QMessageBox is
        // recorded as "title: text" and answered 1. Any other dialog is recorded by class name and
        // passed to dialogHandler.
        pel::setModalHook([this](QDialog& d) {
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"))) {
                dialogs << l->text();
                return dialogs.last().contains(u"stiyor musunuz") ? soruCevabi : int(mrOk);
            }
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->windowTitle() + QStringLiteral(": ") + m->text();
                return 1;
            }
            dialogs << d.metaObject()->className();
            return dialogHandler ? dialogHandler(d) : 2;
        });
    }
    void cleanupTestCase()
    {
        pel::setModalHook({});
        server.reset();
    }
    void init()
    {
        dialogs.clear();
        dialogHandler = {};
        soruCevabi = mrYes;
    }

    // Each row lists Toplam, İndirim, Ara, Vergi and Genel. Take "net 100": 120 − 20 = 100, tax at
    // 18% is 18, and the total is 118. In "rounded after each row", each 0.125 becomes 0.13, so
    // the sum is 0.26, not 0.25; tax 0.0468 rounds to 0.05. The Genel format shows at least two
    // integer digits, as in "00,31" and "-02,95".
    void totals_data()
    {
        QTest::addColumn<QList<double>>("tutar");
        QTest::addColumn<QList<double>>("indirim");
        QTest::addColumn<QStringList>("beklenen"); // Toplam, İndirim, Ara, Vergi, Genel
        QTest::newRow("no lines") << QList<double>{} << QList<double>{}
                                  << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"};
        QTest::newRow("rounded after each row")
            << QList<double>{0.125, 0.125} << QList<double>{0, 0}
            << QStringList{"0,26", "0,00", "0,26", "0,05", "00,31"};
        QTest::newRow("net 100") << QList<double>{120} << QList<double>{20}
                                 << QStringList{"120,00", "20,00", "100,00", "18,00", "118,00"};
        QTest::newRow("net 0.05") << QList<double>{0.05} << QList<double>{0}
                                  << QStringList{"0,05", "0,00", "0,05", "0,01", "00,06"};
        QTest::newRow("thousands") << QList<double>{1000, 234.5} << QList<double>{0, 0}
                                   << QStringList{"1.234,50", "0,00", "1.234,50", "222,21", "1.456,71"};
        QTest::newRow("discount above the sum") << QList<double>{10} << QList<double>{12.5}
                                                << QStringList{"10,00", "12,50", "-2,50", "-0,45", "-02,95"};
    }
    void totals()
    {
        QFETCH(QList<double>, tutar);
        QFETCH(QList<double>, indirim);
        QFETCH(QStringList, beklenen);
        Tbakiyesiparisler f(nullptr);
        f.bakiyesepet.replaceContent(tutarlar(tutar, indirim));
        // ToplamlariYaz works from bakiyesepet alone, so no connection is needed here.
        f.ToplamlariYaz();
        const QStringList gosterilen{f.aratoplaml->text(), f.indiriml->text(), f.nettutarl->text(),
                                     f.vergil->text(), f.geneltoplaml->text()};
        QCOMPARE(gosterilen, beklenen);
    }

    void quantityEditorEnterNeedsAValueAboveZero()
    {
        Tbakiyedegistir d(nullptr);
        d.show();
        QCOMPARE(d.adet->value(), 1);
        d.adet->selectAll();
        // With the box emptied, Return must neither close the dialog nor change YeniBakiye, which
        // stays at the default of 1.
        QTest::keyClick(d.adet, Qt::Key_Backspace);
        QTest::keyClick(d.adet, Qt::Key_Return);
        QVERIFY(d.isVisible()); // an empty box does not close
        QCOMPARE(d.YeniBakiye(), 1);
        // Typing 0 into the box must not close the dialog either.
        QTest::keyClicks(d.adet, QStringLiteral("0"));
        QTest::keyClick(d.adet, Qt::Key_Return);
        QVERIFY(d.isVisible()); // nor does 0
        d.Button1->click(); // "Değiştir" closes whatever the box holds
        QCOMPARE(d.result(), 1);
        QCOMPARE(d.YeniBakiye(), 0);

        Tbakiyedegistir e(nullptr);
        e.show();
        e.adet->selectAll();
        QTest::keyClicks(e.adet, QStringLiteral("12"));
        QTest::keyClick(e.adet, Qt::Key_Return);
        QVERIFY(!e.isVisible());
        QCOMPARE(e.result(), 1);
        QCOMPARE(e.YeniBakiye(), 12);
    }

    // The net price is the price reduced by the rate, and the second label adds 18% tax. For "rate
    // 25": 80 × 0.75 = 60, then 60 × 1.18 = 70.80. For "decimals": 1234.5 × 0.9 = 1111.05, and
    // 1111.05 × 1.18 = 1311.039, shown as 1.311,04. A rate above 100 counts as 100, and an
    // unreadable price counts as zero.
    void priceEditorNetPrice_data()
    {
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("oran");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("kdvli");
        QTest::newRow("rate 0") << "100" << "0" << "100,00" << "118,00";
        QTest::newRow("rate 100") << "100" << "100" << "00,00" << "00,00";
        QTest::newRow("rate 25") << "80" << "25" << "60,00" << "70,80";
        QTest::newRow("decimals") << "1234,5" << "10" << "1.111,05" << "1.311,04";
        QTest::newRow("rate above 100 is 100") << "50" << "150" << "00,00" << "00,00";
        QTest::newRow("unreadable price") << "abc" << "10" << "00,00" << "00,00";
    }
    void priceEditorNetPrice()
    {
        QFETCH(QString, fiyat);
        QFETCH(QString, oran);
        QFETCH(QString, net);
        QFETCH(QString, kdvli);
        Tfiyatdegistir d(nullptr);
        d.show();
        // Before any input both labels hold the caption text rather than a number.
        QCOMPARE(d.LBLNET->text(), QStringLiteral("Net Fiyat:"));
        QCOMPARE(d.LABELKDV->text(), QStringLiteral("Net Fiyat:"));
        d._fiyat->selectAll();
        QTest::keyClicks(d._fiyat, fiyat);
        // Moving focus to the rate field before typing matches how a user fills the form. The
        // labels are checked only after both fields hold values.
        d._iskonto->setFocus();
        d._iskonto->selectAll();
        QTest::keyClicks(d._iskonto, oran);
        QCOMPARE(d.LBLNET->text(), net);
        QCOMPARE(d.LABELKDV->text(), kdvli);
    }

    void loadsTotalsAndFooterOfTheFocusedLine()
    {
        TSonucBilgisi k = kimlik(QStringLiteral("DEMO-MUSTERI"));
        auto b = baglanti();
        Tbakiyesiparisler f(nullptr);
        f.bagim = b.get();
        f.bilgi = &k;
        f.KullaniciTipiUygula(k.MusteriTipi());
        f.BakiyeAlalim();
        // BakiyeAlalim leaves the connection closed after loading.
        QVERIFY(!b->Connected());
        const pel::TableData sunucu = bakiyeler(k.CARINO());
        QVERIFY(sunucu.rowCount() > 1);
        QCOMPARE(f.bakiyesepet.rowCount(), sunucu.rowCount());
        // SiparisToplami computes the totals independently from the same table, and the window's
        // label must show its general total.
        const TSiparisToplami t = SiparisToplami(f.bakiyesepet);
        QCOMPARE(f.geneltoplaml->text(), pel::formatFloat(t.genel, kGenelToplamBicimi));
        QVERIFY(t.genel > 0);
        // The customer kind sees neither the price-change action nor the ILKFIYAT column.
        QVERIFY(f.F1->isVisible() == false);
        QVERIFY(!f.cxGrid2->isColumnVisible(f.cxGrid2->columnIndex(u"cxGridDBTableView1ILKFIYAT")));

        // the footer follows the focused line's order
        f.cxGrid2->setFocusedRow(1);
        // The focused view row is mapped to a table row, since the grid's row order need not match
        // the table's.
        const int satir = f.cxGrid2->focusedTableRow();
        const qint32 idno = f.bakiyesepet.value(satir, f.bakiyesepet.fieldIndex(u"IDNO")).toInt();
        auto c = baglanti();
        c->Open();
        TServerMethods1Client istemci(c->DBXConnection());
        // The footer details are fetched straight from the server for the focused line's IDNO,
        // then compared field by field with what the window shows.
        const TSiparisDipAyrinti* dip = istemci.SiparisAytintisiDip(0, idno);
        QVERIFY(dip);
        QCOMPARE(f._sipdurun->text(), dip->Durumu());
        QCOMPARE(f._kargo->text(), dip->Kargo());
        QCOMPARE(f._veren->text(), dip->Veren());
        QCOMPARE(f._bizim->toPlainText(), dip->BizimMesaj());
    }

    void deleteAsksAndReachesTheServer()
    {
        TSonucBilgisi k = kimlik(QStringLiteral("DEMO-MUSTERI"));
        auto b = baglanti();
        Tbakiyesiparisler f(nullptr);
        f.bagim = b.get();
        f.bilgi = &k;
        f.BakiyeAlalim();
        const int once = f.bakiyesepet.rowCount();
        f.cxGrid2->setFocusedRow(0);
        const qint32 stokharNo = f.cxGrid2->keyValue().toInt();

        // Answering No must leave the line on the server.
        soruCevabi = mrNo;
        f.B1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?")});
        QVERIFY(satirBul(bakiyeler(k.CARINO()), stokharNo) >= 0);

        soruCevabi = mrYes;
        dialogs.clear();
        // Row 0 is focused again before the second attempt, and this time the answer is Yes.
        f.cxGrid2->setFocusedRow(0);
        f.B1->trigger();
        QCOMPARE(dialogs, QStringList{QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?")});
        QCOMPARE(satirBul(bakiyeler(k.CARINO()), stokharNo), -1);
        QCOMPARE(f.bakiyesepet.rowCount(), once - 1);
        // After the delete the window's table must lose the line too, not only the server.
        QVERIFY(!f.bakiyesepet.locate(u"STOKHAR_NO", stokharNo));
    }

    void quantityChangeReachesTheServer()
    {
        TSonucBilgisi k = kimlik(QStringLiteral("DEMO-MUSTERI"));
        auto b = baglanti();
        Tbakiyesiparisler f(nullptr);
        f.bagim = b.get();
        f.bilgi = &k;
        f.BakiyeAlalim();
        f.cxGrid2->setFocusedRow(0);
        const int satir = f.cxGrid2->focusedTableRow();
        const qint32 stokharNo = f.cxGrid2->keyValue().toInt();
        const double kalan = f.bakiyesepet.value(satir, f.bakiyesepet.fieldIndex(u"KALAN")).toDouble();
        const QString barkod = f.bakiyesepet.value(satir, f.bakiyesepet.fieldIndex(u"BARKOD")).toString();
        // Adding 4 to the remaining quantity gives a value that surely differs from the current
        // one, so the change is visible on the server.
        const int yeni = int(kalan) + 4;
        bool elimizdeGizli = false;
        QString eski, gosterilenBarkod;
        // The handler fills in the quantity editor. It notes which parts the editor shows and the
        // old value and barcode it was given, then confirms with Return.
        dialogHandler = [&](QDialog& d) {
            auto* e = qobject_cast<Tbakiyedegistir*>(&d);
            if (!e)
                return 2;
            d.show();
            elimizdeGizli = e->elimizde->isHidden() && !e->elimizdeBaslik->isHidden();
            eski = e->eskibakiye->text();
            gosterilenBarkod = e->barkod->text();
            e->adet->selectAll();
            QTest::keyClicks(e->adet, QString::number(yeni));
            QTest::keyClick(e->adet, Qt::Key_Return);
            return d.result();
        };
        f.B2->trigger();
        // The order is the question, then the editor, then the confirmation message.
        QCOMPARE(dialogs, (QStringList{QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"),
                                       QStringLiteral("Tbakiyedegistir"), QStringLiteral("Bakiye Değiştirildi !")}));
        // For kind 0 the editor hides the on-hand value but keeps its caption visible.
        QVERIFY(elimizdeGizli); // kind 0
        QCOMPARE(eski, KisaSayi(kalan));
        QCOMPARE(gosterilenBarkod, barkod);
        const pel::TableData sonra = bakiyeler(k.CARINO());
        const int r = satirBul(sonra, stokharNo);
        QVERIFY(r >= 0);
        QCOMPARE(sonra.value(r, sonra.fieldIndex(u"KALAN")).toDouble(), double(yeni));
        QVERIFY(f.bakiyesepet.locate(u"STOKHAR_NO", stokharNo));
        QCOMPARE(f.bakiyesepet.fieldValue(u"KALAN").toDouble(), double(yeni));

        // "Vazgeç" sends nothing
        dialogs.clear();
        // Returning 2 cancels the editor. Only the question and the editor are recorded, with no
        // confirmation.
        dialogHandler = [](QDialog&) { return 2; };
        // locate moved the table's current row to the changed line, and the grid focus is put back
        // on that row before acting again.
        f.cxGrid2->focusTableRow(f.bakiyesepet.currentRow());
        f.B2->trigger();
        QCOMPARE(dialogs.size(), 2);
        // The server's KALAN must still hold the earlier value.
        QCOMPARE(bakiyeler(k.CARINO()).value(r, sonra.fieldIndex(u"KALAN")).toDouble(), double(yeni));
    }

    void priceChangeForKindTwo()
    {
        // A price representative acts for the demo customer: its CARINO is replaced with the
        // customer's, so the balances loaded are that customer's.
        TSonucBilgisi k = kimlik(QStringLiteral("DEMO-TEMSILCI2"));
        const TSonucBilgisi musteri = kimlik(QStringLiteral("DEMO-MUSTERI"));
        k.SetCARINO(musteri.CARINO());
        auto b = baglanti(k.BILGISAYARID());
        Tbakiyesiparisler f(nullptr);
        f.bagim = b.get();
        f.bilgi = &k;
        f.KullaniciTipiUygula(k.MusteriTipi());
        QVERIFY(f.F1->isVisible());
        QVERIFY(f.cxGrid2->isColumnVisible(f.cxGrid2->columnIndex(u"cxGridDBTableView1ILKFIYAT")));
        QVERIFY(f.cxGrid2->isColumnVisible(f.cxGrid2->columnIndex(u"cxGridDBTableView1ELDEKI")));
        QVERIFY(!f.cxGrid2->isColumnVisible(f.cxGrid2->columnIndex(u"cxGridDBTableView1ALINANSIPARIS")));
        f.BakiyeAlalim();
        f.cxGrid2->setFocusedRow(0);
        const qint32 stokharNo = f.cxGrid2->keyValue().toInt();
        double ilkFiyat = -1;
        dialogHandler = [&](QDialog& d) {
            auto* e = qobject_cast<Tfiyatdegistir*>(&d);
            if (!e)
                return 2;
            d.show();
            ilkFiyat = e->_fiyat->value();
            e->_fiyat->selectAll();
            // Values are typed with a Turkish decimal comma. The server must then hold 250.75 and
            // 12.5.
            QTest::keyClicks(e->_fiyat, QStringLiteral("250,75"));
            e->_iskonto->selectAll();
            QTest::keyClicks(e->_iskonto, QStringLiteral("12,5"));
            e->Button1->click();
            return d.result();
        };
        f.F1->trigger();
        // The editor is recorded by class name, then the information box as "title: text".
        QCOMPARE(dialogs, (QStringList{QStringLiteral("Tfiyatdegistir"), QStringLiteral("Bilgi: Fiyat Değiştirildi !")}));
        QVERIFY(ilkFiyat > 0);
        const pel::TableData sonra = bakiyeler(k.CARINO());
        const int r = satirBul(sonra, stokharNo);
        QVERIFY(r >= 0);
        QCOMPARE(sonra.value(r, sonra.fieldIndex(u"BIRIMFIYAT")).toDouble(), 250.75);
        QCOMPARE(sonra.value(r, sonra.fieldIndex(u"INDIRIMORANI1")).toDouble(), 12.5);
        QVERIFY(f.bakiyesepet.locate(u"STOKHAR_NO", stokharNo));
        QCOMPARE(f.bakiyesepet.fieldValue(u"BIRIMFIYAT").toDouble(), 250.75);
    }

    void embeddedHasNoCloseButtonAndShowsOrderedColumns()
    {
        QWidget sayfa;
        new QVBoxLayout(&sayfa);
        auto* f = new Tbakiyesiparisler(&sayfa);
        // Applying the representative kind with the second argument true shows the ordered
        // columns. GomuluYerlestir then places the window inside the page.
        f->KullaniciTipiUygula(mtTemsilci, true);
        f->GomuluYerlestir(&sayfa);
        sayfa.resize(900, 600);
        sayfa.show();
        QVERIFY(f->Gomulu());
        QVERIFY(!f->isWindow());
        // When embedded, the window has no close button and is no longer a top-level window.
        QVERIFY(f->Button1->isHidden());
        QVERIFY(f->cxGrid2->isColumnVisible(f->cxGrid2->columnIndex(u"cxGridDBTableView1ALINANSIPARIS")));
        QVERIFY(f->cxGrid2->isColumnVisible(f->cxGrid2->columnIndex(u"cxGridDBTableView1VERILENSIPARIS")));
        QVERIFY(!f->F1->isVisible());
        // QTRY_COMPARE waits until the layout has stretched the embedded window to the page width.
        QTRY_COMPARE(f->width(), sayfa.width());
        Tbakiyesiparisler kisitli(nullptr);
        // The restricted customer kind loses the DURUM column from both the grid and the column
        // chooser.
        kisitli.KullaniciTipiUygula(mtKisitliMusteri);
        QVERIFY(!kisitli.cxGrid2->isColumnVisible(kisitli.cxGrid2->columnIndex(u"cxGridDBTableView1DURUM")));
        QVERIFY(!kisitli.cxGrid2->columnChooserCaptions().contains(QStringLiteral("Durum")));
    }
};

QTEST_MAIN(TestBakiyeSiparisler)
#include "test_bakiyesiparisler.moc"
