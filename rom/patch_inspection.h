#pragma once

// What a BPS or IPS patch does to a ROM, read from the patch alone: the ROM it is for, and what it
// writes at the releases' time tables and elsewhere. The patch is read once, a chunk at a time;
// what is kept of it does not grow with the sizes and lengths it claims. Each format's row in the
// format table names its inspector.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/os/byte_file.h"
#include "rom/releases.h"
#include "rom/time_table.h"

namespace rom {

struct PatchFormat;

// A patch no patcher could apply as it stands: cut short, malformed, damaged, or one whose
// sizes and lengths reach past what it holds or what it patches. `format` is its display name.
class BrokenPatch : public std::runtime_error {
 public:
  BrokenPatch(std::string_view format, const std::string& why);
};

// A patch that grew shorter while it was read.
class PatchChanged : public std::runtime_error {
 public:
  PatchChanged() : std::runtime_error("the patch changed while it was read") {}
};

// What a patch makes of one byte of a table.
struct LevelChange {
  enum class Kind {
    Kept,     // the ROM's own byte stays
    Set,      // `value`, given by the patch
    Copied,   // the ROM's byte at `from`, copied there
    Missing,  // the patched ROM ends before this byte
  } kind = Kind::Kept;
  std::uint8_t value = 0;
  std::uint64_t from = 0;
};

// Where a patched ROM's program ROM may lie, each place putting the tables elsewhere: behind a
// header, at the start of a headerless ROM, or behind a header and a trainer.
enum class ProgramPlace { Headered, Headerless, BehindTrainer };
inline constexpr std::array kProgramPlaces{ProgramPlace::Headered, ProgramPlace::Headerless,
                                           ProgramPlace::BehindTrainer};
// The byte the program ROM starts at: 16, 0 or 528.
std::int64_t programOffsetAt(ProgramPlace place);

// One release's table where it lies in a ROM of that place, and what a patch makes of its six
// bytes.
struct TableChange {
  const Release* release = nullptr;
  ProgramPlace place = ProgramPlace::Headered;
  std::int64_t offset = 0;
  std::array<LevelChange, kLevelCount> levels{};
};

// The release's table in a ROM of that place, every byte kept.
TableChange tableOf(const Release& release, ProgramPlace place);

// Where a patch's source holds its program ROM: at the place of the tables the patch is for, and
// the bytes past it, an overdump's or junk; fewer than a program ROM's where the source ends
// inside it.
struct SourceLayout {
  ProgramPlace place;
  std::int64_t programSize;
  std::int64_t bytesAfter;
};

struct BpsInspection {
  std::uint64_t sourceSize = 0, targetSize = 0, metadataSize = 0;
  std::uint32_t sourceCrc32 = 0, targetCrc32 = 0;
  // The release whose clean dump the source is, if it is one: headerless, or behind the plain
  // header, as its size and CRC-32 tell.
  const Release* sourceRelease = nullptr;
  // Where the source holds its program ROM: the clean dump's place, or the one place of every
  // table the patch writes into; nothing when no table tells it, or tables of two places do.
  std::optional<SourceLayout> sourceLayout;
  // That release's table; for a source that is no known dump, each table, at each place, that the
  // patch writes into.
  std::vector<TableChange> tables;
  // Bytes of the target that are not the source's byte at the same place, the tables' left out.
  std::uint64_t changedElsewhere = 0;
};

struct IpsInspection {
  std::uint64_t records = 0, runRecords = 0;
  std::uint64_t bytesWritten = 0;                  // a byte written twice counts twice
  std::uint64_t firstWritten = 0, endWritten = 0;  // the bytes the records reach, end excluded
  std::optional<std::uint32_t> truncatedTo;        // the size the patch cuts the file to
  // Every table, at every place, that a record writes into.
  std::vector<TableChange> tables;
  std::uint64_t writtenElsewhere = 0;  // bytes written outside every release's tables
};

// What a patch of any format does.
using PatchInspection = std::variant<BpsInspection, IpsInspection>;

// What the patch of that format open in `file`, of `size` bytes, does: the format's row gives its
// mark and its name. Raises BrokenPatch, PatchChanged, or EInOutError when a read fails.
BpsInspection inspectBps(const PatchFormat& format, platform::ByteFile& file, std::int64_t size);
IpsInspection inspectIps(const PatchFormat& format, platform::ByteFile& file, std::int64_t size);

}  // namespace rom
