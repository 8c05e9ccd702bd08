#pragma once

// What a BPS or IPS patch does to a ROM, read from the patch alone: the ROM it is for, and what it
// writes at the releases' time tables and elsewhere. The patch is read once, a chunk at a time;
// what is kept of it does not grow with the sizes and lengths it claims.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/byte_file.h"
#include "rom/releases.h"
#include "rom/time_table.h"

namespace rom {

enum class PatchKind { Bps, Ips };

// How many first bytes tell a patch from a ROM.
inline constexpr std::int64_t kPatchMarkSize = 5;
// The kind of patch a file is by its first bytes, "BPS1" or "PATCH"; nothing for neither.
std::optional<PatchKind> patchKindOf(std::span<const std::uint8_t> start);
// "BPS" or "IPS".
std::string patchKindName(PatchKind kind);

// A patch no patcher could apply as it stands: cut short, malformed, damaged, or one whose
// sizes and lengths reach past what it holds or what it patches.
class BrokenPatch : public std::runtime_error {
 public:
  BrokenPatch(PatchKind kind, const std::string& why);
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

// One release's table where it lies in a headered ROM, or a header's size earlier in a headerless
// one, and what a patch makes of its six bytes.
struct TableChange {
  const Release* release = nullptr;
  bool headerless = false;
  std::int64_t offset = 0;
  std::array<LevelChange, kLevelCount> levels{};
};

// The release's table in a headered or headerless ROM, every byte kept.
TableChange tableOf(const Release& release, bool headerless);

struct BpsInspection {
  std::uint64_t sourceSize = 0, targetSize = 0, metadataSize = 0;
  std::uint32_t sourceCrc32 = 0, targetCrc32 = 0;
  // The release whose clean dump the source is, if it is one, and whether headerless.
  const Release* sourceRelease = nullptr;
  bool sourceHeaderless = false;
  // That release's table; for a source that is no known dump, each table, headered or
  // headerless, that the patch writes into.
  std::vector<TableChange> tables;
  // Bytes of the target that are not the source's byte at the same place, the tables' left out.
  std::uint64_t changedElsewhere = 0;
};

struct IpsInspection {
  std::uint64_t records = 0, runRecords = 0;
  std::uint64_t bytesWritten = 0;                  // a byte written twice counts twice
  std::uint64_t firstWritten = 0, endWritten = 0;  // the bytes the records reach, end excluded
  std::optional<std::uint32_t> truncatedTo;        // the size the patch cuts the file to
  // Every table, headered or headerless, that a record writes into.
  std::vector<TableChange> tables;
  std::uint64_t writtenElsewhere = 0;  // bytes written outside every release's tables
};

// What the patch open in `file`, of `size` bytes, does. Raises BrokenPatch, PatchChanged, or
// EInOutError when a read fails.
BpsInspection inspectBps(platform::ByteFile& file, std::int64_t size);
IpsInspection inspectIps(platform::ByteFile& file, std::int64_t size);

}  // namespace rom
