#include "standard.h"

#include <algorithm>

Zteszt::Zteszt(const Felbontas& felbontas, Kerdesek& k, const Sematerkep& terkep,
               const std::vector<Sors>& sors, const MotorBeallitas& beallitas)
    : f_(felbontas),
      k_(k),
      terkep_(terkep),
      sors_(sors),
      beallitas_(beallitas),
      vetito_(felbontas, k.szabalyok, terkep, beallitas),
      osztalyAlso_(k.osztalySzabalyok, beallitas.utolsoKor, beallitas.varolistaTartalek),
      keresett_(k.szabalyok.nevDb, beallitas.utolsoKor),
      semaErintve_(felbontas.SemaDb(), beallitas.utolsoKor),
      sorban_(felbontas.SemaDb(), beallitas.utolsoKor),
      zUtolso_(felbontas.SemaDb(), 0),
      zElso_(felbontas.SemaDb(), 0),
      zJobbDb_(felbontas.SemaDb(), 0) {}

bool Zteszt::Osztalyokon(Szelet<std::int32_t> kezdo, Szelet<std::int32_t> cel, std::size_t kuszob) {
  const bool mind = Menet(osztalyAlso_, true, kezdo, cel, kuszob, nullptr);
  Megjegyez(kezdo);
  return mind;
}

void Zteszt::Megjegyez(Szelet<std::int32_t> kezdo) {
  if (!elertek_.Kesz() || kezdo.empty()) return;
  const std::int32_t v = Csucs(kezdo[0]);
  for (std::int32_t a : kezdo) {
    if (Csucs(a) != v) return;
  }
  tobbi_.clear();
  if (osztalyAlso_.AlapBent()) {
    if (alapTartomanyai_.empty()) {
      alapTartomanyai_ =
          elertek_.Tartomanyai([this](std::size_t c) { return alapOsztaly_[c]; }, kElertTartomany);
    }
    tobbi_.insert(tobbi_.end(), alapTartomanyai_.begin(), alapTartomanyai_.end());
  }
  const std::vector<std::int32_t>& tagok = osztalyAlso_.Tagok();
  if (allomasok_ != nullptr) {
    // The Z of every station reached is in this one: without it, a closure
    // that a station answered would keep only the few classes before it.
    for (std::int32_t x : tagok) {
      const std::int32_t i = allomasok_->Allomasa(static_cast<std::size_t>(x));
      if (i < 0) continue;
      const auto ii = static_cast<std::size_t>(i);
      if (allomasTartomanyai_.size() <= ii) allomasTartomanyai_.resize(ii + 1);
      std::vector<Elertek::Tartomany>& t = allomasTartomanyai_[ii];
      if (t.empty()) t = Elertek::Bitek(allomasok_->AllomasSzavai(i), kElertTartomany);
      tobbi_.insert(tobbi_.end(), t.begin(), t.end());
    }
  }
  elertek_.Ment(static_cast<std::size_t>(v), Szelet<std::int32_t>(tagok.data(), tagok.size()),
                Szelet<Elertek::Tartomany>(tobbi_.data(), tobbi_.size()));
}

bool Zteszt::Neveken(Lezaro& also, Szelet<std::int32_t> kezdo, Szelet<std::int32_t> cel,
                     Naplo& naplo) {
  return Menet(also, false, kezdo, cel, 0, &naplo);
}

bool Zteszt::Menet(Lezaro& also, bool osztalyos, Szelet<std::int32_t> kezdo,
                   Szelet<std::int32_t> cel, std::size_t kuszob, Naplo* naplo) {
  also_ = &also;
  osztalyos_ = osztalyos;
  cel_ = cel;
  naplo_ = naplo;
  kuszob_ = kuszob;
  tullepve_ = false;
  keresett_.Urit();
  hiany_ = 0;
  for (std::int32_t b : cel) hiany_ += keresett_.Betesz(static_cast<std::size_t>(Csucs(b)));
  vegig_ = hiany_ == 0;
  semaErintve_.Urit();
  zLanc_.clear();
  erintett_.clear();
  sorban_.Urit();
  varo_.clear();
  hianyosak_.clear();
  konyvelendo_.clear();
  // Z's bookkeeping per scheme starts once the lower bound is exhausted: most
  // tests end before, and then it would be wasted.
  konyvel_ = false;
  alapKezelve_ = false;
  aktualis_ = -1;
  vetitesSzama_ = 0;
  fej_ = 0;
  elert_ = 0;
  celzott_ = 0;
  also.Kezd();
  if (osztalyos && !vegig_) Vag();
  for (std::int32_t a : kezdo) {
    if (also.Tesz(Csucs(a)) && Belep(Csucs(a), Naplo::kBalbol)) return true;
  }
  for (;;) {
    if (AlsoFut()) return !tullepve_;
    if (!konyvel_ && celzott_ < beallitas_.celzottMunka) {
      bool adott = false;
      if (Celzott(adott)) return true;
      if (adott) continue;  // the lower bound goes on from the new names
    }
    if (!konyvel_) {
      konyvel_ = true;
      for (std::int32_t v : also.Tagok()) Konyvel(v);
    }
    Utolkonyvel();
    bool adott = false;
    if (Sorbol(adott)) return true;
    if (adott) continue;
    if (!Teljesit()) return false;
  }
}

void Zteszt::Rangsoroz() {
  const std::vector<std::uint32_t>& resz = reszek_->osztaly;
  const std::vector<std::uint32_t>& csoportResz = reszek_->csoport;
  const Szabalyok& osz = k_.osztalySzabalyok;
  // The lowest part each part reaches: the groups by their parts, sinks
  // first (counting sort), each taking the lowest its right side reaches
  // to the parts of its left side. Every edge leads to a part of the same
  // or a lower number, so what a group reads of a lower part is final.
  std::uint32_t reszDb = 0;
  for (std::uint32_t p : resz) reszDb = std::max(reszDb, p + 1);
  for (std::uint32_t p : csoportResz) reszDb = std::max(reszDb, p + 1);
  std::vector<std::uint32_t> alja(reszDb);
  for (std::uint32_t p = 0; p < reszDb; ++p) alja[p] = p;
  std::vector<std::uint32_t> hol(reszDb + 1, 0);
  for (std::uint32_t p : csoportResz) ++hol[p + 1];
  for (std::uint32_t p = 0; p < reszDb; ++p) hol[p + 1] += hol[p];
  std::vector<std::uint32_t> sorban(csoportResz.size());
  for (std::uint32_t g = 0; g < csoportResz.size(); ++g) sorban[hol[csoportResz[g]]++] = g;
  for (std::uint32_t g : sorban) {
    std::uint32_t m = UINT32_MAX;
    for (std::int32_t d : osz.jobb[g]) m = std::min(m, alja[resz[static_cast<std::size_t>(d)]]);
    if (m == UINT32_MAX) continue;
    for (std::int32_t c : osz.bal[g]) {
      std::uint32_t& a = alja[resz[static_cast<std::size_t>(c)]];
      a = std::min(a, m);
    }
  }
  osztalyAlja_.resize(resz.size());
  for (std::size_t c = 0; c < resz.size(); ++c) osztalyAlja_[c] = alja[resz[c]];
  // The names of a class are of one part (they reach each other).
  nevRang_.resize(k_.osztaly.size());
  nevAlja_.resize(k_.osztaly.size());
  for (std::size_t a = 0; a < nevRang_.size(); ++a) {
    nevRang_[a] = resz[k_.osztaly[a]];
    nevAlja_[a] = osztalyAlja_[k_.osztaly[a]];
  }
  vetito_.Rangsor(&nevRang_, &nevAlja_);
  osztalyAlso_.Rangsor(&resz, &osztalyAlja_);
  elertek_ = Elertek(resz, kElertTartomany,
                     std::max<std::size_t>(std::size_t{1} << 16, f_.HalmazTarolt() / 4));
}

void Zteszt::Vag() {
  if (reszek_ == nullptr || reszek_->osztaly.size() != k_.osztalyTagjai.Meret()) return;
  if (nevRang_.empty()) Rangsoroz();
  const std::vector<std::uint32_t>& resz = reszek_->osztaly;
  std::uint32_t also = UINT32_MAX, felso = 0;
  for (std::int32_t b : cel_) {
    const std::uint32_t p = resz[static_cast<std::size_t>(Csucs(b))];
    also = std::min(also, p);
    felso = std::max(felso, p);
  }
  osztalyAlso_.Vag(also, felso);
}

bool Zteszt::AlsoFut() {
  auto uj = [this](std::int32_t v, std::size_t poz) {
    if (kuszob_ > 0 && !konyvel_ && ++elert_ > kuszob_) {
      tullepve_ = true;
      return true;
    }
    return Belep(v, static_cast<std::int64_t>(poz));
  };
  if (osztalyos_) {
    return also_->Fut([this](std::size_t poz) { return Hasznalhato(sors_, poz); }, uj);
  }
  return also_->Fut([this](std::size_t poz) { return sors_[poz] == Sors::Semaban; }, uj);
}

bool Zteszt::Belep(std::int32_t v, std::int64_t eredet) {
  const auto vi = static_cast<std::size_t>(v);
  if (naplo_ != nullptr) naplo_->eredet[vi] = eredet;
  if (osztalyos_ && !alapKezelve_ && also_->AlapBent() && alapKivalto_[vi] && AlapBejott()) {
    return true;
  }
  if (osztalyos_ && !vegig_ && hiany_ <= beallitas_.allomasKerdes && allomasok_ != nullptr &&
      allomasok_->Allomasa(vi) >= 0) {
    // A station: the names sought in its Z are found.
    const std::int32_t allomas = allomasok_->Allomasa(vi);
    for (std::int32_t b : cel_) {
      const auto c = static_cast<std::size_t>(Csucs(b));
      if (keresett_.Benne(c) && allomasok_->AllomasBenne(allomas, c)) {
        keresett_.Kivesz(c);
        if (--hiany_ == 0) return true;
      }
    }
  }
  if (osztalyos_ && !vegig_ && hiany_ <= beallitas_.allomasKerdes && elertek_.Kesz() &&
      elertek_.Van(vi)) {
    // What this class's own closure reached is in Z.
    for (std::int32_t b : cel_) {
      const auto c = static_cast<std::size_t>(Csucs(b));
      if (keresett_.Benne(c) && elertek_.Tartja(vi, c)) {
        keresett_.Kivesz(c);
        if (--hiany_ == 0) return true;
      }
    }
  }
  // Booked only when the lower bound has run dry: a test that the lower
  // bound then ends needs no books of what it reached.
  if (konyvel_) konyvelendo_.push_back(v);
  if (vegig_ || !keresett_.Benne(vi)) return false;
  keresett_.Kivesz(vi);
  return --hiany_ == 0;
}

bool Zteszt::AlapBejott() {
  alapKezelve_ = true;
  for (std::int32_t b : cel_) {
    const auto c = static_cast<std::size_t>(Csucs(b));
    if (!vegig_ && keresett_.Benne(c) && alapOsztaly_[c]) {
      keresett_.Kivesz(c);
      if (--hiany_ == 0) return true;
    }
  }
  if (konyvel_) {
    for (std::uint32_t s : erintett_) {
      AlapResz(s);
      if (s != aktualis_ && sorban_.Betesz(s)) varo_.push_back(s);
    }
  }
  return false;
}

void Zteszt::Lancba(std::uint32_t s, std::int32_t x) {
  zLanc_.push_back(Szem{x, 0});
  const auto uj = static_cast<std::uint32_t>(zLanc_.size());
  if (zUtolso_[s] == 0) {
    zElso_[s] = uj;
  } else {
    zLanc_[zUtolso_[s] - 1].kovetkezo = uj;
  }
  zUtolso_[s] = uj;
}

void Zteszt::AlapResz(std::uint32_t s) {
  for (std::int32_t x : f_.Sema(s)) {
    const auto xi = static_cast<std::size_t>(x);
    const std::int32_t v = Csucs(x);
    if (!alapOsztaly_[static_cast<std::size_t>(v)] || also_->Elert(v)) continue;
    zJobbDb_[s] += terkep_.jobbon[xi];
    if (terkep_.balon[xi]) Lancba(s, x);
  }
}

void Zteszt::KonyvelNev(std::int32_t x) {
  const auto xi = static_cast<std::size_t>(x);
  for (std::uint32_t s : terkep_.nevSemai[xi]) {
    if (semaErintve_.Betesz(s)) {
      zElso_[s] = zUtolso_[s] = 0;
      if (!semaAllapot_.empty()) semaAllapot_[s] = 0;
      erintett_.push_back(s);
      zJobbDb_[s] = 0;
      if (also_->AlapBent()) AlapResz(s);
    }
    zJobbDb_[s] += terkep_.jobbon[xi];
    // Only a name that starts a rule can make a projection give more.
    if (terkep_.balon[xi]) {
      Lancba(s, x);
      if (s != aktualis_ && sorban_.Betesz(s)) varo_.push_back(s);
    }
  }
}

void Zteszt::Konyvel(std::int32_t v) {
  if (!osztalyos_) return KonyvelNev(v);
  for (std::int32_t x : k_.osztalyTagjai[static_cast<std::size_t>(v)]) KonyvelNev(x);
}

void Zteszt::Utolkonyvel() {
  for (std::int32_t v : konyvelendo_) Konyvel(v);
  konyvelendo_.clear();
}

bool Zteszt::Hozzavesz(std::uint32_t s, Szelet<std::int32_t> ad, bool& adott) {
  const std::int64_t eredet = -(vetitesSzama_ + 1);
  bool ebbol = false;
  for (std::int32_t y : ad) {
    if (!also_->Tesz(Csucs(y))) continue;
    if (!ebbol) {
      ++vetitesSzama_;
      if (naplo_ != nullptr) naplo_->vetitesek.emplace_back(s, t_);
    }
    ebbol = adott = true;
    if (Belep(Csucs(y), eredet)) return true;
  }
  return false;
}

bool Zteszt::Celzott(bool& adott) {
  // Before the whole standard test: the last step of a derivation is a
  // projection onto a scheme that holds the name sought. Try those schemes
  // from what Z holds now, which needs no bookkeeping of Z.
  for (std::size_t i = 0; i < cel_.size() && celzott_ < beallitas_.celzottMunka; ++i) {
    const std::int32_t b = cel_[i];
    if (vegig_ || !keresett_.Benne(static_cast<std::size_t>(Csucs(b)))) continue;
    for (std::uint32_t s : terkep_.nevSemai[static_cast<std::size_t>(b)]) {
      const Szelet<std::int32_t> sema = f_.Sema(s);
      celzott_ += sema.size();
      t_.clear();
      for (std::int32_t x : sema) {
        if (terkep_.balon[static_cast<std::size_t>(x)] && also_->Benne(Csucs(x))) t_.push_back(x);
      }
      // Only part of it, maybe: the full walk projects s again.
      const Szelet<std::int32_t> ad = vetito_.Vetit(s, t_, false);
      if (osztalyos_) Tanul(t_, ad);
      if (Hozzavesz(s, ad, adott)) return true;
      if (!keresett_.Benne(static_cast<std::size_t>(Csucs(b))) ||
          celzott_ >= beallitas_.celzottMunka) {
        break;
      }
    }
  }
  return false;
}

bool Zteszt::Sorbol(bool& adott) {
  while (!adott && fej_ < varo_.size()) {
    const std::uint32_t s = varo_[fej_++];
    sorban_.Kivesz(s);
    if (zJobbDb_[s] == terkep_.semaJobbDb[s]) continue;  // Z holds all that s could give
    t_.clear();
    for (std::uint32_t i = zElso_[s]; i != 0; i = zLanc_[i - 1].kovetkezo) {
      t_.push_back(zLanc_[i - 1].nev);
    }
    std::sort(t_.begin(), t_.end());
    const bool teljesen = !semaAllapot_.empty() && (semaAllapot_[s] & kTeljesKell) != 0;
    const Szelet<std::int32_t> ad = vetito_.Vetit(s, t_, teljesen);
    if (vetito_.Hianyos() && semaAllapot_.empty()) semaAllapot_.assign(f_.SemaDb(), 0);
    if (!vetito_.Hianyos()) {
      // A projection from a larger Z holds the part before.
      if (!semaAllapot_.empty()) semaAllapot_[s] = 0;
    } else if (semaAllapot_[s] == 0) {
      semaAllapot_[s] = kHianyos;
      hianyosak_.push_back(s);
    }
    if (osztalyos_) Tanul(t_, ad);
    aktualis_ = s;
    if (Hozzavesz(s, ad, adott)) return true;
    Utolkonyvel();
    aktualis_ = -1;
  }
  return false;
}

bool Zteszt::Teljesit() {
  // Nothing more follows from the projections as far as they went: the
  // schemes projected only in part are projected whole, and the test ends
  // only when nothing follows from those either.
  bool ujra = false;
  for (std::uint32_t s : hianyosak_) {
    if (semaAllapot_[s] != kHianyos) continue;
    semaAllapot_[s] = kTeljesKell;
    if (sorban_.Betesz(s)) varo_.push_back(s);
    ujra = true;
  }
  hianyosak_.clear();
  return ujra;
}

void Zteszt::Tanul(const std::vector<std::int32_t>& t, Szelet<std::int32_t> ad) {
  if (ad.empty() || tanult_ >= beallitas_.vetuletTar) return;
  Szabalyok& osz = k_.osztalySzabalyok;
  bal_.clear();
  for (std::int32_t a : t) {
    bal_.push_back(static_cast<std::int32_t>(k_.osztaly[static_cast<std::size_t>(a)]));
  }
  std::sort(bal_.begin(), bal_.end());
  bal_.erase(std::unique(bal_.begin(), bal_.end()), bal_.end());
  // (A projection from nothing gives nothing: no left side is empty. The
  // bit-parallel pass relies on that for the rules learnt too.)
  if (bal_.empty()) return;
  jobb_.clear();
  for (std::int32_t b : ad) {
    const auto c = static_cast<std::int32_t>(k_.osztaly[static_cast<std::size_t>(b)]);
    if (!std::binary_search(bal_.begin(), bal_.end(), c)) jobb_.push_back(c);
  }
  std::sort(jobb_.begin(), jobb_.end());
  jobb_.erase(std::unique(jobb_.begin(), jobb_.end()), jobb_.end());
  if (jobb_.empty()) return;
  tanult_ += bal_.size() + jobb_.size();
  osz.bal.Hozzafuz(bal_.data(), bal_.data() + bal_.size());
  osz.jobb.Hozzafuz(jobb_.data(), jobb_.data() + jobb_.size());
  osztalyAlso_.UjCsoport();
}

std::vector<std::int32_t> Zteszt::ZNevei() const {
  std::vector<std::int32_t> z;
  for (std::int32_t v : osztalyAlso_.Tagok()) {
    const Szelet<std::int32_t> tagok = k_.osztalyTagjai[static_cast<std::size_t>(v)];
    z.insert(z.end(), tagok.begin(), tagok.end());
  }
  if (osztalyAlso_.AlapBent()) {
    for (std::size_t a = 0; a < k_.osztaly.size(); ++a) {
      if (alapOsztaly_[k_.osztaly[a]]) z.push_back(static_cast<std::int32_t>(a));
    }
  }
  std::sort(z.begin(), z.end());
  z.erase(std::unique(z.begin(), z.end()), z.end());
  return z;
}

void Zteszt::Alapoz(std::size_t osztaly) {
  const Szomszedsag<std::int32_t>& tagok = k_.osztalyTagjai;
  const Szabalyok& osz = k_.osztalySzabalyok;
  const Szabalyok& sz = k_.szabalyok;
  // First the base of the projections' closures under every dependency: the
  // closure of the class, brought in by every name that reaches it through
  // one-name left sides (Z of the class, below, is projected with it).
  vetito_.Alapoz(tagok[osztaly]);
  Osztalyokon(tagok[osztaly], Szelet<std::int32_t>());
  const std::vector<std::int32_t> z = ZNevei();
  alapOsztaly_.assign(tagok.Meret(), false);
  for (std::int32_t x : z) alapOsztaly_[k_.osztaly[static_cast<std::size_t>(x)]] = true;
  // Every class from which this one follows by rules inside schemes with
  // one-class left sides has a Z that holds the base: walk those rules
  // backwards from it. Only the input's own groups have a fate; groups
  // learnt from projections come after them and are left out (fewer
  // triggers only cost time).
  const auto vissza = Szomszedsag<std::int32_t>::Epit(tagok.Meret(), [&](auto tesz) {
    for (std::uint32_t g = 0; g < sz.bal.Meret(); ++g) {
      if (osz.bal.Db(g) != 1) continue;
      const std::size_t eleje = osz.jobb.Eleje(g);
      for (std::size_t i = 0; i < osz.jobb.Db(g); ++i) {
        if (sors_[eleje + i] == Sors::Semaban) {
          tesz(static_cast<std::size_t>(osz.jobb[g][i]), osz.bal[g][0]);
        }
      }
    }
  });
  alapKivalto_.assign(tagok.Meret(), false);
  std::vector<std::int32_t> sor(1, static_cast<std::int32_t>(osztaly));
  alapKivalto_[osztaly] = true;
  Bejar(vissza, alapKivalto_, sor);
  osztalyAlso_.Alap(&alapOsztaly_, &alapKivalto_);
}

void Zteszt::AlapotJegyez(Szelet<std::int32_t> balOsztalyai) {
  if (osztalyAlso_.AlapBent() && balOsztalyai.size() == 1) {
    alapKivalto_[static_cast<std::size_t>(balOsztalyai[0])] = true;
  }
}
