// Reads fuzz input as a tagged file, taking the value kinds in the order the
// input's own bytes pick, until the error flag stops the reads.

#include "engine/resources/Saver.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = "/tmp/qh_fuzz_saver_" + std::to_string(getpid());
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Saver saver;
    if (saver.OpenRead(path)) {
        for (std::size_t i = 0; i < size && !saver.HasError(); ++i) {
            std::unique_ptr<char[]> blob;
            int length, n;
            unsigned u;
            std::string text;
            bool b;
            float x;
            char c;
            switch (data[i] % 7) {
            case 0: saver.ReadUInt(u); break;
            case 1: saver.ReadInt(n); break;
            case 2: saver.ReadString(text); break;
            case 3: saver.ReadBool(b); break;
            case 4: saver.ReadFloat(x); break;
            case 5: saver.ReadChar(c); break;
            default: saver.ReadBlob(blob, length); break;
            }
        }
    }
    saver.Close();
    std::remove(path.c_str());
    return 0;
}
