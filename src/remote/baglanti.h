#pragma once
// The connection to the application server (the main window's `bagc`, its
// clones and the connections handed to dialogs).
//
//   TBaglanti bagc;                       // closed; parameters preset
//   bagc.SetParam(u"HostName", SunucuAdresi);
//   if (BaglantiKontrol(bagc, 1)) {       // close, then up to 11 opens
//       TServerMethods1Client c(bagc.DBXConnection());
//       ...
//       bagc.Close();
//   }
//   std::unique_ptr<TBaglanti> klon = bagc.CloneConnection(); // closed copy
//
// An open connection is one kept-alive HTTP/1.1 connection (libcurl),
// opened with the DSAdmin/GetPlatformName handshake and dropped on close.
// A connection belongs to one thread at a time. Every method call carries
// the session and its own request id (X-Request-ID); when the connection
// drops before the answer the call is sent once more with the same id, and
// the server answers it without applying it twice.

#include "platform/error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

// Error kind of transport failures.
inline const QString kBaglantiHatasi = QStringLiteral("EBaglantiHatasi");

// Limits of one connection. The defaults are process-wide and may be
// changed (tests shorten them).
struct TBaglantiSinirlari {
    std::chrono::milliseconds Baglanma{15000}; // connect time-out
    std::chrono::milliseconds Yanit{120000};   // a call's answer time-out
    // Opening (connect and handshake) as a whole: a server that accepts but
    // does not answer fails the attempt, so a check of 11 attempts ends
    // within 11 x (2 s + 500 ms).
    std::chrono::milliseconds Elsikisma{2000};
    qint64 EnBuyukYanit = qint64(256) << 20;   // bytes of one answer body
};
TBaglantiSinirlari VarsayilanBaglantiSinirlari();
void VarsayilanBaglantiSinirlariniAyarla(const TBaglantiSinirlari& s);

// The handle of an open connection, on which a server-method client is
// created. When its connection is closed the handle stays valid but every
// request on it fails.
class TBaglantiTutamagi {
public:
    struct Yanit {
        int Durum = 0;     // HTTP status
        QByteArray Govde;  // body
        int Kesik = -1;    // rows of a table answer cut at the server's row cap; -1: not cut
    };
    virtual ~TBaglantiTutamagi() = default;
    // Posts `govde` to TServerMethods1/"metot"; transport failures throw pel::Error.
    virtual Yanit MetotCagir(const QString& metot, const QByteArray& govde) = 0;
    virtual bool Acik() const = 0;
};
using TDBXConnection = std::shared_ptr<TBaglantiTutamagi>;

// The sign-in state that a connection shares with all its clones: the
// session the server opened (sent as "Pragma: dssession=..." with every
// call) and the typed credentials that BuyukGetir carries (HTTP Basic).
class TOturumBilgisi {
public:
    QByteArray Oturum() const;
    void SetOturum(const QByteArray& no);
    void SetKimlik(const QString& kullanici, const QString& sifre);
    // "Basic ..." or empty.
    QByteArray Yetki() const;

private:
    mutable std::mutex m_kilit;
    QByteArray m_oturum;
    QByteArray m_yetki;
};

class TBaglanti {
public:
    TBaglanti();
    ~TBaglanti();
    TBaglanti(const TBaglanti&) = delete;
    TBaglanti& operator=(const TBaglanti&) = delete;

    // Parameter strings: DriverName, CommunicationProtocol, HostName, Port,
    // DatasnapContext, Filters, DSProxyPort.
    QString Param(QStringView ad) const;
    void SetParam(QStringView ad, const QString& deger);
    const QList<QPair<QString, QString>>& Params() const { return m_params; }

    bool LoginPrompt() const { return false; }
    const TBaglantiSinirlari& Sinirlar() const { return m_sinirlar; }
    void SetSinirlar(const TBaglantiSinirlari& s) { m_sinirlar = s; }

    // Opens (connect + handshake); a failure throws pel::Error with a text
    // saying what happened. Opening an open connection does nothing.
    void Open();
    // Drops the connection; closing a closed one does nothing.
    void Close();
    bool Connected() const;

    // A new, closed connection with the same parameters and limits; the
    // caller owns it.
    std::unique_ptr<TBaglanti> CloneConnection() const;

    // The handle of the open connection; throws when the connection is closed.
    TDBXConnection DBXConnection() const;

    // The base of the REST paths: "http://HOST:PORT/" + DatasnapContext + "rest/";
    // "https://" when CommunicationProtocol is "https" (the default with --tls).
    QString RestAdresi() const;

    // The typed user name and password that the next BuyukGetir sends;
    // shared with every clone, as is the session it opens.
    void SetKimlikBilgisi(const QString& kullanici, const QString& sifre);
    QByteArray Oturum() const { return m_oturum->Oturum(); }
    const std::shared_ptr<TOturumBilgisi>& OturumBilgisi() const { return m_oturum; }

private:
    QList<QPair<QString, QString>> m_params;
    TBaglantiSinirlari m_sinirlar;
    std::shared_ptr<TOturumBilgisi> m_oturum = std::make_shared<TOturumBilgisi>();
    std::shared_ptr<TBaglantiTutamagi> m_tutamak;
};

// Closes a connection when the scope ends, also when an error leaves it:
// no connection stays open between calls.
class TKapatici {
public:
    explicit TKapatici(TBaglanti& bag) : m_bag(bag) {}
    ~TKapatici() { m_bag.Close(); }
    TKapatici(const TKapatici&) = delete;
    TKapatici& operator=(const TKapatici&) = delete;

private:
    TBaglanti& m_bag;
};

// The connection check: closes `bag`, then tries to open it up to 11
// times. Each failure shows the error's text in a plain box, closes and
// pauses 500 ms. After 11 failures, with `show` 1, shows the final
// "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!". On a worker thread the
// boxes are shown on the user-interface thread while the worker waits.
bool BaglantiKontrol(TBaglanti& bag, int show);

inline const QString kBaglantiKurulamiyor =
    QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
constexpr int kBaglantiDenemeSayisi = 11;

// The pause between attempts (500 ms); tests replace it. An empty function
// restores the real pause.
using TBeklemeKancasi = std::function<void(std::chrono::milliseconds)>;
void SetBaglantiBeklemeKancasi(TBeklemeKancasi kanca);
