#include "hajsza.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "closure.h"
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

 private:
  std::uint64_t keret_;
  std::uint64_t munka_ = 0;
};

// A row whose scheme holds a key of the relation, by answer 3 of the header:
// the first scheme that holds every name on no right side and whose closure
// is every name. -1 when there is none, -2 when the limit was passed.
std::int64_t KulcsSor(const Felbontas& f, const HajszaSzabalyok& sz, Lezaro& lezaro,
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
    lezaro.Kezd();
    for (const std::int32_t a : sema) lezaro.Tesz(a);
    lezaro.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
    const std::vector<std::int32_t>& tagok = lezaro.Tagok();
    if (!szamlalo.Szamol(tagok.size())) return -2;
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
bool Celzott(const Felbontas& f, const HajszaSzabalyok& sz, Lezaro& lezaro, std::uint32_t c,
             Szamlalo& szamlalo, std::vector<HajszaLepes>& lepesek) {
  const std::size_t n = f.Nevek().Meret();
  const std::size_t semaDb = f.SemaDb();
  const auto nevSemai = Szomszedsag<std::uint32_t>::Epit(n, [&f](auto tesz) {
    for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
      for (const std::int32_t a : f.Sema(s)) tesz(static_cast<std::size_t>(a), s);
    }
  });
  if (!szamlalo.Szamol(nevSemai.Osszes())) return false;
  Jelolo z(n);
  std::size_t zDb = 0;
  std::vector<std::uint32_t> sor;  // the schemes to pair with c, in turn
  Jelolo sorban(semaDb);
  std::size_t fej = 0;
  auto nyer = [&](std::int32_t a) {
    z.Betesz(static_cast<std::size_t>(a));
    ++zDb;
    for (const std::uint32_t s : nevSemai[static_cast<std::size_t>(a)]) {
      if (s != c && sorban.Betesz(s)) sor.push_back(s);
    }
  };
  for (const std::int32_t a : f.Sema(c)) nyer(a);
  Jelolo w(n);     // Z ∩ R, where the two rows agree to start with
  Jelolo cel(n);   // R's names outside Z
  Jelolo kell(n);  // names the steps of this pairing must give
  Jelolo fuggVolt(f.FuggosegDb());
  std::vector<std::size_t> eredet(n, 0);  // the right-side position that gave a name
  std::vector<std::int32_t> verem;
  while (fej < sor.size() && zDb < n) {
    const std::uint32_t s = sor[fej++];
    sorban.Kivesz(s);
    const Szelet<std::int32_t> sema = f.Sema(s);
    if (!szamlalo.Szamol(sema.size())) return false;
    w.Urit();
    cel.Urit();
    std::size_t celDb = 0;
    for (const std::int32_t a : sema) {
      if (z.Benne(static_cast<std::size_t>(a))) {
        w.Betesz(static_cast<std::size_t>(a));
      } else {
        cel.Betesz(static_cast<std::size_t>(a));
        ++celDb;
      }
    }
    if (celDb == 0 || celDb == sema.size()) continue;
    lezaro.Kezd();
    for (const std::int32_t a : sema) {
      if (w.Benne(static_cast<std::size_t>(a))) lezaro.Tesz(a);
    }
    std::size_t hianyzik = celDb;
    lezaro.Fut([](std::size_t) { return true; },
               [&](std::int32_t b, std::size_t poz) {
                 eredet[static_cast<std::size_t>(b)] = poz;
                 if (cel.Benne(static_cast<std::size_t>(b))) --hianyzik;
                 return hianyzik == 0;
               });
    const std::vector<std::int32_t>& tagok = lezaro.Tagok();
    if (!szamlalo.Szamol(tagok.size())) return false;
    if (hianyzik == celDb) continue;
    // The names gained, and back from them the names each rule used.
    kell.Urit();
    verem.clear();
    for (const std::int32_t a : sema) {
      if (cel.Benne(static_cast<std::size_t>(a)) && lezaro.Benne(a)) {
        kell.Betesz(static_cast<std::size_t>(a));
        verem.push_back(a);
      }
    }
    const std::size_t nyert = verem.size();
    for (std::size_t i = 0; i < verem.size(); ++i) {
      const std::size_t poz = eredet[static_cast<std::size_t>(verem[i])];
      for (const std::int32_t x : sz.sz.bal[sz.sz.jobb.Kulcsa(poz)]) {
        if (w.Benne(static_cast<std::size_t>(x)) || !kell.Betesz(static_cast<std::size_t>(x))) {
          continue;
        }
        verem.push_back(x);
      }
    }
    if (!szamlalo.Szamol(verem.size())) return false;
    // One step per dependency that gave a needed name, in the order the
    // closure reached them.
    fuggVolt.Urit();
    for (const std::int32_t b : tagok) {
      if (w.Benne(static_cast<std::size_t>(b)) || !kell.Benne(static_cast<std::size_t>(b))) continue;
      const std::uint32_t d = sz.fugg[eredet[static_cast<std::size_t>(b)]];
      if (!fuggVolt.Betesz(d)) continue;
      HajszaLepes l;
      l.fuggoseg = d;
      l.sor = c;
      l.masik = s;
      lepesek.push_back(std::move(l));
    }
    for (std::size_t i = 0; i < nyert; ++i) nyer(verem[i]);
  }
  return zDb == n;
}

// Applies `lepesek` to a fresh tableau, filling in what each made
// distinguished; true when each applied and row `sor` ends distinguished
// everywhere.
bool Visszajatszik(const Felbontas& f, const HajszaSzabalyok& sz, std::uint32_t sor,
                   std::vector<HajszaLepes>& lepesek) {
  Tablo t(f, sz, false);
  for (HajszaLepes& l : lepesek) {
    if (!t.Alkalmaz(l)) return false;
  }
  for (std::int32_t a = 0; static_cast<std::size_t>(a) < f.Nevek().Meret(); ++a) {
    if (!t.Kituntetett(sor, a)) return false;
  }
  return true;
}

HajszaOk Korlat(Tablo::Vege v) {
  return v == Tablo::Vege::MunkaKeret ? HajszaOk::MunkaKeret : HajszaOk::CellaKeret;
}

}  // namespace

HajszaEredmeny Hajsza(const Felbontas& f, const HajszaBeallitas& beallitas) {
  HajszaEredmeny e;
  const std::size_t n = f.Nevek().Meret();
  if (f.SemaDb() == 0) {
    e.valasz = Osszekapcsolas::Veszteseges;
    e.ok = e.tablaOk = HajszaOk::NincsSema;
    return e;
  }
  // 1. Names in no scheme; 2. a scheme of every name.
  std::vector<bool> semaban(n, false);
  for (std::uint32_t s = 0; s < f.SemaDb(); ++s) {
    for (const std::int32_t a : f.Sema(s)) semaban[static_cast<std::size_t>(a)] = true;
    if (f.Sema(s).size() == n) {
      e.valasz = Osszekapcsolas::Vesztesegmentes;
      e.sor = s;
      return e;
    }
  }
  for (std::size_t a = 0; a < n; ++a) {
    if (!semaban[a]) e.hianyzoNevek.push_back(static_cast<std::int32_t>(a));
  }
  if (!e.hianyzoNevek.empty()) {
    e.valasz = Osszekapcsolas::Veszteseges;
    e.ok = e.tablaOk = HajszaOk::HianyzoNev;
    return e;
  }
  const HajszaSzabalyok sz = HajszaSzabalyok::Keszit(f);
  Szamlalo szamlalo(beallitas.munka);
  szamlalo.Szamol(f.HalmazTarolt());
  auto nyitott = [&e, &szamlalo](HajszaOk ok) {
    e.valasz = Osszekapcsolas::Nyitott;
    e.ok = ok;
    e.munka = szamlalo.Munka();
    return e;
  };
  // 3. A scheme holding a key, and 4. the chase aimed at its row.
  std::int64_t kulcsSor = -1;
  {
    Lezaro lezaro(sz.sz);
    kulcsSor = KulcsSor(f, sz, lezaro, szamlalo);
    if (kulcsSor == -2) return nyitott(HajszaOk::MunkaKeret);
    if (kulcsSor >= 0) {
      std::vector<HajszaLepes> lepesek;
      const auto c = static_cast<std::uint32_t>(kulcsSor);
      const bool celba = Celzott(f, sz, lezaro, c, szamlalo, lepesek);
      if (szamlalo.Maradek() == 0) return nyitott(HajszaOk::MunkaKeret);
      if (celba) {
        if (!Visszajatszik(f, sz, c, lepesek)) return nyitott(HajszaOk::Ellenorzes);
        e.valasz = Osszekapcsolas::Vesztesegmentes;
        e.sor = c;
        e.lepesek = std::move(lepesek);
        e.munka = szamlalo.Munka();
        return e;
      }
    }
  }
  if (kulcsSor == -1) {
    e.valasz = Osszekapcsolas::Veszteseges;
    e.ok = HajszaOk::NincsKulcs;
  }
  // 5. The whole chase.
  Tablo t(f, sz, true);
  const Tablo::Vege vege = t.Kimerit(szamlalo.Maradek(), beallitas.cellak);
  szamlalo.Szamol(t.Munka());
  e.munka = szamlalo.Munka();
  e.cellak = t.CellaDb();
  switch (vege) {
    case Tablo::Vege::Kituntetett: {
      if (e.valasz == Osszekapcsolas::Veszteseges) return nyitott(HajszaOk::Ellenorzes);
      e.sor = t.Gyoztes();
      e.lepesek = t.Indoklas(e.sor);
      if (!Visszajatszik(f, sz, e.sor, e.lepesek)) return nyitott(HajszaOk::Ellenorzes);
      e.valasz = Osszekapcsolas::Vesztesegmentes;
      e.ok = HajszaOk::Hajsza;
      return e;
    }
    case Tablo::Vege::Fixpont:
      e.valasz = Osszekapcsolas::Veszteseges;
      e.tablaKesz = true;
      e.tabla = t.Tabla();
      return e;
    case Tablo::Vege::MunkaKeret:
    case Tablo::Vege::CellaKeret:
      if (e.valasz != Osszekapcsolas::Veszteseges) return nyitott(Korlat(vege));
      e.tablaOk = Korlat(vege);
      return e;
  }
  return e;
}
