#include "javitas.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "epoch.h"
#include "tablo.h"

namespace {

// The lost dependencies of one left side.
struct Vesztes {
  std::vector<std::int32_t> bal;   // ascending
  std::vector<std::int32_t> jobb;  // their right sides together, ascending
  std::vector<std::uint32_t> fuggosegek;
};

// The preservation test of step 2, for the lost left sides only.
class Proba {
 public:
  // `sz`, f's rules (HajszaSzabalyok::Keszit), must outlive it.
  Proba(const Felbontas& f, const HajszaSzabalyok& sz, Motor& m,
        const std::vector<Vesztes>& vesztesek, std::uint64_t keret)
      : m_(m), vesztesek_(vesztesek), sz_(sz), lezaro_(sz_), z_(f.Nevek().Meret()), keret_(keret) {}

  // True when the original schemes and `semak` preserve every lost
  // dependency. Sets Tullepve() instead when the limit is passed.
  bool Megorzo(const std::vector<const std::vector<std::int32_t>*>& semak) {
    for (const Vesztes& v : vesztesek_) {
      if (!Megorzi(v, semak)) return false;
    }
    return true;
  }
  bool Tullepve() const { return munka_ > keret_; }
  std::uint64_t Munka() const { return munka_; }

 private:
  bool Megorzi(const Vesztes& v, const std::vector<const std::vector<std::int32_t>*>& semak) {
    std::vector<std::int32_t> z = v.bal;
    for (;;) {
      z = m_.Zhalmaz(Szelet<std::int32_t>(z.data(), z.size()));
      munka_ += z.size() + 1;
      if (Tullepve()) return false;
      z_.Urit();
      for (const std::int32_t a : z) z_.Betesz(static_cast<std::size_t>(a));
      if (std::includes(z.begin(), z.end(), v.jobb.begin(), v.jobb.end())) return true;
      bool nott = false;
      for (const std::vector<std::int32_t>* sema : semak) {
        std::size_t hianyzik = 0;
        for (const std::int32_t a : *sema)
          hianyzik += z_.Benne(static_cast<std::size_t>(a)) ? 0 : 1;
        if (hianyzik == 0 || hianyzik == sema->size()) continue;
        lezaro_.Kezd();
        for (const std::int32_t a : *sema) {
          if (z_.Benne(static_cast<std::size_t>(a))) lezaro_.Tesz(a);
        }
        const std::uint64_t elotte = lezaro_.Munka();
        lezaro_.Fut([&hianyzik, sema](std::int32_t b, std::size_t) {
          if (std::binary_search(sema->begin(), sema->end(), b)) --hianyzik;
          return hianyzik == 0;
        });
        munka_ += lezaro_.Munka() - elotte + sema->size();
        if (Tullepve()) return false;
        for (const std::int32_t a : *sema) {
          if (z_.Benne(static_cast<std::size_t>(a)) || !lezaro_.Benne(a)) continue;
          z_.Betesz(static_cast<std::size_t>(a));
          z.push_back(a);
          nott = true;
        }
      }
      if (!nott) return false;
      std::sort(z.begin(), z.end());
    }
  }

  Motor& m_;
  const std::vector<Vesztes>& vesztesek_;
  const HajszaSzabalyok& sz_;
  HajszaLezaro lezaro_;
  Jelolo z_;
  std::uint64_t keret_;
  std::uint64_t munka_ = 0;
};

// Step 2 over the schemes `semak` (their `kulcs` ones stay): drops each in
// turn that the rest do without. False when the limit is passed.
bool Ritkit(Proba& proba, std::vector<HozzaadottSema>& semak) {
  std::vector<bool> marad(semak.size(), true);
  std::vector<const std::vector<std::int32_t>*> tobbi;
  for (std::size_t i = 0; i < semak.size(); ++i) {
    if (semak[i].kulcs) continue;
    tobbi.clear();
    for (std::size_t j = 0; j < semak.size(); ++j) {
      if (j != i && marad[j]) tobbi.push_back(&semak[j].nevek);
    }
    if (proba.Megorzo(tobbi)) marad[i] = false;
    if (proba.Tullepve()) return false;
  }
  std::size_t k = 0;
  for (std::size_t i = 0; i < semak.size(); ++i) {
    if (!marad[i]) continue;
    if (k != i) semak[k] = std::move(semak[i]);
    ++k;
  }
  semak.resize(k);
  return true;
}

// f with the schemes `semak` added.
Felbontas Bovit(const Felbontas& f, const std::vector<HozzaadottSema>& semak) {
  Felbontas b = f;
  for (const HozzaadottSema& s : semak) {
    b.SemaSzamokbol(Szelet<std::int32_t>(s.nevek.data(), s.nevek.size()));
  }
  return b;
}

}  // namespace

std::optional<std::vector<std::int32_t>> Kulcs(const Felbontas& f, std::uint64_t& munka,
                                               std::uint64_t keret) {
  return Kulcs(f, HajszaSzabalyok::Keszit(f), munka, keret);
}

std::optional<std::vector<std::int32_t>> Kulcs(const Felbontas& f, const HajszaSzabalyok& sz,
                                               std::uint64_t& munka, std::uint64_t keret) {
  const std::size_t n = f.Nevek().Meret();
  HajszaLezaro lezaro(sz);
  auto fut = [&lezaro, &munka] {
    const std::uint64_t elotte = lezaro.Munka();
    lezaro.Fut([](std::int32_t, std::size_t) { return false; });
    munka += lezaro.Munka() - elotte;
  };
  std::vector<std::int32_t> kulcs;
  lezaro.Kezd();
  for (std::int32_t a = 0; static_cast<std::size_t>(a) < n; ++a) {
    if (sz.levezetheto[static_cast<std::size_t>(a)]) continue;
    kulcs.push_back(a);
    lezaro.Tesz(a);
  }
  fut();
  const std::size_t kotelezo = kulcs.size();  // in every key
  // The names the closure lacks go in, those on the most left sides first:
  // they complete the most rules, so fewer are needed, and fewer tried below.
  std::vector<std::int32_t> sorrend(n);
  for (std::size_t a = 0; a < n; ++a) sorrend[a] = static_cast<std::int32_t>(a);
  std::stable_sort(sorrend.begin(), sorrend.end(), [&sz](std::int32_t a, std::int32_t b) {
    return sz.balon.Db(static_cast<std::size_t>(a)) > sz.balon.Db(static_cast<std::size_t>(b));
  });
  for (const std::int32_t a : sorrend) {
    if (lezaro.Benne(a)) continue;
    kulcs.push_back(a);
    lezaro.Tesz(a);
    fut();
  }
  munka += n;
  if (munka > keret) return std::nullopt;
  // A name can go when the others give it (their closure is then every
  // name, as the whole key's is): the closure stops once it has it. The
  // last name added never can (nothing before it gave it), so it is not
  // tried.
  std::vector<bool> ki(kulcs.size(), false);
  for (std::size_t i = kotelezo; i + 1 < kulcs.size(); ++i) {
    const std::int32_t a = kulcs[i];
    lezaro.Kezd();
    for (std::size_t j = 0; j < kulcs.size(); ++j) {
      if (j != i && !ki[j]) lezaro.Tesz(kulcs[j]);
    }
    const std::uint64_t elotte = lezaro.Munka();
    lezaro.Fut([a](std::int32_t b, std::size_t) { return b == a; });
    munka += lezaro.Munka() - elotte + kulcs.size();
    if (munka > keret) return std::nullopt;
    ki[i] = lezaro.Benne(a);
  }
  std::vector<std::int32_t> k;
  for (std::size_t i = 0; i < kulcs.size(); ++i) {
    if (!ki[i]) k.push_back(kulcs[i]);
  }
  std::sort(k.begin(), k.end());
  return k;
}

Javitas Javit(const Felbontas& f, Motor& m, const std::vector<std::uint32_t>& elveszettek,
              const HajszaEredmeny& h, const JavitasBeallitas& beallitas) {
  Javitas j;
  // Step 1: the lost dependencies by left side.
  std::vector<Vesztes> vesztesek;
  std::unordered_map<std::uint32_t, std::size_t> balSzama;
  for (const std::uint32_t d : elveszettek) {
    if (m.Sorsa(d) != Sors::Elveszett) {
      throw std::invalid_argument("Javit: a dependency given as lost is not lost");
    }
    const auto [it, uj] = balSzama.emplace(f.BalHalmaz(d), vesztesek.size());
    if (uj) {
      vesztesek.emplace_back();
      vesztesek.back().bal.assign(f.Bal(d).begin(), f.Bal(d).end());
    }
    Vesztes& v = vesztesek[it->second];
    v.fuggosegek.push_back(d);
    v.jobb.insert(v.jobb.end(), f.Jobb(d).begin(), f.Jobb(d).end());
  }
  j.kell = !vesztesek.empty() || h.valasz != Osszekapcsolas::Vesztesegmentes;
  if (!j.kell) {
    j.kesz = true;
    j.ellenorizve = true;  // the engine and the chase have just said so
    return j;
  }
  std::vector<HozzaadottSema> semak;
  for (Vesztes& v : vesztesek) {
    std::sort(v.jobb.begin(), v.jobb.end());
    v.jobb.erase(std::unique(v.jobb.begin(), v.jobb.end()), v.jobb.end());
    const std::vector<std::int32_t> z = m.Z(v.fuggosegek[0]);
    HozzaadottSema s;
    s.nevek = v.bal;
    std::set_difference(v.jobb.begin(), v.jobb.end(), z.begin(), z.end(),
                        std::back_inserter(s.nevek));
    std::sort(s.nevek.begin(), s.nevek.end());
    s.nevek.erase(std::unique(s.nevek.begin(), s.nevek.end()), s.nevek.end());
    s.fuggosegek = v.fuggosegek;
    semak.push_back(std::move(s));
  }
  // Step 2.
  const std::uint64_t keret =
      beallitas.munka != UINT64_MAX
          ? beallitas.munka
          : std::min<std::uint64_t>(50'000'000, 128 * BemenetMeret(f) + (std::uint64_t{1} << 24));
  // The rules once, for the test of step 2 and the key of step 3.
  const HajszaSzabalyok sz = HajszaSzabalyok::Keszit(f);
  Proba proba(f, sz, m, vesztesek, keret);
  if (!Ritkit(proba, semak)) return j;
  // Step 3. The decomposition with the schemes kept preserves every
  // dependency (step 2 kept it so), which the chase is told: it needs only
  // look for a scheme holding a key. Only the answers are asked for.
  HajszaBeallitas valasz = beallitas.hajsza;
  valasz.tanu = false;
  if (h.valasz != Osszekapcsolas::Vesztesegmentes) {
    j.kulcsNelkul = semak.empty() && h.valasz == Osszekapcsolas::Veszteseges
                        ? h.valasz
                        : Hajsza(Bovit(f, semak), valasz, true).valasz;
    if (j.kulcsNelkul != Osszekapcsolas::Vesztesegmentes) {
      std::uint64_t munka = proba.Munka();
      const std::optional<std::vector<std::int32_t>> k = Kulcs(f, sz, munka, keret);
      if (!k) return j;
      HozzaadottSema s;
      s.nevek = *k;
      s.kulcs = true;
      semak.push_back(std::move(s));
      if (!Ritkit(proba, semak)) return j;
    }
  }
  // Step 4.
  const Felbontas javitott = Bovit(f, semak);
  // A scheme added only adds a projection, so every dependency the schemes
  // of f preserve stays preserved: with none lost, the engine on the whole
  // input again (as long as the tool's own run) would tell nothing new.
  bool orzo = true;
  if (!elveszettek.empty()) {
    Motor motor(javitott, beallitas.motor);
    orzo = motor.Dont(false);
  }
  j.ellenorizve = orzo && Hajsza(javitott, valasz, orzo).valasz == Osszekapcsolas::Vesztesegmentes;
  j.hozzaad = std::move(semak);
  j.kesz = true;
  return j;
}

std::optional<std::string> SemaSor(const Felbontas& f, Szelet<std::int32_t> nevek) {
  std::vector<std::string_view> v;
  for (const std::int32_t a : nevek) {
    v.push_back(f.Nevek()[a]);
    if (v.back().find("->") != std::string_view::npos) return std::nullopt;
  }
  if (v.empty()) return std::nullopt;
  if (v.size() == 1 && v[0].empty()) return std::string(",");
  // The last name must not end in a carriage return.
  const auto jo = std::find_if(v.rbegin(), v.rend(),
                               [](std::string_view s) { return s.empty() || s.back() != '\r'; });
  if (jo == v.rend()) return std::nullopt;
  std::rotate(jo.base() - 1, jo.base(), v.end());
  std::string sor;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) sor += ',';
    sor += v[i];
  }
  return sor;
}
