/*
 * Keeps what class closures reached as a few ranges of positions, all in one array, tar_. Helyek
 * numbers the classes by part, and the constructor stores that map and its inverse. Ment gathers
 * old and new ranges in gyujto_, has them merged and trimmed, then writes them over the class's
 * run or into a new one. Bitek makes such ranges from a bitset.
 */
#include "reached.h"

#include <algorithm>
#include <new>

#include "port.h"

std::vector<std::uint32_t> Helyek(const std::vector<std::uint32_t>& resz) {
  const std::size_t n = resz.size();
  if (n > UINT32_MAX) throw std::bad_alloc();
  std::uint32_t reszDb = 0;
  for (std::uint32_t p : resz) reszDb = std::max(reszDb, p + 1);
  // hol[p + 1] counts part p, so the running sum leaves the first position of p in hol[p]. For
  // resz {1, 1, 0, 0, 1} the sums are {0, 2, 5} and the positions {2, 3, 0, 1, 4}.
  std::vector<std::uint32_t> hol(std::size_t{reszDb} + 1, 0);
  for (std::uint32_t p : resz) ++hol[p + 1];
  for (std::uint32_t p = 0; p < reszDb; ++p) hol[p + 1] += hol[p];
  std::vector<std::uint32_t> hely(n);
  for (std::size_t c = 0; c < n; ++c) hely[c] = hol[resz[c]]++;
  return hely;
}

// The limit is capped at UINT8_MAX because db_ holds each count in one byte.
Elertek::Elertek(const std::vector<std::uint32_t>& resz, std::size_t tartomanyDb, std::size_t keret)
    : tartomanyDb_(std::min<std::size_t>(std::max<std::size_t>(tartomanyDb, 1), UINT8_MAX)),
      keret_(keret),
      hely_(Helyek(resz)) {
  const std::size_t n = resz.size();
  osztalya_.resize(n);
  for (std::size_t c = 0; c < n; ++c) osztalya_[hely_[c]] = static_cast<std::uint32_t>(c);
  eleje_.assign(n, 0);
  db_.assign(n, 0);
}

void Elertek::Ment(std::size_t c, Szelet<std::int32_t> elert, Szelet<Tartomany> tobbi) {
  gyujto_.assign(tobbi.begin(), tobbi.end());
  const Szelet<Tartomany> regi = (*this)[c];
  gyujto_.insert(gyujto_.end(), regi.begin(), regi.end());
  for (std::int32_t x : elert) {
    const auto xi = static_cast<std::size_t>(x);
    gyujto_.push_back(Tartomany{hely_[xi], hely_[xi]});
    const Szelet<Tartomany> sajat = (*this)[xi];
    gyujto_.insert(gyujto_.end(), sajat.begin(), sajat.end());
  }
  Osszevon(gyujto_, tartomanyDb_);
  if (gyujto_.empty()) return;
  if (gyujto_.size() > db_[c]) {
    // More than its run holds: a new run at the end, while there is room.
    if (tar_.size() + gyujto_.size() > keret_) return;
    // The old run stays behind in tar_ and still counts against keret_.
    eleje_[c] = static_cast<std::uint32_t>(tar_.size());
    if (tar_.size() + gyujto_.size() > UINT32_MAX) throw std::bad_alloc();
    tar_.resize(tar_.size() + gyujto_.size());
  }
  std::copy(gyujto_.begin(), gyujto_.end(), tar_.begin() + eleje_[c]);
  db_[c] = static_cast<std::uint8_t>(gyujto_.size());
}

void Elertek::Osszevon(std::vector<Tartomany>& t, std::size_t db) {
  std::sort(t.begin(), t.end(),
            [](const Tartomany& x, const Tartomany& y) { return x.also < y.also; });
  std::size_t n = 0;
  for (const Tartomany& r : t) {
    // The sum is 64 bits wide so that a range ending at UINT32_MAX does not wrap to 0.
    if (n > 0 && r.also <= t[n - 1].felso + std::uint64_t{1}) {
      t[n - 1].felso = std::max(t[n - 1].felso, r.felso);
    } else {
      t[n++] = r;
    }
  }
  t.resize(n);
  Leghosszabbak(t, db);
}

void Elertek::Leghosszabbak(std::vector<Tartomany>& t, std::size_t db) {
  if (t.size() > db) {
    // A partition is enough, but it loses the order by start.
    std::nth_element(
        t.begin(), t.begin() + static_cast<std::ptrdiff_t>(db), t.end(),
        [](const Tartomany& x, const Tartomany& y) { return x.felso - x.also > y.felso - y.also; });
    t.resize(db);
  }
}

std::vector<Elertek::Tartomany> Elertek::Bitek(Szelet<std::uint64_t> szavak, std::size_t db) {
  std::vector<Tartomany> t;
  // Whether the run last found goes on at the next position.
  bool nyitott = false;
  for (std::size_t w = 0; w < szavak.size(); ++w) {
    std::uint64_t x = szavak[w];
    const auto alap = static_cast<std::uint32_t>(64 * w);
    std::uint32_t b = 0;
    while (b < 64) {
      // Skip the clear bits, then take the run of set ones from b.
      if ((x & 1) == 0) {
        if (x == 0) {
          nyitott = false;
          break;
        }
        const auto ures = static_cast<std::uint32_t>(ElsoBit(x));
        nyitott = false;
        x >>= ures;
        b += ures;
      }
      // Bit 0 of x is bit b of the word. ~x is 0 only for a word wholly set, which has no clear
      // bit to find.
      const std::uint32_t hossz = ~x == 0 ? 64 - b : static_cast<std::uint32_t>(ElsoBit(~x));
      // With bits 63 and 64 set, the first word gives {63, 63} and leaves nyitott true; the second
      // then moves felso to 64 + 1 - 1 = 64.
      if (nyitott && b == 0) {
        t.back().felso = alap + hossz - 1;
      } else {
        t.push_back(Tartomany{alap + b, alap + b + hossz - 1});
      }
      b += hossz;
      nyitott = b == 64;
      // After a full word hossz is 64, and shifting by that much is undefined.
      x = b == 64 ? 0 : x >> hossz;
    }
  }
  Leghosszabbak(t, db);
  return std::vector<Tartomany>(t.begin(), t.end());
}
