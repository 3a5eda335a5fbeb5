#include "MinigameWorld.h"

#include "tests/support/ScaledScreen.h"

#include "engine/ui/PaneObject.h"
#include "game/minigames/qhPaperCracked.h"

#include <memory>
#include <string>

namespace {

// Three pieces of 40 by 40 on the board, the sheet at (400, 300).
struct PaperCracked : MinigameWorld {
    std::unique_ptr<qhPaperCracked> game;

    void SetUp() override
    {
        MinigameWorld::SetUp();
        ApplyPaperCrackedState(nullptr);
        BuildNote();
    }
    void BuildNote()
    {
        TransformNode* board = Node(root, "pp_bg");
        TransformNode* sheet = Node(board, "rdy");
        sheet->SetPosition({400, 300});
        Node(sheet, "ready")->SetVisible(false);
        for (const char* name : {"pp_1", "pp_2", "pp_3"})
            Box(board, name, 0, 0, 40, 40);
        game = std::make_unique<qhPaperCracked>();
        game->Setup(root, 800, 600);
    }
    void TearDown() override
    {
        game.reset();
        MinigameWorld::TearDown();
    }
    Model* Piece(const char* name) { return root->FindModel(name); }
    std::vector<math::vector2> Positions()
    {
        std::vector<math::vector2> out;
        for (const char* name : {"pp_1", "pp_2", "pp_3"})
            out.push_back(*Piece(name)->GetPosition());
        return out;
    }
    // Picks the piece up at its centre and lets it go at the point.
    void DragTo(Model* piece, const math::vector2& point)
    {
        game->GetHand()->SetWorldPosition(piece->GetBounds().Center());
        game->Pick(piece->GetBounds().Center());
        ASSERT_EQ(game->GetHeld(), piece);
        game->GetHand()->SetWorldPosition(point);
        game->Drop();
    }
};

TEST_F(PaperCracked, ScatterIsTheSameOnEveryLoadAndStaysOnScreen)
{
    const std::vector<math::vector2> first = Positions();
    for (Model* piece : game->GetLoose()) {
        const math::vector2 c = piece->GetBounds().Center();
        EXPECT_GE(c.x, 0.0f);
        EXPECT_LE(c.x, 800.0f);
        EXPECT_GE(c.y, 0.0f);
        EXPECT_LE(c.y, 500.0f);
        EXPECT_EQ(piece->GetColor(), qhPaperCracked::kLooseColor);
    }
    ApplyPaperCrackedState(nullptr);
    game.reset();
    delete root;
    root = new TransformNode();
    BuildNote();
    const std::vector<math::vector2> second = Positions();
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].Equals(second[i]));
}

TEST_F(PaperCracked, TopPieceIsPickedAndDrawnAboveTheOthers)
{
    Model* low = game->GetLoose()[0];
    Model* high = game->GetLoose()[1];
    Model* last = game->GetLoose()[2];
    high->SetPosition(*low->GetPosition()); // on top of each other
    ASSERT_GT(high->GetTag(), low->GetTag());
    game->Pick(low->GetBounds().Center());
    EXPECT_EQ(game->GetHeld(), high);
    EXPECT_EQ(game->GetLoose().back(), high);
    EXPECT_EQ(high->GetTag(), 16);
    EXPECT_EQ(last->GetTag(), 12);
}

TEST_F(PaperCracked, PieceSnapsOnlyWithinTwentyFiveUnits)
{
    Model* piece = Piece("pp_2");
    DragTo(piece, {400.0f + 25.0f, 300.0f});
    EXPECT_EQ(game->GetLoose().size(), 3u);
    EXPECT_STREQ(piece->GetParent()->GetName(), "pp_bg");
    EXPECT_TRUE(piece->GetWorldPosition().Equals({425.0f, 300.0f}));

    DragTo(piece, {400.0f + 24.9f, 300.0f});
    EXPECT_EQ(game->GetLoose().size(), 2u);
    EXPECT_EQ(piece->GetParent(), game->GetSheet());
    EXPECT_TRUE(piece->GetPosition()->Equals({0, 0}));
    EXPECT_EQ(piece->GetColor(), qhPaperCracked::kPlacedColor);
    for (const PaperCrackedRecord& r : GetPaperCrackedState())
        EXPECT_EQ(r.loose, r.name != "pp_2");
}

TEST_F(PaperCracked, LastPieceWinsAndReopeningShowsTheWholeNote)
{
    for (const char* name : {"pp_1", "pp_2", "pp_3"})
        DragTo(Piece(name), {400, 300});
    ASSERT_TRUE(game->GetLoose().empty());
    game->Win(0);
    EXPECT_EQ(GetGlobalVar("ch1_PaperCracked_complete"), 1);
    EXPECT_TRUE(game->GetFinished()->IsVisible(false));

    ASSERT_TRUE(SaveAndReload(&SavePaperCrackedState, &LoadPaperCrackedState, [] { ApplyPaperCrackedState(nullptr); }));
    ASSERT_EQ(GetPaperCrackedState().size(), 3u);

    game.reset();
    delete root;
    root = new TransformNode();
    BuildNote();
    EXPECT_TRUE(game->GetLoose().empty());
    EXPECT_TRUE(game->GetFinished()->IsVisible(false));
    EXPECT_EQ(Piece("pp_1")->GetColor(), qhPaperCracked::kPlacedColor);
}

TEST_F(PaperCracked, PlacedPieceReopensOnTheSheetAndOlderTablesStillRead)
{
    DragTo(Piece("pp_2"), {400, 300});
    ASSERT_TRUE(SaveAndReload(&SavePaperCrackedState, &LoadPaperCrackedState, [] { ApplyPaperCrackedState(nullptr); }));
    game.reset();
    delete root;
    root = new TransformNode();
    BuildNote();
    EXPECT_EQ(Piece("pp_2")->GetParent(), game->GetSheet());
    EXPECT_TRUE(Piece("pp_2")->GetWorldPosition().Equals({400, 300}));
    EXPECT_EQ(game->GetLoose().size(), 2u);

    // A table written before parents were kept: plain names.
    const std::string path = m_home + "/oldpaper.bin";
    Saver out;
    ASSERT_TRUE(out.OpenWrite(path));
    out.WriteInt(1);
    out.WriteString("pp_1");
    out.WriteInt(8);
    out.WriteFloat(12.0f);
    out.WriteFloat(34.0f);
    out.WriteBool(true);
    out.WriteUInt(qhPaperCracked::kLooseColor);
    ASSERT_TRUE(out.Close());
    Saver in;
    ASSERT_TRUE(in.OpenRead(path));
    ASSERT_TRUE(LoadPaperCrackedState(in));
    ASSERT_EQ(GetPaperCrackedState().size(), 1u);
    EXPECT_EQ(GetPaperCrackedState()[0].name, "pp_1");
    ApplyPaperCrackedState(game.get());
    EXPECT_STREQ(Piece("pp_1")->GetParent()->GetName(), "pp_bg");
    EXPECT_TRUE(Piece("pp_1")->GetPosition()->Equals({12.0f, 34.0f}));
}

TEST_F(PaperCracked, SkipPlacesEveryPieceAtOnce)
{
    game->Win(0);
    EXPECT_TRUE(game->GetLoose().empty());
    for (const PaperCrackedRecord& r : GetPaperCrackedState()) {
        EXPECT_FALSE(r.loose);
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.colour, qhPaperCracked::kPlacedColor);
    }
}

// The torn note as the sample draws it: the sheet at (250, 100) on the
// board, twelve pieces of 100 by 120 whose pictures lie over the sheet.
void BuildTornNote(TransformNode* root)
{
    auto* board = Model::Create(root);
    board->SetName("pp_bg");
    auto* sheet = Model::Create(board);
    sheet->SetName("rdy");
    sheet->SetPosition({250, 100});
    auto* ready = Model::Create(sheet);
    ready->SetName("ready");
    ready->SetVisible(false);
    for (int i = 0; i < 12; ++i) {
        auto* piece = Model::Create(sheet);
        piece->SetName(("pp_" + std::string(1, char('a' + i))).c_str());
        const float dx = float(i % 3) * 100.0f, dy = float(i / 3) * 30.0f;
        piece->SetRect({dx, dy}, {dx + 100.0f, dy + 120.0f});
    }
}

// The pieces are scattered over the application's screen width and height;
// full screen on a display without an 800 x 600 mode shows the 800 x 600
// picture scaled into the desktop's mode, and were the desktop's size read,
// on a 1280 x 1024 screen "pp_a" would lie under the bar and pieces past
// the picture's right edge, out of the pointer's reach.
// Loads the real minigame on whatever screen the test has set up and checks
// that every piece lies on the 800 x 600 picture, scattered as on a screen
// of the picture's size.
void ExpectTheScatterOfThePicture()
{
    Functors::Instance()->AddPanelCreateFunc("torn_note", [](PaneObject* pane) { BuildTornNote(pane); });
    auto desc = std::make_unique<PanelDesc>();
    desc->name = "PaperCracked";
    desc->createFunc = Functors::Instance()->GetPanelCreateFuncID("torn_note");
    PanelManager::Instance()->AddDescriptor(std::move(desc));
    ApplyPaperCrackedState(nullptr);
    auto* scaled = new qhPaperCracked(); // its panel's, and goes with it
    scaled->Load("PaperCracked", 1, "", -1);
    ASSERT_NE(scaled->GetPanel(), nullptr);
    ASSERT_EQ(scaled->GetLoose().size(), 12u);
    std::vector<math::vector2> shown;
    for (Model* piece : scaled->GetLoose()) {
        const math::vector2 c = piece->GetBounds().Center();
        EXPECT_GE(c.x, 0.0f) << piece->GetName();
        EXPECT_LE(c.x, 800.0f) << piece->GetName();
        EXPECT_GE(c.y, 0.0f) << piece->GetName();
        EXPECT_LE(c.y, 500.0f) << piece->GetName(); // above the bar
        shown.push_back(*piece->GetPosition());
    }

    // The same scatter as on an 800 x 600 screen.
    ApplyPaperCrackedState(nullptr);
    TransformNode* plain = new TransformNode();
    BuildTornNote(plain);
    auto reference = std::make_unique<qhPaperCracked>();
    reference->Setup(plain, 800, 600);
    EXPECT_EQ(reference->GetLoose().size(), shown.size());
    for (std::size_t i = 0; i < shown.size() && i < reference->GetLoose().size(); ++i)
        EXPECT_TRUE(reference->GetLoose()[i]->GetPosition()->Equals(shown[i])) << reference->GetLoose()[i]->GetName();
    reference.reset();
    delete plain;
}

TEST_F(PaperCracked, ScatterOnAScaledScreenStaysOnThePicture)
{
    ScaledScreen screen(*App());
    if (!screen.Ready())
        GTEST_SKIP() << "no X display";
    int width = 0, height = 0;
    App()->GetScreenSize(width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    ExpectTheScatterOfThePicture();
}

// The screen size the renderer records is the wide mode it found (here
// 1280 x 720), also while the game runs in its 800 x 600 window.
TEST_F(PaperCracked, ScatterOnAWiderScreenStaysOnThePicture)
{
    int width = 0, height = 0;
    App()->GetScreenSize(width, height);
    App()->SetScreenSize(1280, 720);
    ExpectTheScatterOfThePicture();
    App()->SetScreenSize(width, height);
}

} // namespace
