// The stock detail / add-to-basket dialog: amounts, keys, results, editing
// rights and the pictures.

#include "ordering/stokayarinti.h"
#include "platform/numberformat.h"
#include "platform/seams.h"
#include "remote/sunucuayarlari.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Dlg = std::unique_ptr<Tstokayarinti>;

// Opens the dialog through Tstokayarinti::Ac with no parent and hands it to a unique_ptr, so each
// test deletes its dialog on return. The stock number is 4711 unless a test passes another, as
// resimler does with 815.
Dlg yeni(int stokno = 4711)
{
    return Dlg(Tstokayarinti::Ac(nullptr, stokno));
}

// Replaces the quantity box's text by typing, as a user does.
void adetYaz(Tstokayarinti& d, const QString& metin)
{
    // Select-all then Backspace empties the box with a real key before typing. Because of this, an
    // empty text still leaves the quantity blank, which the "empty" rows rely on, and an earlier
    // value such as a basket line's 5 is gone.
    d.adet->selectAll();
    QTest::keyClick(d.adet, Qt::Key_Backspace);
    QTest::keyClicks(d.adet, metin);
}

// Sets the four discount rate boxes in code, not by typing; tests read the amounts only after
// show, when they have been recomputed.
void oranlar(Tstokayarinti& d, double r1, double r2, double r3, double r4)
{
    d.edindirim1->setValue(r1);
    d.edindirim2->setValue(r2);
    d.edindirim3->setValue(r3);
    d.edindirim4->setValue(r4);
}

} // namespace

class TestStokAyrinti : public QObject {
    Q_OBJECT
    QString eskiResimUrl;
    // Message texts gathered by the hook that mesajlariTopla installs; the list is cleared on each
    // call.
    QStringList toplanan;

    // Messages are answered OK and collected; returns a view that follows them.
    QStringList& mesajlariTopla()
    {
        toplanan.clear();
        // The hook stays installed until a test resets it with setModalHook({}), which callers do
        // at their end and cleanupTestCase does again. Returning 1 answers every message as
        // accepted; a dialog without a QLabel named "mesaj" adds nothing.
        pel::setModalHook([this](QDialog& dlg) {
            if (auto* l = dlg.findChild<QLabel*>(QStringLiteral("mesaj")))
                toplanan << l->text();
            return 1;
        });
        // Returned by reference so the caller sees messages raised after this call.
        return toplanan;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Saved so cleanupTestCase can restore the global image address that resimler reads.
        eskiResimUrl = ResimUrl;
        ResimUrl = QStringLiteral("http://127.0.0.1:1/resim/"); // refuses at once
    }
    void cleanupTestCase()
    {
        pel::setModalHook({});
        ResimUrl = eskiResimUrl;
    }

    // Checks the state before any input: the title, the stock number passed in, a quantity range
    // of 1 to 10000 starting at 1, and focus in the quantity box once shown.
    void baslangic()
    {
        Dlg d = yeni();
        QCOMPARE(d->windowTitle(), QStringLiteral("Sepete Ekle"));
        QCOMPARE(d->stokno, 4711);
        QCOMPARE(d->adet->minimum(), 1);
        QCOMPARE(d->adet->maximum(), 10000);
        QCOMPARE(d->adet->value(), 1);
        d->show();
        QCOMPARE(d->focusWidget(), d->adet);
        QCOMPARE(d->Miktar(), 1);
    }

    // Each row gives price, typed quantity text, four rates and VAT, then the expected quantity,
    // discount, net, unit net, VAT-inclusive unit price and total. Worked example: 100 x 3 = 300,
    // less 10% is 270, less 5% is 256.5. That is a discount of 43.5 and a unit net of 85.5; 85.5 x
    // 1.18 = 100.89, and 100.89 x 3 = 302.67.
    void hesap_data()
    {
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<double>("r1");
        QTest::addColumn<double>("r2");
        QTest::addColumn<double>("r3");
        QTest::addColumn<double>("r4");
        QTest::addColumn<double>("kdv");
        QTest::addColumn<int>("adetSayisi");
        QTest::addColumn<double>("indirim");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("birimNet");
        QTest::addColumn<double>("kdvDahil");
        QTest::addColumn<double>("tutar");
        QTest::newRow("worked example")
            << 100.0 << "3" << 10.0 << 5.0 << 0.0 << 0.0 << 18.0 << 3 << 43.5 << 256.5 << 85.5
            << 100.89 << 302.67;
        // The rates compound rather than add: 400 → 360 → 324 → 291.6 → 262.44, a discount of
        // 137.56, not 40% of 400.
        QTest::newRow("all four rates in order")
            << 200.0 << "2" << 10.0 << 10.0 << 10.0 << 10.0 << 0.0 << 2 << 137.56 << 262.44
            << 131.22 << 131.22 << 262.44;
        QTest::newRow("quantity 0 typed")
            << 100.0 << "0" << 10.0 << 5.0 << 0.0 << 0.0 << 18.0 << 0 << 0.0 << 0.0 << 0.0 << 0.0
            << 0.0;
        // Empty text reads as 1, while a typed 0 zeros every amount.
        QTest::newRow("empty quantity counts as 1")
            << 100.0 << "" << 0.0 << 0.0 << 0.0 << 0.0 << 18.0 << 1 << 0.0 << 100.0 << 100.0
            << 118.0 << 118.0;
        // Negative rates are skipped, so only the 10% acts: 100 → 90, and 90 x 1.18 = 106.2.
        QTest::newRow("negative rate skipped")
            << 100.0 << "1" << -10.0 << 10.0 << -5.0 << 0.0 << 18.0 << 1 << 10.0 << 90.0 << 90.0
            << 106.2 << 106.2;
        // 0.40 x 1.18 = 0.472, expected rounded to 0.47.
        QTest::newRow("small price")
            << 0.40 << "1" << 0.0 << 0.0 << 0.0 << 0.0 << 18.0 << 1 << 0.0 << 0.4 << 0.4 << 0.47
            << 0.47;
        // The total is the rounded VAT-inclusive unit price times the quantity: 9.7 x 1.18 =
        // 11.446 → 11.45, and 11.45 x 7 = 80.15. Multiplying the net 67.9 by 1.18 would give 80.12
        // instead.
        QTest::newRow("total from rounded unit price")
            << 10.0 << "7" << 3.0 << 0.0 << 0.0 << 0.0 << 18.0 << 7 << 2.1 << 67.9 << 9.7 << 11.45
            << 80.15;
    }
    void hesap()
    {
        QFETCH(double, fiyat);
        QFETCH(QString, miktar);
        QFETCH(double, r1);
        QFETCH(double, r2);
        QFETCH(double, r3);
        QFETCH(double, r4);
        QFETCH(double, kdv);
        QFETCH(int, adetSayisi);
        QFETCH(double, indirim);
        QFETCH(double, net);
        QFETCH(double, birimNet);
        QFETCH(double, kdvDahil);
        QFETCH(double, tutar);

        Dlg d = yeni();
        d->kdvoran = kdv;
        d->kdvlifiyat = 999; // never used for the amounts
        d->birimfiyat->setValue(fiyat);
        oranlar(*d, r1, r2, r3, r4);
        d->adet->setValue(5);           // as for a basket line
        d->geneltutar->setValue(12345); // replaced on show
        d->show();
        // The typed text must replace the 5 set before show and drive every amount.
        adetYaz(*d, miktar);

        QCOMPARE(d->Miktar(), adetSayisi);
        // Calls IskontoUygula directly with the gross amount, the price times the quantity read
        // back, to check the discount split apart from the boxes.
        const auto s = d->IskontoUygula(fiyat * adetSayisi, r1, r2, r3, r4);
        // The discount is a difference of floating values such as 400 - 262.44, so it is rounded
        // to cents before the exact compare; net and unit net are compared as returned.
        QCOMPARE(std::round(s.indirim * 100) / 100, indirim);
        QCOMPARE(s.net, net);
        QCOMPARE(s.birimNet, birimNet);
        QCOMPARE(d->indtutar->value(), indirim);
        QCOMPARE(d->kdvdahiltutar->value(), kdvDahil);
        QCOMPARE(d->geneltutar->value(), tutar);
        // Besides its value, the total's text must be the default locale's two-decimal form.
        QCOMPARE(d->geneltutar->text(), QLocale().toString(tutar, 'f', 2));
    }

    // The spin arrows and the Up/Down keys change the quantity without a
    // typed text; the amounts follow all the same.
    void steppingTheQuantityRecomputes()
    {
        Dlg d = yeni();
        d->kdvoran = 18;
        d->birimfiyat->setValue(100);
        d->show();
        QCOMPARE(d->geneltutar->value(), 118.0);
        QTest::keyClick(d->adet, Qt::Key_Up);
        QCOMPARE(d->adet->value(), 2);
        // One Up key gives quantity 2, and 2 x 118 = 236.
        QCOMPARE(d->geneltutar->value(), 236.0);
        d->adet->stepBy(2);
        // stepBy(2) from 2 gives 4, and 4 x 118 = 472.
        QCOMPARE(d->geneltutar->value(), 472.0);
    }

    // Rows probe where the discount line appears. A sum of exactly 1, even from three parts, keeps
    // it hidden; 1.01 or a single 10% shows it.
    void indirimSatiri_data()
    {
        QTest::addColumn<double>("r1");
        QTest::addColumn<double>("r2");
        QTest::addColumn<double>("r3");
        QTest::addColumn<bool>("gorunur");
        QTest::newRow("none") << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("sum exactly 1") << 0.5 << 0.5 << 0.0 << false;
        QTest::newRow("three parts summing to 1") << 0.33 << 0.33 << 0.34 << false;
        QTest::newRow("just above 1") << 0.5 << 0.51 << 0.0 << true;
        QTest::newRow("one rate") << 10.0 << 0.0 << 0.0 << true;
    }
    void indirimSatiri()
    {
        QFETCH(double, r1);
        QFETCH(double, r2);
        QFETCH(double, r3);
        QFETCH(bool, gorunur);
        Dlg d = yeni();
        // Editing is allowed so the rate boxes take values; visibility still depends only on the
        // rates.
        d->FiyatDuzenlemeIzni(true);
        oranlar(*d, r1, r2, r3, 0);
        d->show();
        QCOMPARE(d->IndirimVarmi(), gorunur);
        QCOMPARE(d->indirimoran->isVisible(), gorunur);
        QCOMPARE(d->indtutar->isVisible(), gorunur);
        // Decided on show only.
        d->edindirim4->setValue(gorunur ? 0 : 20);
        // Changing edindirim4 so the sum crosses the threshold, then releasing a key in it, must
        // leave the visibility chosen at show.
        QTest::keyRelease(d->edindirim4, Qt::Key_0);
        QCOMPARE(d->indtutar->isVisible(), gorunur);
    }

    // F4 divides the price by 1.18 only where the price may be edited.
    void f4()
    {
        QStringList& mesajlar = mesajlariTopla();
        Dlg d = yeni();
        d->kdvoran = 18;
        d->birimfiyat->setValue(100);
        d->show();
        // Without editing permission, F4 in the total or the price box leaves both values
        // unchanged.
        QTest::keyRelease(d->geneltutar, Qt::Key_F4);
        QTest::keyRelease(d->birimfiyat, Qt::Key_F4);
        QCOMPARE(d->birimfiyat->value(), 100.0);
        QCOMPARE(d->geneltutar->value(), 118.0);

        d->FiyatDuzenlemeIzni(true);
        QTest::keyRelease(d->geneltutar, Qt::Key_F4);
        // With permission, F4 in the total box divides the price: 100 / 1.18 = 84.745..., kept as
        // 84.75.
        QCOMPARE(d->birimfiyat->value(), 84.75);
        QTest::keyRelease(d->edindirim2, Qt::Key_F4);
        // F4 in a rate box divides the current price again: 84.75 / 1.18 = 71.82. Its total, 71.82
        // x 1.18, rounds back to 84.75.
        QCOMPARE(d->birimfiyat->value(), 71.82);
        QCOMPARE(d->geneltutar->value(), 84.75);
        QVERIFY(d->isVisible());

        // A price being typed is the one divided.
        d->birimfiyat->selectAll();
        QTest::keyClicks(d->birimfiyat, "236");
        QTest::keyRelease(d->birimfiyat, Qt::Key_F4);
        // 236 / 1.18 = 200, so the uncommitted typed text is read before dividing; the total 200 x
        // 1.18 = 236 follows.
        QCOMPARE(d->birimfiyat->value(), 200.0);
        QCOMPARE(d->geneltutar->value(), 236.0);
        QVERIFY(mesajlar.isEmpty());
        pel::setModalHook({});
    }

    // A price or rate typed with either decimal sign, under Turkish or C
    // settings, is the value; the amounts follow every key, before Enter.
    void typedDecimalsAndAmountsFollowTyping_data()
    {
        // Rows cover both decimal signs under Turkish and C settings, for a rate box and for the
        // price box, plus a grouped price in each locale's style. With price 100 and quantity 2:
        // rate 12.5 gives 87.5 x 1.18 = 103.25, x 2 = 206.5; price 12.5 gives 14.75 x 2 = 29.5;
        // price 1234.5 gives 1456.71 x 2 = 2913.42.
        QTest::addColumn<QString>("yerel");
        QTest::addColumn<QString>("kutu");
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<double>("deger");
        QTest::addColumn<double>("tutar");
        for (const char* yerel : {"tr", "C"})
            for (const char* yazilan : {"12.5", "12,5"}) {
                QTest::addRow("%s rate %s", yerel, yazilan) << yerel << "edindirim1" << yazilan << 12.5 << 206.5;
                QTest::addRow("%s price %s", yerel, yazilan) << yerel << "birimfiyat" << yazilan << 12.5 << 29.5;
            }
        QTest::newRow("tr grouped price") << "tr" << "birimfiyat" << "1.234,5" << 1234.5 << 2913.42;
        QTest::newRow("C grouped price") << "C" << "birimfiyat" << "1,234.5" << 1234.5 << 2913.42;
    }
    void typedDecimalsAndAmountsFollowTyping()
    {
        QFETCH(QString, yerel);
        QFETCH(QString, kutu);
        QFETCH(QString, yazilan);
        QFETCH(double, deger);
        QFETCH(double, tutar);
        // setDefault changes the locale for the whole process, so the previous default is kept and
        // put back at the end.
        const QLocale onceki;
        QLocale::setDefault(yerel == u"tr" ? QLocale(QLocale::Turkish, QLocale::Turkey) : QLocale::c());
        QStringList& mesajlar = mesajlariTopla();
        Dlg d = yeni();
        d->kdvoran = 18;
        d->FiyatDuzenlemeIzni(true);
        d->birimfiyat->setValue(100);
        adetYaz(*d, QStringLiteral("2"));
        d->show();
        // The box is looked up by object name, so the "kutu" values must match the dialog's child
        // names.
        auto* k = d->findChild<pel::AmountBox*>(kutu);
        k->setFocus();
        k->selectAll();
        QTest::keyClicks(k, yazilan);
        QCOMPARE(k->value(), deger);
        QCOMPARE(d->geneltutar->value(), tutar); // no Enter yet
        // ParcaliTus1 is the add button; a result of 1 means the dialog accepted.
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        QCOMPARE(d->result(), 1);
        QCOMPARE(k->value(), deger);
        // After adding, the box's text is rewritten with the amount pattern, whatever form was
        // typed.
        QCOMPARE(k->text(), pel::formatFloat(deger, QStringLiteral("#,###,##0.00")));
        QVERIFY(mesajlar.isEmpty());
        pel::setModalHook({});
        QLocale::setDefault(onceki);
    }

    // A text that is no amount is refused with a message; "add" stays
    // closed and the value is not changed behind the user's back.
    void unreadableAmountIsRefused()
    {
        const QLocale onceki;
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        QStringList& mesajlar = mesajlariTopla();
        Dlg d = yeni();
        d->kdvoran = 18;
        d->FiyatDuzenlemeIzni(true);
        d->birimfiyat->setValue(100);
        d->edindirim1->setValue(5);
        d->show();
        d->edindirim1->setFocus();
        d->edindirim1->selectAll();
        // Under Turkish settings "1,2,5" has two decimal commas and must not read as an amount.
        QTest::keyClicks(d->edindirim1, QStringLiteral("1,2,5"));
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        // The add is refused: the dialog stays visible and exactly one message is shown.
        QVERIFY(d->isVisible());
        QCOMPARE(mesajlar.size(), 1);
        QVERIFY(mesajlar.first().startsWith(QStringLiteral("\"1,2,5\" tutarı anlaşılamadı")));
        // The bad text is left as typed and focus returns to its box so the user can correct it.
        QCOMPARE(d->edindirim1->text(), QStringLiteral("1,2,5"));
        QCOMPARE(d->focusWidget(), d->edindirim1);
        d->edindirim1->selectAll();
        QTest::keyClicks(d->edindirim1, QStringLiteral("12.5"));
        QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        QCOMPARE(d->result(), 1);
        QCOMPARE(d->edindirim1->value(), 12.5);
        // Still one message: the corrected value goes through without another.
        QCOMPARE(mesajlar.size(), 1);
        pel::setModalHook({});
        QLocale::setDefault(onceki);
    }

    // Quantity 0 or an empty quantity is not added: a message, the dialog
    // stays open, and what is typed next is what the caller reads.
    void quantityZeroOrEmptyIsNotAdded_data()
    {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<bool>("tusla"); // "Sipariş ekle" instead of Enter
        QTest::addColumn<QString>("mesaj");
        // The two messages differ: a typed 0 gets the range message, an empty box a request for a
        // quantity.
        const QString sifir = QStringLiteral("Adet 1 ile 10000 arasında bir tam sayı olmalıdır !");
        const QString bos = QStringLiteral("Lütfen adet giriniz !");
        QTest::newRow("0 Enter") << "0" << false << sifir;
        QTest::newRow("empty Enter") << "" << false << bos;
        QTest::newRow("0 button") << "0" << true << sifir;
        QTest::newRow("empty button") << "" << true << bos;
    }
    void quantityZeroOrEmptyIsNotAdded()
    {
        QFETCH(QString, yazilan);
        QFETCH(bool, tusla);
        QFETCH(QString, mesaj);
        QStringList& mesajlar = mesajlariTopla();
        Dlg d = yeni();
        d->kdvoran = 18;
        d->birimfiyat->setValue(100);
        d->adet->setValue(5); // a basket line's quantity
        d->show();
        adetYaz(*d, yazilan);
        // Before adding, an empty box already shows the amounts for 1 (118), while 0 shows 0.
        QCOMPARE(d->geneltutar->value(), yazilan.isEmpty() ? 118.0 : 0.0);
        const auto ekle = [&] {
            if (tusla)
                QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
            else
                QTest::keyClick(d->adet, Qt::Key_Return);
        };
        // Enter in the quantity box and the add button must both run the same check.
        ekle();
        QVERIFY(d->isVisible());
        QCOMPARE(mesajlar, QStringList{mesaj});
        // After the message, focus goes back to the quantity box.
        QCOMPARE(d->focusWidget(), d->adet);
        adetYaz(*d, QStringLiteral("7"));
        ekle();
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), 1);
        // The caller reads 7 through Miktar and through the box; the basket line's 5 and the
        // refused text are gone.
        QCOMPARE(d->Miktar(), 7);
        QCOMPARE(d->adet->value(), 7);
        QCOMPARE(mesajlar.size(), 1);
        pel::setModalHook({});
    }

    // -1 marks a dialog still open after the action; 1 is add, 2 is cancel or closing the window.
    void sonuc_data()
    {
        QTest::addColumn<QString>("eylem");
        QTest::addColumn<int>("sonuc"); // -1: still open
        QTest::newRow("Enter in adet") << "adet" << 1;
        QTest::newRow("keypad Enter in adet") << "adetKeypad" << 1;
        QTest::newRow("Enter in birimfiyat") << "birimfiyat" << -1;
        QTest::newRow("Sipariş ekle") << "ekle" << 1;
        QTest::newRow("Vazgeç") << "vazgec" << 2;
        QTest::newRow("window closed") << "kapat" << 2;
    }
    void sonuc()
    {
        QFETCH(QString, eylem);
        QFETCH(int, sonuc);
        Dlg d = yeni();
        d->kdvoran = 18;
        d->FiyatDuzenlemeIzni(true);
        d->birimfiyat->setValue(50);
        // The hook plays the user inside execModal: it shows the dialog, types quantity 4 and
        // performs the row's action. It returns -1 if the dialog is still open, else its result,
        // then hides the dialog.
        pel::setModalHook([&](QDialog& dlg) {
            auto& s = static_cast<Tstokayarinti&>(dlg);
            s.show();
            adetYaz(s, QStringLiteral("4"));
            if (eylem == u"adet")
                QTest::keyClick(s.adet, Qt::Key_Return);
            else if (eylem == u"adetKeypad")
                QTest::keyClick(s.adet, Qt::Key_Enter, Qt::KeypadModifier);
            else if (eylem == u"birimfiyat") {
                s.birimfiyat->selectAll();
                QTest::keyClicks(s.birimfiyat, "60");
                QTest::keyClick(s.birimfiyat, Qt::Key_Return);
            } else if (eylem == u"ekle")
                QTest::mouseClick(s.ParcaliTus1, Qt::LeftButton);
            else if (eylem == u"vazgec")
                QTest::mouseClick(s.ParcaliTus2, Qt::LeftButton);
            else
                s.close();
            const int r = s.isVisible() ? -1 : s.result();
            s.hide();
            return r;
        });
        QCOMPARE(pel::execModal(*d), sonuc);
        pel::setModalHook({});
        // The typed quantity 4 is kept whatever the outcome, cancel included.
        QCOMPARE(d->Miktar(), 4);
        if (eylem == u"birimfiyat") {
            // The typed price is taken, the amounts follow; nothing else.
            QCOMPARE(d->birimfiyat->value(), 60.0);
            // 60 x 1.18 = 70.8 per unit, x 4 = 283.2.
            QCOMPARE(d->geneltutar->value(), 283.2);
        }
    }

    void duzenlemeIzni_data()
    {
        QTest::addColumn<bool>("izin");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }
    void duzenlemeIzni()
    {
        QFETCH(bool, izin);
        Dlg d = yeni();
        d->FiyatDuzenlemeIzni(izin);
        d->show();
        // The price and the four rates follow the permission; the discount, VAT-inclusive and
        // total boxes are read-only either way.
        for (pel::AmountBox* k : {d->birimfiyat, d->edindirim1, d->edindirim2, d->edindirim3,
                                  d->edindirim4})
            QCOMPARE(k->isReadOnly(), !izin);
        for (pel::AmountBox* k : {d->indtutar, d->kdvdahiltutar, d->geneltutar})
            QVERIFY(k->isReadOnly());
        // GridPanel2 is shown only when editing is allowed.
        QCOMPARE(d->GridPanel2->isVisible(), izin);
        d->birimfiyat->setValue(10);
        d->birimfiyat->selectAll();
        QTest::keyClicks(d->birimfiyat, "25");
        QTest::keyClick(d->birimfiyat, Qt::Key_Return);
        // Without permission the read-only box ignores the typed keys and keeps the 10 set in
        // code.
        QCOMPARE(d->birimfiyat->value(), izin ? 25.0 : 10.0);
    }

    void resimler()
    {
        Dlg d = yeni(815);
        QImage kendi(40, 30, QImage::Format_RGB32);
        kendi.fill(Qt::red);
        // The dialog's own picture is set first and stays in view until a remote one arrives.
        d->Image1->setPicture(kendi);
        d->show();
        // Showing starts exactly one request, for ResimUrl followed by the stock number.
        // initTestCase pointed that address at a refusing port, so no image arrives by itself.
        QCOMPARE(d->AsyncResim1->Url(), ResimUrl + QStringLiteral("815"));
        QCOMPARE(d->AsyncResim1->IstekSayisi(), 1);
        QVERIFY(d->Image1->isVisible());
        // The async image sits exactly over Image1, so changing which one is visible swaps them in
        // place.
        QCOMPARE(d->AsyncResim1->geometry(), d->Image1->geometry());

        QImage gelen(20, 20, QImage::Format_RGB32);
        gelen.fill(Qt::blue);
        // SetResim plays the arrival of the remote image: Image1 hides and AsyncResim1 shows.
        d->AsyncResim1->SetResim(gelen);
        QVERIFY(!d->Image1->isVisible());
        QVERIFY(d->AsyncResim1->isVisible());
    }
};

QTEST_MAIN(TestStokAyrinti)
#include "test_stokayarinti.moc"
