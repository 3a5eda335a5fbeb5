/*
 * Reads and writes whole files through C stdio in binary mode, so line ends are never translated
 * and tests can compare exact bytes.
 */
#include "tests/support/FileBytes.h"

#include <cstdio>

namespace test_support {

Bytes ReadFileBytes(const std::string& path)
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

bool WriteFileText(const std::string& path, std::string_view text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Empty text skips fwrite and still succeeds, as fopen has already truncated the file.
    const bool written = text.empty() || std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose runs even after a short write, and its final flush can fail too.
    return std::fclose(f) == 0 && written;
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    return WriteFileText(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace test_support
