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
  bool regular = false;  // a file of bytes: no device, pipe, folder or pseudo-file
  // A folder, or a file a pseudo file system makes up (procfs, sysfs and the like): no file to
  // read anything from, let alone write.
  bool folderOrPseudoFile = false;
  bool pipe = false;            // a FIFO or a socket: bytes that pass, with no place to seek to
  std::int64_t size = 0;        // in bytes
  std::int64_t changeTime = 0;  // when its bytes or attributes last changed, in the system's units
  bool operator==(const FileState&) const = default;
};

// Opens an existing file, shared with every other reader and writer.
int open(const std::string& fileName, Access access, Handle& handle);
// The same, for the command line, where the name may come from anyone: it is followed link by
// link as a new file's name is (a link another user planted in a sticky, world-writable folder,
// a loop and more than 40 links refused), and a folder, or a pseudo-file, is opened for nothing
// but its state, which says what it is.
int openGuarded(const std::string& fileName, Access access, Handle& handle);
int seek(Handle handle, std::int64_t offset);
// Exactly one byte: none read is "Read beyond end of file", none written is "Disk full".
int read(Handle handle, std::uint8_t& buffer);
int write(Handle handle, const std::uint8_t& buffer);
// The bytes at a byte offset from the start, in one call, whatever the position: `written` says
// how many went (the system may take fewer); none is "Disk full".
int writeAt(Handle handle, std::int64_t offset, std::span<const std::uint8_t> bytes,
            std::size_t& written);
// Ends the file at `size` bytes.
int resize(Handle handle, std::int64_t size);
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
