// The patch formats' table and its lookups.

#include "rom/patch_formats.h"

#include <algorithm>
#include <array>

#include "platform/core/words.h"
#include "rom/bps_patch.h"
#include "rom/ips_patch.h"

namespace rom {
namespace {

// Every format the program writes and reads, in the order the help lists them. One row holds each
// of the two flags: the format written beside the ROM, and the one written to standard output,
// when the command line names none.
constexpr std::array kFormats{
    PatchFormat{
        "ips", ".ips", false, true, false,
        [](const PatchInput& input) { return ipsPatch(input.table, input.to, input.offset); },
        kIpsMark, "IPS",
        [](const PatchFormat& format, platform::ByteFile& file, std::int64_t size) {
          return PatchInspection(inspectIps(format, file, size));
        }},
    PatchFormat{"bps", ".bps", true, false, true, bpsPatch, kBpsMark, "BPS",
                [](const PatchFormat& format, platform::ByteFile& file, std::int64_t size) {
                  return PatchInspection(inspectBps(format, file, size));
                }},
};

const PatchFormat& theOne(bool PatchFormat::*flag) {
  return *std::find_if(kFormats.begin(), kFormats.end(),
                       [&](const PatchFormat& format) { return format.*flag; });
}

}  // namespace

std::span<const PatchFormat> patchFormats() { return kFormats; }

const PatchFormat* patchFormatOfStart(std::span<const std::uint8_t> start) {
  for (const PatchFormat& format : kFormats)
    if (start.size() >= format.magic.size() &&
        std::equal(format.magic.begin(), format.magic.end(), start.begin()))
      return &format;
  return nullptr;
}

const PatchFormat* patchFormatNamed(std::string_view name) {
  for (const PatchFormat& format : kFormats)
    if (format.name == name) return &format;
  return nullptr;
}

const PatchFormat* patchFormatOfFile(std::string_view fileName) {
  for (const PatchFormat& format : kFormats)
    if (platform::endsInAnyCase(fileName, format.extension)) return &format;
  return nullptr;
}

const PatchFormat& patchFormatBesideRom() { return theOne(&PatchFormat::besideRom); }

const PatchFormat& patchFormatOnStandardOutput() { return theOne(&PatchFormat::onStandardOutput); }

std::string patchFormatNames(std::string_view between, std::string_view last) {
  return platform::joinedWords(
      kFormats, [](const PatchFormat& format) { return format.name; }, between, last);
}

std::string patchFormatExtensions(std::string_view between, std::string_view last) {
  return platform::joinedWords(
      kFormats, [](const PatchFormat& format) { return format.extension; }, between, last);
}

}  // namespace rom
