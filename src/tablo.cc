#include "tablo.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <utility>

HajszaSzabalyok HajszaSzabalyok::Keszit(const Felbontas& f) {
  HajszaSzabalyok h;
  const std::size_t n = f.Nevek().Meret();
  h.sz.nevDb = n;
  h.levezetheto.assign(n, false);
  const auto d = static_cast<std::uint32_t>(f.FuggosegDb());
  std::vector<std::uint32_t> rend(d);
  std::iota(rend.begin(), rend.end(), 0u);
  std::stable_sort(rend.begin(), rend.end(), [&f](std::uint32_t a, std::uint32_t b) {
    return f.BalHalmaz(a) < f.BalHalmaz(b);
  });
  Jelolo van(n);
  std::vector<std::int32_t> jobb;
  std::vector<std::uint32_t> fugg;
  for (std::uint32_t i = 0; i < d;) {
    const Szelet<std::int32_t> bal = f.Bal(rend[i]);
    van.Urit();
    for (const std::int32_t a : bal) van.Betesz(static_cast<std::size_t>(a));
    jobb.clear();
    fugg.clear();
    std::uint32_t j = i;
    for (; j < d && f.BalHalmaz(rend[j]) == f.BalHalmaz(rend[i]); ++j) {
      for (const std::int32_t b : f.Jobb(rend[j])) {
        if (!van.Betesz(static_cast<std::size_t>(b))) continue;
        jobb.push_back(b);
        fugg.push_back(rend[j]);
        h.levezetheto[static_cast<std::size_t>(b)] = true;
      }
    }
    i = j;
    if (jobb.empty()) continue;  // a group that gives nothing outside its left side
    h.sz.bal.Hozzafuz(bal.begin(), bal.end());
    h.sz.jobb.Hozzafuz(jobb.data(), jobb.data() + jobb.size());
    h.fugg.insert(h.fugg.end(), fugg.begin(), fugg.end());
  }
  const Szabalyok& sz = h.sz;
  h.balon = Szomszedsag<std::uint32_t>::Epit(n, [&sz](auto tesz) {
    for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
      for (const std::int32_t a : sz.bal[g]) tesz(static_cast<std::size_t>(a), g);
    }
  });
  return h;
}

HajszaLezaro::HajszaLezaro(const HajszaSzabalyok& szabalyok)
    : sz_(szabalyok),
      hianyzik_(szabalyok.sz.bal.Meret(), 0),
      erintett_(szabalyok.sz.bal.Meret()),
      tag_(szabalyok.sz.nevDb) {
  for (std::uint32_t g = 0; g < szabalyok.sz.bal.Meret(); ++g) {
    if (szabalyok.sz.bal.Db(g) == 0) uresek_.push_back(g);
  }
}

void HajszaLezaro::Kezd() {
  erintett_.Urit();
  tag_.Urit();
  sor_.clear();
  fej_ = 0;
  fuggo_.clear();
  tuzel_ = UINT32_MAX;
  fuggo_ = uresek_;  // a group with an empty left side fires in every closure
  munka_ += 1 + uresek_.size();
}

void HajszaLezaro::Tesz(std::int32_t a) {
  ++munka_;
  if (tag_.Betesz(static_cast<std::size_t>(a))) sor_.push_back(a);
}

std::int32_t HajszaTabla::Jel(std::uint32_t sor, std::int32_t nev) const {
  const auto eleje_ = cellak.begin() + static_cast<std::ptrdiff_t>(eleje[sor]);
  const auto vege = cellak.begin() + static_cast<std::ptrdiff_t>(eleje[sor + 1]);
  const auto it = std::lower_bound(eleje_, vege, nev,
                                   [](const Jelzett& j, std::int32_t a) { return j.nev < a; });
  return (it != vege && it->nev == nev) ? it->jel : -1;
}

std::uint64_t BemenetMeret(const Felbontas& f) {
  return std::uint64_t{f.HalmazTarolt()} + 2 * std::uint64_t{f.FuggosegDb()} + f.SemaDb();
}

std::size_t Tablo::SuruKeret(const Felbontas& f) {
  return std::max<std::size_t>(std::size_t{1} << 20, 8 * BemenetMeret(f));
}

Tablo::Tablo(const Felbontas& f, const HajszaSzabalyok& szabalyok, bool teljes, std::size_t suru)
    : f_(f), sz_(szabalyok), teljes_(teljes), n_(f.Nevek().Meret()), kulcs_(VeletlenKulcs()) {
  const std::size_t s = f.SemaDb();
  sorElso_.assign(s, kNincs);
  kitDb_.assign(s, 0);
  oszlopElso_.assign(n_, kNincs);
  oszlopDb_.assign(n_, 0);
  kitRep_.assign(n_, kNincs);
  // A small tableau keeps a node per cell in a plain array (a look-up is
  // one load, where hashing costs more than the rest of the chase); a large
  // one keeps only the cells it makes, in a hash table.
  if (n_ > 0 && s <= suru / n_) {
    suru_.assign(s * n_, kNincs);
  } else {
    cellaHelyek_.assign(16, CellaHely{kUres, 0});
  }
  if (!teljes_) return;
  epul_ = true;
  for (std::uint32_t r = 0; r < s; ++r) {
    for (const std::int32_t a : f.Sema(r)) Cella(r, a, true);
  }
  epul_ = false;
  // Beside each group on a name's list, the other name of its left side that
  // the fewest schemes hold (-1 for a one-name left side).
  balonMasik_.assign(szabalyok.balon.Osszes(), -1);
  for (std::size_t a = 0; a < n_; ++a) {
    const Szelet<std::uint32_t> csoportok = szabalyok.balon[a];
    for (std::size_t i = 0; i < csoportok.size(); ++i) {
      std::int32_t masik = -1;
      for (const std::int32_t b : szabalyok.sz.bal[csoportok[i]]) {
        if (static_cast<std::size_t>(b) == a) continue;
        if (masik < 0 ||
            oszlopDb_[static_cast<std::size_t>(b)] < oszlopDb_[static_cast<std::size_t>(masik)]) {
          masik = b;
        }
      }
      balonMasik_[szabalyok.balon.Eleje(a) + i] = masik;
    }
  }
}

std::uint64_t Tablo::Hasit(std::uint64_t kulcs) const {
  return SipHash<1, 3>(&kulcs, sizeof kulcs, kulcs_);
}

bool Tablo::SemaTartja(std::uint32_t sor, std::int32_t nev) const {
  const Szelet<std::int32_t> sema = f_.Sema(sor);
  return std::binary_search(sema.begin(), sema.end(), nev);
}

void Tablo::Szamol(std::uint64_t munka) {
  munka_ += munka;
  if (esemenyekKellenek_ && munka_ > munkaKeret_) {
    vege_ = Vege::MunkaKeret;
    throw Megallj{};
  }
}

std::uint32_t Tablo::Cella(std::uint32_t sor, std::int32_t nev, bool letrehoz) {
  // A look-up in the hash table of a large tableau waits on memory: it
  // counts as what a look-up in the plain array takes many times over.
  Szamol(suru_.empty() ? kTavoli : 1);
  const std::uint64_t kulcs = (std::uint64_t{sor} << 32) | static_cast<std::uint32_t>(nev);
  std::size_t hely = 0;
  if (!suru_.empty()) {
    const std::uint32_t c = suru_[std::size_t{sor} * n_ + static_cast<std::size_t>(nev)];
    if (c != kNincs) return c;
  } else {
    const std::size_t maszk = cellaHelyek_.size() - 1;
    for (hely = Hasit(kulcs) & maszk; cellaHelyek_[hely].kulcs != kUres;
         hely = (hely + 1) & maszk) {
      if (cellaHelyek_[hely].kulcs == kulcs) return cellaHelyek_[hely].csomopont;
    }
  }
  // A scheme's own cell is made with the tableau, or when first looked at
  // when the tableau is not made whole at once; any other cell only to be
  // joined.
  const bool sajat = teljes_ ? epul_ : SemaTartja(sor, nev);
  if (!sajat && !letrehoz) return kNincs;
  if (sor_.size() + lepesek_.size() >= cellaKeret_) {
    vege_ = Vege::CellaKeret;
    throw Megallj{};
  }
  const auto x = static_cast<std::uint32_t>(sor_.size());
  sor_.push_back(sor);
  oszlop_.push_back(nev);
  szulo_.push_back(x);
  kov_.push_back(kNincs);
  bizSzulo_.push_back(kNincs);
  bizCimke_.push_back(kNincs);
  sorKov_.push_back(sorElso_[sor]);
  sorElso_[sor] = x;
  const auto a = static_cast<std::size_t>(nev);
  oszlopKov_.push_back(oszlopElso_[a]);
  oszlopElso_[a] = x;
  ++oszlopDb_[a];
  meret_.push_back(1);
  elso_.push_back(x);
  utolso_.push_back(x);
  kit_.push_back(0);
  if (!suru_.empty()) {
    suru_[std::size_t{sor} * n_ + a] = x;
  } else {
    cellaHelyek_[hely] = CellaHely{kulcs, x};
    if (sor_.size() * 4 > cellaHelyek_.size() * 3) {
      // Twice the room, every cell placed again.
      std::vector<CellaHely> regi(cellaHelyek_.size() * 2, CellaHely{kUres, 0});
      regi.swap(cellaHelyek_);
      const std::size_t maszk = cellaHelyek_.size() - 1;
      for (const CellaHely& c : regi) {
        if (c.kulcs == kUres) continue;
        std::size_t i = Hasit(c.kulcs) & maszk;
        while (cellaHelyek_[i].kulcs != kUres) i = (i + 1) & maszk;
        cellaHelyek_[i] = c;
      }
    }
  }
  if (sor == listazott_) {
    sorJel_.Betesz(a);
    sorCella_[a] = x;
  }
  if (!sajat) return x;
  // The scheme's cell holds the distinguished symbol: it joins the others.
  if (kitRep_[a] == kNincs) {
    kitRep_[a] = x;
    kit_[x] = 1;
    if (++kitDb_[sor] == n_ && gyoztes_ == kNincs) gyoztes_ = sor;
  } else {
    std::vector<HajszaCella>* gyujto = gyujto_;
    gyujto_ = nullptr;  // not a step's doing
    Unio(kitRep_[a], x, kNincs);
    gyujto_ = gyujto;
  }
  return x;
}

std::uint32_t Tablo::Gyoker(std::uint32_t x) {
  while (szulo_[x] != x) {
    szulo_[x] = szulo_[szulo_[x]];
    x = szulo_[x];
  }
  return x;
}

void Tablo::Megfordit(std::uint32_t x) {
  std::uint32_t elozo = kNincs;
  std::uint32_t elozoCimke = kNincs;
  while (x != kNincs) {
    const std::uint32_t kovetkezo = bizSzulo_[x];
    const std::uint32_t cimke = bizCimke_[x];
    bizSzulo_[x] = elozo;
    bizCimke_[x] = elozoCimke;
    elozo = x;
    elozoCimke = cimke;
    x = kovetkezo;
  }
}

bool Tablo::Unio(std::uint32_t x, std::uint32_t y, std::uint32_t cimke) {
  std::uint32_t rx = Gyoker(x);
  std::uint32_t ry = Gyoker(y);
  if (rx == ry) return false;
  // The smaller class joins the larger; of two equal ones the newer root
  // (a cell just made, whose row has a new signature) is the smaller side,
  // which Kovet follows up.
  if (meret_[rx] > meret_[ry] || (meret_[rx] == meret_[ry] && rx < ry)) {
    std::swap(x, y);
    std::swap(rx, ry);
  }
  // x's class is the smaller: its proof tree is turned round at x and hung
  // from y, and its members go to the end of y's list.
  Megfordit(x);
  bizSzulo_[x] = y;
  bizCimke_[x] = cimke;
  std::uint64_t munka = meret_[rx];
  if (kit_[rx] != kit_[ry]) {
    const std::uint32_t most = kit_[rx] != 0 ? ry : rx;  // becomes distinguished now
    for (std::uint32_t m = elso_[most]; m != kNincs; m = kov_[m]) {
      ++munka;
      const std::uint32_t r = sor_[m];
      if (gyujto_ != nullptr) gyujto_->push_back(HajszaCella{r, oszlop_[m]});
      if (++kitDb_[r] == n_ && gyoztes_ == kNincs) gyoztes_ = r;
    }
  }
  kov_[utolso_[ry]] = elso_[rx];
  utolso_[ry] = utolso_[rx];
  szulo_[rx] = ry;
  const std::uint32_t kisDb = meret_[rx];
  meret_[ry] += kisDb;
  kit_[ry] = static_cast<std::uint8_t>(kit_[ry] | kit_[rx]);
  if (esemenyekKellenek_) {
    esemenyek_.push_back(Esemeny{x, y, elso_[rx], kisDb});
    if (gyoztes_ != kNincs) {
      vege_ = Vege::Kituntetett;
      throw Megallj{};
    }
  }
  Szamol(munka);
  return true;
}

void Tablo::Egyenlit(std::uint32_t g, std::uint32_t r0, std::uint32_t r) {
  if (r0 == r) return;
  const Szelet<std::int32_t> jobb = sz_.sz.jobb[g];
  const std::size_t eleje = sz_.sz.jobb.Eleje(g);
  std::uint32_t lepes = kNincs;
  std::uint32_t lepesFugg = kNincs;
  for (std::size_t i = 0; i < jobb.size(); ++i) {
    const auto uj = static_cast<std::uint32_t>(sor_.size());
    const std::uint32_t x = Cella(r0, jobb[i], true);
    const std::uint32_t y = Cella(r, jobb[i], true);
    if (Gyoker(x) == Gyoker(y)) continue;
    const std::uint32_t fugg = sz_.fugg[eleje + i];
    if (fugg != lepesFugg) {
      if (sor_.size() + lepesek_.size() >= cellaKeret_) {
        vege_ = Vege::CellaKeret;
        throw Megallj{};
      }
      lepes = static_cast<std::uint32_t>(lepesek_.size());
      lepesFugg = fugg;
      lepesek_.push_back(Nyers{fugg, r0, r});
    }
    Unio(x, y, lepes);
    if (x >= uj && y >= uj && esemenyekKellenek_) {
      // Both cells are new: the one on the larger side of the union has a
      // new signature too.
      const std::uint32_t nagy = Gyoker(x);
      esemenyek_.push_back(Esemeny{nagy, nagy, nagy, 1});
    }
  }
}

void Tablo::ElsoKor(std::uint32_t g) {
  const Szelet<std::int32_t> bal = sz_.sz.bal[g];
  const auto sorDb = static_cast<std::uint32_t>(f_.SemaDb());
  if (bal.empty()) {
    for (std::uint32_t r = 1; r < sorDb; ++r) Egyenlit(g, 0, r);
    return;
  }
  std::int32_t ritka = bal[0];
  for (const std::int32_t a : bal) {
    if (oszlopDb_[static_cast<std::size_t>(a)] < oszlopDb_[static_cast<std::size_t>(ritka)])
      ritka = a;
  }
  const std::uint32_t elso = oszlopElso_[static_cast<std::size_t>(ritka)];
  if (bal.size() == 1) {
    // Each row is made equal to the first row of its class. The right side
    // lies outside the left, so the classes here do not change meanwhile,
    // and the cells made meanwhile are in other columns.
    if (elsoSor_.size() < sor_.size()) elsoSor_.resize(sor_.size());
    gyokerJel_.Meretez(sor_.size());
    gyokerJel_.Urit();
    for (std::uint32_t m = elso; m != kNincs; m = oszlopKov_[m]) {
      const std::uint32_t gy = Gyoker(m);
      if (gyokerJel_.Betesz(gy)) {
        elsoSor_[gy] = sor_[m];
      } else {
        Egyenlit(g, elsoSor_[gy], sor_[m]);
      }
    }
    return;
  }
  // A wider left side: every row holding it goes into the signature table,
  // a row alone too, for the rows that will come to agree with it.
  for (std::uint32_t m = elso; m != kNincs; m = oszlopKov_[m]) Lenyomatoz(g, sor_[m]);
}

bool Tablo::Van(std::uint32_t r, std::int32_t a) {
  if (!suru_.empty()) return suru_[std::size_t{r} * n_ + static_cast<std::size_t>(a)] != kNincs;
  if (r == listazott_) return sorJel_.Benne(static_cast<std::size_t>(a));
  return Cella(r, a, false) != kNincs;
}

void Tablo::Listaz(std::uint32_t r) {
  if (listazott_ == r) return;
  listazott_ = r;
  sorJel_.Meretez(n_);
  sorCella_.resize(n_);
  sorJel_.Urit();
  std::uint64_t db = 0;
  for (std::uint32_t m = sorElso_[r]; m != kNincs; m = sorKov_[m], ++db) {
    const auto a = static_cast<std::size_t>(oszlop_[m]);
    sorJel_.Betesz(a);
    sorCella_[a] = m;
  }
  Szamol(db);
}

void Tablo::Lenyomatoz(std::uint32_t g, std::uint32_t r) {
  const Szelet<std::int32_t> bal = sz_.sz.bal[g];
  // The signature of r; when listed, from the list, else looked up.
  lenyomat_.clear();
  for (const std::int32_t a : bal) {
    std::uint32_t c = kNincs;
    if (r == listazott_) {
      if (sorJel_.Benne(static_cast<std::size_t>(a))) c = sorCella_[static_cast<std::size_t>(a)];
    } else {
      c = Cella(r, a, false);
    }
    if (c == kNincs) return;
    lenyomat_.push_back(Gyoker(c));
  }
  lenyomat_.push_back(g);
  const std::uint64_t h =
      SipHash<1, 3>(lenyomat_.data(), lenyomat_.size() * sizeof lenyomat_[0], kulcs_);
  lenyomat_.pop_back();
  Szamol(bal.size());
  if ((lenyomatDb_ + 1) * 4 > lenyomatok_.size() * 3) {
    // Twice the room; every entry (stale ones included) goes again.
    std::vector<Bejegyzes> regi(std::max<std::size_t>(16, lenyomatok_.size() * 2),
                                Bejegyzes{0, 0, kNincs});
    regi.swap(lenyomatok_);
    for (const Bejegyzes& b : regi) {
      if (b.sor == kNincs) continue;
      std::size_t i = b.h & (lenyomatok_.size() - 1);
      while (lenyomatok_[i].sor != kNincs) i = (i + 1) & (lenyomatok_.size() - 1);
      lenyomatok_[i] = b;
    }
    Szamol(regi.size());
  }
  // At most one entry is valid for a signature (a row that finds one joins
  // it instead of going in, and a stale entry never becomes valid again: the
  // root its row left is a root no more). r's own entry may be there, stale
  // or not, with the same hash.
  const std::size_t maszk = lenyomatok_.size() - 1;
  std::size_t szabad = kNincs;  // a stale entry of the same hash, to reuse
  bool bent = false;
  std::size_t i = h & maszk;
  // Only entries of the same signature count as work: how many others lie on
  // the way depends on the hash key, drawn afresh each run, and the report
  // says after how much work the chase stopped.
  for (; lenyomatok_[i].sor != kNincs; i = (i + 1) & maszk) {
    const Bejegyzes& b = lenyomatok_[i];
    if (b.h != h || b.g != g) continue;
    Szamol(1);
    if (b.sor == r) {
      bent = true;
      continue;
    }
    kozos_.clear();
    for (const std::int32_t a : bal) {
      const std::uint32_t c = Cella(b.sor, a, false);
      kozos_.push_back(c == kNincs ? kNincs : Gyoker(c));
    }
    if (kozos_ == lenyomat_) {
      Egyenlit(g, b.sor, r);
      return;
    }
    if (szabad == kNincs) szabad = i;
  }
  if (bent) return;
  if (szabad != kNincs) {
    lenyomatok_[szabad].sor = r;
    return;
  }
  if (sor_.size() + lepesek_.size() + lenyomatDb_ >= cellaKeret_) {
    vege_ = Vege::CellaKeret;
    throw Megallj{};
  }
  lenyomatok_[i] = Bejegyzes{h, g, r};
  ++lenyomatDb_;
}

void Tablo::Kovet(const Esemeny& e) {
  const auto a = static_cast<std::size_t>(oszlop_[e.x]);
  bool tobb = false;
  const Szelet<std::uint32_t> csoportok = sz_.balon[a];
  for (const std::uint32_t g : csoportok) {
    if (sz_.sz.bal.Db(g) == 1) {
      // Every row of each class agrees with the others on the right side
      // already (or will, by the unions that made the class): one row of
      // each joins the two.
      Egyenlit(g, sor_[e.x], sor_[e.y]);
    } else {
      tobb = true;
    }
  }
  if (!tobb) return;
  // New agreement on a wider left side needs a row of the smaller class,
  // whose signatures changed: each looks its new ones up.
  std::uint32_t m = e.kisFej;
  for (std::uint32_t k = 0; k < e.kisDb; ++k, m = kov_[m]) {
    const std::uint32_t r = sor_[m];
    if (suru_.empty()) Listaz(r);  // a small tableau looks a cell up in one load
    // A group's left side is looked at only when r holds its rarest other
    // name, kept beside it in the list: most groups fail there, without a
    // wait on memory for their left side.
    const std::size_t eleje = sz_.balon.Eleje(a);
    for (std::size_t i = 0; i < csoportok.size(); ++i) {
      const std::int32_t masik = balonMasik_[eleje + i];
      if (masik < 0 || !Van(r, masik)) continue;
      Lenyomatoz(csoportok[i], r);
    }
  }
}

Tablo::Vege Tablo::Kimerit(std::uint64_t munkaKeret, std::uint64_t cellaKeret) {
  if (!teljes_) throw std::logic_error("Tablo::Kimerit: the tableau was not made whole");
  if (gyoztes_ != kNincs) return vege_ = Vege::Kituntetett;
  munkaKeret_ = munkaKeret > UINT64_MAX - munka_ ? UINT64_MAX : munka_ + munkaKeret;
  cellaKeret_ = cellaKeret;
  esemenyekKellenek_ = true;
  vege_ = Vege::Fixpont;
  try {
    for (std::uint32_t g = 0; g < sz_.sz.bal.Meret(); ++g) ElsoKor(g);
    // Following a union queues more: the list grows while it is read.
    std::size_t fej = 0;
    while (fej < esemenyek_.size()) {
      const Esemeny e = esemenyek_[fej++];
      Kovet(e);
    }
  } catch (const Megallj&) {
  }
  esemenyekKellenek_ = false;
  std::vector<Esemeny>().swap(esemenyek_);
  return vege_;
}

void Tablo::Magyaraz(std::uint32_t x, std::uint32_t y) {
  auto mely = [this](std::uint32_t u) {
    std::size_t d = 0;
    for (; bizSzulo_[u] != kNincs; u = bizSzulo_[u]) ++d;
    return d;
  };
  auto fel = [this](std::uint32_t& u) {
    const std::uint32_t c = bizCimke_[u];
    if (c != kNincs) {
      kellNev_.emplace_back(c, oszlop_[u]);
      if (kellJel_.Betesz(c)) kell_.push_back(c);
    }
    u = bizSzulo_[u];
  };
  std::size_t dx = mely(x);
  std::size_t dy = mely(y);
  for (; dx > dy; --dx) fel(x);
  for (; dy > dx; --dy) fel(y);
  while (x != y) {
    fel(x);
    fel(y);
  }
}

std::vector<HajszaLepes> Tablo::Indoklas(std::uint32_t sor) {
  kellJel_ = Jelolo(lepesek_.size());
  kell_.clear();
  kellNev_.clear();
  for (std::int32_t b = 0; static_cast<std::size_t>(b) < n_; ++b) {
    if (SemaTartja(sor, b)) continue;
    const std::uint32_t c = Cella(sor, b, false);
    if (c == kNincs || kit_[Gyoker(c)] == 0) {
      throw std::logic_error("Tablo::Indoklas: the row is not distinguished everywhere");
    }
    Magyaraz(c, kitRep_[static_cast<std::size_t>(b)]);
  }
  std::size_t fej = 0;  // kell_ grows while it is read
  while (fej < kell_.size()) {
    const Nyers l = lepesek_[kell_[fej++]];
    for (const std::int32_t a : f_.Bal(l.fuggoseg)) {
      Magyaraz(Cella(l.sor, a, false), Cella(l.masik, a, false));
    }
  }
  // The steps in the order they were taken, each with the names its edges
  // on the proofs carry.
  std::sort(kellNev_.begin(), kellNev_.end());
  kellNev_.erase(std::unique(kellNev_.begin(), kellNev_.end()), kellNev_.end());
  std::vector<HajszaLepes> lepesek;
  for (std::size_t i = 0; i < kellNev_.size();) {
    const std::uint32_t k = kellNev_[i].first;
    HajszaLepes l;
    l.fuggoseg = lepesek_[k].fuggoseg;
    l.sor = lepesek_[k].sor;
    l.masik = lepesek_[k].masik;
    for (; i < kellNev_.size() && kellNev_[i].first == k; ++i)
      l.nevek.push_back(kellNev_[i].second);
    lepesek.push_back(std::move(l));
  }
  return lepesek;
}

bool Tablo::Alkalmaz(HajszaLepes& lepes) {
  const Szelet<std::int32_t> bal = f_.Bal(lepes.fuggoseg);
  const Szelet<std::int32_t> jobb = f_.Jobb(lepes.fuggoseg);
  for (const std::int32_t b : lepes.nevek) {
    if (!std::binary_search(jobb.begin(), jobb.end(), b) ||
        std::binary_search(bal.begin(), bal.end(), b)) {
      return false;
    }
  }
  for (const std::int32_t a : bal) {
    const std::uint32_t x = Cella(lepes.sor, a, false);
    const std::uint32_t y = Cella(lepes.masik, a, false);
    if (x == kNincs || y == kNincs || Gyoker(x) != Gyoker(y)) return false;
  }
  lepes.kituntetett.clear();
  const auto cimke = static_cast<std::uint32_t>(lepesek_.size());
  lepesek_.push_back(Nyers{lepes.fuggoseg, lepes.sor, lepes.masik});
  gyujto_ = &lepes.kituntetett;
  for (const std::int32_t b : lepes.nevek) {
    Unio(Cella(lepes.sor, b, true), Cella(lepes.masik, b, true), cimke);
  }
  gyujto_ = nullptr;
  return true;
}

bool Tablo::Kituntetett(std::uint32_t sor, std::int32_t nev) {
  const std::uint32_t c = Cella(sor, nev, false);
  return c != kNincs && kit_[Gyoker(c)] != 0;
}

HajszaTabla Tablo::Tabla() {
  HajszaTabla t;
  t.nevDb = n_;
  std::vector<std::int32_t> jelSzam(sor_.size(), 0);
  std::vector<std::int32_t> oszlopJel(n_, 0);
  std::vector<std::pair<std::int32_t, std::uint32_t>> cellak;
  for (const std::uint32_t elso : sorElso_) {
    cellak.clear();
    for (std::uint32_t m = elso; m != kNincs; m = sorKov_[m]) cellak.emplace_back(oszlop_[m], m);
    std::sort(cellak.begin(), cellak.end());
    for (const auto& [nev, m] : cellak) {
      const std::uint32_t gy = Gyoker(m);
      if (kit_[gy] != 0) {
        t.cellak.push_back(HajszaTabla::Jelzett{nev, 0});
      } else if (meret_[gy] > 1) {
        if (jelSzam[gy] == 0) jelSzam[gy] = ++oszlopJel[static_cast<std::size_t>(nev)];
        t.cellak.push_back(HajszaTabla::Jelzett{nev, jelSzam[gy]});
      }
    }
    t.eleje.push_back(t.cellak.size());
  }
  return t;
}
