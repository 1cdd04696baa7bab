#include "celfa.h"

#include <algorithm>

Celfa::Celfa(const Szabalyok& sz, const std::vector<Sors>& sors,
             const std::vector<std::uint32_t>& tanu)
    : tanu_(tanu), masfele_(sz.nevDb, 0), csucs_(sz.nevDb) {
  const std::vector<std::uint32_t> csoportja = Csoportjai(sz);
  egyesek_ = Szomszedsag<Egyes>::Epit(sz.nevDb, [&](auto tesz) {
    for (std::size_t p = 0; p < sz.jobb.Osszes(); ++p) {
      if (sors[p] != Sors::Semaban) continue;
      const Szelet<std::int32_t> bal = sz.bal[csoportja[p]];
      const auto b = static_cast<std::size_t>(sz.jobb.Tag(p));
      if (bal.size() == 1) {
        tesz(b, Egyes{static_cast<std::uint32_t>(p), bal[0]});
      } else {
        masfele_[b] = 1;
      }
    }
  });
}

void Celfa::Felvesz(std::int32_t y, std::uint32_t p, std::int32_t z, std::uint32_t szint,
                    bool egy) {
  Csucs& c = csucs_[static_cast<std::size_t>(y)];
  c = Csucs{kor_, szint, z < 0 ? 0 : tanu_[p], z, kNincs, egy};
  sor_.push_back(y);
  // A rule of two names or more gives y no sooner than a step after both
  // its names have come, so a name of x's distance or more is not reached
  // sooner that way (left sides are never empty: questions.h).
  if (masfele_[static_cast<std::size_t>(y)] != 0) hatar_ = std::min(hatar_, szint + 1);
}

bool Celfa::Kifejt() {
  if (fej_ == sor_.size()) return false;
  const std::int32_t z = sor_[fej_++];
  const Csucs cz = csucs_[static_cast<std::size_t>(z)];
  for (const Egyes& e : egyesek_[static_cast<std::size_t>(z)]) {
    ++munka_;
    Csucs& cy = csucs_[static_cast<std::size_t>(e.bal)];
    if (cy.kor != kor_) {
      Felvesz(e.bal, e.poz, z, cz.szint + 1, cz.egy);
    } else if (cy.szint == cz.szint + 1) {
      // A second rule to a name one nearer: two shortest ways.
      cy.egy = false;
    }
  }
  return true;
}

bool Celfa::Levezet(std::int32_t x, std::int32_t g, Lepessor& ki, std::size_t keret) {
  if (g != cel_) {
    if (kor_ == UINT32_MAX) {
      std::fill(csucs_.begin(), csucs_.end(), Csucs{});
      kor_ = 0;
    }
    ++kor_;
    cel_ = g;
    sor_.clear();
    ut_.clear();
    fej_ = 0;
    hatar_ = UINT32_MAX;
    Felvesz(g, 0, -1, 0, true);
  }
  const std::size_t eleje = munka_;
  const Csucs& cx = csucs_[static_cast<std::size_t>(x)];
  // x's distance, and whether its way is the only one, are settled once
  // every name nearer g has had its rules taken in; a name not in the tree
  // yet lies beyond the next one to be taken in.
  for (;;) {
    const bool bent = cx.kor == kor_;
    if (fej_ == sor_.size()) {
      if (!bent) return false;
      break;
    }
    const std::uint32_t kovetkezo = csucs_[static_cast<std::size_t>(sor_[fej_])].szint;
    if (bent && kovetkezo >= cx.szint) break;
    if (!bent && kovetkezo + 1 >= hatar_) return false;
    if (munka_ - eleje + egyesek_.Db(static_cast<std::size_t>(sor_[fej_])) > keret) return false;
    Kifejt();
  }
  if (cx.szint >= hatar_ || !cx.egy) return false;
  Kiir(x, ki);
  return true;
}

void Celfa::Kiir(std::int32_t x, Lepessor& ki) {
  ki.Urit();
  // The steps no derivation wrote yet, kept in ut_ for those after.
  for (std::int32_t y = x; y != cel_ && csucs_[static_cast<std::size_t>(y)].ut == kNincs;) {
    Csucs& c = csucs_[static_cast<std::size_t>(y)];
    c.ut = static_cast<std::uint32_t>(ut_.size());
    ut_.push_back(Utlepes{y, c.kov, c.sema});
    y = c.kov;
  }
  const auto tesz = [&ki](const Utlepes& u) {
    ki.Uj(u.sema, Szelet<std::int32_t>(&u.ebbol, 1));
    ki.Betold(u.ad);
  };
  // The new steps, then the ways written before, each read on in order
  // until it ran into one written earlier still.
  std::size_t j = csucs_[static_cast<std::size_t>(x)].ut;
  while (true) {
    const Utlepes& u = ut_[j];
    tesz(u);
    if (u.ad == cel_) break;
    j = j + 1 < ut_.size() && ut_[j + 1].ebbol == u.ad ? j + 1
                                                       : csucs_[static_cast<std::size_t>(u.ad)].ut;
  }
}
