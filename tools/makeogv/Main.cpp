// makeogv: writes a small Ogg Theora test movie of flat-coloured frames.
//   makeogv out.ogv [frames]
// Frame k (0-based) of the 4 fps, 4:2:0, 32 x 16 picture has luma 16 + 32 k
// everywhere and chroma 128, except that its right half has Cr 255; the
// picture sits at offset (0, 0) in a 32 x 16 frame.

#include <theora/theoraenc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool WritePage(std::FILE* out, const ogg_page& page)
{
    return std::fwrite(page.header, 1, size_t(page.header_len), out) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), out) == size_t(page.body_len);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: makeogv out.ogv [frames]\n");
        return 2;
    }
    const int frames = argc > 2 ? std::atoi(argv[2]) : 4;
    const int width = 32, height = 16;

    th_info info;
    th_info_init(&info);
    info.frame_width = width;
    info.frame_height = height;
    info.pic_width = width;
    info.pic_height = height;
    info.pic_x = 0;
    info.pic_y = 0;
    info.fps_numerator = 4;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = 63;
    info.keyframe_granule_shift = 0; // every frame a key frame: exact colours
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder)
        return 1;

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    ogg_page page;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        // The first header packet alone on the first page.
        while (ogg_stream_flush(&stream, &page))
            WritePage(out, page);
    }

    std::vector<unsigned char> y(size_t(width * height)), cb(size_t(width * height / 4)), cr(cb.size());
    for (int k = 0; k < frames; ++k) {
        std::memset(y.data(), 16 + 32 * k, y.size());
        std::memset(cb.data(), 128, cb.size());
        for (int row = 0; row < height / 2; ++row)
            for (int col = 0; col < width / 2; ++col)
                cr[size_t(row * width / 2 + col)] = col < width / 4 ? 128 : 255;
        th_ycbcr_buffer buffer;
        buffer[0] = {width, height, width, y.data()};
        buffer[1] = {width / 2, height / 2, width / 2, cb.data()};
        buffer[2] = {width / 2, height / 2, width / 2, cr.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0)
            return 1;
        while (th_encode_packetout(encoder, k == frames - 1, &packet) > 0)
            ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page))
            WritePage(out, page);
    }
    while (ogg_stream_flush(&stream, &page))
        WritePage(out, page);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    std::fclose(out);
    return 0;
}
