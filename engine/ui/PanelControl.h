#pragma once
// Panel controls as the frame's keyboard routing sees them.
// Stand-ins until the panel code lands: interfaces with what the frame calls.

#include <cstdint>

class PaneObject;

class PanelControl {
public:
    virtual ~PanelControl() = default;
    virtual PaneObject* GetPane() const { return nullptr; }
    virtual bool IsEnabled() const { return true; }
    virtual int GetSort() const { return 0; }
};

class PanelControlButton : public PanelControl {
public:
    // True when one of the button's hot keys is the key and it activated.
    virtual bool OnHotkey(std::uint8_t key) { return false; }
};

class PanelControlEditBox : public PanelControl {
public:
    virtual bool OnChar(char character) { return false; }
    virtual void OnKeyDown(std::uint8_t key) {}
};

class PanelControlProgress : public PanelControl {};
