/*
 * Edits one line of text held as two strings, with the caret at their seam, so that typing,
 * deleting and moving work on the ends that meet there. Keys arrive as characters in OnKey or as
 * editing keys in OnEditKey; a change to the parts ends in Refresh, which rebuilds the shown text,
 * places the caret and enables the ok button when there is text. Ok and cancel are looked up by
 * name in the pane at each use.
 */
#include "engine/ui/PanelControlEditBox.h"

#include "engine/core/IApplication.h"
#include "engine/scene/SpriteText.h"
#include "engine/ui/KeyTargets.h"
#include "engine/ui/PaneObject.h"

#include <cstring>

namespace {

// Searches depth first, testing a child before what lies below it, so with duplicate names the
// first in that order wins.
PanelControlButton* FindButtonBelow(TransformNode* node, const char* name)
{
    for (TransformNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto* button = dynamic_cast<PanelControlButton*>(child))
            if (child->GetName() && std::strcmp(child->GetName(), name) == 0)
                return button;
        if (PanelControlButton* found = FindButtonBelow(child, name))
            return found;
    }
    return nullptr;
}

bool IsLetterOrDigit(std::uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

PanelControlEditBox::PanelControlEditBox() { KeyTargets::AddEditBox(this); }

PanelControlEditBox::~PanelControlEditBox() { KeyTargets::RemoveEditBox(this); }

PanelControlEditBox* PanelControlEditBox::Create(TransformNode* parent, const CONTROL_DESCRIPTOR* desc)
{
    auto* box = new PanelControlEditBox();
    Attach(box, parent, desc);
    return box;
}

const EDITOR_DESCRIPTOR* PanelControlEditBox::Editor() const { return dynamic_cast<const EDITOR_DESCRIPTOR*>(m_desc); }

void PanelControlEditBox::Setup()
{
    // The base call comes first: it loads the model and applies the descriptor. Refresh then
    // replaces any descriptor text with the two parts, which are empty unless set before.
    PanelControl::Setup();
    m_caret = new TextEdit(GetTextSprite());
    Refresh();
}

void PanelControlEditBox::OnTransformChanged()
{
    PanelControl::OnTransformChanged();
    Refresh();
}

PanelControlButton* PanelControlEditBox::FindPaneButton(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    PaneObject* pane = GetPane();
    return pane ? FindButtonBelow(pane, name.c_str()) : nullptr;
}

// Null counts as empty, and the caret lands at the end. The text is taken as given: the character
// filter and the maximum length apply in OnKey.
void PanelControlEditBox::SetEditText(const char* text)
{
    m_left = text ? text : "";
    m_right.clear();
    Refresh();
}

void PanelControlEditBox::Refresh()
{
    const EDITOR_DESCRIPTOR* editor = Editor();
    const char cursor = editor ? editor->cursor : '|';
    // With "AB" left, "C" right and the cursor '|', the sprite shows "ABC|" and the caret stands
    // at 2. The cursor character stays out of GetText.
    PanelControl::SetText((m_left + m_right + cursor).c_str());
    // There is no caret until Setup has run, yet the text can be set before.
    if (m_caret)
        m_caret->SetCaretPos(int(m_left.size()));
    if (!editor)
        return;
    if (PanelControlButton* ok = FindPaneButton(editor->okButton)) {
        const bool enable = !(m_left.empty() && m_right.empty());
        // Compared first because SetEnabled reapplies the button's whole text look, and Refresh
        // also runs on each transform change.
        if (ok->IsEnabled() != enable)
            ok->SetEnabled(enable);
    }
}

bool PanelControlEditBox::OnKey(std::uint8_t character)
{
    if (!IsLetterOrDigit(character))
        return false;
    const EDITOR_DESCRIPTOR* editor = Editor();
    const std::size_t maxLength = std::size_t(editor ? editor->maxLength : 10);
    // With the default of 10, the tenth character is accepted and the eleventh refused; both parts
    // count.
    if (m_left.size() + m_right.size() >= maxLength)
        return false;
    m_left += char(character);
    Refresh();
    return true;
}

void PanelControlEditBox::OnEditKey(std::uint8_t key)
{
    const EDITOR_DESCRIPTOR* editor = Editor();
    // A disabled button is passed over, so Enter does nothing while the text is empty.
    auto activate = [this](const std::string& name) {
        if (PanelControlButton* button = FindPaneButton(name))
            if (button->IsEnabled())
                button->Activate();
    };
    switch (key) {
    case 8:
        if (m_left.empty())
            return;
        m_left.pop_back();
        break;
    case 13:
        if (editor)
            activate(editor->okButton);
        // Returns without Refresh: the button's action may close the pane and take this box with
        // it.
        return;
    case 27:
        if (editor)
            activate(editor->cancelButton);
        return;
    case 35:
        if (m_right.empty())
            return;
        // End moves the right part behind the left: "AB" and "CD" become "ABCD" and "". Home does
        // the reverse.
        m_left += m_right;
        m_right.clear();
        break;
    case 36:
        if (m_left.empty())
            return;
        m_right = m_left + m_right;
        m_left.clear();
        break;
    case 37:
        if (m_left.empty())
            return;
        // One character crosses the seam: "AB" and "C" become "A" and "BC". The text stays the
        // same and only the caret moves.
        m_right.insert(m_right.begin(), m_left.back());
        m_left.pop_back();
        break;
    case 39:
        if (m_right.empty())
            return;
        m_left += m_right.front();
        m_right.erase(m_right.begin());
        break;
    case 46:
        if (m_right.empty())
            return;
        m_right.erase(m_right.begin());
        break;
    default:
        return;
    }
    Refresh();
}
