#include "parse.h"

bool Fuggoseg(std::string_view line) { return Nyil(line) != std::string_view::npos; }

std::size_t Nyil(std::string_view line) { return line.find(kNyil); }
