#pragma once
// Whole files as bytes, for tests that check what was written byte for byte.

#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

using Bytes = std::vector<unsigned char>;

// The file's bytes; empty when it cannot be read.
inline Bytes ReadFileBytes(const std::string& path)
{
    Bytes bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

// Writes the bytes as the whole file; false when it cannot be written.
inline bool WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    return std::fclose(f) == 0;
}

} // namespace test_support
