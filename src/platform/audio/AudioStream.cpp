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

// For the threads that decode: they run far ahead of the playing, and give way to the game's
// thread where they share a processor.
void RunBelowTheGame()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

// Runs the work on a thread of its own, below the game; on the caller's thread when no thread
// can be had.
template <typename Work>
void RunOnThreadOfItsOwn(std::thread& thread, Work work)
{
    try {
        thread = std::thread([work] {
            RunBelowTheGame();
            work();
        });
    } catch (const std::system_error&) {
        work();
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
    decoded_.store(frames_, std::memory_order_release);
    done_.store(true, std::memory_order_release);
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
    cancel_.store(true, std::memory_order_relaxed);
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
    fileRate_ = reader_.Rate();
    fileChannels_ = reader_.Channels();
    if (fileRate_ != kMixRate)
        return OpenResampled();
    frames_ = reader_.Frames();
    buffer_.reset(new (std::nothrow) float[frames_ * kMixChannels]);
    if (!buffer_)
        return kAudioErrorMem;
    samples_ = buffer_.get();
    if (fileChannels_ != kMixChannels)
        scratch_.resize(kChunkFrames * fileChannels_);
    const uint64_t head = frames_ <= kWholeFrames ? frames_ : kHeadFrames;
    if (!DecodeUntil(head) || written_ >= frames_) {
        Finish();
        if (written_ == frames_)
            OfferWhole(path);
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

TAudioError TAudioStream::Open(const std::string& path)
{
    bool more = false;
    const TAudioError opened = OpenHead(path, more);
    MarkOpened();
    if (!more)
        return opened;
    RunOnThreadOfItsOwn(decoder_, [this] { DecodeRest(); });
    return kAudioOk;
}

void TAudioStream::OpenInBackground(const std::string& path)
{
    const auto open = [this, path] {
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
            decoded_.store(0, std::memory_order_release);
            Finish();
        }
        MarkOpened();
        if (more)
            DecodeRest();
    };
    RunOnThreadOfItsOwn(decoder_, open);
}

TAudioError TAudioStream::OpenResampled()
{
    // Resampling runs over the whole sound at once; only sounds at the mixing rate stream.
    resampled_ = ToMixFormat(reader_.ReadAll()).samples;
    samples_ = resampled_.data();
    frames_ = resampled_.size() / kMixChannels;
    decoded_.store(frames_, std::memory_order_release);
    Finish();
    return kAudioOk;
}

bool TAudioStream::DecodeUntil(uint64_t until)
{
    while (written_ < until) {
        if (cancel_.load(std::memory_order_relaxed))
            return false;
        const uint64_t want = std::min(kChunkFrames, until - written_);
        float* to = buffer_.get() + written_ * kMixChannels;
        uint64_t got = 0;
        if (fileChannels_ == kMixChannels) {
            got = reader_.Read(to, want);
        } else {
            got = reader_.Read(scratch_.data(), want);
            for (uint64_t f = 0; f < got; ++f)
                for (uint32_t side = 0; side < kMixChannels; ++side)
                    to[f * kMixChannels + side] = scratch_[f * fileChannels_ + MixSourceChannel(fileChannels_, side)];
        }
        if (got == 0)
            return false;
        written_ += got;
        decoded_.store(written_, std::memory_order_release);
    }
    return true;
}

void TAudioStream::DecodeRest()
{
    DecodeUntil(frames_);
    Finish();
}

void TAudioStream::Finish()
{
    reader_.Close();
    done_.store(true, std::memory_order_release);
}

TAudioStream::TProgress TAudioStream::Progress() const
{
    // `done` first: once it is seen, the count read after it is the final one.
    TProgress p;
    p.done = done_.load(std::memory_order_acquire);
    p.decoded = decoded_.load(std::memory_order_acquire);
    return p;
}

} // namespace quorvane::platform
