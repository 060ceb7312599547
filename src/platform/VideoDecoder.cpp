// FFmpeg decoding of a local video file on its own thread, handing pictures to the frame thread.
#include "platform/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/AudioDevice.h"
#include "platform/Limits.h"

namespace pb {
namespace {

std::string averror(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// Owners of the FFmpeg objects, so every early return frees them.
struct Input {
    // Stays null until open() succeeds, since FFmpeg frees the context itself when opening fails;
    // closing a null context does nothing.
    AVFormatContext* fmt = nullptr;
    ~Input() { avformat_close_input(&fmt); }
    int open(const std::string& path) {
        int err = avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
        if (err < 0) return err;
        // Some containers don't state sizes, rates or codec details in their header, so FFmpeg
        // reads ahead into the packets to fill them in.
        return avformat_find_stream_info(fmt, nullptr);
    }
    // Milliseconds of `ts` in `tb` from the file's start.
    double ms(int64_t ts, AVRational tb) const {
        // The container's start time is in microseconds, hence the division by 1000. With a start
        // of 1,400,000 and a time base of 1/90000, a `ts` of 126000 is 1400 ms less 1400 ms, so 0.
        const double start = fmt->start_time == AV_NOPTS_VALUE ? 0 : fmt->start_time / 1000.0;
        return ts * av_q2d(tb) * 1000.0 - start;
    }
};
// Opens the file and finds its picture track: the track's index, or -1 with the reason in `why`.
int openPictureTrack(Input& in, const std::string& path, bool again, std::string& why) {
    const int err = in.open(path);
    if (err < 0) {
        why = "cannot open " + path + (again ? " again: " : ": ") + averror(err);
        return -1;
    }
    const int video = av_find_best_stream(in.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) why = path + " has no picture track";
    return video < 0 ? -1 : video;
}
// A decoder set up from a track's stored parameters. The context is freed on destruction even when
// open() stopped halfway, and freeing a null one does nothing.
struct Codec {
    AVCodecContext* ctx = nullptr;
    ~Codec() { avcodec_free_context(&ctx); }
    int open(const AVStream* st, int threads) {
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return AVERROR_DECODER_NOT_FOUND;
        ctx = avcodec_alloc_context3(codec);
        if (!ctx) return AVERROR(ENOMEM);
        int err = avcodec_parameters_to_context(ctx, st->codecpar);
        if (err < 0) return err;
        // Tells the decoder the unit of the packets' timestamps, which the copied parameters do
        // not carry.
        ctx->pkt_timebase = st->time_base;
        ctx->thread_count = threads;
        return avcodec_open2(ctx, codec, nullptr);
    }
};
struct Packet {
    AVPacket* p = av_packet_alloc();
    ~Packet() { av_packet_free(&p); }
};
struct Frame {
    AVFrame* f = av_frame_alloc();
    ~Frame() { av_frame_free(&f); }
};

// Appends the low `bytes` bytes of `v`, lowest first, as WAV needs on any machine: 0xAC44 in two
// bytes becomes 44 AC.
void putLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A WAV file around 16-bit stereo PCM at the mixer's rate, which the sound layer decodes as is.
std::vector<uint8_t> wavFile(const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> out;
    // The header takes 44 bytes: 12 for RIFF, size and WAVE, 24 for the format chunk and 8 for the
    // data chunk's head.
    out.reserve(44 + pcm.size());
    const auto rate = uint32_t(AudioDevice::kFrequency);
    const auto frameBytes = uint32_t(AudioDevice::kBytesPerFrame);
    for (char c : std::string("RIFF")) out.push_back(uint8_t(c));
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the samples.
    putLE(out, uint32_t(36 + pcm.size()), 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(uint8_t(c));
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, uint32_t(AudioDevice::kChannels), 2);
    putLE(out, rate, 4);
    putLE(out, rate * frameBytes, 4);
    putLE(out, frameBytes, 2);
    putLE(out, 16, 2);
    for (char c : std::string("data")) out.push_back(uint8_t(c));
    putLE(out, uint32_t(pcm.size()), 4);
    out.insert(out.end(), pcm.begin(), pcm.end());
    return out;
}

// The sound track resampled to the mixer's format, silence first where the track starts late.
class SoundTrack {
public:
    ~SoundTrack() { swr_free(&swr_); }
    bool open(const AVStream* st, std::string& why) {
        int err = codec_.open(st, 1);
        if (err < 0) {
            why = "sound track: " + averror(err);
            return false;
        }
        AVChannelLayout in;
        // Some tracks give only a channel count. The resampler needs a real layout, so the usual
        // one for that count is taken, such as stereo for 2.
        if (codec_.ctx->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, codec_.ctx->ch_layout.nb_channels);
        else
            av_channel_layout_copy(&in, &codec_.ctx->ch_layout);
        AVChannelLayout out;
        av_channel_layout_default(&out, AudioDevice::kChannels);
        err = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, AudioDevice::kFrequency, &in,
                                  codec_.ctx->sample_fmt, codec_.ctx->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        if (err >= 0) err = swr_init(swr_);
        if (err < 0) {
            why = "sound track: " + averror(err);
            return false;
        }
        return true;
    }
    // Feeds one packet and appends all the sound it yields; a null packet makes the decoder hand
    // out what it still holds. `firstMs` counts only while no sound is stored: later packets are
    // joined end to end, whatever their times.
    void decode(const AVPacket* pkt, double firstMs) {
        if (avcodec_send_packet(codec_.ctx, pkt) < 0) return;  // a damaged packet is skipped
        while (avcodec_receive_frame(codec_.ctx, frame_.f) >= 0) {
            // Leading silence is cut to whole sample frames before the multiplication by bytes,
            // which keeps the channels aligned. A track starting at 500 ms gets 22050 silent
            // frames at a rate of 44100.
            if (pcm_.empty() && firstMs > 0)
                pcm_.resize(size_t(firstMs * AudioDevice::kFrequency / 1000.0) * AudioDevice::kBytesPerFrame, 0);
            convert(frame_.f->extended_data, frame_.f->nb_samples);
            av_frame_unref(frame_.f);
        }
    }
    // The decoder is emptied first, because its last frames still have to pass through the
    // resampler, which then gives up its own remainder. The samples are moved out, so this is the
    // last call on the object.
    std::vector<uint8_t> finish() {
        decode(nullptr, 0);
        convert(nullptr, 0);
        return std::move(pcm_);
    }

private:
    void convert(uint8_t** in, int samples) {
        // An upper bound that includes samples the resampler kept from earlier calls. The buffer
        // grows by that much and is cut back afterwards to what really came out.
        const int room = swr_get_out_samples(swr_, samples);
        if (room <= 0) return;
        const size_t at = pcm_.size();
        pcm_.resize(at + size_t(room) * AudioDevice::kBytesPerFrame);
        uint8_t* out = pcm_.data() + at;
        const int got = swr_convert(swr_, &out, room, const_cast<const uint8_t**>(in), samples);
        // A failed conversion returns a negative count; taking it as 0 puts the buffer back to its
        // earlier length.
        pcm_.resize(at + size_t(std::max(got, 0)) * AudioDevice::kBytesPerFrame);
    }
    Codec codec_;
    Frame frame_;
    SwrContext* swr_ = nullptr;
    std::vector<uint8_t> pcm_;
};

// The container's own track id where its reader gives one (MP4), else the track's place among the
// file's tracks from 1, which is the TrackNumber in the Matroska files FFmpeg writes.
int trackId(const AVStream* st) { return st->id > 0 ? st->id : st->index + 1; }

bool isTextTrack(AVCodecID id) { return id == AV_CODEC_ID_SUBRIP || id == AV_CODEC_ID_TEXT; }

// Lines of a text track, each followed by an empty line at its end unless the next begins by then.
void addLines(std::vector<VideoDecoder::TextSample>& out, std::vector<std::pair<VideoDecoder::TextSample, double>> lines) {
    // Expects the lines of a single track, since the check for a following line looks only at the
    // next entry. Lines with equal times keep their file order.
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first.timeMs < b.first.timeMs; });
    for (size_t i = 0; i < lines.size(); ++i) {
        out.push_back(lines[i].first);
        const double end = lines[i].second;
        // A line from 1000 to 3000 ms followed by one at 3000 needs no empty sample; if the next
        // starts at 4000, an empty one is added at 3000. A line without a duration has its end
        // equal to its start and so stays until the next.
        const bool followed = i + 1 < lines.size() && lines[i + 1].first.timeMs <= end;
        if (end > lines[i].first.timeMs && !followed) out.push_back({lines[i].first.trackId, end, ""});
    }
}

}  // namespace

// `ahead` is raised to at least 1: with 0 the decoding thread would wait for room in the queue
// that could never come.
VideoDecoder::VideoDecoder(std::string path, int ahead)
    : path_(std::move(path)), ahead_(size_t(std::max(ahead, 1))) {
    // Failures come back as error() for the app to log; FFmpeg's own lines would only repeat them.
    av_log_set_level(AV_LOG_FATAL);
    // Started in the body, when all members are constructed, because run() uses them at once.
    thread_ = std::thread([this] { run(); });
}

VideoDecoder::~VideoDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so the decoding thread cannot miss it between testing its wait
        // condition and going to sleep. The join then keeps the members alive until that thread
        // has left them.
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

VideoDecoder::State VideoDecoder::state(bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits until opening succeeded or failed, but 20 seconds at most, so the result can still be
    // Opening.
    if (wait) changed_.wait_for(lock, std::chrono::seconds(20), [this] { return state_ != State::Opening; });
    return state_;
}

std::string VideoDecoder::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

bool VideoDecoder::drained() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The end of decoding is not enough: pictures decoded before it may still be waiting to be
    // shown.
    return ended_ && queue_.empty();
}

int64_t VideoDecoder::decodedFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoded_;
}

void VideoDecoder::fail(const std::string& why) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = why;
        // Only a failure while opening changes the state. A later one leaves it Ready, so
        // frameAt() still hands out the pictures already queued, and `ended_` releases a caller
        // waiting for more.
        if (state_ == State::Opening) state_ = State::Failed;
        ended_ = true;
    }
    changed_.notify_all();
}

// Takes the newest picture due by `ms` and drops the older ones. With pictures at 0, 40, 80 and
// 120 and `ms` = 90, the one at 80 is shown, 120 stays queued, and the buffers of 0 and 40 are
// recycled. False means nothing new is due and `target` is unchanged.
bool VideoDecoder::frameAt(double ms, BitmapData& target, bool wait) {
    Picture picture;
    bool got = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (state_ != State::Ready) return false;
        // Fixed once before the loop, so repeated wake-ups cannot stretch the wait beyond 10
        // seconds in total.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            while (!queue_.empty() && queue_.front().ms <= ms) {
                if (got) spare_.push_back(std::move(picture.pixels));
                picture = std::move(queue_.front());
                queue_.pop_front();
                got = true;
            }
            // A picture left in the queue lies after `ms`, which proves that everything due has
            // arrived. An empty queue proves nothing until decoding has ended.
            if (!wait || !queue_.empty() || ended_) break;
            changed_.notify_all();  // room in the queue: the thread decodes on
            if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) break;
        }
    }
    changed_.notify_all();
    if (!got) return false;
    // Read without the lock: run() writes `info_` once, before it sets Ready, and Ready was seen
    // above under the mutex.
    const int w = info_.width, h = info_.height;
    if (target.width() == w && target.height() == h && picture.pixels.size() == size_t(w) * h * 4) {
        uint8_t* dst = target.data();
        // Copied row by row because the target's stride may be larger than the picture's row of w
        // * 4 bytes.
        for (int y = 0; y < h; ++y) std::memcpy(dst + size_t(y) * target.stride(), &picture.pixels[size_t(y) * w * 4], size_t(w) * 4);
        target.markChanged();
    }
    shownMs_ = picture.ms;
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(picture.pixels));
    return true;
}

void VideoDecoder::run() {
    Info info;
    if (!open(info)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        // Stored under the same lock as the Ready state, so whoever sees Ready also sees the
        // complete info.
        info_ = std::move(info);
        state_ = State::Ready;
    }
    changed_.notify_all();
    const bool whole = decodePictures();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
        (void)whole;
    }
    changed_.notify_all();
}

// The header, cue points, timed text and the whole sound track: one pass that skips the pictures.
bool VideoDecoder::open(Info& info) {
    Input in;
    std::string problem;
    const int video = openPictureTrack(in, path_, false, problem);
    if (video < 0) {
        fail(problem);
        return false;
    }
    int err = 0;
    const AVStream* vs = in.fmt->streams[video];
    info.width = vs->codecpar->width;
    info.height = vs->codecpar->height;
    // Checked before any picture is decoded, as these sizes determine the width * height * 4 bytes
    // of each picture buffer.
    if (!pictureSizeAllowed(info.width, info.height)) {
        fail(path_ + ": picture size " + BitmapData::sizeText(info.width, info.height) + " is not allowed");
        return false;
    }
    const AVRational rate = av_guess_frame_rate(in.fmt, const_cast<AVStream*>(vs), nullptr);
    // 0 stands for an unknown rate; decodePictures() then falls back to a fixed step.
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (in.fmt->duration > 0) info.durationMs = in.fmt->duration / 1000.0;
    else if (vs->duration > 0) info.durationMs = vs->duration * av_q2d(vs->time_base) * 1000.0;

    for (unsigned i = 0; i < in.fmt->nb_chapters; ++i) {
        const AVChapter* ch = in.fmt->chapters[i];
        const AVDictionaryEntry* title = av_dict_get(ch->metadata, "title", nullptr, 0);
        info.cuePoints.push_back({title ? title->value : "", in.ms(ch->start, ch->time_base)});
    }
    std::stable_sort(info.cuePoints.begin(), info.cuePoints.end(),
                     [](const CuePoint& a, const CuePoint& b) { return a.timeMs < b.timeMs; });

    const int sound = av_find_best_stream(in.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    SoundTrack track;
    std::string why;
    // A sound track that cannot be opened does not fail the video: `hasSound` stays false and
    // `info.wav` empty.
    const bool hasSound = sound >= 0 && track.open(in.fmt->streams[sound], why);
    for (unsigned i = 0; i < in.fmt->nb_streams; ++i) {
        const bool text = isTextTrack(in.fmt->streams[i]->codecpar->codec_id);
        // Discarded tracks are dropped by the reader, so this pass to the end of the file doesn't
        // hand over picture data.
        in.fmt->streams[i]->discard = (int(i) == sound && hasSound) || text ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
    // Kept apart by track, so that a line's end is compared only with the next line of its own
    // track.
    std::vector<std::vector<std::pair<TextSample, double>>> lines(in.fmt->nb_streams);
    double firstSoundMs = -1;
    Packet pkt;
    while ((err = av_read_frame(in.fmt, pkt.p)) >= 0) {
        const AVStream* st = in.fmt->streams[pkt.p->stream_index];
        if (pkt.p->stream_index == sound && hasSound) {
            // The first sound packet sets the length of the leading silence. -1 means none was
            // seen yet; a start before the file's zero counts as 0.
            if (firstSoundMs < 0)
                firstSoundMs = pkt.p->pts == AV_NOPTS_VALUE ? 0 : std::max(0.0, in.ms(pkt.p->pts, st->time_base));
            track.decode(pkt.p, firstSoundMs);
        } else if (isTextTrack(st->codecpar->codec_id) && pkt.p->pts != AV_NOPTS_VALUE) {
            std::string text(reinterpret_cast<const char*>(pkt.p->data), size_t(pkt.p->size));
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
            while (!text.empty() && text.back() == '\n') text.pop_back();
            const double at = in.ms(pkt.p->pts, st->time_base);
            const double end = pkt.p->duration > 0 ? in.ms(pkt.p->pts + pkt.p->duration, st->time_base) : at;
            lines[pkt.p->stream_index].push_back({{trackId(st), at, text}, end});
        }
        av_packet_unref(pkt.p);
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested after each packet so that the destructor's join need not wait for the rest of a
        // long file. Nothing is reported, as this is not a failure.
        if (stopping_) return false;
    }
    if (err != AVERROR_EOF) {
        fail("cannot read " + path_ + ": " + averror(err));
        return false;
    }
    for (auto& l : lines) addLines(info.texts, std::move(l));
    // The tracks were appended one after another; this merges them by time, and samples of equal
    // time keep the order of their tracks.
    std::stable_sort(info.texts.begin(), info.texts.end(),
                     [](const TextSample& a, const TextSample& b) { return a.timeMs < b.timeMs; });
    if (hasSound) {
        auto pcm = track.finish();
        if (!pcm.empty()) info.wav = wavFile(pcm);
    }
    return true;
}

// The pictures, in order, as BGRA rows; waits while `ahead_` of them are not yet taken. False
// when decoding stopped on an error (the reason is in error()).
bool VideoDecoder::decodePictures() {
    // The file is opened a second time because open() has read its own input to the end with the
    // pictures discarded.
    Input in;
    std::string problem;
    const int video = openPictureTrack(in, path_, true, problem);
    if (video < 0) {
        fail(problem);
        return false;
    }
    int err = 0;
    for (unsigned i = 0; i < in.fmt->nb_streams; ++i)
        in.fmt->streams[i]->discard = int(i) == video ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    const AVStream* st = in.fmt->streams[video];
    Codec codec;
    if ((err = codec.open(st, 2)) < 0) {
        fail(path_ + ": cannot decode its pictures: " + averror(err));
        return false;
    }
    const int w = info_.width, h = info_.height;
    const double step = info_.frameRate > 0 ? 1000.0 / info_.frameRate : 40;
    SwsContext* sws = nullptr;
    // One step before zero, so a first picture without a timestamp lands at 0: at 25 pictures a
    // second, -40 + 40.
    double lastMs = -step;
    Packet pkt;
    Frame frame;
    bool fine = true;

    // Moves every picture the decoder has ready into the queue. False only when the object is
    // being destroyed.
    auto deliver = [&]() -> bool {
        while (avcodec_receive_frame(codec.ctx, frame.f) >= 0) {
            const int64_t ts = frame.f->best_effort_timestamp;
            const double ms = ts == AV_NOPTS_VALUE ? lastMs + step : in.ms(ts, st->time_base);
            lastMs = ms;
            // The context is reused while size and format stay the same and rebuilt when they
            // change mid-file. Output is always scaled to the size in `info_`, which frameAt()
            // expects.
            sws = sws_getCachedContext(sws, frame.f->width, frame.f->height, AVPixelFormat(frame.f->format), w, h,
                                       AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            std::vector<uint8_t> pixels;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // Only this thread adds to the queue, so the room found here is still there at the
                // push below, although the lock is released during the slow conversion.
                changed_.wait(lock, [this] { return stopping_ || queue_.size() < ahead_; });
                if (stopping_) return false;
                if (!spare_.empty()) {
                    pixels = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            // A recycled buffer already has this size, so only a new one is allocated and zeroed.
            pixels.resize(size_t(w) * h * 4);
            if (sws) {
                uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
                int lines[4] = {w * 4, 0, 0, 0};
                sws_scale(sws, frame.f->data, frame.f->linesize, 0, frame.f->height, dst, lines);
            }
            av_frame_unref(frame.f);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                queue_.push_back({ms, std::move(pixels)});
                ++decoded_;
            }
            changed_.notify_all();
        }
        return true;
    };

    while ((err = av_read_frame(in.fmt, pkt.p)) >= 0) {
        // Taking out all finished pictures after each packet keeps the decoder ready to accept the
        // next one.
        if (pkt.p->stream_index == video) avcodec_send_packet(codec.ctx, pkt.p);  // damaged data is skipped
        av_packet_unref(pkt.p);
        if (!deliver()) {
            fine = false;
            break;
        }
    }
    if (fine && err != AVERROR_EOF) {
        fail("cannot read " + path_ + ": " + averror(err));
        fine = false;
    }
    if (fine) {
        // The null packet marks the end of the data and releases pictures the decoder held back
        // for reordering; without it the last ones would be missing.
        avcodec_send_packet(codec.ctx, nullptr);
        fine = deliver();
    }
    // Freed by hand, so every path after the context is created must come through here; null is
    // accepted when no picture was decoded.
    sws_freeContext(sws);
    return fine;
}

}  // namespace pb
