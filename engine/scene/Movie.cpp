/*
 * Plays the Theora video of an Ogg file into a texture. Open reads the headers and prepares the
 * decoder and the plane buffers; Update then runs the movie clock and decodes until a frame is
 * due. Data goes from the file into the sync buffer, is cut into pages, queued in the stream and
 * taken out as packets. Decoded rows come back through a stripe callback into m_planes, from which
 * ConvertFrame fills the texture. m_theoraHeaders above zero means that a video stream was found,
 * and it guards the use of that stream.
 */
#include "engine/scene/Movie.h"

#include "engine/core/Log.h"
#include "engine/render/Gfx.h"
#include "engine/scene/SceneGfx.h"
#include "platform/System.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kReadSize = 4096;

// Integer YCbCr to RGB tables from Kr = 0.299 and Kb = 0.114.
struct ColorTables {
    int crToRed[256];
    int crToGreen[256];
    int cbToGreen[256];
    int cbToBlue[256];

    ColorTables()
    {
        const float kr = 0.299f;
        const float kb = 0.114f;
        for (int i = 0; i < 256; ++i) {
            // Chroma bytes are centred on 128, so 128 adds no colour. For 255 the offset is 127,
            // and the red table holds int(0.701 * 2 * 127) = 178. The green tables hold amounts
            // that ConvertPixel subtracts.
            const float d = float(i - 128);
            crToRed[i] = int((1.0f - kr) * 2.0f * d);
            crToGreen[i] = int(d * 2.0f * (1.0f - kr) * kr / (1.0f - kb - kr));
            cbToGreen[i] = int(2.0f * d * (1.0f - kb) * kb / (1.0f - kb - kr));
            cbToBlue[i] = int((1.0f - kb) * 2.0f * d);
        }
    }
};

const ColorTables& Tables()
{
    // Built on the first call and shared by all movies afterwards.
    static const ColorTables tables;
    return tables;
}

} // namespace

// Frames go into the texture through the scene's view of the renderer, which
// the renderer installs (and tests replace).
struct gfxVideo::Codec {
    ogg_packet packet{};
    ogg_int64_t granule = -1;
    ogg_stream_state theoraStream{};
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    ogg_sync_state sync{};
    th_comment comment{};
    th_info info{};
    ogg_page page{};

    static void StripeCallback(void* context, th_ycbcr_buffer buffer, int firstRow, int endRow);
};

gfxVideo::gfxVideo() : m_textures(&SceneGfx::Get()), m_codec(std::make_unique<Codec>())
{
    // A movie created while the renderer is paused starts paused as well.
    m_paused = Gfx::Exists() && Gfx::Instance()->IsPaused();
}

gfxVideo::gfxVideo(Gfx& gfx) : m_textures(&SceneGfx::Get()), m_codec(std::make_unique<Codec>())
{
    m_paused = gfx.IsPaused();
}

gfxVideo::~gfxVideo()
{
    // The stream state is filled in only once a Theora header has been accepted, so it must not be
    // cleared before that.
    if (m_theoraHeaders > 0) {
        ogg_stream_clear(&m_codec->theoraStream);
        if (m_codec->decoder)
            th_decode_free(m_codec->decoder);
    }
    // Still set only when Open gave up before its own th_setup_free.
    if (m_codec->setup)
        th_setup_free(m_codec->setup);
    if (m_syncReady) {
        // Clearing twice is harmless, so these run whatever Open reached.
        th_comment_clear(&m_codec->comment);
        th_info_clear(&m_codec->info);
        ogg_sync_clear(&m_codec->sync);
    }
    if (m_file)
        FileClose(m_file);
}

// Adds up to one block of file data to the sync buffer and returns the bytes read. 0 stands for
// the end of the file, a failed read or a missing file alike, and callers treat it as no more
// data.
int gfxVideo::ReadData()
{
    char* buffer = ogg_sync_buffer(&m_codec->sync, kReadSize);
    if (!buffer || !m_file)
        return 0;
    const int count = int(FileRead(buffer, 1, kReadSize, m_file));
    // Tells the sync layer how much of the buffer was really filled, which may be less than was
    // asked for.
    ogg_sync_wrote(&m_codec->sync, count);
    return count;
}

// libogg refuses a page whose serial number differs from the stream's, so pages of other streams,
// such as sound, drop out here.
void gfxVideo::QueuePage()
{
    if (m_theoraHeaders > 0)
        ogg_stream_pagein(&m_codec->theoraStream, &m_codec->page);
}

bool gfxVideo::Open(const char* path, int width, int height)
{
    if (m_syncReady || m_file)
        return false; // opened once
    m_file = path ? FileOpen(path, "rb") : nullptr;
    // These run even when the file did not open, so that m_syncReady can promise the destructor
    // three initialised structures.
    ogg_sync_init(&m_codec->sync);
    th_comment_init(&m_codec->comment);
    th_info_init(&m_codec->info);
    m_syncReady = true;
    if (!m_file) {
        Out_log("Movie can't be opened:%s", path ? path : "");
        return false;
    }
    if (!ReadHeaders()) {
        Out_log("Movie damaged, not shown:%s", path);
        return false;
    }

    if (m_theoraHeaders > 0) {
        std::fprintf(stderr, "Encoded by %s\n", m_codec->comment.vendor ? m_codec->comment.vendor : "");
        if (m_codec->comment.comments > 0) {
            std::fprintf(stderr, "theora comment header:\n");
            for (int i = 0; i < m_codec->comment.comments; ++i)
                if (m_codec->comment.user_comments[i])
                    std::fprintf(stderr, "\t%.*s\n", m_codec->comment.comment_lengths[i], m_codec->comment.user_comments[i]);
        }
        // The decoder is built from the stream info and the setup data. The setup is needed only
        // for this call and is freed further down.
        m_codec->decoder = th_decode_alloc(&m_codec->info, m_codec->setup);
        char text[512];
        std::snprintf(text, sizeof(text),
                      "Ogg logical stream %lx is Theora %dx%d %.02f fps video\nEncoded frame content is %dx%d with "
                      "%dx%d offset\n",
                      static_cast<unsigned long>(m_codec->theoraStream.serialno), int(m_codec->info.frame_width),
                      int(m_codec->info.frame_height),
                      m_codec->info.fps_denominator ? double(m_codec->info.fps_numerator) / double(m_codec->info.fps_denominator) : 0.0,
                      int(m_codec->info.pic_width), int(m_codec->info.pic_height), int(m_codec->info.pic_x), int(m_codec->info.pic_y));
        platform::DebugOutput(text);
        // The requested size is cut to the picture area, not scaled: asking for 640 from a picture
        // 320 wide gives 320, and a smaller request shows the top left part.
        m_outputWidth = std::clamp(width, 0, int(m_codec->info.pic_width));
        m_outputHeight = std::clamp(height, 0, int(m_codec->info.pic_height));
    } else {
        Out_log("Movie without a Theora stream, not shown:%s", path);
        th_info_clear(&m_codec->info);
        th_comment_clear(&m_codec->comment);
    }

    th_setup_free(m_codec->setup);
    // Cleared so that the destructor does not free the setup a second time.
    m_codec->setup = nullptr;
    if (m_theoraHeaders > 0) {
        if (!m_codec->decoder)
            return false;
        for (int p = 0; p < 3; ++p) {
            Plane& plane = m_planes[p];
            plane.width = int(m_codec->info.frame_width);
            plane.height = int(m_codec->info.frame_height);
            // A clear bit 0 in the pixel format halves the chroma width, and a clear bit 1 halves
            // its height. A 640x480 frame in 4:2:0 (value 0) gets chroma planes of 320x240; 4:2:2
            // (value 2) gets 320x480.
            if (p > 0 && !(m_codec->info.pixel_fmt & 1))
                plane.width /= 2;
            if (p > 0 && !(m_codec->info.pixel_fmt & 2))
                plane.height /= 2;
            plane.stride = plane.width;
            plane.pixels = std::make_unique<unsigned char[]>(size_t(plane.stride) * size_t(plane.height));
        }
        th_stripe_callback callback;
        // The callback finds its planes through this pointer, so the object must stay at its
        // address while the decoder lives.
        callback.ctx = this;
        callback.stripe_decoded = &gfxVideo::Codec::StripeCallback;
        th_decode_ctl(m_codec->decoder, TH_DECCTL_SET_STRIPE_CB, &callback, sizeof(callback));
    }

    m_stateFlag = false;
    // The last read may have brought in pages beyond the headers. Queueing them lets the first
    // Update decode from them before it reads the file again.
    while (ogg_sync_pageout(&m_codec->sync, &m_codec->page) > 0)
        QueuePage();
    return true;
}

bool gfxVideo::ReadHeaders()
{
    // The beginning-of-stream pages: find the Theora stream among them.
    while (!m_stateFlag) {
        if (ReadData() == 0)
            break;
        while (ogg_sync_pageout(&m_codec->sync, &m_codec->page) > 0) {
            // An Ogg file puts the opening pages of its streams first, so the first page of
            // another kind ends the search. It already carries later data and is therefore queued
            // instead of dropped.
            if (!ogg_page_bos(&m_codec->page)) {
                QueuePage();
                m_stateFlag = true;
                break;
            }
            // A trial stream lets the first packet be tested before anything is decided about the
            // stream it belongs to.
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&m_codec->page));
            ogg_stream_pagein(&test, &m_codec->page);
            bool taken = false;
            // Peeking leaves the packet in the stream. The header count makes the first Theora
            // stream win, and later ones are passed over.
            if (ogg_stream_packetpeek(&test, &m_codec->packet) == 1 && m_theoraHeaders == 0) {
                const int result = th_decode_headerin(&m_codec->info, &m_codec->comment, &m_codec->setup, &m_codec->packet);
                if (result >= 0) {
                    // The bytewise copy takes over the trial stream's buffers, so the trial stream
                    // must not be cleared afterwards; "taken" sees to that.
                    std::memcpy(&m_codec->theoraStream, &test, sizeof(test));
                    m_headersPending = result;
                    m_theoraHeaders = 1;
                    taken = true;
                    if (m_headersPending)
                        ogg_stream_packetout(&m_codec->theoraStream, nullptr);
                }
            }
            if (!taken)
                ogg_stream_clear(&test);
        }
    }

    // The remaining header packets of the Theora stream.
    while (m_theoraHeaders > 0 && m_headersPending > 0) {
        const int got = ogg_stream_packetpeek(&m_codec->theoraStream, &m_codec->packet);
        // A negative answer marks a gap in the data, and libogg steps past it, so peeking again is
        // enough.
        if (got < 0)
            continue;
        if (got > 0) {
            m_headersPending = th_decode_headerin(&m_codec->info, &m_codec->comment, &m_codec->setup, &m_codec->packet);
            if (m_headersPending < 0) {
                Out_log("Error parsing Theora stream headers; corrupt stream?\n");
                return false;
            }
            // A result of 0 means that the headers are complete and this packet is already video.
            // It stays in the stream for Update to decode; only header packets are removed.
            if (m_headersPending > 0)
                ogg_stream_packetout(&m_codec->theoraStream, nullptr);
            ++m_theoraHeaders;
            continue;
        }
        // No whole packet is waiting: pages already buffered are used first, and the file is read
        // only when there are none.
        if (ogg_sync_pageout(&m_codec->sync, &m_codec->page) > 0) {
            QueuePage();
        } else if (ReadData() == 0) {
            Out_log("End of file while searching for codec headers.\n");
            return false;
        }
    }
    return true;
}

void gfxVideo::Codec::StripeCallback(void* context, th_ycbcr_buffer buffer, int firstRow, int endRow)
{
    auto* video = static_cast<gfxVideo*>(context);
    for (int p = 0; p < 3; ++p) {
        Plane& plane = video->m_planes[p];
        const int shift = (p > 0 && !(video->m_codec->info.pixel_fmt & 2)) ? 1 : 0;
        const int from = std::max(firstRow << (3 - shift), 0);
        const int to = std::min(endRow << (3 - shift), std::min(plane.height, buffer[p].height));
        const int bytes = std::min(plane.width, buffer[p].width);
        // Copied line by line because the decoder's stride may differ from the plane's.
        for (int row = from; row < to; ++row)
            std::memcpy(plane.pixels.get() + size_t(row) * size_t(plane.stride),
                        buffer[p].data + ptrdiff_t(row) * buffer[p].stride, size_t(bytes));
    }
}

// Returns true while the movie goes on, also when it is paused or no new frame is due, and false
// when the data has run out.
bool gfxVideo::Update(float elapsed)
{
    if (m_paused || !m_file)
        return true;
    m_clock += elapsed;
    if (double(m_clock) < m_frameTime)
        return true;

    for (;;) {
        // Late frames are still decoded, since later ones build on them, but they are not shown.
        // With the clock at 0.10 and frame times 0.04, 0.08 and 0.12, the first two are passed
        // over and the third is converted. A packet the decoder rejects is skipped.
        while (m_theoraHeaders > 0 && m_codec->decoder && !m_frameReady) {
            if (ogg_stream_packetout(&m_codec->theoraStream, &m_codec->packet) <= 0)
                break;
            if (th_decode_packetin(m_codec->decoder, &m_codec->packet, &m_codec->granule) >= 0) {
                m_frameTime = th_granule_time(m_codec->decoder, m_codec->granule);
                if (double(m_clock) <= m_frameTime)
                    m_frameReady = true;
            }
        }
        if (m_frameReady)
            break;
        // No data left: the end of the file (or a read that fails).
        if (FileEof(m_file) || ReadData() == 0)
            return false;
        // One read may complete several pages or none; with none, the outer loop simply reads
        // again.
        while (ogg_sync_pageout(&m_codec->sync, &m_codec->page) > 0)
            QueuePage();
    }
    ConvertFrame();
    m_frameReady = false;
    return true;
}

std::uint32_t gfxVideo::ConvertPixel(int y, int cb, int cr)
{
    const ColorTables& t = Tables();
    // The sums can leave the byte range, hence the clamping. For y 100, cb 128 and cr 255, red is
    // 278 and cut to 255, green is 100 - 90 = 10 and blue stays 100, giving 0xFFFF0A64.
    const int r = std::clamp(y + t.crToRed[cr], 0, 255);
    const int g = std::clamp(y - t.cbToGreen[cb] - t.crToGreen[cr], 0, 255);
    const int b = std::clamp(y + t.cbToBlue[cb], 0, 255);
    return 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

void gfxVideo::ConvertFrame()
{
    // Without a texture the frame is dropped here, while the clock and the decoding in Update
    // carry on.
    if (m_texture == -1 || m_theoraHeaders == 0)
        return;
    int pitch = 0;
    std::uint32_t* pixels = m_textures->LockTexture(m_texture, pitch);
    if (!pixels)
        return; // a texture that cannot be locked (a render target)
    const int px = int(m_codec->info.pic_x);
    const int py = int(m_codec->info.pic_y);
    const Plane& luma = m_planes[0];
    const Plane& cbPlane = m_planes[1];
    const Plane& crPlane = m_planes[2];
    for (int k = 0; k < m_outputHeight; ++k) {
        // The pitch is in bytes and a pixel takes four, so it is divided before being added to a
        // pixel pointer.
        std::uint32_t* row = pixels + ptrdiff_t(k) * (pitch / 4);
        // The picture may start inside the coded frame, so its offset is added to rows and columns
        // alike.
        const int ly = k + py;
        const int cy = (k + py) / 2;
        for (int c = 0; c < m_outputWidth; ++c) {
            const int y = luma.pixels[size_t(ly * luma.stride + px + c)];
            // Neighbouring pixels share a chroma sample: with a picture offset of 16, columns 4
            // and 5 both read chroma column 8 + 2 = 10.
            const int cb = cbPlane.pixels[size_t(cy * cbPlane.stride + px / 2 + c / 2)];
            const int cr = crPlane.pixels[size_t(cy * crPlane.stride + px / 2 + c / 2)];
            row[c] = ConvertPixel(y, cb, cr);
        }
    }
    // Pairs with the successful lock above; the early returns leave before anything is locked.
    m_textures->UnlockTexture(m_texture);
}
