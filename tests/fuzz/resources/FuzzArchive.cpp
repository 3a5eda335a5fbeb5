// Any bytes as an archive: the header is read, and every entry it lists is
// opened and read through the file functions.

#include "engine/resources/File.h"
#include "engine/resources/Storage.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void ReadAll(const file::ArchiveDirectory& dir, const std::string& prefix)
{
    for (const file::ArchiveFileEntry& entry : dir.files) {
        std::string path = prefix + entry.name;
        FileHandle f = FileOpen(path.c_str(), "rb");
        if (!f)
            continue;
        char buffer[256];
        while (FileRead(buffer, 1, sizeof buffer, f) > 0) {
        }
        FileSeek(f, -1, 2);
        FileTell(f);
        FileClose(f);
    }
    for (const file::ArchiveDirectory& sub : dir.dirs)
        ReadAll(sub, prefix + sub.name + "/");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // In the temporary folder, so that a run stopped midway leaves nothing
    // in the folder it was started from.
    const std::string path = WriteFuzzInput("archive.dat", data, size);
    if (OpenArchiveAppended(path.c_str()))
        ReadAll(GetArchive()->GetRoot(), "");
    CloseArchive();
    std::remove(path.c_str());
    return 0;
}
