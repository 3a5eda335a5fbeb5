#pragma once
// Runs one decoder on fuzz input: the bytes go to a temporary file that is
// opened through the file functions, as the decoders read content.

#include "engine/render/ImageDecoder.h"
#include "engine/resources/File.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

template <typename Decode>
void FuzzDecodeFile(const std::uint8_t* data, std::size_t size, const char* extension, Decode decode)
{
    const std::string path = "/tmp/qh_fuzz_" + std::to_string(getpid()) + extension;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    if (FileHandle file = FileOpen(path.c_str(), "rb")) {
        decode(file);
        FileClose(file);
    }
    std::remove(path.c_str());
}
