// Any bytes through the guarded XML entry. The scan must foresee what
// TinyXML builds: when the text is within the bounds, the parsed tree has
// exactly the depth and the element count the scan gave, so a scan that
// misreads the text stops this target instead of the game's stack.

#include "engine/resources/XmlText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include <tinyxml.h>

namespace {

XmlTextShape Measure(const TiXmlNode& top)
{
    XmlTextShape shape;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            if (!child->ToElement())
                continue;
            ++shape.elements;
            if (level + 1 > shape.depth)
                shape.depth = level + 1;
            pending.emplace_back(child, level + 1);
        }
    }
    return shape;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const XmlTextShape scanned = ScanXmlText(text, size);
    TiXmlDocument document;
    const bool parsed = ParseXmlText(document, text, size, "fuzz");
    if (!scanned.withinBounds) {
        if (parsed || document.FirstChild())
            std::abort();
        return 0;
    }
    const XmlTextShape built = Measure(document);
    if (built.depth != scanned.depth || built.elements != scanned.elements) {
        std::fprintf(stderr, "scan %d/%ld, tree %d/%ld\n", scanned.depth, scanned.elements, built.depth, built.elements);
        std::abort();
    }
    return 0;
}
