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
#include <cstdint>
#include <cstring>
#include <string_view>

#include "port.h"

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

namespace sorkent {

#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__)
constexpr bool kSzavankent = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
#elif defined(_MSC_VER)
constexpr bool kSzavankent = true;  // every target of MSVC
#else
constexpr bool kSzavankent = false;
#endif

constexpr std::uint64_t kEgyek = 0x0101010101010101ULL;
constexpr std::uint64_t kAlso7 = 0x7f7f7f7f7f7f7f7fULL;

// The top bit of each byte of `x` that is zero, and no other bit: exact, so
// that every bit it gives is a byte sought.
inline std::uint64_t Nullak(std::uint64_t x) { return ~(((x & kAlso7) + kAlso7) | x | kAlso7); }

}  // namespace sorkent

// The names of a whole line in one pass over its bytes, as Nyil and
// Nevenkent on each side would give them: `tesz` with each name of the left
// side (or of the scheme line) in order, `nyil()` at the first arrow, then
// `tesz` with each name of the right side. Returns what Nyil(line) returns.
// O(|line|). The numbering reads every line this way: finding the arrow
// first was a second pass over the line's bytes, and on little-endian
// machines the bytes are looked at eight at a time (a comma, or a dash on
// the left side, found by word arithmetic), so the work goes by the names
// and not by the bytes. No byte past the line is read.
template <typename Tesz, typename Nyilnal>
std::size_t Sorkent(std::string_view line, Tesz tesz, Nyilnal nyil) {
  using namespace sorkent;
  const char* const kezdet = line.data();
  const char* eleje = kezdet;
  const char* const vege = kezdet + line.size();
  const char* p = kezdet;
  std::size_t hol = std::string_view::npos;
  // One byte sought at q: a comma cuts a name; a dash on the left side that
  // an arrow's head follows ends the left side. True at the arrow.
  const auto jel = [&](const char* q) {
    if (*q == ',') {
      tesz(std::string_view(eleje, static_cast<std::size_t>(q - eleje)));
      eleje = q + 1;
      return false;
    }
    if (hol != std::string_view::npos || *q != kNyil[0] || q + 1 == vege || q[1] != kNyil[1])
      return false;
    tesz(std::string_view(eleje, static_cast<std::size_t>(q - eleje)));
    hol = static_cast<std::size_t>(q - kezdet);
    nyil();
    eleje = q + kNyil.size();
    return true;
  };
  if (kSzavankent) {
    const std::uint64_t vesszok = kEgyek * static_cast<unsigned char>(',');
    const std::uint64_t kotojelek = kEgyek * static_cast<unsigned char>(kNyil[0]);
    for (; vege - p >= 8; p += 8) {
      std::uint64_t w = 0;
      std::memcpy(&w, p, 8);
      const std::uint64_t v = Nullak(w ^ vesszok);
      std::uint64_t m = hol == std::string_view::npos ? v | Nullak(w ^ kotojelek) : v;
      while (m != 0) {
        const char* q = p + (ElsoBit(m) >> 3);
        m &= m - 1;
        if (jel(q)) m &= v;  // right of the arrow, commas alone cut
      }
    }
  }
  for (; p != vege; ++p) {
    if (*p == ',' || (*p == kNyil[0] && hol == std::string_view::npos)) jel(p);
  }
  tesz(std::string_view(eleje, static_cast<std::size_t>(vege - eleje)));
  return hol;
}

#endif  // FDPRESERVE_PARSE_H_
