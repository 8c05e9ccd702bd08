/*
 * Tells a BPS or IPS patch by its opening characters, words the error for a broken one, and sets
 * up the untouched record of a release's table.
 */
#include "rom/patch_inspection.h"

#include <algorithm>
#include <string_view>

#include "rom/rom_identity.h"

namespace rom {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view mark) {
  // The size is tested first, since std::equal would read past the end of a span shorter than the
  // mark.
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

}  // namespace

std::optional<PatchKind> patchKindOf(std::span<const std::uint8_t> start) {
  // Four bytes are enough here, while "PATCH" needs all five.
  if (startsWith(start, "BPS1")) return PatchKind::Bps;
  if (startsWith(start, "PATCH")) return PatchKind::Ips;
  return std::nullopt;
}

std::string patchKindName(PatchKind kind) { return kind == PatchKind::Bps ? "BPS" : "IPS"; }

BrokenPatch::BrokenPatch(PatchKind kind, const std::string& why)
    : std::runtime_error("a broken " + patchKindName(kind) + " patch: " + why) {}

TableChange tableOf(const Release& release, bool headerless) {
  RomIdentity identity;
  identity.headerless = headerless;
  return {&release, headerless, tableOffsetIn(identity, release), {}};
}

}  // namespace rom
