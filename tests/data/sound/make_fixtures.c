/* Writes the small Ogg Vorbis fixtures the sound tests use.
 *
 *   cc make_fixtures.c -o make_fixtures $(pkg-config --cflags --libs vorbisenc vorbis ogg)
 *   ./make_fixtures .
 *
 * tone.ogg    mono, 44100 Hz, 88200 samples (2 s of a quiet 440 Hz sine)
 * blip.ogg    mono, 44100 Hz, 4410 samples (0.1 s of a 880 Hz sine)
 * stereo.ogg  two channels, 44100 Hz, 4410 samples per channel
 * broken.ogg  mono, one page per packet, one audio page in the middle damaged
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vorbis/vorbisenc.h>

static int writeOgg(const char* path, int channels, long samples, double freq, double amplitude,
                    int pagePerPacket)
{
    FILE* out = fopen(path, "wb");
    if (!out) return 1;

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, 44100, -0.1f) != 0) return 1;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) {
        fwrite(page.header, 1, page.header_len, out);
        fwrite(page.body, 1, page.body_len, out);
    }

    const long chunk = 1024;
    long done = 0;
    int eos = 0;
    while (!eos) {
        long n = samples - done < chunk ? samples - done : chunk;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, (int)n);
            for (long i = 0; i < n; ++i) {
                double t = (double)(done + i) / 44100.0;
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = (float)(amplitude * sin(2.0 * M_PI * freq * (c + 1) * t));
            }
            vorbis_analysis_wrote(&vd, (int)n);
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, NULL);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && (pagePerPacket ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page))) {
                    fwrite(page.header, 1, page.header_len, out);
                    fwrite(page.body, 1, page.body_len, out);
                    if (ogg_page_eos(&page)) eos = 1;
                }
            }
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    fclose(out);
    return 0;
}

/* Flips one byte in the body of the middle audio page: its checksum fails, the
 * decoder drops the page and reports a gap in the stream. */
static int corruptMiddlePage(const char* path)
{
    FILE* f = fopen(path, "r+b");
    if (!f) return 1;
    static unsigned char data[1 << 16];
    size_t size = fread(data, 1, sizeof data, f);
    long pages[256];
    int count = 0;
    for (size_t i = 0; i + 27 < size && count < 256; ++i)
        if (memcmp(data + i, "OggS", 4) == 0) pages[count++] = (long)i;
    if (count < 6) return 1;
    long page = pages[count / 2 + 1];
    long bodyStart = page + 27 + data[page + 26];
    data[bodyStart] ^= 0xFF;
    fseek(f, bodyStart, SEEK_SET);
    fwrite(data + bodyStart, 1, 1, f);
    fclose(f);
    return 0;
}

int main(int argc, char** argv)
{
    const char* dir = argc > 1 ? argv[1] : ".";
    char tone[1024], blip[1024], stereo[1024], broken[1024];
    snprintf(tone, sizeof tone, "%s/tone.ogg", dir);
    snprintf(blip, sizeof blip, "%s/blip.ogg", dir);
    snprintf(stereo, sizeof stereo, "%s/stereo.ogg", dir);
    snprintf(broken, sizeof broken, "%s/broken.ogg", dir);
    if (writeOgg(tone, 1, 88200, 440.0, 0.2, 0)) return 1;
    if (writeOgg(blip, 1, 4410, 880.0, 0.3, 0)) return 1;
    if (writeOgg(stereo, 2, 4410, 440.0, 0.3, 0)) return 1;
    if (writeOgg(broken, 1, 4410, 880.0, 0.3, 1) || corruptMiddlePage(broken)) return 1;
    return 0;
}
