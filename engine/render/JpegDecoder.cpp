/*
 * Decodes a JPEG from an open file handle into 0xAARRGGBB pixels. libjpeg pulls its bytes through
 * StreamSource, whose callbacks refill a fixed buffer from jpeg_decoder_file_stream, and reports
 * errors through ErrorManager, which jumps back into RunDecoder. DecodeJpeg owns what must outlive
 * such a jump: the decompressor, the source and the result. It wires them up before RunDecoder
 * starts and cleans up afterwards on success and failure alike.
 */
#include "engine/render/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>

bool jpeg_decoder_file_stream::open(FileHandle file)
{
    m_endOfData = false;
    m_error = false;
    m_file = file;
    return file != nullptr;
}

void jpeg_decoder_file_stream::close()
{
    m_endOfData = false;
    m_error = false;
    m_file = nullptr;
}

int jpeg_decoder_file_stream::read(std::uint8_t* buffer, int maxBytes, bool* endOfData)
{
    if (!m_file)
        return -1;
    if (m_endOfData) {
        *endOfData = true;
        return 0;
    }
    // An error sticks: later calls fail without touching the file until open or close clears the
    // flag.
    if (m_error)
        return -1;
    if (maxBytes <= 0)
        return 0;
    std::size_t got = FileRead(buffer, 1, std::size_t(maxBytes), m_file);
    if (got == std::size_t(maxBytes))
        return maxBytes;
    // A short count means either an error or the end of the file, and FileError tells them apart.
    // At the end the bytes that did arrive are still returned, so a 5000-byte file comes as 4096
    // and then 904 with the flag set.
    if (FileError(m_file)) {
        m_error = true;
        return -1;
    }
    m_endOfData = true;
    *endOfData = true;
    return int(got);
}

namespace {

constexpr int kSourceBufferSize = 4096;

// pub has to stay the first member, because the callbacks get a pointer to it and cast that back
// to the whole struct; ErrorManager depends on the same layout.
struct StreamSource {
    jpeg_source_mgr pub;
    jpeg_decoder_stream* stream;
    bool cutOff; // the data ended (or failed) where the decoder wanted more
    JOCTET buffer[kSourceBufferSize];
};

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    bool endOfData = false;
    int got = source->stream->read(source->buffer, kSourceBufferSize, &endOfData);
    if (got <= 0) {
        // No more data: hand the decoder an end marker so that it stops.
        source->cutOff = true;
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = std::size_t(got);
    return TRUE;
}

// libjpeg may skip more than is buffered. With 100 bytes left, a skip of 5000 takes those 100,
// then 4096 and 804 from two refills.
void SkipInputData(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* source = info->src;
    while (count > 0) {
        if (source->bytes_in_buffer == 0)
            FillInputBuffer(info);
        std::size_t step = std::size_t(count) < source->bytes_in_buffer ? std::size_t(count) : source->bytes_in_buffer;
        source->next_input_byte += step;
        source->bytes_in_buffer -= step;
        count -= long(step);
    }
}

// libjpeg requires that this handler not return, so it jumps to the setjmp in RunDecoder.
void OnErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr info, int level)
{
    // Negative levels are warnings about damaged data. RunDecoder weighs this count together with
    // cutOff, so neither alone rejects a picture.
    if (level < 0)
        ++info->err->num_warnings;
}

// What the decode hands back; the pixels are owned by the caller.
struct JpegResult {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
};

// All libjpeg calls behind one setjmp; nothing with a destructor lives in
// this frame.
bool RunDecoder(jpeg_decompress_struct& info, ErrorManager& errors, StreamSource& source, JpegResult& out)
{
    // Set before the first libjpeg call, since even creation can raise an error.
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    info.src = &source.pub;
    jpeg_read_header(&info, TRUE);
    out.width = int(info.image_width);
    out.height = int(info.image_height);
    out.components = info.num_components;
    // Returning true without pixels still gives no image, because DecodeJpeg also tests
    // result.pixels.
    if (info.num_components != 3)
        return true;
    if (!IsImageSizeAllowed(info.image_width, info.image_height))
        return false;
    info.out_color_space = JCS_RGB;
    if (!jpeg_start_decompress(&info))
        return false;
    const int step = info.output_components;
    if (step < 3 || info.output_width != info.image_width || info.output_height != info.image_height)
        return false;
    const std::size_t width = info.output_width;
    out.pixels = new (std::nothrow) std::uint32_t[width * info.output_height];
    if (!out.pixels)
        return false;
    // The line comes from libjpeg's image pool, so jpeg_destroy_decompress frees it even after a
    // jump.
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, JDIMENSION(width * step), 1);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        std::uint32_t* row = out.pixels + std::size_t(info.output_scanline) * width;
        if (jpeg_read_scanlines(&info, line, 1) != 1)
            return false;
        const JSAMPLE* p = line[0];
        for (std::size_t x = 0; x < width; ++x, p += step)
            row[x] = 0xFF000000u | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    // Data that ran out while the decoder still needed it makes a damaged
    // picture, not a success.
    return !(source.cutOff && info.err->num_warnings > 0);
}

} // namespace

DecodedImage DecodeJpeg(FileHandle file)
{
    jpeg_decoder_file_stream stream;
    if (!stream.open(file))
        return {};

    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = OnErrorExit;
    errors.pub.emit_message = OnMessage;
    errors.pub.output_message = [](j_common_ptr) {};
    auto* source = new StreamSource{};
    source->stream = &stream;
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;

    JpegResult result;
    const bool ok = RunDecoder(info, errors, *source, result);
    jpeg_destroy_decompress(&info);
    delete source;

    DecodedImage image;
    if (ok && result.pixels) {
        image.pixels.reset(result.pixels);
        image.width = result.width;
        image.height = result.height;
        image.bitsPerPixel = result.components;
    } else {
        delete[] result.pixels;
    }
    return image;
}
