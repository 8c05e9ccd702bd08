// The patch formats' table and its lookups.

#include "rom/patch_formats.h"

#include <algorithm>
#include <array>

#include "rom/bps_patch.h"
#include "rom/ips_patch.h"

namespace rom {
namespace {

const std::array kFormats{
    PatchFormat{
        "ips", ".ips", false,
        [](const PatchInput& input) { return ipsPatch(input.table, input.to, input.offset); }},
    PatchFormat{"bps", ".bps", true, bpsPatch},
};

bool endsInAnyCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                    [](char a, char b) {
                      const auto lower = [](char c) {
                        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                      };
                      return lower(a) == lower(b);
                    });
}

template <class Field>
std::string joined(Field field, std::string_view separator) {
  std::string text;
  for (const PatchFormat& format : kFormats)
    text += std::string(text.empty() ? "" : separator) + std::string(format.*field);
  return text;
}

}  // namespace

std::span<const PatchFormat> patchFormats() { return kFormats; }

const PatchFormat* patchFormatNamed(std::string_view name) {
  for (const PatchFormat& format : kFormats)
    if (format.name == name) return &format;
  return nullptr;
}

const PatchFormat* patchFormatOfFile(std::string_view fileName) {
  for (const PatchFormat& format : kFormats)
    if (endsInAnyCase(fileName, format.extension)) return &format;
  return nullptr;
}

std::string patchFormatNames(std::string_view separator) {
  return joined(&PatchFormat::name, separator);
}

std::string patchFormatExtensions(std::string_view separator) {
  return joined(&PatchFormat::extension, separator);
}

}  // namespace rom
