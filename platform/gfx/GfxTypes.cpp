/*
 * Gives results a text form, hands out serial numbers and adds up the size of a vertex layout.
 */
#include "platform/gfx/GfxTypes.h"

#include <atomic>

namespace platform {

const char* GfxResultText(GfxResult result)
{
    switch (result) {
    case GfxResult::Ok: return "ok";
    case GfxResult::Fail: return "failed";
    case GfxResult::InvalidCall: return "invalid call";
    case GfxResult::DeviceLost: return "device lost";
    case GfxResult::DeviceNotReset: return "device not reset";
    }
    return "unknown";
}

std::uint64_t NewGfxSerial()
{
    // Starts at 1 because the device's record uses 0 for nothing known; the atomic keeps numbers
    // distinct across threads.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

std::size_t VertexStride(unsigned format)
{
    std::size_t stride = 0;
    // Position wins over transformed if both bits are set, and two texture sets over one.
    if (format & VertexPosition)
        stride += 12;
    else if (format & VertexTransformed)
        stride += 16;
    if (format & VertexNormal)
        stride += 12;
    if (format & VertexDiffuse)
        stride += 4;
    if (format & VertexTex2)
        stride += 16;
    else if (format & VertexTex1)
        stride += 8;
    return stride;
}

} // namespace platform
