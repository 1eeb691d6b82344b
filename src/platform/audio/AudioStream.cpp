#include "platform/audio/AudioStream.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <system_error>

#include <sys/resource.h>
#include <unistd.h>

namespace quorvane::platform {

namespace {

// Frames decoded between two looks at the cancel flag: a tenth of a second of sound, well
// under a millisecond of work.
constexpr uint64_t kChunkFrames = 4096;

struct tWholeSound {
    std::weak_ptr<const float[]> samples;
    uint32_t fileRate = 0;
    uint32_t fileChannels = 0;
    uint64_t frames = 0;
};
// The sounds decoded whole by streams still open, by path; an entry lapses with its last stream.
std::mutex WholeSoundsLock;
std::map<std::string, tWholeSound> WholeSounds;

// A stream's state word and its reader's place: the pass in the top bits, then whether the
// decoder is done with it, then a frame count.
constexpr int kPassShift = 40;
constexpr uint64_t kPassMask = (uint64_t{1} << 24) - 1;
constexpr uint64_t kDoneBit = uint64_t{1} << 39;
constexpr uint64_t kCountMask = kDoneBit - 1;

constexpr uint64_t Pack(uint32_t pass, uint64_t count, bool done)
{
    return ((pass & kPassMask) << kPassShift) | (done ? kDoneBit : 0) | (count & kCountMask);
}
constexpr uint32_t PassOf(uint64_t word)
{
    return static_cast<uint32_t>(word >> kPassShift);
}
constexpr uint64_t CountOf(uint64_t word)
{
    return word & kCountMask;
}
constexpr bool DoneOf(uint64_t word)
{
    return (word & kDoneBit) != 0;
}

// For the threads that decode: they run far ahead of the playing, and give way to the game's
// thread where they share a processor.
void RunBelowTheGame()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

// Starts the work on a thread of its own, below the game; false when no thread can be had.
template <typename Work>
bool StartThreadOfItsOwn(std::thread& thread, Work work)
{
    try {
        thread = std::thread([work] {
            RunBelowTheGame();
            work();
        });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace

bool TAudioStream::ShareWhole(const std::string& path)
{
    std::lock_guard guard(WholeSoundsLock);
    const auto found = WholeSounds.find(path);
    if (found == WholeSounds.end())
        return false;
    whole_ = found->second.samples.lock();
    if (!whole_) {
        WholeSounds.erase(found);
        return false;
    }
    fileRate_ = found->second.fileRate;
    fileChannels_ = found->second.fileChannels;
    frames_ = found->second.frames;
    samples_ = whole_.get();
    Publish(0, frames_, true);
    return true;
}

void TAudioStream::OfferWhole(const std::string& path)
{
    whole_ = std::shared_ptr<const float[]>(std::move(buffer_));
    samples_ = whole_.get();
    std::lock_guard guard(WholeSoundsLock);
    // Entries of sounds no stream holds any more go as new ones come.
    std::erase_if(WholeSounds, [](const auto& entry) { return entry.second.samples.expired(); });
    WholeSounds[path] = {whole_, fileRate_, fileChannels_, frames_};
}

TAudioStream::~TAudioStream()
{
    cancel_.store(true);
    wake_.fetch_add(1);
    wake_.notify_all();
    if (decoder_.joinable())
        decoder_.join();
}

TAudioError TAudioStream::OpenHead(const std::string& path, bool& more)
{
    more = false;
    if (ShareWhole(path))
        return kAudioOk;
    std::string error;
    if (!reader_.Open(path, error))
        return kAudioErrorFormat;
    path_ = path;
    fileRate_ = reader_.Rate();
    fileChannels_ = reader_.Channels();
    if (fileRate_ != kMixRate)
        return OpenResampled();
    frames_ = reader_.Frames();
    if (fileChannels_ != kMixChannels)
        scratch_.resize(kChunkFrames * fileChannels_);
    if (frames_ <= kWholeFrames) {
        buffer_.reset(new (std::nothrow) float[frames_ * kMixChannels]);
        if (!buffer_)
            return kAudioErrorMem;
        samples_ = buffer_.get();
        DecodeUntil(frames_);
        Finish();
        if (written_ == frames_)
            OfferWhole(path);
        return kAudioOk;
    }
    streamed_ = true;
    head_.reset(new (std::nothrow) float[kHeadFrames * kMixChannels]);
    ring_.reset(new (std::nothrow) float[kRingFrames * kMixChannels]);
    if (!head_ || !ring_)
        return kAudioErrorMem;
    const bool whole = DecodeUntil(kHeadFrames);
    headFrames_ = written_;
    Publish(0, written_, false);
    if (!whole) {
        Finish();
        return kAudioOk;
    }
    more = true;
    return kAudioOk;
}

void TAudioStream::MarkOpened()
{
    opened_.store(true, std::memory_order_release);
    opened_.notify_all();
}

void TAudioStream::DecodeWholeInstead()
{
    buffer_.reset(new (std::nothrow) float[frames_ * kMixChannels]);
    if (!buffer_) {
        // Not even room for the whole: what was decoded is all there is.
        frames_ = headFrames_;
        Finish();
        return;
    }
    std::copy_n(head_.get(), headFrames_ * kMixChannels, buffer_.get());
    streamed_ = false;
    samples_ = buffer_.get();
    head_.reset();
    ring_.reset();
    DecodeUntil(frames_);
    Finish();
}

TAudioError TAudioStream::Open(const std::string& path)
{
    bool more = false;
    const TAudioError opened = OpenHead(path, more);
    if (more && !StartThreadOfItsOwn(decoder_, [this] { DecodeRest(); }))
        DecodeWholeInstead();
    MarkOpened();
    return opened;
}

void TAudioStream::OpenInBackground(const std::string& path)
{
    const auto open = [this, path](bool ownThread) {
        bool more = false;
        TAudioError opened = kAudioErrorMem;
        try {
            opened = OpenHead(path, more);
        } catch (const std::bad_alloc&) {
        }
        if (opened != kAudioOk) {
            more = false;
            frames_ = 0;
            samples_ = nullptr;
            streamed_ = false;
            written_ = 0;
            Finish();
        }
        if (more && !ownThread)
            DecodeWholeInstead();
        MarkOpened();
        if (more && ownThread)
            DecodeRest();
    };
    if (!StartThreadOfItsOwn(decoder_, [open] { open(true); }))
        open(false);
}

TAudioError TAudioStream::OpenResampled()
{
    // Resampling runs over the whole sound at once; only sounds at the mixing rate stream.
    resampled_ = ToMixFormat(reader_.ReadAll()).samples;
    samples_ = resampled_.data();
    frames_ = resampled_.size() / kMixChannels;
    written_ = frames_;
    Finish();
    return kAudioOk;
}

uint64_t TAudioStream::ReadFrames(float* to, uint64_t frames)
{
    if (fileChannels_ == kMixChannels)
        return reader_.Read(to, frames);
    const uint64_t got = reader_.Read(scratch_.data(), frames);
    for (uint64_t f = 0; f < got; ++f)
        for (uint32_t side = 0; side < kMixChannels; ++side)
            to[f * kMixChannels + side] = scratch_[f * fileChannels_ + MixSourceChannel(fileChannels_, side)];
    return got;
}

bool TAudioStream::DecodeUntil(uint64_t until)
{
    float* const into = streamed_ ? head_.get() : buffer_.get();
    while (written_ < until) {
        if (cancel_.load(std::memory_order_relaxed))
            return false;
        const uint64_t got = ReadFrames(into + written_ * kMixChannels, std::min(kChunkFrames, until - written_));
        if (got == 0)
            return false;
        written_ += got;
        if (!streamed_)
            Publish(0, written_, false);
    }
    return true;
}

bool TAudioStream::StartPass()
{
    reader_.Close();
    std::string error;
    if (!reader_.Open(path_, error) || reader_.Rate() != fileRate_ || reader_.Channels() != fileChannels_ ||
        reader_.Frames() != frames_)
        return false;
    // The head of the first pass stays: the new pass is read on from there.
    for (uint64_t skipped = 0; skipped < kHeadFrames;) {
        if (cancel_.load(std::memory_order_relaxed))
            return false;
        const uint64_t got = ReadFrames(ring_.get(), std::min(kChunkFrames, kHeadFrames - skipped));
        if (got == 0)
            return false;
        skipped += got;
    }
    return true;
}

void TAudioStream::DecodeRest()
{
    uint32_t pass = 0;
    bool done = false;
    while (!cancel_.load()) {
        const uint64_t reached = reached_.load();
        if (PassOf(reached) != (pass & kPassMask)) {
            // The reader went back to the beginning: the ring is filled again after the head.
            pass = PassOf(reached);
            written_ = kHeadFrames;
            Publish(pass, written_, false);
            done = !StartPass();
            if (done) {
                reader_.Close();
                Publish(pass, written_, true);
            }
            continue;
        }
        const uint64_t until = std::min(frames_, std::max(CountOf(reached), kHeadFrames) + kRingFrames);
        if (!done && written_ < until) {
            // A chunk never runs over the ring's end.
            const uint64_t slot = (written_ - kHeadFrames) % kRingFrames;
            const uint64_t want = std::min({kChunkFrames, until - written_, kRingFrames - slot});
            const uint64_t got = ReadFrames(ring_.get() + slot * kMixChannels, want);
            written_ += got;
            done = got == 0 || written_ >= frames_;
            if (done)
                reader_.Close();
            Publish(pass, written_, done);
            continue;
        }
        // Nothing to do until the reader moves on or the stream goes.
        const uint32_t wake = wake_.load();
        if (reached_.load() == reached && !cancel_.load())
            wake_.wait(wake);
    }
}

void TAudioStream::Publish(uint32_t pass, uint64_t decoded, bool done)
{
    state_.store(Pack(pass, decoded, done), std::memory_order_release);
    state_.notify_all();
}

void TAudioStream::Finish()
{
    reader_.Close();
    Publish(0, written_, true);
}

TAudioStream::TProgress TAudioStream::Progress() const
{
    const uint64_t state = state_.load(std::memory_order_acquire);
    return {CountOf(state), DoneOf(state)};
}

uint64_t TAudioStream::HeldFrames() const
{
    if (!Opened())
        return 0;
    return streamed_ ? kHeadFrames + kRingFrames : frames_;
}

const float* TAudioStream::Frame(uint32_t pass, uint64_t pos, bool& missing) const
{
    missing = false;
    if (!Opened() || pos >= frames_) {
        missing = true;
        return nullptr;
    }
    // The head is whole before the stream opens; short of a second the file ended in it.
    if (streamed_ && (pos < kHeadFrames || headFrames_ < kHeadFrames)) {
        if (pos < headFrames_)
            return head_.get() + pos * kMixChannels;
        missing = true;
        return nullptr;
    }
    const uint64_t state = state_.load(std::memory_order_acquire);
    if (streamed_ && PassOf(state) != (pass & kPassMask))
        return nullptr;
    if (pos < CountOf(state)) {
        if (!streamed_)
            return samples_ + pos * kMixChannels;
        return ring_.get() + ((pos - kHeadFrames) % kRingFrames) * kMixChannels;
    }
    missing = DoneOf(state);
    return nullptr;
}

void TAudioStream::Reached(uint32_t pass, uint64_t pos) const
{
    if (!streamed_)
        return;
    const uint64_t place = Pack(pass, pos, false);
    if (reached_.exchange(place) == place)
        return;
    wake_.fetch_add(1);
    wake_.notify_one();
}

void TAudioStream::WaitForFrame(uint32_t pass, uint64_t pos) const
{
    WaitUntilOpened();
    Reached(pass, pos);
    for (;;) {
        const uint64_t state = state_.load(std::memory_order_acquire);
        bool missing = false;
        if (Frame(pass, pos, missing) || missing)
            return;
        state_.wait(state, std::memory_order_acquire);
    }
}

} // namespace quorvane::platform
