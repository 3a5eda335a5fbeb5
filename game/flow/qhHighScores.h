#pragma once
// The high-score screen: page by page, the entries of one of the game's
// score tables, from the local tables or, for uploaded tables, from the
// online score server for one of four periods. HSholder keeps the screen's
// state as the panel's custom data; serverLoad reads the server's address.

#include "engine/core/Ref.h"
#include "engine/core/SignalManager.h"
#include "engine/ui/CustomData.h"
#include "engine/resources/Loader.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Model;
class PaneObject;
class PanelControl;
class TransformNode;

// A period of the online view.
struct ScorePeriodInfo {
    const char* caption; // text id
    int period;          // the online client's period code
};
inline constexpr int kScorePeriodCount = 4;
extern const ScorePeriodInfo ScorePeriods[kScorePeriodCount];

class HSholder : public CustomData {
public:
    static constexpr std::uint32_t kNormalColor = 0xFFFFFFFF;
    static constexpr std::uint32_t kHighlightColor = 0xFF00FFFF;

    // Looks up the screen's controls below the panel.
    explicit HSholder(TransformNode* panel);
    ~HSholder() override;
    bool DeleteWithOwner() override { return true; }

    void Refresh();
    void ChangeMode(int direction);
    void ChangePeriod(int direction);
    void ToggleOnline();
    void OnScoresReceived();
    void FillFromOnline();
    void ShowPage(int page);
    void ResetPaging();
    // "next_page" / "prev_page".
    // The signal hands over its value, which says nothing more.
    void OnScoresReceivedSignal(CallbackArg) { OnScoresReceived(); }
    void NextPage();
    void PrevPage();

    int GetRowCount() const { return int(m_nameRows.size()); }
    int GetTableIndex() const { return m_tableIndex; }
    int GetPeriodIndex() const { return m_periodIndex; }
    int GetPage() const { return m_page; }
    int GetPageCount() const { return m_pageCount; }
    bool IsLocalView() const { return m_localView; }
    int GetPlayerRow() const { return m_playerRow; }
    const std::vector<std::string>& GetNames() const { return m_names; }
    const std::vector<int>& GetScores() const { return m_scores; }
    // The online rows as received: rows without a name are left out, and the
    // player's position moves up by the rows left out before it.
    void SetOnlineRows(const std::vector<std::pair<std::string, int>>& rows, int playerPosition);
    // For a filled list without the profile layer.
    void SetList(std::vector<std::string> names, std::vector<int> scores, int playerRow);

private:
    void FillLocally();
    void SetTexts();

    std::vector<ref<Model>> m_nameRows;
    std::vector<ref<Model>> m_scoreRows;
    ref<TransformNode> m_modePlate;
    ref<PanelControl> m_nextMode;
    ref<PanelControl> m_prevMode;
    ref<TransformNode> m_onlinePlate;
    ref<PanelControl> m_nextOnline;
    ref<PanelControl> m_prevOnline;
    ref<PanelControl> m_switchButton;
    ref<Model> m_caption;
    ref<TransformNode> m_pagePlate;
    ref<Model> m_currentPageText;
    ref<Model> m_maxPageText;
    ref<PanelControl> m_nextPage;
    ref<PanelControl> m_prevPage;
    ref<TransformNode> m_connecting;
    int m_tableIndex = 0;
    int m_periodIndex = 0;
    SignalSlot m_scoresSlot;
    std::vector<std::string> m_names;
    std::vector<int> m_scores;
    int m_playerRow = -1;
    int m_pageCount = -1;
    int m_page = 0;
    bool m_localView = true;
};

void HighscoresPanelCreated(PaneObject* panel); // create "highscores"
void HighscoresAction(PanelControl* control);   // action "highscores"

// The "server" element: host, request path and distribution tag.
class serverLoad : public ILoadable {
public:
    void Load(ILoadable* parent, IElementLoad& element) override;
};
void RegisterServerLoader();
