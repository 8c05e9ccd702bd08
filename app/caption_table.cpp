// Value displays as the ROM operations see them: bytes shown as decimal captions, captions saved
// as the low bytes of their integers.

#include "app/caption_table.h"

#include "platform/core/convert.h"

void CaptionTimeTable::tableOpened() {
  for (int level = 0; level < rom::kLevelCount; ++level) setCaption(level, "0");
}

void CaptionTimeTable::showTime(int level, std::uint8_t seconds) {
  setCaption(level, platform::intToStr(seconds));
}

rom::TimeTable CaptionTimeTable::timesToSave() const {
  rom::TimeTable times;
  for (int level = 0; level < rom::kLevelCount; ++level)
    times[level] = static_cast<std::uint8_t>(platform::strToInt(caption(level)));
  return times;
}
