/*
 * Turns a float sample buffer into Ogg Vorbis bytes in memory, and writes byte buffers to disk
 * through a temporary file. Encoder wraps one libvorbis and libogg session: start emits the header
 * packets, feed passes chunks of samples to analysis, and finish signals the end of the stream.
 * Each step appends every completed page to the caller's vector. The order start, any number of
 * feeds, then finish is required, because feed and finish use state that only start sets up.
 */
#include "OggWriter.h"

#include "Synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace synth {

namespace {

void appendPage(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the libvorbis and libogg state of one encode.
class Encoder {
public:
    // ok records whether dsp, block and stream were set up. The destructor clears those only after
    // a successful start, while info and comment are always initialised.
    Encoder() : ok(false)
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder()
    {
        if (ok) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool start(float quality, int serial, std::vector<unsigned char>& out)
    {
        // Requests one channel at kRate. On failure this returns before any other state is
        // initialised, leaving ok false.
        if (vorbis_encode_init_vbr(&info, 1, kRate, quality) != 0)
            return false;
        vorbis_comment_add_tag(&comment, "ENCODER", "quorble gen_sounds");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, serial);
        ok = true;

        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        ogg_page page;
        // Flushing puts the headers on their own pages ahead of any audio page, and the loop runs
        // until no data remains.
        while (ogg_stream_flush(&stream, &page) != 0)
            appendPage(out, page);
        return true;
    }

    void feed(const float* samples, int count, std::vector<unsigned char>& out)
    {
        // Mono input, so only channel 0 of the analysis buffer is filled.
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i)
            buffer[0][i] = samples[i];
        vorbis_analysis_wrote(&dsp, count);
        drain(out);
    }

    void finish(std::vector<unsigned char>& out)
    {
        // A zero count marks the end of input, so the remaining blocks and the final packet come
        // out.
        vorbis_analysis_wrote(&dsp, 0);
        drain(out);
        ogg_page page;
        // Flush rather than pageout here, so the last partly filled page is written too.
        while (ogg_stream_flush(&stream, &page) != 0)
            appendPage(out, page);
    }

private:
    void drain(std::vector<unsigned char>& out)
    {
        // During streaming, pageout returns only full pages; the rest stays buffered until finish
        // flushes it.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage(out, page);
            }
        }
    }

    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool ok;
};

}  // namespace

std::vector<unsigned char> encodeVorbis(const std::vector<float>& samples, float quality,
                                        int serial)
{
    std::vector<unsigned char> out;
    Encoder encoder;
    if (!encoder.start(quality, serial, out))
        return {};
    constexpr int kChunk = 4096;
    // Feeds 4096-sample chunks, with a shorter final chunk. Empty input still produces the headers
    // and an end-of-stream.
    for (size_t pos = 0; pos < samples.size(); pos += kChunk) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, samples.size() - pos));
        encoder.feed(samples.data() + pos, n, out);
    }
    encoder.finish(out);
    return out;
}

bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // Until the rename succeeds, the file at `path` is not touched. On any failure the temporary
    // file is removed and false is returned.
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace synth
