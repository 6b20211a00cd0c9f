#include "sahtesunucu.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using socklen_t = int;
namespace {
// These wrappers let the rest of the file close, poll and shut down sockets the same way on
// Windows and on POSIX.
int kapat(intptr_t s) { return closesocket(SOCKET(s)); }
int bekle(pollfd* p, int n, int ms) { return WSAPoll(p, ULONG(n), ms); }
void kapatYaz(intptr_t s) { shutdown(SOCKET(s), SD_BOTH); }
// Winsock has to be started before any socket call, so this global object starts it during static
// initialisation, before any test can create a server.
struct WsaBaslat {
    WsaBaslat()
    {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
    }
} g_wsa;
} // namespace
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
namespace {
int kapat(intptr_t s) { return ::close(int(s)); }
int bekle(pollfd* p, int n, int ms) { return ::poll(p, nfds_t(n), ms); }
// Shutting down both directions makes a peer or a local recv see end of stream, and makes later
// sends on the socket fail.
void kapatYaz(intptr_t s) { ::shutdown(int(s), SHUT_RDWR); }
} // namespace
#endif

namespace {

// Port 0 lets the system choose a free port at bind time. The port and address are put in network
// byte order.
sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// send may write only part of the buffer, so each pass moves forward by the count written. The
// function returns false on the first error or zero-byte send and drops the rest.
bool gonder(intptr_t s, const QByteArray& b)
{
    const char* p = b.constData();
    qsizetype kalan = b.size();
    while (kalan > 0) {
#ifdef _WIN32
        const int n = ::send(SOCKET(s), p, int(kalan), 0);
#else
        // MSG_NOSIGNAL makes a send to a peer that has gone away return an error instead of
        // raising SIGPIPE.
        const ssize_t n = ::send(int(s), p, size_t(kalan), MSG_NOSIGNAL);
#endif
        if (n <= 0)
            return false;
        p += n;
        kalan -= n;
    }
    return true;
}

// Supplies the reason phrase of the status line. Any other code gets a generic word, so 503 gives
// "HTTP/1.1 503 Status".
const char* durumMetni(int d)
{
    switch (d) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

// Takes the text between the first two "%22" markers. For
// "/datasnap/rest/TServerMethods1/%22KayanYaziGetir%22", a points at the first marker and the
// result starts at a + 3 and stops just before the second marker, giving "KayanYaziGetir". A path
// with fewer than two markers gives an empty result.
QByteArray SahteIstek::metot() const
{
    const int a = yol.indexOf("%22");
    if (a < 0)
        return {};
    const int b = yol.indexOf("%22", a + 3);
    return b < 0 ? QByteArray() : yol.mid(a + 3, b - a - 3);
}

SahteSunucu::SahteSunucu()
{
    // Binds a throwaway socket to port 0 only to learn which port the system hands out, then
    // closes it. Only the number is kept, and baslat binds it again later.
    const intptr_t s = intptr_t(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in a = loopback(0);
    if (::bind(decltype(::socket(0, 0, 0))(s), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("bind");
    socklen_t n = sizeof a;
    ::getsockname(decltype(::socket(0, 0, 0))(s), reinterpret_cast<sockaddr*>(&a), &n);
    m_port = ntohs(a.sin_port);
    kapat(s);
    m_isleyici = &SahteSunucu::elSikisma;
}

SahteSunucu::~SahteSunucu()
{
    durdur();
}

// Workers copy the extra headers for each request under the same mutex, so a change applies from
// the next request a worker handles.
void SahteSunucu::setEkBasliklar(const QByteArray& b)
{
    std::lock_guard lock(m_mutex);
    m_ekBasliklar = b;
}

void SahteSunucu::setIsleyici(Isleyici i)
{
    std::lock_guard lock(m_mutex);
    m_isleyici = std::move(i);
}

// For example, sonuc("3") builds status 200 with the body {"result":[3]} and no fault.
SahteCevap SahteSunucu::sonuc(const QByteArray& degerler)
{
    return SahteCevap{200, "{\"result\":[" + degerler + "]}", Ariza::Yok};
}

// Only a path ending in the platform-name call gets an answer. Every other path, including every
// method call, gets 404.
SahteCevap SahteSunucu::elSikisma(const SahteIstek& istek)
{
    if (istek.yol.endsWith("/DSAdmin/GetPlatformName"))
        return sonuc("\"Pelmora Test\"");
    return SahteCevap{404, "{\"error\":\"Bilinmeyen metot\"}", Ariza::Yok};
}

// Returns a copy taken under the lock, so a test can read it while workers are still appending.
QList<SahteIstek> SahteSunucu::istekler() const
{
    std::lock_guard lock(m_mutex);
    return m_istekler;
}

// Handshake GETs carry no %22-quoted method name, so they drop out and only method calls remain.
QList<SahteIstek> SahteSunucu::metotIstekleri() const
{
    QList<SahteIstek> l;
    for (const auto& i : istekler())
        if (!i.metot().isEmpty())
            l << i;
    return l;
}

void SahteSunucu::baslat()
{
    if (m_calisiyor)
        return;
    const auto s = ::socket(AF_INET, SOCK_STREAM, 0);
    int bir = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&bir), sizeof bir);
    sockaddr_in a = loopback(m_port);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 16) != 0) {
        kapat(intptr_t(s));
        throw std::runtime_error("listen");
    }
    m_dinleyici = intptr_t(s);
    // The flag is set before the thread starts; otherwise the accept loop would see false and exit
    // at once.
    m_calisiyor = true;
    m_kabul = std::thread([this] { kabulDongusu(); });
}

void SahteSunucu::durdur()
{
    // The exchange makes only the first call after baslat do the work. A server that never
    // started, or a second durdur, returns here.
    if (!m_calisiyor.exchange(false))
        return;
    // Joining the acceptor first guarantees that no socket or worker is added while the lists
    // below are being emptied.
    if (m_kabul.joinable())
        m_kabul.join();
    kapat(m_dinleyici);
    m_dinleyici = -1;
    std::vector<std::thread> iscilar;
    {
        std::lock_guard lock(m_mutex);
        for (intptr_t s : m_soketler)
            kapatYaz(s);
        // The workers are moved out so they can be joined without holding m_mutex. Each worker
        // locks m_mutex to record its requests, so joining under the lock could deadlock.
        iscilar.swap(m_iscilar);
    }
    for (auto& t : iscilar)
        t.join();
    // The descriptors are closed only after every worker has exited, so no worker is still using
    // one.
    std::lock_guard lock(m_mutex);
    for (intptr_t s : m_soketler)
        kapat(s);
    m_soketler.clear();
}

void SahteSunucu::kabulDongusu()
{
    while (m_calisiyor) {
        pollfd p{};
        p.fd = decltype(p.fd)(m_dinleyici);
        p.events = POLLIN;
        // The 20 ms timeout lets the loop notice m_calisiyor going false within about that time,
        // even if no client connects.
        if (bekle(&p, 1, 20) <= 0)
            continue;
        const auto c = ::accept(decltype(::socket(0, 0, 0))(m_dinleyici), nullptr, nullptr);
        if (intptr_t(c) < 0)
            continue;
        const int no = ++m_baglantilar;
        std::lock_guard lock(m_mutex);
        // The socket is listed before its worker starts, so durdur can always shut it down.
        m_soketler.push_back(intptr_t(c));
        m_iscilar.emplace_back([this, c, no] { baglantiDongusu(intptr_t(c), no); });
    }
}

void SahteSunucu::baglantiDongusu(intptr_t s, int no)
{
    // One connection can carry several requests. Bytes read past one request's end stay in tampon
    // and begin the next request.
    QByteArray tampon;
    char parca[65536];
    // Appends the bytes of one recv and returns true. It returns false when the server is
    // stopping, when poll fails, or when the peer closes or recv fails, and the caller then ends
    // the connection.
    auto oku = [&]() -> bool {
        for (;;) {
            if (!m_calisiyor)
                return false;
            pollfd p{};
            p.fd = decltype(p.fd)(s);
            p.events = POLLIN;
            const int r = bekle(&p, 1, 20);
            if (r == 0)
                continue;
            if (r < 0)
                return false;
#ifdef _WIN32
            const int n = ::recv(SOCKET(s), parca, int(sizeof parca), 0);
#else
            const ssize_t n = ::recv(int(s), parca, sizeof parca, 0);
#endif
            if (n <= 0)
                return false;
            tampon.append(parca, qsizetype(n));
            return true;
        }
    };
    for (;;) {
        qsizetype son;
        // Reads until the blank line that ends the headers.
        while ((son = tampon.indexOf("\r\n\r\n")) < 0)
            if (!oku())
                return;
        const QByteArray baslik = tampon.left(son);
        // The extra 4 drops the CRLFCRLF, so tampon now starts at the body.
        tampon.remove(0, son + 4);
        const QList<QByteArray> satirlar = baslik.split('\n');
        // "POST /datasnap/rest/X HTTP/1.1" splits on spaces into the method, the path and the
        // version.
        const QList<QByteArray> ilk = satirlar.value(0).trimmed().split(' ');
        SahteIstek istek;
        istek.yontem = ilk.value(0);
        istek.yol = ilk.value(1);
        istek.baglanti = no;
        qsizetype uzunluk = 0;
        for (const QByteArray& sat : satirlar) {
            const QByteArray t = sat.trimmed();
            // The comparison uses lower case, so any capitalisation matches. The prefix is 15
            // characters, so "Content-Length: 18" gives 18. With no such header the length stays 0
            // and the body is empty.
            if (t.toLower().startsWith("content-length:"))
                uzunluk = t.mid(15).trimmed().toLongLong();
            const qsizetype iki = t.indexOf(':');
            // The request line is skipped by comparing addresses, because it is not a header even
            // when it contains a colon.
            if (iki > 0 && &sat != &satirlar.first())
                istek.basliklar.append({t.left(iki).trimmed(), t.mid(iki + 1).trimmed()});
        }
        while (tampon.size() < uzunluk)
            if (!oku())
                return;
        istek.govde = tampon.left(uzunluk);
        tampon.remove(0, uzunluk);

        Isleyici isleyici;
        QByteArray ek;
        {
            std::lock_guard lock(m_mutex);
            // The request is recorded before any answer is chosen, so tests also see requests that
            // get a fault. The handler is called outside the lock, which lets it take its own
            // locks.
            m_istekler << istek;
            isleyici = m_isleyici;
            ek = m_ekBasliklar;
        }
        const SahteCevap c = isleyici(istek);
        // The extra headers follow Content-Type directly, so each one has to end in CRLF for the
        // header block to stay valid.
        const QByteArray ust = QByteArray("HTTP/1.1 ") + QByteArray::number(c.durum) + ' ' +
                               durumMetni(c.durum) + "\r\nContent-Type: application/json\r\n" + ek;
        switch (c.ariza) {
        case Ariza::Yok:
            if (!gonder(s, ust + "Content-Length: " + QByteArray::number(c.govde.size()) +
                               "\r\n\r\n" + c.govde))
                return;
            break;
        // The connection is shut down with nothing sent.
        case Ariza::Kapat:
            kapatYaz(s);
            return;
        case Ariza::Cop:
            // These bytes are not a valid HTTP status line. The connection is then shut down.
            gonder(s, "\x01\x02 bu bir HTTP yaniti degil \xff\xfe\r\n\r\n");
            kapatYaz(s);
            return;
        case Ariza::Kisa:
            // The header announces the full length but only the first half follows; a 30-byte body
            // sends 15 bytes before the shutdown.
            gonder(s, ust + "Content-Length: " + QByteArray::number(c.govde.size()) + "\r\n\r\n" +
                          c.govde.left(c.govde.size() / 2));
            kapatYaz(s);
            return;
        case Ariza::Sessiz:
            // Reads and discards whatever arrives until the client closes or the server stops, and
            // never writes.
            while (oku()) {
            }
            return;
        case Ariza::Sonsuz: {
            if (!gonder(s, ust + "Transfer-Encoding: chunked\r\n\r\n"))
                return;
            // In chunked encoding "10000" is the hexadecimal size of each block, 65536 bytes. A
            // one-byte chunk holding "[" goes first, then blocks of '1' with no closing zero
            // chunk, until a send fails or the server stops.
            const QByteArray blok = "10000\r\n" + QByteArray(0x10000, '1') + "\r\n";
            gonder(s, "1\r\n[\r\n");
            while (m_calisiyor && gonder(s, blok)) {
            }
            return;
        }
        }
    }
}
