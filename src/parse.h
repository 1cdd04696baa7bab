// The line grammar. A line holding the arrow "->" is a dependency line: the
// bytes before the first arrow are its left side, the bytes after it its right
// side. Any other line is a scheme line. Each side, or the whole scheme line,
// is a list of names cut at every comma; names keep every byte (spaces too) and
// may be empty. No line is ever rejected.
//
// The tool numbers the names as it cuts them (decomposition.h); the parser
// onto `Halmaz` sets, `f`, is the testing library's (model.h).
#ifndef FDPRESERVE_PARSE_H_
#define FDPRESERVE_PARSE_H_

#include <cstddef>
#include <string_view>

// True when `line` is a dependency line.
bool Fuggoseg(std::string_view line);

// The arrow that splits a dependency line.
constexpr std::string_view kNyil = "->";

// Where the first arrow of `line` starts; npos for a scheme line.
std::size_t Nyil(std::string_view line);

// Calls `tesz` with each comma-separated name of `szoveg`, in order: k commas
// give k+1 names, so an empty text gives the one empty name. O(|szoveg|).
// Every way of reading a line (into numbered names or into `Halmaz` sets)
// cuts it here.
// A byte at a time, not a search per name: names are a few bytes long, and
// a call of memchr for each cost more than the bytes it skipped (a tenth of
// numbering the lines of a million).
template <typename Tesz>
void Nevenkent(std::string_view szoveg, Tesz tesz) {
  const char* eleje = szoveg.data();
  const char* const vege = eleje + szoveg.size();
  for (const char* p = eleje; p != vege; ++p) {
    if (*p != ',') continue;
    tesz(std::string_view(eleje, static_cast<std::size_t>(p - eleje)));
    eleje = p + 1;
  }
  tesz(std::string_view(eleje, static_cast<std::size_t>(vege - eleje)));
}

#endif  // FDPRESERVE_PARSE_H_
