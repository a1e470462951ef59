#include "platform/audio/Mp3Decoder.hpp"

#include <mpg123.h>

#include <algorithm>

namespace platform::audio {

namespace {

// Bytes handed to mpg123 at a time; it keeps only what it has not decoded yet.
constexpr std::size_t kFeedBytes = std::size_t{16} * 1024;

}  // namespace

Mp3Decoder::Mp3Decoder(std::vector<std::uint8_t> bytes, int targetRate)
    : bytes_(std::move(bytes)), targetRate_(targetRate) {}

Mp3Decoder::~Mp3Decoder() {
    if (handle_ != nullptr) mpg123_delete(handle_);
}

Mp3Decoder::OpenResult Mp3Decoder::open(std::vector<std::uint8_t> bytes, int targetRate) {
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder(std::move(bytes), targetRate));
    int err = MPG123_OK;
    decoder->handle_ = mpg123_new(nullptr, &err);
    if (decoder->handle_ == nullptr)
        return {nullptr, std::string("cannot create MP3 decoder: ") + mpg123_plain_strerror(err)};
    mpg123_handle* h = decoder->handle_;

    // Float output at the stream's own rate and channels; SDL_AudioStream converts from there.
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(h);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_open_feed(h) != MPG123_OK)
        return {nullptr, std::string("cannot open MP3 stream: ") + mpg123_strerror(h)};

    for (;;) {
        const Step step = decoder->step();
        if (step == Step::Audio) break;
        if (step == Step::Fault) return {nullptr, "bad MP3 data: " + decoder->error_};
        if (step == Step::End) return {nullptr, "bad MP3 data: no MPEG audio frame found"};
        if (!decoder->startSegment()) return {nullptr, "bad MP3 data: " + decoder->error_};
    }

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(h, &rate, &channels, &encoding);
    const off_t samples = mpg123_length(h);
    mpg123_frameinfo2 info{};
    if (samples > 0 && rate > 0) {
        decoder->estimatedMs_ = static_cast<double>(samples) * 1000.0 / static_cast<double>(rate);
    } else if (mpg123_info2(h, &info) == MPG123_OK && info.bitrate > 0) {
        decoder->estimatedMs_ = static_cast<double>(decoder->bytes_.size()) * 8.0 / info.bitrate;
    }
    return {std::move(decoder), {}};
}

Mp3Decoder::Step Mp3Decoder::step() {
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int result = mpg123_decode_frame(handle_, &frameNumber, &audio, &bytes);
        if (result == MPG123_OK) {
            if (bytes == 0) continue;
            if (!segment_) {
                error_ = "audio before any format";
                return Step::Fault;
            }
            if (!segment_->put(audio, bytes)) {
                error_ = segment_->error();
                return Step::Fault;
            }
            return Step::Audio;
        }
        if (result == MPG123_NEW_FORMAT) return Step::Format;
        if (result == MPG123_DONE) return Step::End;
        if (result == MPG123_NEED_MORE) {
            if (fed_ == bytes_.size()) return Step::End;
            const std::size_t chunk = std::min(kFeedBytes, bytes_.size() - fed_);
            if (mpg123_feed(handle_, bytes_.data() + fed_, chunk) != MPG123_OK) {
                error_ = mpg123_strerror(handle_);
                return Step::Fault;
            }
            fed_ += chunk;
            continue;
        }
        error_ = mpg123_strerror(handle_);
        return Step::Fault;
    }
}

bool Mp3Decoder::startSegment() {
    if (!endSegment()) return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) {
        error_ = mpg123_strerror(handle_);
        return false;
    }
    if (encoding != MPG123_ENC_FLOAT_32) {
        error_ = "decoder gave no float output";
        return false;
    }
    auto created = PcmConverter::create(SampleFormat::Float32, channels, static_cast<int>(rate), targetRate_);
    if (!created.converter) {
        error_ = created.error;
        return false;
    }
    segment_ = std::move(created.converter);
    return true;
}

bool Mp3Decoder::endSegment() {
    if (!segment_) return true;
    const bool ok = segment_->finish(samples_);
    if (!ok) error_ = segment_->error();
    segment_.reset();
    return ok;
}

Mp3Decoder::Progress Mp3Decoder::decodeSome(std::size_t mpegFrames, std::size_t& decoded) {
    for (std::size_t count = 0; count < mpegFrames;) {
        switch (step()) {
            case Step::Audio:
                ++count;
                ++decoded;
                break;
            case Step::Format:
                if (!startSegment()) return Progress::Failed;
                break;
            case Step::End:
                if (!endSegment()) return Progress::Failed;
                bytes_.clear();
                bytes_.shrink_to_fit();
                return Progress::Done;
            case Step::Fault:
                return Progress::Failed;
        }
    }
    return Progress::More;
}

bool Mp3Decoder::decodeRest(const std::atomic<bool>& cancel) {
    for (;;) {
        if (cancel.load(std::memory_order_relaxed)) {
            error_ = "decoding cancelled";
            return false;
        }
        switch (step()) {
            case Step::Audio:
                break;
            case Step::Format:
                if (!startSegment()) return false;
                break;
            case Step::End:
                if (!endSegment()) return false;
                bytes_.clear();
                bytes_.shrink_to_fit();
                return true;
            case Step::Fault:
                return false;
        }
    }
}

}  // namespace platform::audio
