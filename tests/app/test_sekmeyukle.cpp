// The tab-load pattern against the reference server in this process.

#include "app/anaform.h"
#include "media/acilisreklam.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/localtable.h"
#include "platform/seams.h"
#include "remote/proxim.h"
#include "server/sunucudestek.h"
#include "signin/girisform.h"

#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <future>

namespace {

// A page's list and grid, and a load of them that records how it ended.
struct Sayfa {
    // The list a load fills and the grid that shows it; the constructor binds the grid to the
    // list, so the grid's rows follow the list.
    pel::LocalTable liste;
    pel::GridView grid;
    bool done = false;
    bool ok = false;
    Sayfa() { grid.setTable(&liste); }
    // Builds a load for this page: grid, list and server call are filled in, and the completion
    // records that it ran and whether it succeeded. The completion captures this, so the Sayfa
    // must outlive the load.
    TForm1::TSekmeYukleme yukleme(std::function<pel::TableData(TServerMethods1Client&)> cagri)
    {
        TForm1::TSekmeYukleme y;
        y.grid = &grid;
        y.liste = &liste;
        y.cagri = std::move(cagri);
        y.bitti = [this](bool basarili) {
            done = true;
            ok = basarili;
        };
        return y;
    }
};

// One row with IDNO = idno.
pel::TableData tekSatir(int idno)
{
    // Builds a one-column table with a single row whose IDNO is idno, so the rows of a load can be
    // told from the test's own.
    pel::TableData t(QList<pel::FieldDef>{{QStringLiteral("IDNO"), pel::FieldType::Int32}});
    t.setInt(t.appendRows(1), 0, idno);
    return t;
}

} // namespace

// Each test opens a main window against a server running in this process, hands SekmeYukle a load
// and waits up to 20 seconds for its completion before checking the list, the grid, the busy
// picture and the dialogs shown.
class TestSekmeYukle : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestSunucusu> server;
    QStringList dialogs;
    TSonucBilgisi musteri;

    // Sign-in is answered with the customer's identity and the local address, the opening advert
    // is rejected with 2, and every other dialog's text, from a QMessageBox, a label named mesaj
    // or else the window title, is recorded and accepted. The window then connects to the test
    // server and waits for its start-up batch; a timeout only warns.
    std::unique_ptr<TForm1> mainWindow()
    {
        pel::setModalHook([this](QDialog& d) {
            if (auto* g = qobject_cast<Tgirisform*>(&d)) {
                g->Bilgim->Kopyala(musteri);
                g->Bilgim->SetDisip(QStringLiteral("127.0.0.1"));
                return 1;
            }
            if (qobject_cast<Tacilisreklam*>(&d))
                return 2;
            if (auto* m = qobject_cast<QMessageBox*>(&d)) {
                dialogs << m->text();
                return 1;
            }
            auto* l = d.findChild<QLabel*>(QStringLiteral("mesaj"));
            dialogs << (l ? l->text() : d.windowTitle());
            return 1;
        });
        auto f = std::make_unique<TForm1>();
        f->bagc.SetParam(u"HostName", QStringLiteral("127.0.0.1"));
        f->bagc.SetParam(u"Port", QString::number(server->sunucu().port()));
        test::oturumAc(f->bagc, musteri.BILGISAYARID());
        // the start-up batch ends before the test goes on
        QSignalSpy acilis(f.get(), &TForm1::AcilisBitti);
        if (!acilis.wait(30000))
            qWarning("start-up batch did not end");
        return f;
    }

private Q_SLOTS:
    // The server starts once for all tests, the customer identity is fetched once, and the
    // connection wait hook is replaced by one that returns at once, so any wait asked for through
    // it takes no time.
    void initTestCase()
    {
        server = std::make_unique<test::TestSunucusu>();
        auto c = server->istemci();
        musteri = test::kimlikAl(*c, QStringLiteral("DEMO-MUSTERI"));
        SetBaglantiBeklemeKancasi([](std::chrono::milliseconds) {});
    }
    // The hooks are removed before the server is stopped.
    void cleanupTestCase()
    {
        pel::setModalHook({});
        SetBaglantiBeklemeKancasi({});
        server.reset();
    }
    void init() { dialogs.clear(); }

    void fillsTheListWhileTheGridIsDetached()
    {
        auto f = mainWindow();
        Sayfa s;
        s.grid.setColumns({pel::GridColumn("IDNO", "IDNO"), pel::GridColumn("TUTAR", "TUTAR")});
        auto* gif = f->gifoncekiler;
        const qint32 carino = musteri.CARINO();
        TForm1::TSekmeYukleme y = s.yukleme([carino](TServerMethods1Client& c) {
            const pel::TableData* rows = c.OncekiSiparisler(carino);
            return rows ? *rows : pel::TableData();
        });
        y.gif = gif;
        f->SekmeYukle(y);
        // Read right after SekmeYukle returns, before QTRY lets the event loop run, so it sees the
        // page mid-load: grid detached and disabled, busy picture shown.
        const bool detachedWhileLoading = !s.grid.isAttached() && !s.grid.isEnabled() && !gif->isHidden();
        QTRY_VERIFY_WITH_TIMEOUT(s.done, 20000);
        QVERIFY(detachedWhileLoading);
        QVERIFY(s.ok);
        QVERIFY(s.grid.isAttached());
        QVERIFY(s.grid.isEnabled());
        QVERIFY(gif->isHidden());
        QVERIFY(s.liste.isOpen());
        QVERIFY(s.liste.rowCount() > 0); // the demo customer has previous orders
        QCOMPARE(s.grid.rowCount(), s.liste.rowCount());
        // Every Double field of the filled list gets the amount format #,###,##0.00.
        for (int c = 0; c < s.liste.fieldCount(); ++c)
            if (s.liste.field(c).type == pel::FieldType::Double)
                QCOMPARE(s.liste.displayFormat(c), QStringLiteral("#,###,##0.00"));
        QVERIFY(dialogs.isEmpty());
    }

    void failureShowsTheConnectionMessage()
    {
        auto f = mainWindow();
        // The port is broken only after start-up, so the start-up batch succeeds and only this
        // load fails to connect.
        f->bagc.SetParam(u"Port", QStringLiteral("1"));
        Sayfa s;
        TForm1::TSekmeYukleme y = s.yukleme([](TServerMethods1Client&) { return pel::TableData(); });
        y.gif = f->gifekstre;
        f->SekmeYukle(y);
        QTRY_VERIFY_WITH_TIMEOUT(s.done, 20000);
        QVERIFY(!s.ok);
        QCOMPARE(dialogs.size(), 12); // eleven plain boxes, then the completion's message
        QCOMPARE(dialogs.last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
        QVERIFY(s.grid.isAttached());
        QVERIFY(f->gifekstre->isHidden());
    }

    // The call throws, and with hataBasarisizliktir left as it is, the load fails with the
    // connection message instead of the error's own text.
    void serverErrorCountsAsFailureWhenAsked()
    {
        auto f = mainWindow();
        Sayfa s;
        f->SekmeYukle(s.yukleme([](TServerMethods1Client&) -> pel::TableData {
            throw pel::Error(QStringLiteral("Stok bulunamadı"));
        }));
        QTRY_VERIFY_WITH_TIMEOUT(s.done, 20000);
        QVERIFY(!s.ok);
        QCOMPARE(dialogs, QStringList{"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"});
    }

    void otherServerErrorsShowTheirTextAndKeepTheLines()
    {
        auto f = mainWindow();
        Sayfa s;
        s.liste.replaceContent(tekSatir(7));
        TForm1::TSekmeYukleme y = s.yukleme([](TServerMethods1Client&) -> pel::TableData {
            throw pel::Error(QStringLiteral("Sepet okunamadı"));
        });
        // With hataBasarisizliktir false the error's own text is shown and the list keeps its
        // existing IDNO 7 row.
        y.hataBasarisizliktir = false;
        f->SekmeYukle(y);
        QTRY_VERIFY_WITH_TIMEOUT(s.done, 20000);
        QVERIFY(!s.ok);
        // Compared with retries, so the message may be recorded after the completion flag is set.
        QTRY_COMPARE(dialogs, QStringList{"Sepet okunamadı"});
        QCOMPARE(s.liste.rowCount(), 1);
        QCOMPARE(s.liste.fieldValue(u"IDNO").toInt(), 7);
        QVERIFY(s.grid.isAttached());
        QVERIFY(s.grid.isEnabled());
    }

    void aListRefreshedMeanwhileKeepsItsNewerLines()
    {
        auto f = mainWindow();
        Sayfa s;
        // The call runs away from the test thread and blocks on bekle while the test replaces the
        // list with IDNO 2; released afterwards, the load's older IDNO 1 must not overwrite it. A
        // shared_future is used because the call is stored in a std::function, which needs a
        // copyable lambda.
        std::promise<void> birak;
        std::shared_future<void> bekle = birak.get_future().share();
        f->SekmeYukle(s.yukleme([bekle](TServerMethods1Client&) {
            bekle.wait();
            return tekSatir(1); // read before the refresh below
        }));
        s.liste.replaceContent(tekSatir(2));
        birak.set_value();
        QTRY_VERIFY_WITH_TIMEOUT(s.done, 20000);
        QCOMPARE(s.liste.rowCount(), 1);
        QCOMPARE(s.liste.fieldValue(u"IDNO").toInt(), 2);
        QVERIFY(s.grid.isEnabled());
        QVERIFY(dialogs.isEmpty());
    }
};

// A full application, since the main window and its grids are widgets.
QTEST_MAIN(TestSekmeYukle)
#include "test_sekmeyukle.moc"
