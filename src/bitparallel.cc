#include "bitparallel.h"

#include <algorithm>
#include <bitset>
#include <queue>
#include <utility>

#include "port.h"

Kotegelo::Kotegelo(const Kerdesek& k, std::vector<Sors>& sors,
                   const std::vector<std::uint32_t>& osztalyResze, std::size_t halmazTarolt,
                   const MotorBeallitas& beallitas)
    : k_(k), sors_(sors), osztalyResze_(osztalyResze), beallitas_(beallitas) {
  const Szabalyok& osz = k_.osztalySzabalyok;
  osztalyCsoportjai_ = Szomszedsag<std::uint32_t>::Epit(osz.nevDb, [&](auto tesz) {
    for (std::uint32_t g = 0; g < osz.bal.Meret(); ++g) {
      if (osz.jobb[g].empty() || Meddo(osz, g)) continue;
      for (std::int32_t c : osz.bal[g]) tesz(static_cast<std::size_t>(c), g);
    }
  });
  csoportDb_ = osz.bal.Meret();
  if ((static_cast<std::uint64_t>(osz.jobb.Osszes()) >> 32) == 0) {
    elodok_ = Szomszedsag<std::uint64_t>::Epit(osz.nevDb, [&](auto tesz) {
      for (std::uint32_t g = 0; g < osz.bal.Meret(); ++g) {
        if (osz.bal.Db(g) != 1) continue;
        const auto forras = static_cast<std::uint32_t>(osz.bal[g][0]);
        for (std::size_t i = 0; i < osz.jobb.Db(g); ++i) {
          const std::uint64_t poz = osz.jobb.Eleje(g) + i;
          tesz(static_cast<std::size_t>(osz.jobb[g][i]), poz << 32 | forras);
        }
      }
    });
  }
  helyettesElso_.assign(osz.nevDb, kNincsKesoi);
  helyettesJel_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
  visszaJel_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
  kesoiElso_.assign(osz.nevDb, kNincsKesoi);
  maszk_.resize(osz.nevDb);
  maszkJel_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
  sorban_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
  tuzJel_ = Jelolo(osz.bal.Meret(), beallitas_.utolsoKor);
  cel_.resize(osz.nevDb);
  celJel_ = Jelolo(osz.nevDb, beallitas_.utolsoKor);
  Valaszt(halmazTarolt);
}

void Kotegelo::Valaszt(std::size_t halmazTarolt) {
  const std::size_t c = k_.osztalySzabalyok.nevDb;
  allomasa_.assign(c, -1);
  if (c == 0 || c < beallitas_.allomasMin) return;
  szo_ = (c + 63) / 64;
  hely_ = Helyek(osztalyResze_);
  const std::size_t tar = beallitas_.allomasTar > 0
                              ? beallitas_.allomasTar
                              : std::max<std::size_t>(std::size_t{1} << 16, halmazTarolt);
  // The classes that start a rule, spread evenly over the parts.
  std::vector<std::pair<std::uint32_t, std::int32_t>> jelolt;
  for (std::size_t x = 0; x < c; ++x) {
    if (osztalyCsoportjai_.Db(x) > 0) jelolt.emplace_back(osztalyResze_[x], x);
  }
  std::sort(jelolt.begin(), jelolt.end());
  const std::size_t m = std::min(jelolt.size(), tar / szo_);
  for (std::size_t i = 0; i < m; ++i) jelolt_.push_back(jelolt[i * jelolt.size() / m].second);
  // Making the stations may cost some passes over the rules (a batch of 64
  // walks from its classes to the stations made before, and where every
  // class leads to several others that walk reaches far: a synthesis of a
  // million dependencies takes about 35), and a few over the words they
  // take; beyond that the rest are not made, and the tests above them walk
  // as far as they would without stations.
  const Szabalyok& osz = k_.osztalySzabalyok;
  munka_ = 64 * (osz.bal.Osszes() + osz.jobb.Osszes() + c) + 16 * m * szo_;
}

template <bool kReszenkent, typename Kezd, typename Uj, typename Kifejt>
void Kotegelo::Atfut(std::uint64_t& aktiv, Kezd kezd, Uj uj, Kifejt kifejt) {
  const Szabalyok& osz = k_.osztalySzabalyok;
  // Rules learnt since the lists of the classes were made join them here.
  for (; csoportDb_ < osz.bal.Meret(); ++csoportDb_) {
    const auto h = static_cast<std::uint32_t>(csoportDb_);
    if (osz.jobb[h].empty() || Meddo(osz, h)) continue;
    for (std::int32_t c : osz.bal[h]) {
      const auto ci = static_cast<std::size_t>(c);
      kesoi_.push_back({h, kesoiElso_[ci]});
      kesoiElso_[ci] = static_cast<std::uint32_t>(kesoi_.size() - 1);
    }
  }
  tuz_.resize(osz.bal.Meret());
  tuzJel_.Meretez(osz.bal.Meret());
  maszkJel_.Urit();
  tuzJel_.Urit();
  sorban_.Urit();
  // Classes wait in a heap by their strongly connected part, sources first
  // (edges lead to parts of the same or a lower number), so that a class is
  // mostly looked at once, after everything that leads to it; or, where the
  // closures do not overlap, in a queue, nearest first, so that each
  // reaches what it seeks after the fewest steps instead of after
  // everything upstream of it.
  using Varo = std::pair<std::uint32_t, std::int32_t>;
  std::priority_queue<Varo> varo;
  sor_.clear();
  std::size_t fej = 0;
  auto tesz = [&](std::int32_t c, std::uint64_t bitek) {
    const auto ci = static_cast<std::size_t>(c);
    if (maszkJel_.Betesz(ci)) maszk_[ci] = 0;
    const std::uint64_t ujBitek = bitek & aktiv & ~maszk_[ci];
    if (ujBitek == 0) return;
    maszk_[ci] |= ujBitek;
    uj(c, ujBitek);
    if (!sorban_.Betesz(ci)) return;
    if constexpr (kReszenkent) {
      varo.emplace(osztalyResze_[ci], c);
    } else {
      sor_.push_back(c);
    }
  };
  auto tuzel = [&](std::uint32_t h, std::uint64_t bitek) {
    if (tuzJel_.Betesz(h)) tuz_[h] = 0;
    const std::uint64_t ujBitek = bitek & ~tuz_[h];
    if (ujBitek == 0) return;
    tuz_[h] |= ujBitek;
    const Szelet<std::int32_t> jobb = osz.jobb[h];
    const std::size_t eleje = osz.jobb.Eleje(h);
    for (std::size_t i = 0; i < jobb.size(); ++i) {
      if (Hasznalhato(sors_, eleje + i)) tesz(jobb[i], ujBitek);
    }
  };
  kezd(tesz);
  while (aktiv != 0 && (kReszenkent ? !varo.empty() : fej < sor_.size())) {
    std::int32_t c = 0;
    if constexpr (kReszenkent) {
      c = varo.top().second;
      varo.pop();
    } else {
      c = sor_[fej++];
    }
    sorban_.Kivesz(static_cast<std::size_t>(c));
    if ((maszk_[static_cast<std::size_t>(c)] & aktiv) == 0 || !kifejt(c)) continue;
    auto nez = [&](std::uint32_t h) {
      std::uint64_t bitek = aktiv;
      for (std::int32_t u : osz.bal[h]) {
        const auto ui = static_cast<std::size_t>(u);
        bitek &= maszkJel_.Benne(ui) ? maszk_[ui] : 0;
        if (bitek == 0) return;
      }
      tuzel(h, bitek);
    };
    for (std::uint32_t h : osztalyCsoportjai_[static_cast<std::size_t>(c)]) nez(h);
    for (std::uint32_t i = kesoiElso_[static_cast<std::size_t>(c)]; i != kNincsKesoi;
         i = kesoi_[i].kovetkezo) {
      nez(kesoi_[i].csoport);
    }
  }
}

void Kotegelo::Allomasoz(std::uint32_t resz) {
  auto kesz = [&](std::size_t i) {
    return osztalyResze_[static_cast<std::size_t>(jelolt_[i])] < resz;
  };
  std::vector<std::int32_t> uj;
  while (kesz_ < jelolt_.size() && munka_ > 0 && Atfedo()) {
    uj.clear();
    while (uj.size() < 64 && kesz_ < jelolt_.size() && kesz(kesz_)) uj.push_back(jelolt_[kesz_++]);
    if (uj.empty()) return;
    const std::size_t elso = allomasZ_.size() / szo_;
    allomasZ_.resize(allomasZ_.size() + uj.size() * szo_, 0);
    std::uint64_t aktiv = uj.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << uj.size()) - 1;
    std::size_t munka = 0;
    std::vector<std::uint32_t> erintett;  // the classes reached, once each
    Atfut<true>(
        aktiv,
        [&](auto tesz) {
          for (std::size_t j = 0; j < uj.size(); ++j) tesz(uj[j], std::uint64_t{1} << j);
        },
        [&](std::int32_t x, std::uint64_t bitek) {
          ++munka;
          if (bitek == maszk_[static_cast<std::size_t>(x)]) {
            erintett.push_back(static_cast<std::uint32_t>(x));
          }
        },
        [&](std::int32_t x) {
          const auto xi = static_cast<std::size_t>(x);
          munka += osztalyCsoportjai_.Db(xi) + 1;
          // A class that a station brought in is not walked: that station's
          // Z holds what it gives (as far as a lower bound does).
          std::uint64_t& maszk = maszk_[xi];
          for (std::uint64_t bitek = maszk & aktiv; bitek != 0; bitek &= bitek - 1) {
            const auto j = static_cast<std::size_t>(ElsoBit(bitek));
            if (AllomasBenne(static_cast<std::int32_t>(elso + j), xi)) {
              maszk &= ~(std::uint64_t{1} << j);
            }
          }
          const std::int32_t b = allomasa_[xi];
          if (b >= 0) {
            // A station made before: its Z comes in whole, instead of a walk.
            const std::uint64_t* innen = &allomasZ_[static_cast<std::size_t>(b) * szo_];
            for (std::uint64_t bitek = maszk & aktiv; bitek != 0; bitek &= bitek - 1) {
              const std::size_t i = elso + static_cast<std::size_t>(ElsoBit(bitek));
              std::uint64_t* ide = &allomasZ_[i * szo_];
              for (std::size_t w = 0; w < szo_; ++w) ide[w] |= innen[w];
              munka += szo_;
            }
            maszk &= ~aktiv;
          }
          return (maszk & aktiv) != 0;
        });
    for (std::uint32_t x : erintett) {
      for (std::uint64_t bitek = maszk_[x]; bitek != 0; bitek &= bitek - 1) {
        const std::size_t i = elso + static_cast<std::size_t>(ElsoBit(bitek));
        allomasZ_[i * szo_ + hely_[x] / 64] |= std::uint64_t{1} << (hely_[x] % 64);
      }
    }
    for (std::size_t j = 0; j < uj.size(); ++j) {
      allomasa_[static_cast<std::size_t>(uj[j])] = static_cast<std::int32_t>(elso + j);
    }
    munka_ = munka >= munka_ ? 0 : munka_ - munka;
  }
}

void Kotegelo::Elodok(std::int32_t t, std::uint32_t j) {
  Visszanez(t, [&](std::uint32_t a) {
    if (helyettesJel_.Betesz(a)) helyettesElso_[a] = kNincsKesoi;
    helyettes_.push_back({t, j, helyettesElso_[a]});
    helyettesElso_[a] = static_cast<std::uint32_t>(helyettes_.size() - 1);
    return false;
  });
}

void Kotegelo::Kotegel(const std::vector<std::uint32_t>& csoportok) {
  csoportok_ = csoportok;
  const std::size_t db = csoportok_.size();
  std::uint64_t aktiv = db == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << db) - 1;
  // The questions: per closure the classes it seeks, per class which
  // closures seek it; a closure whose questions are all answered stops.
  celJel_.Urit();
  helyettesJel_.Urit();
  helyettes_.clear();
  std::size_t nyitott[64];
  for (std::size_t j = 0; j < db; ++j) {
    const std::uint32_t g = csoportok_[j];
    const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
    const std::size_t eleje = k_.szabalyok.jobb.Eleje(g);
    celok_[j].clear();
    for (std::size_t i = 0; i < kerdes.size(); ++i) {
      if (sors_[eleje + i] != Sors::Nyitott) continue;
      const auto t = static_cast<std::size_t>(k_.osztaly[kerdes[i]]);
      if (celJel_.Betesz(t)) cel_[t] = 0;
      if ((cel_[t] >> j & 1) != 0) continue;
      cel_[t] |= std::uint64_t{1} << j;
      celok_[j].push_back(static_cast<std::int32_t>(t));
    }
    for (std::int32_t t : celok_[j]) Elodok(t, static_cast<std::uint32_t>(j));
    nyitott[j] = celok_[j].size();
    if (nyitott[j] == 0) aktiv &= ~(std::uint64_t{1} << j);
  }
  auto valasz = [&](std::size_t t, std::size_t j) {
    cel_[t] &= ~(std::uint64_t{1} << j);
    if (--nyitott[j] == 0) aktiv &= ~(std::uint64_t{1} << j);
  };
  auto kezd = [&](auto tesz) {
    for (std::size_t j = 0; j < db; ++j) {
      for (std::int32_t c : k_.osztalySzabalyok.bal[csoportok_[j]]) {
        tesz(c, std::uint64_t{1} << j);
      }
    }
  };
  auto uj = [&](std::int32_t x, std::uint64_t bitek) {
    const auto xi = static_cast<std::size_t>(x);
    if (celJel_.Benne(xi)) {
      for (std::uint64_t b = bitek & cel_[xi]; b != 0; b &= b - 1) {
        valasz(xi, static_cast<std::size_t>(ElsoBit(b)));
      }
    }
    if (helyettesJel_.Benne(xi)) {
      for (std::uint32_t i = helyettesElso_[xi]; i != kNincsKesoi; i = helyettes_[i].kovetkezo) {
        const Helyettes& h = helyettes_[i];
        const auto t = static_cast<std::size_t>(h.cel);
        if ((bitek >> h.j & 1) != 0 && (cel_[t] >> h.j & 1) != 0) valasz(t, h.j);
      }
    }
    const std::int32_t allomas = allomasa_[xi];
    if (allomas < 0) return;
    for (std::uint64_t b = bitek & aktiv; b != 0; b &= b - 1) {
      const auto j = static_cast<std::size_t>(ElsoBit(b));
      if (celok_[j].size() > beallitas_.allomasKerdes) continue;
      for (std::int32_t t : celok_[j]) {
        const auto ti = static_cast<std::size_t>(t);
        if ((cel_[ti] >> j & 1) != 0 && AllomasBenne(allomas, ti)) valasz(ti, j);
      }
    }
  };
  auto kifejt = [this](std::int32_t x) {
    // The closures that reached x by now: where it is taken once, after
    // everything that leads to it, the bits it gained in the pass.
    ++vett_;
    nyert_ += std::bitset<64>(maszk_[static_cast<std::size_t>(x)]).count();
    return true;
  };
  if (Atfedo()) {
    Atfut<true>(aktiv, kezd, uj, kifejt);
  } else {
    Atfut<false>(aktiv, kezd, uj, kifejt);
  }
}

bool Kotegelo::Beir(std::size_t j) {
  const std::uint32_t g = csoportok_[j];
  const Szelet<std::int32_t> kerdes = k_.szabalyok.jobb[g];
  const std::size_t eleje = k_.szabalyok.jobb.Eleje(g);
  bool nyitva = false;
  for (std::size_t i = 0; i < kerdes.size(); ++i) {
    if (sors_[eleje + i] != Sors::Nyitott) continue;
    if ((cel_[k_.osztaly[kerdes[i]]] >> j & 1) == 0) {
      sors_[eleje + i] = Sors::Levezetett;
    } else {
      nyitva = true;
    }
  }
  return nyitva;
}
