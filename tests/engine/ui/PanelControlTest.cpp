/*
 * Drives buttons, check boxes, sliders, the edit box and the progress bar without a running game.
 * Pointer positions and key codes are fed in by hand, the control is updated, and its state is
 * compared with the expected one. Signals append digits to a shared string and the test button
 * appends letters for its sounds, so one comparison shows what was sent and in which order. The
 * string is cleared between steps wherever a single step is judged.
 */
#include "tests/support/PanelWorld.h"

#include "engine/audio/MusicManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SpriteImage.h"

#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControlEditBox.h"
#include "engine/ui/PanelControlProgress.h"
#include "engine/ui/PanelControlSliderHor.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Each signal adds its own digit: 3 hover in, 4 hover out, 2 action, 6 slider changed, 5 slider
// committed. The slots are connected to this, so the object must not move.
struct SignalText {
    std::string text;
    SignalSlot in, out, action, changed, committed;
    SignalText()
    {
        in.Connect<&SignalText::In>(GetSignal(SignalControlHoverIn), this);
        out.Connect<&SignalText::Out>(GetSignal(SignalControlHoverOut), this);
        action.Connect<&SignalText::Action>(GetSignal(SignalControlAction), this);
        changed.Connect<&SignalText::Changed>(GetSignal(SignalSliderChanged), this);
        committed.Connect<&SignalText::Committed>(GetSignal(SignalSliderCommitted), this);
    }
    void In(void*) { text += "3"; }
    void Out(void*) { text += "4"; }
    void Action(void*) { text += "2"; }
    void Changed(void*) { text += "6"; }
    void Committed(void*) { text += "5"; }
};

struct Controls : PanelWorld {
    SignalText signals;
    // A reference to the recorder's string, so it has to be declared after signals; clearing it
    // clears the record.
    std::string& log = signals.text;

};

// One pointer step: where it is, whether the button is held; then what the
// button shows and what it said.
struct Step {
    bool inside;
    bool held;
    int state;
    int style;
    // Sounds and signals of this step alone, in order: "o3" is the hover sound followed by the
    // hover-in signal.
    const char* said;
};

struct PointerCase {
    const char* what;
    // Goes into the descriptor: true makes a button that fires on the press, false one that fires
    // on the release.
    bool press;
    std::vector<Step> steps;
};

// Drives the button's pointer handling with the steps of a sequence.
struct ButtonUnderTest : PanelControlButton {
    // Takes its descriptor directly instead of through Create and Setup. The descriptor and the
    // string are only pointed at, so both must outlive the button. Its rectangle is 100 by 40 from
    // the origin: x = 50 is inside and x = 500 outside, at y = 20.
    std::string* log;
    explicit ButtonUnderTest(std::string* l, const BUTTON_DESCRIPTOR* d) : log(l)
    {
        m_desc = d;
        SetRect({0.0f, 0.0f}, {100.0f, 40.0f});
        m_styleState = B_NORMAL;
    }
    // Replaces the sound with a letter: "o" for "btn_over" and "p" for every other name.
    void PlayControlSound(const char* name) override { *log += std::string(name) == "btn_over" ? "o" : "p"; }
};

TEST_F(Controls, PointerSequences)
{
    // An ordinary button says nothing on the press and "p2" on a release inside. After being
    // dragged out it returns to idle with just the hover-out signal, so no action is sent. A
    // press-type button says "p2" on the press, and holding it longer adds nothing.
    const PointerCase cases[] = {
        {"hover then click",
         false,
         {{true, false, ButtonHover, B_ACTIVE, "o3"},
          {true, true, ButtonPressedInside, B_PRESSED, ""},
          {true, false, ButtonIdle, B_ACTIVE, "p2"}}},
        {"press, drag out, release outside",
         false,
         {{true, false, ButtonHover, B_ACTIVE, "o3"},
          {true, true, ButtonPressedInside, B_PRESSED, ""},
          {false, true, ButtonPressedOutside, B_ACTIVE, ""},
          {false, false, ButtonIdle, B_NORMAL, "4"}}},
        {"drag out and back in",
         false,
         {{true, false, ButtonHover, B_ACTIVE, "o3"},
          {true, true, ButtonPressedInside, B_PRESSED, ""},
          {false, true, ButtonPressedOutside, B_ACTIVE, ""},
          {true, true, ButtonPressedInside, B_PRESSED, "o"},
          {true, false, ButtonIdle, B_ACTIVE, "p2"}}},
        {"entered while held",
         false,
         {{false, true, ButtonIdle, B_NORMAL, ""},
          {true, true, ButtonEnteredHeld, B_ACTIVE, "o"},
          {true, false, ButtonHover, B_ACTIVE, "o"},
          {false, false, ButtonIdle, B_NORMAL, "4"}}},
        // A quick move and click in one slow frame: pressed where it arrived.
        {"moved onto and pressed in one frame",
         false,
         {{false, false, ButtonIdle, B_NORMAL, ""},
          {true, true, ButtonPressedInside, B_PRESSED, "o3"},
          {true, false, ButtonIdle, B_ACTIVE, "p2"}}},
        {"press-type moved onto and pressed in one frame",
         true,
         {{false, false, ButtonIdle, B_NORMAL, ""}, {true, true, ButtonFired, B_PRESSED, "o3p2"}}},
        // Its panel opened under the pointer with the press (a click that
        // starts a dialogue whose button lies there): that click is not its.
        {"opened under a press",
         false,
         {{true, true, ButtonEnteredHeld, B_ACTIVE, "o"}, {true, false, ButtonHover, B_ACTIVE, "o"}}},
        {"press-type opened under a press",
         true,
         {{true, true, ButtonIdle, B_NORMAL, ""}, {true, false, ButtonHover, B_ACTIVE, "o3"}}},
        // Hovered, then the pointer moved off and pressed in one frame: the
        // press belongs where it was made, not to this button.
        {"hovered, then pressed elsewhere",
         false,
         {{true, false, ButtonHover, B_ACTIVE, "o3"}, {false, true, ButtonIdle, B_NORMAL, "4"}}},
        {"press-type fires on the press once",
         true,
         {{true, false, ButtonHover, B_ACTIVE, "o3"},
          {true, true, ButtonFired, B_PRESSED, "p2"},
          {true, true, ButtonFired, B_PRESSED, ""},
          {true, false, ButtonHover, B_ACTIVE, "o"}}},
    };
    for (const PointerCase& c : cases) {
        PaneObject pane;
        BUTTON_DESCRIPTOR d;
        d.press = c.press;
        auto* button = new ButtonUnderTest(&log, &d);
        button->AttachTo(&pane, false);
        // The hot button is shared by all buttons, so a value left by the previous case would
        // affect this one.
        HotButton() = nullptr;
        // Puts the pointer outside but does not update the button, so the first step is the first
        // thing the button sees. That separates "opened under a press" from "moved onto and
        // pressed in one frame", whose extra first step lets the button see the free pointer
        // outside.
        Pointer(-50.0f, -50.0f, false);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            log.clear();
            Pointer(s.inside ? 50.0f : 500.0f, 20.0f, s.held);
            button->UpdateInput();
            // Ends the frame only after the button has read it, so that the next step counts as a
            // new frame.
            mouse->EndFrame();
            EXPECT_EQ(button->GetPointerState(), s.state) << c.what << " step " << i;
            EXPECT_EQ(button->GetStyleState(), s.style) << c.what << " step " << i;
            EXPECT_EQ(log, s.said) << c.what << " step " << i;
        }
        // Released by hand because d is destroyed before pane, and the button still points at d.
        button->Release();
    }
}

// A press and its release that both arrive between two frames (a touchpad
// tap, a fast click) still click a hovered button, of either kind.
TEST_F(Controls, ATapBetweenTwoFramesClicks)
{
    for (bool press : {false, true}) {
        PaneObject pane;
        BUTTON_DESCRIPTOR d;
        d.press = press;
        auto* button = new ButtonUnderTest(&log, &d);
        button->AttachTo(&pane, false);
        HotButton() = nullptr;
        Pointer(50.0f, 20.0f, false);
        // Hovers the button first; its sound and signal are then cleared from the log so that only
        // the tap is judged.
        button->UpdateInput();
        mouse->EndFrame();
        log.clear();
        // Both events arrive before a single update. The press is seen by the first update and the
        // release by the one after EndFrame, so neither is lost.
        mouse->OnButtonDown(0);
        mouse->OnButtonUp(0);
        button->UpdateInput(); // the press
        mouse->EndFrame();
        button->UpdateInput(); // the release, a frame later
        mouse->EndFrame();
        // A press-type button fires, then takes the release as it always does.
        EXPECT_EQ(log, press ? "p2o" : "p2") << (press ? "press" : "release") << " type";
        button->Release();
    }
}

TEST_F(Controls, SilentButtonsAndTakeOverBySort)
{
    PaneObject pane;
    BUTTON_DESCRIPTOR quiet, low, high;
    quiet.silence = true;
    low.sort = 1;
    high.sort = 5;
    auto* silent = new ButtonUnderTest(&log, &quiet);
    silent->AttachTo(&pane, false);
    // Hover, press and release give "3", nothing and "2"; with sounds the same steps would read
    // "o3p2".
    Pointer(10.0f, 10.0f, false);
    silent->UpdateInput();
    Pointer(10.0f, 10.0f, true);
    silent->UpdateInput();
    Pointer(10.0f, 10.0f, false);
    silent->UpdateInput();
    EXPECT_EQ(log, "32"); // signals, no sounds
    silent->Release();

    auto* under = new ButtonUnderTest(&log, &low);
    auto* over = new ButtonUnderTest(&log, &high);
    under->AttachTo(&pane, false);
    over->AttachTo(&pane, false);
    // Both buttons cover the same rectangle. The one with sort 1 is updated first and becomes hot,
    // then the one with sort 5 takes over and puts the first back to idle and normal, without
    // another update of that first button.
    Pointer(20.0f, 20.0f, false);
    under->UpdateInput();
    over->UpdateInput();
    EXPECT_EQ(HotButton(), over);
    EXPECT_EQ(under->GetPointerState(), ButtonIdle);
    EXPECT_EQ(under->GetStyleState(), B_NORMAL);
}

TEST_F(Controls, SpritesPerStateAndCheckBoxToggleBeforeItsSignal)
{
    PanelControlCheckBox box;
    box.SetStyleState(B_NORMAL);
    // Flags of 0 show in every state. The style bits follow the current style, and the checked and
    // unchecked bits follow the mark.
    EXPECT_TRUE(box.ShowsSpriteFlags(0));
    EXPECT_TRUE(box.ShowsSpriteFlags(B_NORMAL));
    EXPECT_FALSE(box.ShowsSpriteFlags(B_PRESSED));
    EXPECT_TRUE(box.ShowsSpriteFlags(B_UNCHECKED));
    // Disabling overrides the style: the normal look goes although the style state was not
    // changed.
    box.SetEnabled(false);
    EXPECT_FALSE(box.ShowsSpriteFlags(B_NORMAL));
    EXPECT_TRUE(box.ShowsSpriteFlags(B_DISABLED));

    // Reads the mark from inside the action signal, so seen is true only if the box toggles before
    // it sends.
    struct Reader {
        bool seen = false;
        SignalSlot slot;
        void On(PanelControl* c) { seen = dynamic_cast<PanelControlCheckBox*>(c)->IsChecked(); }
    } reader;
    reader.slot.Connect<&Reader::On>(GetSignal(SignalControlAction), &reader);
    box.SetEnabled(true);
    box.Activate();
    EXPECT_TRUE(reader.seen);
    EXPECT_TRUE(box.ShowsSpriteFlags(B_CHECKED));

    // What the box submits: one sprite per look, the text sprite in every state.
    struct Recorder : SceneGfx {
        std::vector<int> flags;
        void Submit(Sprite* sprite) override { flags.push_back(sprite->GetFlags()); }
    } recorder;
    SceneGfx::Install(&recorder);
    // One sprite per flag, added in the order in which the submitted lists are compared.
    for (int bits : std::vector<int>{0, B_NORMAL, B_ACTIVE, B_PRESSED, B_DISABLED, B_CHECKED, B_UNCHECKED})
        box.AddSprite(&SpriteImage::Create)->AddFlags(bits);
    box.SetText("x");
    auto submitted = [&] {
        recorder.flags.clear();
        box.Submit(nullptr);
        return recorder.flags;
    };
    // The text sprite carries all four style bits, which is why it stands last in both lists.
    const int text = B_NORMAL | B_ACTIVE | B_PRESSED | B_DISABLED;
    box.SetStyleState(B_ACTIVE);
    // The box is still checked from Activate, so the checked sprite is submitted and the unchecked
    // one left out.
    EXPECT_EQ(submitted(), (std::vector<int>{0, B_ACTIVE, B_CHECKED, text}));
    box.SetChecked(false);
    box.SetEnabled(false);
    EXPECT_EQ(submitted(), (std::vector<int>{0, B_DISABLED, B_UNCHECKED, text}));
    // The recorder is a local object, so it must not stay installed after the test.
    SceneGfx::Install(nullptr);
}

TEST_F(Controls, VolumeSlidersDriveTheSoundAndMusicManagers)
{
    PaneObject pane;
    SLIDER_DESCRIPTOR d;
    // Gives the slider a track with a length above zero.
    d.trackOffset = 100;
    PanelControlSliderHor* slider = PanelControlSliderHor::Create(&pane, &d);
    slider->Setup();
    SoundManager* sounds = SoundManager::Instance();
    MusicManager* music = MusicManager::Instance();
    sounds->SetMasterVolume(0.75f);
    music->SetVolume(0.75f);
    const struct {
        const char* name;
        bool commit;
        float sound, music;
    } cases[] = {
        {"snd_volume", false, 0.75f, 0.75f}, // sound follows commits only
        {"snd_volume", true, 0.3f, 0.75f},
        {"mus_volume", false, 0.75f, 0.3f},  // music follows every change
        {"volume", true, 0.75f, 0.75f},      // other names change nothing
    };
    for (const auto& c : cases) {
        // Both volumes go back to 0.75 for each row, so a change to 0.3 can only come from that
        // row.
        sounds->SetMasterVolume(0.75f);
        music->SetVolume(0.75f);
        slider->SetName(c.name);
        slider->SetValue(0.3f, c.commit);
        EXPECT_FLOAT_EQ(sounds->GetMasterVolume(), c.sound) << c.name << c.commit;
        EXPECT_FLOAT_EQ(music->GetVolume(), c.music) << c.name << c.commit;
    }
}

TEST_F(Controls, EditBoxKeysAndCharacters)
{
    PaneObject pane;
    EDITOR_DESCRIPTOR d;
    d.maxLength = 4;
    d.okButton = "ok";
    BUTTON_DESCRIPTOR okDesc;
    okDesc.name = "ok";
    okDesc.hasName = true;
    // The ok button is made first so that it is there when the box is set up with its name; the
    // empty box disables it at once.
    PanelControlButton* ok = PanelControlButton::Create(&pane, &okDesc);
    ok->Setup();
    PanelControlEditBox* box = PanelControlEditBox::Create(&pane, &d);
    box->Setup();
    EXPECT_FALSE(ok->IsEnabled()); // empty: ok disabled
    // The base class text is what is displayed, cursor character included; the box's own GetText
    // gives just the typed characters.
    EXPECT_STREQ(box->PanelControl::GetText(), "|");

    // The rows build on each other. From "xabc" with the caret at 1, two steps right reach 3 and
    // backspace removes "b", leaving "xac" at 2. One step left and delete then remove "a", leaving
    // "xc" at 1.
    const struct {
        const char* keys; // letters are characters, <n> a key code
        const char* text;
        std::size_t caret;
    } cases[] = {
        {"ab c!", "abc", 3},     // space and punctuation refused
        {"<36>x", "xabc", 1},    // home, then typing inserts in front
        {"yz", "xabc", 1},       // the fifth character is refused
        {"<39><39><8>", "xac", 2},
        {"<37><46>", "xc", 1},
        {"<35><8><8><8>", "", 0}, // end, then backspace past the start
    };
    for (const auto& c : cases) {
        for (const char* k = c.keys; *k; ++k) {
            // The number ends at ">"; k is moved onto it and the loop's own step goes past, so a
            // code needs its closing bracket.
            if (*k == '<') {
                int code = std::atoi(k + 1);
                box->OnKeyDown(std::uint8_t(code));
                k = std::strchr(k, '>');
            } else {
                box->OnChar(*k);
            }
        }
        EXPECT_EQ(box->GetText(), c.text) << c.keys;
        EXPECT_EQ(box->GetCaret(), c.caret) << c.keys;
        EXPECT_EQ(ok->IsEnabled(), !std::string(c.text).empty()) << c.keys;
    }
    box->OnChar('q');
    EXPECT_STREQ(box->PanelControl::GetText(), "q|"); // the cursor character stands last
    log.clear();
    box->OnKeyDown(13); // Enter runs the ok button
    EXPECT_EQ(log, "2");
}

TEST_F(Controls, SliderDragCommitAndZeroTrack)
{
    PaneObject pane;
    SLIDER_DESCRIPTOR d;
    d.trackOffset = 100;
    d.position = {200.0f, 100.0f};
    PanelControlSliderHor* slider = PanelControlSliderHor::Create(&pane, &d);
    slider->Setup();
    // The positions below count on this length: with 100, one unit along x is 0.01 of the value.
    ASSERT_FLOAT_EQ(slider->GetTrackLength(), 100.0f);
    const math::rect b = slider->GetBounds();
    // Takes x as it is and dy from the middle of the slider's height, and clears the log so that
    // each step is judged alone.
    auto at = [&](float x, float dy, bool held) {
        log.clear();
        Pointer(x, (b.min.y + b.max.y) / 2.0f + dy, held);
        slider->UpdateInput();
    };
    // 25 of 100 gives 0.25. While the button is held the change is signalled, but nothing is
    // committed.
    at(b.min.x + 25.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    EXPECT_EQ(log, "6");
    at(b.max.x + 60.0f, 0.0f, true); // past the right end: exactly 1
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    at(b.max.x + 60.0f, 0.0f, false); // released there: committed
    EXPECT_FLOAT_EQ(slider->GetCommittedValue(), 1.0f);
    EXPECT_EQ(log, "65");
    EXPECT_EQ(HotButton(), nullptr);

    at(b.min.x + 50.0f, 0.0f, true);
    // The value falls back from 0.5 to the committed 1, with both signals sent, although the
    // button is still held.
    at(b.min.x + 50.0f, 80.0f, true); // far above: back to the committed value
    EXPECT_FLOAT_EQ(slider->GetValue(), 1.0f);
    EXPECT_EQ(log, "65");
    EXPECT_EQ(HotButton(), slider); // the drag goes on
    at(b.min.x + 40.0f, 0.0f, true); // back on the track: it follows again
    at(b.min.x + 40.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(slider->GetCommittedValue(), 0.4f);

    SLIDER_DESCRIPTOR flat;
    flat.position = {0.0f, 300.0f};
    PanelControlSliderHor* zero = PanelControlSliderHor::Create(&pane, &flat);
    zero->Setup();
    // A value other than 0 is set first, so that keeping it can be told from falling to the left
    // end.
    zero->SetValue(0.5f, false);
    const math::rect zb = zero->GetBounds();
    // The pointer is at the very start of the track, where offset over length would be 0 / 0,
    // which is not a number.
    Pointer(zb.min.x, (zb.min.y + zb.max.y) / 2.0f, true);
    zero->UpdateInput();
    EXPECT_FLOAT_EQ(zero->GetValue(), 0.5f); // a track of length 0 keeps its value
    EXPECT_FALSE(std::isnan(zero->GetValue()));
}

TEST_F(Controls, ProgressClampsAndSetsTheAlphaReference)
{
    PanelControlProgress bar;
    // The value is clamped to 0..1 before the reference is worked out from it: 1.5 counts as 1 and
    // gives 253, and 0.5 gives 126.5, cut to 126.
    const struct {
        float in, stored;
        unsigned reference;
    } cases[] = {{1.5f, 1.0f, 253}, {-0.2f, 0.0f, 0}, {0.5f, 0.5f, 126}};
    for (const auto& c : cases) {
        GuiProgress::SetValue(&bar, c.in);
        EXPECT_EQ(bar.GetValue(), c.stored);
        // The reference fills the top byte. From 128 up it sets the sign bit of a 32-bit number,
        // hence the comparison as unsigned.
        EXPECT_EQ(unsigned(bar.GetBlend()), 5u | (c.reference << 24));
    }
}

} // namespace
