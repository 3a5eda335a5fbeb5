/*
 * Sends one blocking HTTP POST through libcurl and collects the reply in a string. HttpPost checks
 * the target, builds the address and headers, and gives libcurl a Transfer that both callbacks
 * receive as their user pointer. OnReplyPiece fills the reply within its limit and OnProgress
 * watches the cancel flag; either can stop the transfer. The libcurl code and the Transfer are
 * then reduced to one HttpResult, and the reply keeps its text only on Ok.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

namespace platform {

namespace {

// The agent text the score server has always been sent.
constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0b; Windows NT 5.0; .NET CLR 1.0.2914)";

struct Transfer {
    std::string* reply;
    std::size_t limit;
    const std::atomic<bool>* cancel;
    bool tooLarge = false;
};

std::size_t OnReplyPiece(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // With a limit of 1000 and 900 bytes held, a piece of 100 fits and one of 101 is refused
    // whole. Returning 0 makes libcurl fail with a write error, so tooLarge records the real
    // cause.
    if (transfer->reply->size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0; // stops the transfer
    }
    transfer->reply->append(data, bytes);
    return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* transfer = static_cast<const Transfer*>(user);
    // A null cancel means the request cannot be cancelled; a nonzero answer makes libcurl abort.
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

// Host names and addresses only: nothing that could turn the URL into
// another target (user parts, ports, paths, schemes).
bool IsUsableHost(const std::string& host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

bool IsUsablePath(const std::string& path)
{
    // A space or line break would split the request line, and # would start a fragment that is
    // never sent. A query after ? passes.
    for (unsigned char c : path)
        if (c <= ' ' || c >= 0x7f || c == '#')
            return false;
    return true;
}

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpResult HttpPost(const HttpRequest& request, std::string& reply)
{
    reply.clear();
    if (!IsUsableHost(request.host) || !IsUsablePath(request.path) || request.port <= 0 || request.port > 65535)
        return HttpResult::BadTarget;
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl)
        return HttpResult::NoSession;

    std::string url = "http://" + request.host + ":" + std::to_string(request.port);
    if (request.path.empty() || request.path[0] != '/')
        url += '/';
    url += request.path;

    // No "Expect: 100-continue" wait and no Accept line: the body goes out
    // with the request, as the server expects.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    headers = curl_slist_append(headers, "Accept:");
    for (const std::string& line : request.headers)
        headers = curl_slist_append(headers, line.c_str());

    Transfer transfer{&reply, request.maxReplyBytes, request.cancel};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the body must stay unchanged until perform
    // returns. The explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnReplyPiece);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Without this libcurl never calls OnProgress and cancelling would do nothing.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Refuses early when the server announces too long a reply; OnReplyPiece covers the other
    // cases.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxReplyBytes));

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);

    HttpResult result = HttpResult::Failed;
    // Ok means that the exchange completed. The HTTP status is not looked at, so a 404 page also
    // arrives as Ok with its body.
    if (code == CURLE_OK)
        result = HttpResult::Ok;
    else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        result = HttpResult::TooLarge;
    else if (code == CURLE_OPERATION_TIMEDOUT)
        result = HttpResult::TimedOut;
    else if (code == CURLE_ABORTED_BY_CALLBACK)
        result = HttpResult::Cancelled;
    if (result != HttpResult::Ok)
        reply.clear();
    return result;
}

const char* HttpResultText(HttpResult result)
{
    switch (result) {
    case HttpResult::Ok: return "ok";
    case HttpResult::NoSession: return "no session";
    case HttpResult::BadTarget: return "bad host or path";
    case HttpResult::Failed: return "failed";
    case HttpResult::TimedOut: return "timed out";
    case HttpResult::TooLarge: return "reply too large";
    case HttpResult::Cancelled: return "cancelled";
    }
    return "?";
}

} // namespace platform
