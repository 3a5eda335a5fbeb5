/*
 * Uploads the player's scores over HTTP and keeps the score tables and ranks that come back.
 * Request runs on the caller's thread: it collects the rows, copies what is needed from the
 * profile and starts a worker, which posts a scrambled XML document and parses the reply into the
 * table of the requested period. A chained request repeats this for one period after another.
 * m_lock guards the tables, ranks and request state both threads use, while the running, stop and
 * error flags are atomic. Update has to be called regularly, since it announces a finished chain
 * and joins the ended worker.
 */
#include "engine/resources/OnlineScores.h"

#include "engine/core/Log.h"
#include "engine/core/SignalManager.h"
#include "engine/resources/Profile.h"
#include "engine/resources/XmlText.h"
#include "platform/Http.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

namespace {

using Attributes = std::vector<std::pair<const char*, std::string>>;

// A text safe inside a double-quoted XML attribute.
std::string EscapeAttribute(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        // XML parsers turn a raw tab or newline inside an attribute into a blank, so control
        // characters are written as numeric references. Bytes from 0x80 up pass unchanged, which
        // keeps UTF-8 text whole.
        default:
            if (c < 0x20)
                out += "&#" + std::to_string(int(c)) + ";";
            else
                out += char(c);
        }
    }
    return out;
}

// name="value" pairs separated by blanks; the last one is followed by end.
void AppendAttributes(std::string& out, const Attributes& attributes, const char* end)
{
    // An empty list writes nothing, not even end, so a caller that relies on end to close its tag
    // must pass at least one pair.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        out += attributes[i].first;
        out += "=\"";
        out += EscapeAttribute(attributes[i].second);
        out += '"';
        out += i + 1 < attributes.size() ? " " : end;
    }
}

// Each byte is XORed with the key and written as two hex digits, and the key grows by one per
// byte, wrapping from 255 to 0. With key 16, "AB" gives 0x41 ^ 0x10 = 0x51 and 0x42 ^ 0x11 = 0x53,
// so "5153". Unscramble has to step the key in the same way.
std::string Scramble(const std::string& text, std::uint8_t key)
{
    std::string out;
    out.reserve(text.size() * 2);
    char digits[8];
    for (unsigned char b : text) {
        const unsigned c = b ^ key;
        std::snprintf(digits, sizeof digits, "%X%X", c >> 4, c & 15);
        out += digits;
        ++key;
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A trailing odd character is ignored; decoding stops at anything not hex.
std::string Unscramble(const std::string& hex, std::uint8_t key)
{
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        // Reverses Scramble: with key 16, "51" is 0x51 ^ 0x10 = 0x41, the letter A, and the next
        // pair uses key 17.
        out += char((high << 4 | low) ^ key);
        ++key;
    }
    return out;
}

// An attribute that is present but not a number also answers the absent value.
int IntAttribute(const TiXmlElement& element, const char* name, int absent)
{
    int value = absent;
    return element.QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : absent;
}

} // namespace

// --- OnlineWininet ---------------------------------------------------------

OnlineWininet::OnlineWininet(OnlineScores& owner, const OnlineSettings& settings, const std::string& host,
                             const std::string& path, const std::string& portal)
    : m_owner(owner), m_settings(settings), m_host(host), m_path(path), m_portal(portal)
{
}

// The worker uses this object's members, so it must have ended before they go; destroying a thread
// that is still joinable would also terminate the program.
OnlineWininet::~OnlineWininet() { StopWorker(); }

void OnlineWininet::StopWorker()
{
    // The HTTP call holds a pointer to this flag as its cancel flag, so the stop is visible during
    // a transfer as well as between periods.
    m_stop.store(true);
    if (m_worker.joinable())
        m_worker.join();
    // Cleared only after the join; cleared sooner, the worker could miss the request to stop.
    m_stop.store(false);
}

// The mask drops the chain flag, so a chained code gives the same name as the plain one. The name
// goes into the request as "extracts".
const char* OnlineWininet::PeriodName(int code)
{
    switch (code & 15) {
    case kOnlineMonth: return "Month";
    case kOnlineWeek: return "Week";
    case kOnlineDay: return "Day";
    default: return "All";
    }
}

bool OnlineWininet::Request(int code)
{
    if (code < 1 || code > 5) {
        Out_log("Online scores: request %i refused", code);
        return false;
    }
    if (m_running.load()) {
        Out_log("Online scores: a request is still running");
        return false;
    }
    // The last worker may have finished without Update having joined it yet, and assigning to a
    // joinable std::thread terminates the program.
    if (m_worker.joinable())
        m_worker.join();
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // Emptied before the profile is asked for its scores, so rows of an earlier upload are not
        // sent again.
        m_tables[kOnlineUpload].clear();
    }
    Profile* profile = Profile::Instance();
    profile->CollectUploadScores(m_owner);
    {
        // The worker uses this copy, never the live profile.
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        const char* name = profile->GetCurrentName();
        m_playerName = name ? name : "";
        m_playerId = profile->GetCurrentId();
        m_extraVersion.clear();
        const char* extra = profile->GetUploadExtra(m_extraVersion);
        // Kept apart from the text because null and empty differ: null leaves "add" out of the
        // request, an empty text is still sent.
        m_hasExtra = extra != nullptr;
        m_extra = extra ? extra : "";
    }
    // Code 5 asks for every period: it becomes a chain that starts at kOnlineDay and works down.
    // Other codes fetch one table.
    return Start(code == 5 ? (kChainFlag | kOnlineDay) : code);
}

bool OnlineWininet::Start(int code)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_requestCode = code;
        m_periodName = PeriodName(code);
    }
    m_stop.store(false);
    // Set before the thread exists. The worker clears it on its way out, and setting it afterwards
    // could undo that and leave every later request refused.
    m_running.store(true);
    try {
        m_worker = std::thread(&OnlineWininet::Worker, this);
    } catch (const std::system_error&) {
        m_running.store(false);
        Out_log("Online scores: no worker thread");
        return false;
    }
    return true;
}

// One pass of the loop is one period: build, post, parse, then ask Finished for the next code. The
// upload rows are sent again with each period of a chain.
void OnlineWininet::Worker()
{
    while (!m_stop.load()) {
        platform::HttpRequest request;
        request.host = m_host;
        request.port = m_settings.port;
        request.path = m_path;
        request.headers = {"Content-Type: application/x-www-form-urlencoded"};
        // The scrambled text is only hex digits, so it needs no percent-encoding in a form body.
        request.body = "dat=" + BuildRequest();
        request.connectTimeoutMs = m_settings.connectTimeoutMs;
        request.totalTimeoutMs = m_settings.totalTimeoutMs;
        request.maxReplyBytes = m_settings.maxReplyBytes;
        request.cancel = &m_stop;

        std::string reply;
        const platform::HttpResult result = platform::HttpPost(request, reply);
        // A stopped worker leaves before it touches the tables or the error flag.
        if (m_stop.load())
            break;
        // These two results end the whole chain, and as Finished is not reached, no completion is
        // announced. Any other failure costs only its own period, and the chain goes on.
        if (result == platform::HttpResult::NoSession || result == platform::HttpResult::BadTarget) {
            m_error.store(true);
            Out_log("Online scores: %s", platform::HttpResultText(result));
            break;
        }
        if (result == platform::HttpResult::Ok) {
            HandleReply(reply);
        } else {
            m_error.store(true);
            Out_log("Online scores: %s", platform::HttpResultText(result));
        }
        const int next = Finished();
        if (next == 0)
            break;
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_requestCode = next;
        m_periodName = PeriodName(next);
    }
    // The worker's last act: once this is false, Request and Update may join the thread, and the
    // join has next to nothing to wait for.
    m_running.store(false);
}

// Answers the code of the next period, or 0 when there is none. In a chain the period number drops
// by one each time: 3 leads to 2, and after 1 the result is 0 and m_allDone is set for Update. A
// request without the chain flag never sets it, so it ends without a signal.
int OnlineWininet::Finished()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!(m_requestCode & kChainFlag))
        return 0;
    const int next = (m_requestCode & 15) - 1;
    if (next <= 0) {
        m_allDone = true;
        return 0;
    }
    return next | kChainFlag;
}

std::string OnlineWininet::BuildRequest() const
{
    // Held for the whole build, so the counts written as "modes" and "length" agree with the rows
    // that follow them.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const Table& upload = m_tables[kOnlineUpload];
    Attributes head = {
        {"application", kProductName},
        {"sender_name", m_playerName.empty() ? std::string("Player") : m_playerName},
        {"sender_id", std::to_string(m_playerId)},
        {"modes", std::to_string(upload.size())},
        {"extracts", m_periodName},
        {"birthmark", m_portal},
        {"copy_number", std::to_string(Profile::Exists() ? Profile::Instance()->GetCopyNumber() : 0)},
    };
    if (m_hasExtra) {
        head.emplace_back("add", m_extra);
        if (!m_extraVersion.empty())
            head.emplace_back("addver", m_extraVersion);
    }
    head.emplace_back("betta_mark", std::to_string(m_bettaMark));

    std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HighestScores ";
    AppendAttributes(doc, head, ">\n");
    for (const auto& [mode, entries] : upload) { // std::map: ascending byte order
        doc += "\t<Mode ";
        AppendAttributes(doc, {{"name", mode}, {"length", std::to_string(entries.size())}}, ">\n");
        for (const OnlineScoreEntry& entry : entries) {
            doc += "\t\t<Player ";
            AppendAttributes(
                doc, {{"name", entry.name}, {"score", std::to_string(entry.score)}, {"id", std::to_string(entry.id)}},
                "/>\n ");
        }
        doc += "\t</Mode>\n";
    }
    doc += "</HighestScores>\n";
    return Scramble(doc, m_settings.scrambleKey);
}

// Parses into the period named by m_requestCode, so that code must still be the one the reply was
// requested with. The worker changes it only after this returns.
void OnlineWininet::HandleReply(const std::string& reply)
{
    // An empty reply keeps the table as it was. Once the table is cleared below, a reply with the
    // wrong root or application leaves it empty.
    if (reply.empty())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const std::string text = Unscramble(reply, m_settings.scrambleKey);
    const int period = m_requestCode & 15;
    // The period indexes m_tables and the rank arrays, so a code outside the known periods must
    // not get further.
    if (period < kOnlineAll || period > kOnlineDay)
        return;
    Table& table = m_tables[period];
    table.clear();

    // A reply TinyXML stops reading early still gives the rows read before.
    TiXmlDocument document;
    ParseXmlText(document, text.data(), text.size(), "online score reply");
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), "HighestScores") != 0)
        return;
    const char* application = root->Attribute("application");
    if (!application || std::strcmp(application, kProductName) != 0)
        return;
    int copyNumber = 0;
    if (root->QueryIntAttribute("copy_number", &copyNumber) == TIXML_SUCCESS && Profile::Exists())
        Profile::Instance()->SetCopyNumber(copyNumber);

    for (const TiXmlElement* mode = root->FirstChildElement("Mode"); mode; mode = mode->NextSiblingElement("Mode")) {
        const char* modeName = mode->Attribute("name");
        if (!modeName)
            continue;
        for (const TiXmlElement* row = mode->FirstChildElement(); row; row = row->NextSiblingElement()) {
            if (std::strcmp(row->Value(), "Player") == 0) {
                // Rows that lack a name, a score or an id are skipped.
                const char* name = row->Attribute("name");
                OnlineScoreEntry entry;
                if (!name || row->QueryIntAttribute("score", &entry.score) != TIXML_SUCCESS ||
                    row->QueryIntAttribute("id", &entry.id) != TIXML_SUCCESS)
                    continue;
                entry.name = name;
                // The mode's entry appears with its first complete row, so a mode without one
                // stays absent and GetCount answers 0. Rows keep the order of the reply.
                table[modeName].push_back(std::move(entry));
            } else if (std::strcmp(row->Value(), "CurrentPlayer") == 0) {
                const char* name = row->Attribute("name");
                const int id = IntAttribute(*row, "id", -1);
                // A rank counts only when both name and id match the player copied for this
                // request, so switching profiles meanwhile does not mix up ranks.
                if (!name || m_playerName.empty() || m_playerName != name || id != m_playerId)
                    continue;
                // Ranks are not cleared along with the table: an earlier one stays until a reply
                // brings a new one for the same mode and period.
                OnlinePlayerRank& rank = m_places[modeName];
                rank.id[period] = id;
                // In a CurrentPlayer row the "score" attribute carries the place, counted from 1,
                // not points.
                rank.place[period] = IntAttribute(*row, "score", -1);
            }
        }
    }
}

// Handles a reply as though it answered a request with this code and player, without a worker. The
// inner call locks m_lock again, which works because the mutex is recursive.
void OnlineWininet::HandleReply(int code, const std::string& playerName, int playerId, const std::string& reply)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_requestCode = code;
    m_periodName = PeriodName(code);
    m_playerName = playerName;
    m_playerId = playerId;
    HandleReply(reply);
}

void OnlineWininet::AddEntry(int table, const std::string& mode, const std::string& name, int score, int id)
{
    if (table < 0 || table >= kTableCount)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_tables[table][mode].push_back({name, score, id});
}

int OnlineWininet::GetCount(int table, const std::string& mode) const
{
    if (table < 0 || table >= kTableCount)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Looked up with find, since operator[] would add an empty mode and is not available in a
    // const method.
    auto found = m_tables[table].find(mode);
    return found == m_tables[table].end() ? 0 : int(found->second.size());
}

bool OnlineWininet::GetEntry(int table, const std::string& mode, int row, std::string& name, int& score,
                             int& id) const
{
    // Cleared first, so a caller that ignores a false result still reads defined values.
    name.clear();
    score = 0;
    id = 0;
    if (table < 0 || table >= kTableCount)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto found = m_tables[table].find(mode);
    if (found == m_tables[table].end() || row < 0 || row >= int(found->second.size()))
        return false;
    const OnlineScoreEntry& entry = found->second[row];
    // Copied out under the lock, because the worker may clear this table as soon as it is
    // released.
    name = entry.name;
    score = entry.score;
    id = entry.id;
    return true;
}

// Turns a place counted from 1 into a row counted from 0: place 7 answers 6. A mode without ranks
// or a period out of range answers -1.
int OnlineWininet::GetPlayerPosition(int period, const std::string& mode) const
{
    if (period < 0 || period >= kTableCount)
        return -1;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto found = m_places.find(mode);
    return found == m_places.end() ? -1 : found->second.place[period] - 1;
}

void OnlineWininet::Update()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        // The worker only sets this flag, so the signal leaves from the thread that calls Update.
        // Resetting it before the emit gives one signal per finished chain.
        if (m_allDone) {
            m_allDone = false;
            GetSignal(SignalOnlineScoresReceived)->EmitObjectDirect(ToCallbackArg(1));
        }
    }
    // Joined only once the worker has reported its end, so Update does not wait for a transfer.
    if (!m_running.load() && m_worker.joinable())
        m_worker.join();
}

// --- OnlineScores ----------------------------------------------------------

OnlineScores::OnlineScores() = default;
OnlineScores::~OnlineScores() = default;

std::string OnlineScores::ModeName(int mode) { return Profile::Instance()->GetTableName(mode); }

bool OnlineScores::Connect(const std::string& host, const std::string& path, const std::string& portal)
{
    // Destroying the old client first stops and joins its worker, so two workers never run side by
    // side. Its tables and ranks go with it.
    m_client.reset();
    m_client = std::make_unique<OnlineWininet>(*this, m_settings, host, path, portal);
    // The client exists even when this is false, so tables can still be filled and read through
    // AddEntry and GetEntry.
    return !host.empty() && !path.empty();
}

// Waits for a running worker to end, and drops the tables and ranks as well.
void OnlineScores::Disconnect() { m_client.reset(); }

bool OnlineScores::Request(int code) { return m_client && m_client->Request(code); }

void OnlineScores::AddEntry(int table, const std::string& mode, const std::string& name, int score, int id)
{
    if (m_client)
        m_client->AddEntry(table, mode, name, score, id);
}

// The overloads with a mode number take the table name from the profile and pass it on, so the
// Profile must exist when they are called.
void OnlineScores::AddEntry(int table, int mode, const std::string& name, int score, int id)
{
    AddEntry(table, ModeName(mode), name, score, id);
}

int OnlineScores::GetCount(int table, const std::string& mode) const
{
    return m_client ? m_client->GetCount(table, mode) : 0;
}

int OnlineScores::GetCount(int table, int mode) const { return GetCount(table, ModeName(mode)); }

bool OnlineScores::GetEntry(int table, const std::string& mode, int row, std::string& name, int& score,
                            int& id) const
{
    // Without a client the outputs are left untouched, whereas the client's own GetEntry clears
    // them before it fails.
    return m_client && m_client->GetEntry(table, mode, row, name, score, id);
}

bool OnlineScores::GetEntry(int table, int mode, int row, std::string& name, int& score, int& id) const
{
    return GetEntry(table, ModeName(mode), row, name, score, id);
}

int OnlineScores::GetPlayerPosition(int period, const std::string& mode) const
{
    return m_client ? m_client->GetPlayerPosition(period, mode) : 0;
}

int OnlineScores::GetPlayerPosition(int period, int mode) const
{
    return GetPlayerPosition(period, ModeName(mode));
}

// The profile part runs without a client too, so a copy number received just before Disconnect is
// not lost.
void OnlineScores::Update()
{
    if (m_client)
        m_client->Update();
    // A copy number that a reply brought is saved here, on the main thread.
    if (Profile::Exists())
        Profile::Instance()->SavePending();
}
