/*
 * Moves single typed values between memory and a binary file, usually as a tag byte followed by
 * the payload, with numbers stored low byte first. The typed reads share one path: clear the
 * output, let BeginRead check the state and the tag, read the payload, and set the output only on
 * success. The writes go through WriteTag, WriteWord and Write. Values carry no names, so a reader
 * must ask for them in the order in which they were written.
 */
#include "engine/resources/Saver.h"

#include "platform/FileSystem.h"

#include <cstring>
#include <new>

// Inside a destructor the virtual call reaches Saver's own Close, not an override in a derived
// class.
Saver::~Saver() { Close(); }

bool Saver::Open(const std::string& path, const char* mode)
{
    Close();
    m_error = false;
    m_size = 0;
    m_file = platform::OpenFile(path.c_str(), mode);
    return m_file != nullptr;
}

bool Saver::OpenRead(const std::string& path)
{
    if (!Open(path, "rb"))
        return false;
    // ReadLength needs the file size to refuse lengths that run past the end.
    if (std::fseek(m_file, 0, SEEK_END) == 0)
        m_size = std::ftell(m_file);
    std::rewind(m_file);
    return true;
}

bool Saver::OpenWrite(const std::string& path) { return Open(path, "wb"); }

bool Saver::Close()
{
    if (!m_file)
        return true;
    const bool ok = std::fclose(m_file) == 0;
    // The handle is given up even when fclose failed, since it must not be used again.
    m_file = nullptr;
    if (!ok)
        m_error = true;
    return ok;
}

// The common start of every read: an open file, no earlier error and the
// expected tag.
bool Saver::BeginRead(Tag tag)
{
    if (!m_file || m_error)
        return false;
    std::uint8_t found = 0;
    if (std::fread(&found, 1, 1, m_file) != 1 || found != tag) {
        m_error = true;
        return false;
    }
    return true;
}

bool Saver::ReadBytes(void* data, std::size_t count)
{
    if (std::fread(data, 1, count, m_file) != count) {
        m_error = true;
        return false;
    }
    return true;
}

bool Saver::ReadWord(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!ReadBytes(b, 4))
        return false;
    // Built byte by byte, so the result does not depend on the machine's byte order: 2C 01 00 00
    // reads as 300.
    value = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    return true;
}

// A length that the rest of the file can hold.
bool Saver::ReadLength(int& length)
{
    std::uint32_t word;
    if (!ReadWord(word))
        return false;
    // Measured behind the length word: in a file of 20 bytes with the position at 12, a length of
    // 8 passes and 9 fails. A word above 2147483647 turns negative as an int and is refused as
    // well.
    const long left = m_size - std::ftell(m_file);
    length = int(word);
    if (length < 0 || length > left) {
        length = 0;
        m_error = true;
        return false;
    }
    return true;
}

bool Saver::ReadBlob(std::unique_ptr<char[]>& data, int& length)
{
    data.reset();
    length = 0;
    int size;
    if (!BeginRead(kTagBlob) || !ReadLength(size))
        return false;
    // The length comes from the file, so a failed allocation is reported as a read error and not
    // as an exception. A length of 0 gives an empty buffer that is not null.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[std::size_t(size)]);
    if (!buffer) {
        m_error = true;
        return false;
    }
    if (!ReadBytes(buffer.get(), std::size_t(size)))
        return false;
    data = std::move(buffer);
    length = size;
    return true;
}

bool Saver::ReadChar(char& value)
{
    value = ' ';
    char c;
    if (!BeginRead(kTagChar) || !ReadBytes(&c, 1))
        return false;
    value = c;
    return true;
}

bool Saver::ReadFloat(float& value)
{
    value = 0;
    std::uint32_t word;
    if (!BeginRead(kTagFloat) || !ReadWord(word))
        return false;
    // The word holds the float's bit pattern, so it is copied and not converted.
    std::memcpy(&value, &word, 4);
    return true;
}

bool Saver::ReadBool(bool& value)
{
    value = false;
    std::uint32_t word;
    if (!BeginRead(kTagBool) || !ReadWord(word))
        return false;
    value = word != 0;
    return true;
}

bool Saver::ReadString(std::string& value)
{
    value.clear();
    int length;
    if (!BeginRead(kTagString) || !ReadLength(length))
        return false;
    std::string text(std::size_t(length), '\0');
    if (!ReadBytes(text.data(), text.size()))
        return false;
    value = std::move(text);
    return true;
}

bool Saver::ReadInt(int& value)
{
    value = 0;
    std::uint32_t word;
    if (!BeginRead(kTagInt) || !ReadWord(word))
        return false;
    value = int(word);
    return true;
}

bool Saver::ReadUInt(unsigned& value)
{
    value = 0;
    std::uint32_t word;
    if (!BeginRead(kTagUInt) || !ReadWord(word))
        return false;
    value = word;
    return true;
}

bool Saver::Write(const void* data, std::size_t count)
{
    // Without an open file the write fails but leaves the error flag as it was.
    if (!m_file)
        return false;
    // A count of 0 skips fwrite, which lets WriteCString treat a null text as an empty one.
    if (count > 0 && std::fwrite(data, 1, count, m_file) != count) {
        m_error = true;
        return false;
    }
    return true;
}

bool Saver::WriteTag(Tag tag) { return Write(&tag, 1); }

bool Saver::WriteWord(std::uint32_t value)
{
    const std::uint8_t b[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                               std::uint8_t(value >> 24)};
    return Write(b, 4);
}

bool Saver::WriteRaw(const void* data, int length)
{
    if (length < 0 || (length > 0 && !data))
        return false;
    return WriteWord(std::uint32_t(length)) && Write(data, std::size_t(length));
}

bool Saver::WriteCString(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    return WriteTag(kTagBlob) && WriteWord(std::uint32_t(length)) && Write(text, length);
}

bool Saver::WriteChar(char value) { return WriteTag(kTagChar) && Write(&value, 1); }

bool Saver::WriteFloat(float value)
{
    std::uint32_t word;
    std::memcpy(&word, &value, 4);
    return WriteTag(kTagFloat) && WriteWord(word);
}

bool Saver::WriteBool(bool value) { return WriteTag(kTagBool) && WriteWord(value ? 1 : 0); }

bool Saver::WriteString(const std::string& value)
{
    return WriteTag(kTagString) && WriteWord(std::uint32_t(value.size())) && Write(value.data(), value.size());
}

bool Saver::WriteInt(int value) { return WriteTag(kTagInt) && WriteWord(std::uint32_t(value)); }

bool Saver::WriteUInt(unsigned value) { return WriteTag(kTagUInt) && WriteWord(value); }
