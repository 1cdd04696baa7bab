#include "reading.h"

bool Sorolvaso::Kovetkezo() {
  uresElotte_ = false;
  while (!vege_) {
    Status status = Ok;
    be_.Read(sor_, status);
    vege_ = status == End;
    // Nothing after the last line feed is no line.
    if (vege_ && sor_.empty()) break;
    ++szam_;
    if (sor_.empty()) {
      uresElotte_ = true;
      continue;
    }
    // The mark can only be the input's first bytes.
    eleje_ = szam_ == 1 && sor_.compare(0, kUtf8Jel.size(), kUtf8Jel) == 0 ? kUtf8Jel.size() : 0;
    return true;
  }
  // The analysis that follows the last line does not need the longest line's room.
  std::string().swap(sor_);
  eleje_ = 0;
  uresElotte_ = false;
  return false;
}
