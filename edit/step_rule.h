#pragma once

// The step rule of the twelve step buttons: 5 seconds a step, held by the guards 5 and 95.

#include <optional>
#include <string>

namespace edit {

enum class Step { Lower, Raise };

inline constexpr int kStepSeconds = 5;
// A time is lowered only while above the lower guard and raised only while below the upper one.
inline constexpr int kLowerGuard = 5;
inline constexpr int kUpperGuard = 95;

// The time after one step, or nothing when the guard holds it where it is.
std::optional<int> stepped(int seconds, Step step);

// Whether the step buttons could have left this time in a table of the game's own times, all
// multiples of the step: a multiple of the step between the guards.
bool isSteppedTime(int seconds);

// The same rule on a value display's caption; a caption that is not an integer raises.
std::optional<std::string> steppedCaption(const std::string& caption, Step step);

}  // namespace edit
