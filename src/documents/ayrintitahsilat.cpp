/*
 * Shows the rows of one collection document in a fixed-width grid over `TAH`, with "PDF Al",
 * "Kapat" and "Excel Kaydet" buttons. For "PDF Al", the SAnalPosPdfVer server method returns the
 * receipt for `sirano` as a stream over `con`. It is written to the path from MakbuzDosyasi and
 * then opened with the desktop's handler. The PDF and Excel actions run inside Korumali; closing
 * rejects the dialog.
 */
#include "ayrintitahsilat.h"

#include "platform/grid/gridview.h"
#include "platform/seams.h"
#include "remote/baglanti.h"
#include "remote/beklesinu.h"
#include "remote/proxim.h"
#include "remote/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {
pel::GridColumn kolon(const QString& alan, int genislik)
{
    // Each column gets a fixed pixel width, which the grid keeps because of WidthRule::Keep.
    return pel::GridColumn(QStringLiteral("cxGridDBTableView1") + alan, alan).width(genislik);
}
} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_tahsilat"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntı"));

    cxGrid2 = new pel::GridView(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // no captions: each header shows its field name
    cxGrid2->setColumns({
        kolon(QStringLiteral("Tarih"), 130),
        kolon(QStringLiteral("Türü"), 110),
        kolon(QStringLiteral("Cins"), 110),
        kolon(QStringLiteral("Vade"), 100),
        kolon(QStringLiteral("Tutar"), 120).kind(pel::ColumnKind::Number),
        kolon(QStringLiteral("Açıklama"), 300),
        kolon(QStringLiteral("EvrakNo"), 130).visible(false),
        kolon(QStringLiteral("Ref"), 100).visible(false),
        kolon(QStringLiteral("Saat"), 60).visible(false),
        kolon(QStringLiteral("Kur"), 50).technical(),
        kolon(QStringLiteral("KurTL"), 80).kind(pel::ColumnKind::Number).technical(),
        kolon(QStringLiteral("Döviz Tutar"), 110).kind(pel::ColumnKind::Number).technical(),
    });
    cxGrid2->setRowHeight(40);
    cxGrid2->setHeaderHeight(40);
    cxGrid2->setIndicatorVisible(false);
    cxGrid2->setFooterVisible(true);
    cxGrid2->setGroupingAllowed(false);
    cxGrid2->setFilterButtons(true);
    cxGrid2->setTable(&TAH);
    cxGrid2->setWidthRule(pel::WidthRule::Keep);

    belgeyaz = new QPushButton(QStringLiteral("PDF Al"), this);
    belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    // The button starts hidden; the opener shows it for a card payment.
    belgeyaz->hide();
    Kapat = new QPushButton(QStringLiteral("Kapat"), this);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Turning off autoDefault stops a focused button from being pressed when Enter is hit in the
    // dialog.
    for (QPushButton* b : {belgeyaz, Kapat, Button2}) {
        b->setAutoDefault(false);
        b->setMinimumSize(120, 40);
    }
    connect(belgeyaz, &QPushButton::clicked, this, [this] { Korumali([this] { belgeyazClick(); }); });
    connect(Kapat, &QPushButton::clicked, this, &Tayrinti_tahsilat::KapatClick);
    connect(Button2, &QPushButton::clicked, this, [this] { Korumali([this] { Button2Click(); }); });

    auto* tuslar = new QHBoxLayout;
    tuslar->setContentsMargins(6, 4, 6, 6);
    tuslar->addWidget(belgeyaz);
    tuslar->addStretch();
    tuslar->addWidget(Kapat);
    tuslar->addWidget(Button2);
    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(0, 0, 0, 0);
    kok->addWidget(cxGrid2, 1);
    kok->addLayout(tuslar);
    resize(1000, 420);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

void Tayrinti_tahsilat::EnIyile()
{
    SayiBicimiVer(TAH);
}

QString Tayrinti_tahsilat::MakbuzDosyasi() const
{
    // For sirano 42, the result is the documents folder, a native separator, then
    // "sanalposodeme42.pdf".
    return BelgelerKlasoruAl() + QDir::separator() + QStringLiteral("sanalposodeme") +
           QString::number(sirano) + QStringLiteral(".pdf");
}

void Tayrinti_tahsilat::belgeyazClick()
{
    // Without a connection the click does nothing, and no old file is removed.
    if (!con)
        return;
    const QString dosya = MakbuzDosyasi();
    // The stale receipt is removed first, so the exists check at the end is true only for a file
    // written in this click.
    if (QFile::exists(dosya))
        QFile::remove(dosya);
    {
        // The inner block bounds the lifetimes of `kapat` and `istemci`; both end before the file
        // is opened.
        TKapatici kapat(*con);
        con->Open(); // not caught: the general error display shows it
        TServerMethods1Client istemci(con->DBXConnection());
        try {
            qint64 boy = 0;
            // The server reports the stream length in `boy`, and AkisiOku uses that length. An
            // empty optional means no data, and then nothing is written.
            TAkis* akis = istemci.SAnalPosPdfVer(sirano, boy);
            if (const std::optional<QByteArray> veri = AkisiOku(akis, boy)) {
                QDir().mkpath(QFileInfo(dosya).absolutePath());
                // a failed write leaves no half file behind
                QSaveFile f(dosya);
                // QSaveFile replaces the target only on commit. If the open fails or fewer bytes
                // are written, the temporary is dropped and no file appears.
                if (f.open(QIODevice::WriteOnly) && f.write(*veri) == veri->size())
                    f.commit();
            }
        } catch (const pel::Error&) {
            // no receipt: nothing is written and nothing opened
        }
    }
    // The file exists here only if this click wrote it.
    if (QFile::exists(dosya))
        pel::shellOpen(dosya);
}

void Tayrinti_tahsilat::KapatClick()
{
    reject();
}

void Tayrinti_tahsilat::Button2Click()
{
    cxGrid2->saveExcelAs(this);
}
