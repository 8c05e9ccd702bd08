#pragma once

// File descriptors held back, so that the error box and the toolkit have some when every other
// one is in use.

#include <vector>

namespace platform {

// File descriptors held back for a moment when every other one may be in use: when an open
// fails with "Too many open files", the error box still needs a descriptor or two to be drawn,
// and a toolkit needs a few free at any time for its pipes and for the descriptors its display
// server passes it.
class DescriptorReserve {
 public:
  explicit DescriptorReserve(int count = 1);
  ~DescriptorReserve();
  DescriptorReserve(const DescriptorReserve&) = delete;
  DescriptorReserve& operator=(const DescriptorReserve&) = delete;

  // Gives the descriptors back to the system, then takes them again once the caller is done.
  void release();
  void restore();
  // Whether the reserve holds all the descriptors it was made for.
  bool complete() const;

 private:
  [[maybe_unused]] int count_;  // unused where the system sets no limit
  std::vector<int> held_;
};

// How many descriptors every later ROM-sized open must leave free for the rest of the process;
// none unless a program asks. An open that would leave fewer fails as "Too many open files".
void keepDescriptorsFree(int count);
int descriptorsKeptFree();

}  // namespace platform
