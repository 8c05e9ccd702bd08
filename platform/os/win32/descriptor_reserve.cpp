#include "platform/os/descriptor_reserve.h"

namespace platform {

// Windows draws a message box with no file handle of the program's: nothing to hold back.
DescriptorReserve::DescriptorReserve() = default;
DescriptorReserve::~DescriptorReserve() = default;
void DescriptorReserve::release() {}
void DescriptorReserve::restore() {}

}  // namespace platform
