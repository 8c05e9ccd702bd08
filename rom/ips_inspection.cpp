// What an IPS patch does, from the patch alone: its records walked, and the last byte each
// writes at every release's table, wherever a ROM's program ROM may lie.

#include <algorithm>

#include "rom/patch_formats.h"
#include "rom/patch_inspection.h"
#include "rom/patch_stream.h"

namespace rom {
namespace {

constexpr std::uint32_t kEndMark = 0x454F46;  // "EOF" where a record's offset would be
constexpr std::uint64_t kTruncationSize = 3;  // the size a patch may cut the file to, after EOF

std::uint32_t bigEndian(PatchStream& stream, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | stream.byte();
  return value;
}

// A place of a table that a record may write, and the table it belongs to.
struct Watched {
  std::uint64_t at;
  std::size_t table;
  int level;
};

class RecordWalk {
 public:
  explicit RecordWalk(PatchStream& stream) : stream_(stream) {
    for (const Release& release : kReleases)
      for (const ProgramPlace place : kProgramPlaces) tables_.push_back(tableOf(release, place));
    for (std::size_t table = 0; table < tables_.size(); ++table)
      for (int level = 0; level < kLevelCount; ++level)
        watched_.push_back(
            {static_cast<std::uint64_t>(tables_[table].offset + level), table, level});
    std::sort(watched_.begin(), watched_.end(),
              [](const Watched& a, const Watched& b) { return a.at < b.at; });
    written_.assign(tables_.size(), false);
  }

  IpsInspection run(std::string_view magic) {
    // A patch shorter than its mark is not one.
    stream_.limit(stream_.left(), "it does not start with \"" + std::string(magic) + "\"");
    stream_.mark(magic);
    stream_.limit(stream_.left() + stream_.at(), "it ends inside a record");
    while (true) {
      if (stream_.left() < 3) stream_.broken("it ends without its EOF marker");
      const std::uint32_t offset = bigEndian(stream_, 3);
      if (offset == kEndMark) break;
      record(offset);
    }
    const std::uint64_t after = stream_.left();
    if (after == kTruncationSize)
      result_.truncatedTo = bigEndian(stream_, 3);
    else if (after != 0)
      stream_.broken(std::to_string(after) + " bytes follow its EOF marker");
    for (std::size_t table = 0; table < tables_.size(); ++table)
      if (written_[table]) result_.tables.push_back(tables_[table]);
    return result_;
  }

 private:
  void record(std::uint32_t offset) {
    const std::uint32_t size = bigEndian(stream_, 2);
    const bool run = size == 0;
    const std::uint32_t length = run ? bigEndian(stream_, 2) : size;
    const std::uint8_t runValue = run ? stream_.byte() : 0;
    if (!run && length > stream_.left())
      stream_.broken("a record of " + std::to_string(length) + " bytes at byte " +
                     std::to_string(offset) + " runs past its end");
    const std::uint64_t start = offset, end = start + length;
    std::uint64_t read = start;  // where the record's next byte in the patch writes
    std::uint64_t atTables = 0;
    for (const Watched& place : watched_) {
      if (place.at < start || place.at >= end) continue;
      std::uint8_t value = runValue;
      if (!run) {
        stream_.skip(place.at - read);
        value = stream_.byte();
        read = place.at + 1;
      }
      tables_[place.table].levels[place.level] = {LevelChange::Kind::Set, value, 0};
      written_[place.table] = true;
      ++atTables;
    }
    if (!run) stream_.skip(end - read);
    result_.writtenElsewhere += length - atTables;
    result_.bytesWritten += length;
    result_.firstWritten = result_.records == 0 ? start : std::min(result_.firstWritten, start);
    result_.endWritten = std::max(result_.endWritten, end);
    ++result_.records;
    result_.runRecords += run;
  }

  PatchStream& stream_;
  IpsInspection result_;
  std::vector<TableChange> tables_;  // every release's, at every place
  std::vector<Watched> watched_;     // their places, first to last
  std::vector<bool> written_;
};

}  // namespace

IpsInspection inspectIps(const PatchFormat& format, platform::ByteFile& file, std::int64_t size) {
  PatchStream stream(file, format.displayName, size, 0);
  return RecordWalk(stream).run(format.magic);
}

}  // namespace rom
