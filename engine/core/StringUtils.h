#pragma once
// Name and number helpers used by every panel, node and loader search.
// All comparisons are byte-exact unless a function says otherwise.

#include <cstdint>
#include <string>
#include <vector>

// True when text begins with prefix (an empty prefix always matches); false
// for a null text. Case-sensitive.
bool StartsWith(const char* text, const char* prefix);
bool StartsWithW(const wchar_t* text, const wchar_t* prefix);

// Ordinary comparison of two set strings; both null: 0, only a set: 1, only b set: -1.
int SafeStrCmp(const char* a, const char* b);
// The same, ignoring letter case.
int SafeStrICmp(const char* a, const char* b);

// Leading decimal digits as a number, wrapping in 32-bit unsigned arithmetic:
// "12ab" gives 12; no digit at the start, or a null text, gives -1; a leading
// minus sign negates the value of the rest (so "-" alone gives 1).
int32_t ParseInt(const char* text);
// The same on wide text; a null text also logs "Can't atoi".
int32_t ParseIntW(const wchar_t* text);

// Pieces between separators. Empty pieces inside the text are kept, an empty
// last piece is dropped: "a//b" gives a, "", b; "/a" gives "", a; "a/" gives a.
// A null or empty text gives no piece.
std::vector<std::string> SplitString(const char* text, char separator);

// Single-pass wildcard matcher: '*' stands for any run of characters (also
// none), '?' for exactly one; other characters compare case-sensitively.
// After a mismatch behind a star the match resumes at the mismatching
// character, so "*aab" does not match "aaab". A star right after a star is a
// literal star.
class WildcardMatch {
public:
    // Borrows the pattern; it may be null and must outlive the matching.
    void SetPattern(const char* pattern) { m_pattern = pattern; }
    // A null pattern matches only a null name and the other way round.
    bool Match(const char* name) const;

private:
    const char* m_pattern = nullptr;
};
