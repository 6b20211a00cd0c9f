/*
 * Builds the quick-order dialog: an entry line, a grid bound to the local table `liste`, a
 * candidate combo box, a progress bar, a summary label and the action buttons. Lines come from the
 * code box, the clipboard or a file through SatirlariEkle, which merges repeated codes into
 * m_satirlar and mirrors each line into `liste` through satirYaz. KontrolEt queues unchecked lines
 * in m_kuyruk; partiBaslat sends them off in batches on cloned connections, and partiBitti writes
 * the verdicts back by line id and starts the next batch. SepeteEkle groups found or chosen lines
 * by stock number and sends each group to the basket once. m_satirlar holds the data; after every
 * change the table is rebuilt or rewritten from it, and row i of `liste` must stay line i of
 * m_satirlar.
 */
#include "hizlisiparis.h"

#include "platform/error.h"
#include "platform/grid/gridview.h"
#include "platform/grid/widgets.h"
#include "platform/numberformat.h"
#include "platform/seams.h"
#include "platform/turkishtext.h"
#include "remote/baglanti.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Lines per background search and searches under way at once: the window
// gets each batch's verdicts while the next ones run.
constexpr int kParti = 4;
constexpr int kEsZamanli = 4;
// Shorter codes would list a large part of the store.
constexpr int kEnKisaKod = 3;

// Makes a button that is never the dialog's default, so Enter in the code or quantity box reaches
// eventFilter instead of clicking a button.
QPushButton* tus(const char* ad, const QString& metin, QWidget* ust)
{
    auto* t = new QPushButton(metin, ust);
    t->setObjectName(QString::fromLatin1(ad));
    t->setAutoDefault(false);
    t->setDefault(false);
    return t;
}

// A grid column bound to field `alan`, with an object name that carries the grid's name as a
// prefix; "KOD" gives the column name "cxGrid1KOD".
pel::GridColumn kolon(const char* alan)
{
    return pel::GridColumn(QStringLiteral("cxGrid1") + QLatin1String(alan), QLatin1String(alan));
}

bool enterMi(const QKeyEvent* k)
{
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// True for text with a line break or tab, that is several codes or a code with a quantity column;
// eventFilter uses it to decide whether Ctrl+V in an entry box reads a list.
bool listeMetniMi(const QString& metin)
{
    return metin.contains(u'\n') || metin.contains(u'\r') || metin.contains(u'\t');
}

// Builds a candidate from row r of a search result; a field missing from the result gives a
// default value (status 0, price 0, empty brand) instead of failing.
Thizlisiparis::TAday aday(const pel::TableData& t, int r)
{
    Thizlisiparis::TAday a;
    a.kalem = AramaKalemi(t, r);
    const auto deger = [&](QStringView ad) {
        const int c = t.fieldIndex(ad);
        return c >= 0 ? t.value(r, c) : QVariant();
    };
    a.durum = deger(u"DURUM").toInt();
    a.netfiyat = deger(u"NETFIYAT").toDouble();
    a.marka = deger(u"MARKA").toString();
    return a;
}

} // namespace

// Keeps its own clone of the connection and a copy of the identity, and creates m_acik, which
// background callbacks watch through a weak_ptr.
Thizlisiparis::Thizlisiparis(QWidget* owner, const TBaglanti& baglanti, const TSonucBilgisi& kimlik)
    : QDialog(owner), m_baglanti(baglanti.CloneConnection()), m_kimlik(kimlik),
      m_acik(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("hizlisiparis"));
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));

    // Entry line: code (typed or scanned) and quantity.
    auto* giris = new QWidget(this);
    auto* g = new QHBoxLayout(giris);
    g->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Kod:"), giris);
    kodKutusu = new QLineEdit(giris);
    kodKutusu->setObjectName(QStringLiteral("kodKutusu"));
    kodKutusu->setPlaceholderText(QStringLiteral("Barkod, OEM, Finish veya üretici kodu"));
    Label2 = new QLabel(QStringLiteral("Adet:"), giris);
    adetKutusu = new QLineEdit(giris);
    adetKutusu->setObjectName(QStringLiteral("adetKutusu"));
    adetKutusu->setPlaceholderText(QStringLiteral("1"));
    adetKutusu->setMaximumWidth(90);
    adetKutusu->setAlignment(Qt::AlignRight);
    EkleTus = tus("EkleTus", QStringLiteral("Listeye Ekle"), giris);
    YapistirTus = tus("YapistirTus", QStringLiteral("Yapıştır"), giris);
    DosyaTus = tus("DosyaTus", QStringLiteral("Dosyadan Oku"), giris);
    g->addWidget(Label1);
    g->addWidget(kodKutusu, 1);
    g->addWidget(Label2);
    g->addWidget(adetKutusu);
    g->addWidget(EkleTus);
    g->addSpacing(12);
    g->addWidget(YapistirTus);
    g->addWidget(DosyaTus);

    cxGrid1 = new pel::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setGridStyle(pel::GridStyle::whiteLines());
    using pel::ColumnKind;
    cxGrid1->setColumns({
        kolon("SATIRNO").caption(QStringLiteral("Satır")).kind(ColumnKind::Number).tag(1),
        kolon("KOD").caption(QStringLiteral("Kod")).tag(3),
        kolon("ADET").caption(QStringLiteral("Adet")).kind(ColumnKind::Number).tag(1)
            .footer(pel::Summary::Sum),
        kolon("SONUC").caption(QStringLiteral("Sonuç")).tag(2).footer(pel::Summary::Count),
        kolon("DURUM").caption(QStringLiteral("Durum")).statusIcons().tag(1),
        kolon("STOKADI").caption(QStringLiteral("Stok Açıklama")).kind(ColumnKind::WrappedText).tag(4),
        kolon("NETFIYAT").caption(QStringLiteral("Net Fiyat")).kind(ColumnKind::Number).tag(2),
        kolon("ACIKLAMA").caption(QStringLiteral("Açıklama")).kind(ColumnKind::WrappedText).tag(4),
        kolon("ID").technical(),
    });
    cxGrid1->setKeyField(QStringLiteral("ID"));
    cxGrid1->setSortingAllowed(false);
    cxGrid1->setGroupingAllowed(false);
    cxGrid1->setFilterButtons(false);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setRowHeight(40);
    cxGrid1->setHeaderHeight(32);
    // The table is built before setTable so the grid sees all nine fields; m_satirlar is empty
    // here, so the table starts with no rows.
    tabloyuKur();
    cxGrid1->setTable(&liste);
    cxGrid1->setWidthRule(pel::WidthRule::Weighted);
    cxGrid1->setEmptyText(
        QStringLiteral("Kodları yazın, barkod okutun, Ctrl+V ile yapıştırın veya dosyadan okuyun."));

    // The choice of a line with several items.
    auto* secim = new QWidget(this);
    auto* s = new QHBoxLayout(secim);
    s->setContentsMargins(0, 0, 0, 0);
    secimEtiketi = new QLabel(QStringLiteral("Seçim:"), secim);
    secimKutusu = new QComboBox(secim);
    secimKutusu->setObjectName(QStringLiteral("secimKutusu"));
    secimKutusu->setEnabled(false);
    s->addWidget(secimEtiketi);
    s->addWidget(secimKutusu, 1);

    ilerleme = new QProgressBar(this);
    ilerleme->setObjectName(QStringLiteral("ilerleme"));
    ilerleme->setFormat(QStringLiteral("%v / %m"));
    ilerleme->setVisible(false);
    ozetEtiketi = new QLabel(this);
    ozetEtiketi->setObjectName(QStringLiteral("ozetEtiketi"));
    ozetEtiketi->setWordWrap(true);
    ozetEtiketi->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* alt = new QWidget(this);
    auto* a = new QHBoxLayout(alt);
    a->setContentsMargins(0, 0, 0, 0);
    KontrolTus = tus("KontrolTus", QStringLiteral("Kontrol Et"), alt);
    SepeteTus = tus("SepeteTus", QStringLiteral("Sepete Ekle"), alt);
    ExcelTus = tus("ExcelTus", QStringLiteral("Excel Kaydet"), alt);
    TemizleTus = tus("TemizleTus", QStringLiteral("Listeyi Temizle"), alt);
    KapatTus = tus("KapatTus", QStringLiteral("Kapat"), alt);
    for (QPushButton* t : {KontrolTus, SepeteTus})
        t->setMinimumHeight(40);
    a->addWidget(KontrolTus);
    a->addWidget(SepeteTus);
    a->addStretch(1);
    a->addWidget(ExcelTus);
    a->addWidget(TemizleTus);
    a->addWidget(KapatTus);

    auto* kok = new QVBoxLayout(this);
    kok->addWidget(giris);
    kok->addWidget(cxGrid1, 1);
    kok->addWidget(secim);
    kok->addWidget(ilerleme);
    kok->addWidget(ozetEtiketi);
    kok->addWidget(alt);

    connect(EkleTus, &QPushButton::clicked, this, [this] { Korumali([this] { KodEkle(); }); });
    connect(YapistirTus, &QPushButton::clicked, this, [this] { Korumali([this] { Yapistir(); }); });
    connect(DosyaTus, &QPushButton::clicked, this, [this] { Korumali([this] { DosyadanOku(); }); });
    connect(KontrolTus, &QPushButton::clicked, this, [this] { Korumali([this] { KontrolEt(); }); });
    connect(SepeteTus, &QPushButton::clicked, this, [this] { Korumali([this] { SepeteEkle(); }); });
    connect(ExcelTus, &QPushButton::clicked, this, [this] { Korumali([this] { ExcelKaydet(); }); });
    connect(TemizleTus, &QPushButton::clicked, this, [this] {
        // Clearing is ignored while a check runs, as the disabled button also enforces; otherwise
        // the table is rebuilt empty and the summary and buttons are refreshed.
        if (KontrolSuruyor())
            return;
        m_satirlar.clear();
        tabloyuKur();
        durumlariYaz();
    });
    connect(KapatTus, &QPushButton::clicked, this, &QDialog::reject);
    // Moving the grid focus refills the candidate box for the newly focused line.
    connect(cxGrid1, &pel::GridView::focusedRowChanged, this, [this] { secimKutusunuDoldur(); });
    // Item 0 is the prompt, so combo index i is candidate i - 1; activating the prompt changes
    // nothing.
    connect(secimKutusu, &QComboBox::activated, this, [this](int i) {
        if (i > 0)
            AdaySec(i - 1);
    });
    // These filters send Enter, Delete and Paste from the two boxes and the grid view to
    // eventFilter.
    kodKutusu->installEventFilter(this);
    adetKutusu->installEventFilter(this);
    cxGrid1->tableView()->installEventFilter(this);

    durumlariYaz();
    resize(1100, 640);
    kodKutusu->setFocus();
}

// Marks the window as gone; m_acik is released with the object right after, so the weak pointers
// held by pending callbacks expire.
Thizlisiparis::~Thizlisiparis()
{
    *m_acik = false;
}

// Text for the SONUC column; Bekliyor, a line not yet checked, shows as empty.
QString Thizlisiparis::SonucYazisi(Sonuc s)
{
    switch (s) {
    case Sonuc::Bekliyor: return QString();
    case Sonuc::Bulundu: return QStringLiteral("Bulundu");
    case Sonuc::BirdenFazla: return QStringLiteral("Birden fazla");
    case Sonuc::Secildi: return QStringLiteral("Seçildi");
    case Sonuc::Bulunamadi: return QStringLiteral("Bulunamadı");
    case Sonuc::Hatali: return QStringLiteral("Hatalı");
    }
    return QString();
}

// Replaces the content of `liste` with a fresh nine-field table holding one row per line and fills
// every row. It runs at start, after clearing and after a delete, because row indexes in `liste`
// must match indexes in m_satirlar.
void Thizlisiparis::tabloyuKur()
{
    using pel::FieldType;
    pel::TableData t({{QStringLiteral("ID"), FieldType::Int32},
                      {QStringLiteral("SATIRNO"), FieldType::Int32},
                      {QStringLiteral("KOD"), FieldType::WideString, 100},
                      {QStringLiteral("ADET"), FieldType::Int32},
                      {QStringLiteral("SONUC"), FieldType::WideString, 30},
                      {QStringLiteral("DURUM"), FieldType::Int32},
                      {QStringLiteral("STOKADI"), FieldType::WideString, 100},
                      {QStringLiteral("NETFIYAT"), FieldType::Double},
                      {QStringLiteral("ACIKLAMA"), FieldType::WideString, 250}});
    t.appendRows(int(m_satirlar.size()));
    liste.replaceContent(std::move(t));
    // Net prices are shown in kTutarBicimi, the same format the candidate box uses.
    liste.setDisplayFormat(liste.fieldIndex(u"NETFIYAT"), kTutarBicimi);
    for (int i = 0; i < int(m_satirlar.size()); ++i)
        satirYaz(i);
}

// Copies line i of m_satirlar into row i of `liste`; that row must already exist.
void Thizlisiparis::satirYaz(int i)
{
    const TSatir& s = m_satirlar[size_t(i)];
    const auto yaz = [&](QStringView alan, const QVariant& v) { liste.setValue(i, liste.fieldIndex(alan), v); };
    yaz(u"ID", s.id);
    yaz(u"SATIRNO", s.satirNo);
    yaz(u"KOD", s.kod);
    yaz(u"ADET", s.miktar);
    yaz(u"SONUC", SonucYazisi(s.sonuc));
    // The item shown is the only candidate or the chosen one of several. With several and no
    // choice (secim -1), status and price stay empty and the name column asks for a choice, with
    // the candidate count, e.g. 3.
    const TAday* secilen = nullptr;
    if (s.adaylar.size() == 1)
        secilen = &s.adaylar.first();
    else if (s.secim >= 0 && s.secim < s.adaylar.size())
        secilen = &s.adaylar[s.secim];
    yaz(u"DURUM", secilen ? QVariant(secilen->durum) : QVariant());
    QString ad;
    if (secilen)
        ad = secilen->kalem.adi;
    else if (s.sonuc == Sonuc::BirdenFazla)
        ad = QStringLiteral("%1 parça bu koda uyuyor; aşağıdan seçiniz.").arg(s.adaylar.size());
    yaz(u"STOKADI", ad);
    yaz(u"NETFIYAT", secilen ? QVariant(secilen->netfiyat) : QVariant());
    // The basket, error and merge notes are joined by a space, with duplicates dropped, so the
    // same text in two notes shows once.
    QStringList not_;
    for (const QString& n : {s.eklenme, s.hata, s.birlesme})
        if (!n.isEmpty() && !not_.contains(n))
            not_ << n;
    yaz(u"ACIKLAMA", not_.join(QStringLiteral(" ")));
}

// Index of the line with the given id, or -1 once it is deleted. Ids are unique because m_sonId
// only grows and is never reset.
int Thizlisiparis::satirBul(int id) const
{
    for (int i = 0; i < int(m_satirlar.size()); ++i)
        if (m_satirlar[size_t(i)].id == id)
            return i;
    return -1;
}

void Thizlisiparis::SatirlariEkle(const QList<THizliGirdi>& girdiler)
{
    if (girdiler.isEmpty())
        return;
    QHash<QString, int> kodlar; // folded code -> line still to be added
    for (int i = 0; i < int(m_satirlar.size()); ++i)
        if (!m_satirlar[size_t(i)].okumaHatali && !m_satirlar[size_t(i)].eklendi)
            kodlar.insert(pel::foldCode(m_satirlar[size_t(i)].kod), i);
    const int onceki = int(m_satirlar.size());
    int odak = -1;
    for (const THizliGirdi& gi : girdiler) {
        const QString katli = pel::foldCode(gi.kod);
        // An entry with a read error never merges, so its message stays on its own line.
        const auto var = gi.hata.isEmpty() ? kodlar.constFind(katli) : kodlar.constEnd();
        if (var != kodlar.constEnd()) {
            TSatir& s = m_satirlar[size_t(*var)];
            // A merged quantity above kHizliEnCokAdet marks the line unreadable, with the range
            // message. The stored quantity is capped at kHizliEnCokAdet + 1, so repeated merges
            // cannot overflow and the line still reads as too large.
            if (s.miktar + gi.miktar > kHizliEnCokAdet) {
                s.hata = QStringLiteral("Adet %1 ile %2 arasında bir tam sayı olmalıdır !")
                             .arg(kHizliEnAzAdet)
                             .arg(kHizliEnCokAdet);
                s.okumaHatali = true;
                s.sonuc = Sonuc::Hatali;
            }
            s.miktar = std::min(s.miktar + gi.miktar, kHizliEnCokAdet + 1);
            s.birlesme = s.birlesme.isEmpty()
                             ? QStringLiteral("Tekrar eden kod birleştirildi (satır %1).").arg(gi.satirNo)
                             : s.birlesme.left(s.birlesme.size() - 2) + QStringLiteral(", %1).").arg(gi.satirNo);
            odak = *var;
            // Lines from before this call already have a table row and are rewritten now; lines
            // created in this call are written by the loop below.
            if (*var < onceki)
                satirYaz(*var);
            continue;
        }
        TSatir s;
        // Each new line takes the next id; ids are never reused within the window.
        s.id = ++m_sonId;
        s.satirNo = gi.satirNo;
        s.kod = gi.kod;
        s.butunSatir = gi.butunSatir;
        s.miktar = gi.miktar;
        s.hata = gi.hata;
        s.okumaHatali = !gi.hata.isEmpty();
        if (s.okumaHatali)
            s.sonuc = Sonuc::Hatali;
        m_satirlar.push_back(s);
        if (gi.hata.isEmpty())
            kodlar.insert(katli, int(m_satirlar.size()) - 1);
        odak = int(m_satirlar.size()) - 1;
    }
    // Rows are appended only for new lines, so the existing row indexes stay aligned with
    // m_satirlar.
    if (const int yeni = int(m_satirlar.size()) - onceki; yeni > 0)
        liste.appendRows(yeni);
    for (int i = onceki; i < int(m_satirlar.size()); ++i)
        satirYaz(i);
    // Focus moves to the last line touched, whether added or merged.
    if (odak >= 0)
        cxGrid1->focusTableRow(odak);
    durumlariYaz();
}

void Thizlisiparis::Yapistir()
{
    const QString metin = QApplication::clipboard()->text();
    if (metin.trimmed().isEmpty())
        return;
    // Pasted lines are numbered after those already on the list.
    int son = 0;
    for (const TSatir& s : m_satirlar)
        son = std::max(son, s.satirNo);
    SatirlariEkle(HizliListeOku(metin, QLocale(), son + 1));
}

void Thizlisiparis::DosyadanOku()
{
    // A cancelled dialog gives an empty path and does nothing; a read failure shows the reader's
    // message, and a file with no codes only warns, leaving the list unchanged.
    const QString yol = pel::askOpenFileName(
        this, QStringLiteral("Liste Dosyası Aç"),
        QStringLiteral("Liste dosyaları|*.xlsx;*.csv;*.tsv;*.txt|Excel|*.xlsx|Metin|*.csv;*.tsv;*.txt"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (yol.isEmpty())
        return;
    QList<THizliGirdi> girdiler;
    QString hata;
    if (!HizliDosyaOku(yol, girdiler, hata)) {
        MesajGoster(hata, mtError, mbOKSeti, mbOK);
        return;
    }
    if (girdiler.isEmpty()) {
        MesajGoster(QStringLiteral("Dosyada kod bulunamadı."), mtWarning, mbOKSeti, mbOK);
        return;
    }
    SatirlariEkle(girdiler);
}

void Thizlisiparis::KodEkle()
{
    // simplified() collapses inner whitespace, so a scanned code with stray blanks becomes one
    // clean entry.
    const QString kod = kodKutusu->text().simplified();
    if (kod.isEmpty())
        return;
    int son = 0;
    for (const TSatir& s : m_satirlar)
        son = std::max(son, s.satirNo);
    THizliGirdi g;
    g.satirNo = son + 1;
    g.kod = kod;
    const QString adet = adetKutusu->text().trimmed();
    // A typed quantity is checked by reading it as the second column of a one-line list
    // "X<tab>adet", so pasted lists and typed entries follow the same quantity rules. On an error
    // both boxes keep their text and the quantity is selected for correction.
    if (!adet.isEmpty()) {
        const QList<THizliGirdi> okunan = HizliListeOku(QStringLiteral("X\t") + adet);
        if (okunan.isEmpty() || !okunan.first().hata.isEmpty()) {
            MesajGoster(okunan.isEmpty() ? QStringLiteral("Lütfen adet giriniz !") : okunan.first().hata,
                        mtWarning, mbOKSeti, mbOK);
            adetKutusu->setFocus();
            adetKutusu->selectAll();
            return;
        }
        g.miktar = okunan.first().miktar;
    }
    SatirlariEkle({g});
    kodKutusu->clear();
    adetKutusu->clear();
    kodKutusu->setFocus();
}

// Deletes the focused line and rebuilds the table. Focus returns to the same index, or to the last
// line when the last one was deleted.
void Thizlisiparis::SatirSil()
{
    const int r = cxGrid1->focusedTableRow();
    if (r < 0 || r >= int(m_satirlar.size()))
        return;
    m_satirlar.erase(m_satirlar.begin() + r);
    // A result still on its way finds no line and is dropped.
    tabloyuKur();
    if (!m_satirlar.empty())
        cxGrid1->focusTableRow(std::min(r, int(m_satirlar.size()) - 1));
    durumlariYaz();
}

// Queues every line that is unchecked or was left in error, skipping lines in the basket and
// unreadable lines. A code that folds to fewer than kEnKisaKod characters, say 2, is marked not
// found without any search.
void Thizlisiparis::KontrolEt()
{
    if (KontrolSuruyor())
        return;
    m_kuyruk.clear();
    for (int i = 0; i < int(m_satirlar.size()); ++i) {
        TSatir& s = m_satirlar[size_t(i)];
        // Verdicts stay; lines the server could not answer are asked again.
        if (s.eklendi || s.okumaHatali || (s.sonuc != Sonuc::Bekliyor && s.sonuc != Sonuc::Hatali))
            continue;
        if (pel::foldCode(s.kod).size() < kEnKisaKod) {
            s.sonuc = Sonuc::Bulunamadi;
            s.hata = QStringLiteral("Kod en az %1 karakter olmalıdır.").arg(kEnKisaKod);
            satirYaz(i);
            continue;
        }
        s.hata.clear();
        m_kuyruk.push_back({s.id, s.kod, s.butunSatir});
    }
    // m_kontrolToplam and m_kontrolBiten drive the progress bar; with nothing to search,
    // KontrolBitti is emitted at once.
    m_kontrolToplam = int(m_kuyruk.size());
    m_kontrolBiten = 0;
    if (m_kuyruk.empty()) {
        durumlariYaz();
        Q_EMIT KontrolBitti();
        return;
    }
    ilerleme->setRange(0, m_kontrolToplam);
    ilerleme->setValue(0);
    ilerleme->setVisible(true);
    // Up to kEsZamanli batches start now. With 4 and 4, the first 16 queued lines are in flight
    // and the rest wait for a batch to finish.
    for (int i = 0; i < kEsZamanli && !m_kuyruk.empty(); ++i)
        partiBaslat();
    durumlariYaz();
}

// Takes up to kParti lines off the front of the queue and starts one background job for them,
// counted in m_bekleyen. The job works only on its own connection clone and on copies of the
// identity and the batch, never on the dialog. Its result callback calls partiBitti only while
// both m_acik and the QPointer show the dialog still exists.
void Thizlisiparis::partiBaslat()
{
    std::vector<TArama> parti;
    while (!m_kuyruk.empty() && int(parti.size()) < kParti) {
        parti.push_back(m_kuyruk.front());
        m_kuyruk.erase(m_kuyruk.begin());
    }
    if (parti.empty())
        return;
    ++m_bekleyen;
    std::shared_ptr<TBaglanti> bag(m_baglanti->CloneConnection());
    const TSonucBilgisi kimlik = m_kimlik;
    std::weak_ptr<bool> acik = m_acik;
    QPointer<Thizlisiparis> self(this);
    ArkaPlanIsiBaslat<std::vector<TSonuc>>(
        [bag, kimlik, parti]() {
            std::vector<TSonuc> out;
            // If the connection cannot be opened, every line of the batch gets the same text, the
            // pel::Error's text or kBaglantiKurulamiyor, so all come back as Hatali and are asked
            // again by the next check.
            try {
                bag->Open();
            } catch (const std::exception& e) {
                const pel::Error* pe = dynamic_cast<const pel::Error*>(&e);
                const QString metin = pe ? pe->text() : kBaglantiKurulamiyor;
                for (const TArama& a : parti)
                    out.push_back({a.id, {}, metin});
                return out;
            }
            TServerMethods1Client c(bag->DBXConnection());
            // The items whose codes are `kod`: searched by the folded code (one
            // word, the cheapest search: "1K0615301A" for "1k0-615 301 a"),
            // then as written ("04465-12345" keeps its sign in the store).
            const auto bul = [&](const QString& kod, QList<TAday>& adaylar) {
                const QString katli = pel::foldCode(kod);
                pel::TableData t = c.StokAraGetir(katli, std::make_unique<TSonucBilgisi>(kimlik));
                QList<int> satirlar = HizliEslesenler(t, kod);
                const QString yazilan = kod.simplified();
                // The second search runs only when the first found nothing and the written form
                // differs from the folded one, ignoring case; "abc123" folds to "ABC123", so it
                // gets only one search.
                if (satirlar.isEmpty() && yazilan.compare(katli, Qt::CaseInsensitive) != 0) {
                    t = c.StokAraGetir(yazilan, std::make_unique<TSonucBilgisi>(kimlik));
                    satirlar = HizliEslesenler(t, kod);
                }
                for (int r : satirlar)
                    adaylar << aday(t, r);
            };
            // Each line is searched separately; an exception stops only that line, which keeps the
            // error text, and the loop goes on with the rest.
            for (const TArama& a : parti) {
                TSonuc s{a.id, {}, {}};
                try {
                    bul(a.kod, s.adaylar);
                    // When the code names nothing and the source line had more text, the whole
                    // line is tried as a code; butunSatirla records that this search found
                    // something.
                    if (s.adaylar.isEmpty() && !a.butunSatir.isEmpty()) {
                        bul(a.butunSatir, s.adaylar);
                        s.butunSatirla = !s.adaylar.isEmpty();
                    }
                } catch (const pel::Error& e) {
                    s.hata = e.text();
                } catch (const std::exception& e) {
                    s.hata = QString::fromLocal8Bit(e.what());
                }
                out.push_back(std::move(s));
            }
            bag->Close();
            return out;
        },
        [self, acik](std::vector<TSonuc> sonuclar) {
            if (acik.expired() || !self)
                return;
            self->partiBitti(sonuclar);
        });
}

// Writes a finished batch back by id. Every result advances the progress count, even one whose
// line was deleted meanwhile, so the bar still reaches its total. New candidates replace the old
// ones and any earlier choice is cleared. The verdict is Hatali for an error text, Bulunamadi for
// no candidate, Bulundu for one and BirdenFazla for several.
void Thizlisiparis::partiBitti(const std::vector<TSonuc>& sonuclar)
{
    --m_bekleyen;
    for (const TSonuc& s : sonuclar) {
        ++m_kontrolBiten;
        const int i = satirBul(s.id);
        if (i < 0)
            continue;
        TSatir& satir = m_satirlar[size_t(i)];
        satir.adaylar = s.adaylar;
        satir.secim = -1;
        if (s.butunSatirla) {
            // The number after the blank belongs to the code: one piece.
            satir.birlesme = QStringLiteral("Satır tek kod olarak okundu; adet 1.");
            satir.kod = satir.butunSatir;
            satir.miktar = 1;
        }
        // butunSatir is cleared after any answer, so a later check searches only the code.
        satir.butunSatir.clear();
        satir.hata = s.hata;
        if (!s.hata.isEmpty())
            satir.sonuc = Sonuc::Hatali;
        else if (s.adaylar.isEmpty())
            satir.sonuc = Sonuc::Bulunamadi;
        else if (s.adaylar.size() == 1)
            satir.sonuc = Sonuc::Bulundu;
        else
            satir.sonuc = Sonuc::BirdenFazla;
        satirYaz(i);
    }
    ilerleme->setValue(m_kontrolBiten);
    // Each finished batch starts at most one new batch, so no more than kEsZamanli are ever in
    // flight.
    if (!m_kuyruk.empty())
        partiBaslat();
    secimKutusunuDoldur();
    durumlariYaz();
    // Once no batch is pending and the queue is empty, the bar hides and KontrolBitti is emitted,
    // once per check.
    if (!KontrolSuruyor()) {
        ilerleme->setVisible(false);
        Q_EMIT KontrolBitti();
    }
}

// Fills the box only for a focused line with more than one candidate that is not yet in the
// basket. Item 0 is a prompt and item k+1 is candidate k; the current index is secim + 1, so a
// line with no choice (-1) shows the prompt.
void Thizlisiparis::secimKutusunuDoldur()
{
    const int r = cxGrid1->focusedTableRow();
    secimKutusu->clear();
    const bool birden = r >= 0 && r < int(m_satirlar.size()) && m_satirlar[size_t(r)].adaylar.size() > 1 &&
                        !m_satirlar[size_t(r)].eklendi;
    secimKutusu->setEnabled(birden);
    if (!birden)
        return;
    const TSatir& s = m_satirlar[size_t(r)];
    secimKutusu->addItem(QStringLiteral("%1 için parça seçiniz").arg(s.kod));
    for (const TAday& a : s.adaylar)
        secimKutusu->addItem(QStringLiteral("%1 - %2 - %3 - %4 TL")
                                 .arg(a.kalem.barkod, a.kalem.adi, a.marka,
                                      pel::formatFloat(a.netfiyat, kTutarBicimi)));
    secimKutusu->setCurrentIndex(s.secim + 1);
}

// Chooses candidate `aday` for the focused line; an index out of range, or a line already in the
// basket, is ignored. The line becomes Secildi and so counts as found for the basket and the
// summary.
void Thizlisiparis::AdaySec(int aday)
{
    const int r = cxGrid1->focusedTableRow();
    if (r < 0 || r >= int(m_satirlar.size()))
        return;
    TSatir& s = m_satirlar[size_t(r)];
    if (aday < 0 || aday >= s.adaylar.size() || s.eklendi)
        return;
    s.secim = aday;
    s.sonuc = Sonuc::Secildi;
    satirYaz(r);
    secimKutusunuDoldur();
    durumlariYaz();
}

// Reads the current basket, groups the addable lines by stock number and adds each group once with
// its quantities summed. A group whose item is already in the basket, or whose sum exceeds
// kHizliEnCokAdet, is refused, and the reason is written to each of its lines.
void Thizlisiparis::SepeteEkle()
{
    if (KontrolSuruyor())
        return;
    std::vector<int> eklenecek;
    bool kontrolsuz = false;
    for (int i = 0; i < int(m_satirlar.size()); ++i) {
        const TSatir& s = m_satirlar[size_t(i)];
        if (s.eklendi)
            continue;
        // Bulundu means exactly one candidate and Secildi means a valid secim, which the candidate
        // lookups below rely on.
        if ((s.sonuc == Sonuc::Bulundu || s.sonuc == Sonuc::Secildi) && !s.okumaHatali)
            eklenecek.push_back(i);
        // Lines never checked choose the warning text when nothing can be added.
        kontrolsuz = kontrolsuz || s.sonuc == Sonuc::Bekliyor;
    }
    if (eklenecek.empty()) {
        MesajGoster(kontrolsuz ? QStringLiteral("Önce listeyi kontrol ediniz.")
                               : QStringLiteral("Sepete eklenecek bulunmuş satır yok."),
                    mtWarning, mbOKSeti, mbOK);
        return;
    }
    if (!BaglantiKontrol(*m_baglanti, 1))
        return;
    TKapatici kapat(*m_baglanti);
    int eklenen = 0;
    {
        TServerMethods1Client c(m_baglanti->DBXConnection());
        // What is in the basket now: such items are reported, not doubled.
        QSet<qint32> sepette;
        {
            const pel::TableData sepet = c.SepetVer2(m_kimlik.CARINO());
            const int no = sepet.fieldIndex(u"STOKNO");
            // A basket without a STOKNO field counts as empty.
            for (int r = 0; no >= 0 && r < sepet.rowCount(); ++r)
                sepette.insert(qint32(sepet.numberAt(r, no)));
        }
        // Lines naming the same item (say its barcode and its OEM number) go
        // in as one basket line with their quantities added.
        std::vector<std::vector<int>> gruplar;
        QHash<qint32, size_t> grubu;
        for (int i : eklenecek) {
            const TSatir& s = m_satirlar[size_t(i)];
            const qint32 stokno = (s.adaylar.size() == 1 ? s.adaylar.first() : s.adaylar[s.secim]).kalem.stokno;
            if (!grubu.contains(stokno)) {
                grubu.insert(stokno, gruplar.size());
                gruplar.emplace_back();
            }
            gruplar[grubu.value(stokno)].push_back(i);
        }
        for (const std::vector<int>& grup : gruplar) {
            TSatir& ilk = m_satirlar[size_t(grup.front())];
            const TAday& a = ilk.adaylar.size() == 1 ? ilk.adaylar.first() : ilk.adaylar[ilk.secim];
            int toplam = 0;
            for (int i : grup)
                toplam += m_satirlar[size_t(i)].miktar;
            QString sonuc;
            bool tamam = false;
            if (sepette.contains(a.kalem.stokno)) {
                sonuc = QStringLiteral("Sepette zaten var; eklenmedi.");
            } else if (toplam > kHizliEnCokAdet) {
                sonuc = QStringLiteral("Aynı parçanın adetleri toplamı %1'den fazla; eklenmedi.").arg(kHizliEnCokAdet);
            } else {
                try {
                    const qint32 cevap = SepetEkle2Gonder(c, std::make_unique<TSonucBilgisi>(m_kimlik),
                                                          m_kimlik.CARINO(), m_kimlik.Sirano(), a.kalem, toplam,
                                                          a.kalem.fiyat, a.kalem.ind);
                    // Only a reply of 1 counts as added; on any other reply the group's lines stay
                    // addable for the next click.
                    tamam = cevap == 1;
                    sonuc = tamam ? QStringLiteral("Eklendi") : QStringLiteral("Sunucu eklemeyi kabul etmedi.");
                } catch (const pel::Error& e) {
                    sonuc = QStringLiteral("Eklenemedi: ") + e.text();
                }
            }
            for (int i : grup) {
                TSatir& s = m_satirlar[size_t(i)];
                s.eklendi = tamam;
                s.eklenme = sonuc;
                if (tamam && i != grup.front())
                    s.eklenme = QStringLiteral("Eklendi (satır %1 ile aynı parça, adetler toplandı).").arg(ilk.satirNo);
                satirYaz(i);
            }
            if (tamam) {
                sepette.insert(a.kalem.stokno);
                ++eklenen;
            }
        }
    }
    durumlariYaz();
    secimKutusunuDoldur();
    // SepetDegisti is called once, and only when at least one group was added and a callback is
    // set.
    if (eklenen > 0 && SepetDegisti)
        SepetDegisti();
}

void Thizlisiparis::ExcelKaydet()
{
    cxGrid1->saveExcelAs(this);
}

// Counts lines by verdict. Secildi counts as found, and lines in the basket are counted on their
// own, so one line can appear in two counts. Example: 5 lines with 3 found, 1 not found and 1 in
// error give "5 satır, 3 bulundu, 1 bulunamadı, 1 hatalı." and a second line listing the missing
// line number with its code.
QString Thizlisiparis::Ozet() const
{
    int bulundu = 0, birden = 0, yok = 0, hatali = 0, bekliyor = 0, eklendi = 0;
    QStringList yoklar;
    for (const TSatir& s : m_satirlar) {
        eklendi += s.eklendi ? 1 : 0;
        switch (s.sonuc) {
        case Sonuc::Bulundu:
        case Sonuc::Secildi: ++bulundu; break;
        case Sonuc::BirdenFazla: ++birden; break;
        case Sonuc::Bulunamadi:
            ++yok;
            yoklar << QStringLiteral("%1 (%2)").arg(s.satirNo).arg(s.kod);
            break;
        case Sonuc::Hatali: ++hatali; break;
        case Sonuc::Bekliyor: ++bekliyor; break;
        }
    }
    // An empty list gives an empty summary, leaving the label blank.
    if (m_satirlar.empty())
        return QString();
    QStringList parca;
    parca << QStringLiteral("%1 satır").arg(m_satirlar.size());
    if (bekliyor)
        parca << QStringLiteral("%1 kontrol edilmedi").arg(bekliyor);
    if (bulundu)
        parca << QStringLiteral("%1 bulundu").arg(bulundu);
    if (birden)
        parca << QStringLiteral("%1 seçim bekliyor").arg(birden);
    if (yok)
        parca << QStringLiteral("%1 bulunamadı").arg(yok);
    if (hatali)
        parca << QStringLiteral("%1 hatalı").arg(hatali);
    if (eklendi)
        parca << QStringLiteral("%1 sepete eklendi").arg(eklendi);
    QString metin = parca.join(QStringLiteral(", ")) + u'.';
    if (!yoklar.isEmpty())
        metin += QStringLiteral("\nBulunamayan satırlar: ") + yoklar.join(QStringLiteral(", "));
    return metin;
}

// Refreshes the summary and the buttons. Check, basket and clear are off while a check runs; Excel
// needs only a non-empty list.
void Thizlisiparis::durumlariYaz()
{
    ozetEtiketi->setText(Ozet());
    const bool suruyor = KontrolSuruyor();
    KontrolTus->setEnabled(!suruyor && !m_satirlar.empty());
    SepeteTus->setEnabled(!suruyor && !m_satirlar.empty());
    TemizleTus->setEnabled(!suruyor);
    ExcelTus->setEnabled(!m_satirlar.empty());
}

// Handles keys for the code box, the quantity box and the grid view. ShortcutOverride is claimed
// for Paste in the grid, or when the clipboard holds list text, so the line edit's own paste does
// not take it and the KeyPress that follows reads the list here. A single code pasted into a box
// keeps the ordinary paste.
bool Thizlisiparis::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool yapistir = k->matches(QKeySequence::Paste);
    if (e->type() == QEvent::ShortcutOverride) {
        // The boxes' own paste would take a list; the window reads it.
        if (yapistir && (o == cxGrid1->tableView() || listeMetniMi(QApplication::clipboard()->text()))) {
            e->accept();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    if (yapistir && (o == cxGrid1->tableView() || listeMetniMi(QApplication::clipboard()->text()))) {
        Korumali([this] { Yapistir(); });
        return true;
    }
    // Enter in the code box adds the line at once, as a scanner ending its read with Enter
    // expects.
    if (o == kodKutusu && enterMi(k)) {
        Korumali([this] { KodEkle(); });
        return true;
    }
    // Enter in the quantity box with an empty code goes back to the code box instead of warning.
    if (o == adetKutusu && enterMi(k)) {
        if (kodKutusu->text().trimmed().isEmpty())
            kodKutusu->setFocus();
        else
            Korumali([this] { KodEkle(); });
        return true;
    }
    if (o == cxGrid1->tableView()) {
        // Enter in the grid moves down one row and stops at the last row; Delete removes the
        // focused line.
        if (enterMi(k)) {
            const int r = cxGrid1->focusedRow();
            if (r + 1 < cxGrid1->rowCount())
                cxGrid1->setFocusedRow(r + 1);
            return true;
        }
        if (k->key() == Qt::Key_Delete) {
            Korumali([this] { SatirSil(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
