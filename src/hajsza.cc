#include "hajsza.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "epoch.h"

namespace {

// The work of one Hajsza, against its limit.
class Szamlalo {
 public:
  explicit Szamlalo(std::uint64_t keret) : keret_(keret) {}
  // False once the limit is passed.
  bool Szamol(std::uint64_t munka) {
    munka_ += munka;
    return munka_ <= keret_;
  }
  std::uint64_t Munka() const { return munka_; }
  std::uint64_t Maradek() const { return munka_ >= keret_ ? 0 : keret_ - munka_; }
  // From now on at most `tobb` more work.
  void Szukit(std::uint64_t tobb) { keret_ = std::min(keret_, munka_ + tobb); }

 private:
  std::uint64_t keret_;
  std::uint64_t munka_ = 0;
};

// A row whose scheme holds a key of the relation, by answer 3 of the header:
// the first scheme that holds every name on no right side and whose closure
// is every name. -1 when there is none, -2 when the limit was passed.
std::int64_t KulcsSor(const Felbontas& f, const HajszaSzabalyok& sz, HajszaLezaro& lezaro,
                      Szamlalo& szamlalo) {
  const std::size_t n = f.Nevek().Meret();
  std::size_t kotelezoDb = 0;  // names on no right side
  for (std::size_t a = 0; a < n; ++a) kotelezoDb += sz.levezetheto[a] ? 0 : 1;
  std::vector<bool> legnagyobb(n, false);  // the largest closure short of every name
  std::size_t legnagyobbDb = 0;
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
    const Szelet<std::int32_t> sema = f.Sema(s);
    std::size_t kotelezo = 0;
    bool benne = legnagyobbDb > 0;
    for (const std::int32_t a : sema) {
      kotelezo += sz.levezetheto[static_cast<std::size_t>(a)] ? 0 : 1;
      benne = benne && legnagyobb[static_cast<std::size_t>(a)];
    }
    if (!szamlalo.Szamol(sema.size())) return -2;
    if (kotelezo < kotelezoDb || benne) continue;
    const std::uint64_t elotte = lezaro.Munka();
    lezaro.Kezd();
    for (const std::int32_t a : sema) lezaro.Tesz(a);
    lezaro.Fut([](std::int32_t, std::size_t) { return false; });
    const std::vector<std::int32_t>& tagok = lezaro.Tagok();
    if (!szamlalo.Szamol(lezaro.Munka() - elotte)) return -2;
    if (tagok.size() == n) return s;
    if (tagok.size() > legnagyobbDb) {
      std::fill(legnagyobb.begin(), legnagyobb.end(), false);
      for (const std::int32_t a : tagok) legnagyobb[static_cast<std::size_t>(a)] = true;
      legnagyobbDb = tagok.size();
    }
  }
  return -1;
}

// Answer 4 of the header: the chase aimed at row c. True, with the steps,
// when the row becomes distinguished everywhere; false when Z stops short
// (or the limit is passed: szamlalo says so).
//
// Most steps come from a dependency X->b that lies inside one scheme R: once
// Z holds X, row c and R's row agree on X (both distinguished there), and b
// becomes distinguished in c in one step. So Z is first closed under those
// rules alone (one closure, resumed as Z grows); only when it stops are
// schemes paired with c through a closure of Z ∩ R under every dependency.
// Consecutive pairings from the same Z ∩ R resume one closure.
class Celzott {
 public:
  Celzott(const Felbontas& f, const HajszaSzabalyok& sz, HajszaLezaro& lezaro, Szamlalo& szamlalo)
      : f_(f),
        sz_(sz),
        lezaro_(lezaro),
        szamlalo_(szamlalo),
        n_(f.Nevek().Meret()),
        nevSemai_(Szomszedsag<std::uint32_t>::Epit(n_,
                                                   [&f](auto tesz) {
                                                     for (std::uint32_t s = 0; s < f.SemaDb();
                                                          ++s) {
                                                       for (const std::int32_t a : f.Sema(s)) {
                                                         tesz(static_cast<std::size_t>(a), s);
                                                       }
                                                     }
                                                   })),
        z_(n_),
        w_(n_),
        cel_(n_),
        kell_(n_),
        eredet_(n_, 0),
        sorszam_(n_, 0) {
    csoportja_.resize(sz.sz.jobb.Osszes());
    for (std::uint32_t g = 0; g < sz.sz.jobb.Meret(); ++g) {
      for (std::size_t i = 0; i < sz.sz.jobb.Db(g); ++i) csoportja_[sz.sz.jobb.Eleje(g) + i] = g;
    }
  }

  bool Fut(std::uint32_t c, std::vector<HajszaLepes>& lepesek) {
    if (!szamlalo_.Szamol(nevSemai_.Osszes())) return false;
    if (!Belso()) return false;
    HajszaLezaro belul(belso_);
    Jelolo sorban(f_.SemaDb());
    std::size_t zDb = 0;
    auto nyer = [&](std::int32_t a) {
      z_.Betesz(static_cast<std::size_t>(a));
      ++zDb;
      for (const std::uint32_t s : nevSemai_[static_cast<std::size_t>(a)]) {
        if (s != c && sorban.Betesz(s)) sor_.push_back(s);
      }
    };
    belul.Kezd();
    for (const std::int32_t a : f_.Sema(c)) {
      nyer(a);
      belul.Tesz(a);
    }
    std::size_t fej = 0;
    std::uint64_t eddig = 0;  // work of the closure counted
    while (zDb < n_) {
      // Z under the rules inside a scheme, one step each.
      belul.Fut([&](std::int32_t b, std::size_t poz) {
        HajszaLepes l;
        l.fuggoseg = belso_.fugg[poz];
        l.sor = c;
        l.masik = belsoSema_[poz];
        l.nevek.push_back(b);
        lepesek.push_back(std::move(l));
        nyer(b);
        return false;
      });
      if (!szamlalo_.Szamol(belul.Munka() - eddig)) return false;
      eddig = belul.Munka();
      if (zDb == n_) break;
      // Then schemes paired with c, until one gives a name.
      nyert_.clear();
      while (fej < sor_.size() && nyert_.empty()) {
        const std::uint32_t s = sor_[fej++];
        sorban.Kivesz(s);
        if (!Par(c, s, lepesek)) return false;
      }
      if (nyert_.empty()) return false;
      for (const std::int32_t a : nyert_) {
        nyer(a);
        belul.Tesz(a);
      }
    }
    return true;
  }

 private:
  // The rules inside a scheme: per group, the names of its right side that
  // lie with its left side in some scheme, that scheme beside each. A name
  // is checked through the schemes of the rarer of it and the left side's
  // rarest name. False when the limit is passed.
  bool Belso() {
    std::vector<std::int32_t> jobb;
    std::vector<std::uint32_t> semak;  // the schemes holding the group's left side
    for (std::uint32_t g = 0; g < sz_.sz.bal.Meret(); ++g) {
      const Szelet<std::int32_t> bal = sz_.sz.bal[g];
      std::int32_t ritka = bal.empty() ? -1 : bal[0];
      for (const std::int32_t a : bal) {
        if (nevSemai_.Db(static_cast<std::size_t>(a)) <
            nevSemai_.Db(static_cast<std::size_t>(ritka)))
          ritka = a;
      }
      bool semakKesz = false;
      semak.clear();
      auto tartja = [this](std::uint32_t s, Szelet<std::int32_t> nevek) {
        const Szelet<std::int32_t> sema = f_.Sema(s);
        for (const std::int32_t a : nevek) {
          if (!std::binary_search(sema.begin(), sema.end(), a)) return false;
        }
        return true;
      };
      jobb.clear();
      const std::size_t eleje = sz_.sz.jobb.Eleje(g);
      const Szelet<std::int32_t> jobbOldal = sz_.sz.jobb[g];
      for (std::size_t i = 0; i < jobbOldal.size(); ++i) {
        const std::int32_t b = jobbOldal[i];
        const Szelet<std::int32_t> egy(&jobbOldal[i], 1);
        std::uint32_t hol = UINT32_MAX;
        const std::size_t bDb = nevSemai_.Db(static_cast<std::size_t>(b));
        if (ritka < 0 || bDb < nevSemai_.Db(static_cast<std::size_t>(ritka))) {
          if (!szamlalo_.Szamol(bDb * (bal.size() + 1))) return false;
          for (const std::uint32_t s : nevSemai_[static_cast<std::size_t>(b)]) {
            if (tartja(s, bal)) {
              hol = s;
              break;
            }
          }
        } else {
          if (!semakKesz) {
            const std::size_t rDb = nevSemai_.Db(static_cast<std::size_t>(ritka));
            if (!szamlalo_.Szamol(rDb * bal.size())) return false;
            for (const std::uint32_t s : nevSemai_[static_cast<std::size_t>(ritka)]) {
              if (tartja(s, bal)) semak.push_back(s);
            }
            semakKesz = true;
          }
          if (!szamlalo_.Szamol(semak.size())) return false;
          for (const std::uint32_t s : semak) {
            if (tartja(s, egy)) {
              hol = s;
              break;
            }
          }
        }
        if (hol == UINT32_MAX) continue;
        jobb.push_back(b);
        belso_.fugg.push_back(sz_.fugg[eleje + i]);
        belsoSema_.push_back(hol);
      }
      // Every group keeps its place, so that positions stay apart.
      belso_.sz.bal.Hozzafuz(bal.begin(), bal.end());
      belso_.sz.jobb.Hozzafuz(jobb.data(), jobb.data() + jobb.size());
    }
    belso_.sz.nevDb = n_;
    const Szabalyok& bsz = belso_.sz;
    belso_.balon = Szomszedsag<std::uint32_t>::Epit(n_, [&bsz](auto tesz) {
      for (std::uint32_t g = 0; g < bsz.bal.Meret(); ++g) {
        if (bsz.jobb.Db(g) == 0) continue;  // gives nothing: never woken
        for (const std::int32_t a : bsz.bal[g]) tesz(static_cast<std::size_t>(a), g);
      }
    });
    return true;
  }

  // Pairs row c with scheme s's row: the names of s outside Z that follow
  // from Z ∩ R go into nyert_, and the steps that give them into lepesek.
  bool Par(std::uint32_t c, std::uint32_t s, std::vector<HajszaLepes>& lepesek) {
    nyert_.clear();
    const Szelet<std::int32_t> sema = f_.Sema(s);
    if (!szamlalo_.Szamol(sema.size())) return false;
    w_.Urit();
    cel_.Urit();
    std::size_t celDb = 0;
    for (const std::int32_t a : sema) {
      if (z_.Benne(static_cast<std::size_t>(a))) {
        w_.Betesz(static_cast<std::size_t>(a));
      } else {
        cel_.Betesz(static_cast<std::size_t>(a));
        ++celDb;
      }
    }
    if (celDb == 0 || celDb == sema.size()) return true;
    // (A name that one dependency gives from Z ∩ R lies with that
    // dependency inside R: the rules inside a scheme gave it already.) The
    // names from a closure of Z ∩ R, stopped once it has them all; the
    // closure of the pairing before goes on when it started from the same
    // names (as it does for every scheme that shares only a key with Z).
    kezdo_.clear();
    for (const std::int32_t a : sema) {
      if (w_.Benne(static_cast<std::size_t>(a))) kezdo_.push_back(a);
    }
    if (kezdo_ != elozoKezdo_) {
      lezaro_.Kezd();
      for (const std::int32_t a : kezdo_) lezaro_.Tesz(a);
      elozoKezdo_ = kezdo_;
    }
    std::size_t hianyzik = 0;
    for (const std::int32_t a : sema) {
      if (cel_.Benne(static_cast<std::size_t>(a)) && !lezaro_.Benne(a)) ++hianyzik;
    }
    const std::uint64_t elotte = lezaro_.Munka();
    if (hianyzik > 0) {
      lezaro_.Fut([&](std::int32_t b, std::size_t poz) {
        eredet_[static_cast<std::size_t>(b)] = poz;
        sorszam_[static_cast<std::size_t>(b)] = lezaro_.Tagok().size();
        if (cel_.Benne(static_cast<std::size_t>(b))) --hianyzik;
        return hianyzik == 0;
      });
    }
    if (!szamlalo_.Szamol(lezaro_.Munka() - elotte + sema.size())) return false;
    // The names gained, and back from them the names each rule used.
    kell_.Urit();
    verem_.clear();
    for (const std::int32_t a : sema) {
      if (cel_.Benne(static_cast<std::size_t>(a)) && lezaro_.Benne(a)) {
        kell_.Betesz(static_cast<std::size_t>(a));
        verem_.push_back(a);
        nyert_.push_back(a);
      }
    }
    if (verem_.empty()) return true;
    for (std::size_t i = 0; i < verem_.size(); ++i) {
      const std::size_t poz = eredet_[static_cast<std::size_t>(verem_[i])];
      for (const std::int32_t x : sz_.sz.bal[csoportja_[poz]]) {
        if (w_.Benne(static_cast<std::size_t>(x)) || !kell_.Betesz(static_cast<std::size_t>(x))) {
          continue;
        }
        verem_.push_back(x);
      }
    }
    if (!szamlalo_.Szamol(verem_.size())) return false;
    // One step per dependency that gave a needed name, in the order the
    // closure reached them, with the needed names it gave. (Only the needed
    // names are sorted: a closure resumed over many pairings is long.)
    std::sort(verem_.begin(), verem_.end(), [this](std::int32_t a, std::int32_t b) {
      return sorszam_[static_cast<std::size_t>(a)] < sorszam_[static_cast<std::size_t>(b)];
    });
    const std::size_t eleje = lepesek.size();
    for (const std::int32_t b : verem_) {
      const std::uint32_t d = sz_.fugg[eredet_[static_cast<std::size_t>(b)]];
      std::size_t k = eleje;
      while (k < lepesek.size() && lepesek[k].fuggoseg != d) ++k;
      if (k == lepesek.size()) {
        HajszaLepes l;
        l.fuggoseg = d;
        l.sor = c;
        l.masik = s;
        lepesek.push_back(std::move(l));
      }
      lepesek[k].nevek.push_back(b);
    }
    for (std::size_t k = eleje; k < lepesek.size(); ++k) {
      std::sort(lepesek[k].nevek.begin(), lepesek[k].nevek.end());
    }
    return true;
  }

  const Felbontas& f_;
  const HajszaSzabalyok& sz_;
  HajszaLezaro& lezaro_;
  Szamlalo& szamlalo_;
  std::size_t n_;
  Szomszedsag<std::uint32_t> nevSemai_;   // name -> schemes holding it
  std::vector<std::uint32_t> csoportja_;  // right-side position -> its group
  Jelolo z_;                              // Z: where row c is distinguished
  Jelolo w_;                              // Z ∩ R, where the two rows agree to start with
  Jelolo cel_;                            // R's names outside Z
  Jelolo kell_;                           // names the steps of a closure must give
  std::vector<std::size_t> eredet_;       // the right-side position that gave a name
  std::vector<std::size_t> sorszam_;      // ...and where it came in the closure
  std::vector<std::uint32_t> sor_;        // the schemes to pair with c, in turn
  std::vector<std::int32_t> verem_, nyert_;
  std::vector<std::int32_t> kezdo_, elozoKezdo_;  // Z ∩ R of this pairing and the one before
  // The rules inside a scheme (Belso), over the same groups as sz_, with the
  // scheme of each right-side entry.
  HajszaSzabalyok belso_;
  std::vector<std::uint32_t> belsoSema_;
};

// Applies `lepesek` to a fresh tableau, filling in what each made
// distinguished; true when each applied and row `sor` ends distinguished
// everywhere.
bool Visszajatszik(const Felbontas& f, const HajszaSzabalyok& sz, std::uint32_t sor,
                   std::vector<HajszaLepes>& lepesek, std::size_t suru) {
  Tablo t(f, sz, false, suru);
  for (HajszaLepes& l : lepesek) {
    if (!t.Alkalmaz(l)) return false;
  }
  for (std::int32_t a = 0; static_cast<std::size_t>(a) < f.Nevek().Meret(); ++a) {
    if (!t.Kituntetett(sor, a)) return false;
  }
  return true;
}

// Steps 1 and 2, which need no rule: no scheme, a scheme of every name, or
// names in no scheme. True when they answer, with the answer in `e`.
bool Kozvetlen(const Felbontas& f, HajszaEredmeny& e) {
  const std::size_t n = f.Nevek().Meret();
  if (f.SemaDb() == 0) {
    e.valasz = Osszekapcsolas::Veszteseges;
    e.ok = e.tanuOk = HajszaOk::NincsSema;
    return true;
  }
  std::vector<bool> semaban(n, false);
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
    for (const std::int32_t a : f.Sema(s)) semaban[static_cast<std::size_t>(a)] = true;
    if (f.Sema(s).size() == n) {
      e.valasz = Osszekapcsolas::Vesztesegmentes;
      e.sor = s;
      e.tanuKesz = true;
      return true;
    }
  }
  for (std::size_t a = 0; a < n; ++a) {
    if (!semaban[a]) e.hianyzoNevek.push_back(static_cast<std::int32_t>(a));
  }
  if (!e.hianyzoNevek.empty()) {
    e.valasz = Osszekapcsolas::Veszteseges;
    e.ok = e.tanuOk = HajszaOk::HianyzoNev;
    return true;
  }
  return false;
}

}  // namespace

HajszaEredmeny Hajsza(const Felbontas& f, const HajszaBeallitas& beallitas, bool orzo) {
  HajszaEredmeny e;
  // 1. Names in no scheme; 2. a scheme of every name.
  if (Kozvetlen(f, e)) return e;
  const HajszaSzabalyok sz = HajszaSzabalyok::Keszit(f);
  const std::size_t suru = beallitas.suru == SIZE_MAX ? Tablo::SuruKeret(f) : beallitas.suru;
  const std::uint64_t meret = BemenetMeret(f);
  Szamlalo szamlalo(
      beallitas.munka != UINT64_MAX
          ? beallitas.munka
          : std::min<std::uint64_t>(100'000'000, 256 * meret + (std::uint64_t{1} << 24)));
  szamlalo.Szamol(meret);
  // A limit passed: open, unless the answer is known already (then only
  // the witness is missing).
  auto korlat = [&e, &szamlalo](HajszaOk ok) {
    if (e.valasz == Osszekapcsolas::Nyitott) e.ok = ok;
    e.tanuOk = ok;
    e.munka = szamlalo.Munka();
    return e;
  };
  // 3. A scheme holding a key, and 4. the chase aimed at its row.
  std::int64_t kulcsSor = -1;
  {
    HajszaLezaro lezaro(sz);
    kulcsSor = KulcsSor(f, sz, lezaro, szamlalo);
    if (kulcsSor == -2) return korlat(HajszaOk::MunkaKeret);
    if (kulcsSor == -1) {
      e.valasz = Osszekapcsolas::Veszteseges;
      e.ok = HajszaOk::NincsKulcs;
    } else if (orzo) {
      e.valasz = Osszekapcsolas::Vesztesegmentes;
      e.ok = HajszaOk::OrzoKulcs;
      e.sor = static_cast<std::uint32_t>(kulcsSor);
    }
    if (e.valasz != Osszekapcsolas::Nyitott) {
      if (!beallitas.tanu) {
        e.munka = szamlalo.Munka();
        return e;
      }
      // The answer is known: only the witness is still to be made.
      szamlalo.Szukit(
          beallitas.tanuMunka != UINT64_MAX
              ? beallitas.tanuMunka
              : std::min<std::uint64_t>(100'000'000, 64 * meret + (std::uint64_t{1} << 24)));
    }
    if (kulcsSor >= 0) {
      std::vector<HajszaLepes> lepesek;
      const auto c = static_cast<std::uint32_t>(kulcsSor);
      const bool celba = Celzott(f, sz, lezaro, szamlalo).Fut(c, lepesek);
      if (szamlalo.Maradek() == 0) return korlat(HajszaOk::MunkaKeret);
      if (celba) {
        if (!Visszajatszik(f, sz, c, lepesek, suru)) {
          e.valasz = Osszekapcsolas::Nyitott;
          return korlat(HajszaOk::Ellenorzes);
        }
        e.valasz = Osszekapcsolas::Vesztesegmentes;
        if (e.ok != HajszaOk::OrzoKulcs) e.ok = HajszaOk::Hajsza;
        e.sor = c;
        e.lepesek = std::move(lepesek);
        e.tanuKesz = true;
        e.munka = szamlalo.Munka();
        return e;
      }
      // A preserving decomposition with a key in row c's scheme always
      // gets there.
      if (orzo) {
        e.valasz = Osszekapcsolas::Nyitott;
        return korlat(HajszaOk::Ellenorzes);
      }
    }
  }
  // 5. The whole chase.
  Tablo t(f, sz, true, suru);
  const std::uint64_t cellak = beallitas.cellak != UINT64_MAX
                                   ? beallitas.cellak
                                   : std::max<std::uint64_t>(std::uint64_t{1} << 16, 16 * meret);
  const Tablo::Vege vege = t.Kimerit(szamlalo.Maradek(), cellak);
  szamlalo.Szamol(t.Munka());
  e.munka = szamlalo.Munka();
  e.cellak = t.CellaDb();
  switch (vege) {
    case Tablo::Vege::Kituntetett: {
      if (e.valasz == Osszekapcsolas::Veszteseges) {
        e.valasz = Osszekapcsolas::Nyitott;
        return korlat(HajszaOk::Ellenorzes);
      }
      e.sor = t.Gyoztes();
      e.lepesek = t.Indoklas(e.sor);
      if (!Visszajatszik(f, sz, e.sor, e.lepesek, suru)) return korlat(HajszaOk::Ellenorzes);
      e.valasz = Osszekapcsolas::Vesztesegmentes;
      e.ok = HajszaOk::Hajsza;
      e.tanuKesz = true;
      return e;
    }
    case Tablo::Vege::Fixpont:
      e.valasz = Osszekapcsolas::Veszteseges;
      e.tanuKesz = true;
      e.tabla = t.Tabla();
      return e;
    case Tablo::Vege::MunkaKeret:
      return korlat(HajszaOk::MunkaKeret);
    case Tablo::Vege::CellaKeret:
      return korlat(HajszaOk::CellaKeret);
  }
  return e;
}
