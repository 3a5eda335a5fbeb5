#pragma once
// JPEG images through libjpeg-turbo, read through a stream over the file
// functions so that archive entries decode like loose files.

#include "engine/render/ImageDecoder.h"
#include "engine/resources/File.h"

#include <cstdint>

// What the JPEG decoder pulls its bytes from.
class jpeg_decoder_stream {
public:
    virtual ~jpeg_decoder_stream() = default;
    // Up to `maxBytes` into `buffer`: the count read, 0 with `*endOfData`
    // set once the data has ended, or -1 on an error.
    virtual int read(std::uint8_t* buffer, int maxBytes, bool* endOfData) = 0;
    virtual void attach() {}
    virtual void detach() {}
};

// A stream over an open file handle, which it never closes.
class jpeg_decoder_file_stream : public jpeg_decoder_stream {
public:
    ~jpeg_decoder_file_stream() override { close(); }

    // Keeps the handle and clears the flags; false for a null handle.
    bool open(FileHandle file);
    // Clears the flags and forgets the handle.
    void close();
    int read(std::uint8_t* buffer, int maxBytes, bool* endOfData) override;

private:
    FileHandle m_file = nullptr;
    bool m_endOfData = false;
    bool m_error = false;
};

// Decodes a three-component JPEG; bits per pixel is the component count (3).
// Grey or CMYK JPEGs, damaged or cut-off files and images over the size
// limit give no image.
DecodedImage DecodeJpeg(FileHandle file);
