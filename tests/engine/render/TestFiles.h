#pragma once
// Small helpers of the decoder tests: files made in the test folder, decoded
// through the file functions.

#include "engine/render/ImageDecoder.h"
#include "engine/resources/File.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using test_support::Bytes;

inline void WriteBytes(const std::string& path, const Bytes& bytes) { test_support::WriteFileBytes(path, bytes); }
inline Bytes ReadBytes(const std::string& path) { return test_support::ReadFileBytes(path); }

inline void PutLe16(Bytes& b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

inline void PutBe16(Bytes& b, unsigned v)
{
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}

inline void PutBe32(Bytes& b, std::uint32_t v)
{
    PutBe16(b, v >> 16);
    PutBe16(b, v & 0xFFFF);
}

// A file name of the running test's own, since the tests of one folder run
// side by side in the same working folder.
inline std::string TestFileName(const std::string& name)
{
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name;
}

// An uncompressed 32-bit top-down TGA; pixel (x, y) is 0xFF000000 | y << 8 | x.
inline void WriteTga(const char* path, int width, int height)
{
    std::vector<unsigned char> b(18, 0);
    b[2] = 2;
    b[12] = static_cast<unsigned char>(width), b[13] = static_cast<unsigned char>(width >> 8);
    b[14] = static_cast<unsigned char>(height), b[15] = static_cast<unsigned char>(height >> 8);
    b[16] = 32;
    b[17] = 0x28;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned c = 0xFF000000u | unsigned(y & 0xFF) << 8 | unsigned(x & 0xFF);
            for (int k = 0; k < 4; ++k)
                b.push_back(static_cast<unsigned char>(c >> (8 * k)));
        }
    ASSERT_TRUE(test_support::WriteFileBytes(path, b));
}

// Runs `decode` on the bytes written to the test's own file `name`.
template <typename Decode>
DecodedImage DecodeBytes(const std::string& name, const Bytes& bytes, Decode decode)
{
    const std::string path = TestFileName(name);
    WriteBytes(path, bytes);
    FileHandle file = FileOpen(path.c_str(), "rb");
    if (!file)
        return {};
    DecodedImage image = decode(file);
    FileClose(file);
    return image;
}

inline std::vector<std::uint32_t> Pixels(const DecodedImage& image)
{
    if (!image.IsValid())
        return {};
    return std::vector<std::uint32_t>(image.pixels.get(), image.pixels.get() + std::size_t(image.width) * image.height);
}
