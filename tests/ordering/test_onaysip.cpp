// The order confirmation against the reference server and a scripted one.

#include "ordering/onaysip.h"
#include "platform/seams.h"
#include "remote/baglanti.h"
#include "remote/sahtesunucu.h"
#include "remote/wire/wire.h"
#include "server/sunucudestek.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFontMetricsF>
#include <QTest>

#include <map>
#include <mutex>

namespace {

// A row of an ID/ADI table; Q_DECLARE_METATYPE below lets lists of it serve as a data column.
struct IdAd {
    int id;
    QString ad;
};

// Encodes the rows in the wire format the scripted server returns as a method result.
QByteArray idAdTablosu(const QList<IdAd>& satirlar)
{
    pel::TableData t({{QStringLiteral("ID"), pel::FieldType::Int32},
                      {QStringLiteral("ADI"), pel::FieldType::String, 50}});
    for (const IdAd& s : satirlar) {
        // appendRows returns the index of the new row, which is then filled.
        const int r = t.appendRows(1);
        t.setInt(r, 0, s.id);
        t.setText(r, 1, s.ad);
    }
    return pel::wire::encodeTable(t);
}

struct Tasiyici {
    int sirano;
    QString ad, uyari;
};

// Carrier rows; the tests below expect a confirmed carrier's SIRANO in KN and its UYARI as the
// shown warning.
QByteArray kargoTablosu(const QList<Tasiyici>& satirlar)
{
    pel::TableData t({{QStringLiteral("SIRANO"), pel::FieldType::Int32},
                      {QStringLiteral("ADI"), pel::FieldType::String, 50},
                      {QStringLiteral("UYARI"), pel::FieldType::String, 250}});
    for (const Tasiyici& s : satirlar) {
        const int r = t.appendRows(1);
        t.setInt(r, 0, s.sirano);
        t.setText(r, 1, s.ad);
        t.setText(r, 2, s.uyari);
    }
    return pel::wire::encodeTable(t);
}

// A scripted server: delivery kinds, cargo types and carriers per cargo type.
struct Sahte {
    SahteSunucu s;
    // The handler takes m before reading the three tables, which a test assigns after the server
    // has started.
    std::mutex m;
    QByteArray teslimler = idAdTablosu({});
    QByteArray turler = idAdTablosu({});
    std::map<int, QByteArray> kargolar;

    Sahte()
    {
        s.setIsleyici([this](const SahteIstek& i) {
            const QByteArray ad = i.metot();
            std::lock_guard lock(m);
            if (ad == "TeslimVer")
                return SahteSunucu::sonuc(teslimler);
            if (ad == "KargoVer")
                return SahteSunucu::sonuc(turler);
            if (ad == "KargolarVer") {
                // The first encoded parameter is the cargo type id; a type with no entry gets an
                // empty carrier table.
                const auto it = kargolar.find(pel::wire::decodeParameters(i.govde)[0].toInt32());
                return SahteSunucu::sonuc(it == kargolar.end() ? kargoTablosu({}) : it->second);
            }
            // Every other method gets the handshake reply.
            return SahteSunucu::elSikisma(i);
        });
        s.baslat();
    }
};

} // namespace

// Needed for QTest::addColumn and QFETCH with QList<IdAd>.
Q_DECLARE_METATYPE(QList<IdAd>)

namespace {

const QString kUyari = QStringLiteral("Bakiyeniz limitinizi aşıyor !");
// The total is passed as text already formatted, and the dialog shows it unchanged.
const QString kToplam = QStringLiteral("12.345,60");

} // namespace

class TestOnaySip : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    TSonucBilgisi musteri;
    QStringList dialogs;

    // Only the reference server needs a session; the scripted and closed servers are reached with
    // host and port alone.
    void baglan(TBaglanti& b, quint16 port)
    {
        b.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        b.SetParam(u"Port", QString::number(port));
        if (server && port == server->sunucu().port())
            test::oturumAc(b, musteri.BILGISAYARID());
    }
    std::unique_ptr<TONAYSIP> ac(TBaglanti& b)
    {
        // TONAYSIP::Ac returns a dialog the test owns, deleted when the pointer goes out of scope.
        return std::unique_ptr<TONAYSIP>(TONAYSIP::Ac(nullptr, b, kUyari, musteri, kToplam));
    }
    static QStringList ogeler(const QComboBox* c)
    {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    static QStringList ogeler(const pel::RadioGroup* g)
    {
        QStringList l;
        for (int i = 0; i < g->count(); ++i)
            l << QStringLiteral("%1=%2").arg(g->itemId(i)).arg(g->itemText(i));
        return l;
    }
    // Picks a carrier as the user does.
    static void tasiyiciSec(TONAYSIP& d, int i)
    {
        d.kargocombo->setCurrentIndex(i);
        Q_EMIT d.kargocombo->activated(i);
    }
    // Presses "Evet"; answers the warning it shows, if any.
    QString evet(TONAYSIP& d)
    {
        dialogs.clear();
        QTest::mouseClick(d.Button1, Qt::LeftButton);
        return dialogs.join(u'|');
    }

private Q_SLOTS:
    // Connection retries would otherwise sleep, so the wait hook does nothing; the modal hook
    // records each dialog's "mesaj" label, or its title, and returns 1.
    void initTestCase()
    {
        server = std::make_unique<test::TestSunucusu>();
        auto c = server->istemci();
        musteri = test::kimlikAl(*c, QStringLiteral("DEMO-MUSTERI"));
        QVERIFY(!musteri.ADI().isEmpty());
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
        pel::setModalHook([this](QDialog& d) {
            auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"));
            dialogs << (l ? l->text() : d.windowTitle());
            return 1;
        });
    }
    // Hooks are removed before the server is stopped.
    void cleanupTestCase()
    {
        pel::setModalHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    void init() { dialogs.clear(); }

    void opensWithSummaryKindsAndTypes()
    {
        TBaglanti b;
        baglan(b, server->sunucu().port());
        auto d = ac(b);
        QVERIFY(dialogs.isEmpty());
        QCOMPARE(d->windowTitle(), QStringLiteral("Sipariş Onay"));
        QCOMPARE(d->Label2->text(), QStringLiteral("Kullanıcı: ") + musteri.ADI() + QStringLiteral("\r\nCari     : ")
                                        + musteri.CariAdi() + QStringLiteral("\r\nTutar    : 12.345,60"));
        QCOMPARE(d->Label3->text(), kUyari);
        QCOMPARE(d->toplam, kToplam);
        QCOMPARE(d->bagc, &b);
        QCOMPARE(d->sbilgi, &musteri);
        QCOMPARE(ogeler(d->teslimbox),
                 QStringList({"1=Depodan Teslim", "2=Adrese Teslim", "3=Şubeden Teslim"}));
        // With three delivery kinds the second one (index 1) is preselected.
        QCOMPARE(d->teslimbox->itemIndex(), 1);
        QCOMPARE(ogeler(d->boxkargo),
                 QStringList({"1=Anlaşmalı Kargo", "2=Ambar", "3=Pelmora Servis Aracı"}));
        QCOMPARE(d->boxkargo->itemIndex(), -1);
        QCOMPARE(d->kargocombo->count(), 0);
        QVERIFY(!d->kargocombo->isEditable());
        // The dialog loaded its lists without leaving b connected.
        QVERIFY(!b.Connected()); // the kinds came over a copy

        // the summary's three colons share one x, whatever fonts the machine has
        const QStringList satirlar = d->Label2->text().split(QStringLiteral("\r\n"));
        QCOMPARE(satirlar.size(), 3);
        const QFontMetricsF olcu(d->Label2->font());
        QList<qreal> iknokta;
        for (const QString& satir : satirlar) {
            const qsizetype i = satir.indexOf(u':');
            QVERIFY(i > 0);
            iknokta << olcu.horizontalAdvance(satir.left(i));
        }
        QVERIFY2(qAbs(iknokta[0] - iknokta[1]) < 0.5 && qAbs(iknokta[0] - iknokta[2]) < 0.5,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(iknokta[0]).arg(iknokta[1]).arg(iknokta[2])));
        QCOMPARE(d->Label2->font().pixelSize(), 16);
        QVERIFY(d->Label2->font().bold());
        QVERIFY(d->Label3->font().bold() && d->Label3->font().fixedPitch() && d->Label3->wordWrap());
        QCOMPARE(d->Label1->text(), QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"));
        QCOMPARE(d->Label1->font().pixelSize(), 20);
        QVERIFY(d->Label1->font().bold() && d->Label1->wordWrap());
        QCOMPARE(d->Label1->alignment(), Qt::AlignCenter);
        QCOMPARE(d->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    }

    void carriersFollowTheCargoType()
    {
        TBaglanti b;
        baglan(b, server->sunucu().port());
        auto d = ac(b);
        // One carrier: chosen at once, its warning shown.
        d->boxkargo->click(2);
        QCOMPARE(ogeler(d->kargocombo), QStringList({" ", "Pelmora Dağıtım"}));
        QCOMPARE(d->kargocombo->currentIndex(), 1);
        QCOMPARE(d->uyarikargo->text(), QStringLiteral("Servis aracı hafta içi 09:00-17:00 arası dağıtım yapar."));
        QVERIFY(!b.Connected());
        // Several: the list is replaced, nothing chosen, the warning gone.
        d->boxkargo->click(0);
        QCOMPARE(ogeler(d->kargocombo), QStringList({" ", "Yurtiçi Kargo", "Aras Kargo", "MNG Kargo"}));
        QCOMPARE(d->kargocombo->currentIndex(), -1);
        QCOMPARE(d->uyarikargo->text(), QString());
        // The kargo table holds three rows while the combo holds four items: item i is table row i
        // - 1.
        QCOMPARE(d->kargo.rowCount(), 3);
        tasiyiciSec(*d, 3);
        QCOMPARE(d->uyarikargo->text(), QStringLiteral("Ağır parçalarda desi ücreti alıcıya aittir."));
        tasiyiciSec(*d, 0);
        QCOMPARE(d->uyarikargo->text(), QString());
        tasiyiciSec(*d, 1);
        QVERIFY(!d->uyarikargo->text().isEmpty());
        d->boxkargo->click(1);
        QCOMPARE(ogeler(d->kargocombo), QStringList({" ", "Özkaraman Ambarı", "Has Anadolu Ambarı"}));
        QCOMPARE(d->kargocombo->currentIndex(), -1);
        QCOMPARE(d->uyarikargo->text(), QString());
        QVERIFY(dialogs.isEmpty());
    }

    void evetChecksInOrderThenDelivers()
    {
        TBaglanti b;
        baglan(b, server->sunucu().port());
        auto d = ac(b);
        // "Evet" checks delivery kind, then cargo type, then carrier, and reports the first one
        // missing.
        d->teslimbox->setItemIndex(-1);
        QCOMPARE(evet(*d), QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
        d->teslimbox->click(2);
        QCOMPARE(evet(*d), QStringLiteral("Lütfen Kargo Türünü Seçiniz !"));
        d->boxkargo->click(0);
        QCOMPARE(evet(*d), QStringLiteral("Lütfen Kargo  Seçiniz !"));
        QCOMPARE(d->focusWidget(), d->kargocombo);
        tasiyiciSec(*d, 0);
        // Picking the blank item counts as no carrier.
        QCOMPARE(evet(*d), QStringLiteral("Lütfen Kargo  Seçiniz !"));
        QCOMPARE(d->result(), 0);

        tasiyiciSec(*d, 2);
        d->aciklamagir->setPlainText(QStringLiteral("Kapıda ödeme\nSabah teslim\n"));
        QCOMPARE(evet(*d), QString());
        QCOMPARE(d->result(), 1);
        QCOMPARE(d->td, 3);
        QCOMPARE(d->kt, 1);
        // KN takes the chosen carrier's SIRANO, not its combo index.
        QCOMPARE(d->KN, 2); // Aras Kargo
        // Aciklama turns each '\n' of the text into "\r\n".
        QCOMPARE(d->Aciklama(), QStringLiteral("Kapıda ödeme\r\nSabah teslim\r\n"));
        d->aciklamagir->clear();
        QCOMPARE(d->Aciklama(), QString());
    }

    void hayirAndClosingGiveTwo()
    {
        TBaglanti b;
        baglan(b, server->sunucu().port());
        auto d = ac(b);
        // "Hayır", closing the window and Escape each set result 2; the result is reset to 0 in
        // between to show each one sets it.
        QTest::mouseClick(d->Button2, Qt::LeftButton);
        QCOMPARE(d->result(), 2);
        d->setResult(0);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        d->close();
        QCOMPARE(d->result(), 2);
        d->setResult(0);
        d->show();
        QTest::keyClick(d.get(), Qt::Key_Escape);
        QCOMPARE(d->result(), 2);
    }

    void preselectsTheSecondKind_data()
    {
        QTest::addColumn<QList<IdAd>>("kinds");
        QTest::addColumn<int>("index");
        // The second kind is preselected when there are at least two, the only one when there is
        // one, none when there are none.
        QTest::newRow("three") << QList<IdAd>{{5, "A"}, {6, "B"}, {7, "C"}} << 1;
        QTest::newRow("one") << QList<IdAd>{{9, "Tek"}} << 0;
        QTest::newRow("none") << QList<IdAd>{} << -1;
    }
    void preselectsTheSecondKind()
    {
        QFETCH(QList<IdAd>, kinds);
        QFETCH(int, index);
        Sahte s;
        s.teslimler = idAdTablosu(kinds);
        s.turler = idAdTablosu({{4, "Kargo"}});
        s.kargolar[4] = kargoTablosu({{11, "Aras", ""}});
        TBaglanti b;
        baglan(b, s.s.port());
        auto d = ac(b);
        QCOMPARE(d->teslimbox->count(), int(kinds.size()));
        QCOMPARE(d->teslimbox->itemIndex(), index);
        d->boxkargo->click(0);
        // The single carrier is chosen at once, at index 1 after the blank item.
        QCOMPARE(d->kargocombo->currentIndex(), 1);
        if (index < 0) {
            QCOMPARE(evet(*d), QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
            QCOMPARE(d->result(), 0);
        } else {
            QCOMPARE(evet(*d), QString());
            QCOMPARE(d->td, kinds[index].id);
            QCOMPARE(d->kt, 4);
            QCOMPARE(d->KN, 11);
        }
    }

    void sameNamesGiveTheFirstAndEmptyTypeCannotConfirm()
    {
        Sahte s;
        s.teslimler = idAdTablosu({{1, "Depodan"}});
        s.turler = idAdTablosu({{10, "Hızlı"}, {20, "Boş"}});
        s.kargolar[10] = kargoTablosu({{7, "Aras", "birinci"}, {8, "Aras", "ikinci"}, {9, "Yurtiçi", ""}});
        TBaglanti b;
        baglan(b, s.s.port());
        auto d = ac(b);
        // A type whose carrier table is empty leaves only the blank item, so nothing can be
        // confirmed.
        d->boxkargo->click(1);
        QCOMPARE(ogeler(d->kargocombo), QStringList({" "}));
        QCOMPARE(d->kargocombo->currentIndex(), -1);
        QCOMPARE(evet(*d), QStringLiteral("Lütfen Kargo  Seçiniz !"));

        d->boxkargo->click(0);
        QCOMPARE(ogeler(d->kargocombo), QStringList({" ", "Aras", "Aras", "Yurtiçi"}));
        // Index 2 is the second "Aras" (SIRANO 8), yet the warning and KN come from the first row
        // with that name, SIRANO 7.
        tasiyiciSec(*d, 2);
        QCOMPARE(d->uyarikargo->text(), QStringLiteral("birinci"));
        QCOMPARE(evet(*d), QString());
        QCOMPARE(d->KN, 7);
        QCOMPARE(d->kt, 10);
        QCOMPARE(d->td, 1);
    }

    void connectionFailureWhileLoadingLeavesEmptyGroups()
    {
        // The port is reserved but nothing listens on it, so every connection attempt fails.
        SahteSunucu kapali; // reserved, never listening
        TBaglanti b;
        baglan(b, kapali.port());
        auto d = ac(b);
        // One message per attempt plus the final "cannot connect" message.
        QCOMPARE(dialogs.size(), kBaglantiDenemeSayisi + 1);
        QCOMPARE(dialogs.last(), kBaglantiKurulamiyor);
        QCOMPARE(d->teslimbox->count(), 0);
        QCOMPARE(d->boxkargo->count(), 0);
        QCOMPARE(evet(*d), QStringLiteral("Lütfen Teslim Durumu Seçiniz !"));
    }

    void carrierLoadFailureKeepsTheListButNotItsCarrier()
    {
        TBaglanti b;
        baglan(b, server->sunucu().port());
        auto d = ac(b);
        d->boxkargo->click(0);
        tasiyiciSec(*d, 1);
        const QStringList once = ogeler(d->kargocombo);

        // Moving b to a closed port makes the next carrier load fail.
        SahteSunucu kapali;
        b.SetParam(u"Port", QString::number(kapali.port()));
        d->boxkargo->click(1);
        QCOMPARE(dialogs.size(), kBaglantiDenemeSayisi + 1);
        QCOMPARE(dialogs.last(), kBaglantiKurulamiyor);
        // The failed load keeps the previous type's carriers in the combo but clears the warning.
        QCOMPARE(ogeler(d->kargocombo), once);
        QCOMPARE(d->uyarikargo->text(), QString());

        // A carrier of the other cargo type is never delivered: "Evet" loads
        // the chosen type's carriers again and asks for one.
        tasiyiciSec(*d, 2);
        // "Evet" reloads carriers for the chosen type; on the closed port that fails again, so the
        // connection messages come first and the carrier request ends the list.
        QVERIFY(evet(*d).endsWith(QStringLiteral("Lütfen Kargo  Seçiniz !")));
        QCOMPARE(d->result(), 0);
        baglan(b, server->sunucu().port());
        // After the port is restored the reload replaces the list and drops the earlier pick.
        QCOMPARE(evet(*d), QStringLiteral("Lütfen Kargo  Seçiniz !"));
        QCOMPARE(ogeler(d->kargocombo), QStringList({" ", "Özkaraman Ambarı", "Has Anadolu Ambarı"}));
        tasiyiciSec(*d, 2);
        QCOMPARE(evet(*d), QString());
        QCOMPARE(d->kt, 2);
        // Index 2 is Has Anadolu Ambarı, whose SIRANO on the reference server is 5.
        QCOMPARE(d->KN, 5);
    }
};


QTEST_MAIN(TestOnaySip)
#include "test_onaysip.moc"
