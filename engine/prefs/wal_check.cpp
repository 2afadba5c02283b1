/*
 * Reads a database's write-ahead log without changing it and judges how much of it recovery would
 * keep. checkWal first tests the log's header and compares its page size with the database's, then
 * walks the frames with a running checksum that starts from the header's. Past the first bad frame
 * it keeps reading, now looking for a commit that checks out against just the frame before it.
 */
#include "engine/prefs/wal_check.h"

#include <fmt/format.h>

#include <array>
#include <fstream>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t WAL_MAGIC = 0x377f0682;  // low bit: checksums of big-endian words
constexpr std::uint32_t WAL_VERSION = 3007000;
constexpr std::size_t WAL_HEADER = 32;
constexpr std::size_t FRAME_HEADER = 24;

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t littleEndian(const unsigned char* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

struct Checksum {
    std::uint32_t s0 = 0, s1 = 0;
    bool operator==(const Checksum&) const = default;
};

// SQLite's running checksum over 8-byte steps.
Checksum advance(Checksum c, const unsigned char* data, std::size_t size, bool bigEndianWords) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint32_t x0 = bigEndianWords ? bigEndian(data + i) : littleEndian(data + i);
        const std::uint32_t x1 = bigEndianWords ? bigEndian(data + i + 4) : littleEndian(data + i + 4);
        // s0 must change first, since s1 adds the new s0: from zero, the words 1 and 2 give s0 = 1
        // and s1 = 3. Overflow wraps modulo 2^32, as the format expects.
        c.s0 += x0 + c.s1;
        c.s1 += x1 + c.s0;
    }
    return c;
}

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// The page size written in the database's header, or 0 when it has none yet.
std::uint32_t databasePageSize(const fs::path& database) {
    std::ifstream in(database, std::ios::binary);
    std::array<unsigned char, 100> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return 0;
    static constexpr char kMagic[] = "SQLite format 3";
    // sizeof counts the terminating zero, so all 16 bytes of the magic are compared.
    if (!std::equal(kMagic, kMagic + sizeof kMagic, header.begin())) return 0;
    const std::uint32_t size = (std::uint32_t(header[16]) << 8) | header[17];
    // 65536 does not fit in two bytes, so the format stores it as 1.
    return size == 1 ? 65536 : size;
}

} // namespace

WalCheck checkWal(const fs::path& database) {
    WalCheck check;
    const fs::path walPath = fs::path(database).concat("-wal");
    std::ifstream in(walPath, std::ios::binary);
    if (!in) return check;
    std::array<unsigned char, WAL_HEADER> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return check;  // no frame can follow

    const std::uint32_t magic = bigEndian(&header[0]);
    const std::uint32_t pageSize = bigEndian(&header[8]);
    const bool bigEndianWords = (magic & 1) != 0;
    const Checksum headerSum{bigEndian(&header[24]), bigEndian(&header[28])};
    auto unmatched = [&](std::string why) {
        // A header alone (a log reset and not yet written) holds nothing to lose.
        in.seekg(0, std::ios::end);
        if (static_cast<std::uint64_t>(in.tellg()) <= WAL_HEADER) return check;
        check.verdict = WalCheck::Verdict::Unmatched;
        check.detail = std::move(why);
        return check;
    };
    // Masking the low bit accepts either checksum byte order. The sum covers the first 24 bytes
    // and is stored in the last 8.
    if ((magic & ~1u) != WAL_MAGIC || bigEndian(&header[4]) != WAL_VERSION || !validPageSize(pageSize) ||
        advance({}, header.data(), 24, bigEndianWords) != headerSum)
        return unmatched("its header is damaged");
    if (const std::uint32_t dbPages = databasePageSize(database); dbPages != 0 && dbPages != pageSize)
        return unmatched(fmt::format("its pages are {} bytes, the database's {}", pageSize, dbPages));

    std::vector<unsigned char> frame(FRAME_HEADER + pageSize);
    Checksum running = headerSum;
    // The sum stored in the frame just read, good or bad; a later frame can be checked from it
    // even after the running chain has broken.
    Checksum previousStored = headerSum;
    std::uint32_t index = 0, brokenAt = 0, lastCommit = 0;
    while (in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
        ++index;
        const std::uint32_t page = bigEndian(&frame[0]);
        const bool commit = bigEndian(&frame[4]) != 0;
        // Frames left from an earlier use of the log carry other salts than the header.
        const bool ourSalt = std::equal(&frame[8], &frame[16], &header[16]);
        const Checksum stored{bigEndian(&frame[16]), bigEndian(&frame[20])};
        auto sumFrom = [&](Checksum start) {
            Checksum c = advance(start, frame.data(), 8, bigEndianWords);
            return advance(c, frame.data() + FRAME_HEADER, pageSize, bigEndianWords);
        };
        // With frames 1 and 2 good, 2 a commit, 3 with a damaged page and 4 a commit, brokenAt is
        // 3, frame 4 matches the sum stored in 3, and recoveredFrames becomes 2.
        if (brokenAt == 0) {
            if (ourSalt && page != 0 && sumFrom(running) == stored) {
                running = stored;
                if (commit) lastCommit = index;
            } else {
                brokenAt = index;
            }
        } else if (ourSalt && page != 0 && commit && sumFrom(previousStored) == stored) {
            // A commit of this log's generation, whole in itself, written after the break:
            // recovery will never reach it. A torn last write cannot look like this.
            check.verdict = WalCheck::Verdict::CommitsLost;
            check.detail = fmt::format("frame {} is damaged and commits follow it", brokenAt);
            check.recoveredFrames = lastCommit;
            return check;
        }
        previousStored = stored;
    }
    // Damage with no whole commit after it still counts as Sound.
    return check;
}

} // namespace engine
