#pragma once
// Panel controls: the base of every node below a pane, the push button with
// its pointer state machine, and the check box.

#include "engine/core/math/Rect.h"
#include "engine/scene/Model.h"
#include "engine/ui/PanelDesc.h"

#include <cstdint>
#include <string>

class PaneObject;
class SpriteText;

// Sprite state bits of a control's model, and the button's style states.
enum ButtonStyleBits {
    B_NORMAL = 0x100,
    B_ACTIVE = 0x200,
    B_PRESSED = 0x400,
    B_DISABLED = 0x800,
    B_CHECKED = 0x1000,
    B_UNCHECKED = 0x2000,
};

enum PanelControlButtonState {
    ButtonIdle = 0,
    ButtonHover = 1,
    ButtonFired = 2,
    ButtonEnteredHeld = 3,
    ButtonPressedInside = 4,
    ButtonPressedOutside = 5,
};

class PanelControl : public Model {
public:
    PanelControl() = default;
    // Stops the control's animator and gives up the pointer.
    ~PanelControl() override;

    // A plain control under the parent (the renderer root with null),
    // linked as its first child.
    static PanelControl* Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc);

    virtual void Setup();
    // False when input was taken (or the control died).
    virtual bool UpdateInput();
    virtual bool OnKey(std::uint8_t key) { return false; }
    virtual void OnEditKey(std::uint8_t key) {}
    virtual void SetEnabled(bool enabled) { m_enabled = enabled; }
    virtual void Reset();

    // Places, names, scales and shows the control as its descriptor says
    // and grows the panel's control rectangle by its bounds.
    void ApplyDescriptor();
    const CONTROL_DESCRIPTOR* GetDescriptor() const { return m_desc; }
    PaneObject* GetPane() const;
    int GetSort() const { return m_desc ? m_desc->sort : 0; }
    bool IsEnabled() const { return m_enabled; }
    void SetOpenedPanel(bool opened) { m_openedPanel = opened; }
    bool HasOpenedPanel() const { return m_openedPanel; }

    // The model's text; controls keep their own copy of it.
    SpriteText* SetText(const char* text) override;
    const char* GetText() const { return m_hasText ? m_text.c_str() : nullptr; }

protected:
    // Attaches the new control first under the parent, with the parent's depth-from-Y.
    static void Attach(PanelControl* control, TransformNode* parent, const CONTROL_DESCRIPTOR* desc);
    // The pointer position the control reads: restricted for fadeable controls.
    math::vector2 PointerPosition() const;
    bool UpdateChildren();
    // Font, colour, alignment, offset and flags of the descriptor's text.
    void ApplyTextLook(const TextDesc& text);

    const CONTROL_DESCRIPTOR* m_desc = nullptr;
    bool m_openedPanel = false;
    bool m_enabled = true;
    std::string m_text;
    bool m_hasText = false;
};

class PanelControlButton : public PanelControl {
public:
    PanelControlButton() = default;
    ~PanelControlButton() override;

    static PanelControlButton* Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc);

    void Setup() override;
    bool UpdateInput() override;
    bool OnKey(std::uint8_t key) override;
    void SetEnabled(bool enabled) override;
    void Reset() override;
    // CancelExposure, press sound, signal 2; true when the button still exists.
    virtual bool Activate();

    // The frame's hot-key entry.
    virtual bool OnHotkey(std::uint8_t key) { return OnKey(key); }
    bool UpdateRelease();
    bool UpdatePress();
    bool Submit(Gfx* renderer) override;
    void SetStyleState(int value);
    int GetStyleState() const { return m_styleState; }
    int GetPointerState() const { return m_pointerState; }
    // Which sprite state bits draw now.
    bool ShowsSpriteFlags(int flags) const;
    // Submits the model's sprites whose flags pass the filter.
    template <class Filter>
    void SubmitSprites(const Filter& shows);

    const BUTTON_DESCRIPTOR* GetButtonDescriptor() const;
    const char* GetCurrentParam() const { return m_currentParam; }
    void SetCurrentParam(const char* param) { m_currentParam = param; }

protected:
    // Plays a button sound; the seam tests listen at.
    virtual void PlayControlSound(const char* name);
    void PlayOverSound();
    bool CanTakeOver() const;
    void Leave();
    bool OwnsClick(bool held);

    int m_styleState = -1;
    const char* m_currentParam = nullptr;
    int m_pointerState = ButtonIdle;
    bool m_pointerSeen = false;
    bool m_foreignPress = false;
};

class PanelControlCheckBox : public PanelControlButton {
public:
    static PanelControlCheckBox* Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc);

    bool Activate() override;
    bool Submit(Gfx* renderer) override;
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool ShowsSpriteFlags(int flags) const;

private:
    bool m_checked = false;
};
