// ByteFile in the browser: the files of files.js, by name, each call awaited through Asyncify so
// that the caller blocks as on the desktop; what the browser or Node throws becomes the code the
// error box reports (failure_code.cpp).

#include <emscripten.h>

#include "platform/core/io_codes.h"
#include "platform/os/file_backend.h"
#include "platform/os/web/failure_code.h"

namespace {

// clang-format off
EM_ASYNC_JS(int, filesOpen, (const char* name, int readOnly, int* handle), {
  const files = Module['vellmarkFiles'];
  return files.attempt(async () => {
    HEAP32[handle >> 2] = await files.open(UTF8ToString(name), readOnly !== 0);
  });
});
// Not awaited and not wrapped in attempt(), unlike the other calls: it has no failure to report.
// Offsets cross as doubles, which hold whole numbers exactly up to 2^53.
EM_JS(void, filesSeek, (int handle, double offset), {
  Module['vellmarkFiles'].seek(handle, offset);
});
// Fewer bytes than asked for may come back, so their number is stored as well. The heap is looked
// up after the wait, since its view is replaced when the memory grows.
EM_ASYNC_JS(int, filesRead, (int handle, std::uint8_t* buffer, int length, int* count), {
  const files = Module['vellmarkFiles'];
  return files.attempt(async () => {
    const bytes = await files.read(handle, length);
    HEAPU8.set(bytes, buffer);
    HEAP32[count >> 2] = bytes.length;
  });
});
// slice() copies the byte out of the heap first, so the write does not depend on the caller's
// memory while it is awaited.
EM_ASYNC_JS(int, filesWrite, (int handle, const std::uint8_t* byte), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.write(handle, HEAPU8.slice(byte, byte + 1)));
});
EM_ASYNC_JS(int, filesWriteAt, (int handle, double offset, const std::uint8_t* bytes, int length), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.writeAt(handle, offset, HEAPU8.slice(bytes, bytes + length)));
});
EM_ASYNC_JS(int, filesResize, (int handle, double size), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.resize(handle, size));
});
// A double takes eight bytes, so the address is divided by 8 to index the heap: address 64 gives
// slots 8, 9 and 10. Their order must match the one state() reads below.
EM_ASYNC_JS(int, filesState, (int handle, double* state), {
  const files = Module['vellmarkFiles'];
  return files.attempt(async () => {
    const {regular, size, changeTime} = await files.state(handle);
    HEAPF64[state >> 3] = regular ? 1 : 0;
    HEAPF64[(state >> 3) + 1] = size;
    HEAPF64[(state >> 3) + 2] = changeTime;
  });
});
EM_ASYNC_JS(int, filesCheckNamed, (int handle), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.checkNamed(handle));
});
EM_ASYNC_JS(int, filesClose, (int handle), {
  const files = Module['vellmarkFiles'];
  return files.attempt(() => files.close(handle));
});
// clang-format on

using namespace platform;
using web_files::failureCode;

// The number from attempt() only tells whether the call failed; which code to report comes from
// failureCode().
int result(int failed) { return failed ? failureCode() : 0; }

// Narrowing loses nothing, since open() below fills each handle from an int.
int id(file_backend::Handle handle) { return static_cast<int>(handle); }

}  // namespace

namespace platform::file_backend {

// The caller's handle is set only on success and keeps its value when the open fails.
int open(const std::string& fileName, Access access, Handle& handle) {
  int opened = 0;
  if (filesOpen(fileName.c_str(), access == Access::ReadOnly, &opened)) return failureCode();
  handle = opened;
  return 0;
}

int seek(Handle handle, std::int64_t offset) {
  filesSeek(id(handle), static_cast<double>(offset));
  return 0;
}

// For a single byte, getting none is an error, the end-of-file code; readChunk() below returns the
// same outcome as success with a count of 0.
int read(Handle handle, std::uint8_t& buffer) {
  int count = 0;
  if (filesRead(id(handle), &buffer, 1, &count)) return failureCode();
  return count == 0 ? kReadBeyondEndOfFile : 0;
}

int write(Handle handle, const std::uint8_t& buffer) {
  return result(filesWrite(id(handle), &buffer));
}

// Only the command line opens a name link by link, and a page has none: the chooser's files have
// no links to follow. Refused, should a program of the page ever ask.
int openGuarded(const std::string&, Access, Handle&) { return kFileAccessDenied; }

// There is no partial count: success reports the full length, and a failure leaves written
// untouched.
int writeAt(Handle handle, std::int64_t offset, std::span<const std::uint8_t> bytes,
            std::size_t& written) {
  if (filesWriteAt(id(handle), static_cast<double>(offset), bytes.data(),
                   static_cast<int>(bytes.size())))
    return failureCode();
  written = bytes.size();
  return 0;
}

int resize(Handle handle, std::int64_t size) {
  return result(filesResize(id(handle), static_cast<double>(size)));
}

// The length is passed as an int, so a buffer must not be longer than an int can hold.
int readChunk(Handle handle, std::span<std::uint8_t> buffer, std::size_t& count) {
  int got = 0;
  if (filesRead(id(handle), buffer.data(), static_cast<int>(buffer.size()), &got))
    return failureCode();
  count = static_cast<std::size_t>(got);
  return 0;
}

// The pipe field is not set here and keeps what the caller's state held. Size and time drop any
// fraction when converted.
int state(Handle handle, FileState& state) {
  double values[3] = {};
  if (filesState(id(handle), values)) return failureCode();
  state.regular = values[0] != 0;
  state.size = static_cast<std::int64_t>(values[1]);
  state.changeTime = static_cast<std::int64_t>(values[2]);
  return 0;
}

// The name is ignored, as the handle is enough for files.js to find the file.
int checkNamed(Handle handle, const std::string&) { return result(filesCheckNamed(id(handle))); }

int close(Handle handle) { return result(filesClose(id(handle))); }

}  // namespace platform::file_backend
