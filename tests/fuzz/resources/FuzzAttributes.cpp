// Any bytes as an attribute value, read by every attribute parser.

#include "engine/resources/AttributeParsers.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The copy adds the terminating zero that raw input lacks. A zero byte inside the input ends
    // the value early.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* value = text.c_str();
    float f = 0.0f;
    int i = 0;
    ParseBlendMode(value);
    ParseFlags(value);
    ParseAlign(value);
    ParseControlType(value);
    ParseHexColor(value);
    ParseHex(value);
    // The masks are 0x00F, 0x0F0 and 0xF00, three neighbouring groups of four bits.
    for (int mask : {15, 240, 3840})
        ParseParticleMode(mask, value);
    ParseBool(value);
    ParseFloat(value, f);
    ParseInteger(value, i);
    TextToDouble(value);
    TextToInt(value);
    return 0;
}
