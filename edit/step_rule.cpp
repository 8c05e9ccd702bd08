// The step rule of the twelve step buttons.

#include "edit/step_rule.h"

#include "platform/core/convert.h"

namespace edit {

// The guards look at the time before the step and nothing is clamped after it: 94 raised gives 99
// and 6 lowered gives 1, while 95 raised gives nothing.
std::optional<int> stepped(int seconds, Step step) {
  if (step == Step::Lower && seconds > kLowerGuard) return seconds - kStepSeconds;
  if (step == Step::Raise && seconds < kUpperGuard) return seconds + kStepSeconds;
  return std::nullopt;
}

bool isSteppedTime(int seconds) {
  return seconds % kStepSeconds == 0 && seconds >= kLowerGuard && seconds <= kUpperGuard;
}

std::optional<std::string> steppedCaption(const std::string& caption, Step step) {
  // A caption that is no integer throws here, before either guard is looked at.
  const auto result = stepped(platform::strToInt(caption), step);
  if (!result) return std::nullopt;
  return platform::intToStr(*result);
}

}  // namespace edit
