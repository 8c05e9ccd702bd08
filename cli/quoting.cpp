// Words and names quoted for the messages, so that none sends a terminal anything but text.

#include "cli/quoting.h"

#include <cstdio>

#include "platform/os/file_name.h"

namespace cli {
namespace {

bool utf8Shown = true;

// The characters that reorder the text around them (U+202E turns "gpj.exe" into what reads as
// "exe.jpg"): a terminal acts on them as on a control character.
bool isBidirectionalControl(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

// The length of the printable UTF-8 character at `at`, 0 when the byte there starts none: a
// control character (C0, DEL, C1, a bidirectional control) or a byte that is not valid UTF-8.
std::size_t printableAt(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at);
  if (first < 0x20 || first == 0x7F) return 0;
  if (first < 0x80) return 1;
  if (!utf8Shown) return 0;
  const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 ? 2 : 0;
  if (length == 0 || first > 0xF4 || at + length > text.size()) return 0;
  char32_t code = first & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;  // C1 controls
  if (isBidirectionalControl(code)) return 0;
  return length;
}

bool printable(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = printableAt(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// The shell's form: printable runs in single quotes, every other byte as $'\ooo'.
std::string shellEscaped(const std::string& text) {
  std::string shown;
  bool quoted = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = printableAt(text, at);
    if (length > 0) {
      if (!quoted) shown += '\'';
      quoted = true;
      const std::string character = text.substr(at, length);
      shown += character == "'" ? "'\\''" : character;
      at += length;
      continue;
    }
    if (quoted) shown += '\'';
    quoted = false;
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "$'\\%03o'", static_cast<unsigned char>(text[at]));
    shown += escaped;
    ++at;
  }
  if (quoted) shown += '\'';
  return shown.empty() ? "''" : shown;
}

}  // namespace

std::string quotedWord(const std::string& word) {
  if (!printable(word)) return shellEscaped(word);
  if (word.find('\'') == std::string::npos) return "'" + word + "'";
  return word.find_first_of("\"$`\\!") == std::string::npos ? '"' + word + '"' : shellEscaped(word);
}

std::string shownName(const std::string& name) {
  if (!printable(name)) return shellEscaped(name);
  // A name whose end the system drops (on Windows "rom.nes. " is rom.nes) is quoted, so that the
  // message shows where it ends.
  return platform::nameAsTaken(name) == name ? name : quotedWord(name);
}

void showUtf8(bool utf8) { utf8Shown = utf8; }

}  // namespace cli
