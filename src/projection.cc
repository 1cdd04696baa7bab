#include "projection.h"

#include <algorithm>

Vetito::Vetito(const Felbontas& felbontas, const Szabalyok& szabalyok, const Sematerkep& terkep,
               const MotorBeallitas& beallitas)
    : f_(felbontas),
      sz_(szabalyok),
      terkep_(terkep),
      beallitas_(beallitas),
      teljes_(szabalyok, beallitas.utolsoKor, beallitas.varolistaTartalek),
      kulcsok_(VeletlenKulcs()) {}

bool Vetito::SemabanVan(std::uint32_t s, std::int32_t a) const {
  const Szelet<std::int32_t> sema = f_.Sema(s);
  return std::binary_search(sema.begin(), sema.end(), a);
}

Szelet<std::int32_t> Vetito::Vetit(std::uint32_t s, const std::vector<std::int32_t>& t,
                                   bool teljesen) {
  if (tar_.size() + kulcsok_.Tarolt() > beallitas_.vetuletTar || tar_.size() >= kKesz) {
    kulcsok_.Urit();
    tar_.clear();
    helyek_.clear();
  }
  kulcs_.assign(1, static_cast<std::int32_t>(s));
  kulcs_.insert(kulcs_.end(), t.begin(), t.end());
  bool uj = false;
  const std::uint32_t k = kulcsok_.Felvesz(kulcs_.data(), kulcs_.size(), &uj);
  if (!uj && ((helyek_[k].db & kKesz) != 0 || !teljesen)) {
    hianyos_ = (helyek_[k].db & kKesz) == 0;
    return Szelet<std::int32_t>(tar_.data() + helyek_[k].eleje, helyek_[k].db & ~kKesz);
  }
  // The closure is found once a name of s that some question asks is
  // reached for every such name outside t: nothing else of s can be derived.
  std::size_t cel = terkep_.semaJobbDb[s];
  for (std::int32_t a : t) cel -= terkep_.jobbon[static_cast<std::size_t>(a)];
  const Szelet<std::int32_t> sema = f_.Sema(s);
  // The names of s in the closure so far, t left out, and how many of them
  // some question asks (the start set and the base may hold others).
  std::size_t talaltKerdezett = 0;
  auto vesz = [&](std::int32_t a) {
    talalt_.push_back(a);
    talaltKerdezett += terkep_.jobbon[static_cast<std::size_t>(a)];
  };
  auto gyujt = [&] {
    talalt_.clear();
    talaltKerdezett = 0;
    if (teljes_.AlapBent() || sema.size() <= teljes_.Tagok().size()) {
      for (std::int32_t a : sema) {
        if (teljes_.Benne(a) && !std::binary_search(t.begin(), t.end(), a)) vesz(a);
      }
    } else {
      for (std::int32_t a : teljes_.Tagok()) {
        if (SemabanVan(s, a) && !std::binary_search(t.begin(), t.end(), a)) vesz(a);
      }
    }
  };
  talalt_.clear();
  if (kezdo_ && *kezdo_ == t) {
    gyujt();  // resume the closure of the same start set, which an earlier scheme began
  } else {
    teljes_.Kezd();
    for (std::int32_t a : t) teljes_.Tesz(a);
    kezdo_ = t;
    if (teljes_.AlapBent()) gyujt();
  }
  // Most projections find what they give within a few steps of t; the
  // closure past that (to the end, whenever s holds a name that t does not
  // give) is paid only when a test needs it.
  bool kesz = true;
  if (talaltKerdezett < cel) {
    if (rang_ != nullptr) {
      // Only the names that may lead to a name sought need follow: the cut
      // at the lowest rank among them.
      std::uint32_t also = UINT32_MAX, felso = 0;
      for (std::int32_t a : sema) {
        const auto ai = static_cast<std::size_t>(a);
        if (!terkep_.jobbon[ai] || teljes_.Benne(a)) continue;
        also = std::min(also, (*rang_)[ai]);
        felso = std::max(felso, (*rang_)[ai]);
      }
      teljes_.Vag(also, felso);
    }
    bool alapBent = teljes_.AlapBent();
    const std::size_t lepesek = teljesen ? 0 : beallitas_.vetitesLepes;
    std::size_t lepes = 0;
    const bool megallt =
        teljes_.Fut([](std::size_t) { return true; },
                    [&](std::int32_t b, std::size_t) {
                      if (!alapBent && teljes_.AlapBent()) {
                        alapBent = true;  // the base came in: its names of s too
                        gyujt();
                      } else if (SemabanVan(s, b)) {
                        vesz(b);
                      }
                      return talaltKerdezett >= cel || (lepesek > 0 && ++lepes >= lepesek);
                    });
    kesz = !megallt || talaltKerdezett >= cel;
  }
  std::sort(talalt_.begin(), talalt_.end());
  // At most the names of s, and the cache is emptied before tar_ reaches kKesz.
  const Hely hely{static_cast<std::uint32_t>(tar_.size()),
                  static_cast<std::uint32_t>(talalt_.size()) | (kesz ? kKesz : 0)};
  tar_.insert(tar_.end(), talalt_.begin(), talalt_.end());
  if (uj) {
    helyek_.push_back(hely);
  } else {
    helyek_[k] = hely;
  }
  hianyos_ = !kesz;
  return Szelet<std::int32_t>(tar_.data() + hely.eleje, talalt_.size());
}

void Vetito::Rangsor(const std::vector<std::uint32_t>* rang,
                     const std::vector<std::uint32_t>* alja) {
  rang_ = rang;
  teljes_.Rangsor(rang, alja);
}

void Vetito::Alapoz(Szelet<std::int32_t> nevek) {
  const std::size_t n = sz_.nevDb;
  teljes_.Kezd();
  for (std::int32_t a : nevek) teljes_.Tesz(a);
  teljes_.Fut([](std::size_t) { return true; }, [](std::int32_t, std::size_t) { return false; });
  kezdo_.reset();
  alapNev_.assign(n, false);
  for (std::int32_t a : teljes_.Tagok()) alapNev_[static_cast<std::size_t>(a)] = true;
  alapNevKivalto_.assign(n, false);
  std::vector<std::int32_t> sor(nevek.begin(), nevek.end());
  {
    // Freed before the closure that follows (the Z of the class, engine.h),
    // which makes this run's peak on inputs of one large class.
    const auto nevVissza = Szomszedsag<std::int32_t>::Epit(n, [&](auto tesz) {
      for (std::uint32_t g = 0; g < sz_.bal.Meret(); ++g) {
        if (sz_.bal.Db(g) != 1) continue;
        for (std::int32_t b : sz_.jobb[g]) tesz(static_cast<std::size_t>(b), sz_.bal[g][0]);
      }
    });
    for (std::int32_t a : sor) alapNevKivalto_[static_cast<std::size_t>(a)] = true;
    Bejar(nevVissza, alapNevKivalto_, sor);
  }
  std::vector<std::int32_t>().swap(sor);
  teljes_.Alap(&alapNev_, &alapNevKivalto_);
}
