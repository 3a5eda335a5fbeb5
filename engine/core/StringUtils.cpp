/*
 * Compares, parses, splits and wildcard-matches C strings. The narrow and wide versions of the
 * prefix test and of the number parser share one template each, and the public parsers catch null
 * before the template reads the text. No call leaves state behind for the next.
 */
#include "engine/core/StringUtils.h"

#include "engine/core/Log.h"

#include <cstring>
#include <strings.h>

namespace {

template <class Char>
bool StartsWithText(const Char* text, const Char* prefix)
{
    if (!text)
        return false;
    // A text shorter than the prefix stops here too: its terminator differs from the prefix
    // character, so nothing past the end is read.
    for (; *prefix; ++prefix, ++text) {
        if (*text != *prefix)
            return false;
    }
    return true;
}

template <class Char>
int32_t ParseDigits(const Char* text)
{
    // Each leading minus sign negates the value of what follows it.
    bool negate = false;
    for (; *text == Char('-'); ++text)
        negate = !negate;
    uint32_t value = 0xFFFFFFFFu; // -1 until the first digit
    for (; *text >= Char('0') && *text <= Char('9'); ++text) {
        const uint32_t digit = static_cast<uint32_t>(*text - Char('0'));
        // The start value counts as 0 once a digit arrives: "12" goes 0 * 10 + 1 = 1, then 1 * 10
        // + 2 = 12.
        value = (value == 0xFFFFFFFFu ? 0u : value) * 10u + digit;
    }
    // Negated as unsigned so that wrapping is well defined; "--5" negates twice and stays 5.
    if (negate)
        value = 0u - value;
    return static_cast<int32_t>(value);
}

} // namespace

bool StartsWith(const char* text, const char* prefix) { return StartsWithText(text, prefix); }

bool StartsWithW(const wchar_t* text, const wchar_t* prefix) { return StartsWithText(text, prefix); }

int SafeStrCmp(const char* a, const char* b)
{
    if (a && b)
        return std::strcmp(a, b);
    if (a)
        return 1;
    return b ? -1 : 0;
}

int SafeStrICmp(const char* a, const char* b)
{
    if (a && b)
        return strcasecmp(a, b);
    if (a)
        return 1;
    return b ? -1 : 0;
}

int32_t ParseInt(const char* text)
{
    if (!text)
        return -1;
    return ParseDigits(text);
}

int32_t ParseIntW(const wchar_t* text)
{
    if (!text) {
        Out_log("Can't atoi");
        return -1;
    }
    return ParseDigits(text);
}

std::vector<std::string> SplitString(const char* text, char separator)
{
    std::vector<std::string> pieces;
    if (!text)
        return pieces;
    std::string piece;
    for (; *text; ++text) {
        if (*text == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += *text;
        }
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

bool WildcardMatch::Match(const char* name) const
{
    if (!m_pattern || !name)
        return !m_pattern && !name;

    const char* pattern = m_pattern;
    size_t p = 0;
    size_t n = 0;
    bool starMode = false;
    bool haveStar = false;
    size_t starPosition = 0;
    char c = 0; // the pattern character looked for

    while (pattern[p] != '\0') {
        if (!starMode) {
            c = pattern[p];
            if (c == '*') {
                if (pattern[p + 1] == '\0')
                    return true;
                haveStar = true;
                starPosition = p;
                c = pattern[p + 1];
                starMode = true;
            }
        }
        // Keeps '?' from matching the terminator. A pattern such as "a*" against "a" has already
        // returned true above.
        if (name[n] == '\0')
            return false;
        if (c == '?' || c == name[n]) {
            // In star mode p still stands on the star, so a match steps over the star and the
            // character after it: with "a*b" and "axxb", p goes from 1 to 3 at the b.
            p += starMode ? 2 : 1;
            starMode = false;
            ++n;
        } else if (starMode) {
            ++n; // the star absorbs this character
        } else if (!haveStar) {
            return false;
        } else {
            // Start again at the star with the same name character.
            p = starPosition;
        }
    }
    // The pattern is used up, so leftover name characters mean failure: "ab" does not match "abc".
    return name[n] == '\0';
}
