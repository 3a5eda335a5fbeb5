#pragma once
// Photoshop documents: the flattened composite image at the end of the file
// (layers are skipped), as one 32-bit ARGB buffer.

#include "engine/render/ImageDecoder.h"
#include "engine/resources/File.h"

#include <cstdint>
#include <memory>
#include <vector>

class PsdDecoder {
public:
    // Error codes of Load, by stage.
    enum {
        kOk = 0,
        kNoFile = -1,
        kBadHeader = -2,
        kBadResources = -4,
        kBadImageData = -6,
        kDepthOne = -7,
        kBadDepth = -8,
        kZipCompression = -10,
        kZipPredictCompression = -11,
        kUnknownCompression = -12,
    };

    // Reads the file from its current position. 0 also when the file ends
    // before the image data or its colour mode gives no pixels; the pixels
    // are there only when the image was converted.
    int Load(FileHandle file);

    bool HasPixels() const { return m_image.IsValid(); }
    int GetChannels() const { return m_channels; }
    int GetIndexedColorCount() const { return m_indexedColors; }
    // Hands the converted image over (width, height, bits = channels x 8).
    DecodedImage TakeImage();

private:
    bool ReadHeader();
    void ReadColorModeData();
    int ReadImageResources();
    void SkipLayers();
    int ReadImageData();
    bool ReadRawPlanes();
    bool ReadRlePlanes();
    bool ConvertPixels();
    std::uint32_t Sample(int channel, std::size_t pixel) const;

    bool Read(void* bytes, std::size_t count);
    bool ReadU16(std::uint32_t& value);
    bool ReadU32(std::uint32_t& value);
    bool Skip(std::uint64_t count);
    std::uint64_t Remaining() const;

    FileHandle m_file = nullptr;
    std::uint64_t m_fileSize = 0;
    std::uint64_t m_position = 0;

    int m_channels = -1;
    std::int64_t m_height = -1;
    std::int64_t m_width = -1;
    int m_depth = -1;
    int m_colorMode = -1;
    std::vector<std::uint8_t> m_colorModeData;
    int m_indexedColors = -1;
    int m_compression = -1;

    // The first (up to four) channel planes, each width x height samples of
    // depth / 8 big-endian bytes.
    std::vector<std::unique_ptr<std::uint8_t[]>> m_planes;
    DecodedImage m_image;
};

// Decodes the composite image; bits per pixel is channels x 8. No image for
// any non-zero result of PsdDecoder::Load and for files that give no pixels.
DecodedImage DecodePsd(FileHandle file);
