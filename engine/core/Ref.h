#pragma once
// Weak references: a target derives from ref_object; every ref<T> to it is
// linked into a chain headed by the target, and the target's destruction
// empties them all.

class ref_object {
public:
    ref_object() = default;
    // A copied target starts without references; its chain is its own.
    ref_object(const ref_object&) {}
    ref_object& operator=(const ref_object&) { return *this; }
    // A dying target empties every reference to it.
    virtual ~ref_object();

    // Points the reference at a new target (or none).
    void Assign(ref_object* target);
    void Reset();
    void Release() { Reset(); }

protected:
    // In a target: puts the reference first in its chain.
    void Link(ref_object* reference);
    void Unlink();
    ref_object* TargetObject() const { return m_target; }
    // Logs "Null ptr from ref".
    static void ReportNull();

private:
    ref_object* m_next = nullptr;     // target: first reference; reference: the one after it
    ref_object* m_previous = nullptr; // reference: the element before it
    ref_object* m_target = nullptr;   // reference: what it points at
};

template <class T>
class ref : public ref_object {
public:
    ref() = default;
    ref(T* target) { Assign(target); } // NOLINT: a reference is made from a pointer
    ref(const ref& other) : ref_object() { Assign(other.Get()); }
    ref& operator=(const ref& other)
    {
        if (this != &other)
            Assign(other.Get());
        return *this;
    }
    ref& operator=(T* target)
    {
        Assign(target);
        return *this;
    }
    ~ref() override { Unlink(); }

    T* Get() const { return static_cast<T*>(TargetObject()); }
    // The target; an empty reference logs "Null ptr from ref" and answers null.
    T* GetChecked() const
    {
        if (!TargetObject())
            ReportNull();
        return Get();
    }
    T* operator->() const { return GetChecked(); }
    bool Equals(const T* target) const { return Get() == target; }
    bool IsValid() const { return TargetObject() != nullptr; }
    bool IsSet() const { return IsValid(); }
};
