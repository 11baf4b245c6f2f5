/*
 * Encodes a synthetic picture track and sound track with FFmpeg, muxes them into a scratch file
 * and reads that file back into memory. makeFlvClip() sets up both encoders and streams before the
 * header is written, then feeds one picture and its share of samples per step through flvEncode().
 * After the last step both encoders are flushed, the trailer is written and the file is closed
 * before it is read. A failed FFmpeg call that is checked on the way returns early with the bytes
 * still empty, and the smart pointers release what was made.
 */
#include "support/FlvClip.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "support/WavWriter.h"

namespace lumesca::test {
namespace {

struct FlvOutputCloser {
    void operator()(AVFormatContext* context) const {
        // pb stays null until avio_open() succeeds, and avformat_free_context() does not close it.
        if (context->pb) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};
struct FlvCodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FlvFrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct FlvPacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using FlvCodec = std::unique_ptr<AVCodecContext, FlvCodecCloser>;

// Encodes one frame (null: flush) and writes every packet that comes out.
bool flvEncode(AVFormatContext& output, AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
    if (avcodec_send_frame(&codec, frame) < 0) {
        return false;
    }
    std::unique_ptr<AVPacket, FlvPacketFreer> packet(av_packet_alloc());
    // Ends when the encoder wants another frame or is fully drained; one frame may yield no packet
    // or several.
    while (avcodec_receive_packet(&codec, packet.get()) >= 0) {
        // The encoder counts in its own ticks and the FLV muxer in milliseconds: at 10 pictures a
        // second, picture 3 goes from timestamp 3 to 300.
        av_packet_rescale_ts(packet.get(), codec.time_base, stream.time_base);
        packet->stream_index = stream.index;
        // This call takes over the packet's data and leaves the packet blank, ready for the next
        // receive.
        if (av_interleaved_write_frame(&output, packet.get()) < 0) {
            return false;
        }
    }
    return true;
}

FlvCodec openFlvEncoder(AVCodecID id, const std::function<void(AVCodecContext&)>& configure) {
    const AVCodec* encoder = avcodec_find_encoder(id);
    FlvCodec codec(encoder ? avcodec_alloc_context3(encoder) : nullptr);
    if (!codec) {
        return nullptr;
    }
    // Settings such as size, format and time base must be in place before avcodec_open2() reads
    // them.
    configure(*codec);
    return avcodec_open2(codec.get(), encoder, nullptr) < 0 ? nullptr : std::move(codec);
}

}  // namespace

FlvClip makeFlvClip(const std::filesystem::path& scratchFile, const FlvClipShape& shape) {
    FlvClip clip;
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "flv", scratchFile.c_str()) < 0) {
        return clip;
    }
    std::unique_ptr<AVFormatContext, FlvOutputCloser> output(raw);

    auto video = openFlvEncoder(AV_CODEC_ID_FLV1, [&](AVCodecContext& codec) {
        codec.width = shape.width;
        codec.height = shape.height;
        codec.pix_fmt = AV_PIX_FMT_YUV420P;
        codec.time_base = {1, shape.framesPerSecond};
        codec.framerate = {shape.framesPerSecond, 1};
        codec.gop_size = shape.keyFrameInterval;
        codec.max_b_frames = 0;
        codec.bit_rate = 400000;
    });
    auto audio = openFlvEncoder(AV_CODEC_ID_PCM_S16LE, [&](AVCodecContext& codec) {
        codec.sample_fmt = AV_SAMPLE_FMT_S16;
        codec.sample_rate = shape.sampleRate;
        codec.time_base = {1, shape.sampleRate};
        av_channel_layout_default(&codec.ch_layout, 1);
    });
    if (!video || !audio) {
        return clip;
    }
    AVStream* videoStream = avformat_new_stream(output.get(), nullptr);
    AVStream* audioStream = avformat_new_stream(output.get(), nullptr);
    if (!videoStream || !audioStream || avcodec_parameters_from_context(videoStream->codecpar, video.get()) < 0 ||
        avcodec_parameters_from_context(audioStream->codecpar, audio.get()) < 0) {
        return clip;
    }
    videoStream->time_base = video->time_base;
    audioStream->time_base = audio->time_base;
    if (avio_open(&output->pb, scratchFile.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(output.get(), nullptr) < 0) {
        return clip;
    }

    const int pictures = static_cast<int>(shape.seconds * shape.framesPerSecond);
    // 22050 Hz at 10 pictures a second gives 2205 samples each; the division drops any remainder,
    // so 11025 Hz gives 1102.
    const int samplesPerPicture = shape.sampleRate / shape.framesPerSecond;
    clip.sound = rampSamples(static_cast<std::size_t>(pictures * samplesPerPicture), 1, 1);
    std::unique_ptr<AVFrame, FlvFrameFreer> picture(av_frame_alloc());
    std::unique_ptr<AVFrame, FlvFrameFreer> sound(av_frame_alloc());
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = shape.width;
    picture->height = shape.height;
    sound->format = AV_SAMPLE_FMT_S16;
    sound->sample_rate = shape.sampleRate;
    sound->nb_samples = samplesPerPicture;
    av_channel_layout_default(&sound->ch_layout, 1);
    if (av_frame_get_buffer(picture.get(), 0) < 0 || av_frame_get_buffer(sound.get(), 0) < 0) {
        return clip;
    }
    for (int index = 0; index < pictures; ++index) {
        // The encoder may still hold a reference to the last frame's buffer; a shared buffer is
        // copied here before it is overwritten.
        if (av_frame_make_writable(picture.get()) < 0 || av_frame_make_writable(sound.get()) < 0) {
            return clip;
        }
        // Starts at 16 and climbs by 8: picture 27 gets 232, then picture 28 wraps to 20, since
        // 224 % 220 is 4.
        const auto grey = static_cast<std::uint8_t>(16 + (index * 8) % 220);
        for (int plane = 0; plane < 3; ++plane) {
            // In 4:2:0 the two colour planes have half the rows; the value 128 there means no
            // colour.
            const int rows = plane == 0 ? shape.height : shape.height / 2;
            for (int row = 0; row < rows; ++row) {
                std::fill_n(picture->data[plane] + row * picture->linesize[plane], picture->linesize[plane],
                            plane == 0 ? grey : std::uint8_t{128});
            }
        }
        picture->pts = index;
        std::copy_n(clip.sound.begin() + index * samplesPerPicture, samplesPerPicture,
                    reinterpret_cast<std::int16_t*>(sound->data[0]));
        // Counted in samples, the audio time base: picture 3 of the default shape starts its sound
        // at 6615.
        sound->pts = static_cast<std::int64_t>(index) * samplesPerPicture;
        if (!flvEncode(*output, *video, *videoStream, picture.get()) ||
            !flvEncode(*output, *audio, *audioStream, sound.get())) {
            return clip;
        }
    }
    // Frames an encoder still holds come out here and must be written before the trailer.
    if (!flvEncode(*output, *video, *videoStream, nullptr) || !flvEncode(*output, *audio, *audioStream, nullptr) ||
        av_write_trailer(output.get()) < 0) {
        return clip;
    }
    // Closes the file, which writes out what is still buffered; reading it earlier could miss the
    // end.
    output.reset();
    std::ifstream file(scratchFile, std::ios::binary);
    clip.bytes.assign(std::istreambuf_iterator<char>(file), {});
    return clip;
}

}  // namespace lumesca::test
