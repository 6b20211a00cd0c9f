// The quick order against the reference server in this process: a pasted
// part list checked and added to the basket in one step, and an earlier
// order put into the basket again.

#include "app/anaform.h"
#include "documents/ayrintisiparis.h"
#include "media/acilisreklam.h"
#include "ordering/hizliliste.h"
#include "ordering/hizlisiparis.h"
#include "ordering/stokayarinti.h"
#include "platform/grid/gridview.h"
#include "platform/numberformat.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "server/magaza.h"
#include "server/kayitlivekil.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"
#include "remote/sahtesunucu.h"
#include "support/gridtiklama.h"
#include "support/keys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <map>

namespace {

// Uses a clone of the window's connection, so reading does not disturb it, and returns the
// server's basket for the signed-in account.
pel::TableData sepetVer(TForm1& f)
{
    auto klon = f.bagc.CloneConnection();
    klon->Open();
    TServerMethods1Client c(klon->DBXConnection());
    return c.SepetVer2(f.sbilgi.CARINO());
}

// Empties the basket on the server only; the window's basket page is not reloaded by this.
void sepetiBosalt(TForm1& f)
{
    auto klon = f.bagc.CloneConnection();
    klon->Open();
    TServerMethods1Client c(klon->DBXConnection());
    c.SepetHepsiniSil(std::make_unique<TSonucBilgisi>(f.sbilgi));
}

QVariant deger(const pel::TableData& t, int r, const char* alan)
{
    return t.value(r, t.fieldIndex(QString::fromLatin1(alan)));
}

// The expected basket line for one item: its quantity, its price and its four discount rates.
struct Beklenen {
    int miktar = 0;
    double fiyat = 0;
    double ind[4] = {0, 0, 0, 0};
};

// stokno -> "quantity x price / rates" of each basket line.
std::map<qint32, QString> sepetSatirlari(const pel::TableData& t)
{
    // Keyed by stock number, so a later row with the same number overwrites an earlier one. The
    // quantity keeps its default format, while price and rates get two decimals, as in "3 x 12.50
    // / 10.00 0.00 0.00 0.00".
    std::map<qint32, QString> out;
    for (int r = 0; r < t.rowCount(); ++r)
        out[deger(t, r, "STOKNO").toInt()] =
            QStringLiteral("%1 x %2 / %3 %4 %5 %6")
                .arg(deger(t, r, "MIKTAR").toDouble())
                .arg(deger(t, r, "BIRIMFIYAT").toDouble(), 0, 'f', 2)
                .arg(deger(t, r, "INDIRIMORANI1").toDouble(), 0, 'f', 2)
                .arg(deger(t, r, "INDIRIMORANI2").toDouble(), 0, 'f', 2)
                .arg(deger(t, r, "INDIRIMORANI3").toDouble(), 0, 'f', 2)
                .arg(deger(t, r, "INDIRIMORANI4").toDouble(), 0, 'f', 2);
    return out;
}

using test::KayitliVekil;

// The same text built from expected values, so the whole basket can be compared with one QCOMPARE.
// An int 3 gives "3", which matches the server's 3.0 printed in the default format.
QString satirYazisi(int miktar, double fiyat, const double (&ind)[4])
{
    return QStringLiteral("%1 x %2 / %3 %4 %5 %6")
        .arg(miktar)
        .arg(fiyat, 0, 'f', 2)
        .arg(ind[0], 0, 'f', 2)
        .arg(ind[1], 0, 'f', 2)
        .arg(ind[2], 0, 'f', 2)
        .arg(ind[3], 0, 'f', 2);
}

} // namespace

// `mainWindow` installs the modal hook for each window. `dialogs` records messages by text and
// other dialogs by class name, and `dialogHandler` drives the dialog a test expects.
class TestHizliSiparis : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    QStringList dialogs;
    std::function<int(QDialog&)> dialogHandler;
    TSonucBilgisi kimlik;

    // The program's main window signed in as the demo customer: the one
    // place where the tests meet the server.
    std::unique_ptr<TForm1> mainWindow()
    {
        auto c = server->istemci();
        kimlik = test::kimlikAl(*c, QStringLiteral("DEMO-MUSTERI"));
        // Installed before the window is built, so every dialog it shows goes through here. The
        // opening advertisement is closed with 2 and not recorded, so `dialogs` holds only what
        // the test expects.
        pel::setModalHook([this](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(kimlik);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                return 1;
            }
            if (qobject_cast<Tacilisreklam*>(&d))
                return 2;
            if (auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"))) {
                dialogs << l->text();
                return 1;
            }
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->text();
                return 1;
            }
            dialogs << d.metaObject()->className();
            return dialogHandler ? dialogHandler(d) : 2;
        });
        auto f = std::make_unique<TForm1>();
        f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagc.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(f->bagc, QStringLiteral("DEMO-MUSTERI"));
        // Waits up to 30 s for the start-up batch to end. A timeout only warns, and the test goes
        // on.
        QSignalSpy acilis(f.get(), &TForm1::AcilisBitti);
        if (!acilis.wait(30000))
            qWarning("start-up batch did not end");
        return f;
    }

    // Every item of the store with its codes and prices.
    pel::TableData tumStok(TForm1& f)
    {
        // Uses a clone of the window's connection, like `sepetVer`, and returns the store's search
        // result. The test needs at least 100 rows.
        auto klon = f.bagc.CloneConnection();
        klon->Open();
        TServerMethods1Client c(klon->DBXConnection());
        return c.StokAraGetir(QStringLiteral("8690"), std::make_unique<TSonucBilgisi>(f.sbilgi));
    }

    // Gives two items one more OEM number in common, found by the search.
    void ortakKodVer(const QString& kod, qint32 a, qint32 b)
    {
        // Writes the code into oem4 and appends it to the search text in both `stoklar` and
        // `stokara`, so that the code matches both items. Values are bound, not spliced into the
        // SQL.
        QSqlDatabase db = server->magaza().db();
        for (qint32 stokno : {a, b}) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE stoklar SET oem4 = ?, katla = katla || ' ' || ? WHERE stokno = ?"));
            q.addBindValue(kod);
            q.addBindValue(kod);
            q.addBindValue(stokno);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            QSqlQuery k(db);
            k.prepare(QStringLiteral("UPDATE stokara SET katla = katla || ' ' || ? WHERE stokno = ?"));
            k.addBindValue(kod);
            k.addBindValue(stokno);
            QVERIFY2(k.exec(), qPrintable(k.lastError().text()));
        }
    }

    static void bekle(Thizlisiparis& w)
    {
        // Waits only while a check is running, since a signal that has already fired would never
        // reach the spy. Otherwise the wait lasts up to 60 s.
        if (w.KontrolSuruyor()) {
            QSignalSpy bitti(&w, &Thizlisiparis::KontrolBitti);
            QVERIFY(bitti.wait(60000));
        }
    }

    static int satiri(const Thizlisiparis& w, const QString& kod)
    {
        // Gives the index of the first row whose code equals `kod` exactly, or -1.
        for (int i = 0; i < int(w.Satirlar().size()); ++i)
            if (w.Satirlar()[size_t(i)].kod == kod)
                return i;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        server = std::make_unique<test::TestSunucusu>();
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
    }
    void cleanupTestCase()
    {
        pel::setModalHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    void init()
    {
        dialogs.clear();
        dialogHandler = {};
    }

    // 30 pasted lines: 25 exact codes in mixed forms and letter cases, 2 of
    // several items, 2 unknown and 1 repeated. The basket gets exactly the
    // 27 items with the quantities, prices and rates the stock dialog sends
    // for a row accepted unchanged.
    void pastedListGoesIntoTheBasket()
    {
        auto f = mainWindow();
        // Starts from an empty basket, so the final basket equals exactly what this test adds.
        sepetiBosalt(*f);
        const pel::TableData stok = tumStok(*f);
        QVERIFY(stok.rowCount() >= 100);
        const auto stokDegeri = [&](int r, const char* alan) { return deger(stok, r, alan); };

        // Two pairs of items sharing a number; they are not among the exact ones.
        const int n = stok.rowCount();
        // The last four stock rows get the two shared numbers, one pair each.
        const qint32 ortak[4] = {stokDegeri(n - 1, "STOK_STOKNO").toInt(), stokDegeri(n - 2, "STOK_STOKNO").toInt(),
                                 stokDegeri(n - 3, "STOK_STOKNO").toInt(), stokDegeri(n - 4, "STOK_STOKNO").toInt()};
        ortakKodVer(QStringLiteral("9911 222 333"), ortak[0], ortak[1]);
        ortakKodVer(QStringLiteral("QX-4455-77"), ortak[2], ortak[3]);

        // Exact codes in five forms, with four ways of writing the quantity.
        QStringList satirlar;
        std::map<qint32, Beklenen> beklenen;
        int tekrarSatiri = -1;
        QString tekrarKodu;
        // Five forms of a code: the barcode, OEM1 in lower case with spaces turned into hyphens,
        // the finish code, the manufacturer code in lower case, and OEMNO.
        const auto kodFormu = [&](int r, int bicim) -> QString {
            switch (bicim) {
            case 0: return stokDegeri(r, "BARKOD").toString();
            case 1: return stokDegeri(r, "OEM1").toString().toLower().replace(u' ', u'-');
            case 2: return stokDegeri(r, "FINISHKOD").toString();
            case 3: return stokDegeri(r, "URETICIKODU").toString().toLower();
            default: return stokDegeri(r, "OEMNO").toString();
            }
        };
        int r = 0;
        // `i` counts accepted lines and `r` the stock rows tried, so skipped rows do not use up
        // one of the 25 lines.
        for (int i = 0; i < 25; ++r) {
            const QString kod = kodFormu(r, i % 5);
            if (HizliEslesenler(stok, kod).size() != 1)
                continue; // a code two items share
            // Lines with i % 4 == 3 carry no quantity and expect 1; the others carry i % 7 + 2.
            // For example, i = 5 gives "code;7,0" with 7, and i = 3 gives the bare code with 1.
            const int miktar = i % 4 == 3 ? 1 : i % 7 + 2;
            QString satir;
            switch (i % 4) {
            case 0: satir = kod + QStringLiteral("\t") + QString::number(miktar); break;
            case 1: satir = kod + QStringLiteral(";") + QString::number(miktar) + QStringLiteral(",0"); break;
            // A code that contains a space is followed by a tab; only codes without spaces are
            // followed by two spaces.
            case 2: satir = kod.contains(u' ') ? kod + QStringLiteral("\t") + QString::number(miktar)
                                               : kod + QStringLiteral("  ") + QString::number(miktar);
                    break;
            default: satir = kod; break;
            }
            Beklenen b;
            b.miktar = miktar;
            // Price and rates are rounded half away from zero to two places, as the stock dialog
            // sends them for a row accepted unchanged.
            b.fiyat = pel::roundHalfAway(stokDegeri(r, "FIYAT").toDouble(), 2);
            const char* oranlar[] = {"IND1", "IND2", "IND3", "IND4"};
            for (int k = 0; k < 4; ++k)
                b.ind[k] = pel::roundHalfAway(stokDegeri(r, oranlar[k]).toDouble(), 2);
            beklenen[stokDegeri(r, "STOK_STOKNO").toInt()] = b;
            // For i = 8 the line carries 8 % 7 + 2 = 3, and the repeat carries 4, so the basket
            // expects 7.
            if (i == 8) { // repeated further down in capitals: quantities add up
                tekrarKodu = kod;
                tekrarSatiri = int(satirlar.size());
                beklenen[stokDegeri(r, "STOK_STOKNO").toInt()].miktar += 4;
            }
            satirlar << satir;
            ++i;
        }
        QCOMPARE(beklenen.size(), size_t(25));
        // Lines 7 and 19 are unknown, 12 and 24 name two items each, 28 repeats.
        satirlar.insert(6, QStringLiteral("YOKBOYLEKOD\t2"));
        satirlar.insert(11, QStringLiteral("9911 222 333\t3"));
        satirlar.insert(18, QStringLiteral("ZZQ-000-999"));
        satirlar.insert(23, QStringLiteral("qx-4455-77;5"));
        satirlar.insert(27, tekrarKodu.toUpper() + QStringLiteral("\t4"));
        QCOMPARE(satirlar.size(), 30);
        QVERIFY(tekrarSatiri >= 0);

        // The chosen ones of the shared numbers: the second of each.
        qint32 secilen[2] = {0, 0};
        QString ozet;
        QStringList sonuclar;
        int eklenenSepet = -1;
        // Runs inside the open dialog. The repeated line is merged into its first occurrence, so
        // 30 pasted lines give 29 rows.
        const auto adimlar = [&](Thizlisiparis* w) {
            w->show();
            QVERIFY2(QTest::qWaitForWindowExposed(w), "window shown");
            QTableView* grid = w->cxGrid1->tableView();

            // A scanner: the code and Enter, twice, gives one line of 2; Delete removes it.
            w->kodKutusu->setFocus();
            for (int k = 0; k < 2; ++k) {
                QTest::keyClicks(w->kodKutusu, "TARAYICI123");
                QTest::keyClick(w->kodKutusu, Qt::Key_Return);
            }
            QCOMPARE(int(w->Satirlar().size()), 1);
            QCOMPARE(w->Satirlar()[0].miktar, 2);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Delete);
            QCOMPARE(int(w->Satirlar().size()), 0);

            // Ctrl+V on the list.
            QApplication::clipboard()->setText(satirlar.join(u'\n') + u'\n');
            QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(int(w->Satirlar().size()), 29);
            const int tekrar = satiri(*w, tekrarKodu);
            QVERIFY(tekrar >= 0);
            QCOMPARE(w->Satirlar()[size_t(tekrar)].birlesme,
                     QStringLiteral("Tekrar eden kod birleştirildi (satır 28)."));

            // Enter moves down.
            w->cxGrid1->focusTableRow(0);
            QTest::keyClick(grid, Qt::Key_Return);
            QCOMPARE(w->cxGrid1->focusedTableRow(), 1);

            // The progress bar is visible only while the check runs, and it ends at 29, one step
            // per row.
            QTest::mouseClick(w->KontrolTus, Qt::LeftButton);
            QVERIFY(w->KontrolSuruyor());
            QVERIFY(w->ilerleme->isVisible());
            bekle(*w);
            QCOMPARE(w->ilerleme->value(), 29);
            QVERIFY(!w->ilerleme->isVisible());

            // Choose the second item of each shared number with the keyboard.
            int k = 0;
            for (const QString& kod : {QStringLiteral("9911 222 333"), QStringLiteral("qx-4455-77")}) {
                const int s = satiri(*w, kod);
                QVERIFY(s >= 0);
                QCOMPARE(w->Satirlar()[size_t(s)].sonuc, Thizlisiparis::Sonuc::BirdenFazla);
                QCOMPARE(w->Satirlar()[size_t(s)].adaylar.size(), 2);
                w->cxGrid1->focusTableRow(s);
                QVERIFY(w->secimKutusu->isEnabled());
                // Two Down presses from the first of the three entries land on the third, which
                // the test reads back as the second candidate.
                QCOMPARE(w->secimKutusu->count(), 3);
                w->secimKutusu->setFocus();
                QTest::keyClick(w->secimKutusu, Qt::Key_Down);
                QTest::keyClick(w->secimKutusu, Qt::Key_Down);
                QCOMPARE(w->Satirlar()[size_t(s)].sonuc, Thizlisiparis::Sonuc::Secildi);
                secilen[k++] = w->Satirlar()[size_t(s)].adaylar[1].kalem.stokno;
            }
            QMap<QString, int> sayilar;
            for (const Thizlisiparis::TSatir& s : w->Satirlar())
                ++sayilar[Thizlisiparis::SonucYazisi(s.sonuc)];
            // 25 found, 2 chosen and 2 unknown make up all 29 rows.
            QCOMPARE(sayilar, (QMap<QString, int>{{QStringLiteral("Bulundu"), 25},
                                                  {QStringLiteral("Seçildi"), 2},
                                                  {QStringLiteral("Bulunamadı"), 2}}));

            QTest::mouseClick(w->SepeteTus, Qt::LeftButton);
            eklenenSepet = f->sepet.rowCount();
            ozet = w->ozetEtiketi->text();
            for (const Thizlisiparis::TSatir& s : w->Satirlar())
                if (!s.eklenme.isEmpty())
                    sonuclar << s.eklenme;

            // Once more: an item already in the basket is reported, not doubled.
            QApplication::clipboard()->setText(stok.textOf(0, stok.fieldIndex(u"BARKOD")) + QStringLiteral("\t9\n"));
            QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
            QTest::mouseClick(w->KontrolTus, Qt::LeftButton);
            bekle(*w);
            QTest::mouseClick(w->SepeteTus, Qt::LeftButton);
            sonuclar << w->Satirlar().back().eklenme;
            QTest::mouseClick(w->KapatTus, Qt::LeftButton);
        };
        dialogHandler = [&](QDialog& d) {
            auto* w = qobject_cast<Thizlisiparis*>(&d);
            if (!w)
                return 2;
            adimlar(w);
            return d.result();
        };
        f->sPageControl1->setActivePage(f->ssepet);
        QTest::mouseClick(f->HizliTus, Qt::LeftButton);
        QCOMPARE(dialogs, QStringList{QStringLiteral("Thizlisiparis")});

        // The two chosen items get the quantities of their inserted lines, 3 and 5. Their price
        // and rates are then filled in from the stock list.
        beklenen[secilen[0]] = Beklenen{3, 0, {}};
        beklenen[secilen[1]] = Beklenen{5, 0, {}};
        for (int r2 = 0; r2 < stok.rowCount(); ++r2) {
            const qint32 no = stokDegeri(r2, "STOK_STOKNO").toInt();
            if (no == secilen[0] || no == secilen[1]) {
                beklenen[no].fiyat = pel::roundHalfAway(stokDegeri(r2, "FIYAT").toDouble(), 2);
                const char* oranlar[] = {"IND1", "IND2", "IND3", "IND4"};
                for (int k = 0; k < 4; ++k)
                    beklenen[no].ind[k] = pel::roundHalfAway(stokDegeri(r2, oranlar[k]).toDouble(), 2);
            }
        }
        std::map<qint32, QString> istenen;
        for (const auto& [no, b] : beklenen)
            istenen[no] = satirYazisi(b.miktar, b.fiyat, b.ind);
        // 25 exact items plus the 2 chosen ones.
        QCOMPARE(istenen.size(), size_t(27));
        QCOMPARE(sepetSatirlari(sepetVer(*f)), istenen);
        // The basket page was reloaded with them.
        QCOMPARE(eklenenSepet, 27);
        QCOMPARE(sonuclar.count(QStringLiteral("Eklendi")), 27);
        QCOMPARE(sonuclar.last(), QStringLiteral("Sepette zaten var; eklenmedi."));
        QVERIFY2(ozet.endsWith(QStringLiteral("\nBulunamayan satırlar: 7 (YOKBOYLEKOD), 19 (ZZQ-000-999)")),
                 qPrintable(ozet));
        QVERIFY2(ozet.startsWith(QStringLiteral("29 satır, 27 bulundu, 2 bulunamadı, 27 sepete eklendi.")),
                 qPrintable(ozet));
    }

    // The stock dialog accepted unchanged with a typed quantity, and the quick
    // order with that quantity, send the same SepetEkle2 call byte for byte;
    // for an item at its list price and for a campaign item.
    void sameCallAsTheStockDialog_data()
    {
        QTest::addColumn<int>("stokno");
        QTest::newRow("list price") << 5;
        QTest::newRow("campaign") << 13;
    }
    void sameCallAsTheStockDialog()
    {
        QFETCH(int, stokno);
        auto f = mainWindow();
        // The recording proxy sits between the window and the server, so every SepetEkle2 call's
        // parameters can be compared.
        KayitliVekil vekil(server->sunucu().port());
        f->bagc.SetParam(u"Port", QString::number(vekil.sahte.port()));
        f->show();
        sepetiBosalt(*f);
        const QString barkod = test::barkod(stokno);

        f->araedit->clear();
        typeText(f->araedit, barkod);
        QTest::keyClick(f->araedit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f->araedit->isEnabled(), 20000);
        QCOMPARE(f->stok.rowCount(), 1);
        QCOMPARE(f->stok.value(0, f->stok.fieldIndex(u"K")).toInt(), stokno == 13 ? 1 : 0);
        dialogHandler = [&](QDialog& d) {
            auto* s = qobject_cast<Tstokayarinti*>(&d);
            if (!s)
                return 2;
            d.show();
            s->adet->setFocus();
            QTest::keyClick(s->adet, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(s->adet, "3");
            QTest::keyClick(s->adet, Qt::Key_Return);
            return d.result();
        };
        // Double-clicks the single search result, which opens the stock dialog. Ctrl+A, "3" and
        // Enter accept it with quantity 3.
        QVERIFY(gorunurSatir(f->cxGrid1, stokno) >= 0);
        ciftTikla(f->cxGrid1);
        QCOMPARE(vekil.parametreler("SepetEkle2").size(), 1);
        // Emptied again so that the quick order's line is not reported as already in the basket.
        sepetiBosalt(*f);

        dialogHandler = [&](QDialog& d) {
            auto* w = qobject_cast<Thizlisiparis*>(&d);
            if (!w)
                return 2;
            d.show();
            QTest::mouseClick(w->KontrolTus, Qt::LeftButton);
            bekle(*w);
            QTest::mouseClick(w->SepeteTus, Qt::LeftButton);
            return 2;
        };
        // One input line of quantity 3, passed straight to `HizliSiparisAc` instead of being
        // pasted.
        THizliGirdi g;
        g.satirNo = 1;
        g.kod = barkod;
        g.miktar = 3;
        f->HizliSiparisAc({g});
        const QList<QJsonArray> cagrilar = vekil.parametreler("SepetEkle2");
        QCOMPARE(cagrilar.size(), 2);
        // Compact JSON of the second call's parameters must equal the first's.
        QCOMPARE(QJsonDocument(cagrilar[1]).toJson(QJsonDocument::Compact),
                 QJsonDocument(cagrilar[0]).toJson(QJsonDocument::Compact));
        QCOMPARE(dialogs, (QStringList{QStringLiteral("Tstokayarinti"), QStringLiteral("Thizlisiparis")}));
    }

    // "Tekrar Sipariş Ver" on an earlier order: its lines, checked and
    // added, are the basket, with the same quantities.
    void earlierOrderIntoTheBasketAgain()
    {
        auto f = mainWindow();
        sepetiBosalt(*f);
        f->sPageControl1->setActivePage(f->sstoklistesi);
        // Passing through the stock list first makes the previous-orders page become active again,
        // so it loads. Row 0 is the order taken.
        f->sPageControl1->setActivePage(f->sonceki);
        QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid3->isEnabled() && f->cxGrid3->isAttached(), 20000);
        QVERIFY(f->ONCEKILER.rowCount() > 0);
        f->cxGrid3->setFocusedRow(0);

        std::map<qint32, QString> siparis;
        QStringList sonuclar;
        int satirSayisi = -1;
        dialogHandler = [&](QDialog& d) {
            // Records each detail line as stock number to quantity. When `Button3` is hidden, the
            // dialog closes without re-ordering and the `dialogs` check fails. Otherwise clicking
            // it opens the quick order inside this dialog.
            if (auto* a = qobject_cast<Tayrinti_siparis*>(&d)) {
                for (int r = 0; r < a->sepet.rowCount(); ++r) {
                    const qint32 no = deger(a->sepet.data(), r, "STOKNO").toInt();
                    const double m = deger(a->sepet.data(), r, "MIKTAR").toDouble();
                    siparis[no] = QString::number(m);
                }
                d.show();
                if (!a->Button3->isVisible())
                    return 2;
                QTest::mouseClick(a->Button3, Qt::LeftButton);
                return d.result();
            }
            // The quick order must open with one row per order line; it is checked and added, and
            // each row's result is recorded.
            auto* w = qobject_cast<Thizlisiparis*>(&d);
            if (!w)
                return 2;
            d.show();
            satirSayisi = int(w->Satirlar().size());
            QTest::mouseClick(w->KontrolTus, Qt::LeftButton);
            bekle(*w);
            QTest::mouseClick(w->SepeteTus, Qt::LeftButton);
            for (const Thizlisiparis::TSatir& s : w->Satirlar())
                sonuclar << s.eklenme;
            return 2;
        };
        f->S1->trigger();
        QCOMPARE(dialogs, (QStringList{QStringLiteral("Tayrinti_siparis"), QStringLiteral("Thizlisiparis")}));
        QVERIFY(!siparis.empty());
        QCOMPARE(satirSayisi, int(siparis.size()));
        QCOMPARE(sonuclar, QStringList(qsizetype(siparis.size()), QStringLiteral("Eklendi")));
        std::map<qint32, QString> sepet;
        const pel::TableData t = sepetVer(*f);
        for (int r = 0; r < t.rowCount(); ++r)
            sepet[deger(t, r, "STOKNO").toInt()] = QString::number(deger(t, r, "MIKTAR").toDouble());
        QCOMPARE(sepet, siparis);
        QCOMPARE(f->sepet.rowCount(), int(siparis.size()));
    }
};

QTEST_MAIN(TestHizliSiparis)
#include "test_hizlisiparis.moc"
