#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/rtl/Streams.h"

namespace quorvane {

// A zlib failure: corrupt or cut-short data, or output beyond the allowed size.
class EZlibError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// Largest output ZDecompress accepts unless told otherwise.
inline constexpr std::size_t kZlibDefaultMaxOutput = 256u * 1024u * 1024u;

// One zlib stream (RFC 1950) of the whole buffer; level 0..9, or -1 for zlib's default.
std::vector<std::uint8_t> ZCompress(std::span<const std::uint8_t> data, int level = 9);

// The same one zlib stream made of blocks of blockSize bytes compressed side by side on worker
// threads: each block ends with a full flush, so it needs nothing of the one before, and the
// blocks' Adler-32 sums are combined into the stream's. The bytes depend on the block size only,
// never on the number of threads (0: one for each CPU the process may run on); any inflater reads
// them as one stream.
std::vector<std::uint8_t> ZCompressBlocks(std::span<const std::uint8_t> data, int level = -1,
                                          std::size_t blockSize = std::size_t{1} << 21, unsigned threadCount = 0);

// Decompresses one whole zlib stream; what follows its end is not read. Throws EZlibError when
// the data is corrupt or ends before the stream does, or when the output would pass maxOutput
// bytes.
std::vector<std::uint8_t> ZDecompress(std::span<const std::uint8_t> data,
                                      std::size_t maxOutput = kZlibDefaultMaxOutput);

// The same into out, whose memory is used again; returns how many bytes of data the stream took,
// for a reader to whom anything after it is damage. A stream of ZCompressBlocks' default blocks
// inflates a block a thread, with the same result.
std::size_t ZDecompressInto(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out,
                            std::size_t maxOutput = kZlibDefaultMaxOutput);

// Decompresses at most maxOutput bytes and stops there without error, for readers
// that know the size they want and ignore anything beyond it. Corrupt data still throws.
std::vector<std::uint8_t> ZDecompressPrefix(std::span<const std::uint8_t> data, std::size_t maxOutput);

// Inflates exactly size bytes into out, whose memory is used again; output beyond that is cut.
// False on a damaged or short stream, never throws. The buffer grows as output arrives, so that
// data claiming far more than it holds fails before that much memory is taken. Callers prove the
// output by a checksum of their own, so a plain zlib stream is inflated raw, without its Adler-32.
bool ZInflateExact(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out, std::size_t size);

// The CRC-32 of zlib (reflected polynomial 0xEDB88320); 0 for empty data.
std::uint32_t ZCrc32(std::span<const std::uint8_t> data);

} // namespace quorvane
