// The face a control is drawn with when its designed one may be missing.

#include "platform/core/face_choice.h"

#include <algorithm>

namespace platform {

std::string chooseFace(const std::string& designed, const std::vector<std::string>& standIns,
                       const std::function<bool(const std::string&)>& installed,
                       const std::function<int(const std::string&)>& textHeight,
                       int designTextHeight, const std::string& systemFace) {
  if (installed(designed)) return designed;
  std::vector<std::string> present;
  // copy_if keeps the order, so present still runs nearest first, and only installed faces are
  // ever measured below.
  std::copy_if(standIns.begin(), standIns.end(), std::back_inserter(present), installed);
  const auto keepsDesign = std::find_if(present.begin(), present.end(), [&](const auto& face) {
    return textHeight(face) == designTextHeight;
  });
  // The height must match exactly: with a design height of 13, a later face of 13 wins over an
  // earlier one of 14.
  if (keepsDesign != present.end()) return *keepsDesign;
  return present.empty() ? systemFace : present.front();
}

}  // namespace platform
