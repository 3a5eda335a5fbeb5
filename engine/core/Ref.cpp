/*
 * Keeps the doubly linked chain behind weak references: Assign moves a reference from its old
 * target's chain into the new one's, and Reset takes it out and clears its target.
 */
#include "engine/core/Ref.h"

#include "engine/core/Log.h"

ref_object::~ref_object()
{
    // Each reset unlinks the first reference, so the chain shrinks from the front.
    while (m_next)
        m_next->Reset();
}

void ref_object::Assign(ref_object* target)
{
    // Has to come first, since Link overwrites both neighbour pointers and the old chain would
    // still point here.
    Unlink();
    m_target = target;
    if (target)
        target->Link(this);
}

void ref_object::Reset()
{
    Unlink();
    m_target = nullptr;
}

void ref_object::Link(ref_object* reference)
{
    if (!reference)
        return;
    reference->m_next = m_next;
    if (m_next)
        m_next->m_previous = reference;
    m_next = reference;
    reference->m_previous = this;
}

void ref_object::Unlink()
{
    if (m_previous)
        m_previous->m_next = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
    m_next = nullptr;
    m_previous = nullptr;
}

void ref_object::ReportNull() { Out_log("Null ptr from ref"); }
