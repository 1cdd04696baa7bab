#include "plain.h"

#include <algorithm>
#include <unordered_map>

#include "parse.h"
#include "preserve.h"

namespace {

constexpr std::string_view kJel = "\xEF\xBB\xBF";  // the UTF-8 byte-order mark

// The closure of a set of names under every dependency, by counters.
class SimaLezaro {
 public:
  explicit SimaLezaro(const SimaBemenet& be)
      : be_(be),
        baljan_(be.nevDb),
        hiany_(be.bal.size()),
        fuggKor_(be.bal.size(), 0),
        nevKor_(be.nevDb, 0) {
    for (std::size_t d = 0; d < be.bal.size(); ++d) {
      for (std::int32_t a : be.bal[d]) baljan_[static_cast<std::size_t>(a)].push_back(d);
    }
  }

  // Computes the closure of `kezdo`; Benne then tells its names.
  void Lezar(const std::vector<std::int32_t>& kezdo) {
    ++kor_;
    sor_.clear();
    for (std::int32_t a : kezdo) Tesz(a);
    // sor_ grows while it is walked: by index, not by iterator.
    for (std::size_t fej = 0; fej < sor_.size();) {
      for (std::size_t d : baljan_[static_cast<std::size_t>(sor_[fej++])]) {
        if (fuggKor_[d] != kor_) {
          fuggKor_[d] = kor_;
          hiany_[d] = be_.bal[d].size();
        }
        if (--hiany_[d] != 0) continue;
        for (std::int32_t b : be_.jobb[d]) Tesz(b);
      }
    }
  }

  bool Benne(std::int32_t a) const { return nevKor_[static_cast<std::size_t>(a)] == kor_; }

 private:
  void Tesz(std::int32_t a) {
    if (nevKor_[static_cast<std::size_t>(a)] == kor_) return;
    nevKor_[static_cast<std::size_t>(a)] = kor_;
    sor_.push_back(a);
  }

  const SimaBemenet& be_;
  std::vector<std::vector<std::size_t>> baljan_;  // name -> dependencies whose left side holds it
  std::vector<std::size_t> hiany_;                // per dependency: left-side names not reached
  std::vector<std::uint64_t> fuggKor_;            // the closure that last set hiany_
  std::vector<std::uint64_t> nevKor_;             // the closure that last reached the name
  std::uint64_t kor_ = 0;
  std::vector<std::int32_t> sor_;  // the names reached, in order
};

// The standard test of one dependency after another.
class SimaTeszt {
 public:
  explicit SimaTeszt(const SimaBemenet& be)
      : be_(be), lezaro_(be), zKor_(be.nevDb, 0), yKor_(be.nevDb, 0) {}

  bool Megorzott(std::size_t d) {
    const std::vector<std::int32_t>& x = be_.bal[d];
    const std::vector<std::int32_t>& y = be_.jobb[d];
    egesz_.clear();
    std::set_union(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(egesz_));
    for (const std::vector<std::int32_t>& r : be_.semak) {
      if (std::includes(r.begin(), r.end(), egesz_.begin(), egesz_.end())) return true;
    }
    ++kor_;
    for (std::int32_t a : x) zKor_[static_cast<std::size_t>(a)] = kor_;
    std::size_t hiany = 0;
    for (std::int32_t b : y) {
      yKor_[static_cast<std::size_t>(b)] = kor_;
      hiany += Zben(b) ? 0 : 1;
    }
    for (bool nott = hiany > 0; nott;) {
      nott = false;
      for (const std::vector<std::int32_t>& r : be_.semak) {
        metszet_.clear();
        for (std::int32_t a : r) {
          if (Zben(a)) metszet_.push_back(a);
        }
        // Every left side holds a name, so the closure of nothing is empty.
        if (metszet_.empty()) continue;
        lezaro_.Lezar(metszet_);
        for (std::int32_t a : r) {
          if (Zben(a) || !lezaro_.Benne(a)) continue;
          zKor_[static_cast<std::size_t>(a)] = kor_;
          nott = true;
          if (yKor_[static_cast<std::size_t>(a)] == kor_ && --hiany == 0) return true;
        }
      }
    }
    return hiany == 0;
  }

 private:
  bool Zben(std::int32_t a) const { return zKor_[static_cast<std::size_t>(a)] == kor_; }

  const SimaBemenet& be_;
  SimaLezaro lezaro_;
  std::vector<std::uint64_t> zKor_;  // the test whose Z holds the name
  std::vector<std::uint64_t> yKor_;  // the test whose right side holds the name
  std::uint64_t kor_ = 0;
  std::vector<std::int32_t> egesz_, metszet_;
};

}  // namespace

SimaBemenet SimaOlvas(std::string_view szoveg) {
  SimaBemenet be;
  std::unordered_map<std::string, std::int32_t> szamok;
  auto halmaz = [&](std::string_view lista) {
    std::vector<std::int32_t> v;
    Nevenkent(lista, [&](std::string_view nev) {
      const auto uj = static_cast<std::int32_t>(szamok.size());
      v.push_back(szamok.try_emplace(std::string(nev), uj).first->second);
    });
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  };
  std::size_t jel = szoveg.substr(0, kJel.size()) == kJel ? kJel.size() : 0;
  SimaSorok(szoveg, [&](std::string_view line) {
    if (line.empty()) return;
    // The mark belongs to the first line; a line of nothing else holds no names.
    const std::size_t eleje = jel;
    jel = 0;
    if (line.size() <= eleje) return;
    line.remove_prefix(eleje);
    const std::size_t nyil = Nyil(line);
    if (nyil == std::string_view::npos) {
      be.semak.push_back(halmaz(line));
    } else {
      be.bal.push_back(halmaz(line.substr(0, nyil)));
      be.jobb.push_back(halmaz(line.substr(nyil + kNyil.size())));
    }
  });
  be.nevDb = szamok.size();
  return be;
}

bool SimaFuggosegorzo(const SimaBemenet& be) {
  SimaTeszt teszt(be);
  for (std::size_t d = 0; d < be.bal.size(); ++d) {
    if (!teszt.Megorzott(d)) return false;
  }
  return true;
}

std::string SimaKimenet(std::string_view szoveg, bool orzo) {
  std::string ki;
  bool uresElotte = false;
  SimaSorok(szoveg, [&](std::string_view line) {
    if (line.empty()) {
      uresElotte = true;  // a run at the end of the input writes nothing
      return;
    }
    if (uresElotte) ki += '\n';
    uresElotte = false;
    ki += line;
    ki += '\n';
  });
  ki += Itelet(orzo);
  ki += '\n';
  return ki;
}
