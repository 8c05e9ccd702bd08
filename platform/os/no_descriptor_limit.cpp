// The descriptor reserve where the system sets a program no limit on open files that it meets
// (Windows, the browser) and draws the error box with none of the program's: nothing to hold
// back. Each such system's folder builds this file instead of its own descriptor_reserve.cpp.

#include "platform/os/descriptor_reserve.h"

namespace platform {

DescriptorReserve::DescriptorReserve(int count) : count_(count) {}
DescriptorReserve::~DescriptorReserve() = default;
void DescriptorReserve::release() {}
void DescriptorReserve::restore() {}
bool DescriptorReserve::complete() const { return true; }

void keepDescriptorsFree(int) {}
int descriptorsKeptFree() { return 0; }

}  // namespace platform
