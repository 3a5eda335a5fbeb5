#pragma once
// Whole files as bytes or text, for tests that write their input files and
// check what was written byte for byte.

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

using Bytes = std::vector<unsigned char>;

// The file's bytes; empty when it cannot be read.
Bytes ReadFileBytes(const std::string& path);
// Writes the bytes (or the text) as the whole file; false when it cannot be
// written.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);
bool WriteFileText(const std::string& path, std::string_view text);

} // namespace test_support
