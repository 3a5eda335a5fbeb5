// Any bytes as a font file ("Font" and its "Letter" elements), read into a
// font without a renderer the way the font list reads each font's file,
// then every glyph asked for.

#include "engine/render/Font.h"
#include "engine/resources/XmlDocument.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput("font.xml", data, size);
    {
        gfxFont font(nullptr);
        std::unique_ptr<IDocumentLoad> reader(CreateXMLDocumentLoad(nullptr));
        reader->SetContext(&font);
        reader->Load(path.c_str());
        volatile unsigned sum = unsigned(font.GetLineHeight());
        for (unsigned code = 0; code < 0x10000; code += 7)
            if (const GlyphInfo* glyph = font.GetGlyph(std::uint16_t(code)))
                sum = sum + unsigned(glyph->Advance());
    }
    std::remove(path.c_str());
    return 0;
}
