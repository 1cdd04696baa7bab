// The line grammar. A line holding the arrow "->" is a dependency line: the
// bytes before the first arrow are its left side, the bytes after it its right
// side. Any other line is a scheme line. Each side, or the whole scheme line,
// is a list of names cut at every comma; names keep every byte (spaces too) and
// may be empty. No line is ever rejected.
#ifndef FDPRESERVE_PARSE_H_
#define FDPRESERVE_PARSE_H_

#include <string>
#include <string_view>
#include <vector>

#include "halmaz.h"

// True when `line` is a dependency line.
bool Fuggoseg(std::string_view line);

// The arrow that splits a dependency line.
constexpr std::string_view kNyil = "->";

// Where the first arrow of `line` starts; npos for a scheme line.
std::size_t Nyil(std::string_view line);

// Calls `tesz` with each comma-separated name of `szoveg`, in order: k commas
// give k+1 names, so an empty text gives the one empty name. Every way of
// reading a line (into `Halmaz` sets or into numbered names) splits it here.
template <typename Tesz>
void Vag(std::string_view szoveg, Tesz tesz) {
  std::size_t eleje = 0;
  for (;;) {
    const std::size_t vesszo = szoveg.find(',', eleje);
    if (vesszo == std::string_view::npos) break;
    tesz(szoveg.substr(eleje, vesszo - eleje));
    eleje = vesszo + 1;
  }
  tesz(szoveg.substr(eleje));
}

// The set of the comma-separated names of `szoveg`: k commas give k+1 names,
// repeats held once.
Halmaz Nevek(std::string_view szoveg);

// Appends the sets of `line` to `lista`: one for a scheme line; the left side
// and then the right side for a dependency line. Besorol passes the dependency
// list exactly when Fuggoseg(line), which keeps that list in pairs.
void f(std::string_view line, std::vector<Halmaz>& lista);

// The two lists a run fills from its lines, in input order.
struct Listak {
  std::vector<Halmaz> semak_;       // one set per scheme line
  std::vector<Halmaz> fuggosegek_;  // left side at 2k, right side at 2k+1
};

// Parses a non-empty `line` into the list it belongs to.
void Besorol(std::string_view line, Listak& listak);

#endif  // FDPRESERVE_PARSE_H_
