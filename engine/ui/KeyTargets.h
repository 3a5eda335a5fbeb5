#pragma once
// The controls that take the keyboard: edit boxes (the newest takes every
// key and character while it lives) and buttons with shortcuts. Controls
// add and remove themselves; the application frame routes keys here.

#include <cstdint>

class PanelControlButton;
class PanelControlEditBox;

namespace KeyTargets {

void AddEditBox(PanelControlEditBox* box);
void RemoveEditBox(PanelControlEditBox* box);
// The newest living edit box, or null.
PanelControlEditBox* ActiveEditBox();

// A button is added once however often it asks.
void AddHotkeyButton(PanelControlButton* button);
void RemoveHotkeyButton(PanelControlButton* button);
// Offers the key to the enabled buttons of interactive panes, highest sort
// first (equal sorts in the order they were added), until one takes it.
void DispatchHotkey(std::uint8_t key);

} // namespace KeyTargets
