#pragma once
// The descriptor records that panel documents fill and panels are built
// from: panels, their opening and closing entries, controls of every kind,
// control texts, button text styles and the global transition rules.

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One FadeIn or FadeOut entry of a panel.
struct PanelLinkDesc {
    std::string pattern;       // the other panel's name pattern
    bool hasPattern = false;   // false: the entry without pattern
    int animation = -1;        // -1: the empty animation
    int duration = 0;          // milliseconds; below 1: the animation's own length
    float enable = 0.0f;       // fraction of the duration without input
    float delay = 0.0f;        // milliseconds before the animation starts
};

// The text of a control.
struct TextDesc {
    std::string text;
    bool hasText = false;
    std::string font;
    int color = -1;
    int align = 0;
    bool pixels = false;
    math::vector2 offset;
    float scale = 1.0f;
    int flags = 0;
};

// The look of a button's text in one state.
struct StateStyle {
    std::string font;
    float scale = 1.0f;
    math::vector2 offset;
    int color = -1;
};

// Text styles of a button: Normal, Active, Pressed, Disabled.
struct Style {
    enum { Normal, Active, Pressed, Disabled, Count };
    std::array<std::unique_ptr<StateStyle>, Count> states;
};

enum ControlType {
    ControlPlain = 0,
    ControlButton = 1,
    ControlCheckBox = 2,
    ControlEditBox = 3,
    ControlProgress = 4,
    ControlSliderHor = 5,
    ControlParticle = 6,
};

struct CONTROL_DESCRIPTOR {
    virtual ~CONTROL_DESCRIPTOR() = default;

    std::string name;
    bool hasName = false;
    math::vector2 position;
    math::vector2 scale{1.0f, 1.0f};
    float rotation = 0.0f; // radians
    std::string modelName;
    std::unique_ptr<CONTROL_DESCRIPTOR> next;
    std::unique_ptr<CONTROL_DESCRIPTOR> firstChild;
    int type = ControlPlain;
    std::unique_ptr<TextDesc> text;
    bool absolute = true;
    bool showChilds = false;
    bool hide = false;
    int animation = -1;
    float time = 0.0f;
    float offset = 0.0f;
    float delay = 0.0f;
    int flags = 0;
    int tag = 0;
    int sort = 0;

    const char* GetName() const { return hasName ? name.c_str() : nullptr; }
};

struct BUTTON_DESCRIPTOR : CONTROL_DESCRIPTOR {
    // Action ids in run order, with one parameter each (hasParam false: none).
    struct Action {
        int id = -1;
        std::string param;
        bool hasParam = false;
    };
    std::vector<Action> actions;
    std::vector<std::uint8_t> shortcuts;
    bool silence = false;
    bool press = false;
    const Style* style = nullptr;

    const char* GetParam(std::size_t i) const
    {
        return i < actions.size() && actions[i].hasParam ? actions[i].param.c_str() : nullptr;
    }
};

struct EDITOR_DESCRIPTOR : CONTROL_DESCRIPTOR {
    std::string okButton;
    std::string cancelButton;
    int maxLength = 10;
    char cursor = '|';
};

struct SLIDER_DESCRIPTOR : CONTROL_DESCRIPTOR {
    int trackOffset = 0;
};

struct PanelDesc {
    std::string name;
    bool fadeable = false;
    bool modal = false;
    bool moveable = false;
    std::vector<PanelLinkDesc> fadeOut;
    std::vector<PanelLinkDesc> fadeIn;
    float exposure = -1.0f;
    int createFunc = -1;
    int destroyFunc = -1;
    int animCompleteFunc = -1;
    int layer = 0;
    bool dynamic = false;
    std::unique_ptr<CONTROL_DESCRIPTOR> firstControl;
    std::string music;
    bool hasMusic = false;
    math::vector2 position;
};

// One entry of a transition rule.
struct TransitionRuleEntry {
    std::string pattern;
    int index = -1; // FadeIn or FadeOut index; -1 for absent-state entries
};

// Applies when every open entry matches an open panel, every close entry a
// closing panel and no absent entry an open panel.
struct TransitionRule {
    std::vector<TransitionRuleEntry> openStates;
    std::vector<TransitionRuleEntry> closeStates;
    std::vector<TransitionRuleEntry> absentStates;
};

// Key codes of a "Shortcut" value: "ESC" 27, "ENTER" 13, else the first character.
std::uint8_t ParseShortcutKey(const char* value);
