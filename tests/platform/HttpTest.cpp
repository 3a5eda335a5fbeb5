/*
 * Runs HTTP posts against a small server on the local machine and checks both the result code and
 * what was sent or received. The tests start from one base request with short time limits and
 * change just the limits or targets they are about. A server lives as long as its test scope, and
 * its handler chooses how the peer behaves, so success, timeouts, size limits, refused targets and
 * cancelling need no outside network.
 */
#include "platform/Http.h"

#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using platform::HttpPost;
using platform::HttpRequest;
using platform::HttpResult;

// The total limit of 400 ms is short so that the silent and slow peers end their cases quickly. A
// test that must not run into it raises it.
HttpRequest RequestTo(const TestHttpServer& server)
{
    HttpRequest request;
    request.host = "127.0.0.1";
    request.port = server.GetPort();
    request.path = "/scores/post.php";
    request.headers = {"Content-Type: application/x-www-form-urlencoded"};
    request.body = "dat=0A1B";
    request.connectTimeoutMs = 2000;
    request.totalTimeoutMs = 400;
    request.maxReplyBytes = 64 * 1024;
    return request;
}

TEST(Http, PostSendsHeaderAndBodyAndCollectsTheReply)
{
    const std::string big(200000, 'x'); // arrives in many pieces
    TestHttpServer server([&](const TestHttpServer::Request&) { return TestHttpServer::Reply{{}, big}; });
    HttpRequest request = RequestTo(server);
    request.body = "dat=" + std::string(3000, 'F'); // long enough for curl's "Expect" wait
    // The limit equals the reply's length, so a reply of exactly 200000 bytes must still be
    // accepted.
    request.maxReplyBytes = big.size();
    request.totalTimeoutMs = 5000;
    std::string reply;
    ASSERT_EQ(HttpPost(request, reply), HttpResult::Ok);
    EXPECT_EQ(reply, big);

    const auto requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    // A search backwards from position 0 can match at the start alone, so this checks that the
    // head begins with the request line.
    EXPECT_EQ(requests[0].head.rfind("POST /scores/post.php HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(requests[0].head.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
    EXPECT_NE(requests[0].head.find("User-Agent: Mozilla/4.0 (compatible; MSIE 6.0b;"), std::string::npos);
    EXPECT_EQ(requests[0].head.find("Expect:"), std::string::npos);
    EXPECT_EQ(requests[0].body, request.body);
}

TEST(Http, BadPeersAreCutOff)
{
    struct Case {
        const char* name;
        TestHttpServer::Behaviour behaviour;
        HttpResult expected;
    };
    const Case cases[] = {
        {"never answers", TestHttpServer::Behaviour::Silent, HttpResult::TimedOut},
        {"answers slowly", TestHttpServer::Behaviour::Slow, HttpResult::TimedOut},
        {"endless body", TestHttpServer::Behaviour::Endless, HttpResult::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(
            [&](const TestHttpServer::Request&) { return TestHttpServer::Reply{c.behaviour, "a reply body"}; });
        HttpRequest request = RequestTo(server);
        if (c.behaviour == TestHttpServer::Behaviour::Endless)
            request.totalTimeoutMs = 20000; // the size bound must stop it
        // Filled beforehand, so the empty check below shows that a failed post clears the caller's
        // string.
        std::string reply = "old";
        EXPECT_EQ(HttpPost(request, reply), c.expected);
        EXPECT_TRUE(reply.empty());
    }
}

TEST(Http, UnusableTargetsAndNoServer)
{
    HttpRequest request;
    std::string reply;
    request.port = 1;
    // Pasted into a URL, these would give no host, or smuggle in a path and query, a user name, a
    // second port or a space. Each must be refused.
    for (const char* host : {"", "evil.com/x?", "user@host", "host:81", "a b"}) {
        request.host = host;
        EXPECT_EQ(HttpPost(request, reply), HttpResult::BadTarget) << host;
    }
    request.host = "127.0.0.1";
    request.path = "/a b";
    EXPECT_EQ(HttpPost(request, reply), HttpResult::BadTarget);

    // A port nobody listens on: the one of a server that has gone.
    int port = 0;
    {
        TestHttpServer gone([](const TestHttpServer::Request&) { return TestHttpServer::Reply{}; });
        port = gone.GetPort();
    }
    request.path = "/";
    request.port = port;
    EXPECT_EQ(HttpPost(request, reply), HttpResult::Failed);
}

TEST(Http, CancelStopsAnExchangeThatWouldRunLong)
{
    TestHttpServer server([](const TestHttpServer::Request&) {
        return TestHttpServer::Reply{TestHttpServer::Behaviour::Silent, {}};
    });
    HttpRequest request = RequestTo(server);
    request.totalTimeoutMs = 120000;
    std::atomic<bool> cancel{false};
    request.cancel = &cancel;
    std::thread canceller([&] {
        // Waits until the server has counted the request, so the flag is raised during the
        // exchange and not before it. The limit of 120 s keeps a timeout from ending it first.
        while (server.GetRequestCount() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancel = true;
    });
    std::string reply;
    EXPECT_EQ(HttpPost(request, reply), HttpResult::Cancelled);
    // The thread uses the server and the flag by reference, so it must end before they go out of
    // scope.
    canceller.join();
}

} // namespace
