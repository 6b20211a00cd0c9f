/*
 * Runs the sign-in dialog. It loads remembered credentials, and on "Giriş" it first fetches the
 * external address through Async. It then fetches the identity record over a cloned connection
 * through a second Async, and lets KararVer decide whether the dialog closes with 1. Each Await
 * continuation checks a QPointer, so a destroyed dialog is not touched. Representatives are then
 * handed to a customer-selection window, opened through a callback stored with SetCariSecimAcici
 * in a mutex-guarded global.
 */
#include "girisform.h"

#include "ayardosyasi.h"
#include "formistekyeni.h"
#include "media/dosyaindir.h"
#include "platform/grid/widgets.h"
#include "platform/seams.h"
#include "remote/baglanti.h"
#include "remote/baglantiu.h"
#include "remote/beklesinu.h"
#include "remote/kimlik.h"
#include "remote/wire/wire.h"
#include "remote/proxim.h"
#include "remote/sunucuayarlari.h"
#include "remote/utils.h"

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>
#include <mutex>

namespace {
const QString kBolum = QStringLiteral("kullanici");
const QString kHatirla = QStringLiteral("hatırla");
const QString kKimlikHatali = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");

// Pause in milliseconds between external-address retries. SetDisIpBekleme sets it and DisIpAl
// reads it, and being atomic, the two need no lock.
std::atomic<long long> g_disIpBekleme{1000};
std::mutex g_aciciKilit;
Tgirisform::TCariSecimAcici g_cariSecimAcici;

// One GET of the external-address service: connect time-out 15000 ms,
// then 1500 ms for the answer. Throws on failure.
QString disIpSor(const QUrl& adres)
{
    QNetworkAccessManager ag;
    QNetworkRequest istek(adres);
    istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* yanit = ag.get(istek);
    QEventLoop dongu;
    QTimer sure;
    sure.setSingleShot(true);
    QObject::connect(&sure, &QTimer::timeout, yanit, &QNetworkReply::abort);
    // Once headers arrive, the 15000 ms timer restarts with 1500 ms for the body. A time-out
    // aborts the reply, which emits finished, so the loop always ends.
    QObject::connect(yanit, &QNetworkReply::metaDataChanged, &sure, [&sure] { sure.start(1500); });
    QObject::connect(yanit, &QNetworkReply::finished, &dongu, &QEventLoop::quit);
    sure.start(15000);
    dongu.exec();
    // The reply is deleted on both the throw and the return path, before ag, since it is declared
    // later.
    std::unique_ptr<QNetworkReply> sil(yanit);
    const int durum = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any status outside 200–299 throws, even when Qt reports no transport error.
    if (yanit->error() != QNetworkReply::NoError || durum < 200 || durum > 299)
        throw pel::Error(yanit->errorString());
    return QString::fromUtf8(yanit->readAll());
}
} // namespace

Tgirisform::Tgirisform(QWidget* sahip) : QDialog(nullptr)
{
    // The desktop is the parent, so the window works while the main window
    // is still hidden; the owner only matters for centring.
    Q_UNUSED(sahip);
    kur();
    // FormCreate
    idsi = BilgisayarIdAl();
    AyarOku();
}

Tgirisform::~Tgirisform() = default;

void Tgirisform::kur()
{
    setWindowTitle(QStringLiteral("Giriş"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont yazi(QStringLiteral("Tahoma"));
    yazi.setBold(true);
    setFont(yazi);
    setObjectName(QStringLiteral("girisform"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/pelmora/giris_arka.png")));
    Image1->setScaledContents(true);

    RxLabel1 = new QLabel(QStringLiteral("Pelmora Otomotiv Yedek Parça San. ve Tic. A.Ş.\n"
                                         "Organize Sanayi Bölgesi 4. Cadde No: 12 Ostim / Ankara\n"
                                         "b2b@pelmora.com.tr\n"
                                         "Tel: 0 312 385 40 40  Faks: 0 312 385 40 41"),
                          this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->setAlignment(Qt::AlignCenter);
    RxLabel1->setWordWrap(true);
    QFont adresYazi(QStringLiteral("Arial"));
    adresYazi.setBold(true);
    adresYazi.setPixelSize(15);
    RxLabel1->setFont(adresYazi);
    RxLabel1->setStyleSheet(QStringLiteral("color: rgb(0,52,120); background: transparent;"));
    auto* golge = new QGraphicsDropShadowEffect(RxLabel1);
    golge->setColor(Qt::white);
    golge->setOffset(-1.5, 1.5);
    golge->setBlurRadius(0);
    RxLabel1->setGraphicsEffect(golge);

    const QString etiketStili =
        QStringLiteral("color: white; background-color: rgb(128,0,0); padding: 3px;");
    Label1 = new QLabel(QStringLiteral(" Kullanıcı Adı:"), this);
    Label1->setStyleSheet(etiketStili);
    Label2 = new QLabel(QStringLiteral(" Şifre:"), this);
    Label2->setStyleSheet(etiketStili);
    adi = new QLineEdit(this);
    adi->setObjectName(QStringLiteral("adi"));
    sifre = new QLineEdit(this);
    sifre->setObjectName(QStringLiteral("sifre"));
    sifre->setEchoMode(QLineEdit::Password);
    pel::keepUpperCase(adi);
    pel::keepUpperCase(sifre);
    // The filter lets eventFilter handle Return/Enter in both edits.
    adi->installEventFilter(this);
    sifre->installEventFilter(this);
    benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    benihatirla->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("Giriş"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // With autoDefault off, no button becomes the dialog's default for Return, which eventFilter
    // handles instead.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    RxGIFAnimator1 = new QLabel(this);
    RxGIFAnimator1->setFixedSize(28, 28);
    RxGIFAnimator1->hide();
    m_bekleme = new QMovie(QStringLiteral(":/pelmora/bekleme.gif"), QByteArray(), this);
    m_bekleme->setScaledSize(QSize(28, 28));
    RxGIFAnimator1->setMovie(m_bekleme);

    connect(Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    // Exceptions from Button2Click are passed to VarsayilanHataIsle instead of leaving the slot.
    connect(Button2, &QPushButton::clicked, this, [this] {
        try {
            Button2Click();
        } catch (...) {
            VarsayilanHataIsle(std::current_exception());
        }
    });

    auto* form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(adi, 0, 1, 1, 2);
    form->addWidget(Label2, 1, 0);
    form->addWidget(sifre, 1, 1, 1, 2);
    form->addWidget(benihatirla, 2, 1);
    form->addWidget(RxGIFAnimator1, 2, 2, Qt::AlignRight);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(Button1);
    dugmeler->addWidget(Button2);
    form->addLayout(dugmeler, 3, 0, 1, 3);

    auto* kok = new QVBoxLayout(this);
    kok->setContentsMargins(40, 30, 40, 30);
    kok->addWidget(RxLabel1);
    kok->addSpacing(16);
    kok->addLayout(form);
    setFixedSize(600, 360);
    // The background is sized by hand to the fixed 600×360 area, outside the layout, and lowered
    // beneath the other widgets.
    Image1->setGeometry(rect());
    Image1->lower();
    adi->setFocus();
}

QString Tgirisform::AyarDosyasi()
{
    return VeriKlasoruAl() + QDir::separator() + QStringLiteral("ayar.ini");
}

void Tgirisform::AyarOku()
{
    TAyarDosyasi ini(AyarDosyasi());
    if (!ini.Varmi())
        return;
    // A missing flag counts as true. When the flag is false, the name and password fields stay
    // empty.
    benihatirla->setChecked(ini.ReadBool(kBolum, kHatirla, true));
    if (benihatirla->isChecked()) {
        adi->setText(ini.ReadString(kBolum, QStringLiteral("isim"), QString()));
        sifre->setText(ini.ReadString(kBolum, QStringLiteral("sifre"), QString()));
    }
}

// The name and password are written even when benihatirla is unchecked, and only the flag keeps
// AyarOku from loading them. Because the file is reread first, other sections survive.
void Tgirisform::AyarKaydet()
{
    TAyarDosyasi ini(AyarDosyasi());
    ini.WriteString(kBolum, QStringLiteral("isim"), adi->text());
    ini.WriteString(kBolum, QStringLiteral("sifre"), sifre->text());
    ini.WriteBool(kBolum, kHatirla, benihatirla->isChecked());
    if (!ini.Kaydet())
        MesajGoster(QStringLiteral("Kullanıcı bilgileri kaydedilemedi: %1")
                        .arg(QDir::toNativeSeparators(ini.Yol())),
                    mtError, mbOKSeti, mbOK);
}

void Tgirisform::uyariKutusu(const QString& mesaj)
{
    QMessageBox kutu(QMessageBox::Warning, pel::programTitle(), mesaj, QMessageBox::Ok, this);
    if (auto* ok = kutu.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("Tamam"));
    pel::execModal(kutu);
}

bool Tgirisform::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses in the two edits are handled here, and everything else goes to QDialog.
    if (e->type() != QEvent::KeyPress || (o != adi && o != sifre))
        return QDialog::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return QDialog::eventFilter(o, e);
    QLineEdit* kutu = static_cast<QLineEdit*>(o);
    // A blank field beeps, warns, reselects itself, and consumes the Enter.
    if (kutu->text().trimmed().isEmpty()) {
        pel::playSystemSound(0x10);
        uyariKutusu(kutu == adi ? QStringLiteral("Lütfen kullanıcı adını giriniz !")
                                : QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        kutu->selectAll();
        kutu->setFocus();
        return true;
    }
    // Enter in the name moves to the password. Enter in the password signs in only while Button1
    // is enabled, so pressing Enter during an attempt starts nothing.
    if (kutu == adi) {
        sifre->selectAll();
        sifre->setFocus();
    } else if (Button1->isEnabled()) {
        Button1Click();
    }
    return true;
}

void Tgirisform::SetDisIpBekleme(std::chrono::milliseconds bekleme)
{
    g_disIpBekleme = bekleme.count();
}

// The loop retries without end, pausing g_disIpBekleme ms after each failure. An empty result
// therefore comes only from an empty answer body, which Devamet checks for.
QString Tgirisform::DisIpAl()
{
    const QUrl adres(DagitimAyarlari().DisIpServisi + QStringLiteral("/ip"));
    for (;;) {
        try {
            return disIpSor(adres).trimmed();
        } catch (...) {
            QThread::msleep(static_cast<unsigned long>(g_disIpBekleme.load()));
        }
    }
}

void Tgirisform::Button1Click()
{
    Button1->setText(QStringLiteral("Bağlanıyor..."));
    Button1->setEnabled(false);
    RxGIFAnimator1->show();
    m_bekleme->start();
    struct Kapanis {
        QString i;
    };
    // The shared struct carries the address from the Async body to the Await continuation, since
    // both hold a copy of k.
    auto k = std::make_shared<Kapanis>();
    QPointer<Tgirisform> self(this);
    Async([k] { k->i = DisIpAl(); })->Await([self, k] {
        // The dialog may be gone by the time the address arrives.
        if (!self)
            return;
        self->Button1->setText(QStringLiteral("Giriş!"));
        self->RxGIFAnimator1->hide();
        self->m_bekleme->stop();
        self->Devamet(k->i);
    });
}

void Tgirisform::Button2Click()
{
    pel::endProcess(0);
}

void Tgirisform::Devamet(const QString& disIp)
{
    // Button1 is re-enabled here and in BasarisizlikSifirla. On every other path it stays disabled
    // until the dialog closes.
    if (disIp.trimmed().isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), mtError,
                    mbOKSeti, mbOK);
        Button1->setEnabled(true);
        Q_EMIT GirisBitti();
        return;
    }
    if (OfisAgindaMi(disIp))
        LanAdresleriKur();
    Bilgim->SetDisip(disIp);
    bagim->SetParam(u"HostName", SunucuAdresi);
    // BuyukGetir carries the typed credentials; the session it opens is
    // shared by the connection and all its clones.
    bagim->SetKimlikBilgisi(adi->text(), sifre->text());
    // Clearing the text keeps an earlier attempt's server message from being shown again.
    m_sunucuReddi.clear();
    struct Kapanis {
        bool dogrusonuc = false;
    };
    auto k = std::make_shared<Kapanis>();
    QPointer<Tgirisform> self(this);
    RxGIFAnimator1->show();
    m_bekleme->start();
    // The body also checks self and gives false when the dialog is gone, without calling
    // KimlikBilgisiGetir.
    Async([self, k] { k->dogrusonuc = self && self->KimlikBilgisiGetir(); })->Await([self, k] {
        if (self)
            self->KararVer(k->dogrusonuc);
    });
}

bool Tgirisform::KimlikBilgisiGetir()
{
    // The check, Open and BuyukGetir run on a clone, which is destroyed on return.
    std::unique_ptr<TBaglanti> klon = bagim->CloneConnection();
    if (!BaglantiKontrol(*klon, 0))
        return false;
    try {
        klon->Open();
        {
            TServerMethods1Client istemci(klon->DBXConnection());
            const TSonucBilgisi* kayit = istemci.BuyukGetir(idsi);
            // A null record counts as a failed sign-in.
            if (!kayit)
                return false;
            Bilgim->Kopyala(*kayit);
        }
        klon->Close();
    } catch (const pel::Error& e) {
        // Only server-side errors keep their text for KararVer, and other failures show the
        // generic message.
        if (e.kind() == pel::wire::kSunucuHatasi)
            m_sunucuReddi = e.text();
        return false;
    } catch (...) {
        return false;
    }
    Bilgim->SetBilgiSayarAdi(BilgisayarAdiAl());
    Bilgim->SetBilgisayarKullanici(KullaniciAdiAl());
    Bilgim->SetIcip(YerelIpAl());
    Bilgim->SetBILGISAYARID(BilgisayarIdAl());
    // DisIpAl runs a second time here and overwrites the address stored in Devamet. It can block
    // while it retries.
    Bilgim->SetDisip(DisIpAl());
    return true;
}

void Tgirisform::KararVer(bool basarili)
{
    RxGIFAnimator1->hide();
    m_bekleme->stop();
    // The destructor emits GirisBitti on each return from KararVer, including after done(1).
    struct Bitti {
        Tgirisform* f;
        ~Bitti() { Q_EMIT f->GirisBitti(); }
    } bitti{this};
    if (!basarili) {
        MesajGoster(m_sunucuReddi.isEmpty() ? QStringLiteral("Bağlantı Kurulamadı !") : m_sunucuReddi, mtError,
                    mbOKSeti, mbOK);
        BasarisizlikSifirla();
        return;
    }
    // The download window runs whenever the version differs, and afterwards the checks go on.
    if (Bilgim->Version() != kIstemciSurumu)
        YeniVersiyonIndir();
    // When the server has no record for this machine, the request form opens and the process ends.
    if (!Bilgim->Varmi()) {
        IstekFormuAc(SunucuUrl);
        pel::endProcess(0);
    }
    // The server's name and password must equal the typed text exactly, including letter case.
    if (adi->text() != Bilgim->ADI() || sifre->text() != Bilgim->SIFRE()) {
        MesajGoster(kKimlikHatali, mtWarning, mbOKSeti, mbOK);
        BasarisizlikSifirla();
        return;
    }
    // Settings are saved once the credentials match but before the active check, so an inactive
    // account's entries are stored too.
    AyarKaydet();
    if (Bilgim->AKTIF() != 1) {
        MesajGoster(kKimlikHatali, mtWarning, mbOKSeti, mbOK);
        BasarisizlikSifirla();
        return;
    }
    // A representative who does not get 1 back ends the process, and that includes getting 0 when
    // no opener is set.
    if (Bilgim->MusteriTipi() == mtTemsilci || Bilgim->MusteriTipi() == mtFiyatYetkiliTemsilci)
        CariSecimAc();
    done(1);
}

void Tgirisform::BasarisizlikSifirla()
{
    Button1->setEnabled(true);
    adi->selectAll();
    adi->setFocus();
}

void Tgirisform::SetCariSecimAcici(TCariSecimAcici acici)
{
    std::lock_guard lock(g_aciciKilit);
    g_cariSecimAcici = std::move(acici);
}

int Tgirisform::CariSecimGoster(QWidget* sahip, TBaglanti& bag, TSonucBilgisi& bilgi)
{
    TCariSecimAcici acici;
    {
        std::lock_guard lock(g_aciciKilit);
        // The callback is copied under the lock and called outside it, so the modal window does
        // not hold the lock and SetCariSecimAcici can run meanwhile.
        acici = g_cariSecimAcici;
    }
    return acici ? acici(sahip, bag, bilgi) : 0;
}

void Tgirisform::CariSecimAc()
{
    if (CariSecimGoster(this, *bagim, *Bilgim) != 1)
        pel::endProcess(0);
}

void Tgirisform::YeniVersiyonIndir()
{
    // The download dialog is owned here and destroyed after its modal run.
    std::unique_ptr<Tdosyaindir> p(Tdosyaindir::Yeni(
        this, Bilgim->Version(),
        QUrl(DagitimAyarlari().IndirmeSunucusu + QStringLiteral("/exe/PelmoraSetup.exe"))));
    pel::execModal(*p);
}

void Tgirisform::IstekFormuAc(const QString& adres)
{
    Tformistekyeni form(this);
    form.setWindowTitle(QStringLiteral("Pelmora Otomotiv B2B İstek Formu"));
    // The query sends carino=0, a single-space kullanici and this machine's id. The page name is
    // appended straight to adres, so adres must end with a slash.
    form.Navigate(adres + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") +
                  BilgisayarIdAl());
    pel::execModal(form);
}
