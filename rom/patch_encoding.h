#pragma once

// What every patch format shares, apart from each format's own writer: what it is given, the ROM
// that saving makes, a piece at a time, the checked pass over the whole ROM, and the numbers the
// formats are written in.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/os/byte_file.h"
#include "rom/rom_layout.h"
#include "rom/time_table.h"

namespace rom {

// The ROM a patch is made from: the file as it stands, or the same dump in the other layout, the
// file's bytes from `from` (`size` of them, or all to its end) behind `header`.
struct PatchSource {
  std::span<const std::uint8_t> header = {};
  std::int64_t from = 0;
  std::optional<std::int64_t> size;

  // How many bytes the source is, of a file of `fileSize` bytes.
  std::int64_t sizeOf(std::int64_t fileSize) const {
    return static_cast<std::int64_t>(header.size()) + (size ? *size : fileSize - from);
  }
};

// The source for a patch of the dump in a file of `layout`, of the game's, made for the headered
// or the headerless layout: the file as it stands where it has that layout; else its ROMs alone,
// behind the game's plain header where a header is wanted. `made` is the source's layout.
PatchSource patchSourceFor(const RomLayout& layout, bool headerless, RomLayout& made);

// What a writer is given: the ROM open in `file`, its state when it was opened (before its table
// was read), the bytes read at its table, the table to save there (`offset` counts in the
// source), the ROM's first bytes as they were read to tell what it is, and the source.
struct PatchInput {
  platform::ByteFile& file;
  platform::file_backend::FileState opened;
  std::span<const std::uint8_t> table;  // fewer than six where the ROM ends inside or before it
  TimeTable to;
  std::uint32_t offset;
  std::span<const std::uint8_t> start = {};  // all of a ROM of the game's layout
  PatchSource source = {};
};

// A writer that reads the whole ROM found it other than it was when opened.
class RomChanged : public std::runtime_error {
 public:
  RomChanged() : std::runtime_error("the ROM changed while it was read") {}
};

// The ROM that saving the table `to` at `offset` makes of a ROM: the same bytes with the six of
// the table replaced, lengthened with zero bytes where the ROM ends inside or before its table.
class SavedRom {
 public:
  SavedRom(const TimeTable& to, std::uint32_t offset) : to_(to), offset_(offset) {}

  std::uint64_t size(std::uint64_t romSize) const;
  // The ROM's bytes from position `at` made into the saved ROM's, in place.
  void replaceTable(std::span<std::uint8_t> bytes, std::uint64_t at) const;
  // The saved ROM's byte at a position where the ROM has none, or where the table lies.
  std::uint8_t byteAt(std::uint64_t position) const;
  bool inTable(std::uint64_t position) const {
    return position >= offset_ && position < offset_ + to_.size();
  }

 private:
  TimeTable to_;
  std::uint64_t offset_;
};

// What a writer that reads the whole ROM is handed in its one pass: each piece of the ROM as it
// holds it, then as saving makes it; and last the saved ROM's bytes past the ROM's end, where
// saving lengthens it.
struct RomPieces {
  std::function<void(std::span<const std::uint8_t>)> asHeld;
  std::function<void(std::span<const std::uint8_t>)> asSaved;
};

// Reads the source of `input` once, from its start, a chunk at a time, for `pieces`: its header,
// then the file's bytes it takes. Raises RomChanged when the file's size or change time differ
// from those it was opened with, or the table's bytes from those read first, or the file's first
// bytes from those read to tell what it is, during the pass or once more after it; EInOutError
// when a read fails.
void passOverWholeRom(const PatchInput& input, const RomPieces& pieces);

// A number as BPS writes it: seven bits a byte, the last one flagged, each further byte counting
// from where the shorter forms end, so that every number has one encoding.
void putVariableNumber(std::vector<std::uint8_t>& out, std::uint64_t number);
void putLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace rom
