// Descriptors held back on Windows: nothing to hold.

#include "platform/os/descriptor_reserve.h"

namespace platform {

// Windows has no per-process limit on file handles that a program meets in practice, and draws
// a message box with no handle of the program's: nothing to hold back.
DescriptorReserve::DescriptorReserve(int count) : count_(count) {}
DescriptorReserve::~DescriptorReserve() = default;
void DescriptorReserve::release() {}
void DescriptorReserve::restore() {}
bool DescriptorReserve::complete() const { return true; }

void keepDescriptorsFree(int) {}
int descriptorsKeptFree() { return 0; }

}  // namespace platform
