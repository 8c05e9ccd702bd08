#pragma once

// The operating system's side of ByteFile, one backend per system, chosen when building. Each
// call is one system call on the file and returns 0, or the code the failure is reported with.

#include <cstdint>
#include <string>

namespace platform::file_backend {

using Handle = std::intptr_t;
inline constexpr Handle kClosed = -1;

enum class Access { ReadWrite, ReadOnly };

// Opens an existing file, shared with every other reader and writer.
int open(const std::string& fileName, Access access, Handle& handle);
int seek(Handle handle, std::int64_t offset);
// Exactly one byte: none read is "Read beyond end of file", none written is "Disk full".
int read(Handle handle, std::uint8_t& buffer);
int write(Handle handle, const std::uint8_t& buffer);
// Whether the name still leads to the open file: one deleted, or renamed over by another file,
// since it was opened is "File not found", since what is written there would be lost to the name,
// or land in another name of the file (a backup hard link).
int checkNamed(Handle handle, const std::string& fileName);
// Whether the open file is a regular file on a disk, not a device, a pipe or a folder; false
// where that cannot be told.
bool isRegularFile(Handle handle);
// A late write error (EIO, EDQUOT, as NFS and quotas report them) may come only here.
int close(Handle handle);

}  // namespace platform::file_backend
