#pragma once
// File access for every piece of content: a path is tried as a loose file
// first (relative to the program's folder), then in the data archive.
// The first "%%" in a path stands for the two-letter language code.

#include <cstddef>
#include <string>

struct FileStream; // a loose file or an archive entry; opaque to callers
using FileHandle = FileStream*;

FileHandle FileOpen(const char* path, const char* mode);
std::size_t FileRead(void* buffer, std::size_t size, std::size_t count, FileHandle file);
// origin: 0 start, 1 current, 2 end; 0 on success.
int FileSeek(FileHandle file, long offset, int origin);
long FileTell(FileHandle file);
int FileEof(FileHandle file);
int FileError(FileHandle file);
int FileClose(FileHandle file);

// The per-user folder "<documents>/Tallowbrook/<name>", created when missing;
// "Data" when there is no documents folder.
std::string GetSaveDirectory(const char* name);

// A whole file in memory, followed by "\n" and a NUL.
class TextFileBuffer {
public:
    explicit TextFileBuffer(const char* path);
    ~TextFileBuffer();
    TextFileBuffer(const TextFileBuffer&) = delete;
    TextFileBuffer& operator=(const TextFileBuffer&) = delete;

    bool IsValid() const { return m_data != nullptr; }
    char* GetData() const { return m_data; }
    int GetSize() const { return m_size; }

private:
    char* m_data = nullptr;
    int m_size = 0;
};
