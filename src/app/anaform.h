#pragma once
// The main window: header, search bar, the tab pages, the status legend and
// the scrolling-text strip; sign-in at creation, the user-kind rules, the
// start-up batch and the tab-load pattern every page uses.

#include "platform/localtable.h"
#include "platform/tabledata.h"
#include "remote/baglanti.h"
#include "remote/baglantiu.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TRealTimeMarquee;
class TServerMethods1Client;
class Tbakiyesiparisler;
class TMarqueeBitmap;
class TMarqueeItem;
class Tstokayarinti;
struct THizliGirdi;

namespace pel {
class BusyIndicator;
struct DrawCell;
class PictureBox;
class PictureRowsView;
class GifPicture;
class GridView;
class LocalTable;
class PageControl;
class SplitButton;
} // namespace pel

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr); // FormCreate
    ~TForm1() override;

    // Non-visual members.
    TBaglanti bagc;
    TSonucBilgisi sbilgi;
    int _acilisadet = 0;

    // Header.
    QWidget* Panel1;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* kullanicilbl;
    QLabel* Label3;
    QLabel* cariadilbl;
    QLabel* Label5;
    QLabel* saticilbl;
    pel::GifPicture* RxGIFAnimator1;
    pel::SplitButton* Button3;
    QMenu* Genelmenu;
    QAction* M1;
    QAction* N4;
    QAction* WebSitesi1;
    QAction* G1;
    QAction* R1;
    pel::GifPicture* RxGIFAnimator2;

    // Search bar.
    QWidget* Panel2;
    QLabel* Image2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    pel::BusyIndicator* gifstokara;
    pel::BusyIndicator* gifyeniler;
    pel::BusyIndicator* gifkampanyali;
    pel::BusyIndicator* gifduyuru;
    pel::BusyIndicator* gifekstre;
    pel::BusyIndicator* gifoncekiler;
    pel::BusyIndicator* gifsepet;
    QLineEdit* araedit;
    QPushButton* musteritus;

    // Tab pages.
    pel::PageControl* sPageControl1;
    QWidget* sstoklistesi;
    QWidget* ssepet;
    QWidget* sonceki;
    QWidget* sccariekstre;
    QWidget* syeniler;
    QWidget* skampanyali;
    QWidget* sTabSheetduyuru;
    QWidget* sTabbakiyeler;

    // Stock page: the last search result.
    pel::LocalTable stok;
    pel::GridView* cxGrid1 = nullptr;
    // Above the grid while the shown result is cut at the server's row cap.
    QLabel* kesikNotu = nullptr;
    QMenu* popstok = nullptr;
    QAction* S2 = nullptr;
    QAction* B1 = nullptr;
    QAction* S3 = nullptr;
    QAction* StokHareketleri1 = nullptr;

    // Basket page: a copy of the server-side basket.
    pel::LocalTable sepet;
    pel::GridView* cxGrid2 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Deitir1 = nullptr;
    QAction* SatrSil1 = nullptr;
    QAction* HepsiniSil1 = nullptr;
    QWidget* panelsec = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QLabel* lbluyarbakiye = nullptr;
    QWidget* Panel4 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QWidget* Panel6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* aratoplaml = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* indiriml = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* nettutarl = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* vergil = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* geneltoplaml = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* HizliTus = nullptr; // "Hızlı Sipariş"

    // Previous-orders page.
    pel::LocalTable ONCEKILER;
    pel::GridView* cxGrid3 = nullptr;
    QMenu* poponceki = nullptr;
    QAction* S1 = nullptr;                   // "Siparişi İncele"
    QAction* SipariBakiyeleriniz1 = nullptr; // "Sipariş Bakiyeleriniz"
    QAction* T1 = nullptr;                   // "Tüm Siparişler"

    // Statement page.
    pel::LocalTable EKSTRE;
    pel::GridView* cxGrid5 = nullptr;
    QMenu* popekstre = nullptr;
    QAction* H1 = nullptr; // "Hareket İncele"

    // Balances page: the embedded balances window while the page is shown.
    QPointer<Tbakiyesiparisler> benimbakiyesiparisler;
    // New arrivals, campaign items, announcements.
    pel::LocalTable YENILER;
    pel::GridView* cxGrid6 = nullptr;
    pel::LocalTable kampstok;
    pel::GridView* cxkampanyali = nullptr;
    pel::PictureRowsView* cxGridduyuru = nullptr;

    // Legend and scrolling-text strip.
    QWidget* Panel3;
    QWidget* Panel5;
    TRealTimeMarquee* kayanyazi = nullptr;
    TRealTimeMarquee* RealTimeMarquee1 = nullptr;
    QImage Image3; // the bottom banner that RealTimeMarquee1 scrolls

    void GirisYap();
    void KullaniciTipiKurallari();
    void AnaBilgiAl();
    void AcilisIslemleri();
    void CariDegistir();
    // The close question; true when the window may close. Yes ends the process.
    bool FormCloseQuery();

    void M1Click();
    void SifreIstegiAc();
    void WebSitesi1Click();
    void G1Click();
    void R1Click();

    // Stock page.
    void araeditKeyPress(QChar& tus); // folds a typed letter; Enter is handled by AramaBaslat
    void AramaBaslat();               // Enter in araedit, "Ara"
    void SpeedButton2Click();
    void SpeedButton1Click();
    void StokSutunAyarla();
    void cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(const pel::DrawCell& hucre) const;
    void cxGrid1DBTableView1DblClick();
    void StokSepeteEkle(qint32 stokno);
    void SepeteEkle(pel::LocalTable& liste, double miktar, double fiyat, double r1, double r2,
                    double r3, double r4);
    void ResimGetir(qint32 stokno, pel::PictureBox* kutu);
    void SiparisHareketleriAc(qint32 stokno);
    void StokHareketleriAc();
    // The background step of the search: StokAraGetir; a result without IND1 is an error.
    static pel::TableData StokAra(TServerMethods1Client& istemci, const QString& metin,
                                  const TSonucBilgisi& bilgi);

    // Basket page.
    void ssepetShow();
    void SepetGetir();
    void CariBakiyeUyariBak();
    void SepetToplamHesapla();
    void cxGridDBTableView1DblClick();
    void SepetSatirDegistir(qint32 sirano);
    void SepetGuncelle(qint32 sirano, double miktar, double fiyat);
    void SecimKaydet(qint32 sirano, qint32 secim);
    void Button4Click();
    void Button5Click();
    void SatrSil1Click();
    void HepsiniSil1Click();
    void Button2Click();
    void Button1Click();
    // "Hızlı Sipariş" with these lines on its list; the basket reloads after an add.
    void HizliSiparisAc(const QList<THizliGirdi>& girdiler = {});
    // False when the order was not taken; `hata` then gets the server's own
    // text of a refusal (empty for a lost connection or a plain refusal).
    bool SiparisGonder(qint32 KN, qint32 kt, qint32 td, const QString& mesaj, QString* hata = nullptr);

    // Previous orders.
    void soncekiShow();
    void S1Click(); // also a double click
    void SiparisSatirlariGetir(pel::LocalTable& liste, qint32 siparisNo);
    void SiparisDipGetir(TSiparisDipAyrinti& dip, qint32 siparisNo);
    void BakiyeSiparisleriAc();
    void T1Click();

    // Statement.
    void sccariekstreShow();
    void H1Click(); // also a double click
    void FaturaAc(qint32 evrakNo);
    void FaturaYukle(pel::LocalTable& liste, qint32 evrakNo);
    void FaturaAltYukle(pel::LocalTable& liste, qint32 evrakNo);
    void TahsilatAc(qint32 evrakNo);
    // Fills `liste`; returns the card-payment number (0: none, or no connection).
    qint32 TahsilatYukle(pel::LocalTable& liste, qint32 evrakNo);

    // Balances.
    void sTabbakiyelerShow();
    void sTabbakiyelerHide();

    // New arrivals, campaign items and announcements.
    void syenilerShow();
    void cxGridDBTableView5DblClick();
    void YeniSepeteEkle(qint32 stokno);
    void skampanyaliShow();
    void cxGridDBTableViewkampanyaliDblClick();
    void KampanyaliSepeteEkle(qint32 stokno);
    void sTabSheetduyuruShow();
    void cxGridduyuruBandedDuyuruDblClick();
    // "#KAMPANYA#" and "#YENİ#" open their pages; any other text is searched.
    void AramaUygula(const QString& metin);

    // Steps of the start-up batch. They run on its background task, work on
    // their own copies of bagc and hand every change of a control to the
    // user-interface thread; run on that thread they run at once. A window
    // gone meanwhile ends them.
    static void KayanYaziAl(const QPointer<TForm1>& self);
    static void BannerREsimAl(const QPointer<TForm1>& self);
    static void BannerREsimAlUst(const QPointer<TForm1>& self);
    static void BannerREsimAlAlt(const QPointer<TForm1>& self);
    static void AcilisReklamAdetAl(const QPointer<TForm1>& self);
    static void BalonYaz(const QPointer<TForm1>& self);
    // A copy of bagc made on the user-interface thread; null when the window is gone.
    static std::unique_ptr<TBaglanti> baglantiKopyasi(const QPointer<TForm1>& self);
    // After the batch: the opening advertisements once, when there are any.
    void AcilisReklamGoster();
    void RealTimeMarquee1DrawItem(TMarqueeItem* item, TMarqueeBitmap& bitmap);

    // A caption with a count: "12=Stok Listesi".
    static QString SayiliBaslik(qint64 sayi, const QString& ad);

    // The tab-load pattern: the page's list is filled in the background
    // from one server call while its grid is detached; the completion
    // re-attaches the grid and shows the connection message on failure.
    struct TSekmeYukleme {
        pel::GridView* grid = nullptr;
        pel::LocalTable* liste = nullptr;
        pel::BusyIndicator* gif = nullptr;
        // The server call, on the worker; its result becomes the list.
        std::function<pel::TableData(TServerMethods1Client&)> cagri;
        // Whether an error raised by the call counts as a failure (else it
        // reaches the default error handler after the completion).
        bool hataBasarisizliktir = true;
        // Disabled while loading instead of the grid.
        QWidget* kilitli = nullptr;
        // On failure the list is emptied before the message.
        bool hatadaBosalt = false;
        // Extra completion work on the user-interface thread.
        std::function<void(bool basarili)> bitti;
    };
    void SekmeYukle(TSekmeYukleme y);

    // Windows opened from the menu that other parts of the program provide.
    using TPencereAcici = std::function<void(TForm1& ana)>;
    static void SetRaporAcici(TPencereAcici acici);

Q_SIGNALS:
    void AcilisBitti(); // the start-up batch has finished; the opening advertisements follow

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void kur();
    QWidget* baslikKur();
    QWidget* aramaCubuguKur();
    QWidget* aciklamaKur();
    QWidget* sayfaOlustur(const char* ad);
    void stokSayfasiKur();
    void kesikNotuGoster(int satir); // below 0: hidden
    void sepetSayfasiKur();
    void oncekiSayfasiKur();
    void ekstreSayfasiKur();
    void bakiyeSayfasiKur();
    void yeniSayfasiKur();
    void kampanyaSayfasiKur();
    void duyuruSayfasiKur();
    void kayanYaziKur();
    void sepetSecimleriniAyarla(qint32 secim);
    // The basket caption and the five totals, from the lines on show.
    void sepetOzetiniYaz();
    int bekleyenSecim = -1; // a tick button pressed while the basket loads
    // A fresh copy of the identity record for one server call.
    std::unique_ptr<TSonucBilgisi> kimlikKopyasi() const;
    // The stock dialog for one item of `liste`: its picture, then the row found
    // again by `anahtarAlani` = `anahtar` (the picture fetch may show messages
    // and let a reload happen) gives the texts and the VAT rate; editing by
    // user kind. Null when the row is gone.
    // Double click on an item grid: an item already in the basket opens its
    // basket line, any other goes to `ekle` with its stock number.
    void ogeSepeteEkle(pel::GridView* grid, pel::LocalTable& liste, void (TForm1::*ekle)(qint32));
    // Price, rates and VAT-inclusive price of the current row of an item list.
    static void stokFiyatlariniDoldur(Tstokayarinti& d, const pel::LocalTable& liste);
    std::unique_ptr<Tstokayarinti> stokDiyalogu(qint32 stokno, pel::LocalTable& liste, QStringView anahtarAlani,
                                                const QVariant& anahtar, QStringView adAlani);
};
