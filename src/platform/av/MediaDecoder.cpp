/*
 * Turns an FFmpeg input into a queue of pictures and sounds. open() connects, picks a video and an
 * audio stream and prepares a decoder for each; next() then reads packets until a decoder has put
 * something into `ready`, and hands out the front. The packet, frame, scaler and resampler in
 * Streams are reused from call to call, so calls must not overlap. seek() empties the queue and
 * the decoders, and next() continues from the new position.
 */
#include "platform/av/MediaDecoder.h"

#include <cmath>
#include <deque>
#include <string_view>

#include <spdlog/spdlog.h>

#include "platform/av/FfmpegHandles.h"
#include "platform/av/VideoPlayer.h"

namespace av {
namespace {

std::string mediaErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// A nonzero result makes FFmpeg give up the blocking call it is in; an empty function never
// aborts.
int mediaAbortCheck(void* opaque) {
    const auto& shouldAbort = *static_cast<const std::function<bool()>*>(opaque);
    return shouldAbort && shouldAbort() ? 1 : 0;
}

// Null means this stream cannot be decoded; open() then carries on with the other one, if there is
// one.
ffmpeg::CodecContext openMediaCodec(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        return nullptr;
    }
    ffmpeg::CodecContext context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0 ||
        avcodec_open2(context.get(), codec, nullptr) < 0) {
        return nullptr;
    }
    context->pkt_timebase = stream.time_base;
    return context;
}

}  // namespace

struct MediaDecoder::Streams {
    std::function<bool()> shouldAbort;  // FFmpeg's interrupt callback points here: the Streams never move
    // Declared after shouldAbort and so destroyed before it: the callback's target still exists
    // while the input closes.
    ffmpeg::FormatContext format;
    int videoIndex = -1;
    int audioIndex = -1;
    ffmpeg::CodecContext video;
    ffmpeg::CodecContext audio;
    ffmpeg::Scaler scaler;
    ffmpeg::Resampler resampler;
    PcmFormat soundFormat;
    AVChannelLayout soundLayout{};
    ffmpeg::Packet packet{av_packet_alloc()};
    ffmpeg::Frame frame{av_frame_alloc()};
    std::deque<Unit> ready;
    bool flushed = false;

    ~Streams() { av_channel_layout_uninit(&soundLayout); }

    // Timestamps count in the stream's own time base: a stamp of 180000 at 1/90000 s is 2.0 s. A
    // frame without one is placed at 0.
    double secondsOf(const AVFrame& decoded, int streamIndex) const {
        const std::int64_t stamp = decoded.best_effort_timestamp;
        if (stamp == AV_NOPTS_VALUE) {
            return 0.0;
        }
        return static_cast<double>(stamp) * av_q2d(format->streams[streamIndex]->time_base);
    }

    // Keeps the sample rate and converts only the sample format and layout: mono stays mono, while
    // 5.1 sound is mixed down to stereo. On false, open() drops the audio decoder.
    bool setUpResampler() {
        const int channels = std::min(audio->ch_layout.nb_channels, 2);
        av_channel_layout_default(&soundLayout, channels);
        soundFormat = {static_cast<double>(audio->sample_rate), channels};
        SwrContext* context = nullptr;
        if (swr_alloc_set_opts2(&context, &soundLayout, AV_SAMPLE_FMT_S16, audio->sample_rate, &audio->ch_layout,
                                audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0) {
            return false;
        }
        resampler.reset(context);
        return swr_init(resampler.get()) >= 0;
    }

    void takePicture(const AVFrame& decoded) {
        img::Bitmap bitmap(decoded.width, decoded.height);
        if (bitmap.empty()) {
            return;
        }
        // sws_getCachedContext either reuses the old context or frees it and makes another, so the
        // scaler has to give up ownership first. Width and height are the same on both sides; only
        // the pixel format changes.
        scaler.reset(sws_getCachedContext(scaler.release(), decoded.width, decoded.height,
                                          static_cast<AVPixelFormat>(decoded.format), decoded.width, decoded.height,
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler) {
            return;
        }
        std::uint8_t* planes[4] = {bitmap.pixels().data(), nullptr, nullptr, nullptr};
        const int strides[4] = {static_cast<int>(bitmap.rowBytes()), 0, 0, 0};
        sws_scale(scaler.get(), decoded.data, decoded.linesize, 0, decoded.height, planes, strides);
        ready.push_back(Picture{std::move(bitmap), secondsOf(decoded, videoIndex)});
    }

    void takeSound(const AVFrame& decoded) {
        // An upper bound, so the buffer is allocated for it and then cut to what was really
        // converted: 1024 stereo frames of 16 bits keep 4096 bytes.
        const int capacity = swr_get_out_samples(resampler.get(), decoded.nb_samples);
        if (capacity <= 0) {
            return;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(capacity) * soundFormat.bytesPerFrame());
        std::uint8_t* out = bytes.data();
        const int converted = swr_convert(resampler.get(), &out, capacity,
                                          const_cast<const std::uint8_t**>(decoded.extended_data), decoded.nb_samples);
        if (converted <= 0) {
            return;
        }
        bytes.resize(static_cast<std::size_t>(converted) * soundFormat.bytesPerFrame());
        ready.push_back(Sound{std::move(bytes), secondsOf(decoded, audioIndex)});
    }

    // Hands a packet (or the end of input, as null) to its decoder and collects what comes out.
    void decode(AVCodecContext& codec, const AVPacket* input, bool isVideo) {
        if (avcodec_send_packet(&codec, input) < 0) {
            return;  // a damaged packet: skip it, as players do
        }
        // One packet may yield no frame or several. Receiving until the decoder has no more to
        // give leaves it ready to accept the next packet.
        while (avcodec_receive_frame(&codec, frame.get()) >= 0) {
            if (isVideo) {
                takePicture(*frame);
            } else {
                takeSound(*frame);
            }
            av_frame_unref(frame.get());
        }
    }
};

std::unique_ptr<MediaDecoder> MediaDecoder::open(const std::string& url, const VideoPlayerOptions& options,
                                                 std::function<bool()> shouldAbort, std::string& error) {
    auto streams = std::make_unique<Streams>();
    streams->shouldAbort = std::move(shouldAbort);

    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        error = "out of memory";
        return nullptr;
    }
    // Set before opening, because connecting can already block.
    context->interrupt_callback = {mediaAbortCheck, &streams->shouldAbort};

    AVDictionary* settings = nullptr;
    av_dict_set(&settings, "protocol_whitelist", VideoPlayerOptions::kProtocolWhitelist, 0);
    // FFmpeg takes this timeout in microseconds: 2.5 s becomes 2500000.
    av_dict_set_int(&settings, "rw_timeout",
                    static_cast<std::int64_t>(std::llround(options.readWriteTimeoutSeconds * 1e6)), 0);
    av_dict_set(&settings, "tls_verify", "1", 0);
    if (!options.certificateAuthorityFile.empty()) {
        av_dict_set(&settings, "ca_file", options.certificateAuthorityFile.c_str(), 0);
    }
    const int opened = avformat_open_input(&context, url.c_str(), nullptr, &settings);
    // Opening removes the entries it used and leaves the rest in the dictionary, which still has
    // to be freed, whether or not the open succeeded.
    ffmpeg::DictionaryFreer{}(settings);
    if (opened < 0) {
        error = mediaErrorText(opened);  // avformat_open_input freed the context
        return nullptr;
    }
    // From here on Streams owns the context, so the returns below close it.
    streams->format.reset(context);
    if (const int found = avformat_find_stream_info(context, nullptr); found < 0) {
        error = mediaErrorText(found);
        return nullptr;
    }

    // A negative index means there is no such stream, and matches no packet in next().
    streams->videoIndex = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    streams->audioIndex = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (streams->videoIndex >= 0) {
        streams->video = openMediaCodec(*context->streams[streams->videoIndex]);
    }
    if (streams->audioIndex >= 0) {
        streams->audio = openMediaCodec(*context->streams[streams->audioIndex]);
        if (streams->audio && !streams->setUpResampler()) {
            // Without a working resampler the sound is given up: hasAudio() turns false and next()
            // skips the audio packets.
            streams->audio.reset();
        }
    }
    if (!streams->video && !streams->audio) {
        error = "no stream that can be decoded";
        return nullptr;
    }
    return std::make_unique<MediaDecoder>(std::move(streams));
}

MediaDecoder::MediaDecoder(std::unique_ptr<Streams> streams) : streams_(std::move(streams)) {}

MediaDecoder::~MediaDecoder() = default;

double MediaDecoder::duration() const {
    const std::int64_t length = streams_->format->duration;
    if (length == AV_NOPTS_VALUE || length <= 0) {
        return 0.0;
    }
    // The container's length is in AV_TIME_BASE units, a million to the second: 12500000 is 12.5
    // s.
    return static_cast<double>(length) / AV_TIME_BASE;
}

bool MediaDecoder::hasAudio() const {
    return streams_->audio != nullptr;
}

PcmFormat MediaDecoder::audioFormat() const {
    return streams_->soundFormat;
}

MediaDecoder::Unit MediaDecoder::next() {
    auto& s = *streams_;
    while (s.ready.empty()) {
        if (s.flushed) {
            return End{};
        }
        const int read = av_read_frame(s.format.get(), s.packet.get());
        if (read == AVERROR_EOF) {
            // Decoders may hold frames back, so the end of input is passed on as a null packet to
            // get the last ones out. End is returned only once those have been handed over, and
            // again on each later call until a seek.
            if (s.video) {
                s.decode(*s.video, nullptr, true);
            }
            if (s.audio) {
                s.decode(*s.audio, nullptr, false);
            }
            s.flushed = true;
            continue;
        }
        if (read < 0) {
            return Failure{mediaErrorText(read)};
        }
        if (s.packet->stream_index == s.videoIndex && s.video) {
            s.decode(*s.video, s.packet.get(), true);
        } else if (s.packet->stream_index == s.audioIndex && s.audio) {
            s.decode(*s.audio, s.packet.get(), false);
        }
        // av_read_frame gives the packet a new reference each time; it is dropped here even when
        // the packet belonged to neither stream.
        av_packet_unref(s.packet.get());
    }
    Unit unit = std::move(s.ready.front());
    s.ready.pop_front();
    return unit;
}

bool MediaDecoder::seek(double seconds) {
    auto& s = *streams_;
    const auto target = static_cast<std::int64_t>(std::llround(seconds * AV_TIME_BASE));
    // Stream -1 puts the times in AV_TIME_BASE units. Passing the target as the upper limit too
    // forbids landing after it. On failure, the queue and the decoders stay as they were.
    if (avformat_seek_file(s.format.get(), -1, INT64_MIN, target, target, 0) < 0) {
        spdlog::warn("av: cannot seek to {:.3f} s", seconds);
        return false;
    }
    // Drops frames from the old position, and lets a decoder that was drained at the end of input
    // accept packets again.
    if (s.video) {
        avcodec_flush_buffers(s.video.get());
    }
    if (s.audio) {
        avcodec_flush_buffers(s.audio.get());
    }
    s.ready.clear();
    s.flushed = false;
    return true;
}

}  // namespace av
