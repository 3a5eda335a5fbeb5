/*
 * Turns attribute text into flag words, enumeration values and numbers. Names are looked up in
 * small static tables, by whole word or by prefix depending on the parser, and lists joined by "|"
 * go through ParseTokens, which ORs the values together. The public parsers answer null text with
 * 0 or false, except ParseHexColor, which gives -1. The strtod and strtol conversions run in a
 * fixed C locale, so the process locale can't change the decimal sign they expect.
 */
#include "engine/resources/AttributeParsers.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <strings.h>

namespace {

struct NamedValue {
    const char* name;
    int value;
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Decimal digits at the start; a leading '-' negates the rest (so "-" alone
// is 1); -1 when the text does not begin with a digit.
int ParseDecimal(const char* text)
{
    if (!text)
        return -1;
    bool negate = false;
    // Each '-' toggles the sign, so "--5" is 5.
    while (*text == '-') {
        negate = !negate;
        ++text;
    }
    unsigned value = 0;
    if (*text < '0' || *text > '9') {
        value = unsigned(-1);
    } else {
        for (; *text >= '0' && *text <= '9'; ++text)
            value = value * 10 + unsigned(*text - '0');
    }
    return int(negate ? 0u - value : value);
}

// "|"-joined tokens; an unknown token or a name followed by anything but
// "|" ends the list.
int ParseTokens(const char* text, const NamedValue* tokens, std::size_t count)
{
    int result = 0;
    while (text && *text) {
        const NamedValue* found = nullptr;
        // The first row whose name begins the text wins, so a name that is a prefix of another has
        // to stand after it in the table.
        for (std::size_t i = 0; i < count && !found; ++i)
            if (StartsWith(text, tokens[i].name))
                found = &tokens[i];
        if (!found)
            break;
        // Values found before a stop are kept: "LEFT|TOP" gives 1 + 4 = 5, "LEFT TOP" gives 1.
        result |= found->value;
        text += std::strlen(found->name);
        if (*text != '|')
            break;
        ++text;
    }
    return result;
}

locale_t CLocale()
{
    // Created on first use and shared by later calls, so callers must not free it.
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

int ClampToInt(long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

} // namespace

int ParseBlendMode(const char* text)
{
    static const NamedValue names[] = {
        {"NORMAL", blend::kNormal},         {"ADDITIVE", blend::kAdditive}, {"WHITECOLOR", blend::kWhiteColor},
        {"COLOR", blend::kColor},           {"BLACKCOLOR", blend::kBlackColor},
        {"ALPHAREF", blend::kAlphaRef},     {"LINE", blend::kLine},
    };
    if (!text)
        return 0;
    // Only the beginning has to match, so text after a known name is ignored.
    for (const NamedValue& n : names)
        if (StartsWith(text, n.name))
            return n.value;
    if (!StartsWith(text, "COMMON"))
        return 0;
    // "COMMON", one character, two digits, one character, digits; a number
    // the text is too short to hold reads as 0.
    std::size_t length = std::strlen(text);
    unsigned a = length > 7 ? unsigned(ParseDecimal(text + 7)) : 0;
    unsigned b = length > 10 ? unsigned(ParseDecimal(text + 10)) : 0;
    Out_log("COMMO:%x %x", a << 24, b << 16);
    // a fills bits 24 to 31 and b the bits from 16 up: "COMMON_05_06" gives 5 and 6, so 0x05060000
    // joined with kCommon. A b above 255 would run into a's bits.
    return int((a << 24) | (b << 16) | unsigned(blend::kCommon));
}

int ParseFlags(const char* text)
{
    static const NamedValue tokens[] = {
        {"DYNAMIC", 0x10},       {"B_NORMAL", 0x100},     {"B_ACTIVE", 0x200},     {"B_PRESSED", 0x400},
        {"B_DISABLED", 0x800},   {"B_CHECKED", 0x1000},   {"B_UNCHECKED", 0x2000}, {"A_ROTATION", 0x10000},
        {"A_POSITION", 0x20000}, {"A_SCALE", 0x40000},    {"A_ONCE", 0x80000},     {"A_RESET", 0x100000},
    };
    return ParseTokens(text, tokens, std::size(tokens));
}

int ParseAlign(const char* text)
{
    // Matched whole, since "Left" also begins "LeftTop". The values combine the bits of the token
    // table below: "Top" is 7, the same as "LEFT|RIGHT|TOP".
    static const NamedValue whole[] = {
        {"Center", 15}, {"Top", 7},       {"Bottom", 11}, {"Left", 13},
        {"LeftTop", 5}, {"Right", 14},    {"RightTop", 6}, {"Expand", 31},
    };
    static const NamedValue tokens[] = {{"LEFT", 1}, {"RIGHT", 2}, {"TOP", 4}, {"BOTTOM", 8}, {"EXPAND", 0x10}};
    if (!text)
        return 0;
    for (const NamedValue& n : whole)
        if (std::strcmp(text, n.name) == 0)
            return n.value;
    return ParseTokens(text, tokens, std::size(tokens));
}

int ParseControlType(const char* text)
{
    static const NamedValue names[] = {
        {"Button", control_type::kButton},     {"Checkbox", control_type::kCheckbox},
        {"Editbox", control_type::kEditbox},   {"Progress", control_type::kProgress},
        {"Sliderhor", control_type::kSliderHor}, {"Particle", control_type::kParticle},
        {"Panel", control_type::kPanel},
    };
    if (!text)
        return 0;
    for (const NamedValue& n : names)
        if (strcasecmp(text, n.name) == 0)
            return n.value;
    return 0;
}

int ParseHex(const char* text)
{
    if (!text)
        return 0;
    std::size_t length = std::strlen(text);
    unsigned value = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Works from the last character, so a digit's place depends on its distance from the end.
        // Other characters count as 0 but keep their place: "0x1F" gives 0x1F.
        char c = text[length - 1 - i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = unsigned(c - '0');
        else if (c >= 'A' && c <= 'F')
            digit = unsigned(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            digit = unsigned(c - 'a' + 10);
        // The modulo keeps the shift below 32; a ninth digit from the end is ORed into the lowest
        // place again.
        value |= digit << (4 * (i % 8));
    }
    return int(value);
}

// -1 has all 32 bits set, so absent text gives the same value as "FFFFFFFF".
int ParseHexColor(const char* text) { return text && *text ? ParseHex(text) : -1; }

// The switch compares the whole value, so two masks joined together give null.
const char* ParticleModeAttribute(int mask)
{
    switch (mask) {
    case particle_mode::kVelocityMask: return "velocity_type";
    case particle_mode::kForceMask: return "force_type";
    case particle_mode::kInfluenceMask: return "influence_type";
    default: return nullptr;
    }
}

int ParseParticleMode(int mask, const char* text)
{
    // One table per mask, because "TANGENT" and "CENTER" occur for both velocity and force and
    // lead to separate constants.
    static const NamedValue velocity[] = {{"NORMAL", particle_mode::kVelocityNormal},
                                          {"TANGENT", particle_mode::kVelocityTangent},
                                          {"CENTER", particle_mode::kVelocityCenter}};
    static const NamedValue force[] = {{"TANGENT", particle_mode::kForceTangent},
                                       {"CENTER", particle_mode::kForceCenter}};
    static const NamedValue influence[] = {{"LINEAR", particle_mode::kInfluenceLinear},
                                           {"SQUARE", particle_mode::kInfluenceSquare},
                                           {"SQRT", particle_mode::kInfluenceSqrt}};
    const NamedValue* names = nullptr;
    std::size_t count = 0;
    switch (mask) {
    case particle_mode::kVelocityMask: names = velocity, count = std::size(velocity); break;
    case particle_mode::kForceMask: names = force, count = std::size(force); break;
    case particle_mode::kInfluenceMask: names = influence, count = std::size(influence); break;
    default: return 0;
    }
    if (!text)
        return 0;
    for (std::size_t i = 0; i < count; ++i)
        if (strcasecmp(text, names[i].name) == 0)
            return names[i].value;
    return 0;
}

// "true" counts in upper or lower case; "1" and "yes" are false.
bool ParseBool(const char* text) { return text && strcasecmp(text, "true") == 0; }

bool ParseFloat(const char* text, float& out)
{
    out = 0.0f;
    if (!text)
        return false;
    char* end = nullptr;
    double value = strtod_l(text, &end, CLocale());
    // No characters consumed means no number. Text after a number is ignored, so "1.5px" succeeds
    // with 1.5.
    if (end == text)
        return false;
    out = float(value);
    return true;
}

bool ParseInteger(const char* text, int& out)
{
    out = 0;
    if (!text)
        return false;
    char* end = nullptr;
    errno = 0;
    long value = strtol_l(text, &end, 10, CLocale());
    if (end == text)
        return false;
    // strtol itself stops at the limits of long, so "3000000000" ends up as 2147483647 whether
    // long has 32 or 64 bits.
    out = ClampToInt(value);
    return true;
}

double TextToDouble(const char* text)
{
    return text ? strtod_l(text, nullptr, CLocale()) : 0.0;
}

int TextToInt(const char* text)
{
    int value = 0;
    // The result can be ignored because ParseInteger sets value to 0 before it can fail.
    ParseInteger(text, value);
    return value;
}
