#pragma once

// The ROM operations' view of the six value displays, whose captions are the only store of the
// times.

#include <cstdint>
#include <string>

#include "rom/time_table.h"

// The ROM operations' view of six value displays that hold captions: a time shows as its
// decimal caption, and Save ROM takes the lowest eight bits of each caption's integer.
class CaptionTimeTable : public rom::TimeTableView {
 public:
  // Every caption shows 0.
  void tableOpened() override;
  void showTime(int level, std::uint8_t seconds) override;
  // A caption that is not an integer raises platform::EConvertError.
  rom::TimeTable timesToSave() const override;

 protected:
  virtual std::string caption(int level) const = 0;
  virtual void setCaption(int level, const std::string& caption) = 0;
};
