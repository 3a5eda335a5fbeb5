#pragma once
// Anything an Animator can run on a node: applied at a progress from 0 to 1,
// with a repeat flag and a use count of holders.

class Animator;
class TransformNode;

class IAnimation {
public:
    IAnimation() = default;
    IAnimation(const IAnimation&) = delete;
    IAnimation& operator=(const IAnimation&) = delete;
    virtual ~IAnimation() = default;

    virtual void Apply(float progress, TransformNode* node) = 0;

    void SetRepeat(bool repeat) { m_repeat = repeat; }
    bool IsRepeat() const { return m_repeat; }

    // Use count + 1; answers the new count.
    int AddRef() { return ++m_useCount; }
    // Use count - 1; at 0 the object is deleted and 0 answered.
    int Release();
    int GetUseCount() const { return m_useCount; }

    // The Animator that runs it (animations that are not keyed tracks).
    void SetOwner(Animator* owner) { m_owner = owner; }
    Animator* GetOwner() const { return m_owner; }

protected:
    void SetUseCount(int count) { m_useCount = count; }

private:
    bool m_repeat = false;
    int m_useCount = 0;
    Animator* m_owner = nullptr;
};
