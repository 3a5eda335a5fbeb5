// Any bytes as the localisation file (UTF-16, one "key;text" per line),
// loaded into the table and asked for the keys a game would ask for.

#include "engine/ui/PanelManager.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("qh_fuzz_localisation_" + std::to_string(getpid()) + ".txt")).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    PanelManager* panels = PanelManager::Instance();
    panels->LoadLocalisation(path.c_str());
    for (const char* key : {"", "a", "ab", "key", "MENU_PLAY", ";", "|"}) {
        panels->HasLocalisedText(key);
        const wchar_t* text = panels->GetLocalisedText(key);
        volatile std::size_t length = text ? std::wcslen(text) : 0;
        (void)length;
    }
    PanelManager::Destroy();
    std::remove(path.c_str());
    return 0;
}
