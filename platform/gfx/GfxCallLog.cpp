/*
 * Searches the log linearly and returns copies, which a later Clear does not touch.
 */
#include "platform/gfx/GfxCallLog.h"

namespace platform {

std::vector<GfxCallRecord> GfxCallLog::Of(GfxCall call) const
{
    std::vector<GfxCallRecord> found;
    for (const GfxCallRecord& r : records)
        if (r.call == call)
            found.push_back(r);
    return found;
}

} // namespace platform
