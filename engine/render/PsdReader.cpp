/*
 * Decodes the picture stored after the layers of a PSD file into 0xAARRGGBB pixels. Load walks the
 * sections in file order, since each is found only by passing the ones before it. Read and Skip
 * keep m_position in step with the handle, and Remaining bounds the lengths taken from the file.
 * ReadImageData unpacks samples into m_planes, one buffer per kept channel, and ConvertPixels
 * turns those into m_image for TakeImage. A result of kOk does not promise pixels: a file that
 * ends early can give kOk and an empty image.
 */
#include "engine/render/PsdReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int kModeBitmap = 0, kModeGrey = 1, kModeIndexed = 2, kModeRgb = 3, kModeCmyk = 4;
constexpr int kModeMultichannel = 7, kModeDuotone = 8, kModeLab = 9;
constexpr int kMaxKeptChannels = 4;
constexpr std::uint32_t kIndexedColorCountId = 1046;

std::uint32_t Clamp255(double value)
{
    // Written as a negated comparison so that NaN also gives 0; converting NaN or a negative value
    // to unsigned would be undefined.
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : std::uint32_t(value);
}

std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Ink amounts from stored (inverted) samples; max is 2^depth.
std::uint32_t CmykToArgb(double c, double m, double y, double k, double max)
{
    const double C = 1 - c / max, M = 1 - m / max, Y = 1 - y / max, K = 1 - k / max;
    // Black darkens what the ink leaves over. With an ink of 0.5 and K = 0 the result is floor(0.5
    // * 255 + 0.5) = 128.
    auto channel = [K](double ink) { return Clamp255(std::floor((1 - (K + (1 - K) * ink)) * 255 + 0.5)); };
    return Argb(255, channel(C), channel(M), channel(Y));
}

std::uint32_t LabToArgb(double l, double a1, double b1, double max)
{
    // Brings both depths to the same scale: L runs from 0 to 99 and a and b from -128 to 127. An
    // 8-bit sample of 128, or a 16-bit one of 32768, gives L = 50 or a neutral a or b of 0.
    const double L = std::trunc(l * 100 / max);
    const double a = std::trunc(a1 / (max / 256) - 128);
    const double b = std::trunc(b1 / (max / 256) - 128);
    double fy = (L + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    auto expand = [](double f) {
        const double cube = f * f * f;
        return cube > 0.008856 ? cube : (f - 16.0 / 116) / 7.787;
    };
    const double x = 95.047 * expand(fx) / 100, y = 100 * expand(fy) / 100, z = 108.883 * expand(fz) / 100;
    // Colors outside the sRGB range can make v negative. They take the linear branch, so pow never
    // sees a negative base, and Clamp255 then makes them 0; v = 1 gives 256, which is clamped to
    // 255.
    auto gamma = [](double v) {
        const double s = v > 0.0031308 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
        return Clamp255(std::trunc(s * 256));
    };
    return Argb(255, gamma(3.2406 * x - 1.5372 * y - 0.4986 * z), gamma(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                gamma(0.0557 * x - 0.2040 * y + 1.0570 * z));
}

} // namespace

bool PsdDecoder::Read(void* bytes, std::size_t count)
{
    // A request longer than the rest of the file fails before anything is read, so m_position
    // stays where it was.
    if (count > Remaining())
        return false;
    std::size_t got = FileRead(bytes, 1, count, m_file);
    m_position += got;
    return got == count;
}

bool PsdDecoder::ReadU16(std::uint32_t& value)
{
    std::uint8_t b[2];
    if (!Read(b, 2))
        return false;
    value = std::uint32_t(b[0]) << 8 | b[1];
    return true;
}

bool PsdDecoder::ReadU32(std::uint32_t& value)
{
    std::uint8_t b[4];
    if (!Read(b, 4))
        return false;
    value = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    return true;
}

// Passes over up to `count` bytes, stopping at the end of the file; true
// when all of them were there.
bool PsdDecoder::Skip(std::uint64_t count)
{
    const std::uint64_t step = std::min(count, Remaining());
    // The seek is absolute, and m_position moves only once it has succeeded.
    if (step > 0 && FileSeek(m_file, long(m_position + step), 0) != 0)
        return false;
    m_position += step;
    return step == count;
}

// Gives 0 rather than a wrapped unsigned difference if the position is ever past the end.
std::uint64_t PsdDecoder::Remaining() const { return m_fileSize > m_position ? m_fileSize - m_position : 0; }

bool PsdDecoder::ReadHeader()
{
    std::uint8_t h[26];
    if (!Read(h, sizeof(h)) || std::memcmp(h, "8BPS", 4) != 0 || h[4] != 0 || h[5] != 1)
        return false;
    for (int i = 6; i < 12; ++i)
        if (h[i] != 0)
            return false;
    // Multi-byte fields are big-endian, and height comes before width. be32 widens to 64 bits
    // before shifting, so a set top bit gives a large positive size that ReadImageData can refuse,
    // not a negative one.
    auto be16 = [&](int at) { return int(h[at]) << 8 | h[at + 1]; };
    auto be32 = [&](int at) { return std::int64_t(be16(at)) << 16 | be16(at + 2); };
    m_channels = be16(12);
    m_height = be32(14);
    m_width = be32(18);
    m_depth = be16(22);
    m_colorMode = be16(24);
    return true;
}

void PsdDecoder::ReadColorModeData()
{
    std::uint32_t length;
    if (!ReadU32(length))
        return;
    // The stored length is cut to what the file still holds, so a false length cannot cause a huge
    // allocation.
    const std::size_t kept = std::size_t(std::min<std::uint64_t>(length, Remaining()));
    m_colorModeData.resize(kept);
    if (!Read(m_colorModeData.data(), kept))
        m_colorModeData.clear();
}

int PsdDecoder::ReadImageResources()
{
    std::uint32_t length;
    if (!ReadU32(length))
        return kOk; // the file ends here: no image data
    std::uint64_t consumed = 0;
    // Counts each read against the section's length as well as the file's, so that a damaged block
    // cannot run on into the layer section.
    auto take = [&](void* bytes, std::size_t count) {
        if (consumed + count > length || !Read(bytes, count))
            return false;
        consumed += count;
        return true;
    };
    while (consumed < length) {
        std::uint8_t signature[4];
        // Steps forward four bytes at a time until a block signature turns up, and fails if the
        // section ends first.
        do {
            if (!take(signature, 4))
                return kBadResources;
        } while (std::memcmp(signature, "8BIM", 4) != 0);
        std::uint8_t id[2], nameLength, name[256], size[4];
        if (!take(id, 2) || !take(&nameLength, 1) || !take(name, nameLength))
            return kBadResources;
        // The length byte and the name together fill an even number of bytes. An empty name is
        // followed by one pad byte; a name of 3 makes 1 + 3 = 4 and needs none.
        if (nameLength % 2 == 0 && !take(name, 1))
            return kBadResources;
        if (!take(size, 4))
            return kBadResources;
        std::uint64_t dataSize = std::uint64_t(size[0]) << 24 | std::uint32_t(size[1]) << 16 | std::uint32_t(size[2]) << 8 | size[3];
        // Data is padded to an even size too, so 5 bytes occupy 6. The 64-bit type keeps the
        // largest stored size from wrapping to 0 here.
        dataSize += dataSize & 1;
        if (consumed + dataSize > length)
            return kBadResources;
        std::uint64_t skip = dataSize;
        if ((std::uint32_t(id[0]) << 8 | id[1]) == kIndexedColorCountId && dataSize >= 2) {
            std::uint8_t count[2];
            if (!take(count, 2))
                return kBadResources;
            m_indexedColors = int(count[0]) << 8 | count[1];
            // The two count bytes were already taken and counted, so only the rest of the block is
            // skipped.
            skip -= 2;
        }
        if (!Skip(skip))
            return kBadResources;
        // Skip does not go through take, so its bytes are added by hand.
        consumed += skip;
    }
    return consumed == length ? kOk : kBadResources;
}

void PsdDecoder::SkipLayers()
{
    std::uint32_t length;
    // A failure needs no report: if the file ends here, ReadImageData finds no compression field
    // and returns kOk without pixels.
    if (ReadU32(length))
        Skip(length);
}

bool PsdDecoder::ReadRawPlanes()
{
    // Raw planes lie whole, one after another. Data for all channels must be present, though only
    // the kept ones are read.
    const std::size_t planeBytes = std::size_t(m_width * m_height) * std::size_t(m_depth / 8);
    if (std::uint64_t(planeBytes) * std::uint64_t(m_channels) > Remaining())
        return false; // short data: no pixels
    for (auto& plane : m_planes)
        if (!Read(plane.get(), planeBytes))
            return false;
    return true;
}

bool PsdDecoder::ReadRlePlanes()
{
    // Passes over the table of packed row lengths, two bytes per row and channel: 3 channels of
    // 100 rows take 600 bytes. The loop below does not need it, as it unpacks each plane as one
    // continuous stream until planeBytes are written.
    if (!Skip(std::uint64_t(m_channels) * std::uint64_t(m_height) * 2))
        return false;
    const std::size_t planeBytes = std::size_t(m_width * m_height) * std::size_t(m_depth / 8);
    // Planes past the kept ones are decoded and dropped.
    std::unique_ptr<std::uint8_t[]> scratch;
    for (int c = 0; c < m_channels; ++c) {
        std::uint8_t* out;
        if (c < int(m_planes.size())) {
            out = m_planes[std::size_t(c)].get();
        } else {
            if (!scratch)
                scratch.reset(new (std::nothrow) std::uint8_t[planeBytes]);
            if (!scratch)
                return false;
            out = scratch.get();
        }
        std::size_t done = 0;
        while (done < planeBytes) {
            std::uint8_t h;
            if (!Read(&h, 1))
                return false;
            // A control byte below 128 is followed by h + 1 literal bytes, one above 128 by a
            // value to repeat 257 - h times, and 128 itself does nothing. So 2 copies 3 bytes and
            // 254 repeats one value 3 times.
            if (h < 128) {
                std::size_t count = std::size_t(h) + 1;
                std::uint8_t bytes[128];
                if (!Read(bytes, count))
                    return false;
                // The whole literal run has been read to keep the file position right; only the
                // part that fits the plane is copied.
                count = std::min(count, planeBytes - done);
                std::memcpy(out + done, bytes, count);
                done += count;
            } else if (h > 128) {
                std::uint8_t value;
                if (!Read(&value, 1))
                    return false;
                std::size_t count = std::min(std::size_t(257 - h), planeBytes - done);
                std::memset(out + done, value, count);
                done += count;
            }
        }
    }
    return true;
}

std::uint32_t PsdDecoder::Sample(int channel, std::size_t pixel) const
{
    const std::uint8_t* plane = m_planes[std::size_t(channel)].get();
    // 16-bit samples stay big-endian in the planes and are put together here.
    if (m_depth == 16)
        return std::uint32_t(plane[2 * pixel]) << 8 | plane[2 * pixel + 1];
    return plane[pixel];
}

bool PsdDecoder::ConvertPixels()
{
    const int kept = int(m_planes.size());
    const int mode = m_colorMode;
    // Moves a sample down to 8 bits: with depth 16 the shift is 8 and 0xABCD becomes 0xAB; with
    // depth 8 it is 0.
    const int shift = m_depth - 8;
    const double max = m_depth == 16 ? 65536.0 : 256.0;
    if ((mode == kModeRgb || mode == kModeMultichannel || mode == kModeLab) && kept < 3)
        return false;
    if (mode == kModeCmyk && kept < 4)
        return false;
    // The palette holds 256 reds, then 256 greens, then 256 blues. With 768 bytes and 8-bit
    // samples the highest index used, 255 + 512 = 767, stays inside it.
    if (mode == kModeIndexed && (m_colorModeData.size() != 768 || m_indexedColors <= 0 || m_depth != 8))
        return false;
    if (mode != kModeGrey && mode != kModeIndexed && mode != kModeRgb && mode != kModeCmyk &&
        mode != kModeMultichannel && mode != kModeDuotone && mode != kModeLab)
        return false;

    DecodedImage image = MakeDecodedImage(m_width, m_height, m_channels * 8);
    if (!image.IsValid())
        return false;
    const std::size_t count = std::size_t(m_width * m_height);
    const std::uint8_t* table = m_colorModeData.data();
    for (std::size_t p = 0; p < count; ++p) {
        std::uint32_t& out = image.pixels[p];
        switch (mode) {
        case kModeGrey:
        case kModeDuotone: {
            std::uint32_t g = Sample(0, p) >> shift;
            out = Argb(255, g, g, g);
            break;
        }
        case kModeIndexed: {
            std::uint32_t i = Sample(0, p);
            out = Argb(255, table[i], table[i + 256], table[i + 512]);
            break;
        }
        case kModeRgb:
            // The fourth plane is alpha only when the file has exactly four channels; with 3 or 5
            // the pixel is opaque.
            out = Argb(m_channels == 4 ? Sample(3, p) >> shift : 255, Sample(0, p) >> shift, Sample(1, p) >> shift,
                       Sample(2, p) >> shift);
            break;
        case kModeCmyk:
        case kModeMultichannel:
            // Samples are stored inverted, so passing max for a missing fourth plane means no
            // black ink.
            out = CmykToArgb(Sample(0, p), Sample(1, p), Sample(2, p), kept >= 4 ? Sample(3, p) : max, max);
            break;
        default:
            out = LabToArgb(Sample(0, p), Sample(1, p), Sample(2, p), max);
            break;
        }
    }
    m_image = std::move(image);
    return true;
}

int PsdDecoder::ReadImageData()
{
    std::uint32_t compression;
    if (!ReadU16(compression))
        return kOk; // the file ends before the image data
    m_compression = int(compression);
    if (compression == 2)
        return kZipCompression;
    if (compression == 3)
        return kZipPredictCompression;
    if (compression > 1)
        return kUnknownCompression;
    if (m_depth == 1)
        return kDepthOne;
    if (m_depth != 8 && m_depth != 16)
        return kBadDepth;
    if (m_channels <= 0 || m_colorMode == kModeBitmap)
        return kOk;
    // Must come before the products of width and height below: the header fields can be any 32-bit
    // values, and after this check a plane has at most 64 Mi samples.
    if (!IsImageSizeAllowed(m_width, m_height))
        return kBadImageData;

    // Raw data: RGB and Lab must be exactly three planes; multichannel and
    // unknown modes give no pixels.
    const bool raw = compression == 0;
    if (raw && ((m_colorMode == kModeRgb || m_colorMode == kModeLab) && m_channels != 3))
        return kOk;
    if (raw && m_colorMode != kModeGrey && m_colorMode != kModeIndexed && m_colorMode != kModeDuotone &&
        m_colorMode != kModeRgb && m_colorMode != kModeCmyk && m_colorMode != kModeLab)
        return kOk;

    // Run-length data packs at most 128 bytes into 2; more than that cannot
    // be in the file.
    const std::uint64_t planeBytes = std::uint64_t(m_width * m_height) * std::uint64_t(m_depth / 8);
    const std::uint64_t needed = planeBytes * std::uint64_t(m_channels);
    // With 1000 bytes left, run-length data may claim up to 1000 * 64 + 64 = 64064 bytes. Checking
    // this before the planes are allocated keeps a small file from asking for huge buffers.
    if (raw ? needed > Remaining() : needed > Remaining() * 64 + 64)
        return raw ? kOk : kBadImageData;
    for (int c = 0; c < std::min(m_channels, kMaxKeptChannels); ++c) {
        m_planes.emplace_back(new (std::nothrow) std::uint8_t[std::size_t(planeBytes)]);
        if (!m_planes.back()) {
            m_planes.clear();
            return kBadImageData;
        }
    }
    if (raw) {
        if (!ReadRawPlanes())
            m_planes.clear();
    } else if (!ReadRlePlanes()) {
        m_planes.clear();
        return kBadImageData;
    }
    // If the conversion refuses the mode or channel count, m_image is not set and the result is
    // still kOk.
    if (!m_planes.empty())
        ConvertPixels();
    m_planes.clear();
    return kOk;
}

int PsdDecoder::Load(FileHandle file)
{
    if (!file)
        return kNoFile;
    m_file = file;
    // Decoding starts at the handle's current place. m_position and m_fileSize are both absolute
    // offsets in the file, which Skip's seek and Remaining depend on.
    const long start = FileTell(file);
    if (start < 0 || FileSeek(file, 0, 2) != 0)
        return kBadHeader;
    const long end = FileTell(file);
    if (end < start || FileSeek(file, start, 0) != 0)
        return kBadHeader;
    m_position = std::uint64_t(start);
    m_fileSize = std::uint64_t(end);

    if (!ReadHeader())
        return kBadHeader;
    ReadColorModeData();
    if (int result = ReadImageResources(); result != kOk)
        return result;
    SkipLayers();
    return ReadImageData();
}

// Moves the pixels out, so a second call without another successful Load gives an invalid image.
DecodedImage PsdDecoder::TakeImage() { return std::move(m_image); }

DecodedImage DecodePsd(FileHandle file)
{
    PsdDecoder decoder;
    if (decoder.Load(file) != PsdDecoder::kOk)
        return {};
    return decoder.TakeImage();
}
