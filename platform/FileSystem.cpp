/*
 * Opens and reads loose files whose names may differ from those on disk in slashes and letter
 * case. OpenFile tries the path with its slashes turned first and calls ResolvePathCase only if
 * that fails, since the resolving walk may have to read whole folders. ReadAt and MapFile work on
 * the descriptor of a file that is already open and bypass its stdio buffer.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <unistd.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

std::string NormalizeSeparators(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

namespace {

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Looks for an entry of `dir` whose name equals `name` ignoring case.
std::string FindEntryIgnoringCase(const std::string& dir, const std::string& name)
{
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            // Copied out, because the entry's memory ends with closedir. If several names differ
            // only in case, the first one the folder lists wins.
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

} // namespace

std::string ResolvePathCase(const std::string& rawPath)
{
    std::string path = NormalizeSeparators(rawPath);
    if (path.empty())
        return {};
    if (Exists(path))
        return path;

    // Walk the path component by component, fixing the case of each.
    std::string resolved;
    std::size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    // For Data/Pic.png with data/pic.png on disk, Data is not found and becomes data, a slash is
    // added, and Pic.png is then looked up inside data/. After the last part pos is size + 1,
    // which ends the loop and leaves off the slash.
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        std::string candidate = resolved + part;
        if (part != ".." && !Exists(candidate)) {
            std::string dir = resolved.empty() ? "." : resolved;
            std::string entry = FindEntryIgnoringCase(dir, part);
            if (entry.empty())
                return {};
            candidate = resolved + entry;
        }
        resolved = candidate;
        if (pos <= path.size())
            resolved += '/';
    }
    return resolved;
}

bool FileExists(const std::string& path) { return !ResolvePathCase(path).empty(); }

std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    DIR* d = opendir(path.empty() ? "." : path.c_str());
    if (!d)
        return names;
    while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    closedir(d);
    return names;
}

std::size_t ReadAt(std::FILE* file, long offset, void* buffer, std::size_t size)
{
    if (!file || offset < 0)
        return 0;
    const int fd = fileno(file);
    std::size_t done = 0;
    // pread may deliver less than asked, so it is repeated. With 100 bytes wanted and 60 left in
    // the file, done becomes 60, the next call returns 0 and the answer is 60.
    while (done < size) {
        ssize_t got = pread(fd, static_cast<char*>(buffer) + done, size - done, off_t(offset) + off_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

const unsigned char* MapFile(std::FILE* file, std::size_t size)
{
    if (!file || size == 0)
        return nullptr;
    // Closing the file does not end the mapping; it lasts until UnmapFile, which needs the same
    // size.
    void* at = mmap(nullptr, size, PROT_READ, MAP_SHARED, fileno(file), 0);
    return at == MAP_FAILED ? nullptr : static_cast<const unsigned char*>(at);
}

void UnmapFile(const unsigned char* data, std::size_t size)
{
    if (data)
        munmap(const_cast<unsigned char*>(data), size);
}

std::FILE* OpenFile(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    std::string normal = NormalizeSeparators(path);
    if (std::FILE* f = std::fopen(normal.c_str(), mode))
        return f;
    std::string onDisk = ResolvePathCase(normal);
    if (onDisk.empty() && mode[0] != 'r') {
        // A new file: resolve the folder, keep the name as given.
        std::size_t slash = normal.rfind('/');
        if (slash != std::string::npos) {
            std::string dir = ResolvePathCase(normal.substr(0, slash));
            // Save/new.dat with a folder save on disk becomes save plus /new.dat, as the substring
            // keeps its slash.
            if (!dir.empty())
                onDisk = dir + normal.substr(slash);
        }
    }
    // The same path has failed already, so a second try would gain nothing.
    if (onDisk.empty() || onDisk == normal)
        return nullptr;
    return std::fopen(onDisk.c_str(), mode);
}

} // namespace platform
