// The account-statement page: the customer's movements with a running
// balance and a debit/credit mark, loaded on every show; an invoice or a
// collection opens from its row.

#include "anaform.h"
#include "sayfakurallari.h"

#include "documents/ayrintifatura.h"
#include "documents/ayrintitahsilat.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QLayout>
#include <QMenu>
#include <QPushButton>

namespace {
// The object name is "cxGridDBTableView4" plus the field name. For example, kolon("BORC", "Borç")
// gives cxGridDBTableView4BORC, bound to BORC and captioned Borç. Without a caption, caption is
// never called.
pel::GridColumn kolon(const char* alan, const char* baslik = nullptr)
{
    pel::GridColumn c(QStringLiteral("cxGridDBTableView4") + QLatin1String(alan), QLatin1String(alan));
    if (baslik)
        c.caption(QString::fromUtf8(baslik));
    return c;
}
} // namespace

void TForm1::ekstreSayfasiKur()
{
    using pel::ColumnKind;
    const Qt::Alignment sol = Qt::AlignLeft | Qt::AlignVCenter;
    cxGrid5 = new pel::GridView(sccariekstre);
    cxGrid5->setObjectName(QStringLiteral("cxGrid5"));
    cxGrid5->setGridStyle(pel::GridStyle::headerSelection());
    // CARINO and IDNO are technical columns. Only BORC and ALACAK carry footer sums; BAKIYE has no
    // footer.
    cxGrid5->setColumns({
        kolon("CARINO").technical(),
        kolon("TARIH", "Tarih").width(130).alignment(sol),
        kolon("TURADI", "Tür Adı").width(170).alignment(sol),
        kolon("EVRAK", "Evrak No").width(150).alignment(sol),
        kolon("BORC", "Borç").kind(ColumnKind::Number).width(120).footer(pel::Summary::Sum),
        kolon("ALACAK", "Alacak").kind(ColumnKind::Number).width(120).footer(pel::Summary::Sum),
        kolon("KUR", "Kur").width(50).alignment(sol),
        kolon("BAKIYE", "Bakiye").kind(ColumnKind::Number).width(120),
        kolon("D").width(40).centred(),
        kolon("IDNO").technical(),
        kolon("ACIKLAMA", "Açıklama").width(300).alignment(sol),
    });
    // IDNO is the key, and H1Click reads it as the document number it passes on.
    cxGrid5->setKeyField(QStringLiteral("IDNO"));
    cxGrid5->setRowHeight(40);
    cxGrid5->setHeaderHeight(40);
    cxGrid5->setFooterVisible(true);
    // the running balance follows the server's order
    cxGrid5->setSortingAllowed(false);
    cxGrid5->setTable(&EKSTRE);
    sccariekstre->layout()->addWidget(cxGrid5);
    // The double click and the menu item both go to H1Click.
    connect(cxGrid5, &pel::GridView::rowDoubleClicked, this, [this] { Korumali([this] { H1Click(); }); });

    popekstre = new QMenu(cxGrid5);
    popekstre->setObjectName(QStringLiteral("popekstre"));
    H1 = popekstre->addAction(QStringLiteral("Hareket İncele"));
    H1->setObjectName(QStringLiteral("H1"));
    connect(H1, &QAction::triggered, this, [this] { Korumali([this] { H1Click(); }); });
    cxGrid5->setRowMenu(popekstre);

    connect(sPageControl1, &pel::PageControl::pageShown, this, [this](QWidget* p) {
        if (p == sccariekstre)
            Korumali([this] { sccariekstreShow(); });
    });
}

void TForm1::sccariekstreShow()
{
    TSekmeYukleme y;
    y.grid = cxGrid5;
    y.liste = &EKSTRE;
    y.gif = gifekstre;
    // The customer number is read here on the user-interface thread and captured by value, so the
    // worker never reads sbilgi.
    const qint32 carino = sbilgi.CARINO();
    // EkstreGetir
    y.cagri = [carino](TServerMethods1Client& c) {
        const pel::TableData* t = c.CariEkstreVer(carino);
        // A null reply becomes an empty table, which gives an empty list.
        return t ? *t : pel::TableData();
    };
    // The success flag is ignored: the running balance and the number format are applied in both
    // cases.
    y.bitti = [this](bool) {
        // also over what the list kept after a failed load
        sayfa::BakiyeHesapla(EKSTRE);
        SayiBicimiVer(EKSTRE);
    };
    SekmeYukle(std::move(y));
}

void TForm1::H1Click()
{
    // Nothing happens when no row is focused.
    const int satir = cxGrid5->focusedTableRow();
    if (satir < 0)
        return;
    const QString tur = EKSTRE.value(satir, EKSTRE.fieldIndex(u"TURADI")).toString();
    const qint32 evrakNo = EKSTRE.value(satir, EKSTRE.fieldIndex(u"IDNO")).toInt();
    // The kind of document comes from the row's TURADI text. Rows of any other kind open nothing.
    switch (sayfa::EvrakTuruBul(tur)) {
    case sayfa::etFatura:
        FaturaAc(evrakNo);
        break;
    case sayfa::etTahsilat:
        TahsilatAc(evrakNo);
        break;
    case sayfa::etDiger:
        break;
    }
}

void TForm1::FaturaAc(qint32 evrakNo)
{
    // Both tables are filled before the dialog is shown, each behind its own connection check. A
    // failed check leaves that table unfilled, but the dialog still opens.
    auto f = std::make_unique<Tayrinti_fatura>(this);
    FaturaYukle(f->fatura, evrakNo);
    FaturaAltYukle(f->alt, evrakNo);
    f->EnIyile();
    pel::execModal(*f);
}

void TForm1::FaturaYukle(pel::LocalTable& liste, qint32 evrakNo)
{
    if (!BaglantiKontrol(bagc, 1))
        return;
    TKapatici kapat(bagc);
    TServerMethods1Client c(bagc.DBXConnection());
    // The invoice header is asked for by customer number and document number; its lines below are
    // asked for by document number alone.
    TabloyaKopyala(c.FaturaGetir(sbilgi.CARINO(), evrakNo), liste);
}

void TForm1::FaturaAltYukle(pel::LocalTable& liste, qint32 evrakNo)
{
    if (!BaglantiKontrol(bagc, 1))
        return;
    TKapatici kapat(bagc);
    TServerMethods1Client c(bagc.DBXConnection());
    TabloyaKopyala(c.FaturaAltGetir(evrakNo), liste);
}

void TForm1::TahsilatAc(qint32 evrakNo)
{
    auto f = std::make_unique<Tayrinti_tahsilat>(this);
    const qint32 odemeNo = TahsilatYukle(f->TAH, evrakNo);
    f->EnIyile();
    // The document-print control shows only for a positive card-payment number. TahsilatYukle
    // returns 0 both when there is none and when the connection failed.
    f->belgeyaz->setVisible(odemeNo > 0);
    f->con = &bagc;
    f->sirano = odemeNo;
    pel::execModal(*f);
}

qint32 TForm1::TahsilatYukle(pel::LocalTable& liste, qint32 evrakNo)
{
    if (!BaglantiKontrol(bagc, 1))
        return 0;
    TKapatici kapat(bagc);
    TServerMethods1Client c(bagc.DBXConnection());
    const pel::TableData* satirlar = c.Tahsilat(evrakNo);
    // Both server calls are made on the same connection before the rows are copied, and the
    // payment number is looked up by the same document number.
    const qint32 odemeNo = c.SanalposSiranoVer(evrakNo);
    TabloyaKopyala(satirlar, liste);
    return odemeNo;
}
