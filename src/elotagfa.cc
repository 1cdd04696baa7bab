/*
 * Builds a prefix tree of left sides, one group at a time, as an array of nodes linked by number.
 * Betesz walks down from the node of the group's first name and leaves the group as a tail where
 * its path parts from the others. A later group passing there pushes that tail one name down, so a
 * node with a tail has neither children nor ended groups. Rendez renumbers the finished nodes.
 */
#include "elotagfa.h"

#include <algorithm>
#include <new>

// Throws before a node number could reach kNincs. The push may move the array, so callers hold
// numbers, not references, across this call.
std::uint32_t Elotagfa::Uj(std::int32_t nev, std::size_t melyseg, std::uint32_t farok) {
  if (csucsok_.size() >= kNincs - 1) throw std::bad_alloc();
  csucsok_.push_back(
      Csucs{nev, static_cast<std::uint32_t>(melyseg), kNincs, kNincs, kNincs, farok});
  return static_cast<std::uint32_t>(csucsok_.size() - 1);
}

void Elotagfa::Veget(std::uint32_t c, std::uint32_t g) {
  kovetkezo_[g] = csucsok_[c].csoportok;
  csucsok_[c].csoportok = g;
}

void Elotagfa::Betesz(const Szomszedsag<std::int32_t>& bal, std::uint32_t g, bool sorrendben) {
  if (kovetkezo_.size() <= g) kovetkezo_.resize(std::size_t{g} + 1, kNincs);
  const Szelet<std::int32_t> l = bal[g];
  const auto elso = static_cast<std::size_t>(l[0]);
  std::uint32_t c = gyoker_[elso];
  if (c == kNincs) {
    gyoker_[elso] = Uj(l[0], 0, g);
    return;
  }
  for (std::size_t k = 0;; ++k) {
    // c's prefix is l[0..k].
    if (csucsok_[c].farok != kNincs) {
      // g comes through a tail: its group goes one name further down.
      const std::uint32_t h = csucsok_[c].farok;
      // With {0,1,2} held as one node, adding {0,1,3} moves the tail to a node for 1, then to one
      // for 2, whose new sibling is 3: four nodes.
      csucsok_[c].farok = kNincs;
      const Szelet<std::int32_t> hl = bal[h];
      if (k + 1 < hl.size()) {
        // A tail has no children: this is c's first.
        const std::uint32_t u = Uj(hl[k + 1], k + 1, h);
        csucsok_[u].testver = csucsok_[c].elsoGyerek;
        csucsok_[c].elsoGyerek = u;
        if (legtobbGyerek_ == 0) legtobbGyerek_ = 1;
      } else {
        Veget(c, h);
      }
    }
    if (k + 1 == l.size()) {
      Veget(c, g);
      return;
    }
    std::uint32_t d = csucsok_[c].elsoGyerek;
    std::size_t testverek = 0;
    if (sorrendben) {
      // Children are prepended, so the first is the newest; if its name differs, a new child is
      // needed.
      if (d != kNincs && csucsok_[d].nev != l[k + 1]) d = kNincs;
    } else {
      for (; d != kNincs && csucsok_[d].nev != l[k + 1]; d = csucsok_[d].testver) ++testverek;
    }
    if (d == kNincs) {
      // The look went over every child: c now has one more.
      if (!sorrendben) legtobbGyerek_ = std::max(legtobbGyerek_, testverek + 1);
      const std::uint32_t u = Uj(l[k + 1], k + 1, g);
      csucsok_[u].testver = csucsok_[c].elsoGyerek;
      csucsok_[c].elsoGyerek = u;
      return;
    }
    c = d;
  }
}

void Elotagfa::Rendez() {
  std::vector<std::uint32_t> uj(csucsok_.size(), kNincs);
  std::vector<std::uint32_t> sor;  // old numbers, in the new order
  sor.reserve(csucsok_.size());
  for (std::uint32_t c : gyoker_) {
    if (c != kNincs) sor.push_back(c);
  }
  legtobbGyerek_ = 0;
  // sor is also the queue: it grows while being read, hence the index and the size checked afresh.
  for (std::size_t i = 0; i < sor.size(); ++i) {
    const std::size_t elotte = sor.size();
    for (std::uint32_t d = csucsok_[sor[i]].elsoGyerek; d != kNincs; d = csucsok_[d].testver) {
      sor.push_back(d);
    }
    legtobbGyerek_ = std::max(legtobbGyerek_, sor.size() - elotte);
  }
  for (std::size_t i = 0; i < sor.size(); ++i) uj[sor[i]] = static_cast<std::uint32_t>(i);
  auto at = [&uj](std::uint32_t c) { return c == kNincs ? kNincs : uj[c]; };
  std::vector<Csucs> rendezett(csucsok_.size());
  for (std::size_t i = 0; i < sor.size(); ++i) {
    Csucs c = csucsok_[sor[i]];
    // Only node links are translated; csoportok and farok hold group numbers.
    c.elsoGyerek = at(c.elsoGyerek);
    c.testver = at(c.testver);
    rendezett[i] = c;
  }
  csucsok_.swap(rendezett);
  for (std::uint32_t& c : gyoker_) c = at(c);
}
