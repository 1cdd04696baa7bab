#include "reading.h"

std::size_t Sorolvaso::Jel(const std::string& sor) {
  return sor.compare(0, kUtf8Jel.size(), kUtf8Jel) == 0 ? kUtf8Jel.size() : 0;
}

bool Sorolvaso::Vege() {
  // The analysis that follows the last line does not need the longest line's
  // room.
  std::string().swap(sor_);
  eleje_ = 0;
  uresElotte_ = false;
  return false;
}
