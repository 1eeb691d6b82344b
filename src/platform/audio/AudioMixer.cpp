#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace quorvane::platform {

namespace {

int AttribSlot(uint32_t attrib)
{
    return attrib == kAttribVolume ? 0 : attrib == kAttribPan ? 1 : -1;
}

float ClampAttrib(int slot, float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    return slot == 0 ? std::clamp(value, 0.0f, 1.0f) : std::clamp(value, -1.0f, 1.0f);
}

// Handles count up from 1 and skip 0 and the ones still in use, so a stale handle never
// reaches a newer channel.
template <typename Live>
uint32_t NextFree(uint32_t& counter, Live live)
{
    do {
        ++counter;
    } while (counter == 0 || live(counter));
    return counter;
}

} // namespace

TAudioMixer::Channel* TAudioMixer::Find(uint32_t handle)
{
    const auto it = channels_.find(handle);
    return it == channels_.end() ? nullptr : &it->second;
}

TAudioError TAudioMixer::AddStream(std::shared_ptr<const TAudioStream> stream, uint32_t flags, TChannelInfo info,
                                   uint32_t& handle)
{
    std::lock_guard lock(state_);
    handle = NextFree(nextHandle_, [this](uint32_t h) { return channels_.count(h) != 0; });
    Channel& ch = channels_[handle];
    ch.stream = std::move(stream);
    ch.loop = (flags & kStreamLoop) != 0;
    ch.info = std::move(info);
    ch.info.flags = flags;
    return kAudioOk;
}

TAudioError TAudioMixer::FreeStream(uint32_t handle)
{
    // Released after the lock: the last owner waits for the stream's decoder to stop.
    std::shared_ptr<const TAudioStream> released;
    {
        std::lock_guard lock(state_);
        const auto it = channels_.find(handle);
        if (it == channels_.end())
            return kAudioErrorHandle;
        released = std::move(it->second.stream);
        channels_.erase(it);
        std::erase_if(pending_, [handle](const auto& p) { return p.second == handle; });
    }
    WaitForDispatch();
    return kAudioOk;
}

TAudioError TAudioMixer::Play(uint32_t handle, bool restart)
{
    std::lock_guard lock(state_);
    Channel* ch = Find(handle);
    if (!ch)
        return kAudioErrorHandle;
    // A stream that played to its end starts again from the beginning.
    if (restart || ch->pos >= ch->stream->Frames())
        ch->Rewind();
    ch->state = kActivePlaying;
    return kAudioOk;
}

TAudioError TAudioMixer::Stop(uint32_t handle)
{
    std::lock_guard lock(state_);
    Channel* ch = Find(handle);
    if (!ch)
        return kAudioErrorHandle;
    ch->Halt();
    return kAudioOk;
}

TAudioError TAudioMixer::Pause(uint32_t handle)
{
    std::lock_guard lock(state_);
    Channel* ch = Find(handle);
    if (!ch)
        return kAudioErrorHandle;
    if (ch->state != kActivePlaying)
        return kAudioErrorNotPlaying;
    ch->state = kActivePaused;
    return kAudioOk;
}

TAudioError TAudioMixer::IsActive(uint32_t handle, uint32_t& state)
{
    std::lock_guard lock(state_);
    const Channel* ch = Find(handle);
    state = ch ? ch->state : kActiveStopped;
    return ch ? kAudioOk : kAudioErrorHandle;
}

TAudioError TAudioMixer::GetInfo(uint32_t handle, TChannelInfo& info)
{
    std::lock_guard lock(state_);
    const Channel* ch = Find(handle);
    if (!ch)
        return kAudioErrorHandle;
    info = ch->info;
    info.freq = ch->stream->FileRate();
    info.chans = ch->stream->FileChannels();
    return kAudioOk;
}

template <typename Use>
TAudioError TAudioMixer::WithAttribute(uint32_t handle, uint32_t attrib, Use use)
{
    std::lock_guard lock(state_);
    Channel* ch = Find(handle);
    if (!ch)
        return kAudioErrorHandle;
    const int slot = AttribSlot(attrib);
    if (slot < 0)
        return kAudioErrorType;
    use(*ch, slot);
    return kAudioOk;
}

TAudioError TAudioMixer::SetAttribute(uint32_t handle, uint32_t attrib, float value)
{
    return WithAttribute(handle, attrib, [value](Channel& ch, int slot) {
        // Setting a value ends a slide of the same attribute.
        ch.slide[slot].active = false;
        ch.attrib[slot] = ClampAttrib(slot, value);
    });
}

TAudioError TAudioMixer::GetAttribute(uint32_t handle, uint32_t attrib, float& value)
{
    return WithAttribute(handle, attrib, [&value](Channel& ch, int slot) { value = ch.attrib[slot]; });
}

TAudioError TAudioMixer::SlideAttribute(uint32_t handle, uint32_t attrib, float value, uint32_t timeMs)
{
    return WithAttribute(handle, attrib, [value, timeMs](Channel& ch, int slot) {
        // The slide advances with the channel's own playing time; a new one replaces the old.
        Slide& s = ch.slide[slot];
        s.active = true;
        s.from = ch.attrib[slot];
        s.to = ClampAttrib(slot, value);
        s.total = AudioFramesOf(timeMs);
        s.done = 0;
    });
}

TAudioError TAudioMixer::IsSliding(uint32_t handle, uint32_t attrib, bool& sliding)
{
    sliding = false;
    return WithAttribute(handle, attrib, [&sliding](Channel& ch, int slot) { sliding = ch.slide[slot].active; });
}

TAudioError TAudioMixer::SetSync(uint32_t handle, uint32_t type, TSyncProc proc, void* user, uint32_t& sync)
{
    sync = 0;
    const uint32_t kind = type & ~kSyncOnetime;
    if (kind != kSyncEnd && kind != kSyncSlide)
        return kAudioErrorType;
    if (!proc)
        return kAudioErrorParam;
    std::lock_guard lock(state_);
    Channel* ch = Find(handle);
    if (!ch)
        return kAudioErrorHandle;
    sync = NextFree(nextSync_, [this](uint32_t s) {
        for (const auto& [h, c] : channels_)
            for (const Sync& y : c.syncs)
                if (y.handle == s)
                    return true;
        return pending_.count(s) != 0;
    });
    ch->syncs.push_back({sync, kind, (type & kSyncOnetime) != 0, proc, user});
    return kAudioOk;
}

TAudioError TAudioMixer::RemoveSync(uint32_t handle, uint32_t sync)
{
    {
        std::lock_guard lock(state_);
        Channel* ch = Find(handle);
        if (!ch)
            return kAudioErrorHandle;
        const auto removed = std::erase_if(ch->syncs, [sync](const Sync& s) { return s.handle == sync; });
        const auto pending = pending_.erase(sync);
        if (removed == 0 && pending == 0)
            return kAudioErrorHandle;
    }
    WaitForDispatch();
    return kAudioOk;
}

void TAudioMixer::WaitForDispatch()
{
    // A procedure may free its own stream; only other threads wait for the calls to finish.
    if (dispatchThread_.load() != std::this_thread::get_id())
        std::lock_guard wait(dispatch_);
}

void TAudioMixer::Fire(uint32_t handle, Channel& ch, uint32_t kind, std::vector<Fired>& fired)
{
    for (const Sync& s : ch.syncs)
        if (s.kind == kind) {
            fired.push_back({s.handle, handle, s.proc, s.user});
            pending_[s.handle] = handle;
        }
    std::erase_if(ch.syncs, [kind](const Sync& s) { return s.kind == kind && s.onetime; });
}

void TAudioMixer::Channel::Halt()
{
    // A stopped channel has no running slides: they end where they are, without their syncs.
    state = kActiveStopped;
    for (Slide& s : slide)
        s.active = false;
}

void TAudioMixer::Channel::Rewind()
{
    // Within its first second a streamed sound's ring still holds what follows it.
    if (pos >= TAudioStream::kHeadFrames)
        ++pass;
    pos = 0;
}

void TAudioMixer::End(uint32_t handle, Channel& ch, std::vector<Fired>& fired)
{
    ch.Halt();
    Fire(handle, ch, kSyncEnd, fired);
}

void TAudioMixer::MixChannel(uint32_t handle, Channel& ch, float* out, uint32_t frames, bool waitForDecoder,
                             std::vector<Fired>& fired)
{
    if (!ch.stream->Opened())
        return;
    const TAudioStream& stream = *ch.stream;
    const uint64_t length = stream.Frames();
    for (uint32_t f = 0; f < frames; ++f) {
        bool missing = false;
        const float* frame = ch.pos < length ? stream.Frame(ch.pass, ch.pos, missing) : nullptr;
        if (ch.pos < length && !frame && !missing) {
            // Caught up with the decoder: the channel holds here, silent, until more is decoded;
            // on the manual clock it waits for it.
            if (!waitForDecoder) {
                stream.Reached(ch.pass, ch.pos);
                return;
            }
            stream.WaitForFrame(ch.pass, ch.pos);
            frame = stream.Frame(ch.pass, ch.pos, missing);
        }
        bool slideEnded = false;
        for (int a = 0; a < 2; ++a) {
            Slide& s = ch.slide[a];
            if (!s.active)
                continue;
            if (s.done < s.total) {
                ++s.done;
                ch.attrib[a] = s.from + (s.to - s.from) * float(double(s.done) / double(s.total));
            }
            if (s.done >= s.total) {
                ch.attrib[a] = s.to;
                s.active = false;
                slideEnded = true;
            }
        }
        if (slideEnded)
            Fire(handle, ch, kSyncSlide, fired);
        if (ch.pos >= length) {
            if (ch.loop && length > 0) {
                ch.Rewind();
                // A stream's first frames stay for every pass: they are there or never come.
                frame = stream.Frame(ch.pass, ch.pos, missing);
            } else {
                End(handle, ch, fired);
                return;
            }
        }
        const float vol = ch.attrib[0];
        const float pan = ch.attrib[1];
        const float left = vol * std::min(1.0f, 1.0f - pan);
        const float right = vol * std::min(1.0f, 1.0f + pan);
        // What a damaged file could not deliver plays as silence.
        if (frame) {
            out[f * 2] += frame[0] * left;
            out[f * 2 + 1] += frame[1] * right;
        }
        ++ch.pos;
        // The end is reached with the last frame, so that a sound's end fires at its length.
        if (ch.pos >= length && !ch.loop) {
            End(handle, ch, fired);
            return;
        }
    }
    stream.Reached(ch.pass, ch.pos);
}

void TAudioMixer::Render(float* out, uint32_t frames, bool waitForDecoders)
{
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    std::vector<Fired> fired;
    std::unique_lock lock(state_);
    for (auto& [handle, ch] : channels_)
        if (ch.state == kActivePlaying)
            MixChannel(handle, ch, out, frames, waitForDecoders, fired);
    for (size_t i = 0; i < size_t(frames) * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (fired.empty())
        return;
    // The dispatch lock is taken before the state lock is let go, so that a thread which
    // removes one of these syncs in between still waits for the calls to end.
    std::unique_lock calls(dispatch_);
    dispatchThread_.store(std::this_thread::get_id());
    lock.unlock();
    for (const Fired& f : fired) {
        {
            std::lock_guard recheck(state_);
            if (pending_.erase(f.sync) == 0)
                continue;
        }
        f.proc(f.sync, f.channel, 0, f.user);
    }
    dispatchThread_.store(std::thread::id{});
}

void TAudioMixer::WaitForOpenings()
{
    std::vector<std::shared_ptr<const TAudioStream>> opening;
    {
        std::lock_guard lock(state_);
        for (const auto& [handle, ch] : channels_)
            if (!ch.stream->Opened())
                opening.push_back(ch.stream);
    }
    for (const auto& stream : opening)
        stream->WaitUntilOpened();
}

void TAudioMixer::Clear()
{
    std::map<uint32_t, Channel> released;
    {
        std::lock_guard lock(state_);
        released.swap(channels_);
        pending_.clear();
    }
    WaitForDispatch();
}

} // namespace quorvane::platform
