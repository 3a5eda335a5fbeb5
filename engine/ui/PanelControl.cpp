/*
 * Turns panel descriptors into scene nodes and polls the mouse each frame to drive buttons and
 * check boxes. After creation, Setup loads the model and applies the descriptor; UpdateInput then
 * walks the tree from parent to children, and a false result ends the walk at once. Buttons share
 * one HotButton() pointer, which says who has the mouse, and each keeps a pointer state and a
 * separate style state. Clicks and shortcut keys meet in Activate, which emits SignalControlAction
 * and may cost the button its life, so callers heed its result.
 */
#include "engine/ui/PanelControl.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/IApplication.h"
#include "engine/core/Mouse.h"
#include "engine/core/SignalManager.h"
#include "engine/core/TraceScope.h"
#include "engine/core/math/Matrix.h"
#include "engine/scene/AnimationManager.h"
#include "engine/scene/SceneGfx.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/KeyTargets.h"
#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelManager.h"

#include <cstring>

namespace {

// Without a signal manager, or when GetSignal yields null, the event is dropped, so controls can
// run and be destroyed with no signals set up.
void Emit(int signal, void* object)
{
    if (SignalManager::Exists())
        if (Signal* s = GetSignal(signal))
            s->EmitObject(ToCallbackArg(object));
}

} // namespace

// ---- PanelControl ----

PanelControl::~PanelControl()
{
    if (HasAnimationManager())
        AnimationManager::Instance()->StopAnimator(this);
    // HotButton() is a plain pointer shared by the controls; left set, it would dangle and the
    // next button to test it would read a dead object.
    if (HotButton() == this)
        HotButton() = nullptr;
}

// The descriptor is kept by pointer, not copied, so it must outlive the control. Without a parent
// or a root the control keeps its descriptor but stays unlinked.
void PanelControl::Attach(PanelControl* control, TransformNode* parent, const CONTROL_DESCRIPTOR* desc)
{
    control->m_desc = desc;
    TransformNode* target = parent ? parent : TransformNode::GetRoot();
    if (target) {
        // Linked as the first child: the build restores document order so.
        control->AttachTo(target, false);
        if (target->IsDepthFromY())
            control->SetDepthFromY(true, true);
    }
}

// Creates and links only; position, text and model come with the later call to Setup.
PanelControl* PanelControl::Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc)
{
    auto* control = new PanelControl();
    Attach(control, parent, desc);
    return control;
}

// The model goes in first because ApplyDescriptor reads GetBounds to grow the panel's rectangle.
void PanelControl::Setup()
{
    if (m_desc && !m_desc->modelName.empty())
        SetModelByName(m_desc->modelName.c_str());
    ApplyDescriptor();
}

void PanelControl::ApplyDescriptor()
{
    if (!m_desc)
        return;
    // An absolute position is given in world space and ignores where the parent stands; otherwise
    // it is relative to the parent.
    if (m_desc->absolute)
        SetWorldPosition(m_desc->position);
    else
        SetPosition(m_desc->position);
    SetVisibilityRoot(m_desc->showChilds);
    SetName(m_desc->GetName());
    const math::rect& bounds = GetBounds();
    // Both corners go into the shared accumulator, which so gathers one rectangle over the
    // controls set up in turn. This happens before the descriptor's scale and rotation are set.
    ControlRectAccumulator().ExtendPoint(bounds.min);
    ControlRectAccumulator().ExtendPoint(bounds.max);
    SetScale(m_desc->scale);
    SetRotation(m_desc->rotation);
    // The look is applied even when the descriptor has no text of its own, so a text set later
    // already has its font, colour and place.
    if (const TextDesc* text = m_desc->text.get()) {
        ApplyTextLook(*text);
        if (text->hasText)
            SetText(text->text.c_str());
    }
    SetVisible(!m_desc->hide);
    if (m_desc->flags)
        AddFlags(m_desc->flags);
    SetTag(m_desc->tag);
}

// Null and an empty string differ: both leave m_text empty, but m_hasText makes GetText return
// null for the first and "" for the second.
SpriteText* PanelControl::SetText(const char* text)
{
    m_hasText = text != nullptr;
    m_text = text ? text : "";
    return Model::SetText(text);
}

// An empty font name keeps the sprite's present font. Alignment is set outright, while the
// descriptor's flags are added to those already there.
void PanelControl::ApplyTextLook(const TextDesc& text)
{
    SpriteText* sprite = GetTextSprite();
    if (!text.font.empty())
        sprite->SetFontName(text.font.c_str());
    sprite->SetColor(std::uint32_t(text.color));
    sprite->SetFlags(text.align);
    if (text.pixels)
        sprite->SetTransformed();
    sprite->SetPosition(text.offset);
    if (text.flags)
        sprite->AddFlags(text.flags);
}

// A false result may mean that the child has died, so the loop leaves without asking it for its
// sibling. Later siblings get no input in that frame.
bool PanelControl::UpdateChildren()
{
    for (TransformNode* child = GetFirstChild(); child; child = child->GetNextSibling())
        if (auto* control = dynamic_cast<PanelControl*>(child))
            if (!control->UpdateInput())
                return false;
    return true;
}

bool PanelControl::UpdateInput() { return UpdateChildren(); }

// A plain control has no input state to clear and just passes the call down. Children that are not
// controls are skipped together with what hangs below them.
void PanelControl::Reset()
{
    for (TransformNode* child = GetFirstChild(); child; child = child->GetNextSibling())
        if (auto* control = dynamic_cast<PanelControl*>(child))
            control->Reset();
}

// Climbs through controls only: the first ancestor that is neither a pane nor a control ends the
// search with null, even if a pane lies above it.
PaneObject* PanelControl::GetPane() const
{
    for (TransformNode* node = GetParent(); node; node = node->GetParent()) {
        if (auto* pane = dynamic_cast<PaneObject*>(node))
            return pane;
        if (!dynamic_cast<PanelControl*>(node))
            return nullptr;
    }
    return nullptr;
}

math::vector2 PanelControl::PointerPosition() const
{
    if (!Mouse::Exists())
        return {};
    Mouse* mouse = Mouse::Instance();
    return IsFadeable() ? mouse->GetPosition() : mouse->GetRawPosition();
}

// ---- PanelControlButton ----

PanelControlButton::~PanelControlButton() { KeyTargets::RemoveHotkeyButton(this); }

PanelControlButton* PanelControlButton::Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc)
{
    auto* button = new PanelControlButton();
    Attach(button, parent, desc);
    return button;
}

// Null both without a descriptor and when the descriptor is of another kind, so callers test the
// result.
const BUTTON_DESCRIPTOR* PanelControlButton::GetButtonDescriptor() const
{
    return dynamic_cast<const BUTTON_DESCRIPTOR*>(m_desc);
}

void PanelControlButton::Setup()
{
    const BUTTON_DESCRIPTOR* desc = GetButtonDescriptor();
    // Only buttons with shortcuts are registered for keys; the destructor removes the button in
    // either case.
    if (desc && !desc->shortcuts.empty())
        KeyTargets::AddHotkeyButton(this);
    PanelControl::Setup();
    // The value -1 equals no style state, so the next call is not skipped as unchanged and the
    // normal look is really applied.
    m_styleState = -1;
    SetStyleState(B_NORMAL);
}

void PanelControlButton::PlayControlSound(const char* name) { PlaySound(name, -1.0f); }

void PanelControlButton::PlayOverSound()
{
    const BUTTON_DESCRIPTOR* desc = GetButtonDescriptor();
    if (desc && !desc->silence)
        PlayControlSound("btn_over");
}

// Overlapping buttons are settled by sort: 5 takes the pointer from 3, but an equal 3 does not. A
// button being pressed keeps it whatever the sort, so a press cannot change owner halfway.
bool PanelControlButton::CanTakeOver() const
{
    auto* hot = dynamic_cast<PanelControlButton*>(HotButton());
    return hot && hot != this && hot->GetSort() < GetSort() && hot->m_pointerState != ButtonPressedInside &&
           hot->m_pointerState != ButtonPressedOutside;
}

// Clears HotButton() without a test, so call it only while this button holds it. The signal goes
// out last, when the button is already idle.
void PanelControlButton::Leave()
{
    HotButton() = nullptr;
    SetStyleState(B_NORMAL);
    m_pointerState = ButtonIdle;
    Emit(SignalControlHoverOut, this);
}

// Must run once a frame, also with the pointer elsewhere, since each call moves the state on. Held
// in frames 1 and 2 and released in frame 3, the button gets false three times and true from frame
// 4.
bool PanelControlButton::OwnsClick(bool held)
{
    // A button looks at the pointer once a frame. A press already under way
    // at its first look was made before it was there (the click that opened
    // its panel under the pointer): neither that press nor its release is a
    // click on it.
    if (!m_pointerSeen) {
        m_pointerSeen = true;
        m_foreignPress = held;
        return false;
    }
    if (m_foreignPress) {
        m_foreignPress = held;
        return false;
    }
    return true;
}

bool PanelControlButton::UpdateInput()
{
    if (m_enabled && IsVisible(false) && m_desc) {
        const BUTTON_DESCRIPTOR* desc = GetButtonDescriptor();
        // The button goes before its children. On false nothing more of it may be touched, as
        // Activate may have led to its end.
        bool alive = desc && desc->press ? UpdatePress() : UpdateRelease();
        if (!alive)
            return false;
        return UpdateChildren();
    }
    // A button that was disabled or hidden while hot must let go of the pointer, or others could
    // be kept from taking it. Its children are still updated below.
    if (HotButton() == this) {
        if (m_pointerState != ButtonIdle)
            Emit(SignalControlHoverOut, this);
        HotButton() = nullptr;
        m_pointerState = ButtonIdle;
    }
    SetStyleState(B_NORMAL);
    return UpdateChildren();
}

// The click comes on release: a press inside followed by a release inside activates. Each call
// makes at most one state change, using the pointer and button readings taken at the top.
bool PanelControlButton::UpdateRelease()
{
    TraceScope trace("PanelControlButton::UpdateRelease");
    const math::vector2 p = PointerPosition();
    const bool held = Mouse::Exists() && Mouse::Instance()->IsDown(0);
    const bool ours = OwnsClick(held);
    // A press and its release that both came between two frames (a tap).
    const bool tapped = ours && !held && Mouse::Exists() && Mouse::Instance()->IsClicked(0);
    // Pressed in this very frame: the pointer reached the button and was
    // pressed before one frame saw it there (a quick move and click during
    // a slow frame). That is a press on the button, not a drag onto it.
    const bool pressedNow = ours && held && Mouse::Instance()->WasPressed(0);
    const bool inside = HitTest(p);
    const bool hot = HotButton() == this;

    if (m_pointerState == ButtonIdle) {
        if (inside && (!HotButton() || CanTakeOver())) {
            if (auto* former = dynamic_cast<PanelControlButton*>(HotButton())) {
                // The former holder is set to idle here because, no longer hot, it would return at
                // the test for hot before its own switch and never leave its old state.
                former->m_pointerState = ButtonIdle;
                former->SetStyleState(B_NORMAL);
            }
            HotButton() = this;
            SetStyleState(B_ACTIVE);
            PlayOverSound();
            if (pressedNow) {
                m_pointerState = ButtonPressedInside;
                Emit(SignalControlHoverIn, this);
                SetStyleState(B_PRESSED);
            } else if (held) {
                // The pointer was dragged here with the button down. Its release inside leads to
                // hover and not to a click, and no hover-in signal is sent at this point.
                m_pointerState = ButtonEnteredHeld;
            } else {
                m_pointerState = ButtonHover;
                Emit(SignalControlHoverIn, this);
            }
        } else if (!hot) {
            SetStyleState(B_NORMAL);
        }
        return true;
    }
    if (!hot)
        return true;
    switch (m_pointerState) {
    case ButtonEnteredHeld:
        if (!inside) {
            HotButton() = nullptr;
            m_pointerState = ButtonIdle;
            SetStyleState(B_NORMAL);
        } else if (!held) {
            m_pointerState = ButtonHover;
            PlayOverSound();
        }
        break;
    case ButtonHover:
        if (inside && tapped) {
            HotButton() = nullptr;
            return Activate();
        }
        if (inside && held) {
            m_pointerState = ButtonPressedInside;
            SetStyleState(B_PRESSED);
        } else if (!inside && held && !pressedNow) {
            m_pointerState = ButtonPressedOutside;
        } else if (!inside) {
            // A press made where the pointer is now (the mouse shows a
            // press where it was made), off this button: it is not ours.
            Leave();
        }
        break;
    case ButtonPressedInside:
        if (inside && !held) {
            // The pointer is given up before Activate, since this object may be gone afterwards.
            // If it lives and the pointer is still inside, the next frame finds it idle and starts
            // a new hover.
            HotButton() = nullptr;
            return Activate();
        }
        if (!inside) {
            m_pointerState = ButtonPressedOutside;
            SetStyleState(B_ACTIVE);
        }
        break;
    // Sliding off does not cancel the press: coming back with the mouse held resumes it, while a
    // release outside ends it without a click.
    case ButtonPressedOutside:
        if (inside) {
            m_pointerState = ButtonPressedInside;
            SetStyleState(B_PRESSED);
            PlayOverSound();
        } else if (!held) {
            Leave();
        }
        break;
    default:
        break;
    }
    return true;
}

// The click comes on the press. The three tests run in sequence, so one call can pass several
// states: a tap goes from idle through hover and fired back to hover, while a held press stops at
// ButtonFired and does not repeat.
bool PanelControlButton::UpdatePress()
{
    TraceScope trace("PanelControlButton::UpdatePress");
    const math::vector2 p = PointerPosition();
    const bool held = Mouse::Exists() && Mouse::Instance()->IsDown(0);
    const bool ours = OwnsClick(held);
    const bool tapped = ours && !held && Mouse::Exists() && Mouse::Instance()->IsClicked(0);
    // A press in the frame the pointer reached the button presses it.
    const bool pressedNow = ours && held && Mouse::Instance()->WasPressed(0);
    const bool inside = HitTest(p);

    // A pointer dragged in with the button already down does not start a hover, so sliding over
    // the button cannot fire it.
    if (m_pointerState == ButtonIdle && inside && (!HotButton() || CanTakeOver()) && (!held || pressedNow)) {
        if (auto* former = dynamic_cast<PanelControlButton*>(HotButton())) {
            former->m_pointerState = ButtonIdle;
            former->SetStyleState(B_NORMAL);
        }
        HotButton() = this;
        m_pointerState = ButtonHover;
        SetStyleState(B_ACTIVE);
        PlayOverSound();
        Emit(SignalControlHoverIn, this);
    }
    if (m_pointerState == ButtonHover) {
        if (HotButton() == this) {
            if (inside && (held || tapped)) {
                // Activate sets the button to idle and B_ACTIVE, so the pressed style and
                // ButtonFired must follow it, and only if the button still exists.
                if (!Activate())
                    return false;
                SetStyleState(B_PRESSED);
                m_pointerState = ButtonFired;
            } else if (!inside) {
                Leave();
            }
        } else if (!HotButton()) {
            m_pointerState = ButtonIdle;
        }
    }
    if (m_pointerState == ButtonFired) {
        if (HotButton() == this) {
            if (inside && !held) {
                m_pointerState = ButtonHover;
                SetStyleState(B_ACTIVE);
                PlayOverSound();
            } else if (!inside) {
                Leave();
            }
        } else {
            // The action's handler, or a reset, may have cleared or passed on the hot button, so
            // the fired state is dropped.
            m_pointerState = ButtonIdle;
        }
    }
    return true;
}

void PanelControlButton::SetStyleState(int value)
{
    if (value == m_styleState)
        return;
    // Stored before the style is looked up, because ShowsSpriteFlags picks the sprites by it even
    // for a button without text or style.
    m_styleState = value;
    const BUTTON_DESCRIPTOR* desc = GetButtonDescriptor();
    if (!desc || !desc->style || !desc->text || !desc->text->hasText)
        return;
    int index = Style::Normal;
    // Disabled wins over the requested state for the look, while m_styleState keeps the request
    // for when the button is enabled again.
    if (!m_enabled)
        index = Style::Disabled;
    else if (value == B_ACTIVE)
        index = Style::Active;
    else if (value == B_PRESSED)
        index = Style::Pressed;
    // A style without this state leaves the text as it is.
    const StateStyle* look = desc->style->states[std::size_t(index)].get();
    if (!look)
        return;
    SpriteText* sprite = GetTextSprite();
    sprite->SetFontName(look->font.empty() ? nullptr : look->font.c_str());
    sprite->SetScale(look->scale);
    sprite->SetFlags(desc->text->align);
    // The state's offset adds to the text's own: (10, 4) with (2, 0) gives (12, 4).
    const math::vector2 offset(desc->text->offset.x + look->offset.x, desc->text->offset.y + look->offset.y);
    sprite->SetPosition(offset);
    sprite->SetColor(std::uint32_t(look->color));
    // A text set at run time survives the state change; without one the descriptor's text is used.
    // The local copy keeps the source apart from m_text, which SetText assigns.
    const std::string text = m_hasText ? m_text : desc->text->text;
    SetText(text.c_str());
}

template <class Filter>
void PanelControlButton::SubmitSprites(const Filter& shows)
{
    for (int i = 0; i < GetSpriteCount(); ++i)
        if (Sprite* sprite = GetSprite(i); shows(sprite->GetFlags()))
            SceneGfx::Get().Submit(sprite);
}

bool PanelControlButton::Submit(Gfx*)
{
    SubmitSprites([this](int flags) { return ShowsSpriteFlags(flags); });
    return true;
}

// Sprites without state bits are drawn in every state. One with 0x300 shows in normal (0x100) and
// active (0x200) but not in pressed (0x400). B_CHECKED or B_UNCHECKED alone match no style state
// of a plain button.
bool PanelControlButton::ShowsSpriteFlags(int flags) const
{
    const int stateBits = B_NORMAL | B_ACTIVE | B_PRESSED | B_DISABLED | B_CHECKED | B_UNCHECKED;
    if (!(flags & stateBits))
        return true;
    if (m_enabled)
        return (flags & m_styleState) != 0;
    return (flags & B_DISABLED) != 0;
}

bool PanelControlButton::Activate()
{
    // Watches the button across the signal, whose handlers may destroy it. On a false result the
    // caller must not touch its members.
    ref<PanelControlButton> self(this);
    if (PaneObject* pane = GetPane())
        pane->CancelExposure();
    SetStyleState(B_ACTIVE);
    // State and style are settled before the signal, so handlers find a finished button and
    // nothing needs writing after it.
    m_pointerState = ButtonIdle;
    const BUTTON_DESCRIPTOR* desc = GetButtonDescriptor();
    if (desc && !desc->silence)
        PlayControlSound("btn_press");
    Emit(SignalControlAction, this);
    return self.IsValid();
}

// Bypasses the pointer states and HotButton(). True means the key was used, not that the button
// still exists.
bool PanelControlButton::OnKey(std::uint8_t key)
{
    const BUTTON_DESCRIPTOR* desc = GetButtonDescriptor();
    if (!desc || desc->shortcuts.empty() || !m_enabled || !IsVisible(false))
        return false;
    for (std::uint8_t shortcut : desc->shortcuts)
        if (shortcut == key) {
            Activate();
            return true;
        }
    return false;
}

void PanelControlButton::Reset()
{
    HotButton() = nullptr;
    if (!m_enabled)
        return;
    // Hover-out is owed in two cases: a pointer state past idle, except ButtonEnteredHeld, which
    // is entered without hover-in; and idle with B_ACTIVE, which is how Activate leaves a clicked
    // button.
    if ((m_pointerState != ButtonIdle && m_pointerState != ButtonEnteredHeld) ||
        (m_pointerState == ButtonIdle && m_styleState == B_ACTIVE))
        Emit(SignalControlHoverOut, this);
    m_pointerState = ButtonIdle;
    SetStyleState(B_NORMAL);
    PanelControl::Reset();
}

void PanelControlButton::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    int old = m_styleState;
    // The style state itself does not change, so it is cleared first; otherwise SetStyleState
    // would return early and the text would keep its old look.
    m_styleState = 0;
    SetStyleState(old);
}

// ---- PanelControlCheckBox ----

PanelControlCheckBox* PanelControlCheckBox::Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc)
{
    auto* box = new PanelControlCheckBox();
    Attach(box, parent, desc);
    return box;
}

bool PanelControlCheckBox::Activate()
{
    // Toggled before the base call emits the signal, so handlers read the new value from
    // IsChecked.
    m_checked = !m_checked;
    return PanelControlButton::Activate();
}

// ShowsSpriteFlags is not virtual, so this override is needed to make the filter use the check
// box's version.
bool PanelControlCheckBox::Submit(Gfx*)
{
    SubmitSprites([this](int flags) { return ShowsSpriteFlags(flags); });
    return true;
}

// The check bits decide alone: a sprite with 0x1200 shows whenever the box is checked, whatever
// the style state and even when disabled.
bool PanelControlCheckBox::ShowsSpriteFlags(int flags) const
{
    if (flags & B_CHECKED)
        return m_checked;
    if (flags & B_UNCHECKED)
        return !m_checked;
    return PanelControlButton::ShowsSpriteFlags(flags);
}
