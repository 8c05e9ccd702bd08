#pragma once

// The operating system's side of ByteFile, one backend per system, chosen when building. Each
// call is one system call on the file and returns 0, or the code the failure is reported with.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::file_backend {

using Handle = std::intptr_t;
inline constexpr Handle kClosed = -1;

enum class Access { ReadWrite, ReadOnly };

// What the system says of an open file, at one moment.
struct FileState {
  bool regular = false;         // a file of bytes: no device, pipe or folder
  std::int64_t size = 0;        // in bytes
  std::int64_t changeTime = 0;  // when its bytes or attributes last changed, in the system's units
  bool operator==(const FileState&) const = default;
};

// Opens an existing file, shared with every other reader and writer.
int open(const std::string& fileName, Access access, Handle& handle);
int seek(Handle handle, std::int64_t offset);
// Exactly one byte: none read is "Read beyond end of file", none written is "Disk full".
int read(Handle handle, std::uint8_t& buffer);
int write(Handle handle, const std::uint8_t& buffer);
// As many bytes as one read of the system gives, at most the buffer's size; none at the end.
int readChunk(Handle handle, std::span<std::uint8_t> buffer, std::size_t& count);
int state(Handle handle, FileState& state);
// Whether the name still leads to the open file: one deleted, or renamed over by another file,
// since it was opened is "File not found", since what is written there would be lost to the name,
// or land in another name of the file (a backup hard link).
int checkNamed(Handle handle, const std::string& fileName);
// A late write error (EIO, EDQUOT, as NFS and quotas report them) may come only here.
int close(Handle handle);

}  // namespace platform::file_backend
