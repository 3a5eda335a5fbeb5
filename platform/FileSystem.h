#pragma once
// Loose-file access as the game's data expects it: paths may use '\' or '/',
// and names are found whatever their letter case.

#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Turns every '\' into '/'.
std::string NormalizeSeparators(const std::string& path);

// Finds an existing file or folder for a path whose letter case may differ
// from the one on disk. Answers the path as it is on disk, or an empty
// string when nothing matches. An exact match is always preferred.
std::string ResolvePathCase(const std::string& path);

// fopen with separator and case resolution. For modes that create a file
// ("w", "a"), the folder part is resolved and the file name kept.
std::FILE* OpenFile(const char* path, const char* mode);

bool FileExists(const std::string& path);

// The names in a folder ("." and ".." left out); empty when it cannot be
// read.
std::vector<std::string> FolderEntries(const std::string& path);

// Reads up to size bytes at offset of an open file without moving its
// position (safe beside other such reads from other threads); answers the
// bytes read.
std::size_t ReadAt(std::FILE* file, long offset, void* buffer, std::size_t size);

// The first size bytes of an open file mapped read-only into memory, or
// null when they cannot be mapped; UnmapFile gives the mapping back. The
// file must not shrink while it is mapped.
const unsigned char* MapFile(std::FILE* file, std::size_t size);
void UnmapFile(const unsigned char* data, std::size_t size);

} // namespace platform
