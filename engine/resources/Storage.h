#pragma once
// The read-only data archive: a Huffman-coded directory followed by entries
// that are stored as they are or Huffman-packed with the same code tree.
// It is a standalone file ("qh.dat") or bytes appended to the executable
// behind an 8-byte tag. Only the file functions (File.h) use it; all but
// FindEntry between ArchiveLock and ArchiveUnlock.

#include "engine/resources/HuffmanDecoder.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace file {

// The 8-byte tag in front of an archive, put together at run time so that
// no program holds it as one piece before its appended data.
std::string ArchiveTag();

struct ArchiveFileEntry {
    std::string name;    // last path component
    long offset = 0;     // absolute position in the archive file
    std::uint32_t size = 0; // stored: bytes; packed: bits of code
    bool packed = false;
    bool loose = false;  // a loose file of the same path was there at start
};

struct ArchiveDirectory {
    std::string name;
    std::vector<ArchiveFileEntry> files;
    std::vector<ArchiveDirectory> dirs;
};

// One open entry. The handle of an archive entry is the slot's address.
struct ArchiveEntrySlot {
    long position = 0;      // bytes from the entry's start
    long offset = 0;        // absolute start in the archive file
    long size = 0;          // bytes (decoded length for a packed entry)
    bool packed = false;
    bool inUse = false;     // an open entry of size 0 keeps its slot
    DecodedBytes data; // packed entries: the decoded bytes
};

// Hashes a path held as a string or a view, so that a lookup builds no string.
struct PathHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
};

class Storage {
public:
    static constexpr int kSlotCount = 256;
    static constexpr std::size_t kMaxPath = 511;

    Storage();
    virtual ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // Opens a standalone archive and reads its header at position 0.
    bool OpenFile(const char* path);
    // Reads tag, count, code tree and entry records at base. The stream
    // becomes the storage's archive file when the header is sound; a damaged
    // header is refused with a log line (the stream is then not taken).
    bool ReadHeader(std::FILE* stream, long base);

    // The entry of a path (letters A-Z lowered, '\\' read as '/'), or null.
    // The index does not change once the header is read, so this needs no
    // lock.
    const ArchiveFileEntry* FindEntry(const char* path) const;
    // Marks the entries that a loose file below `folder` shadows, matching
    // names whatever their case; called once, after the header is read.
    void IndexLooseFiles(const std::string& folder);

    // Takes the first free slot for the entry (of a path, or as found);
    // a packed entry is decoded whole into its slot. Null when the entry is
    // missing, no slot is free or the entry cannot be read.
    ArchiveEntrySlot* OpenEntry(const char* path);
    ArchiveEntrySlot* OpenEntry(const ArchiveFileEntry& entry);
    // True when handle is an open slot; makes it the current slot.
    bool IsOpenEntry(const void* handle);
    // These act on the current slot (IsOpenEntry just before).
    std::size_t Read(void* buffer, std::size_t size, std::size_t count);
    int Seek(long offset, int origin);
    long Tell() const;
    bool IsEof() const;
    int CloseEntry(const void* handle);

    // The directory tree as read from the header (for listing tools).
    const ArchiveDirectory& GetRoot() const { return m_root; }

    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

    // Decodes `bits` bits of code from `bytes` with the tree; false when the
    // code runs past the given bytes.
    bool DecodeBits(const std::uint8_t* bytes, std::size_t byteCount, std::uint64_t bits,
                    DecodedBytes& out) const;

private:
    bool ReadTree(std::FILE* stream, int node, int depth, int& leaves);
    void AddFile(const std::string& path, const ArchiveFileEntry& entry);
    void IndexLooseFiles(const ArchiveDirectory& dir, const std::string& prefix, const std::string& folder);

    ArchiveDirectory m_root;
    std::vector<ArchiveFileEntry> m_entries; // in file order
    // Full path ('/' between the parts) -> index into m_entries; the first
    // entry of a path.
    std::unordered_map<std::string, std::size_t, PathHash, std::equal_to<>> m_index;
    std::vector<HuffmanNode> m_tree; // node 0 is the root
    HuffmanDecoder m_decoder;        // over m_tree
    std::array<ArchiveEntrySlot, kSlotCount> m_slots;
    ArchiveEntrySlot* m_current = nullptr;
    std::FILE* m_file = nullptr; // stored entries are read with positioned reads
    // The archive file in memory, where packed entries are decoded from;
    // null when it could not be mapped (their code is then read).
    const std::uint8_t* m_mapped = nullptr;
    long m_fileSize = 0;
    std::recursive_mutex m_lock;
};

} // namespace file

// The one archive, or null.
file::Storage* GetArchive();
// Looks for an archive appended to the running executable.
bool OpenArchiveInExecutable();
// The same scan over any file: the archive starts at the first tag.
bool OpenArchiveAppended(const char* path);
// Opens a standalone archive such as "qh.dat".
bool OpenArchive(const char* path);
void CloseArchive();
// Enter / leave the archive lock; nothing when no archive is open.
void ArchiveLock();
void ArchiveUnlock();
