#pragma once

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

// Every format the program writes, the one for a name that tells none first.
std::span<const PatchFormat> patchFormats();

const PatchFormat* patchFormatNamed(std::string_view name);
// The format whose extension ends the file's name, in any case; nothing when none does.
const PatchFormat* patchFormatOfFile(std::string_view fileName);
// The formats' names, or their extensions, with `separator` between them: "ips|bps".
std::string patchFormatNames(std::string_view separator);
std::string patchFormatExtensions(std::string_view separator);

}  // namespace rom
