#pragma once
// The localisation table: the texts shown for the keys that panels, models
// and the game name ("ID_..."), read from a UTF-16 file of "key;text" lines.

#include "engine/core/Singleton.h"

#include <map>
#include <string>

class Localisation : public Singleton<Localisation> {
public:
    // One "key;text" per line; a '|' in a text is a line break. Keys read
    // again replace their texts.
    bool LoadLocalisation(const char* fileName);
    // The key's text; a missing key answers the key itself (widened), a null
    // or empty key null.
    const wchar_t* GetLocalisedText(const char* key);
    bool HasLocalisedText(const char* key) const;
    // Replaces the text of a key that exists; never adds one.
    void SetLocalisedText(const char* key, const wchar_t* text);

private:
    std::map<std::string, std::wstring> m_texts;
};
