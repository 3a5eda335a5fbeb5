/*
 * Gives loose files and archive entries one set of stdio-like calls. FileOpen decides where a path
 * is served from and records it in the handle; the other calls follow that record. Each of them
 * holds an ArchiveScope while it works, because the archive keeps one current entry that EntryOf
 * selects and the following read or seek uses. Every handle must go to FileClose, which also frees
 * it.
 */
#include "engine/resources/File.h"

#include "engine/core/IApplication.h"
#include "engine/resources/Storage.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

#include <cstdio>
#include <cstring>

// A loose file or an open archive entry.
struct FileStream {
    // FileOpen sets just one of the two pointers, and the later calls choose their path by it.
    std::FILE* disk = nullptr;
    file::ArchiveEntrySlot* entry = nullptr;
};

namespace {

constexpr std::size_t kMaxPath = 511;

// Puts the language code in place of the first "%%"; the path keeps its
// length (a shorter code ends it there).
void SubstituteLanguage(char* path)
{
    char* at = std::strstr(path, "%%");
    if (!at)
        return;
    const IApplication* app = IApplication::GetInstance();
    const char* language = app ? app->GetLanguage() : "EN";
    at[0] = language[0];
    // An empty code ends the path here, and its second character is then not read.
    at[1] = language[0] ? language[1] : '\0';
}

// Holds the archive lock for one file call. The archive is taken once, so
// the lock that was entered is the one that is left.
class ArchiveScope {
public:
    ArchiveScope() : m_archive(GetArchive())
    {
        if (m_archive)
            m_archive->Lock();
    }
    ~ArchiveScope()
    {
        if (m_archive)
            m_archive->Unlock();
    }
    ArchiveScope(const ArchiveScope&) = delete;
    ArchiveScope& operator=(const ArchiveScope&) = delete;

    // The archive when file is one of its open entries (made current).
    file::Storage* EntryOf(FileHandle file) const
    {
        // Selecting the entry and using it must happen under the same lock, or another thread
        // could make a different entry current in between. An entry the archive no longer has open
        // gives null.
        return m_archive && file->entry && m_archive->IsOpenEntry(file->entry) ? m_archive : nullptr;
    }

private:
    file::Storage* m_archive;
};

} // namespace

FileHandle FileOpen(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    // Looks at no more than 512 characters; a path over 511 is refused, not cut short.
    std::size_t length = strnlen(path, kMaxPath + 1);
    if (length > kMaxPath)
        return nullptr;
    char resolved[kMaxPath + 1];
    std::memcpy(resolved, path, length);
    resolved[length] = '\0';
    SubstituteLanguage(resolved);

    // An archive entry that no loose file shadowed when the archive was
    // opened is served without looking at the disk.
    file::Storage* archive = GetArchive();
    const file::ArchiveFileEntry* entry = archive ? archive->FindEntry(resolved) : nullptr;
    // "r" and "rb" count as reading; "r+" and "w" do not, and try the disk even when the archive
    // has the path.
    const bool reading = mode[0] == 'r' && !std::strchr(mode, '+');
    if (!entry || entry->loose || !reading) {
        if (std::FILE* disk = platform::OpenFile(resolved, mode))
            return new FileStream{disk, nullptr};
        if (!entry)
            return nullptr;
    }
    ArchiveScope scope;
    // The archive is asked for again under the lock, since the entry belongs to the one found
    // earlier and is of no use if that has been replaced.
    file::ArchiveEntrySlot* slot = GetArchive() == archive ? archive->OpenEntry(*entry) : nullptr;
    return slot ? new FileStream{nullptr, slot} : nullptr;
}

std::size_t FileRead(void* buffer, std::size_t size, std::size_t count, FileHandle file)
{
    if (!file)
        return 0;
    ArchiveScope scope;
    if (file::Storage* archive = scope.EntryOf(file))
        return archive->Read(buffer, size, count);
    return file->disk ? std::fread(buffer, size, count, file->disk) : 0;
}

int FileSeek(FileHandle file, long offset, int origin)
{
    if (!file)
        return -1;
    ArchiveScope scope;
    if (file::Storage* archive = scope.EntryOf(file))
        return archive->Seek(offset, origin);
    return file->disk ? std::fseek(file->disk, offset, origin) : -1;
}

long FileTell(FileHandle file)
{
    if (!file)
        return -1;
    ArchiveScope scope;
    if (file::Storage* archive = scope.EntryOf(file))
        return archive->Tell();
    return file->disk ? std::ftell(file->disk) : -1;
}

int FileEof(FileHandle file)
{
    if (!file)
        return 1;
    // A null handle counts as at its end, so a loop that reads until the end stops.
    ArchiveScope scope;
    if (file::Storage* archive = scope.EntryOf(file))
        return archive->IsEof() ? 1 : 0;
    return file->disk ? std::feof(file->disk) : 1;
}

int FileError(FileHandle file)
{
    if (!file)
        return 1;
    ArchiveScope scope;
    if (scope.EntryOf(file))
        return 0;
    return file->disk ? std::ferror(file->disk) : 1;
}

int FileClose(FileHandle file)
{
    if (!file)
        return -1;
    int result = -1;
    {
        // The inner block leaves the lock before the handle is deleted. The handle is gone
        // whatever the result, so it must not be closed again after a failure.
        ArchiveScope scope;
        if (file::Storage* archive = scope.EntryOf(file))
            result = archive->CloseEntry(file->entry);
        else if (file->disk)
            result = std::fclose(file->disk);
    }
    delete file;
    return result;
}

std::string GetSaveDirectory(const char* name)
{
    std::string docs = platform::DocumentsDir();
    // Without a documents folder nothing is created and the relative name is returned.
    if (docs.empty())
        return "Data";
    std::string path = docs + "/Tallowbrook";
    platform::CreateFolder(path);
    path += "/";
    path += name ? name : "";
    platform::CreateFolder(path);
    return path;
}

TextFileBuffer::TextFileBuffer(const char* path)
{
    FileHandle file = FileOpen(path, "rb");
    if (!file)
        return;
    long size = -1;
    if (FileSeek(file, 0, 2) == 0)
        size = FileTell(file);
    // The limit is the largest int less 2, so the size with its two added bytes still fits an int.
    // A failure here or below leaves m_data null, which IsValid reports.
    if (size < 0 || size > 0x7ffffffd || FileSeek(file, 0, 0) != 0) {
        FileClose(file);
        return;
    }
    char* data = new char[std::size_t(size) + 2];
    // With an item size of 1 the result counts bytes, so a short read shows up in the comparison
    // below.
    std::size_t got = FileRead(data, 1, std::size_t(size), file);
    FileClose(file);
    if (got != std::size_t(size)) {
        delete[] data;
        return;
    }
    // An empty file is still valid: its size is 0 and its data is "\n" and the NUL.
    data[size] = '\n';
    data[size + 1] = '\0';
    m_data = data;
    m_size = int(size);
}

TextFileBuffer::~TextFileBuffer() { delete[] m_data; }
