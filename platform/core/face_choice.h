#pragma once

// The choice of a stand-in face for a designed one that is not installed.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Faces that stand in for a designed face that is missing, nearest first.
inline const std::vector<std::string> kStandInFaces{"DejaVu Sans", "Liberation Sans"};

// The face a control is drawn with: the designed face where it is installed; else the first
// installed stand-in whose text height at the design's pixel size is the design's own, so that
// the window keeps its designed size; else the first installed stand-in (and the window scales
// to its text height); else the system's face.
std::string chooseFace(const std::string& designed, const std::vector<std::string>& standIns,
                       const std::function<bool(const std::string&)>& installed,
                       const std::function<int(const std::string&)>& textHeight,
                       int designTextHeight, const std::string& systemFace);

}  // namespace platform
