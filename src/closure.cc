#include "closure.h"

#include <algorithm>
#include <new>

// The room a list of db groups gets: half as many again, rounded up, so that
// a list of one group has room for a second before it moves.
static std::size_t Hely(std::size_t db) { return db + (db + 1) / 2; }

void Varolistak::Kiosztas(std::size_t nevDb, const std::vector<std::uint32_t>& db) {
  eleje_.assign(nevDb, 0);
  db_.assign(nevDb, 0);
  kap_.assign(nevDb, 0);
  std::size_t osszes = 0;
  for (std::size_t a = 0; a < nevDb; ++a) {
    eleje_[a] = static_cast<std::uint32_t>(osszes);
    // Room to grow by half, so that the appends after a rebuild do not move
    // every list at once.
    kap_[a] = static_cast<std::uint32_t>(Hely(db[a]));
    osszes += kap_[a];
    if (osszes > UINT32_MAX) throw std::bad_alloc();
  }
  pool_.assign(osszes, Varo{0, -1});
}

void Varolistak::Koltoztet(std::size_t a) {
  const std::size_t kap = std::max<std::size_t>(4, 2 * std::size_t{kap_[a]});
  const std::size_t uj = pool_.size();
  if (uj + kap > UINT32_MAX) throw std::bad_alloc();
  pool_.resize(uj + kap);
  std::copy(pool_.data() + eleje_[a], pool_.data() + eleje_[a] + db_[a], pool_.data() + uj);
  eleje_[a] = static_cast<std::uint32_t>(uj);
  kap_[a] = static_cast<std::uint32_t>(kap);
}

void Varolistak::Tomorit() {
  std::size_t osszes = 0;
  for (std::size_t a = 0; a < eleje_.size(); ++a) {
    const std::size_t kap = Hely(db_[a]);
    osszes += std::max<std::size_t>(kap, kap_[a] / 2);
  }
  if (osszes > UINT32_MAX) throw std::bad_alloc();
  std::vector<Varo> uj(osszes);
  osszes = 0;
  for (std::size_t a = 0; a < eleje_.size(); ++a) {
    const std::size_t kap = Hely(db_[a]);
    std::copy(pool_.data() + eleje_[a], pool_.data() + eleje_[a] + db_[a], uj.data() + osszes);
    eleje_[a] = static_cast<std::uint32_t>(osszes);
    kap_[a] = static_cast<std::uint32_t>(std::max<std::size_t>(kap, kap_[a] / 2));
    osszes += kap_[a];
  }
  pool_.swap(uj);
}

bool Meddo(const Szabalyok& sz, std::size_t g) {
  const Szelet<std::int32_t> bal = sz.bal[g];
  for (std::int32_t b : sz.jobb[g]) {
    if (!std::binary_search(bal.begin(), bal.end(), b)) return false;
  }
  return true;
}

Lezaro::Lezaro(const Szabalyok& szabalyok, std::uint32_t utolsoKor, std::size_t tartalek)
    : sz_(szabalyok),
      vart_(szabalyok.bal.Meret(), -1),
      figyelt_(szabalyok.bal.Meret(), 0),
      tartalek_(tartalek),
      tag_(szabalyok.nevDb, utolsoKor) {
  // Each group first waits on the name of its left side that the fewest left
  // sides hold: a name on many left sides would wake many groups at once.
  std::vector<std::uint32_t> gyakorisag(sz_.nevDb, 0);
  for (std::size_t i = 0; i < sz_.bal.Osszes(); ++i) {
    ++gyakorisag[static_cast<std::size_t>(sz_.bal.Tag(i))];
  }
  meddo_.assign(sz_.bal.Meret(), false);
  for (std::uint32_t g = 0; g < sz_.bal.Meret(); ++g) {
    const Szelet<std::int32_t> bal = sz_.bal[g];
    if (bal.empty()) {
      uresek_.push_back(g);
      continue;
    }
    meddo_[g] = Meddo(sz_, g);
    std::size_t legjobb = 0;
    for (std::size_t j = 1; j < bal.size(); ++j) {
      if (gyakorisag[static_cast<std::size_t>(bal[j])] <
          gyakorisag[static_cast<std::size_t>(bal[legjobb])]) {
        legjobb = j;
      }
    }
    figyelt_[g] = static_cast<std::uint32_t>(legjobb);
    vart_[g] = bal[legjobb];
  }
  Ujrarak();
}

void Lezaro::Ujrarak() {
  std::vector<std::uint32_t> db(sz_.nevDb, 0);
  for (std::uint32_t g = 0; g < figyelt_.size(); ++g) {
    const Szelet<std::int32_t> bal = sz_.bal[g];
    if (!bal.empty() && !meddo_[g]) ++db[static_cast<std::size_t>(vart_[g])];
  }
  varok_.Kiosztas(sz_.nevDb, db);
  for (std::uint32_t g = 0; g < figyelt_.size(); ++g) {
    const Szelet<std::int32_t> bal = sz_.bal[g];
    if (!bal.empty() && !meddo_[g]) {
      // Beside it, the name where its last look stopped, or the one after.
      std::int32_t masik = bal[figyelt_[g]];
      if (masik == vart_[g]) masik = bal[(figyelt_[g] + 1) % bal.size()];
      varok_.Hozzafuz(static_cast<std::size_t>(vart_[g]), Bejegyzes(g, masik));
    }
  }
  rakott_ = varok_.Pool();
  hatrahagyott_ = 0;
}

void Lezaro::UjCsoport() {
  const auto g = static_cast<std::uint32_t>(figyelt_.size());
  figyelt_.push_back(0);
  vart_.push_back(-1);
  const Szelet<std::int32_t> bal = sz_.bal[g];
  meddo_.push_back(!bal.empty() && Meddo(sz_, g));
  if (fa_ && !bal.empty() && !meddo_[g]) fa_->Betesz(sz_.bal, g);
  if (bal.empty() || meddo_[g]) {
    if (bal.empty()) uresek_.push_back(g);
    if (alap_ != nullptr) hataros_.push_back(false);
    return;
  }
  // Wait outside the base when the left side reaches out of it.
  std::size_t j = 0;
  bool benn = false, kinn = false;
  if (alap_ != nullptr) {
    for (std::size_t i = 0; i < bal.size(); ++i) {
      if ((*alap_)[static_cast<std::size_t>(bal[i])]) {
        benn = true;
      } else {
        kinn = true;
        j = i;
      }
    }
    hataros_.push_back(benn && kinn);
  }
  figyelt_[g] = static_cast<std::uint32_t>(j);
  vart_[g] = bal[j];
  varok_.Hozzafuz(static_cast<std::size_t>(bal[j]), Bejegyzes(g, bal[(j + 1) % bal.size()]));
}

Varolistak::Varo Lezaro::Bejegyzes(std::uint32_t g, std::int32_t masik) const {
  // A group reaching into the base has none: the base moves its watch from
  // outside (Athelyez), and its entries must then be found by their group.
  const bool nincs = masik == vart_[g] || (alap_ != nullptr && hataros_[g]);
  return Varolistak::Varo{g, nincs ? -1 : masik};
}

void Lezaro::Var(std::uint32_t g, std::size_t j, std::int32_t masik) {
  figyelt_[g] = static_cast<std::uint32_t>(j);
  vart_[g] = sz_.bal[g][j];
  const auto a = static_cast<std::size_t>(vart_[g]);
  varok_.Hozzafuz(a, Bejegyzes(g, masik));
  if (alap_ != nullptr && hataros_[g] && (*alap_)[a]) {
    if (alapraVar_.size() > 2 * hataros_.size() + 16) {
      // Drop the groups that moved away since, so the list stays bounded.
      std::vector<std::uint32_t> maradt;
      std::vector<bool> volt(hataros_.size(), false);
      for (std::uint32_t h : alapraVar_) {
        const auto ha = static_cast<std::size_t>(vart_[h]);
        if ((*alap_)[ha] && !volt[h]) {
          volt[h] = true;
          maradt.push_back(h);
        }
      }
      alapraVar_.swap(maradt);
    }
    alapraVar_.push_back(g);
  }
}

void Lezaro::Alap(const std::vector<bool>* tagja, const std::vector<bool>* kivaltja) {
  // The tree knows no base: back to the watches, which it never moved.
  faKell_ = false;
  fa_.reset();
  faSor_.clear();
  alap_ = tagja;
  kivalto_ = kivaltja;
  hataros_.assign(sz_.bal.Meret(), false);
  alapraVar_.clear();
  for (std::uint32_t g = 0; g < sz_.bal.Meret(); ++g) {
    bool benn = false, kinn = false;
    for (std::int32_t a : sz_.bal[g]) {
      if ((*alap_)[static_cast<std::size_t>(a)]) {
        benn = true;
      } else {
        kinn = true;
      }
    }
    hataros_[g] = benn && kinn && !meddo_[g];
    if (hataros_[g] && (*alap_)[static_cast<std::size_t>(vart_[g])]) {
      alapraVar_.push_back(g);
    }
  }
  // The groups reaching into the base lose their blocking names. A list
  // looked over midway is looked over again from its start.
  if (folyo_ >= 0) {
    const auto a = static_cast<std::int32_t>(folyo_);
    Zar();
    if (folyoFelrol_) {
      atengedett_.push_back(a);
    } else {
      --fej_;
    }
  }
  Ujrarak();
}

void Lezaro::Athelyez() {
  athelyezni_ = false;
  for (std::uint32_t g : alapraVar_) {
    const Szelet<std::int32_t> bal = sz_.bal[g];
    if (!(*alap_)[static_cast<std::size_t>(vart_[g])]) continue;  // moved away since
    // Wait on a name outside the base: one that is missing, or else (the
    // group fires now) any, so that later closures still wake the group.
    std::size_t hianyzo = bal.size();
    std::size_t kinn = bal.size();
    for (std::size_t j = 0; j < bal.size(); ++j) {
      if ((*alap_)[static_cast<std::size_t>(bal[j])]) continue;
      kinn = j;
      if (!Benne(bal[j])) {
        hianyzo = j;
        break;
      }
    }
    ++hatrahagyott_;  // its entry in the base name's list stays behind
    if (hianyzo < bal.size()) {
      Var(g, hianyzo, -1);
    } else {
      Var(g, kinn, -1);
      fuggo_.push_back(g);
    }
  }
  alapraVar_.clear();
}

bool Lezaro::Jelol(std::int32_t a) {
  if (!tag_.Betesz(static_cast<std::size_t>(a))) return false;
  sor_.push_back(a);
  if (kivalto_ != nullptr && !alapBent_ && (*kivalto_)[static_cast<std::size_t>(a)]) {
    alapBent_ = true;
    athelyezni_ = true;
  }
  return true;
}

void Lezaro::Vag(std::uint32_t also, std::uint32_t felso) {
  const bool lazabb = also < also_ || felso > felso_;
  also_ = also;
  felso_ = felso;
  if (!lazabb) return;
  std::size_t marad = 0;
  for (std::int32_t a : felre_) {
    if (Atengedi(a)) {
      atengedett_.push_back(a);
    } else {
      felre_[marad++] = a;
    }
  }
  felre_.resize(marad);
}

bool Lezaro::Kovetkezo() {
  if (!atengedett_.empty()) {
    folyo_ = atengedett_.back();
    atengedett_.pop_back();
    folyoFelrol_ = true;
    return true;
  }
  while (fej_ < sor_.size()) {
    const std::int32_t a = sor_[fej_++];
    if (!Atengedi(a)) {
      felre_.push_back(a);
      continue;
    }
    folyo_ = a;
    folyoFelrol_ = false;
    return true;
  }
  return false;
}

void Lezaro::Zar() {
  if (folyo_ < 0) return;
  const auto a = static_cast<std::size_t>(folyo_);
  Varolistak::Varo* lista = varok_.Eleje(a);
  const std::uint32_t db = varok_.Db(a);
  std::copy(lista + olvas_, lista + db, lista + ir_);
  varok_.Rovidit(a, ir_ + (db - olvas_));
  folyo_ = -1;
}

void Lezaro::Kezd() {
  Zar();
  if (faKell_ && !fa_ && alap_ == nullptr) FaEpit();
  if (fa_ && fa_->LegtobbGyerek() > kFaGyerek) {
    faKell_ = false;
    fa_.reset();
  }
  if (fa_) {
    // New nodes lie apart from their siblings until the tree is numbered
    // again, here where no closure holds a node's number.
    if (fa_->Meret() > 2 * rendezett_ + 1024) {
      fa_->Rendez();
      rendezett_ = fa_->Meret();
    }
    faSor_.clear();
    faVarok_.clear();
    for (std::int32_t a : faErintett_) faFej_[static_cast<std::size_t>(a)] = 0;
    faErintett_.clear();
  }
  tag_.Urit();
  sor_.clear();
  fej_ = 0;
  felre_.clear();
  atengedett_.clear();
  also_ = 0;
  felso_ = UINT32_MAX;
  tuzelt_ = -1;
  fuggo_.assign(uresek_.rbegin(), uresek_.rend());  // fired first, in order
  alapBent_ = false;
  athelyezni_ = false;
}

bool Lezaro::Tesz(std::int32_t a) { return !Benne(a) && Jelol(a); }

void Lezaro::FaEpit() {
  // A name that starts left sides with too many second names would be a
  // node with too many children (Kezd goes back to the watches): found
  // first from the pairs of first names alone, before the tree is built.
  std::vector<std::uint64_t> parok;
  for (std::uint32_t g = 0; g < sz_.bal.Meret(); ++g) {
    const Szelet<std::int32_t> bal = sz_.bal[g];
    if (bal.size() < 2 || meddo_[g]) continue;
    parok.push_back(std::uint64_t{static_cast<std::uint32_t>(bal[0])} << 32 |
                    static_cast<std::uint32_t>(bal[1]));
  }
  std::sort(parok.begin(), parok.end());
  parok.erase(std::unique(parok.begin(), parok.end()), parok.end());
  for (std::size_t i = 0, j = 0; i < parok.size(); i = j) {
    while (j < parok.size() && parok[j] >> 32 == parok[i] >> 32) ++j;
    if (j - i > kFaGyerek) {
      faKell_ = false;
      return;
    }
  }
  std::vector<std::uint64_t>().swap(parok);
  fa_ = std::make_unique<Elotagfa>(sz_.nevDb);
  // In the order of the left sides, each group finds its path at the head
  // of each list of children.
  std::vector<std::uint32_t> sorban;
  for (std::uint32_t g = 0; g < sz_.bal.Meret(); ++g) {
    if (sz_.bal.Db(g) > 0 && !meddo_[g]) sorban.push_back(g);
  }
  std::sort(sorban.begin(), sorban.end(), [this](std::uint32_t g, std::uint32_t h) {
    const Szelet<std::int32_t> a = sz_.bal[g], b = sz_.bal[h];
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
  });
  for (std::uint32_t g : sorban) fa_->Betesz(sz_.bal, g, true);
  fa_->Rendez();
  rendezett_ = fa_->Meret();
  faFej_.assign(sz_.nevDb, 0);
  faErintett_.clear();
  faVarok_.clear();
  faSor_.clear();
}

void Lezaro::Varakoztat(std::int32_t a, FaMunka m) {
  std::uint32_t& fej = faFej_[static_cast<std::size_t>(a)];
  if (fej == 0) faErintett_.push_back(a);
  faVarok_.push_back(FaVaro{m, fej});
  fej = static_cast<std::uint32_t>(faVarok_.size());
}

void Lezaro::FaEbreszt(std::int32_t a) {
  const std::uint32_t c = fa_->Gyoker(a);
  if (c != Elotagfa::kNincs) faSor_.push_back(FaMunka{c, kNincs});
  std::uint32_t& fej = faFej_[static_cast<std::size_t>(a)];
  for (std::uint32_t i = fej; i != 0; i = faVarok_[i - 1].elozo) {
    FaMunka m = faVarok_[i - 1].m;
    if (m.hol != kNincs) {
      ++m.hol;  // a group's missing name: here now
      Elohoz(sz_.bal.Hatar(m.id));
    }
    faSor_.push_back(m);
  }
  fej = 0;  // a arrives once: nothing waits on it from now on
}

void Lezaro::Folytat(std::uint32_t g, std::size_t j) {
  const Szelet<std::int32_t> bal = sz_.bal[g];
  while (j < bal.size() && Benne(bal[j])) ++j;
  if (j == bal.size()) {
    fuggo_.push_back(g);
  } else {
    Varakoztat(bal[j], FaMunka{g, static_cast<std::uint32_t>(j)});
  }
}

void Lezaro::FaLep(FaMunka m) {
  ++ebresztes_;
  if (m.hol != kNincs) {
    Folytat(m.id, m.hol);
    return;
  }
  const Elotagfa& fa = *fa_;
  const Elotagfa::Csucs& c = fa[m.id];
  for (std::uint32_t d = c.elsoGyerek; d != Elotagfa::kNincs; d = fa[d].testver) {
    if (Benne(fa[d].nev)) {
      if (fa[d].farok != Elotagfa::kNincs) Elohoz(sz_.bal.Hatar(fa[d].farok));
      faSor_.push_back(FaMunka{d, kNincs});
    } else {
      Varakoztat(fa[d].nev, FaMunka{d, kNincs});
    }
  }
  for (std::uint32_t g = c.csoportok; g != Elotagfa::kNincs; g = fa.KovetkezoCsoport(g)) {
    fuggo_.push_back(g);
  }
  if (c.farok != Elotagfa::kNincs) Folytat(c.farok, std::size_t{c.melyseg} + 1);
}
