#pragma once
// Tagged binary files on disk (the player's profile files): every value is
// written after a one-byte tag naming its type, and every read names the
// type it expects. A read that meets another tag, a value cut short or the
// end of the file sets a sticky error flag; from then on every read fails
// without touching the file, until the next open. A failed write or close
// sets the flag as well.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class Saver {
public:
    // The tag bytes in the file.
    enum Tag : std::uint8_t {
        kTagUInt = 1,
        kTagInt = 2,
        kTagString = 3,
        kTagBool = 4,
        kTagFloat = 5,
        kTagChar = 6,
        kTagBlob = 7,
    };

    Saver() = default;
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;
    virtual ~Saver();

    // Both clear the error flag; "rb" and "wb" (create or truncate).
    virtual bool OpenRead(const std::string& path);
    virtual bool OpenWrite(const std::string& path);
    // Closes the file when one is open; false when the close (and with it
    // the last buffered write) failed.
    virtual bool Close();

    // Reads answer false and leave the default in the output on failure.
    virtual bool ReadBlob(std::unique_ptr<char[]>& data, int& length); // null, 0
    virtual bool ReadChar(char& value);                                  // ' '
    virtual bool ReadFloat(float& value);                                // 0
    virtual bool ReadBool(bool& value);                                  // false
    virtual bool ReadString(std::string& value);                         // empty
    virtual bool ReadInt(int& value);                                    // 0
    virtual bool ReadUInt(unsigned& value);                              // 0

    // An int32 length and the bytes, without a tag; nothing reads it back.
    virtual bool WriteRaw(const void* data, int length);
    // Tag 7: the text without its terminator; read back with ReadBlob.
    virtual bool WriteCString(const char* text);
    virtual bool WriteChar(char value);
    virtual bool WriteFloat(float value);
    virtual bool WriteBool(bool value);
    virtual bool WriteString(const std::string& value);
    virtual bool WriteInt(int value);
    virtual bool WriteUInt(unsigned value);

    bool HasError() const { return m_error; }

private:
    bool Open(const std::string& path, const char* mode);
    bool BeginRead(Tag tag);
    bool ReadBytes(void* data, std::size_t count);
    bool ReadWord(std::uint32_t& value);
    bool ReadLength(int& length);
    bool Write(const void* data, std::size_t count);
    bool WriteTag(Tag tag);
    bool WriteWord(std::uint32_t value);

    std::FILE* m_file = nullptr;
    bool m_error = false;
    long m_size = 0; // of the file open for reading
};
