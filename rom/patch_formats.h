#pragma once

// The patch formats as one table: each one's name, its files' extension and its writer, and
// the lookups by name and by file name.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rom/patch_encoding.h"

namespace rom {

// One patch format: how it is named and its files end, where it is the one written when the
// command line names none, and the writer.
//
// A writer reads the ROM through `input.file` and throws only what reading it throws
// (platform::EInOutError), RomChanged when the ROM is not the one whose table was read, and
// std::bad_alloc; the command line reports anything else as a failure of its own.
struct PatchFormat {
  std::string_view name;       // as the command line names it
  std::string_view extension;  // the end of its files' names, in any case
  bool besideRom;              // the one written beside the ROM without -o
  bool onStandardOutput;       // the one written to standard output, which has no name
  bool readsWholeRom;          // its patch names the ROM it was made from, and applies to no other
  std::vector<std::uint8_t> (*write)(const PatchInput& input);
};

const PatchFormat* patchFormatNamed(std::string_view name);
// The format whose extension ends the file's name, in any case; nothing when none does.
const PatchFormat* patchFormatOfFile(std::string_view fileName);
// The format written where nothing names one: beside the ROM, or to standard output.
const PatchFormat& patchFormatBesideRom();
const PatchFormat& patchFormatOnStandardOutput();
// The formats' names, or their extensions, `between` them and `last` before the last one:
// "ips|bps", "ips or bps".
std::string patchFormatNames(std::string_view between, std::string_view last);
std::string patchFormatExtensions(std::string_view between, std::string_view last);

}  // namespace rom
