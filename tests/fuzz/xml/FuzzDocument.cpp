// Any bytes as a document file read through every element loader the game
// registers, without a context object, the way a damaged or misplaced
// document reaches them. Built twice: as XML text and as a binary document.
// The singletons stay between inputs: the loader registry is one of them.

#include "engine/resources/BinaryDocument.h"
#include "engine/resources/XmlDocument.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(QH_FUZZ_BINARY ? "document.xmlb" : "document.xml", data, size);
    {
        std::unique_ptr<IDocumentLoad> reader(QH_FUZZ_BINARY ? CreateBinDocumentLoad(nullptr) : CreateXMLDocumentLoad(nullptr));
        reader->Load(path.c_str());
    }
    std::remove(path.c_str());
    return 0;
}
