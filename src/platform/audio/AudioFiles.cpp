/*
 * Reads sound files into interleaved float samples through libsndfile, brings them to the mixer's
 * stereo rate, and writes samples out as 16-bit WAV or Ogg Vorbis. A reader checks the header's
 * figures on opening and keeps them, and later reads size their buffers by them. Reading reports
 * failure through a return value and an error text, while writing throws. An Ogg file is written
 * in two steps: libsndfile encodes and closes it, then its pages are patched in place so that
 * equal input gives equal bytes.
 */
#include "platform/audio/AudioFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quorvane::platform {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed sf_open needs no special case.
struct SndFileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

// Limits that keep a hostile header from asking for gigabytes, here or when the sound is
// brought to the mixing rate: at most an hour long, 8 channels, and as many samples as an
// hour of stereo at 48 kHz.
constexpr sf_count_t kMaxSeconds = 3600;
constexpr int kMaxChannels = 8;
// 345,600,000 samples over all channels together, so an 8-channel file may have at most 43,200,000
// frames, 15 minutes at 48 kHz.
constexpr sf_count_t kMaxSamples = kMaxSeconds * 48000 * 2;

// libsndfile gives every Ogg stream it writes a serial number drawn from the clock. Written files
// carry this one instead, so that the same sound always gives the same bytes.
constexpr uint32_t kOggSerialNumber = 0x51564F47;

// The page checksum of the Ogg container: CRC-32 with polynomial 0x04C11DB7, not reflected,
// starting from 0.
uint32_t OggPageChecksum(const uint8_t* data, size_t size)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // Each byte enters at the top of the register because this CRC takes the highest bit
        // first.
        crc ^= uint32_t(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Gives every page of the Ogg file the fixed serial number and its checksum anew.
void FixOggSerialNumber(const std::string& path)
{
    std::vector<uint8_t> bytes;
    {
        // The inner scope closes the input before the same path is opened again for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    constexpr size_t kHeader = 27; // "OggS", version, flags, position, serial, sequence, CRC, segments
    size_t at = 0;
    while (at + kHeader <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
        const size_t segments = bytes[at + 26];
        if (at + kHeader + segments > bytes.size())
            break;
        // The segment table holds one length byte per segment, and their sum is the body size: two
        // segments of 255 and 10 make a page of 27 + 2 + 265 = 294 bytes.
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += bytes[at + kHeader + i];
        const size_t pageSize = kHeader + segments + body;
        if (at + pageSize > bytes.size())
            break;
        // Both fields are little-endian. The checksum covers the whole page with its own field
        // zeroed, so the new serial and the zeros must be in place before it is computed.
        for (int i = 0; i < 4; ++i) {
            bytes[at + 14 + size_t(i)] = uint8_t(kOggSerialNumber >> (8 * i));
            bytes[at + 22 + size_t(i)] = 0;
        }
        const uint32_t crc = OggPageChecksum(bytes.data() + at, pageSize);
        for (int i = 0; i < 4; ++i)
            bytes[at + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
        at += pageSize;
    }
    // The walk stops early at anything that is not a complete page. Throwing here comes before the
    // output is opened, which would truncate the file.
    if (at != bytes.size())
        throw std::runtime_error("cannot write " + path + ": the Ogg pages written are not whole");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // The flush brings out errors of buffered bytes that write alone may not have reported.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace

struct TAudioFileReader::Handle {
    SndFilePtr file;
};

TAudioFileReader::TAudioFileReader() = default;
// Defined here because unique_ptr can delete a Handle only where that type is complete.
TAudioFileReader::~TAudioFileReader() = default;

bool TAudioFileReader::Open(const std::string& path, std::string& error)
{
    // Closing first means a failed Open leaves the reader empty, not on its previous file.
    Close();
    SF_INFO info{};
    SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        error = sf_strerror(nullptr);
        return false;
    }
    // The order matters: channels and rate are known to be positive before they divide. Dividing
    // the limit avoids a product that could overflow. At 44100 Hz, 158,760,000 frames are exactly
    // 3600 seconds and are refused.
    if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate <= 0 || info.frames < 0 ||
        info.frames > kMaxSamples / info.channels || info.frames / info.samplerate >= kMaxSeconds) {
        error = "unsupported sound layout";
        return false;
    }
    file_ = std::make_unique<Handle>(Handle{std::move(file)});
    rate_ = uint32_t(info.samplerate);
    channels_ = uint32_t(info.channels);
    frames_ = uint64_t(info.frames);
    return true;
}

void TAudioFileReader::Close()
{
    file_.reset();
    rate_ = channels_ = 0;
    frames_ = 0;
}

uint64_t TAudioFileReader::Read(float* out, uint64_t frames)
{
    if (!file_ || frames == 0)
        return 0;
    // Counts are in frames, so the buffer must hold frames times channels floats.
    const sf_count_t got = sf_readf_float(file_->file.get(), out, sf_count_t(frames));
    return got > 0 ? uint64_t(got) : 0;
}

TAudioData TAudioFileReader::ReadAll()
{
    TAudioData out;
    out.rate = rate_;
    out.channels = channels_;
    // Sized by the header's length, then cut to what was really decoded.
    out.samples.resize(size_t(frames_) * channels_);
    const uint64_t got = Read(out.samples.data(), frames_);
    out.samples.resize(size_t(got) * channels_);
    return out;
}

bool ReadAudioFile(const std::string& path, TAudioData& out, std::string& error)
{
    out = TAudioData{};
    TAudioFileReader reader;
    if (!reader.Open(path, error))
        return false;
    out = reader.ReadAll();
    return true;
}

TAudioData ToMixFormat(const TAudioData& in)
{
    const size_t inFrames = in.Frames();
    TAudioData out;
    if (inFrames == 0 || in.rate == 0)
        return out;
    auto sampleAt = [&](size_t frame, uint32_t side) {
        return in.samples[frame * in.channels + MixSourceChannel(in.channels, side)];
    };
    if (in.rate == kMixRate) {
        out.samples.resize(inFrames * 2);
        for (size_t f = 0; f < inFrames; ++f)
            for (uint32_t s = 0; s < 2; ++s)
                out.samples[f * 2 + s] = sampleAt(f, s);
        return out;
    }
    // Integer division rounded up: 100 frames at 48000 Hz give (4,410,000 + 47,999) / 48,000 = 92
    // frames.
    const uint64_t outFrames = (uint64_t(inFrames) * kMixRate + in.rate - 1) / in.rate;
    out.samples.resize(size_t(outFrames) * 2);
    const double step = double(in.rate) / kMixRate;
    for (uint64_t f = 0; f < outFrames; ++f) {
        const double pos = double(f) * step;
        // Linear interpolation between the two input frames around pos: from 22050 Hz the step is
        // 0.5, so output frame 3 lies halfway between input frames 1 and 2. Past the last input
        // frame both indexes stay on it, and its value is held.
        const size_t i = std::min(size_t(pos), inFrames - 1);
        const size_t j = std::min(i + 1, inFrames - 1);
        const float t = float(pos - double(i));
        for (uint32_t s = 0; s < 2; ++s) {
            const float a = sampleAt(i, s);
            const float b = sampleAt(j, s);
            out.samples[size_t(f) * 2 + s] = a + (b - a) * t;
        }
    }
    return out;
}

void WriteAudioFile(const std::string& path, const TAudioData& data, TAudioFileFormat format, double vorbisQuality)
{
    SF_INFO info{};
    info.samplerate = int(data.rate);
    info.channels = int(data.channels);
    info.format =
        format == TAudioFileFormat::Wav16 ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SndFilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    if (format == TAudioFileFormat::OggVorbis) {
        double q = std::clamp(vorbisQuality, 0.0, 1.0);
        // The encoder takes its quality only before the first samples are written.
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &q, sizeof q);
    }
    std::vector<float> clipped(data.samples.size());
    // NaN and infinities become silence, since clamp would let a NaN through.
    std::transform(data.samples.begin(), data.samples.end(), clipped.begin(),
                   [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; });
    // Written in blocks: the Vorbis encoder fails on very large single writes.
    constexpr sf_count_t kBlock = 4096;
    const sf_count_t frames = sf_count_t(data.Frames());
    for (sf_count_t at = 0; at < frames; at += kBlock) {
        const sf_count_t n = std::min(kBlock, frames - at);
        if (sf_writef_float(file.get(), clipped.data() + at * info.channels, n) != n)
            throw std::runtime_error("cannot write " + path + ": " + sf_strerror(file.get()));
    }
    // Closing makes libsndfile write out the last Ogg pages, so it must come before the pages are
    // patched.
    file.reset();
    if (format == TAudioFileFormat::OggVorbis)
        FixOggSerialNumber(path);
}

} // namespace quorvane::platform
