#pragma once

namespace platform {

// Descriptors the window needs free, as measured with the toolkit's own file dialog and a screen
// reader's connection, with room to spare: to start at all; whenever the Open dialog is about to
// show; and left free by every file the program opens, for the toolkit's pipes and for the
// descriptors its display server passes it.
inline constexpr int kDescriptorsToStart = 24;
inline constexpr int kDescriptorsForTheDialog = 8;
inline constexpr int kDescriptorsAlwaysFree = 8;

}  // namespace platform
