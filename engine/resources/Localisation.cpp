/*
 * Reads low-byte-first UTF-16 lines into a map from byte keys to wide texts and answers lookups
 * from it. Load the file first: SetLocalisedText changes only keys already present. Returned
 * pointers refer to storage held here, so callers should copy a text they keep.
 */
#include "engine/resources/Localisation.h"

#include "engine/core/Log.h"
#include "engine/resources/File.h"

namespace {

// The widened key of the last lookup that failed.
std::wstring& MissBuffer()
{
    // Never freed, so the buffer outlives the destruction of other statics.
    static std::wstring* buffer = new std::wstring();
    return *buffer;
}

} // namespace

bool Localisation::LoadLocalisation(const char* fileName)
{
    TextFileBuffer file(fileName);
    if (!file.IsValid())
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.GetData());
    int count = file.GetSize() / 2;

    std::string key;
    std::wstring text;
    bool inText = false;
    // The first code unit is the byte-order signature.
    for (int i = 1; i < count; ++i) {
        // The low byte comes first: bytes 0x41, 0x04 give 0x0441.
        wchar_t c = wchar_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (c == L';') {
            inText = true;
        } else if (c == L'\n') {
            m_texts[key] = text;
            key.clear();
            text.clear();
            // A carriage return is below 32 and matches no branch, so CR LF line ends work too.
            inText = false;
        } else if (c >= 32) {
            if (c == L'|')
                c = L'\n';
            if (inText)
                text += c;
            else
                key += char(c & 0xFF);
        }
    }
    return true;
}

const wchar_t* Localisation::GetLocalisedText(const char* key)
{
    if (!key || !*key)
        return nullptr;
    auto found = m_texts.find(key);
    if (found != m_texts.end())
        return found->second.c_str();
    // The next failed lookup overwrites this buffer, so the pointer returned for a missing key
    // holds its text only until then.
    std::wstring& miss = MissBuffer();
    miss.clear();
    for (const char* c = key; *c; ++c)
        miss += wchar_t(static_cast<unsigned char>(*c));
    return miss.c_str();
}

bool Localisation::HasLocalisedText(const char* key) const
{
    return key && *key && m_texts.count(key) != 0;
}

void Localisation::SetLocalisedText(const char* key, const wchar_t* text)
{
    if (!key || !*key || !text) {
        Out_log("localisation error");
        return;
    }
    auto found = m_texts.find(key);
    if (found == m_texts.end()) {
        Out_log("can't find localisation:%s", key);
        return;
    }
    // This may move the characters, so pointers returned earlier for this key become invalid.
    found->second = text;
}
