#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "rom/time_table.h"

namespace rom {

// The ROM that saving the table `to` at `offset` makes of `source`: the same bytes with the six
// of the table replaced, lengthened with zero bytes where the source ends inside or before its
// table.
std::vector<std::uint8_t> savedRom(std::span<const std::uint8_t> source, const TimeTable& to,
                                   std::uint32_t offset);

// A BPS patch from the whole ROM `source` to savedRom(source, to, offset): "BPS1", the source
// and target sizes and empty metadata; then the actions, unchanged runs read from the source and
// every other byte given in the patch; then the CRC-32s of the source, the target and the patch.
// A patcher applies it only to the ROM it was made from.
std::vector<std::uint8_t> bpsPatch(std::span<const std::uint8_t> source, const TimeTable& to,
                                   std::uint32_t offset);

}  // namespace rom
