#pragma once
// Turns the texts of enumerated and numeric document attributes into the
// values loaders use. Numbers are read in the "C" locale whatever the
// program's locale is.

#include <cstdint>

// Blend modes by their document names.
namespace blend {
constexpr int kNormal = 0;
constexpr int kAdditive = 1;
constexpr int kWhiteColor = 2;
constexpr int kColor = 3;
constexpr int kBlackColor = 4;
constexpr int kAlphaRef = 5;
constexpr int kLine = 6;
constexpr int kCommon = 8; // factors in bits 24-31 and 16-23
} // namespace blend

// Control types of panel documents.
namespace control_type {
constexpr int kNone = 0;
constexpr int kButton = 1;
constexpr int kCheckbox = 2;
constexpr int kEditbox = 3;
constexpr int kProgress = 4;
constexpr int kSliderHor = 5;
constexpr int kParticle = 6;
constexpr int kPanel = 7;
} // namespace control_type

// Particle modes: velocity (mask 15), force (240) and influence (3840).
namespace particle_mode {
constexpr int kVelocityMask = 15;
constexpr int kForceMask = 240;
constexpr int kInfluenceMask = 3840;
constexpr int kVelocityNormal = 1;
constexpr int kVelocityTangent = 2;
constexpr int kVelocityCenter = 3;
constexpr int kForceTangent = 16;
constexpr int kForceCenter = 32;
constexpr int kInfluenceLinear = 256;
constexpr int kInfluenceSquare = 512;
constexpr int kInfluenceSqrt = 768;
} // namespace particle_mode

// "blend": a name at the start of the text; "COMMON" carries two factors.
int ParseBlendMode(const char* text);
// "flag": "|"-joined tokens such as "DYNAMIC" or "B_NORMAL".
int ParseFlags(const char* text);
// "align": a whole name ("Center", "LeftTop", ...) or "|"-joined "LEFT".."EXPAND".
int ParseAlign(const char* text);
// "type": "Button" .. "Panel", ignoring case; else 0.
int ParseControlType(const char* text);
// Hexadecimal digits, any other character a 0 digit; -1 for null or "".
int ParseHexColor(const char* text);
// The same digits, but 0 for null or "".
int ParseHex(const char* text);
// The attribute name that a particle mode mask reads, or null.
const char* ParticleModeAttribute(int mask);
// A particle mode name (ignoring case) for a mask; 0 when not listed.
int ParseParticleMode(int mask, const char* text);
// "true" ignoring case.
bool ParseBool(const char* text);
// Like scanf's "%lf" narrowed to float / "%d": false when the text does not
// begin with a number.
bool ParseFloat(const char* text, float& out);
bool ParseInteger(const char* text, int& out);
// Like atof / atoi in the "C" locale (0 when there is no number).
double TextToDouble(const char* text);
int TextToInt(const char* text);
