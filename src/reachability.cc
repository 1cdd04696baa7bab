/*
 * Answers whether one node of a directed graph reaches another, from stored ranges of component
 * numbers where they show it, else by a bounded search from both ends. The constructor keeps the
 * edges and builds their reverse for the backward half. Tartomanyoz fills the range tables, which
 * Eleri needs and Keres can do without. Keres reuses the object's marks and queues, so two
 * searches on one object must not overlap.
 */
#include "reachability.h"

#include <algorithm>
#include <utility>

Elerhetoseg::Elerhetoseg(Szomszedsag<std::int32_t> elek, std::uint32_t utolsoKor)
    : elore_(std::move(elek)) {
  // elek has been moved from by now, so the edges are read through elore_.
  const Szomszedsag<std::int32_t>& el = elore_;
  const std::size_t n = el.Meret();
  hatra_ = Szomszedsag<std::int32_t>::Epit(n, [&](auto tesz) {
    for (std::size_t v = 0; v < n; ++v) {
      for (std::int32_t w : el[v]) tesz(static_cast<std::size_t>(w), static_cast<std::int32_t>(v));
    }
  });
  elol_ = Jelolo(n, utolsoKor);
  hatul_ = Jelolo(n, utolsoKor);
}

void Elerhetoseg::Tartomanyoz(std::size_t tartomanyDb) {
  const Szomszedsag<std::int32_t>& el = elore_;
  const std::size_t n = el.Meret();
  resz_ = Komponensek(
      n, [&el](std::uint32_t v) { return el.Db(v); },
      [&el](std::uint32_t v, std::size_t i) { return el[v][i]; });
  std::uint32_t m = 0;
  for (std::uint32_t p : resz_) m = std::max(m, p + 1);
  // Edges inside a component are dropped, or p would be its own successor and read alja_[p] before
  // it is set.
  const auto utodok = Szomszedsag<std::uint32_t>::Epit(m, [&](auto tesz) {
    for (std::size_t v = 0; v < n; ++v) {
      for (std::int32_t w : el[v]) {
        const std::uint32_t q = resz_[static_cast<std::size_t>(w)];
        if (q != resz_[v]) tesz(resz_[v], q);
      }
    }
  });
  alja_.resize(m);
  tobbiEleje_.assign(std::size_t{m} + 1, 0);
  std::vector<Tartomany> gyujto;
  for (std::uint32_t p = 0; p < m; ++p) {
    // Every successor has a lower number and is done: its ranges, and p
    // itself, merged where they overlap or touch.
    gyujto.assign(1, Tartomany{p, p});
    for (std::uint32_t q : utodok[p]) {
      gyujto.push_back(Tartomany{alja_[q], q});
      gyujto.insert(gyujto.end(), tobbi_.begin() + tobbiEleje_[q],
                    tobbi_.begin() + tobbiEleje_[q + 1]);
    }
    std::sort(gyujto.begin(), gyujto.end(),
              [](const Tartomany& x, const Tartomany& y) { return x.also < y.also; });
    // Merges in place, as db never passes the element being read. If p = 4 has successors 2 and 3
    // holding just themselves, the result is {2, 4}; with successors 0 and 2 three ranges stay
    // apart.
    std::size_t db = 0;
    for (const Tartomany& t : gyujto) {
      if (db > 0 && t.also <= gyujto[db - 1].felso + 1) {
        gyujto[db - 1].felso = std::max(gyujto[db - 1].felso, t.felso);
      } else {
        gyujto[db++] = t;
      }
    }
    // p is above every successor: the last range is the one ending at p.
    alja_[p] = gyujto[db - 1].also;
    // The range ending at p takes one of the tartomanyDb places and is kept in alja_, so it is
    // left out of the sort below.
    std::size_t tobbiDb = std::min(db - 1, tartomanyDb > 0 ? tartomanyDb - 1 : 0);
    auto hosszabb = [](const Tartomany& x, const Tartomany& y) {
      return x.felso - x.also > y.felso - y.also;
    };
    std::partial_sort(gyujto.begin(), gyujto.begin() + static_cast<std::ptrdiff_t>(tobbiDb),
                      gyujto.begin() + static_cast<std::ptrdiff_t>(db - 1), hosszabb);
    tobbi_.insert(tobbi_.end(), gyujto.begin(),
                  gyujto.begin() + static_cast<std::ptrdiff_t>(tobbiDb));
    tobbiEleje_[p + 1] = static_cast<std::uint32_t>(tobbi_.size());
  }
}

bool Elerhetoseg::Keres(Szelet<std::int32_t> kezdo, std::int32_t b, std::size_t lepesDb) {
  for (std::int32_t a : kezdo) {
    if (Tartomanyos() && Eleri(a, b)) return true;
  }
  elol_.Urit();
  hatul_.Urit();
  sorElol_.clear();
  sorHatul_.assign(1, b);
  hatul_.Betesz(static_cast<std::size_t>(b));
  for (std::int32_t a : kezdo) {
    // The loop below tests marks only at the far end of an edge, so a start equal to b must be
    // caught here.
    if (a == b) return true;
    if (elol_.Betesz(static_cast<std::size_t>(a))) sorElol_.push_back(a);
  }
  std::size_t elol = 0, hatul = 0, lepes = 0;
  // One node at a time from the side with fewer waiting; a node that the
  // other side has marked joins the two.
  while (elol < sorElol_.size() && hatul < sorHatul_.size()) {
    const bool elore = sorElol_.size() - elol <= sorHatul_.size() - hatul;
    const std::int32_t v = elore ? sorElol_[elol++] : sorHatul_[hatul++];
    const Szomszedsag<std::int32_t>& el = elore ? elore_ : hatra_;
    Jelolo& sajat = elore ? elol_ : hatul_;
    const Jelolo& masik = elore ? hatul_ : elol_;
    std::vector<std::int32_t>& sor = elore ? sorElol_ : sorHatul_;
    for (std::int32_t w : el[static_cast<std::size_t>(v)]) {
      // Both directions share the budget: with lepesDb = 2 the third edge ends the search
      // undecided.
      if (++lepes > lepesDb) return false;
      const auto wi = static_cast<std::size_t>(w);
      if (masik.Benne(wi)) return true;
      if (sajat.Betesz(wi)) sor.push_back(w);
    }
  }
  // One side ran dry without meeting the other, so no path exists.
  return false;
}
