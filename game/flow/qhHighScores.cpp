/*
 * Fills a panel with one page of a score table, taken from the profile's entries or from the
 * online client. HSholder looks up its rows and controls once, in the constructor; ChangeMode,
 * ChangePeriod and ToggleOnline then go through Refresh, which picks the source for the current
 * table and view. A fill stores names and scores as two parallel vectors and ends in ResetPaging,
 * which draws page 0. Button presses reach the holder through HighscoresAction and the panel's
 * custom data. Online rows may come later: the received signal runs OnScoresReceived, which
 * switches to the online view and fills the list again.
 */
#include "game/flow/qhHighScores.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/DocumentLoading.h"
#include "engine/resources/OnlineScores.h"
#include "engine/resources/Profile.h"
#include "engine/resources/ProfileCommon.h"
#include "engine/resources/ProfileScores.h"
#include "engine/scene/Model.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"
#include "game/flow/qhGameData.h"

#include <cstring>

// ChangePeriod steps through the array order, which differs from the codes given to the online
// client: index 0 shows "$ID_24H" and asks for period 4.
const ScorePeriodInfo ScorePeriods[kScorePeriodCount] = {
    {"$ID_24H", 4},
    {"$ID_ALLTIMES", 1},
    {"$ID_WEEK", 3},
    {"$ID_MONTH", 2},
};

namespace {

constexpr int kWholeColor = 3;
constexpr const char* kServerDocument = "data/%%/server.xml";

void SetVisible(TransformNode* node, bool visible)
{
    if (node)
        node->SetVisible(visible);
}

void SetEnabled(PanelControl* control, bool enabled)
{
    if (control)
        control->SetEnabled(enabled);
}

void SetText(Model* model, const char* text)
{
    if (model)
        model->SetText(text);
}

void SetRow(Model* model, const char* text, std::uint32_t color)
{
    if (!model)
        return;
    model->SetVisible(true);
    // Names come from players and from the score server: shown as sent.
    model->SetTextLiteral(text);
    model->SetColor(color, kWholeColor);
}

OnlineScores* Online() { return OnlineScores::Instance(); }

ProfileScores* LocalScores()
{
    if (!Profile::Exists() || !Profile::Instance()->GetCommon())
        return nullptr;
    return Profile::Instance()->GetCommon()->GetScores();
}

// The remainder keeps the sign of its left side in C++, so count is added before the second one.
// With count 4, a step back from index 0 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3.
int Wrap(int index, int direction, int count) { return ((index + direction) % count + count) % count; }

} // namespace

HSholder::HSholder(TransformNode* panel)
{
    // Rows are numbered from 01 without gaps: the first missing number ends the search, and the
    // rows found set the page size.
    for (int i = 1;; ++i) {
        Model* row = FindByPath<Model>(panel, FormatText("back/name/%02i", i));
        if (!row)
            break;
        m_nameRows.emplace_back(row);
        // Added for each name row whatever the lookup gives, so that one index serves both
        // vectors; ShowPage checks each pointer before use.
        m_scoreRows.emplace_back(row->FindModel("val"));
    }
    m_modePlate = FindNodeByPath(panel, "back/plates/mode");
    m_nextMode = Find<PanelControl>(m_modePlate.Get(), "next_mode");
    m_prevMode = Find<PanelControl>(m_modePlate.Get(), "prev_mode");
    m_onlinePlate = FindNodeByPath(panel, "back/plates/inet");
    m_nextOnline = Find<PanelControl>(m_onlinePlate.Get(), "next_inet");
    m_prevOnline = Find<PanelControl>(m_onlinePlate.Get(), "prev_inet");
    m_switchButton = FindByPath<PanelControl>(panel, "back/switch");
    m_caption = FindByPath<Model>(panel, "back/caption1");
    m_pagePlate = FindNodeByPath(panel, "back/plates/page");
    m_currentPageText = Find<Model>(m_pagePlate.Get(), "curp");
    m_maxPageText = Find<Model>(m_pagePlate.Get(), "maxp");
    m_nextPage = Find<PanelControl>(m_pagePlate.Get(), "next_page");
    m_prevPage = Find<PanelControl>(m_pagePlate.Get(), "prev_page");
    m_connecting = Find<TransformNode>(panel, "connecting");
    SetVisible(m_onlinePlate.Get(), false);
    SetVisible(m_connecting.Get(), false);
    // The switch stays disabled until Refresh finds that the current table has an online side.
    SetEnabled(m_switchButton.Get(), false);
    if (Signal* received = GetSignal(SignalOnlineScoresReceived))
        m_scoresSlot.Connect<&HSholder::OnScoresReceivedSignal>(received, this);
}

HSholder::~HSholder()
{
    // Disconnected first, so that scores arriving late cannot call into a holder that is going
    // away. Closing the screen also ends the online connection.
    m_scoresSlot.Disconnect();
    if (OnlineScores::Exists())
        Online()->Disconnect();
}

void HSholder::Refresh()
{
    const ScoreTableInfo& table = ScoreTables[m_tableIndex];
    if (!table.upload) {
        SetVisible(m_onlinePlate.Get(), false);
        SetEnabled(m_switchButton.Get(), false);
        FillLocally();
    } else if (!m_localView) {
        // Without a connection the rows already shown stay as they are; OnScoresReceived fills in
        // the online ones when they arrive.
        if (OnlineScores::Exists() && Online()->IsConnected())
            FillFromOnline();
        SetVisible(m_onlinePlate.Get(), true);
        SetEnabled(m_switchButton.Get(), true);
    } else {
        SetVisible(m_onlinePlate.Get(), false);
        SetEnabled(m_switchButton.Get(), true);
        FillLocally();
    }
    SetTexts();
}

void HSholder::SetTexts()
{
    const ScoreTableInfo& table = ScoreTables[m_tableIndex];
    SetText(dynamic_cast<Model*>(m_modePlate.Get()), table.caption);
    SetText(dynamic_cast<Model*>(m_onlinePlate.Get()), ScorePeriods[m_periodIndex].caption);
    SetText(m_switchButton.Get(), m_localView ? "$ID_GLOBAL" : "$ID_LOCAL");
    SetText(m_caption.Get(), table.upload && !m_localView ? "$ID_GLOBALSCORES" : "$ID_LOCALSCORES");
}

void HSholder::FillLocally()
{
    ProfileScores* scores = LocalScores();
    // Without a profile or its common data the list and the page are left unchanged.
    if (!scores)
        return;
    const char* table = ScoreTables[m_tableIndex].table;
    std::vector<const ScoreEntry*> entries;
    scores->GetEntries(entries, table);
    m_names.clear();
    m_scores.clear();
    for (const ScoreEntry* entry : entries) {
        if (entry->score <= 0)
            continue;
        m_names.push_back(entry->name);
        m_scores.push_back(entry->score);
    }
    m_playerRow = scores->GetCurrentPlayerIndex(table);
    ResetPaging();
}

void HSholder::ChangeMode(int direction)
{
    m_tableIndex = Wrap(m_tableIndex, direction, kScoreTableCount);
    Refresh();
}

void HSholder::ChangePeriod(int direction)
{
    m_periodIndex = Wrap(m_periodIndex, direction, kScorePeriodCount);
    Refresh();
}

void HSholder::FillFromOnline()
{
    const int period = ScorePeriods[m_periodIndex].period;
    const std::string table = ScoreTables[m_tableIndex].table;
    const int count = Online()->GetCount(period, table);
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < count; ++i) {
        std::string name;
        int score = 0;
        int id = 0;
        Online()->GetEntry(period, table, i, name, score, id);
        rows.emplace_back(std::move(name), score);
    }
    SetOnlineRows(rows, Online()->GetPlayerPosition(period, table));
}

void HSholder::SetOnlineRows(const std::vector<std::pair<std::string, int>>& rows, int playerPosition)
{
    m_names.clear();
    m_scores.clear();
    m_playerRow = playerPosition;
    // Indexes are compared with playerPosition, which stays as received, while m_playerRow is
    // corrected. For the rows "A", "", "B" and position 2, the empty row 1 lowers m_playerRow to
    // 1, which is where "B" ends up in m_names.
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!rows[i].first.empty()) {
            m_names.push_back(rows[i].first);
            m_scores.push_back(rows[i].second);
        } else if (i < playerPosition) {
            --m_playerRow; // the player's row moves up with the list
        } else if (i == playerPosition) {
            // The player's own row has no name and is left out, so there is nothing to highlight.
            m_playerRow = -1;
        }
    }
    if (playerPosition < 0)
        m_playerRow = playerPosition;
    ResetPaging();
}

void HSholder::SetList(std::vector<std::string> names, std::vector<int> scores, int playerRow)
{
    m_names = std::move(names);
    m_scores = std::move(scores);
    m_playerRow = playerRow;
    ResetPaging();
}

// Computes m_pageCount as the index of the last page, not as a number of pages. With 10 rows, 25
// names give 25 / 10 = 2, so pages 0 to 2; 20 names give 2, lowered to 1 because the last page is
// exactly full; an empty list gives -1.
void HSholder::ResetPaging()
{
    m_page = 0;
    const int rows = GetRowCount();
    const int names = int(m_names.size());
    if (rows == 0) {
        // No rows to show a page on: the list is one empty page.
        m_pageCount = names > 0 ? 0 : -1;
    } else {
        m_pageCount = names / rows;
        if (names % rows == 0)
            --m_pageCount;
    }
    ShowPage(0);
}

// Draws the page without checking its range, which NextPage and PrevPage do before they call.
// m_scores is indexed under the size test of m_names, so the two must have the same length.
void HSholder::ShowPage(int page)
{
    m_page = page;
    const int rows = GetRowCount();
    const int first = page * rows;
    for (int i = 0; i < rows; ++i) {
        Model* name = m_nameRows[i].Get();
        Model* score = m_scoreRows[i].Get();
        const int index = first + i;
        if (index < int(m_names.size())) {
            SetRow(name, m_names[index].c_str(), kNormalColor);
            SetRow(score, FormatText("%i", m_scores[index]), kNormalColor);
        } else {
            SetVisible(name, false);
            SetVisible(score, false);
        }
    }
    // Runs after the loop because SetRow has just given each filled row the normal colour. With 10
    // rows, player row 12 on page 1 is row 12 - 10 = 2; a player row of -1 is below first on any
    // page and highlights nothing.
    if (m_playerRow >= first && m_playerRow < first + rows) {
        const int row = m_playerRow - first;
        if (Model* name = m_nameRows[row].Get())
            name->SetColor(kHighlightColor, kWholeColor);
        if (Model* score = m_scoreRows[row].Get())
            score->SetColor(kHighlightColor, kWholeColor);
    }
    SetEnabled(m_prevPage.Get(), page != 0);
    SetEnabled(m_nextPage.Get(), page < m_pageCount);
    SetText(m_currentPageText.Get(), FormatText("%i", page + 1));
    // Pages are counted from 1 for the player, so a last index of 2 reads as 3, and an empty list
    // still reads as page 1 of 1.
    SetText(m_maxPageText.Get(), FormatText("%i", m_pageCount > 0 ? m_pageCount + 1 : 1));
}

void HSholder::NextPage()
{
    if (m_page < m_pageCount)
        ShowPage(m_page + 1);
}

void HSholder::PrevPage()
{
    if (m_page > 0)
        ShowPage(m_page - 1);
}

void HSholder::ToggleOnline()
{
    m_localView = !m_localView;
    if (!m_localView && ScoreTables[m_tableIndex].upload && !Online()->IsConnected()) {
        // The connection is made through the loader: a "server" element in the document goes to
        // serverLoad::Load, which connects and sends the request. The "connecting" node then stays
        // up until OnScoresReceived hides it.
        ReadDocument(kServerDocument, nullptr);
        SetVisible(m_connecting.Get(), true);
    }
    Refresh();
}

void HSholder::OnScoresReceived()
{
    SetVisible(m_connecting.Get(), false);
    // Arriving scores bring up the online view even if the player has gone back to the local one
    // in the meantime.
    m_localView = false;
    if (ScoreTables[m_tableIndex].upload)
        FillFromOnline();
    SetTexts();
}

void HighscoresPanelCreated(PaneObject* panel)
{
    if (!panel)
        return;
    auto* holder = new HSholder(panel);
    // The panel takes over the holder: DeleteWithOwner returns true, so nothing here deletes it.
    panel->SetCustomData(holder);
    holder->Refresh();
}

void HighscoresAction(PanelControl* control)
{
    PaneObject* panel = control ? control->GetPane() : nullptr;
    auto* holder = panel ? dynamic_cast<HSholder*>(panel->GetCustomData()) : nullptr;
    if (!holder)
        return;
    const char* name = control->GetName() ? control->GetName() : "";
    const bool next = StartsWith(name, "next");
    if (next || StartsWith(name, "prev")) {
        const int direction = next ? 1 : -1;
        // The sixth character tells the groups apart: 'm' in "next_mode", 'i' in "prev_inet", 'p'
        // in "next_page". A name of five characters or fewer gives 0 and does nothing.
        switch (std::strlen(name) > 5 ? name[5] : 0) {
        case 'm':
            holder->ChangeMode(direction);
            break;
        case 'i':
            holder->ChangePeriod(direction);
            break;
        case 'p':
            if (next)
                holder->NextPage();
            else
                holder->PrevPage();
            break;
        default:
            break;
        }
    } else if (StartsWith(name, "switch")) {
        holder->ToggleOnline();
    }
}

void serverLoad::Load(ILoadable*, IElementLoad& element)
{
    const char* host = nullptr;
    const char* path = nullptr;
    const char* portal = nullptr;
    element.GetString("val", host);
    element.GetString("url", path);
    element.GetString("portal", portal);
    OnlineScores* online = Online();
    // An open connection is kept, and a new one needs all three strings.
    if (online->IsConnected() || !host || !path || !portal)
        return;
    online->Connect(host, path, portal);
    online->Request(5);
}

namespace {
ILoadable* CreateServerLoad() { return new serverLoad(); }
} // namespace

void RegisterServerLoader() { RegisterLoader("server", &CreateServerLoad); }
