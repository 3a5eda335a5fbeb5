// Any bytes as the localisation file (UTF-16, one "key;text" per line),
// loaded into the table and asked for the keys a game would ask for.

#include "engine/resources/Localisation.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput("localisation.txt", data, size);
    Localisation* texts = Localisation::Instance();
    texts->LoadLocalisation(path.c_str());
    for (const char* key : {"", "a", "ab", "key", "MENU_PLAY", ";", "|"}) {
        texts->HasLocalisedText(key);
        const wchar_t* text = texts->GetLocalisedText(key);
        volatile std::size_t length = text ? std::wcslen(text) : 0;
        (void)length;
    }
    Localisation::Destroy();
    std::remove(path.c_str());
    return 0;
}
