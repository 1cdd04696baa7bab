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

// The names of a whole line in one pass over its bytes, as Nyil and
// Nevenkent on each side would give them: `tesz` with each name of the left
// side (or of the scheme line) in order, `nyil()` at the first arrow, then
// `tesz` with each name of the right side. Returns what Nyil(line) returns.
// O(|line|). The numbering reads every line this way: finding the arrow
// first was a second pass over the line's bytes.
template <typename Tesz, typename Nyilnal>
std::size_t Sorkent(std::string_view line, Tesz tesz, Nyilnal nyil) {
  const char* const kezdet = line.data();
  const char* eleje = kezdet;
  const char* const vege = kezdet + line.size();
  const char* p = kezdet;
  // The left side (or the scheme line), up to the first arrow.
  for (; p != vege; ++p) {
    const char c = *p;
    if (c == ',') {
      tesz(std::string_view(eleje, static_cast<std::size_t>(p - eleje)));
      eleje = p + 1;
    } else if (c == kNyil[0] && p + 1 != vege && p[1] == kNyil[1]) {
      break;
    }
  }
  tesz(std::string_view(eleje, static_cast<std::size_t>(p - eleje)));
  if (p == vege) return std::string_view::npos;
  const auto hol = static_cast<std::size_t>(p - kezdet);
  nyil();
  Nevenkent(std::string_view(p + kNyil.size(), static_cast<std::size_t>(vege - p) - kNyil.size()),
            tesz);
  return hol;
}

#endif  // FDPRESERVE_PARSE_H_
