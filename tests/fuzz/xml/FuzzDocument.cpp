// Any bytes as a document file read through every element loader the game
// registers, without a context object, the way a damaged or misplaced
// document reaches them. Built twice: as XML text and as a binary document.
// The singletons stay between inputs: the loader registry is one of them.

#include "engine/resources/BinaryDocument.h"
#include "engine/resources/XmlDocument.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace fs = std::filesystem;
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("qh_fuzz_document_" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    const std::string path = (folder / (QH_FUZZ_BINARY ? "fuzz.xmlb" : "fuzz.xml")).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        std::unique_ptr<IDocumentLoad> reader(QH_FUZZ_BINARY ? CreateBinDocumentLoad(nullptr) : CreateXMLDocumentLoad(nullptr));
        reader->Load(path.c_str());
    }
    return 0;
}
