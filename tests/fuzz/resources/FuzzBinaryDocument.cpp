// Any bytes as a binary document, walked with a loader that asks every getter.

#include "engine/resources/BinaryDocument.h"

#include <cstdint>
#include <string>

namespace {

class AskEverything : public ILoadable {
public:
    static ILoadable* Create() { return new AskEverything; }
    // What the getters return or store is ignored; the point is only that they run on damaged
    // elements.
    void Load(ILoadable*, IElementLoad& e) override
    {
        bool b;
        float f;
        int i;
        const char* s;
        e.GetBlend();
        e.GetFlags();
        e.GetColor();
        e.GetType();
        e.GetAlign();
        e.GetPoint();
        e.GetParticleMode(15);
        e.GetHex("first");
        // Each name is asked for as all four kinds, so a value is also read as a kind it was not
        // stored as.
        for (const char* name : {"name", "x", "loop", "text"}) {
            e.GetBool(name, b);
            e.GetFloat(name, f);
            e.GetInt(name, i);
            e.GetString(name, s);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initialiser runs once per process, so later inputs reuse the registrations made on
    // the first.
    static bool registered = (RegisterLoader("A", &AskEverything::Create), RegisterLoader("", &AskEverything::Create), true);
    (void)registered;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    BinDocumentLoad document(nullptr);
    document.LoadBuffer(bytes.data(), bytes.size());
    return 0;
}
