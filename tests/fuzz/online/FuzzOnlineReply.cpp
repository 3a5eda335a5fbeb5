// Any bytes as the score server's reply, after the unscramble: the harness
// scrambles them as a server does and serves them to a real request over
// HTTP. The first byte picks the period asked for.

#include "engine/core/SignalManager.h"
#include "engine/resources/OnlineScores.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr std::uint8_t kKey = 0x6B;

std::mutex g_lock;
std::string g_reply;

std::string Scramble(const std::uint8_t* data, std::size_t size)
{
    std::string out;
    std::uint8_t key = kKey;
    char digits[3];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", unsigned(data[i] ^ key++));
        out += digits;
    }
    return out;
}

struct Listener {
    SignalSlot slot;
    int count = 0;
    void OnScores(int) { ++count; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static TestHttpServer server([](const TestHttpServer::Request&) {
        std::lock_guard<std::mutex> lock(g_lock);
        return TestHttpServer::Reply{TestHttpServer::Behaviour::Answer, g_reply};
    });
    static Listener listener;
    static const bool connected = [] {
        listener.slot.Connect<&Listener::OnScores>(GetSignal(SignalOnlineScoresReceived), &listener);
        return true;
    }();
    (void)connected;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        g_reply = Scramble(data + 1, size - 1);
    }
    OnlineScores* online = OnlineScores::Instance();
    OnlineSettings settings;
    settings.port = server.GetPort();
    settings.scrambleKey = kKey;
    settings.connectTimeoutMs = 2000;
    settings.totalTimeoutMs = 5000;
    settings.maxReplyBytes = 1 << 20;
    online->SetSettings(settings);
    online->Connect("127.0.0.1", "/hs/post.php", "fuzz");
    listener.count = 0;
    if (online->Request(1 + data[0] % 4))
        for (int i = 0; i < 5000 && listener.count == 0; ++i) {
            online->Update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    for (int period = kOnlineAll; period <= kOnlineDay; ++period)
        for (const char* mode : {"m0", "Mode"})
            for (int row = 0, count = online->GetCount(period, mode); row < count; ++row) {
                std::string name;
                int score = 0, id = 0;
                online->GetEntry(period, mode, row, name, score, id);
                online->GetPlayerPosition(period, mode);
            }
    online->Disconnect();
    return 0;
}
