/*
 * Holds the table of signals and the chains of slots hanging off them. Connecting puts a slot at
 * the front of a signal's chain, and emitting walks the chain with a cursor kept on the stack.
 * Running cursors are linked through the signal, so Disconnect can move them past the slot that
 * leaves.
 */
#include "engine/core/SignalManager.h"

Signal::~Signal()
{
    while (m_next)
        m_next->Disconnect();
}

void Signal::EmitObject(CallbackArg value)
{
    Cursor cursor{m_next, m_cursors};
    m_cursors = &cursor;
    while (SignalSlot* slot = cursor.next) {
        // Advanced before the call, because the listener may disconnect or destroy its own slot.
        cursor.next = slot->m_next;
        slot->CallObject(value);
    }
    m_cursors = cursor.outer;
}

void Signal::LinkSlot(SignalSlot* slot)
{
    slot->m_previous = this;
    slot->m_next = m_next;
    if (m_next)
        m_next->m_previous = slot;
    m_next = slot;
    slot->m_signal = this;
}

void Signal::SkipSlot(SignalSlot* slot)
{
    for (Cursor* c = m_cursors; c; c = c->outer)
        if (c->next == slot)
            c->next = slot->m_next;
}

void SignalSlot::ConnectThunk(Signal* signal, void* object, Thunk thunk)
{
    Disconnect();
    m_object = object;
    m_thunk = thunk;
    if (signal)
        signal->LinkSlot(this);
}

void SignalSlot::Disconnect()
{
    // Has to precede the unlinking: SkipSlot reads this slot's m_next to move the cursors on.
    if (m_signal)
        m_signal->SkipSlot(this);
    if (m_next)
        m_next->m_previous = m_previous;
    if (m_previous)
        m_previous->m_next = m_next;
    m_next = nullptr;
    m_previous = nullptr;
    m_signal = nullptr;
}

SignalManager::SignalManager() : m_signals(new Signal[SignalCount]) {}

SignalManager::~SignalManager() = default;

Signal* SignalManager::GetSignal(int index) const
{
    if (index < 0 || index >= m_count || !m_signals)
        return nullptr;
    return &m_signals[index];
}

bool SignalManager::AddSignals(int n)
{
    m_count += n;
    m_signals.reset();
    if (m_count < 0)
        m_count = 0;
    m_signals.reset(new Signal[std::size_t(m_count)]);
    return m_signals != nullptr;
}

Signal* GetSignal(int index) { return SignalManager::Instance()->GetSignal(index); }
