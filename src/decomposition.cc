#include "decomposition.h"

#include <algorithm>

#include "parse.h"

Felbontas::Felbontas(HasitoKulcs kulcs) : nevek_(kulcs), halmazok_(kulcs), fuggosegek_(kulcs) {}

template <typename Forras>
std::uint32_t Felbontas::Halmazba(Forras forras) {
  munka_.clear();
  volt_.Urit();
  // A run of one name (a line of commas is a run of empty names) is looked up
  // once.
  std::string_view elozo;
  bool vanElozo = false;
  forras([&](std::string_view nev) {
    if (vanElozo && nev == elozo) return;
    elozo = nev;
    vanElozo = true;
    const std::int32_t a = nevek_.Felvesz(nev);
    const auto i = static_cast<std::size_t>(a);
    if (i >= volt_.Meret()) volt_.Meretez(std::max(2 * volt_.Meret(), i + 1));
    if (volt_.Betesz(i)) munka_.push_back(a);
  });
  std::sort(munka_.begin(), munka_.end());
  return halmazok_.Felvesz(munka_.data(), munka_.size());
}

std::uint32_t Felbontas::SemaFelvesz(std::uint32_t halmaz) {
  if (halmaz >= halmazSemaja_.size()) halmazSemaja_.resize(halmaz + 1, 0);
  if (halmazSemaja_[halmaz] == 0) {
    semaHalmaza_.push_back(halmaz);
    halmazSemaja_[halmaz] = static_cast<std::uint32_t>(semaHalmaza_.size());
  }
  return halmazSemaja_[halmaz] - 1;
}

std::uint32_t Felbontas::FuggosegFelvesz(std::uint32_t bal, std::uint32_t jobb) {
  return fuggosegek_.Felvesz(bal, jobb);
}

Felbontas::Sor Felbontas::Hozzaad(std::string_view line) {
  const std::size_t nyil = Nyil(line);
  auto szoveg = [](std::string_view t) { return [t](auto tesz) { Vag(t, tesz); }; };
  if (nyil == std::string_view::npos) return Sor{false, SemaFelvesz(Halmazba(szoveg(line)))};
  const std::uint32_t bal = Halmazba(szoveg(line.substr(0, nyil)));
  const std::uint32_t jobb = Halmazba(szoveg(line.substr(nyil + kNyil.size())));
  return Sor{true, FuggosegFelvesz(bal, jobb)};
}

namespace {

auto Nevei(const Halmaz& h) {
  return [&h](auto tesz) {
    for (const Halmaz::Node* p = h.Elso(); p != nullptr; p = p->link_) tesz(p->name_);
  };
}

}  // namespace

std::uint32_t Felbontas::SemaHalmazbol(const Halmaz& sema) {
  return SemaFelvesz(Halmazba(Nevei(sema)));
}

std::uint32_t Felbontas::FuggosegHalmazbol(const Halmaz& bal, const Halmaz& jobb) {
  const std::uint32_t b = Halmazba(Nevei(bal));
  return FuggosegFelvesz(b, Halmazba(Nevei(jobb)));
}

Felbontas Felbontas::Listakbol(const std::vector<Halmaz>& semak,
                               const std::vector<Halmaz>& fuggosegek) {
  Felbontas f;
  for (const Halmaz& sema : semak) f.SemaHalmazbol(sema);
  for (std::size_t k = 0; k + 1 < fuggosegek.size(); k += 2) {
    f.FuggosegHalmazbol(fuggosegek[k], fuggosegek[k + 1]);
  }
  return f;
}
