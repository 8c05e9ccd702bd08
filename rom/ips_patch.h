#pragma once

// The IPS patch of a saved time table.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "rom/time_table.h"

namespace rom {

// The mark every IPS patch starts with.
inline constexpr std::string_view kIpsMark = "PATCH";

// An IPS patch that turns the table `from`, lying at `offset` in a ROM, into `to`: "PATCH", one
// record per run of changed bytes (3-byte big-endian offset, 2-byte big-endian size, the bytes),
// then "EOF". Equal tables give a patch with no records. A ROM that ends inside or before its
// table holds fewer than six bytes of it; the missing ones count as changed, so that the patch
// lengthens the file as Save ROM does.
std::vector<std::uint8_t> ipsPatch(std::span<const std::uint8_t> from, const TimeTable& to,
                                   std::uint32_t offset);

}  // namespace rom
