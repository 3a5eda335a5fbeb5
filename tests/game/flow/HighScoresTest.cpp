// The online view of the high-score screen over rows built by hand.
#include "tests/support/GameWorld.h"

#include "engine/core/Log.h"
#include "engine/scene/Model.h"
#include "game/flow/qhHighScores.h"

#include <memory>

namespace {

using HighScores = GameWorld;

TEST_F(HighScores, PlayerRowStaysOnThePlayerWhenNamelessRowsAreLeftOut)
{
    auto panel = std::make_unique<TransformNode>();
    auto* back = new TransformNode();
    back->SetName("back");
    panel->AddChild(back);
    auto* names = new TransformNode();
    names->SetName("name");
    back->AddChild(names);
    Model* rows[4] = {};
    for (int i = 0; i < 4; ++i) {
        rows[i] = Model::Create(names);
        // Rows are named "01" to "04", counting from one, while row numbers in the checks count
        // from zero.
        rows[i]->SetName(FormatText("%02i", i + 1));
        Model::Create(rows[i])->SetName("val");
    }
    HSholder holder(panel.get());
    ASSERT_EQ(holder.GetRowCount(), 4);

    struct Case {
        const char* trace;
        std::vector<std::pair<std::string, int>> received;
        int position;
        int row;
    };
    // The position counts received rows, the row counts shown ones. In the first case two nameless
    // rows stand before position 3, so the player is in row 3 - 2 = 1. A player who is nameless or
    // not listed gives -1.
    const Case cases[] = {
        {"nameless rows before the player", {{"", 90}, {"Ann", 80}, {"", 70}, {"Tester", 60}, {"Cid", 50}}, 3, 1},
        {"nameless rows after the player", {{"Tester", 90}, {"", 80}, {"Bob", 70}}, 0, 0},
        {"the player's own row nameless", {{"Ann", 90}, {"", 80}}, 1, -1},
        {"player not listed", {{"", 90}, {"Ann", 80}}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        holder.SetOnlineRows(c.received, c.position);
        EXPECT_EQ(holder.GetPlayerRow(), c.row);
        // Hidden rows are skipped, since their colour is not seen.
        for (int i = 0; i < 4; ++i)
            if (rows[i]->IsVisible(false)) {
                EXPECT_EQ(rows[i]->GetColor() == HSholder::kHighlightColor, i == c.row) << i;
            }
    }
    // The holder is reused for every case, so finding Ann alone shows that each call replaces the
    // names of the one before.
    EXPECT_EQ(holder.GetNames(), (std::vector<std::string>{"Ann"}));
}

} // namespace
