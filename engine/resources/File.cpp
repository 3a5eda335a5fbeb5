#include "engine/resources/File.h"

#include "engine/core/Application.h"
#include "platform/FileSystem.h"
#include "platform/System.h"

#include <cstdio>
#include <cstring>

struct FileStream {
    std::FILE* file = nullptr;
};

namespace {

std::string SubstituteLanguage(const char* path)
{
    std::string result(path, strnlen(path, 511));
    std::size_t at = result.find("%%");
    if (at != std::string::npos) {
        const Application* app = Application::GetInstance();
        const char* language = app ? app->GetLanguage() : "EN";
        result[at] = language[0];
        result[at + 1] = language[0] ? language[1] : '\0';
    }
    return result;
}

} // namespace

FileHandle FileOpen(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    std::string resolved = SubstituteLanguage(path);
    std::FILE* file = platform::OpenFile(resolved.c_str(), mode);
    if (!file)
        return nullptr;
    return new FileStream{file};
}

std::size_t FileRead(void* buffer, std::size_t size, std::size_t count, FileHandle file)
{
    return file ? std::fread(buffer, size, count, file->file) : 0;
}

int FileSeek(FileHandle file, long offset, int origin)
{
    return file ? std::fseek(file->file, offset, origin) : -1;
}

long FileTell(FileHandle file) { return file ? std::ftell(file->file) : -1; }

int FileEof(FileHandle file) { return file ? std::feof(file->file) : 1; }

int FileError(FileHandle file) { return file ? std::ferror(file->file) : 1; }

int FileClose(FileHandle file)
{
    if (!file)
        return -1;
    int result = std::fclose(file->file);
    delete file;
    return result;
}

std::string GetSaveDirectory(const char* name)
{
    std::string docs = platform::DocumentsDir();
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
    FileSeek(file, 0, 2);
    long size = FileTell(file);
    FileSeek(file, 0, 0);
    if (size < 0) {
        FileClose(file);
        return;
    }
    m_data = new char[std::size_t(size) + 2];
    std::size_t got = FileRead(m_data, 1, std::size_t(size), file);
    m_size = int(got);
    m_data[got] = '\n';
    m_data[got + 1] = '\0';
    FileClose(file);
}

TextFileBuffer::~TextFileBuffer() { delete[] m_data; }
