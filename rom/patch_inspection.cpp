// What the patch inspection shares between the formats: a patch's kind by its mark, the refusal of
// a broken one, and where each release's table lies.

#include "rom/patch_inspection.h"

#include <algorithm>
#include <string_view>

#include "rom/rom_layout.h"

namespace rom {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

}  // namespace

std::optional<PatchKind> patchKindOf(std::span<const std::uint8_t> start) {
  if (startsWith(start, "BPS1")) return PatchKind::Bps;
  if (startsWith(start, "PATCH")) return PatchKind::Ips;
  return std::nullopt;
}

std::string patchKindName(PatchKind kind) { return kind == PatchKind::Bps ? "BPS" : "IPS"; }

BrokenPatch::BrokenPatch(PatchKind kind, const std::string& why)
    : std::runtime_error("a broken " + patchKindName(kind) + " patch: " + why) {}

TableChange tableOf(const Release& release, bool headerless) {
  RomLayout layout;
  if (!headerless) {
    layout.header = INesHeader{HeaderKind::INes, kGameMapper, kGameProgramRomSize, 0, false};
    layout.programOffset = kINesHeaderSize;
  }
  return {&release, headerless, tableOffsetIn(layout, release), {}};
}

}  // namespace rom
