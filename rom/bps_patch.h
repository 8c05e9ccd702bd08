#pragma once

// The BPS patch of a saved time table.

#include <cstdint>
#include <string_view>
#include <vector>

#include "rom/patch_encoding.h"

namespace rom {

// The mark every BPS patch starts with.
inline constexpr std::string_view kBpsMark = "BPS1";

// A BPS patch from the ROM to what saving the table makes of it: "BPS1", the source and target
// sizes and empty metadata; then the actions, unchanged runs read from the source and every
// other byte given in the patch; then the CRC-32s of the source, the target and the patch. A
// patcher applies it only to the ROM it was made from.
//
// The actions follow from the ROM's size and its table alone; the ROM is read once, a chunk at a
// time, from where the source starts in it, for the two CRC-32s. Raises RomChanged when its size or
// change time differ from those it was opened with, or the table's bytes from those read first;
// EInOutError when a read fails.
std::vector<std::uint8_t> bpsPatch(const PatchInput& input);

}  // namespace rom
