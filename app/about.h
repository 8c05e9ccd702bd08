#pragma once

// The About message's text.

#include <string>

// The About message: name and version, the web site, the forum and a closing line, joined by
// CR LF.
std::string aboutText();
