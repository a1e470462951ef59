/*
 * Decodes an MP3 held in memory through mpg123, one step at a time, into interleaved floats at the
 * stream's own rate. open() connects the library to the bytes through two callbacks that share one
 * read position, then runs next() up to the first audio so that the format is known. After that
 * the caller repeats next(), which reports a format change, audio, the end or a fault with its
 * text in error_. The samples lie in mpg123's own buffer and hold only until the handle decodes or
 * seeks again.
 */
#include "platform/audio/Mp3Decoder.hpp"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::audio {

namespace {

// Frames decoded and thrown away before a seek's target, so that the bit reservoir and the filter banks hold
// what they would after decoding from the start.
constexpr long kPreFrames = 8;

}  // namespace

Mp3Decoder::Mp3Decoder(Passkey, Bytes bytes) : bytes_(std::move(bytes)) {}

Mp3Decoder::~Mp3Decoder() {
    // The handle is null when open() failed to create it. The bytes are still there at this point,
    // as members are destroyed after this body.
    if (handle_ != nullptr) mpg123_delete(handle_);
}

ssize_t Mp3Decoder::readBytes(void* self, void* to, std::size_t count) {
    auto& decoder = *static_cast<Mp3Decoder*>(self);
    const std::vector<std::uint8_t>& bytes = *decoder.bytes_;
    // The position never passes the size, because seekBytes() refuses such targets, so this cannot
    // wrap. With 10 bytes and the position at 8, a request for 4 gives 2 and the next gives 0,
    // which mpg123 takes as the end.
    const std::size_t n = std::min(count, bytes.size() - decoder.position_);
    if (n > 0) std::memcpy(to, bytes.data() + decoder.position_, n);
    decoder.position_ += n;
    return static_cast<ssize_t>(n);
}

off_t Mp3Decoder::seekBytes(void* self, off_t offset, int whence) {
    auto& decoder = *static_cast<Mp3Decoder*>(self);
    const auto size = static_cast<off_t>(decoder.bytes_->size());
    off_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<off_t>(decoder.position_);
    } else if (whence == SEEK_END) {
        base = size;
    } else if (whence != SEEK_SET) {
        return -1;
    }
    // Compared without adding first, so a huge offset cannot overflow. From the end of 1000 bytes,
    // -128 lands on 872; with only 100 bytes it is refused and the position stays. The end itself
    // is a valid target.
    if (offset < -base || offset > size - base) return -1;
    decoder.position_ = static_cast<std::size_t>(base + offset);
    return base + offset;
}

Mp3Decoder::OpenResult Mp3Decoder::open(Bytes bytes) {
    // The callbacks dereference the vector unchecked, so null becomes an empty one and leads to an
    // error result.
    if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
    auto decoder = std::make_unique<Mp3Decoder>(Passkey{}, std::move(bytes));
    int err = MPG123_OK;
    decoder->handle_ = mpg123_new(nullptr, &err);
    if (decoder->handle_ == nullptr)
        return {nullptr, std::string("cannot create MP3 decoder: ") + mpg123_plain_strerror(err)};
    mpg123_handle* h = decoder->handle_;

    // Float output at the stream's own rate and channels; the converter goes on from there.
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_param(h, MPG123_PREFRAMES, kPreFrames, 0);
    mpg123_format_none(h);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // mpg123 keeps this raw pointer for its callbacks, so the decoder must stay at one address;
    // moving the unique_ptr does not shift it.
    if (mpg123_replace_reader_handle(h, &Mp3Decoder::readBytes, &Mp3Decoder::seekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(h, decoder.get()) != MPG123_OK)
        return {nullptr, std::string("cannot open MP3 stream: ") + mpg123_strerror(h)};

    bool formatKnown = false;
    for (;;) {
        const Step step = decoder->next();
        if (step == Step::Audio) {
            if (formatKnown) break;
            return {nullptr, "bad MP3 data: audio before any format"};
        }
        if (step == Step::Fault) return {nullptr, "bad MP3 data: " + decoder->error_};
        if (step == Step::End) return {nullptr, "bad MP3 data: no MPEG audio frame found"};
        formatKnown = true;
    }
    // The first audio is already decoded into samples_. Without this flag the caller's first
    // next() would skip it.
    decoder->pending_ = true;
    return {std::move(decoder), {}};
}

bool Mp3Decoder::readFormat() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) {
        error_ = mpg123_strerror(handle_);
        return false;
    }
    // Checked before the fields are set, so a refused format leaves the former rate and channel
    // count in place.
    if (encoding != MPG123_ENC_FLOAT_32) {
        error_ = "decoder gave no float output";
        return false;
    }
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    return true;
}

Mp3Decoder::Step Mp3Decoder::next() {
    if (pending_) {
        pending_ = false;
        return Step::Audio;
    }
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        std::size_t bytes = 0;
        const int result = mpg123_decode_frame(handle_, &frameNumber, &audio, &bytes);
        // No audio comes with this result; the following call delivers it in the new format.
        if (result == MPG123_NEW_FORMAT) return readFormat() ? Step::Format : Step::Fault;
        if (result == MPG123_DONE) return Step::End;
        if (result != MPG123_OK) {
            error_ = mpg123_strerror(handle_);
            return Step::Fault;
        }
        // A frame can decode to nothing, for instance when its samples are trimmed away, so go on
        // to the next instead of reporting empty audio.
        if (bytes == 0) continue;
        if (channels_ == 0) {
            error_ = "audio before any format";
            return Step::Fault;
        }
        const auto frameFloats = static_cast<std::size_t>(channels_);
        // Rounded down to whole stereo or mono frames: 4612 bytes of stereo are 1153 floats, of
        // which 1152 are kept.
        samples_ = {reinterpret_cast<const float*>(audio), bytes / sizeof(float) / frameFloats * frameFloats};
        return Step::Audio;
    }
}

std::uint64_t Mp3Decoder::announcedFrames() const {
    // mpg123 gives a negative value when it cannot tell the length; that becomes 0, the same as an
    // empty stream.
    const off_t length = mpg123_length(handle_);
    return length > 0 ? static_cast<std::uint64_t>(length) : 0;
}

// Reads through the whole stream to count its frames, then rewinds, so any earlier read position
// is lost. A result of 0 means that the scan or the rewind failed, or that no length is known.
std::uint64_t Mp3Decoder::scanFrames() {
    const bool scanned = mpg123_scan(handle_) == MPG123_OK;
    const std::uint64_t frames = scanned ? announcedFrames() : 0;
    // The scan may have reused the buffer of the first frame: decode it again.
    if (!seek(0)) return 0;
    return frames;
}

bool Mp3Decoder::seek(std::uint64_t frame) {
    // A frame still waiting belongs to the old position and would otherwise come out first after
    // the seek. The target counts samples per channel, not MPEG frames: one second at 44100 Hz is
    // 44100.
    pending_ = false;
    if (mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) {
        error_ = std::string("cannot seek: ") + mpg123_strerror(handle_);
        return false;
    }
    return true;
}

}  // namespace platform::audio
