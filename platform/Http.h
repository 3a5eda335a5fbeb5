#pragma once
// HTTP POST requests over libcurl: one request, one reply body, bounded in
// time and size, and stoppable from another thread.

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string host;                 // a host name or address, no scheme
    int port = 80;
    std::string path = "/";           // the request path on the host
    std::vector<std::string> headers; // "Name: value" lines
    std::string body;
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;      // the whole exchange, reply included
    std::size_t maxReplyBytes = 1u << 20;
    // Set from another thread to cut the exchange short.
    const std::atomic<bool>* cancel = nullptr;
};

enum class HttpResult {
    Ok,        // the reply arrived whole (whatever the HTTP status)
    NoSession, // the client could not be set up
    BadTarget, // host or path unusable
    Failed,    // no connection, or the exchange broke off
    TimedOut,
    TooLarge,  // the reply passed maxReplyBytes
    Cancelled,
};

// Sends the body and collects the reply body into reply, piece by piece.
HttpResult HttpPost(const HttpRequest& request, std::string& reply);
const char* HttpResultText(HttpResult result);

} // namespace platform
