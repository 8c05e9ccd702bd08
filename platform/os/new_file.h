#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class OutputKind { Missing, RegularFile, NotAFile };

// What a name given for a new file leads to now: nothing, a regular file, or something that
// is not a file to be replaced (a folder, a FIFO, a device).
OutputKind outputKind(const std::string& fileName);

// Writes a whole file: into a new temporary file beside it, renamed over the name only once
// complete, so that the name holds the old file or the whole new one and nothing between.
// Without `replace` an existing file is left alone and false returned. A failure raises
// EInOutError and removes only the temporary file.
bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace);

// Writes all the bytes to standard output, as they are; a failure raises EInOutError.
void writeStandardOutput(const std::string& bytes);
// Writes text, UTF-8 with LF line ends, to standard output or error as the system shows text: on
// Windows its lines end in CR LF, and a console is given its characters rather than bytes some
// code page would misread. Standard output's failure raises EInOutError; standard error's is
// lost, as there is nowhere left to report it.
void writeStandardOutputText(const std::string& text);
void writeStandardErrorText(const std::string& text);
bool standardOutputIsTerminal();
// Whether standard output is the named existing file (by device and inode, or volume and index).
bool standardOutputIsFile(const std::string& fileName);

// Whether two names lead to the same existing file.
bool isSameFile(const std::string& first, const std::string& second);

}  // namespace platform
