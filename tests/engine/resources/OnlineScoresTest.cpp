/*
 * Runs the online score exchange against a local HTTP server within the test. Scores go into the
 * Profile, Request starts the exchange, and the server's callback answers with a scrambled
 * document. PumpUntil then calls Update until the signal has come or a table is filled, and the
 * test compares what the server received with what OnlineScores and Profile now hold. Both sides
 * must use the same key, which ConnectTo puts into the settings before connecting. Each test keeps
 * its server alive until the connection is closed or the test ends.
 */
#include "ProfileTestPayload.h"

#include "engine/core/SignalManager.h"
#include "engine/resources/OnlineScores.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace profile_test;

constexpr std::uint8_t kKey = 0xF0; // not the default, and it wraps within a document

// Each byte is XORed with a key that grows by one per byte, then written as two hex digits. "AA"
// gives "B1B0": 0x41 ^ 0xF0, then 0x41 ^ 0xF1. After sixteen bytes the key wraps from 0xFF to 0.
std::string Scramble(const std::string& text)
{
    std::string out;
    std::uint8_t key = kKey;
    // Two digits and the terminating NUL.
    char digits[3];
    for (unsigned char b : text) {
        std::snprintf(digits, sizeof digits, "%02X", unsigned(b ^ key++));
        out += digits;
    }
    return out;
}

// The same XOR with the same running key undoes Scramble, so it must start at the first digit of
// the document. An odd last digit is ignored, and a pair that does not start with a hex digit
// makes stoi throw.
std::string Unscramble(const std::string& hex)
{
    std::string out;
    std::uint8_t key = kKey;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16) ^ key++);
    return out;
}

// The request document as the server must receive it.
std::string Head(const std::string& sender, int id, int modes, const std::string& period, const std::string& portal,
                 int copy)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HighestScores application=\"Quillhaven\" sender_name=\"" +
           sender + "\" sender_id=\"" + std::to_string(id) + "\" modes=\"" + std::to_string(modes) +
           "\" extracts=\"" + period + "\" birthmark=\"" + portal + "\" copy_number=\"" + std::to_string(copy) +
           "\" betta_mark=\"0\">\n";
}

// Scores fall by 10 from base: 30 gives Ann 30, Bob 20 and Cid 10, with ids 1 to 3. The space
// after each player's line break is part of the expected text, since the documents are compared
// whole.
std::string Mode(const std::string& name, int base)
{
    std::string text = "\t<Mode name=\"" + name + "\" length=\"3\">\n";
    const char* players[] = {"Ann", "Bob", "Cid"};
    for (int i = 0; i < 3; ++i)
        text += "\t\t<Player name=\"" + std::string(players[i]) + "\" score=\"" + std::to_string(base - 10 * i) +
                "\" id=\"" + std::to_string(i + 1) + "\"/>\n ";
    return text + "\t</Mode>\n";
}

std::string Extracts(const std::string& document)
{
    // The search text is 10 characters long, so at + 10 is the first character of the value and
    // the next quote ends it.
    const std::size_t at = document.find("extracts=\"");
    return at == std::string::npos ? "" : document.substr(at + 10, document.find('"', at + 10) - at - 10);
}

// Notes what the signal delivered and on which thread. The -1 in dayRowsSeen tells "not called
// yet" from an empty table.
struct Listener {
    SignalSlot slot;
    int count = 0;
    int value = 0;
    int dayRowsSeen = -1;
    std::thread::id thread;
    void OnScores(int v)
    {
        ++count;
        value = v;
        thread = std::this_thread::get_id();
        dayRowsSeen = OnlineScores::Instance()->GetCount(kOnlineDay, "m0"); // re-enters the lock
    }
};

class OnlineScoresTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the profile is there for as long
        // as OnlineScores is.
        ProfileFixture::SetUp();
        m_listener.slot.Connect<&Listener::OnScores>(GetSignal(SignalOnlineScoresReceived), &m_listener);
    }
    void TearDown() override
    {
        // OnlineScores goes while the listener is still connected and alive, so a signal raised up
        // to then still has a valid target.
        OnlineScores::Destroy();
        m_listener.slot.Disconnect();
        ProfileFixture::TearDown();
    }

    // The settings go in before Connect, with the server's own port and limits small enough for a
    // test. A failed Connect is reported by EXPECT_TRUE because the ASSERT macros cannot be used
    // in a function that returns a value.
    OnlineScores* ConnectTo(const TestHttpServer& server, const std::string& portal, long timeoutMs = 5000,
                            std::size_t maxReplyBytes = 64 * 1024)
    {
        OnlineScores* online = OnlineScores::Instance();
        OnlineSettings settings;
        settings.port = server.GetPort();
        settings.scrambleKey = kKey;
        settings.connectTimeoutMs = 2000;
        settings.totalTimeoutMs = timeoutMs;
        settings.maxReplyBytes = maxReplyBytes;
        online->SetSettings(settings);
        EXPECT_TRUE(online->Connect("127.0.0.1", "/hs/post.php", portal));
        return online;
    }

    // The main loop's share: one online poll per frame.
    bool PumpUntil(const std::function<bool()>& done)
    {
        // 2000 rounds with a 5 ms sleep give up after about ten seconds, so a lost reply fails the
        // test instead of hanging it.
        for (int i = 0; i < 2000; ++i) {
            OnlineScores::Instance()->Update();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    Listener m_listener;
};

TEST_F(OnlineScoresTest, RefreshSendsFourRequestsAndFillsTheTables)
{
    Profile* profile = Profile::Instance();
    const char* names[] = {"Ann", "Bob", "Cid"};
    // Cid is added last and so stays the current player, which is why the requests below carry his
    // name and id 3.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(profile->SelectOrAddPlayer(names[i]), Profile::kDone);
        profile->GetCommon()->SubmitScore("m0", 30 - 10 * i);
        profile->GetCommon()->SubmitScore("m1", 60 - 10 * i);
        profile->GetCommon()->SubmitScore("adv", 5); // not uploaded
    }
    profile->GetCommon()->GetScores()->AddPreset("m0", "Zed", 999); // presets are not uploaded

    TestHttpServer server([](const TestHttpServer::Request& request) {
        // The form field's "dat=" is not scrambled and has to be cut off first; otherwise the key
        // would run out of step.
        const std::string period = Extracts(Unscramble(request.body.substr(4)));
        std::string reply;
        if (period == "Day")
            reply = "<HighestScores application=\"Quillhaven\" copy_number=\"0\">"
                    "<Mode name=\"m0\" Length=\"2\"><Player name=\"$ID_Menu%cff0000%\" score=\"900\" id=\"77\"/>"
                    "<Player name=\"Ann\" score=\"30\" id=\"1\"/><CurrentPlayer name=\"Cid\" id=\"3\" score=\"5\"/>"
                    "</Mode><Mode name=\"m1\"><CurrentPlayer name=\"Cid\" id=\"9\" score=\"1\"/></Mode>"
                    "</HighestScores>";
        else if (period == "Week")
            reply = "<HighestScores application=\"Other\" copy_number=\"99\"><Mode name=\"m0\">"
                    "<Player name=\"W\" score=\"1\" id=\"1\"/></Mode></HighestScores>";
        else if (period == "Month")
            reply = "<HighestScores application=\"Quillhaven\" copy_number=\"42\"><Mode name=\"m0\">"
                    "<Player name=\"M\" score=\"2\" id=\"2\"/></Mode></HighestScores>";
        else
            reply = "<HighestScores application=\"Quillhaven\" copy_number=\"7\"><Mode name=\"m1\">"
                    "<Player name=\"A\" score=\"3\" id=\"3\"/></Mode></HighestScores>";
        return TestHttpServer::Reply{{}, Scramble(reply)};
    });
    OnlineScores* online = ConnectTo(server, "portal1");
    ASSERT_TRUE(online->Request(5));
    ASSERT_TRUE(PumpUntil([&] { return m_listener.count > 0; }));
    // Further frames would show a second signal if the chain raised one per reply.
    for (int i = 0; i < 5; ++i)
        online->Update();
    EXPECT_EQ(m_listener.count, 1);
    EXPECT_EQ(m_listener.value, 1);
    EXPECT_EQ(m_listener.thread, std::this_thread::get_id());
    // Two rows were readable inside the handler, so the tables are filled before the signal is
    // raised.
    EXPECT_EQ(m_listener.dayRowsSeen, 2);
    EXPECT_FALSE(online->HasError());

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 4u);
    const char* periods[] = {"Day", "Week", "Month", "All"};
    // The copy number starts at 0. The Day reply brings 0, the Week reply's 99 belongs to another
    // application, and the Month reply brings 42, so only the fourth request carries it. The 7 in
    // the last reply does not replace it.
    const int copies[] = {0, 0, 0, 42};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(periods[i]);
        ASSERT_EQ(requests[i].body.rfind("dat=", 0), 0u);
        // The comparison is exact, so it also proves that neither the "adv" table nor the preset
        // Zed is sent: two modes, three players each.
        EXPECT_EQ(Unscramble(requests[i].body.substr(4)),
                  Head("Cid", 3, 2, periods[i], "portal1", copies[i]) + Mode("m0", 30) + Mode("m1", 60) +
                      "</HighestScores>\n");
        EXPECT_NE(requests[i].head.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    }

    // Received names are handed out as they came, never interpreted.
    std::string name;
    int score = 0, id = 0;
    // The CurrentPlayer element is not counted as a row.
    EXPECT_EQ(online->GetCount(kOnlineDay, "m0"), 2);
    ASSERT_TRUE(online->GetEntry(kOnlineDay, "m0", 0, name, score, id));
    EXPECT_EQ(name, "$ID_Menu%cff0000%");
    EXPECT_EQ(score, 900);
    EXPECT_EQ(id, 77);
    EXPECT_FALSE(online->GetEntry(kOnlineDay, "m0", 2, name, score, id));
    EXPECT_EQ(online->GetCount(kOnlineWeek, "m0"), 0); // another application
    EXPECT_EQ(online->GetCount(kOnlineMonth, "m0"), 1);
    EXPECT_EQ(online->GetCount(kOnlineAll, "m1"), 1);
    // A period out of range reads as an empty table.
    EXPECT_EQ(online->GetCount(7, "m0"), 0);

    // The Day reply names Cid with his own id 3 outside the two listed rows, and that yields a
    // position. The Week reply was not accepted, which gives -2, while a CurrentPlayer with id 9
    // gives -1.
    EXPECT_EQ(online->GetPlayerPosition(kOnlineDay, "m0"), 4);
    EXPECT_EQ(online->GetPlayerPosition(kOnlineWeek, "m0"), -2);
    EXPECT_EQ(online->GetPlayerPosition(kOnlineDay, "m1"), -1); // another id

    // The copy number came once, and the main thread saved it.
    EXPECT_EQ(profile->GetCopyNumber(), 42);
    // The exchange is shut down before Restart replaces the profile it reads from; the pointer is
    // then taken anew.
    online->Disconnect();
    profile = Restart();
    EXPECT_EQ(profile->GetCopyNumber(), 42);
}

TEST_F(OnlineScoresTest, SingleRequestWithoutPlayerEscapesTexts)
{
    TestHttpServer server([](const TestHttpServer::Request&) {
        return TestHttpServer::Reply{
            {}, Scramble("<HighestScores application=\"Quillhaven\"><Mode name=\"m0\">"
                         "<Player name=\"A\" score=\"3\" id=\"3\"/></Mode></HighestScores>")};
    });
    OnlineScores* online = ConnectTo(server, "a\"b&c<d>");
    // 5 asks for the whole chain and a period constant for one table; 0 and 6 lie just outside and
    // are refused.
    EXPECT_FALSE(online->Request(0));
    EXPECT_FALSE(online->Request(6));
    ASSERT_TRUE(online->Request(kOnlineAll));
    ASSERT_TRUE(PumpUntil([&] { return online->GetCount(kOnlineAll, "m0") == 1; }));
    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Without a player the sender is "Player" with id -1, and no modes are sent. The portal's
    // quote, ampersand and angle brackets must arrive as entities, or they would break the
    // attribute.
    EXPECT_EQ(Unscramble(requests[0].body.substr(4)),
              Head("Player", -1, 0, "All", "a&quot;b&amp;c&lt;d&gt;", 0) + "</HighestScores>\n");
    EXPECT_EQ(m_listener.count, 0); // one request is no chain
}

TEST_F(OnlineScoresTest, BadServersAreCutOffAndTheChainGoesOn)
{
    for (auto behaviour :
         {TestHttpServer::Behaviour::Silent, TestHttpServer::Behaviour::Slow, TestHttpServer::Behaviour::Endless}) {
        SCOPED_TRACE(int(behaviour));
        // The listener outlives the loop, so an old count would end the next wait at once.
        m_listener.count = 0;
        TestHttpServer server([&](const TestHttpServer::Request&) {
            return TestHttpServer::Reply{behaviour, Scramble("<HighestScores application=\"Quillhaven\"/>")};
        });
        // With 300 ms for a whole exchange, four failures in a row take little more than a second,
        // well within PumpUntil's limit.
        OnlineScores* online = ConnectTo(server, "p", 300);
        ASSERT_TRUE(online->Request(5));
        ASSERT_TRUE(PumpUntil([&] { return m_listener.count > 0; }));
        // All four requests arrive, so a failed one does not end the chain, and the signal still
        // comes.
        EXPECT_EQ(server.GetRequestCount(), 4u);
        EXPECT_TRUE(online->HasError());
        for (int period = kOnlineAll; period <= kOnlineDay; ++period)
            EXPECT_EQ(online->GetCount(period, "m0"), 0);
        // Closed here because the server is destroyed at the end of each round.
        online->Disconnect();
    }
}

// Replies a damaged or hostile server may send: nesting deep enough to run
// the worker's stack out, a UTF-8 sequence cut by the end of the reply.
TEST_F(OnlineScoresTest, DamagedRepliesGiveEmptyTables)
{
    const std::string replies[] = {
        [] {
            std::string deep;
            // 170000 tags of 3 bytes make 510000 bytes, and 1020000 once scrambled to hex. That
            // stays under the 1 << 20 (1048576) passed to ConnectTo below, so the reply is not
            // refused for its size and its nesting is what gets tested.
            for (int i = 0; i < 170000; ++i)
                deep += "<a>";
            return deep;
        }(),
        "<HighestScores application=\"Quillhaven\"><Mode name=\"m0\"><Player name=\"\xf0",
    };
    for (const std::string& reply : replies) {
        m_listener.count = 0;
        TestHttpServer server([&](const TestHttpServer::Request&) {
            return TestHttpServer::Reply{TestHttpServer::Behaviour::Answer, Scramble(reply)};
        });
        OnlineScores* online = ConnectTo(server, "p", 5000, 1 << 20);
        ASSERT_TRUE(online->Request(5));
        ASSERT_TRUE(PumpUntil([&] { return m_listener.count > 0; }));
        for (int period = kOnlineAll; period <= kOnlineDay; ++period)
            EXPECT_EQ(online->GetCount(period, "m0"), 0);
        online->Disconnect();
    }
}

TEST_F(OnlineScoresTest, DisconnectDuringAnExchangeStopsTheWorker)
{
    TestHttpServer server([](const TestHttpServer::Request&) {
        return TestHttpServer::Reply{TestHttpServer::Behaviour::Silent, {}};
    });
    // The two-minute timeout is far longer than the bound checked below, so a Disconnect that
    // waited for it would fail the test.
    OnlineScores* online = ConnectTo(server, "p", 120000);
    ASSERT_TRUE(online->Request(5));
    EXPECT_FALSE(online->Request(5)); // one chain at a time
    // Waits until the server has the request, so that Disconnect falls in the middle of the
    // exchange and not before it.
    ASSERT_TRUE(PumpUntil([&] { return server.GetRequestCount() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    online->Disconnect();
    // Far below the request's own timeout: the worker was stopped, not waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_FALSE(online->IsConnected());
    // An Update after Disconnect must not deliver a late signal, and the chain's other three
    // requests must not be sent.
    online->Update();
    EXPECT_EQ(m_listener.count, 0);
    EXPECT_EQ(server.GetRequestCount(), 1u);
}

} // namespace
