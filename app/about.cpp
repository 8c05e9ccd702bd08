// The About message, made from the version, web site and forum the build gives.

#include "app/about.h"

#include <iterator>

#include "app/about_config.h"

std::string aboutText() {
  const std::string lines[] = {
      std::string("Vellmark  version ") + kAboutVersion,
      "",
      std::string("Web site: ") + kAboutWebSite,
      std::string("Forum: ") + kAboutForum,
      "",
      kAboutClosingLine,
  };
  std::string text = lines[0];
  for (auto line = std::next(std::begin(lines)); line != std::end(lines); ++line)
    text += "\r\n" + *line;
  return text;
}
