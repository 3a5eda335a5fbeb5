// Any bytes as the score server's reply, after the unscramble: the harness
// scrambles them as a server does and hands them to the client's reply
// handler, with no request or worker behind it. The first byte picks the
// period the reply answers.

#include "engine/resources/OnlineScores.h"
#include "engine/resources/Profile.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint8_t kKey = 0x6B;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Profile::Instance(); // a reply's copy number goes to the profile
    OnlineSettings settings;
    settings.scrambleKey = kKey;
    OnlineWininet client(*OnlineScores::Instance(), settings, "127.0.0.1", "/hs/post.php", "fuzz");
    // A player "Ann" of id 1, so that a reply's CurrentPlayer rows count.
    client.HandleReply(1 + data[0] % 4, "Ann", 1, Scramble(data + 1, size - 1));
    for (int period = kOnlineAll; period <= kOnlineDay; ++period)
        for (const char* mode : {"m0", "Mode"})
            for (int row = 0, count = client.GetCount(period, mode); row < count; ++row) {
                std::string name;
                int score = 0, id = 0;
                client.GetEntry(period, mode, row, name, score, id);
                client.GetPlayerPosition(period, mode);
            }
    return 0;
}
