#pragma once

// New files written through a temporary one renamed into place, and what a name given for one
// leads to now.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class OutputKind { Missing, DanglingLink, RegularFile, NotAFile };

// What a name given for a new file leads to now: nothing, a link to nothing, a regular file, or
// something that is not a file to be replaced (a folder, a FIFO, a device). A name that cannot be
// followed (a loop of links, a missing folder) raises EInOutError.
OutputKind outputKind(const std::string& fileName);

// One of the process's own open streams, by its number: 1 is standard output.
using Stream = int;
inline constexpr Stream kStandardOutputStream = 1;
inline constexpr Stream kStandardErrorStream = 2;
// The stream a name leads to, if it leads to one the process holds: /dev/stderr, /dev/fd/5 or
// /proc/self/fd/5 is that descriptor, and the name of the file standard output is, standard
// output.
std::optional<Stream> streamNamed(const std::string& fileName);
bool isTerminal(Stream stream);
// Whether the stream is the named existing file (by device and inode, or volume and index).
bool streamIsFile(Stream stream, const std::string& fileName);
// Whether the stream is a file on a disk, as a ROM or a patch is, and one of the named existing
// files: never a terminal, a pipe or a device, which any number of streams and names may share.
bool streamIsAmong(Stream stream, const std::vector<std::string>& fileNames);
// Writes all the bytes to the stream, as they are; a failure raises EInOutError.
void writeStream(Stream stream, const std::string& bytes);

// Writes a whole file: into a new temporary file beside it, renamed over the name only once
// complete, so that the name holds the old file or the whole new one and nothing between.
// Without `replace` an existing file is left alone and false returned. A failure raises
// EInOutError and removes only the temporary file.
bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace);

// Writes text, UTF-8 with LF line ends, to standard output or error as the system shows text: on
// Windows its lines end in CR LF, and a console is given its characters rather than bytes some
// code page would misread. Standard output's failure raises EInOutError; standard error's is
// lost, as there is nowhere left to report it.
void writeStandardOutputText(const std::string& text);
void writeStandardErrorText(const std::string& text);

// Whether two names lead to the same existing file.
bool isSameFile(const std::string& first, const std::string& second);

}  // namespace platform
