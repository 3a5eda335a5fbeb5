/*
 * Runs the registered destroy functions in reverse order, from one list that hooks itself to
 * process exit on first use.
 */
#include "engine/core/Singleton.h"

#include <cstdlib>

SingletonDestroyList& SingletonDestroyList::Get()
{
    static SingletonDestroyList* list = [] {
        auto* made = new SingletonDestroyList();
        // Whatever is still registered at process exit goes then.
        std::atexit([] { SingletonDestroyList::Get().DestroyAll(); });
        return made;
    }();
    return *list;
}

void SingletonDestroyList::Add(DestroyFunction function)
{
    if (function)
        m_functions.push_back(function);
}

void SingletonDestroyList::DestroyAll()
{
    while (!m_functions.empty()) {
        DestroyFunction last = m_functions.back();
        // Removed before the call, because last() may append an entry that pop_back would
        // otherwise take instead.
        m_functions.pop_back();
        last();
    }
}
