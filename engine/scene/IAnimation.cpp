/*
 * Gives back one use and deletes the object when none remains.
 */
#include "engine/scene/IAnimation.h"

int IAnimation::Release()
{
    if (--m_useCount > 0)
        return m_useCount;
    delete this;
    return 0;
}
