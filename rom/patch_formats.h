#pragma once

// The patch formats as one table: each one's name, its files' extension, its writer, the mark its
// patches start with, its display name and its inspector; and the lookups by name, by file name
// and by a file's first bytes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/byte_file.h"
#include "rom/patch_encoding.h"
#include "rom/patch_inspection.h"

namespace rom {

// One patch format: how it is named and its files end, where it is the one written when the
// command line names none, the writer; how its patches start and how messages name it, and the
// inspector.
//
// A writer reads the ROM through `input.file` and throws only what reading it throws
// (platform::EInOutError), RomChanged when the ROM is not the one whose table was read, and
// std::bad_alloc; the command line reports anything else as a failure of its own. A writer that
// reads the whole ROM, not just its table, says so: its patch names the ROM it was made from.
struct PatchFormat {
  std::string_view name;       // as the command line and info --json name it
  std::string_view extension;  // the end of its files' names, in any case
  bool besideRom;              // the one written beside the ROM without -o
  bool onStandardOutput;       // the one written to standard output, which has no name
  bool readsWholeRom;          // its patch names the ROM it was made from, and applies to no other
  std::vector<std::uint8_t> (*write)(const PatchInput& input);
  std::string_view magic;        // the bytes every patch of the format starts with
  std::string_view displayName;  // as messages and reports name it: "an IPS patch"
  PatchInspection (*inspector)(const PatchFormat& format, platform::ByteFile& file,
                               std::int64_t size);

  // What the patch of this format, of `size` bytes, open in `file`, does; raises what the
  // inspector raises.
  PatchInspection inspect(platform::ByteFile& file, std::int64_t size) const {
    return inspector(*this, file, size);
  }
};

// Every format, in the order the help lists them.
std::span<const PatchFormat> patchFormats();
const PatchFormat* patchFormatNamed(std::string_view name);
// The format whose mark the file's first bytes start with; nothing for a file that is no patch.
const PatchFormat* patchFormatOfStart(std::span<const std::uint8_t> start);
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
