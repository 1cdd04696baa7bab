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
template <typename Tesz>
void Nevenkent(std::string_view szoveg, Tesz tesz) {
  std::size_t eleje = 0;
  for (;;) {
    const std::size_t vesszo = szoveg.find(',', eleje);
    if (vesszo == std::string_view::npos) break;
    tesz(szoveg.substr(eleje, vesszo - eleje));
    eleje = vesszo + 1;
  }
  tesz(szoveg.substr(eleje));
}

#endif  // FDPRESERVE_PARSE_H_
