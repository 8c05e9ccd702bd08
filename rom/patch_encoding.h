#pragma once

// What every patch format shares, apart from each format's own writer: what it is given, the ROM
// that saving makes, a piece at a time, the checked pass over the whole ROM, and the numbers the
// formats are written in.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/os/byte_file.h"
#include "rom/time_table.h"

namespace rom {

// What a writer is given: the ROM open in `file`, its state when it was opened (before its table
// was read), the bytes read at its table, the table to save there, and the ROM's first bytes as
// they were read to tell what it is.
struct PatchInput {
  platform::ByteFile& file;
  platform::file_backend::FileState opened;
  std::span<const std::uint8_t> table;  // fewer than six where the ROM ends inside or before it
  TimeTable to;
  std::uint32_t offset;
  std::span<const std::uint8_t> start = {};  // all of a ROM of the game's layout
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

// Reads the ROM of `input` once, from its start, a chunk at a time, for `pieces`. Raises
// RomChanged when its size or change time differ from those it was opened with, or its table's
// bytes from those read first, or its first bytes from those read to tell what it is, during the
// pass or once more after it; EInOutError when a read fails.
void passOverWholeRom(const PatchInput& input, const RomPieces& pieces);

// A number as BPS writes it: seven bits a byte, the last one flagged, each further byte counting
// from where the shorter forms end, so that every number has one encoding.
void putVariableNumber(std::vector<std::uint8_t>& out, std::uint64_t number);
void putLittleEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace rom
