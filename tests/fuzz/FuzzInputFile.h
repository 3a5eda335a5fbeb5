#pragma once
// For fuzz targets whose reader takes a file name: the input written to a
// file of this process in the temporary folder.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

// The path of the file now holding the bytes; name tells targets apart and
// may carry the extension the reader looks at.
inline std::string WriteFuzzInput(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qh_fuzz_" + std::to_string(getpid()) + "_" + name)).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
