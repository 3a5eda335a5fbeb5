#pragma once
// The one way a text becomes a TinyXML document. TinyXML parses nested
// elements recursively and trusts the text to end where a character it is
// reading says it does; so the text is copied with zero bytes after it,
// scanned first the way TinyXML tokenises it (quotes, comments, CDATA,
// declarations, entities, UTF-8 sequences) and refused when it nests
// deeper, holds more elements, or gives one element more attributes than
// the bounds below.

#include <cstddef>

class TiXmlDocument;

struct XmlTextShape {
    static constexpr int kMaxDepth = 513;          // element levels, the root being the first
    static constexpr long kMaxElements = 1L << 20;
    static constexpr int kMaxAttributes = 4096;   // on one element

    int depth = 0;       // deepest element level TinyXML reaches
    long elements = 0;   // elements TinyXML creates
    bool withinBounds = true;
};

// What parsing the text (up to size bytes or its first zero byte) makes; the
// scan stops early once a bound is passed.
XmlTextShape ScanXmlText(const char* text, std::size_t size);

// Parses the text into document after the scan; false (with a log line
// naming the source) when the text passes a bound, false also when TinyXML
// reports an error (the elements it read before the error stay in document).
bool ParseXmlText(TiXmlDocument& document, const char* text, std::size_t size, const char* source);
