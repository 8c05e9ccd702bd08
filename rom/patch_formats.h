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

// One patch format: how it is named and its files end, whether its writer reads the whole ROM
// or only its table, and the writer.
struct PatchFormat {
  std::string_view name;       // as the command line names it
  std::string_view extension;  // the end of its files' names, in any case
  bool needsWholeRom;
  std::vector<std::uint8_t> (*write)(const PatchInput& input);
};

// Every format the program writes. A patch to standard output, which has no name to tell a
// format by, is in the first unless the command line names another.
std::span<const PatchFormat> patchFormats();

const PatchFormat* patchFormatNamed(std::string_view name);
// The format whose extension ends the file's name, in any case; nothing when none does.
const PatchFormat* patchFormatOfFile(std::string_view fileName);
// The formats' names, or their extensions, with `separator` between them: "ips|bps".
std::string patchFormatNames(std::string_view separator);
std::string patchFormatExtensions(std::string_view separator);

}  // namespace rom
