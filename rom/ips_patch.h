#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rom/time_table.h"

namespace rom {

using TimeTable = std::array<std::uint8_t, kLevelCount>;

// An IPS patch that turns the table `from`, lying at `offset` in a ROM, into `to`: "PATCH", one
// record per run of changed bytes (3-byte big-endian offset, 2-byte big-endian size, the bytes),
// then "EOF". Equal tables give a patch with no records.
std::vector<std::uint8_t> ipsPatch(const TimeTable& from, const TimeTable& to,
                                   std::uint32_t offset);

}  // namespace rom
