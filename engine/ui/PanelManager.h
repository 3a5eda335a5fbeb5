#pragma once
// Opens, updates and closes panels; holds the localisation table.

#include "engine/core/Singleton.h"

#include <map>
#include <string>

class PaneObject;
class CustomData;

class PanelManager : public Singleton<PanelManager> {
public:
    PanelManager();
    virtual ~PanelManager();

    // The live panel of that name, else a new one beside the others.
    PaneObject* AddPanel(const char* name, CustomData* level);
    // A new panel; every other live panel closes.
    PaneObject* NewPanel(const char* name, CustomData* level);
    // Runs every live panel once per frame.
    void Update();

    // Localisation table: one "key;text" per line of a UTF-16 file.
    bool LoadLocalisation(const char* fileName);
    // The key's text; a missing key answers the key itself (widened), a null
    // or empty key null.
    const wchar_t* GetLocalisedText(const char* key);
    bool HasLocalisedText(const char* key) const;
    // Replaces the text of a key that exists; never adds one.
    void SetLocalisedText(const char* key, const wchar_t* text);

private:
    std::map<std::string, std::wstring> m_localisation;
};
