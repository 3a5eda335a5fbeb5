/*
 * Keeps the levels in push order without owning them; a level takes itself off in its destructor.
 */
#include "game/flow/qhLevelStack.h"

#include "game/flow/qhLevel.h"

#include <algorithm>

void qhLevelStack::PushLevel(qhLevel* level)
{
    if (level)
        m_levels.push_back(level);
}

void qhLevelStack::RemoveLevel(qhLevel* level)
{
    auto it = std::find(m_levels.begin(), m_levels.end(), level);
    if (it == m_levels.end())
        return;
    // Worked out before the erase, which makes the iterator invalid.
    const bool wasTop = std::next(it) == m_levels.end();
    m_levels.erase(it);
    if (wasTop && !m_levels.empty()) {
        m_levels.back()->SetInputBlocked(false);
        m_levels.back()->Resume();
    }
}

qhLevel* qhLevelStack::GetTopLevel() const { return m_levels.empty() ? nullptr : m_levels.back(); }
