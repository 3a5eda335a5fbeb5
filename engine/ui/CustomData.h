#pragma once
// User data hung on a panel's root pane; the base of levels, of the score
// screen's data and of tutorials. Found back from the pane by dynamic_cast.

class PaneObject;

class CustomData {
public:
    virtual ~CustomData() = default;
    // Called when the owning panel is destroyed.
    virtual void Leave() {}
    // Whether the owning panel deletes the data after Leave.
    virtual bool DeleteWithOwner() { return true; }

    PaneObject* GetOwner() const { return m_owner; }
    void SetOwner(PaneObject* owner) { m_owner = owner; }

private:
    PaneObject* m_owner = nullptr;
};
