#pragma once
// The root node of a live panel.
// Stand-in until the panel code lands: an interface with what the frame asks.

class PaneObject {
public:
    virtual ~PaneObject() = default;
    // Not closing, active, not blocked; with the flag, also past its input delay.
    virtual bool IsInteractive(bool checkDelay) const { return true; }
};
