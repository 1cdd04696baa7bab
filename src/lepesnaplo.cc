#include "lepesnaplo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

std::uint64_t Lepesnaplo::Hasit(const Lepessor& s, std::size_t i) {
  std::uint64_t h = s.Sema(i);
  const auto tesz = [&h](std::uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15ULL; };
  tesz(s.Ebbol(i).size());
  for (const std::int32_t a : s.Ebbol(i)) tesz(static_cast<std::uint32_t>(a));
  for (const std::int32_t a : s.Ad(i)) tesz(static_cast<std::uint32_t>(a));
  return h ^ (h >> 29);
}

bool Lepesnaplo::Egyezik(std::uint32_t e, const Lepessor& s, std::size_t i) const {
  std::size_t hol = hol_[e];
  // Name by name: the lists of a step are a name or two, for which a call
  // of memcmp costs more than the comparison.
  const auto resz = [this, &hol](Szelet<std::int32_t> v) {
    if (tar_[hol++] != static_cast<std::int32_t>(v.size())) return false;
    for (const std::int32_t a : v) {
      if (tar_[hol++] != a) return false;
    }
    return true;
  };
  return tar_[hol++] == static_cast<std::int32_t>(s.Sema(i)) && resz(s.Ebbol(i)) && resz(s.Ad(i));
}

std::uint32_t Lepesnaplo::Lepese(const Lepessor& s, std::size_t i) {
  const std::uint64_t h = Hasit(s, i);
  const auto [eleje, vege] = hash_.equal_range(h);
  for (auto it = eleje; it != vege; ++it) {
    if (Egyezik(it->second, s, i)) return it->second;
  }
  const auto e = static_cast<std::uint32_t>(hol_.size());
  hash_.emplace(h, e);
  hol_.push_back(tar_.size());
  hely_.emplace_back();
  elso_.emplace_back();
  utana_.push_back(kNincs);
  tar_.push_back(static_cast<std::int32_t>(s.Sema(i)));
  for (const Szelet<std::int32_t> resz : {s.Ebbol(i), s.Ad(i)}) {
    tar_.push_back(static_cast<std::int32_t>(resz.size()));
    tar_.insert(tar_.end(), resz.begin(), resz.end());
  }
  return e;
}

const std::vector<Lepesdarab>& Lepesnaplo::Felbont(const Lepessor& s) {
  const std::size_t n = s.Db();
  lepesek_.clear();
  darabok_.clear();
  // A step that follows its predecessor's place is found by one comparison;
  // the hash is asked only where that fails.
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t e = kNincs;
    if (i > 0 && utana_[lepesek_.back()] != kNincs && Egyezik(utana_[lepesek_.back()], s, i)) {
      e = utana_[lepesek_.back()];
    }
    lepesek_.push_back(e != kNincs ? e : Lepese(s, i));
  }
  // Where a run may start, the step's first place and its place that goes
  // on longest: the first are never taken over, so runs through them stay
  // whole; the second cover most at once where later chains reach further.
  // The longer run is taken.
  const auto futas = [this, n](const std::vector<Hely>& helyek, std::size_t j) {
    const Hely h = helyek[lepesek_[j]];
    std::size_t k = j + 1;
    if (h.lanc == kNincs) return k;
    while (k < n && helyek[lepesek_[k]].lanc == h.lanc &&
           helyek[lepesek_[k]].tol == h.tol + (k - j)) {
      ++k;
    }
    return k;
  };
  for (std::size_t j = 0; j < n;) {
    const std::size_t k1 = futas(elso_, j);
    const std::size_t k2 = futas(hely_, j);
    const Hely h = k2 > k1 ? hely_[lepesek_[j]] : elso_[lepesek_[j]];
    const std::size_t k = std::max(k1, k2);
    // A run may go on where the other kind of place ended the last one.
    if (h.lanc != kNincs && !darabok_.empty() && darabok_.back().lanc == h.lanc &&
        darabok_.back().tol + (darabok_.back().vege - darabok_.back().eleje) == h.tol) {
      darabok_.back().vege = k;
    } else {
      darabok_.push_back(Lepesdarab{j, k, h.lanc, h.tol});
    }
    j = k;
  }
  // Only now: the chain refers to earlier chains, never to itself.
  const auto lanc = static_cast<std::uint32_t>(lancDb_++);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t e = lepesek_[i];
    const auto marad = static_cast<std::uint32_t>(n - i);
    if (elso_[e].lanc == kNincs) elso_[e] = Hely{lanc, static_cast<std::uint32_t>(i), marad};
    if (hely_[e].lanc == kNincs || marad > hely_[e].marad) {
      hely_[e] = Hely{lanc, static_cast<std::uint32_t>(i), marad};
      utana_[e] = i + 1 < n ? lepesek_[i + 1] : kNincs;
    }
  }
  return darabok_;
}
