#pragma once
// Numbered signals: a listener embeds a SignalSlot, connects it to one signal
// with a member function, and every emission calls the connected slots,
// newest first, with one pointer-sized value.

#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"

#include <memory>

enum SignalId {
    SignalPanelCreated = 0,
    SignalPanelDestroyed = 1,
    SignalControlAction = 2,
    SignalControlHoverIn = 3,
    SignalControlHoverOut = 4,
    SignalSliderCommitted = 5,
    SignalSliderChanged = 6,
    SignalAnimationEnded = 7,
    SignalProgressChanged = 8,
    SignalAnimationEvent = 9,
    SignalPauseChanged = 10,
    SignalAppActivated = 11,
    SignalScreenDim = 12,
    SignalTutorialEvent = 13,
    SignalTutorialStep = 14,
    SignalParticleEffectDone = 15,
    SignalOnlineScoresReceived = 16,
    SignalCount = 17
};

// The value of the slider signals (5 and 6): the slider's name and value,
// valid while the signal runs.
struct SliderValue {
    const char* name = nullptr;
    float value = 0.0f;
};

class Signal;
class SignalSlot;

// The link part that heads and slots share.
class SignalLink {
protected:
    SignalLink* m_previous = nullptr;
    SignalSlot* m_next = nullptr;
    friend class Signal;
    friend class SignalSlot;
};

class Signal : public SignalLink {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // Disconnects every slot; the slots stay in their owners.
    ~Signal();

    void EmitBool(bool value) { EmitObject(ToCallbackArg(value)); }
    void EmitObject(CallbackArg value);
    void EmitObjectDirect(CallbackArg value) { EmitObject(value); }
    // Hands every listener its own heap copy of a weak reference to the
    // target (a ref<T>* as the value); the listener owns and deletes it.
    template <class T>
    void EmitReference(T* target);

    bool HasSlots() const { return m_next != nullptr; }

private:
    // One running emission: the slot it calls next. A slot that disconnects
    // moves the cursors past itself, so an emission survives listeners that
    // disconnect themselves or others.
    struct Cursor {
        SignalSlot* next;
        Cursor* outer;
    };
    void LinkSlot(SignalSlot* slot);
    void SkipSlot(SignalSlot* slot);
    Cursor* m_cursors = nullptr;
    friend class SignalSlot;
};

class SignalSlot : public SignalLink {
public:
    using Thunk = void (*)(void* object, CallbackArg value);

    SignalSlot() = default;
    SignalSlot(const SignalSlot&) = delete;
    SignalSlot& operator=(const SignalSlot&) = delete;
    ~SignalSlot() { Disconnect(); }

    // Connects to a signal (leaving any earlier one) with a member function of
    // one argument: slot.Connect<&Listener::OnPause>(signal, this).
    template <auto Method>
    void Connect(Signal* signal, typename detail::MemberArg<decltype(Method)>::Class* object)
    {
        using Traits = detail::MemberArg<decltype(Method)>;
        ConnectThunk(signal, object, [](void* o, CallbackArg value) {
            (static_cast<typename Traits::Class*>(o)->*Method)(FromCallbackArg<typename Traits::Arg>(value));
        });
    }
    void Disconnect();
    bool IsConnected() const { return m_signal != nullptr; }
    void CallObject(CallbackArg value) const
    {
        if (m_thunk)
            m_thunk(m_object, value);
    }

private:
    void ConnectThunk(Signal* signal, void* object, Thunk thunk);
    Signal* m_signal = nullptr;
    void* m_object = nullptr;
    Thunk m_thunk = nullptr;
    friend class Signal;
};

template <class T>
void Signal::EmitReference(T* target)
{
    Cursor cursor{m_next, m_cursors};
    m_cursors = &cursor;
    while (SignalSlot* slot = cursor.next) {
        cursor.next = slot->m_next;
        slot->CallObject(ToCallbackArg(new ref<T>(target)));
    }
    m_cursors = cursor.outer;
}

class SignalManager : public Singleton<SignalManager> {
public:
    SignalManager();
    virtual ~SignalManager();

    // The signal with that number; null outside 0..count-1.
    Signal* GetSignal(int index) const;
    Signal* GetSignalCopy(int index) const { return GetSignal(index); }
    // Grows the table by n; every existing connection is dropped.
    bool AddSignals(int n);
    int GetCount() const { return m_count; }

private:
    std::unique_ptr<Signal[]> m_signals;
    int m_count = SignalCount;
};

// Shorthand for SignalManager::Instance()->GetSignal(index).
Signal* GetSignal(int index);
