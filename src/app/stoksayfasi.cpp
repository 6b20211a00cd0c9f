// The stock page: search, the catalogue grid and its layout rule, the drawn
// price cell, adding to the basket, item pictures, and the order list and
// stock movements of an item.

#include "anaform.h"
#include "sayfakurallari.h"

#include "documents/hareketstok.h"
#include "documents/tumsiparisler.h"
#include "ordering/stokayarinti.h"
#include "platform/error.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/icons.h"
#include "platform/pagecontrol.h"
#include "platform/seams.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Caption of the stock page; after a successful search it is passed to SayiliBaslik together with
// the row count, and on failure or clearing it is used unchanged.
const QString kStokListesi = QStringLiteral("Stok Listesi");

// Builds a column whose object name is "cxGrid1DBTableView1" followed by the field name, bound to
// that field; StokSutunAyarla looks columns up by the same joined name, so the prefix here and
// there must match.
pel::GridColumn kolon(const char* alan)
{
    return pel::GridColumn(QStringLiteral("cxGrid1DBTableView1") + QLatin1String(alan),
                           QLatin1String(alan));
}
} // namespace

// Returns a heap copy of sbilgi so a caller can hand ownership of it to a server call; SepeteEkle
// takes its copy before the connection check.
std::unique_ptr<TSonucBilgisi> TForm1::kimlikKopyasi() const
{
    return std::make_unique<TSonucBilgisi>(sbilgi);
}

// Must run before any search or layout pass, since AramaBaslat, StokSutunAyarla and eventFilter
// all use cxGrid1, kesikNotu, popstok and the filter installed on araedit here.
void TForm1::stokSayfasiKur()
{
    using pel::ColumnKind;
    cxGrid1 = new pel::GridView(sstoklistesi);
    cxGrid1->setGridStyle(pel::GridStyle::whiteLines());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The combined price column starts hidden and is shown only in the narrow layout; its draw and
    // text callbacks both call sayfa::FiyatBilgisiMetni on the same four fields, so the painted
    // cell and the column's text give the same content.
    pel::GridColumn fiyatBilgisi =
        pel::GridColumn(QStringLiteral("cxGrid1DBTableView1FiyatBilgisi"), {})
            .caption(QStringLiteral("Fiyat Bilgisi"))
            .draw([this](const pel::DrawCell& h) { cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(h); })
            .text([](const pel::GridRow& r) {
                return sayfa::FiyatBilgisiMetni(r.number(u"LISTEFIYAT1"), r.number(u"KAMPFIYAT"),
                                                r.number(u"NETFIYAT"), r.number(u"KDVDAHIL"));
            })
            .visible(false)
            .tag(2);
    // STOK_STOKNO must stay in this list, because setKeyField names it and every basket and menu
    // action reads the item number through keyValue().
    cxGrid1->setColumns({
        kolon("DURUM").caption(QStringLiteral("Durum")).statusIcons().tag(1),
        kolon("OEM1").caption(QStringLiteral("Oem1")).kind(ColumnKind::WrappedText).visible(false).tag(2)
            .footer(pel::Summary::Count),
        kolon("OEM2").caption(QStringLiteral("Oem2")).kind(ColumnKind::WrappedText).visible(false).tag(2),
        kolon("OEM3").caption(QStringLiteral("Oem3")).kind(ColumnKind::WrappedText).visible(false).tag(2),
        kolon("BARKOD").caption(QStringLiteral("Barkod")).kind(ColumnKind::WrappedText).tag(2),
        kolon("ADI").caption(QStringLiteral("Açıklama")).kind(ColumnKind::WrappedText).tag(3),
        kolon("OEM4").caption(QStringLiteral("Oem4")).kind(ColumnKind::WrappedText).visible(false).tag(2),
        kolon("STOK_STOKNO").kind(ColumnKind::Number).technical().tag(1),
        kolon("FINISHKOD").caption(QStringLiteral("Finish Kod")).visible(false).tag(2),
        kolon("URETICIKODU").caption(QStringLiteral("Üretici Kod")).visible(false).tag(2),
        kolon("RESIM").caption(QStringLiteral("Resim")).kind(ColumnKind::Icon).icon(1, pel::pictureIcon())
            .centred().tag(1),
        kolon("BARKOD_BARKODNO").technical().tag(1),
        kolon("DIGERADI").caption(QStringLiteral("Diğer Adı")).visible(false).tag(3),
        kolon("DPKOD").technical().tag(2),
        kolon("OEMNO").caption(QStringLiteral("Oem No")).visible(false).tag(2),
        kolon("BIRIM").caption(QStringLiteral("Birim")).visible(false).tag(1),
        kolon("MARKA").caption(QStringLiteral("Marka")).tag(2),
        kolon("MODEL").caption(QStringLiteral("Model")).tag(2),
        kolon("ANAGRUP").caption(QStringLiteral("Ana Grup")).visible(false).tag(2),
        kolon("OZELKOD").caption(QStringLiteral("Özel Kod")).tag(2),
        kolon("KALAN").kind(ColumnKind::Number).technical().tag(1),
        kolon("PKOD").technical().tag(1),
        kolon("KDV").kind(ColumnKind::Number).visible(false).tag(1),
        kolon("ALINANSIPARIS").kind(ColumnKind::Number).technical().tag(1),
        kolon("VERILENSIPARIS").kind(ColumnKind::Number).technical().tag(1),
        kolon("LISTEFIYAT1").caption(QStringLiteral("Liste Fiyatı")).amount().tag(2),
        kolon("KAMPFIYAT").caption(QStringLiteral("Kampanyalı Fiyat")).amount().tag(2),
        kolon("FIYAT").caption(QStringLiteral("Liste Fiyatı")).amount().visible(false).tag(2),
        kolon("Y").caption(QStringLiteral("Yeni")).kind(ColumnKind::Icon).icon(1, pel::newIcon())
            .icon(0, QIcon()).centred().tag(1),
        kolon("K").caption(QStringLiteral("Kampanyalı")).kind(ColumnKind::Icon).icon(1, pel::campaignIcon())
            .icon(0, QIcon()).centred().tag(1),
        kolon("INDIRIMYAZI").caption(QStringLiteral("İndirim Oran")).centred().tag(2),
        kolon("NETFIYAT").caption(QStringLiteral("Net Fiyatı")).amount().tag(2),
        kolon("KDVDAHIL").caption(QStringLiteral("KDV Dahil Fiyat")).amount().tag(3),
        fiyatBilgisi,
    });
    cxGrid1->setKeyField(QStringLiteral("STOK_STOKNO"));
    cxGrid1->setHeaderHeight(40);
    cxGrid1->setFooterVisible(true);
    // Starts with the wide row height; StokSutunAyarla switches between wide and narrow heights
    // once the window width is known.
    cxGrid1->setRowHeight(sayfa::kGenisSatirYuksekligi);
    cxGrid1->setTable(&stok);
    // The truncation note is added to the layout before the grid, so it sits above it; it stays
    // hidden until kesikNotuGoster gets a count of zero or more.
    kesikNotu = new QLabel(sstoklistesi);
    kesikNotu->setObjectName(QStringLiteral("kesikNotu"));
    kesikNotu->setWordWrap(true);
    kesikNotu->setStyleSheet(QStringLiteral("QLabel { background: #fff4ce; color: #5c4400; padding: 3px 6px; }"));
    kesikNotu->hide();
    sstoklistesi->layout()->addWidget(kesikNotu);
    sstoklistesi->layout()->addWidget(cxGrid1);
    connect(cxGrid1, &pel::GridView::rowDoubleClicked, this,
            [this] { Korumali([this] { cxGrid1DBTableView1DblClick(); }); });
    // Relayout on resize is skipped while araedit is disabled; AramaBaslat hands araedit to
    // SekmeYukle as y.kilitli.
    connect(cxGrid1, &pel::GridView::resized, this, [this] {
        if (araedit->isEnabled())
            StokSutunAyarla();
    });

    // Both "Sepete Ekle" and a row double-click run cxGrid1DBTableView1DblClick inside Korumali,
    // so the menu and the mouse follow one basket path.
    popstok = new QMenu(cxGrid1);
    popstok->setObjectName(QStringLiteral("popstok"));
    S2 = pel::addSeparatedItem(popstok, QStringLiteral("Sepete Ekle"));
    B1 = pel::addSeparatedItem(popstok, QStringLiteral("Sipariş Bakiyeleriniz"));
    S3 = pel::addSeparatedItem(popstok, QStringLiteral("Siparişleri Göster"));
    StokHareketleri1 = pel::addSeparatedItem(popstok, QStringLiteral("Stok Hareketleri"));
    connect(S2, &QAction::triggered, this, [this] { Korumali([this] { cxGrid1DBTableView1DblClick(); }); });
    connect(S3, &QAction::triggered, this, [this] {
        Korumali([this] {
            // The key is read only when a row has focus, because keyValue() has no row to read
            // otherwise.
            if (cxGrid1->hasFocusedRow())
                SiparisHareketleriAc(cxGrid1->keyValue().toInt());
        });
    });
    connect(StokHareketleri1, &QAction::triggered, this, [this] { Korumali([this] { StokHareketleriAc(); }); });
    cxGrid1->setRowMenu(popstok);

    // eventFilter handles Return/Enter and the typed letters of araedit; keepUpperCase is applied
    // alongside it.
    araedit->installEventFilter(this);
    pel::keepUpperCase(araedit);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
}

// For araedit key presses, Return or Enter starts a search and is consumed. A single printable
// character goes through araeditKeyPress and is then upper-cased. If that differs from the typed
// text, the upper form is inserted and the key is swallowed. For example, 'a' becomes "A" and is
// inserted, while 'A' is already equal and passes through. All other events go to QMainWindow.
bool TForm1::eventFilter(QObject* o, QEvent* e)
{
    if (o == araedit && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Korumali([this] { AramaBaslat(); });
            return true;
        }
        const QString metin = k->text();
        if (metin.size() == 1 && metin[0].isPrint()) {
            QChar tus = metin[0];
            araeditKeyPress(tus);
            const QString buyuk = QString(tus).toUpper();
            if (buyuk != metin) {
                araedit->insert(buyuk);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// Changes the caller's character in place through the reference, which is how eventFilter sees the
// folded letter.
void TForm1::araeditKeyPress(QChar& tus)
{
    tus = sayfa::TurkceHarfKatla(tus);
}

// Returns silently while the box is disabled, then switches to the stock page so the user sees the
// result or the warning. Text that sayfa::AramaYeterli rejects stops here with a warning and sends
// no request.
void TForm1::AramaBaslat()
{
    if (!araedit->isEnabled())
        return;
    sPageControl1->setActivePage(sstoklistesi);
    if (!sayfa::AramaYeterli(araedit->text())) {
        MesajGoster(QStringLiteral("Lütfen en az 3 harf giriniz !"), mtWarning, mbOKSeti, mbOK);
        return;
    }
    // The text and sbilgi are copied by value into the worker lambda, so the request does not read
    // form state while it runs.
    const QString metin = araedit->text();
    const TSonucBilgisi bilgi = sbilgi;
    // Filters, the empty-list text and the note are reset before loading, so nothing from the
    // previous search shows beside the new rows.
    cxGrid1->clearAllFilters();
    cxGrid1->setEmptyText({});
    kesikNotuGoster(-1);
    // Set on the worker, read after it has finished.
    auto kesik = std::make_shared<int>(-1);
    TSekmeYukleme y;
    y.grid = cxGrid1;
    y.liste = &stok;
    y.gif = gifstokara;
    y.kilitli = araedit;
    y.hatadaBosalt = true;
    y.cagri = [metin, bilgi, kesik](TServerMethods1Client& c) {
        pel::TableData t = StokAra(c, metin, bilgi);
        *kesik = c.SonTabloKesik();
        return t;
    };
    // Runs after the load. The caption gets the row count only on success. The empty text is set
    // only for a successful search with zero rows. The box is selected and focused again, ready
    // for the next search.
    y.bitti = [this, metin, kesik](bool basarili) {
        sPageControl1->setCaption(sstoklistesi, basarili ? SayiliBaslik(stok.rowCount(), kStokListesi)
                                                         : kStokListesi);
        if (basarili && stok.rowCount() == 0)
            cxGrid1->setEmptyText(sayfa::BosAramaMetni(metin));
        // Says the rows shown; a list emptied meanwhile (another customer) says nothing.
        kesikNotuGoster(basarili && *kesik >= 0 && stok.rowCount() > 0 ? stok.rowCount() : -1);
        araedit->selectAll();
        araedit->setFocus();
    };
    SekmeYukle(std::move(y));
}

pel::TableData TForm1::StokAra(TServerMethods1Client& istemci, const QString& metin,
                               const TSonucBilgisi& bilgi)
{
    // A fresh TSonucBilgisi copy is passed as a unique_ptr for each call. A result without an IND1
    // field is thrown as an error instead of being shown as a list.
    pel::TableData sonuc = istemci.StokAraGetir(metin, std::make_unique<TSonucBilgisi>(bilgi));
    if (sonuc.fieldIndex(u"IND1") < 0)
        throw pel::Error(QStringLiteral("Arama sonucu eksik geldi."));
    return sonuc;
}

// -1 hides the note; any value of zero or more shows the text sayfa::KesikAramaMetni builds from
// it. For example, 250 shows the note for 250 rows.
void TForm1::kesikNotuGoster(int satir)
{
    kesikNotu->setText(sayfa::KesikAramaMetni(satir));
    kesikNotu->setVisible(satir >= 0);
}

void TForm1::SpeedButton2Click()
{
    // The search button starts the same search as Enter in the box.
    AramaBaslat();
}

// Clears the search. The table is emptied and its caption reset only if it is open. Filters, the
// empty text, the note and the box are then reset, and the box is focused.
void TForm1::SpeedButton1Click()
{
    if (!araedit->isEnabled())
        return;
    if (stok.isOpen()) {
        stok.emptyTable();
        sPageControl1->setCaption(sstoklistesi, kStokListesi);
    }
    sPageControl1->setActivePage(sstoklistesi);
    cxGrid1->clearAllFilters();
    cxGrid1->setEmptyText({});
    kesikNotuGoster(-1);
    araedit->clear();
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::StokSutunAyarla()
{
    // Wide mode shows the four separate price columns; narrow mode hides them, shows the combined
    // FiyatBilgisi cell and uses the narrow row height.
    const bool genis = sayfa::GenisPencere(frameGeometry().width()); // the whole window, frame included
    const auto goster = [this](const char* ad, bool acik) {
        cxGrid1->setColumnVisible(cxGrid1->columnIndex(QString(QStringLiteral("cxGrid1DBTableView1") + QLatin1String(ad))),
                                  acik);
    };
    goster("LISTEFIYAT1", genis);
    // Users without campaigns never see the campaign price column.
    goster("KAMPFIYAT", genis && sbilgi.MusteriTipi() != mtKampanyasizMusteri);
    goster("NETFIYAT", genis);
    goster("KDVDAHIL", genis);
    goster("FiyatBilgisi", !genis);
    cxGrid1->setRowHeight(genis ? sayfa::kGenisSatirYuksekligi : sayfa::kDarSatirYuksekligi);
    // The narrow layout's OEM columns and price cell have widths of their
    // own; the others share what remains, so the grid fits the view.
    for (const char* ad : {"OEM1", "OEM2", "OEM3"})
        cxGrid1->setColumnFixedWidth(
            cxGrid1->columnIndex(QString(QStringLiteral("cxGrid1DBTableView1") + QLatin1String(ad))),
            genis ? 0 : sayfa::kDarOemGenisligi);
    // A width of 0 is passed in the wide layout, so there these columns take part in the width
    // rule with the others.
    cxGrid1->setColumnFixedWidth(cxGrid1->columnIndex(u"cxGrid1DBTableView1FiyatBilgisi"),
                                 genis ? 0 : sayfa::kDarFiyatHucresiGenisligi);
    // The weighted rule is set after the fixed widths, so it shares out only the width those
    // columns leave.
    cxGrid1->setWidthRule(pel::WidthRule::Weighted);
}

// Paints the background from the selection colour or the even/odd row colour, so the cell matches
// the grid's striping. It then draws the same text as the column's text callback, right-aligned
// and wrapped with a 10-pixel inset on each side. The painter is saved and restored so the pen
// change does not reach other cells.
void TForm1::cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(const pel::DrawCell& h) const
{
    const pel::GridStyle& stil = cxGrid1->gridStyle();
    const QColor zemin = h.selected ? stil.selection : (h.position % 2 == 0 ? stil.evenRow : stil.oddRow);
    h.painter.fillRect(h.rect, zemin);
    QString metin = sayfa::FiyatBilgisiMetni(h.row.number(u"LISTEFIYAT1"), h.row.number(u"KAMPFIYAT"),
                                             h.row.number(u"NETFIYAT"), h.row.number(u"KDVDAHIL"));
    // CRLF pairs are turned into single line breaks before the last character is chopped, so the
    // chop removes one break and not half a pair.
    metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    metin.chop(1); // the last line's break
    h.painter.save();
    h.painter.setPen(h.selected ? stil.selectionText : stil.text);
    h.painter.drawText(h.rect.adjusted(10, 0, -10, 0), int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap),
                       metin);
    h.painter.restore();
}

void TForm1::cxGrid1DBTableView1DblClick()
{
    ogeSepeteEkle(cxGrid1, stok, &TForm1::StokSepeteEkle);
}

// Shared by both pages. Nothing happens without a focused row. The basket is fetched first if it
// is not open. An item missing from the page's list stops here. An item already in the basket has
// its existing line edited by SIRANO instead of getting a duplicate line. Otherwise the page's own
// add function is called through the member pointer.
void TForm1::ogeSepeteEkle(pel::GridView* grid, pel::LocalTable& liste, void (TForm1::*ekle)(qint32))
{
    if (!grid->hasFocusedRow())
        return;
    const qint32 stokno = grid->keyValue().toInt();
    if (!sepet.isOpen())
        SepetGetir();
    if (!liste.locate(u"STOK_STOKNO", stokno))
        return;
    if (sepet.isOpen() && sepet.locate(u"STOKNO", stokno))
        SepetSatirDegistir(sepet.fieldValue(u"SIRANO").toInt());
    else
        (this->*ekle)(stokno);
}

// Fills the dialog's item from ListeKalemi; the new-arrivals page uses this, while StokSepeteEkle
// fills from AramaKalemi instead.
void TForm1::stokFiyatlariniDoldur(Tstokayarinti& d, const pel::LocalTable& liste)
{
    d.KalemiDoldur(ListeKalemi(liste));
}

void TForm1::StokSepeteEkle(qint32 stokno)
{
    std::unique_ptr<Tstokayarinti> d = stokDiyalogu(stokno, stok, u"STOK_STOKNO", stokno, u"ADI");
    if (!d)
        return;
    // K and INDIRIMYAZI come from the row stokDiyalogu has just located.
    const int k = stok.fieldValue(u"K").toInt();
    const QString indirimYazi = stok.fieldValue(u"INDIRIMYAZI").toString();
    // The quick order sends the same for a row accepted unchanged.
    d->KalemiDoldur(AramaKalemi(stok));
    // K of 0 shows the discount rate; K above 0 relabels both fields as a campaign price; a
    // negative K leaves the dialog's own labels.
    if (k == 0) {
        d->indirimoran->setText(QStringLiteral("İndirim: %") + indirimYazi);
    } else if (k > 0) {
        d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        d->indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
    }
    // Only a result of 1 from the modal dialog adds the line, with the quantity, unit price and
    // four discounts as the user left them.
    if (pel::execModal(*d) == 1) {
        const double miktar = d->Miktar();
        SepeteEkle(stok, miktar, d->birimfiyat->value(), d->edindirim1->value(), d->edindirim2->value(),
                   d->edindirim3->value(), d->edindirim4->value());
    }
}

// Builds the dialog and fetches its picture before looking the item up. Returns null, destroying
// the dialog, when the list is closed or has no row for the key. Otherwise fills the labels from
// that row; the name comes from the field the caller names. Price editing is allowed only for
// mtTemsilci and mtFiyatYetkiliTemsilci.
std::unique_ptr<Tstokayarinti> TForm1::stokDiyalogu(qint32 stokno, pel::LocalTable& liste,
                                                    QStringView anahtarAlani, const QVariant& anahtar,
                                                    QStringView adAlani)
{
    std::unique_ptr<Tstokayarinti> d(Tstokayarinti::Ac(this, stokno));
    ResimGetir(stokno, d->Image1);
    if (!liste.isOpen() || !liste.locate(anahtarAlani, anahtar))
        return nullptr;
    d->barkod->setText(liste.fieldValue(u"BARKOD").toString());
    d->adi->setText(liste.fieldValue(adAlani).toString());
    d->marka->setText(liste.fieldValue(u"MARKA").toString());
    d->finishkod->setText(liste.fieldValue(u"FINISHKOD").toString());
    d->model->setText(liste.fieldValue(u"MODEL").toString());
    d->kdvoran = liste.fieldValue(u"KDV").toDouble();
    const int tip = sbilgi.MusteriTipi();
    d->FiyatDuzenlemeIzni(tip == mtTemsilci || tip == mtFiyatYetkiliTemsilci);
    return d;
}

void TForm1::SepeteEkle(pel::LocalTable& liste, double miktar, double fiyat, double r1, double r2,
                        double r3, double r4)
{
    // Copies the identity first; it is moved into the server call.
    auto kopya = kimlikKopyasi();
    if (!BaglantiKontrol(bagc, 1))
        return;
    TKapatici kapat(bagc);
    qint32 sonuc = 0;
    {
        // The client lives only inside this block, so it is gone before SepetGetir runs. The
        // basket is reloaded only when the server answers 1; any other answer leaves the shown
        // basket as it is.
        TServerMethods1Client c(bagc.DBXConnection());
        sonuc = SepetEkle2Gonder(c, std::move(kopya), sbilgi.CARINO(), sbilgi.Sirano(), ListeKalemi(liste),
                                 miktar, fiyat, {r1, r2, r3, r4});
    }
    if (sonuc == 1)
        SepetGetir();
}

// On a failed connection check it returns at once. ResimVer5 gives a stream and writes its length
// into boy; a length of 0 leaves the box unchanged. Errors are shown as messages instead of being
// passed up. bagc is closed after both the success and the caught-error paths.
void TForm1::ResimGetir(qint32 stokno, pel::PictureBox* kutu)
{
    if (!BaglantiKontrol(bagc, 1))
        return;
    try {
        TServerMethods1Client c(bagc.DBXConnection());
        qint64 boy = 0;
        TAkis* akis = c.ResimVer5(stokno, boy);
        if (boy != 0) {
            // A short stream leaves the box as it was; bytes that are no picture are an error.
            if (const std::optional<QByteArray> veri = AkisiOku(akis, boy)) {
                QImage resim;
                if (!resim.loadFromData(*veri))
                    throw pel::Error(QStringLiteral("Resim çözülemedi"), QStringLiteral("EResimHatasi"));
                kutu->setPicture(resim);
            }
        }
    } catch (const pel::Error& e) {
        // pel::Error messages show the error kind followed by its text.
        pel::plainMessage(e.kind() + QStringLiteral(": ") + e.text());
    } catch (const std::exception& e) {
        pel::plainMessage(QStringLiteral("Exception: ") + QString::fromLocal8Bit(e.what()));
    }
    bagc.Close();
}

// The orders dialog gets a pointer to sbilgi, which the modal run keeps in scope, and its own
// cloned connection. The user type is applied before Getir loads the data.
void TForm1::SiparisHareketleriAc(qint32 stokno)
{
    auto f = std::make_unique<Ttumsiparisler>(this);
    f->bilgi = &sbilgi;
    f->stokno = stokno;
    f->bagim = bagc.CloneConnection();
    f->KullaniciTipiUygula(sbilgi.MusteriTipi());
    f->Getir();
    f->Goster();
    pel::execModal(*f);
}

// Uses a cloned connection checked with mode 0. The clone is closed as soon as the movements are
// fetched, so the modal dialog runs only on the returned table.
void TForm1::StokHareketleriAc()
{
    if (!cxGrid1->hasFocusedRow())
        return;
    const qint32 stokno = cxGrid1->keyValue().toInt();
    std::unique_ptr<TBaglanti> klon = bagc.CloneConnection();
    if (!BaglantiKontrol(*klon, 0))
        return;
    pel::TableData hareketler;
    {
        TServerMethods1Client c(klon->DBXConnection());
        hareketler = c.StokHareketVer(sbilgi.CARINO(), stokno);
    }
    klon->Close();
    std::unique_ptr<Thareket_stok> f(Thareket_stok::Ac(this, hareketler));
    pel::execModal(*f);
}
