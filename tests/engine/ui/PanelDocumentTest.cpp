/*
 * Loads small XML documents through LoadXml and compares what the loader built with the text it
 * was given. Panel elements become descriptors that the PanelManager finds by name, each holding
 * its transition entries and a linked chain of control descriptors. One test goes a step further
 * and opens the panel, because its result shows only on the live text sprites. ParseShortcutKey,
 * whose rules also explain the shortcut list in the large document, is called directly with a
 * table of values.
 */
#include "tests/support/PanelWorld.h"

#include "engine/scene/Model.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/PaneObject.h"

#include <cmath>

namespace {

using Panels = PanelWorld;

// Valid entries are mixed with odd ones on purpose: an empty repeat of style "menu", an unknown
// control type, action and style, and an empty parameter. The order of controls and actions
// matters, since the checks below walk both by position.
const char* kDocument = R"(<Panels>
  <Styles><Style name="menu"><Normal name="big" x="1" y="2"/><Pressed name="big" scale="1.5"/></Style>
          <Style name="menu"/></Styles>
  <Panel name="Menu" exposure="0" layer="3" modal="true" music="menu">
    <Transitions>
      <FadeIn panel="Opt*" duration="200" enable="0.5"/>
      <FadeIn duration="300" delay="100"/>
      <FadeOut panel="Game" duration="400"/>
    </Transitions>
    <PanelControl type="Button" name="first" rot="90" sy="2" style="menu" sort="4">
      <Action name="close"/>
      <Action name="addpanel" param="Options"/>
      <Action name="nosuchaction"/>
      <Action name="tut_close"/>
      <Action name="pause" param=""/>
      <Shortcut val="ESC"/><Shortcut val="ENTER"/><Shortcut val="esc"/><Shortcut val="Quit"/>
      <Text text="$ID_PLAY" font="big"/>
      <PanelControl name="inner" relative="true"/>
    </PanelControl>
    <PanelControl type="editbox" name="second" maxlen="4" cursor="_" ok_btn="ok"/>
    <PanelControl type="Sliderhor" name="third" offset="120"/>
    <PanelControl type="Wobble" name="fourth" style="nosuchstyle"/>
  </Panel>
  <Panel name="Timed" exposure="3"/>
</Panels>)";

TEST_F(Panels, DocumentFillsDescriptors)
{
    ASSERT_TRUE(LoadXml("panels_doc.xml", kDocument));
    PanelManager* manager = PanelManager::Instance();
    const PanelDesc* menu = manager->FindDescriptor("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->exposure, -1.0f); // exposure 0 means none
    EXPECT_EQ(manager->FindDescriptor("Timed")->exposure, 3.0f);
    EXPECT_EQ(menu->layer, 3);
    EXPECT_TRUE(menu->modal);
    EXPECT_EQ(menu->music, "menu");
    ASSERT_EQ(menu->fadeIn.size(), 2u);
    EXPECT_EQ(menu->fadeIn[0].pattern, "Opt*");
    // An entry without a "panel" attribute is kept and marked as having no pattern, which differs
    // from a pattern that is empty text.
    EXPECT_FALSE(menu->fadeIn[1].hasPattern);
    EXPECT_EQ(menu->fadeIn[1].animation, -1);
    EXPECT_EQ(menu->fadeIn[1].delay, 100.0f);
    ASSERT_EQ(menu->fadeOut.size(), 1u);

    // Controls in document order once the chain is walked from its head
    // backwards: the loader links each in front.
    const CONTROL_DESCRIPTOR* c = menu->firstControl.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "fourth");
    EXPECT_EQ(c->type, ControlPlain); // an unknown type name is a plain control
    c = c->next.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "third");
    // The cast to a reference throws if the loader made another descriptor type, so it also checks
    // that "Sliderhor" gave a slider.
    EXPECT_EQ(dynamic_cast<const SLIDER_DESCRIPTOR&>(*c).trackOffset, 120);
    c = c->next.get();
    const auto& editor = dynamic_cast<const EDITOR_DESCRIPTOR&>(*c);
    EXPECT_EQ(editor.maxLength, 4);
    EXPECT_EQ(editor.cursor, '_');
    EXPECT_EQ(editor.okButton, "ok");
    c = c->next.get();
    const auto& button = dynamic_cast<const BUTTON_DESCRIPTOR&>(*c);
    // The document gives degrees and the descriptor holds radians: 90 becomes pi / 2, about
    // 1.5708.
    EXPECT_FLOAT_EQ(button.rotation, 1.5707964f);
    // Only "sy" is written, so the x scale stays at 1.
    EXPECT_EQ(button.scale.x, 1.0f);
    EXPECT_EQ(button.scale.y, 2.0f);
    EXPECT_EQ(button.sort, 4);
    EXPECT_TRUE(button.absolute);
    ASSERT_NE(button.style, nullptr);
    // The states of the first "menu" style are still here, so the empty second one did not wipe
    // them.
    EXPECT_EQ(button.style->states[Style::Normal]->font, "big");
    EXPECT_EQ(button.style->states[Style::Normal]->scale, 1.0f);
    EXPECT_EQ(button.style->states[Style::Pressed]->scale, 1.5f);
    // A state the style does not mention has a null pointer, so readers must check it before use.
    EXPECT_EQ(button.style->states[Style::Active], nullptr);
    ASSERT_NE(button.text, nullptr);
    EXPECT_EQ(button.text->text, "$ID_PLAY");
    // Nested controls hang from their parent's firstChild and do not appear in the panel's own
    // chain.
    ASSERT_NE(button.firstChild, nullptr);
    EXPECT_FALSE(button.firstChild->absolute);
    // Only the exact words ESC and ENTER give key codes, 27 and 13. Other text gives its first
    // character, so "esc" is 'e' and "Quit" is 'Q'.
    EXPECT_EQ(button.shortcuts, (std::vector<std::uint8_t>{27, 13, 'e', 'Q'}));

    // "close" and "tut_close" leave their places for the end; the unknown
    // action is dropped; an empty parameter is none.
    const int addpanel = Functors::ActionAddPanel, pause = Functors::ActionPause;
    const int tutClose = Functors::ActionTutClose, close = Functors::ActionClose;
    ASSERT_EQ(button.actions.size(), 4u);
    const int expected[] = {addpanel, pause, tutClose, close};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(button.actions[i].id, expected[i]) << i;
    // Parameters follow the reordered actions: "Options" was written with the second action and is
    // now read at index 0.
    EXPECT_STREQ(button.GetParam(0), "Options");
    EXPECT_EQ(button.GetParam(1), nullptr);
    EXPECT_EQ(button.GetParam(3), nullptr);
}

TEST_F(Panels, PanelOutsidePanelsNamesTheStartPanelOnly)
{
    // Loading succeeds, so the element is accepted here, yet no descriptor comes from it.
    ASSERT_TRUE(LoadXml("panels_start.xml", R"(<Config><Panel name="MainMenu"/></Config>)"));
    EXPECT_EQ(PanelManager::Instance()->FindDescriptor("MainMenu"), nullptr);
}

TEST_F(Panels, PixelsTextSnapsToWholePixels)
{
    ASSERT_TRUE(LoadXml("panels_pixels.xml", R"(<Panels><Panel name="Msg">
      <PanelControl name="sharp"><Text text="a" pixels="true"/></PanelControl>
      <PanelControl name="soft"><Text text="b"/></PanelControl>
    </Panel></Panels>)"));
    PaneObject* pane = PanelManager::Instance()->AddPanel("Msg", nullptr);
    ASSERT_NE(pane, nullptr);
    auto text = [pane](const char* name) { return dynamic_cast<Model*>(pane->FindNode(name))->GetTextSprite(); };
    EXPECT_TRUE(text("sharp")->IsSnapped());
    EXPECT_FALSE(text("soft")->IsSnapped());
}

TEST_F(Panels, ShortcutValues)
{
    // Matching is case-sensitive: "Esc" is not the escape key but falls through to its first
    // character, 'E'. Empty and null values both give 0.
    const struct {
        const char* val;
        int key;
    } cases[] = {{"ESC", 27}, {"ENTER", 13}, {"Esc", 'E'}, {"enter", 'e'}, {"x", 'x'}, {"", 0}, {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseShortcutKey(c.val), c.key) << (c.val ? c.val : "null");
}

} // namespace
