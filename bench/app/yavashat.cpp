/*
 * Relays TCP on loopback through a modelled slow line. The constructor binds a listener to a port
 * the system picks and starts one accepting thread. For each client that thread connects to the
 * target port and starts a reading and a writing thread for each direction. The reader stamps
 * every chunk with a delivery time from the bandwidth and the one-way delay, and the writer sleeps
 * until that time before sending. The destructor stops, shuts and joins the threads in an order
 * that wakes each blocked call.
 */
#include "yavashat.h"

#include <condition_variable>
#include <deque>
#include <stdexcept>

#include <QByteArray>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using socklen_t = int;
namespace {
void kapat(intptr_t s) { closesocket(SOCKET(s)); }
void kapatYaz(intptr_t s) { shutdown(SOCKET(s), SD_SEND); }
void kapatHepsi(intptr_t s) { shutdown(SOCKET(s), SD_BOTH); }
int al(intptr_t s, char* p, int n) { return ::recv(SOCKET(s), p, n, 0); }
int ver(intptr_t s, const char* p, int n) { return ::send(SOCKET(s), p, n, 0); }
// A global whose constructor runs WSAStartup before main, so the socket calls below work on
// Windows.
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
#include <sys/socket.h>
#include <unistd.h>
namespace {
void kapat(intptr_t s) { ::close(int(s)); }
void kapatYaz(intptr_t s) { ::shutdown(int(s), SHUT_WR); }
void kapatHepsi(intptr_t s) { ::shutdown(int(s), SHUT_RDWR); }
int al(intptr_t s, char* p, int n) { return int(::recv(int(s), p, size_t(n), 0)); }
// MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE, so the
// writer sees n <= 0.
int ver(intptr_t s, const char* p, int n) { return int(::send(int(s), p, size_t(n), MSG_NOSIGNAL)); }
} // namespace
#endif

namespace {

using Saat = std::chrono::steady_clock;
using Soket = decltype(socket(0, 0, 0));
// Turns the stored intptr_t back into the platform's socket type for the socket API.
Soket S(intptr_t s) { return Soket(s); }

sockaddr_in loopback(quint16 port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Turns off Nagle's algorithm, so small chunks go out as soon as the writer sends them rather than
// being held back by TCP.
void gecikmesiz(intptr_t s)
{
    int bir = 1;
    setsockopt(S(s), IPPROTO_TCP, TCP_NODELAY,
               reinterpret_cast<const char*>(&bir), sizeof bir);
}

} // namespace

// One direction of a relayed connection: what is read from `kaynak` goes
// into the line (a queue with delivery times) and leaves it to `hedef`.
struct YavasHat::Yon {
    intptr_t kaynak;
    intptr_t hedef;
    double bitPerSaniye;
    std::chrono::microseconds gecikme;

    std::mutex m;
    std::condition_variable cv;
    std::deque<std::pair<Saat::time_point, QByteArray>> hat;
    bool bitti = false;
    Saat::time_point hatBos = Saat::now(); // when the line has sent all it holds

    void oku()
    {
        char tampon[16384];
        for (;;) {
            const int n = al(kaynak, tampon, int(sizeof tampon));
            std::lock_guard lock(m);
            // End of stream or a read error. The writer first drains what is queued and then
            // half-closes the target.
            if (n <= 0) {
                bitti = true;
                cv.notify_all();
                return;
            }
            // The bytes leave once the line is free and their bits are sent,
            // and arrive one way's delay later.
            const auto simdi = Saat::now();
            const auto basla = std::max(simdi, hatBos);
            hatBos = basla + std::chrono::duration_cast<Saat::duration>(
                                 std::chrono::duration<double>(n * 8.0 / bitPerSaniye));
            hat.emplace_back(hatBos + gecikme, QByteArray(tampon, n));
            cv.notify_all();
        }
    }

    void yaz()
    {
        for (;;) {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return bitti || !hat.empty(); });
            // The queue is empty here only when the reader has finished, so every byte is sent
            // before the target sees end of stream.
            if (hat.empty()) {
                kapatYaz(hedef);
                return;
            }
            const auto zaman = hat.front().first;
            // Unlocks while sleeping so the reader can keep queueing chunks.
            lock.unlock();
            std::this_thread::sleep_until(zaman);
            lock.lock();
            // Only this thread pops, so the front is still the chunk whose time was just waited
            // for.
            const QByteArray parca = std::move(hat.front().second);
            hat.pop_front();
            lock.unlock();
            const char* p = parca.constData();
            int kalan = int(parca.size());
            // send may write only part of the chunk, so the loop continues from where it stopped.
            while (kalan > 0) {
                const int n = ver(hedef, p, kalan);
                // Shuts the source so this direction's reader, blocked in recv, returns and marks
                // the direction finished.
                if (n <= 0) {
                    kapatHepsi(kaynak);
                    return;
                }
                p += n;
                kalan -= n;
            }
        }
    }
};

YavasHat::YavasHat(quint16 hedefPort, double bitPerSaniye, std::chrono::microseconds gidisDonus)
    : m_hedef(hedefPort), m_bitPerSaniye(bitPerSaniye), m_gecikme(gidisDonus / 2)
{
    m_dinleyici = intptr_t(socket(AF_INET, SOCK_STREAM, 0));
    // Port 0 lets the system choose; getsockname reads the chosen port back into a.
    sockaddr_in a = loopback(0);
    socklen_t boy = sizeof a;
    if (bind(S(m_dinleyici), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(S(m_dinleyici), 16) != 0 ||
        getsockname(S(m_dinleyici), reinterpret_cast<sockaddr*>(&a), &boy) != 0)
        throw std::runtime_error("relay cannot listen");
    m_port = ntohs(a.sin_port);
    // Started only after m_port is set.
    m_kabul = std::thread([this] { kabulDongusu(); });
}

YavasHat::~YavasHat()
{
    // Cleared before the listener is shut, so accept's caller sees it and returns instead of
    // relaying.
    m_calisiyor = false;
    kapatHepsi(m_dinleyici);
    kapat(m_dinleyici);
    m_kabul.join();
    {
        std::lock_guard lock(m_mutex);
        // The acceptor is joined, so the list no longer grows. Shutting every socket wakes readers
        // blocked in recv and makes pending sends fail.
        for (intptr_t s : m_soketler)
            kapatHepsi(s);
    }
    // Joined before closing, so no thread uses a socket handle after it is closed.
    for (auto& t : m_iscilar)
        t.join();
    for (intptr_t s : m_soketler)
        kapat(s);
}

void YavasHat::kabulDongusu()
{
    while (m_calisiyor) {
        const intptr_t istemci = intptr_t(accept(S(m_dinleyici), nullptr, nullptr));
        // accept fails once the listener is shut. A connection that arrives after the flag is
        // cleared is closed instead of relayed.
        if (!m_calisiyor || istemci < 0) {
            if (istemci >= 0)
                kapat(istemci);
            return;
        }
        const intptr_t sunucu = intptr_t(socket(AF_INET, SOCK_STREAM, 0));
        const sockaddr_in a = loopback(m_hedef);
        // If the target refuses the connection, the client is dropped and the loop keeps
        // accepting.
        if (connect(S(sunucu), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            kapat(istemci);
            kapat(sunucu);
            continue;
        }
        gecikmesiz(istemci);
        gecikmesiz(sunucu);
        // Each direction is shared by its two threads and lives until both have finished.
        auto gidis = std::make_shared<Yon>();
        auto donus = std::make_shared<Yon>();
        // gidis carries client to server and donus carries server to client.
        for (auto& [y, k, h] : {std::tuple{gidis, istemci, sunucu}, std::tuple{donus, sunucu, istemci}}) {
            y->kaynak = k;
            y->hedef = h;
            y->bitPerSaniye = m_bitPerSaniye;
            y->gecikme = m_gecikme;
        }
        // Held because the destructor walks these lists.
        std::lock_guard lock(m_mutex);
        m_soketler.push_back(istemci);
        m_soketler.push_back(sunucu);
        for (const auto& y : {gidis, donus}) {
            m_iscilar.emplace_back([y] { y->oku(); });
            m_iscilar.emplace_back([y] { y->yaz(); });
        }
    }
}
