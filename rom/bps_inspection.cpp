// What a BPS patch does, from the patch alone: its actions walked, keeping only where each of the
// target's first bytes comes from, those that reach the furthest release's table.

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/os/crc32.h"
#include "rom/ines_header.h"
#include "rom/patch_formats.h"
#include "rom/patch_inspection.h"
#include "rom/patch_stream.h"
#include "rom/rom_identity.h"

namespace rom {
namespace {

// The CRC-32s of the source, the target and the patch.
constexpr std::int64_t kFooterSize = 12;
// "BPS1" and the three sizes, one byte each at the least.
constexpr std::int64_t kSmallestPatch = 4 + 3 + kFooterSize;

enum Action : std::uint64_t { kSourceRead = 0, kTargetRead = 1, kSourceCopy = 2, kTargetCopy = 3 };

std::string hexText(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

// The table of the release whose clean dump the source is, headerless or behind a plain header.
std::optional<TableChange> sourceTable(std::uint64_t size, std::uint32_t crc) {
  const auto program = static_cast<std::uint64_t>(kGameProgramRomSize);
  for (const Release& release : kReleases) {
    if (size == program && crc == release.programCrc32)
      return tableOf(release, ProgramPlace::Headerless);
    if (size != kINesHeaderSize + program) continue;
    for (const bool vertical : {false, true})
      if (platform::crc32Joined(platform::crc32(plainGameHeader(vertical)), release.programCrc32,
                                kGameProgramRomSize) == crc)
        return tableOf(release, ProgramPlace::Headered);
  }
  return std::nullopt;
}

// The source's program ROM at that place, and the bytes past it.
SourceLayout layoutAt(ProgramPlace place, std::uint64_t sourceSize) {
  const std::int64_t held =
      std::max<std::int64_t>(static_cast<std::int64_t>(sourceSize) - programOffsetAt(place), 0);
  const std::int64_t program = std::min(held, kGameProgramRomSize);
  return {place, program, held - program};
}

// Where a byte of the target comes from: given by the patch, or the source's byte at `from`.
struct Origin {
  bool given = false;
  std::uint8_t value = 0;
  std::uint64_t from = 0;

  bool keeps(std::uint64_t at) const { return !given && from == at; }
};

// The end of the table that lies furthest in, behind a trainer: every byte before it is followed.
std::uint64_t followedEnd() {
  std::int64_t end = 0;
  for (const Release& release : kReleases)
    for (const ProgramPlace place : kProgramPlaces)
      end = std::max(end, tableOf(release, place).offset + kLevelCount);
  return static_cast<std::uint64_t>(end);
}

std::uint64_t number(PatchStream& stream) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  const char* const tooLarge = "a number in it does not fit in 64 bits";
  std::uint64_t value = 0, shift = 1;
  while (true) {
    const std::uint8_t x = stream.byte();
    const std::uint64_t part = x & 0x7F;
    if (part != 0 && (shift > kMax / part || value > kMax - part * shift)) stream.broken(tooLarge);
    value += part * shift;
    if (x & 0x80) return value;
    if (shift > kMax >> 7) stream.broken(tooLarge);
    shift <<= 7;
    if (value > kMax - shift) stream.broken(tooLarge);
    value += shift;
  }
}

// A copy's place moved by the signed number that follows; it must stay from 0 to before `end`.
// Why a place before 0, and why one at `end` or past it, is broken.
std::uint64_t moved(PatchStream& stream, std::uint64_t place, std::uint64_t end,
                    const char* beforeStart, const char* pastEnd) {
  const std::uint64_t data = number(stream), distance = data >> 1;
  if (data & 1) {
    if (distance > place) stream.broken(beforeStart);
    if (place - distance >= end) stream.broken(pastEnd);
    return place - distance;
  }
  if (place >= end || distance >= end - place) stream.broken(pastEnd);
  return place + distance;
}

class ActionWalk {
 public:
  ActionWalk(PatchStream& stream, BpsInspection& result) : stream_(stream), result_(result) {}

  void run(std::string_view magic) {
    stream_.mark(magic);
    result_.sourceSize = number(stream_);
    result_.targetSize = number(stream_);
    result_.metadataSize = number(stream_);
    if (result_.metadataSize > stream_.left()) stream_.broken("its metadata runs past its end");
    stream_.skip(result_.metadataSize);
    origins_.resize(std::min(result_.targetSize, followedEnd()));
    stream_.limit(stream_.at() + stream_.left(), "an action runs into its footer");
    while (stream_.left() > 0) act();
    if (output_ != result_.targetSize)
      stream_.broken("its actions make " + std::to_string(output_) + " bytes, not the " +
                     std::to_string(result_.targetSize) + " of its target");
  }

  // The source's release and its table, from where its bytes came; for a source that is no known
  // dump, every table the patch writes into. The source's layout is that of its tables.
  void tell(std::uint32_t sourceCrc32) {
    std::uint64_t changed = changedPast_;
    for (std::uint64_t at = 0; at < origins_.size(); ++at) changed += !origins_[at].keeps(at);
    std::vector<TableChange> tables;
    if (const auto known = sourceTable(result_.sourceSize, sourceCrc32)) {
      result_.sourceRelease = known->release;
      tables.push_back(*known);
    } else {
      for (const Release& release : kReleases)
        for (const ProgramPlace place : kProgramPlaces) tables.push_back(tableOf(release, place));
    }
    for (TableChange& table : tables) {
      int written = 0;
      for (int level = 0; level < kLevelCount; ++level) {
        const auto at = static_cast<std::uint64_t>(table.offset + level);
        LevelChange& change = table.levels[level];
        if (at >= origins_.size()) {
          change.kind = LevelChange::Kind::Missing;
          continue;
        }
        const Origin& origin = origins_[at];
        if (origin.keeps(at)) continue;
        ++written;
        --changed;  // the tables lie apart: no byte is taken twice
        change = origin.given ? LevelChange{LevelChange::Kind::Set, origin.value, 0}
                              : LevelChange{LevelChange::Kind::Copied, 0, origin.from};
      }
      if (result_.sourceRelease || written > 0) result_.tables.push_back(table);
    }
    result_.changedElsewhere = changed;
    const auto& told = result_.tables;
    if (!told.empty() && std::all_of(told.begin(), told.end(), [&](const TableChange& table) {
          return table.place == told.front().place;
        }))
      result_.sourceLayout = layoutAt(told.front().place, result_.sourceSize);
  }

 private:
  void act() {
    const std::uint64_t data = number(stream_), length = (data >> 2) + 1;
    if (length > result_.targetSize - output_)
      stream_.broken("its actions run past the " + std::to_string(result_.targetSize) +
                     " bytes of its target");
    const std::uint64_t end = output_ + length;
    // The bytes followed one by one, then those past the first ones, counted only.
    const std::uint64_t followed = std::max(output_, std::min<std::uint64_t>(end, origins_.size()));
    const std::uint64_t past = end - followed;
    switch (data & 3) {
      case kSourceRead:
        if (end > result_.sourceSize) stream_.broken("it reads past the end of its source");
        for (std::uint64_t at = output_; at < followed; ++at) origins_[at] = {false, 0, at};
        break;
      case kTargetRead:
        if (length > stream_.left()) stream_.broken("it gives more bytes than it holds");
        for (std::uint64_t at = output_; at < followed; ++at)
          origins_[at] = {true, stream_.byte(), 0};
        stream_.skip(past);
        changedPast_ += past;
        break;
      case kSourceCopy: {
        const char* outside = "a source copy reaches outside its source";
        sourceCopy_ = moved(stream_, sourceCopy_, result_.sourceSize, outside, outside);
        if (length > result_.sourceSize - sourceCopy_) stream_.broken(outside);
        for (std::uint64_t at = output_; at < followed; ++at)
          origins_[at] = {false, 0, sourceCopy_ + (at - output_)};
        if (sourceCopy_ != output_) changedPast_ += past;
        sourceCopy_ += length;
        break;
      }
      case kTargetCopy:
        // It may overlap what it writes, each byte copied once the one before it is.
        targetCopy_ = moved(stream_, targetCopy_, output_,
                            "a target copy reaches before the start of its target",
                            "a target copy reaches bytes not yet written");
        for (std::uint64_t at = output_; at < followed; ++at)
          origins_[at] = origins_[targetCopy_ + (at - output_)];
        // Past the first bytes, where a copied byte came from is not followed.
        changedPast_ += past;
        targetCopy_ += length;
        break;
    }
    output_ = end;
  }

  PatchStream& stream_;
  BpsInspection& result_;
  std::vector<Origin> origins_;  // of the target's first bytes, at most followedEnd()
  std::uint64_t output_ = 0, sourceCopy_ = 0, targetCopy_ = 0;
  std::uint64_t changedPast_ = 0;
};

std::array<std::uint8_t, kFooterSize> footerOf(platform::ByteFile& file, std::int64_t size) {
  std::array<std::uint8_t, kFooterSize> footer{};
  file.seek(size - kFooterSize);
  file.check();
  for (std::size_t filled = 0; filled < footer.size();) {
    const std::size_t count = file.readChunk(std::span(footer).subspan(filled));
    file.check();
    if (count == 0) throw PatchChanged();
    filled += count;
  }
  return footer;
}

}  // namespace

BpsInspection inspectBps(const PatchFormat& format, platform::ByteFile& file, std::int64_t size) {
  if (size < kSmallestPatch)
    throw BrokenPatch(format.displayName, "it is " + std::to_string(size) +
                                              " bytes, shorter than any " +
                                              std::string(format.displayName) + " patch");
  const auto footer = footerOf(file, size);
  const std::uint32_t recorded = littleEndian32(footer.data() + 8);
  PatchStream stream(file, format.displayName, size, size - 4);
  stream.limit(static_cast<std::uint64_t>(size - kFooterSize), "it ends inside its header");
  const auto checkCrc32 = [&] {
    stream.drain();
    if (stream.crc32() != recorded)
      stream.broken("its CRC-32 is " + hexText(stream.crc32()) + ", not the " + hexText(recorded) +
                    " it records: the patch is damaged");
  };
  BpsInspection result;
  ActionWalk walk(stream, result);
  try {
    walk.run(format.magic);
  } catch (const BrokenPatch&) {
    // A damaged patch is told as damaged, whatever its damage made of its actions.
    checkCrc32();
    throw;
  }
  checkCrc32();
  result.sourceCrc32 = littleEndian32(footer.data());
  result.targetCrc32 = littleEndian32(footer.data() + 4);
  walk.tell(result.sourceCrc32);
  return result;
}

}  // namespace rom
