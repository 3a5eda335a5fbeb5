#pragma once
// The online high-score client. One refresh uploads the players' local
// scores of every uploadable table and downloads the server's tables for
// the day, the week, the month and all time, one request after the other on
// a worker thread; when the last answer is filed, the main thread's
// per-frame update emits signal 16 (online scores received).
//
// The exchange is a form-encoded HTTP POST whose body is "dat=" and the hex
// text of an XML "HighestScores" document, scrambled with a rolling one-byte
// XOR; the reply is the hex text alone, scrambled the same way. The scramble
// hides nothing: it is only what the score server speaks.

#include "engine/core/Singleton.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class OnlineScores;

// Settings of the exchange, with the defaults the game uses.
struct OnlineSettings {
    int port = 80;
    std::uint8_t scrambleKey = 0x6B; // start of the rolling key, shared with the server
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;     // one request, reply included
    std::size_t maxReplyBytes = 1u << 20;
};

struct OnlineScoreEntry {
    std::string name;
    int score = 0;
    int id = 0;
};

// The current player's places by period (0..4); -1 where none is known.
struct OnlinePlayerRank {
    int id[5] = {-1, -1, -1, -1, -1};
    int place[5] = {-1, -1, -1, -1, -1};
};

// Table and period numbers: 0 the local entries to upload, then the server's
// answers for all time, the month, the week and the day.
enum OnlinePeriod { kOnlineUpload = 0, kOnlineAll = 1, kOnlineMonth = 2, kOnlineWeek = 3, kOnlineDay = 4 };

// The client: server settings, the tables and the worker thread.
class OnlineWininet {
public:
    static constexpr int kChainFlag = 0x10;
    static constexpr int kTableCount = 5;

    OnlineWininet(OnlineScores& owner, const OnlineSettings& settings, const std::string& host,
                  const std::string& path, const std::string& portal);
    // Stops a running chain and waits for its worker.
    virtual ~OnlineWininet();
    OnlineWininet(const OnlineWininet&) = delete;
    OnlineWininet& operator=(const OnlineWininet&) = delete;

    // code 1..4 one period, 5 all four in a chain (day first).
    bool Request(int code);
    void AddEntry(int table, const std::string& mode, const std::string& name, int score, int id);
    int GetCount(int table, const std::string& mode) const;
    bool GetEntry(int table, const std::string& mode, int row, std::string& name, int& score, int& id) const;
    int GetPlayerPosition(int period, const std::string& mode) const;
    void Update();
    bool HasError() const { return m_error.load(); }
    bool IsRunning() const { return m_running.load(); }

    // The request document of the running period, scrambled and hex-encoded.
    std::string BuildRequest() const;
    // Files the server's reply (still scrambled) for the running period.
    void HandleReply(const std::string& reply);
    // The same for a reply that comes from elsewhere than the worker (the
    // fuzz target): as if request code had been made for the given player.
    void HandleReply(int code, const std::string& playerName, int playerId, const std::string& reply);

private:
    using Table = std::map<std::string, std::vector<OnlineScoreEntry>>;

    bool Start(int code);
    void Worker();
    // The next code of the chain, 0 at its end (which sets all done).
    int Finished();
    void StopWorker();
    static const char* PeriodName(int code);

    OnlineScores& m_owner;
    OnlineSettings m_settings;
    std::string m_host;
    std::string m_path;
    std::string m_portal;

    // Guards everything below; recursive, since signal 16's listeners run
    // under it and query the tables.
    mutable std::recursive_mutex m_lock;
    std::thread m_worker;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_error{false};
    bool m_allDone = false;
    const char* m_periodName = "All";
    Table m_tables[kTableCount];
    std::map<std::string, OnlinePlayerRank> m_places;
    int m_requestCode = -1;
    int m_bettaMark = 0;
    // Taken from the main thread when a refresh starts.
    std::string m_playerName; // empty without a current player
    int m_playerId = -1;
    bool m_hasExtra = false;
    std::string m_extra;
    std::string m_extraVersion;
};

class OnlineScores : public Singleton<OnlineScores> {
public:
    OnlineScores();
    virtual ~OnlineScores();

    // Settings take effect with the next Connect.
    void SetSettings(const OnlineSettings& settings) { m_settings = settings; }
    const OnlineSettings& GetSettings() const { return m_settings; }

    // A new client for the server; true when host and path are not empty.
    bool Connect(const std::string& host, const std::string& path, const std::string& portal);
    void Disconnect();
    bool IsConnected() const { return m_client != nullptr; }
    bool Request(int code);

    void AddEntry(int table, const std::string& mode, const std::string& name, int score, int id);
    void AddEntry(int table, int mode, const std::string& name, int score, int id);
    int GetCount(int table, const std::string& mode) const;
    int GetCount(int table, int mode) const;
    bool GetEntry(int table, const std::string& mode, int row, std::string& name, int& score, int& id) const;
    bool GetEntry(int table, int mode, int row, std::string& name, int& score, int& id) const;
    int GetPlayerPosition(int period, const std::string& mode) const;
    int GetPlayerPosition(int period, int mode) const;

    // The main thread's per-frame poll: signal 16 once a chain has finished.
    void Update();
    bool HasError() const { return m_client && m_client->HasError(); }

private:
    static std::string ModeName(int mode);

    OnlineSettings m_settings;
    std::unique_ptr<OnlineWininet> m_client;
};
