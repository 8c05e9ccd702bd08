#pragma once

// The open-file limit lowered for a while, so that exactly a given number of descriptors is
// free, as a process meets it when every other one is in use.

#include <sys/resource.h>

namespace testing_support {

// How many more descriptors this process could open now.
int freeDescriptors();

class DescriptorLimit {
 public:
  // Lowers the soft limit until `free` descriptors are left; the usual limit comes back with
  // the object.
  explicit DescriptorLimit(int free);
  ~DescriptorLimit();
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

 private:
  rlimit usual_{};
};

}  // namespace testing_support
