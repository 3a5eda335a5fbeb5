// Any bytes as a font file ("Font" and its "Letter" elements), read into a
// font without a renderer the way the font list reads each font's file,
// then every glyph asked for.

#include "engine/render/Font.h"
#include "engine/resources/XmlDocument.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("qh_fuzz_font_" + std::to_string(getpid()) + ".xml")).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        gfxFont font(nullptr);
        std::unique_ptr<IDocumentLoad> reader(CreateXMLDocumentLoad(nullptr));
        reader->SetContext(&font);
        reader->Load(path.c_str());
        volatile int sum = font.GetLineHeight();
        for (unsigned code = 0; code < 0x10000; code += 7)
            if (const GlyphInfo* glyph = font.GetGlyph(std::uint16_t(code)))
                sum = sum + glyph->Advance();
    }
    std::remove(path.c_str());
    return 0;
}
