#pragma once

// What the objects info --json prints share: the JSON type, whose keys keep the order the man
// page lists them in, and the values ROMs and patches alike give.

#include <cstdint>

#include <nlohmann/json.hpp>

#include "rom/patch_inspection.h"
#include "rom/releases.h"

namespace cli {

using json = nlohmann::ordered_json;

// A CRC-32 as 8 lower-case hexadecimal digits, high byte first.
json crc32Json(std::uint32_t crc);

// {"letter": "E", "name": "Marble Madness (Europe)"}; null for none.
json releaseJson(const rom::Release* release);

// "headered", "headerless" or "trainer".
json placeJson(rom::ProgramPlace place);

}  // namespace cli
