#pragma once

// The I/O error codes the program reports, the same on every system.

namespace platform {

// File error codes as the program reports them, whatever the operating system: the Windows
// file-system numbers and the run-time library's own.
inline constexpr int kFileNotFound = 2;
inline constexpr int kInvalidFilename = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
inline constexpr int kReadBeyondEndOfFile = 100;
inline constexpr int kDiskFull = 101;
inline constexpr int kFileNotOpen = 103;
// Windows's number for a name whose links or reparse points cannot be resolved.
inline constexpr int kTooManyLinks = 1921;

// A system error number that has no row of its own. It is kept apart from the codes above, so
// that a failing disk (EIO, 5) never reads as refused access: it is shown as "I/O error n" with
// the system's own number n.
inline constexpr int kSystemErrorBase = 1 << 16;
constexpr int systemErrorCode(int number) { return kSystemErrorBase + number; }

}  // namespace platform
