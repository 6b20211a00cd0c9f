#pragma once
// The HTTP/1.1 core of one listening port (Boost.Beast on Boost.Asio).
//
// Reading and writing run asynchronously on one I/O thread, so a slow or
// silent caller holds a socket, never a worker. Only a complete request
// reaches the handler, which runs on a bounded pool of workers (the store
// blocks). The guarantees:
//   - a request (headers and body) must arrive within `istekSuresi` from its
//     first byte, a kept-alive connection may idle `bostaSuresi`;
//   - a body, chunked or not, counts towards `govdeSiniri`: past it the
//     request is refused with 413 and the connection closed, nothing more is
//     kept in memory;
//   - at most `adresBasinaBaglanti` open connections per caller address;
//     one more is answered 503 (TLS: closed) at once;
//   - a handler's exception becomes a 500 with a reference, its details go to
//     the server's log.
//
//   HttpCekirdek c(ayar, isle, hataYaniti);
//   int port = c.bagla("127.0.0.1", 0);   // throws pel::Error
//   c.baslat();
//   ...
//   c.durdur();                            // also done by the destructor

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelsrv {

struct CekirdekAyarlari {
    int isParcacigi = 16;                         // workers running handlers
    size_t govdeSiniri = 8 * 1024 * 1024;         // largest request body in bytes
    size_t baslikSiniri = 16 * 1024;              // largest request head in bytes
    std::chrono::milliseconds istekSuresi{30000}; // one request, from its first byte
    std::chrono::milliseconds bostaSuresi{5000};  // a kept-alive connection between requests
    std::chrono::milliseconds yazmaSuresi{30000}; // writing one answer
    int adresBasinaBaglanti = 128;                // open connections per caller address
    QString tlsSertifika;                         // PEM chain; with the key: HTTPS
    QString tlsAnahtar;                           // PEM private key
};

struct HttpIstegi {
    std::string metot;  // "GET", "POST", ...
    std::string yol;    // the target's path, percent-decoded
    std::string sorgu;  // the target's query, as sent (without '?')
    std::string govde;
    QString adres;      // caller's address ("::ffff:" stripped)
    std::vector<std::pair<std::string, std::string>> basliklar;

    // A header by name (case-insensitive); empty when absent.
    QByteArray baslik(const char* ad) const;
};

struct HttpYaniti {
    int durum = 200;
    QByteArray govde;
    QByteArray tur = "text/plain; charset=utf-8";
    std::vector<std::pair<QByteArray, QByteArray>> basliklar;
};

class HttpCekirdek {
public:
    using Isleyici = std::function<HttpYaniti(const HttpIstegi&)>;
    // An answer the core gives itself (400, 413, 500, 503) with its Turkish text.
    using HataYaniti = std::function<HttpYaniti(int durum, const QString& metin)>;

    HttpCekirdek(CekirdekAyarlari ayar, Isleyici isle, HataYaniti hata);
    ~HttpCekirdek();
    HttpCekirdek(const HttpCekirdek&) = delete;
    HttpCekirdek& operator=(const HttpCekirdek&) = delete;

    // Binds and listens (backlog SOMAXCONN); port 0 takes a free port.
    // Returns the port. Throws pel::Error with a Turkish text.
    int bagla(const QString& adres, int port);
    void baslat();
    // Stops accepting, closes every connection, waits for running handlers.
    void durdur();
    bool tls() const;

    struct Ic;

private:
    std::unique_ptr<Ic> d;
};

// A fresh reference for an internal failure ("3F9A0C1B"); the caller gets
// it, the log gets it with the details.
QString basvuruNo();
// One line in the server's log (stderr; tests may catch it).
void gunlugeYaz(const QString& satir);
using GunlukKancasi = std::function<void(const QString&)>;
void setGunlukKancasi(GunlukKancasi kanca); // empty: stderr again
// The caller's text for an internal failure: logs `ayrinti` with a new
// reference and returns "Sunucu hatası (başvuru: XXXXXXXX)."
QString icHata(const QString& ayrinti);

} // namespace pelsrv
