#pragma once

namespace platform {

// One file descriptor held back for the moment every other one is in use: when an open fails
// with "Too many open files", the error box still needs a descriptor or two to be drawn.
class DescriptorReserve {
 public:
  DescriptorReserve();
  ~DescriptorReserve();
  DescriptorReserve(const DescriptorReserve&) = delete;
  DescriptorReserve& operator=(const DescriptorReserve&) = delete;

  // Gives the descriptor back to the system, then takes one again once the caller is done.
  void release();
  void restore();

 private:
  int fd_ = -1;
};

}  // namespace platform
