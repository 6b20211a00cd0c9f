#pragma once
// A TCP relay on loopback that plays a slow line between a client and a
// server: each direction carries at most `bitPerSaniye` bits per second and
// delivers every byte half a round trip late. For benchmarks.
//
//   YavasHat hat(sunucuPortu, 10e6, std::chrono::milliseconds(30));
//   istemci.baglan("127.0.0.1", hat.port());

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class YavasHat {
public:
    YavasHat(quint16 hedefPort, double bitPerSaniye, std::chrono::microseconds gidisDonus);
    ~YavasHat();
    YavasHat(const YavasHat&) = delete;
    YavasHat& operator=(const YavasHat&) = delete;

    quint16 port() const { return m_port; }

private:
    struct Yon;
    void kabulDongusu();

    quint16 m_hedef;
    double m_bitPerSaniye;
    std::chrono::microseconds m_gecikme; // one way
    quint16 m_port = 0;
    intptr_t m_dinleyici = -1;
    std::atomic<bool> m_calisiyor{true};
    std::thread m_kabul;
    std::mutex m_mutex;
    std::vector<intptr_t> m_soketler;
    std::vector<std::thread> m_iscilar;
};
