/*
 * Reads files out of one archive, which is either a file of its own or appended to another file
 * such as the executable. ReadHeader reads a Huffman code tree and then the entry records, whose
 * names are coded with that tree, and AddFile puts each entry into a directory tree and a path
 * index. OpenEntry claims a slot and decodes a packed entry whole, while a plain entry is read
 * from the archive on demand. Read, Seek, Tell and IsEof act on the current slot, which OpenEntry
 * or IsOpenEntry selects beforehand. The functions at the end manage the one global archive.
 */
#include "engine/resources/Storage.h"

#include "engine/core/Log.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

#include <cstring>
#include <string_view>

namespace file {

namespace {

// A code for 256 byte values needs no leaf deeper than 255, so this bound only ends the recursion
// on a damaged tree.
constexpr int kMaxTreeDepth = 256;
constexpr std::size_t kScanChunk = 64 * 1024;

bool ReadInt32(std::FILE* stream, std::int32_t& value)
{
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, stream) != 4)
        return false;
    value = std::int32_t(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                         std::uint32_t(b[3]) << 24);
    return true;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

} // namespace

std::string ArchiveTag()
{
    // Each letter is kept one code too high and lowered here.
    static const char shifted[] = "QBDLGJMF";
    // The tag is put together at run time, and volatile keeps the compiler from doing it earlier.
    // A plain copy inside the program would be met by OpenArchiveAppended when it scans the
    // executable, ahead of the archive behind it.
    volatile int lower = 1;
    std::string tag(8, '\0');
    for (int i = 0; i < 8; ++i)
        tag[std::size_t(i)] = char(shifted[i] - lower);
    return tag;
}

Storage::Storage() { m_root.name = "root"; }

Storage::~Storage()
{
    // The mapping is a view of the archive file, so it goes before the file is closed.
    platform::UnmapFile(m_mapped, std::size_t(m_fileSize));
    if (m_file)
        std::fclose(m_file);
}

bool Storage::OpenFile(const char* path)
{
    std::FILE* stream = path ? std::fopen(path, "rb") : nullptr;
    if (!stream)
        return false;
    // The stream belongs to the Storage only once ReadHeader succeeds; until then it is closed
    // here.
    if (!ReadHeader(stream, 0)) {
        std::fclose(stream);
        Out_log("Archive damaged or cut short, not used:%s", path);
        return false;
    }
    return true;
}

// Reads the tree in pre-order: a flag byte, then a leaf's symbol or the left and the right
// subtree. The bytes 3, 0, 65, 0, 66 give a root with the leaves 65 and 66, and leaves ends at 2.
// Nodes are passed by index because m_tree grows during the recursion, which would leave a
// reference dangling.
bool Storage::ReadTree(std::FILE* stream, int node, int depth, int& leaves)
{
    if (depth > kMaxTreeDepth)
        return false;
    int flag = std::fgetc(stream);
    if (flag == EOF)
        return false;
    if (flag == 0) {
        int symbol = std::fgetc(stream);
        if (symbol == EOF)
            return false;
        m_tree[std::size_t(node)].symbol = std::uint8_t(symbol);
        ++leaves;
        return true;
    }
    if ((flag & 3) == 0) { // a leaf of symbol 0 without a symbol byte
        ++leaves;
        return true;
    }
    if ((flag & 3) != 3)
        return false; // an inner node needs both children
    int left = int(m_tree.size());
    m_tree.emplace_back();
    m_tree[std::size_t(node)].left = left;
    if (!ReadTree(stream, left, depth + 1, leaves))
        return false;
    int right = int(m_tree.size());
    m_tree.emplace_back();
    m_tree[std::size_t(node)].right = right;
    return ReadTree(stream, right, depth + 1, leaves);
}

bool Storage::DecodeBits(const std::uint8_t* bytes, std::size_t byteCount, std::uint64_t bits,
                         DecodedBytes& out) const
{
    return m_decoder.Decode(bytes, byteCount, bits, out);
}

// Expects at base the tag, the entry count, the code tree, one reserved word and then the records.
// Each record is a name length in bits, the coded name, a packed flag, an offset and a size. On
// failure the stream stays with the caller, who has to close it.
bool Storage::ReadHeader(std::FILE* stream, long base)
{
    if (!stream || std::fseek(stream, 0, SEEK_END) != 0)
        return false;
    long fileSize = std::ftell(stream);
    if (fileSize < 0 || base < 0 || std::fseek(stream, base, SEEK_SET) != 0)
        return false;

    char tag[9] = {};
    std::int32_t count = 0;
    if (std::fread(tag, 1, 8, stream) != 8 || !ReadInt32(stream, count)) {
        Out_log("Archive: header cut short");
        return false;
    }
    std::printf("mw:%s\n", tag);
    std::printf("num files: %i\n", count);

    m_tree.assign(1, HuffmanNode{});
    int leaves = 0;
    // A tree of a single leaf would give its symbol a code of zero bits, so at least two leaves
    // are needed.
    if (!ReadTree(stream, 0, 0, leaves) || leaves < 2) {
        Out_log("Archive: bad code tree");
        return false;
    }
    m_decoder.Build(m_tree);
    std::int32_t reserved = 0;
    // The 4 steps over the reserved word, which is read just below.
    long records = std::ftell(stream) + 4;
    // Every record takes at least 16 bytes.
    if (!ReadInt32(stream, reserved) || count < 0 || (fileSize - records) / 16 < count) {
        Out_log("Archive: bad entry count %i", count);
        return false;
    }

    std::vector<std::uint8_t> coded;
    DecodedBytes name;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t bits = 0, packed = 0, offset = 0, size = 0;
        // The length counts bits and is rounded up to whole bytes, so 13 bits take 2 bytes. The
        // sum is made in long long because adding 7 to a large int could overflow. Checking it
        // against the rest of the file keeps a damaged length from causing a huge allocation.
        if (!ReadInt32(stream, bits) || bits < 0 || (bits + 7LL) / 8 > fileSize - std::ftell(stream)) {
            Out_log("Archive: bad name of entry %i", i);
            return false;
        }
        coded.resize((std::size_t(bits) + 7) / 8);
        if (std::fread(coded.data(), 1, coded.size(), stream) != coded.size() ||
            !DecodeBits(coded.data(), coded.size(), std::uint64_t(bits), name) ||
            !ReadInt32(stream, packed) || !ReadInt32(stream, offset) || !ReadInt32(stream, size)) {
            Out_log("Archive: entry %i cut short", i);
            return false;
        }
        // Offsets count from the archive's tag, not from the start of the file, so an appended
        // archive works wherever it begins.
        long start = base + long(offset);
        // The size of a packed entry is in bits and that of a plain one in bytes: a size of 13
        // takes 2 bytes packed and 13 bytes plain.
        long length = packed ? (long(size) + 7) / 8 : long(size);
        if (offset < 0 || size < 0 || start > fileSize || length > fileSize - start) {
            Out_log("Archive: entry %i lies outside the file", i);
            return false;
        }
        ArchiveFileEntry entry;
        entry.offset = start;
        entry.size = std::uint32_t(size);
        entry.packed = packed != 0;
        AddFile(std::string(name.begin(), name.end()), entry);
    }
    // Set only after each record has passed, since OpenEntry takes m_file as the sign of a usable
    // archive. Without a mapping the entries are read through the stream instead.
    m_file = stream;
    m_fileSize = fileSize;
    m_mapped = platform::MapFile(stream, std::size_t(fileSize));
    return true;
}

// Splits the path at either kind of slash and creates the directories it lacks. For "a\b.txt" the
// file b.txt goes into the directory a, and the index key becomes "a/b.txt".
void Storage::AddFile(const std::string& path, const ArchiveFileEntry& entry)
{
    ArchiveDirectory* dir = &m_root;
    std::string part;
    for (char c : path) {
        if (!IsSeparator(c)) {
            part += c;
            continue;
        }
        ArchiveDirectory* next = nullptr;
        for (ArchiveDirectory& sub : dir->dirs)
            if (sub.name == part) {
                next = &sub;
                break;
            }
        if (!next) {
            dir->dirs.push_back(ArchiveDirectory{part, {}, {}});
            // Taken after the push, because a growing vector moves its elements.
            next = &dir->dirs.back();
        }
        dir = next;
        part.clear();
    }
    ArchiveFileEntry file = entry;
    file.name = part;
    dir->files.push_back(file);

    std::string key = path;
    for (char& c : key)
        if (c == '\\')
            c = '/';
    // The index holds positions and not pointers, so it stays right while m_entries grows.
    m_index.emplace(std::move(key), m_entries.size()); // the first of a path stays
    m_entries.push_back(std::move(file));
}

const ArchiveFileEntry* Storage::FindEntry(const char* path) const
{
    if (!path)
        return nullptr;
    char key[kMaxPath + 1] = {};
    std::size_t length = 0;
    for (; path[length]; ++length) {
        // A path of exactly kMaxPath characters still fits; a longer one counts as not found.
        if (length == kMaxPath)
            return nullptr;
        char c = path[length];
        key[length] = c == '\\' ? '/' : Lower(c);
    }
    auto found = m_index.find(std::string_view(key, length));
    return found == m_index.end() ? nullptr : &m_entries[found->second];
}

// Marks the archive entries that also lie as files under the folder, by walking the archive's
// directories and the disk side by side.
void Storage::IndexLooseFiles(const std::string& folder) { IndexLooseFiles(m_root, "", folder); }

// `prefix` is the directory's path in the archive ("" or ending in '/'),
// `folder` a folder on disk whose name matches it whatever the case.
void Storage::IndexLooseFiles(const ArchiveDirectory& dir, const std::string& prefix, const std::string& folder)
{
    const std::vector<std::string> names = platform::FolderEntries(folder);
    auto matching = [&](const std::string& name, auto&& each) {
        // An empty part ("a//b") stays in the same folder on disk.
        if (name.empty() || name == "." || name == "..") {
            each(name);
            return;
        }
        for (const std::string& onDisk : names)
            if (EqualIgnoringCase(onDisk, name))
                each(onDisk);
    };
    for (const ArchiveFileEntry& file : dir.files)
        matching(file.name, [&](const std::string&) {
            auto found = m_index.find(prefix + file.name);
            if (found != m_index.end())
                m_entries[found->second].loose = true;
        });
    // With nothing on disk here, no subfolder can match either, which also ends the walk for a
    // folder that gave no names.
    if (names.empty())
        return;
    // Where the disk holds several folders that differ only in case, each of them is searched.
    for (const ArchiveDirectory& sub : dir.dirs)
        matching(sub.name, [&](const std::string& onDisk) {
            IndexLooseFiles(sub, prefix + sub.name + "/", folder + "/" + onDisk);
        });
}

ArchiveEntrySlot* Storage::OpenEntry(const char* path)
{
    if (!path || !m_file)
        return nullptr;
    const ArchiveFileEntry* entry = FindEntry(path);
    return entry ? OpenEntry(*entry) : nullptr;
}

// The entry's slot stays claimed until CloseEntry; when all slots are in use, the open fails with
// null.
ArchiveEntrySlot* Storage::OpenEntry(const ArchiveFileEntry& entry)
{
    if (!m_file)
        return nullptr;
    ArchiveEntrySlot* slot = nullptr;
    for (ArchiveEntrySlot& candidate : m_slots)
        if (!candidate.inUse) {
            slot = &candidate;
            break;
        }
    if (!slot)
        return nullptr;

    slot->position = 0;
    slot->offset = entry.offset;
    slot->size = long(entry.size);
    slot->packed = entry.packed;
    slot->data.clear();
    // Cleared first, so a failed open leaves no current entry. The slot is marked in use only at
    // the end and thus stays free on failure.
    m_current = nullptr;
    if (entry.packed && entry.size > 0) {
        // Decoded straight into the slot, from the archive in memory, or
        // else from the code read with one positioned read behind the room
        // for the decoded bytes.
        const std::size_t codeBytes = (std::size_t(entry.size) + 7) / 8;
        const std::size_t room = m_decoder.Room(entry.size);
        slot->data.resize(m_mapped ? room : room + codeBytes);
        const std::uint8_t* code = m_mapped ? m_mapped + entry.offset : slot->data.data() + room;
        long decoded = -1;
        if (m_mapped ||
            platform::ReadAt(m_file, entry.offset, slot->data.data() + room, codeBytes) == codeBytes)
            decoded = m_decoder.DecodeInto(code, codeBytes, entry.size, slot->data.data());
        if (decoded < 0) {
            Out_log("Archive: can't read the entry at %ld", entry.offset);
            // Swapping with an empty buffer gives the memory back, which clear alone need not do.
            DecodedBytes().swap(slot->data);
            return nullptr;
        }
        // The spare room and the code behind it are cut off. From here the slot's size counts
        // decoded bytes, no longer bits.
        slot->data.resize(std::size_t(decoded));
        slot->size = decoded;
    } else if (entry.packed) {
        slot->size = 0;
    }
    slot->inUse = true;
    m_current = slot;
    return slot;
}

// Tells whether a handle is an open slot and, if so, makes it the current one for the calls that
// follow. Other pointers may be asked about too, as the slot is not read until its address is
// known to fit.
bool Storage::IsOpenEntry(const void* handle)
{
    if (!handle)
        return false;
    // The current slot is an open one, because CloseEntry and a failed OpenEntry clear it.
    if (handle == m_current)
        return true;
    const auto* slot = static_cast<const ArchiveEntrySlot*>(handle);
    // Only the address is compared before it is known to be a slot.
    const auto at = reinterpret_cast<std::uintptr_t>(handle);
    const auto first = reinterpret_cast<std::uintptr_t>(m_slots.data());
    const auto end = reinterpret_cast<std::uintptr_t>(m_slots.data() + m_slots.size());
    // The remainder test refuses an address inside a slot that is not its start.
    if (at < first || at >= end || (at - first) % sizeof(ArchiveEntrySlot) != 0 || !slot->inUse)
        return false;
    m_current = &m_slots[(at - first) / sizeof(ArchiveEntrySlot)];
    return true;
}

// Works in whole items like fread and answers their number. With 10 bytes left and items of 4, a
// request for 5 gives 2 items, and the last 2 bytes stay unread.
std::size_t Storage::Read(void* buffer, std::size_t size, std::size_t count)
{
    ArchiveEntrySlot* slot = m_current;
    if (!slot || !buffer || size == 0 || count == 0 || slot->position >= slot->size)
        return 0;
    std::size_t available = std::size_t(slot->size - slot->position);
    // Dividing before multiplying keeps count * size from overflowing on a huge request.
    if (count > available / size)
        count = available / size;
    std::size_t bytes = count * size;
    if (bytes == 0)
        return 0;
    if (slot->packed) {
        std::memcpy(buffer, slot->data.data() + slot->position, bytes);
        slot->position += long(bytes);
        return count;
    }
    // The position is passed with the read, so several open entries can share the one archive
    // file.
    std::size_t got = platform::ReadAt(m_file, slot->offset + slot->position, buffer, bytes);
    slot->position += long(got);
    return got / size;
}

// Origins 0, 1 and 2 count from the start, the current position and the end. A target before the
// start fails and leaves the position alone. One beyond the end is accepted, and Read then gives
// 0.
int Storage::Seek(long offset, int origin)
{
    ArchiveEntrySlot* slot = m_current;
    if (!slot)
        return -1;
    long position = slot->position;
    switch (origin) {
    case 0: position = offset; break;
    case 1: position = slot->position + offset; break;
    case 2: position = slot->size + offset; break;
    default: return 0;
    }
    if (position < 0)
        return -1;
    slot->position = position;
    return 0;
}

long Storage::Tell() const { return m_current ? m_current->position : -1; }

bool Storage::IsEof() const { return !m_current || m_current->position >= m_current->size; }

int Storage::CloseEntry(const void* handle)
{
    // This check also makes the slot current, so the next line gets the one to close. A second
    // close of the same handle fails here.
    if (!IsOpenEntry(handle))
        return -1;
    ArchiveEntrySlot* slot = m_current;
    // No entry is current after a close, even if another one was before; IsOpenEntry has to select
    // it again.
    m_current = nullptr;
    slot->size = 0;
    slot->inUse = false;
    DecodedBytes().swap(slot->data);
    return 0;
}

} // namespace file

namespace {
std::unique_ptr<file::Storage> g_archive;
}

file::Storage* GetArchive() { return g_archive.get(); }

bool OpenArchive(const char* path)
{
    // The previous archive is destroyed before the new one is tried, so its slots become invalid
    // and a failure leaves no archive at all.
    g_archive = std::make_unique<file::Storage>();
    if (!g_archive->OpenFile(path)) {
        g_archive.reset();
        return false;
    }
    g_archive->IndexLooseFiles(".");
    return true;
}

// Searches the file chunk by chunk for the archive's tag and reads the archive from there. The
// first tag found decides: if its header does not read, the search ends.
bool OpenArchiveAppended(const char* path)
{
    g_archive = std::make_unique<file::Storage>();
    std::FILE* stream = path ? std::fopen(path, "rb") : nullptr;
    if (!stream) {
        g_archive.reset();
        return false;
    }
    std::printf("file opened\n");
    const std::string tag = file::ArchiveTag();
    std::vector<char> buffer(file::kScanChunk + tag.size());
    std::size_t kept = 0;   // bytes carried over from the previous chunk
    long bufferStart = 0;   // file position of buffer[0]
    for (;;) {
        std::size_t got = std::fread(buffer.data() + kept, 1, file::kScanChunk, stream);
        if (got == 0)
            break;
        std::size_t filled = kept + got;
        std::size_t at = std::string_view(buffer.data(), filled).find(tag);
        if (at != std::string_view::npos) {
            long behind = bufferStart + long(at + tag.size());
            std::printf("file found:%i\n", int(behind));
            // The archive's base is the tag's own first byte, since ReadHeader reads the tag
            // again. It seeks there itself, so it does not matter how far the scan has read.
            if (!g_archive->ReadHeader(stream, behind - long(tag.size())))
                break;
            g_archive->IndexLooseFiles(".");
            std::printf("file loading\n");
            return true;
        }
        // The last 7 bytes move to the front, one fewer than the tag's 8, so a tag split between
        // two chunks is still found and none is met twice. After a full first chunk of 65536
        // bytes, bufferStart is 65529.
        kept = std::min(filled, tag.size() - 1);
        std::memmove(buffer.data(), buffer.data() + filled - kept, kept);
        bufferStart += long(filled - kept);
    }
    g_archive.reset();
    // Reached only while the stream is still owned here, as a failed ReadHeader does not keep it.
    std::fclose(stream);
    return false;
}

bool OpenArchiveInExecutable() { return OpenArchiveAppended(platform::ExecutablePath().c_str()); }

void CloseArchive() { g_archive.reset(); }

// Does nothing without an archive, so callers need not check. The current slot is shared, so
// selecting an entry and reading from it belong under one lock. The archive must not be replaced
// in between, or the unlock would reach another object.
void ArchiveLock()
{
    if (g_archive)
        g_archive->Lock();
}

void ArchiveUnlock()
{
    if (g_archive)
        g_archive->Unlock();
}
