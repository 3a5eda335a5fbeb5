/*
 * Keeps two shared lists of controls and picks from them who gets the keyboard. Edit boxes work
 * like a stack with the last entry active, while a hotkey goes round the ready buttons by sort.
 * The lists hold plain pointers and own nothing, so a control has to be removed before it is
 * destroyed.
 */
#include "engine/ui/KeyTargets.h"

#include "engine/ui/PaneObject.h"
#include "engine/ui/PanelControl.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<PanelControlEditBox*>& EditBoxes()
{
    static std::vector<PanelControlEditBox*> boxes;
    return boxes;
}

std::vector<PanelControlButton*>& HotkeyButtons()
{
    static std::vector<PanelControlButton*> buttons;
    return buttons;
}

template <typename T>
void EraseFirst(std::vector<T*>& list, T* item)
{
    // An item that isn't in the list is ignored.
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

} // namespace

namespace KeyTargets {

void AddEditBox(PanelControlEditBox* box) { EditBoxes().push_back(box); }

void RemoveEditBox(PanelControlEditBox* box) { EraseFirst(EditBoxes(), box); }

PanelControlEditBox* ActiveEditBox() { return EditBoxes().empty() ? nullptr : EditBoxes().back(); }

void AddHotkeyButton(PanelControlButton* button)
{
    std::vector<PanelControlButton*>& buttons = HotkeyButtons();
    if (std::find(buttons.begin(), buttons.end(), button) == buttons.end())
        buttons.push_back(button);
}

void RemoveHotkeyButton(PanelControlButton* button) { EraseFirst(HotkeyButtons(), button); }

void DispatchHotkey(std::uint8_t key)
{
    // The candidates are copied out first, because a button's OnHotkey may add or remove buttons,
    // which would invalidate a loop over the shared list.
    std::vector<PanelControlButton*> ready;
    for (PanelControlButton* button : HotkeyButtons()) {
        PaneObject* pane = button->GetPane();
        if (pane && button->IsEnabled() && pane->IsInteractive(true))
            ready.push_back(button);
    }
    std::stable_sort(ready.begin(), ready.end(),
                     [](PanelControlButton* a, PanelControlButton* b) { return a->GetSort() > b->GetSort(); });
    for (PanelControlButton* button : ready)
        if (button->OnHotkey(key))
            break;
}

} // namespace KeyTargets
