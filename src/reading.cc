#include "reading.h"

std::size_t Sorolvaso::Jel(std::string_view sor) {
  return sor.substr(0, kUtf8Jel.size()) == kUtf8Jel ? kUtf8Jel.size() : 0;
}

bool Sorolvaso::Vege() {
  // The analysis that follows the last line does not need the longest line's
  // room: reading past the end gives it back.
  Status status = Ok;
  be_.Read(sor_, status);
  eleje_ = 0;
  uresElotte_ = false;
  return false;
}
