// Szomszedsag: lists of values per key 0..k-1, all in one flat array (the
// compressed form of an adjacency list), with one builder for every index the
// engine keeps: name -> schemes, group -> right-side names, and so on.
#ifndef FDPRESERVE_ADJACENCY_H_
#define FDPRESERVE_ADJACENCY_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A read-only view of consecutive values.
template <typename T>
class Szelet {
 public:
  Szelet() = default;
  Szelet(const T* eleje, std::size_t db) : eleje_(eleje), db_(db) {}
  const T* begin() const { return eleje_; }
  const T* end() const { return eleje_ + db_; }
  std::size_t size() const { return db_; }
  bool empty() const { return db_ == 0; }
  const T& operator[](std::size_t i) const { return eleje_[i]; }

 private:
  const T* eleje_ = nullptr;
  std::size_t db_ = 0;
};

template <typename T>
class Szomszedsag {
 public:
  Szomszedsag() = default;

  // Builds the lists from pairs (key, value) that `bejar` enumerates: it is
  // called twice, with a function to call on each pair, and must give the same
  // pairs both times. The values of one key keep the order of enumeration.
  // Every key must be below `kulcsDb`.
  template <typename Bejar>
  static Szomszedsag Epit(std::size_t kulcsDb, Bejar bejar) {
    Szomszedsag sz;
    // Positions are 32-bit: four billion values are far beyond what fits in
    // memory beside the input they come from. The bounds array itself serves
    // as the fill cursors (each ends at the next key's start, and the array
    // is shifted back after), so building takes no second array per key.
    std::vector<std::uint32_t>& hely = sz.eleje_;
    hely.assign(kulcsDb + 1, 0);
    std::size_t osszes = 0;
    bejar([&hely, &osszes](std::size_t k, const T&) {
      ++osszes;
      if (osszes <= UINT32_MAX) ++hely[k + 1];
    });
    if (osszes > UINT32_MAX) throw std::bad_alloc();
    for (std::size_t k = 0; k < kulcsDb; ++k) hely[k + 1] += hely[k];
    sz.tagok_.resize(osszes);
    bejar([&sz, &hely](std::size_t k, const T& v) { sz.tagok_[hely[k]++] = v; });
    // hely[k] is now where key k ends, which is where k + 1 starts.
    for (std::size_t k = kulcsDb; k > 0; --k) hely[k] = hely[k - 1];
    hely[0] = 0;
    return sz;
  }

  // Adds a key after the last, with the values [eleje, vege). Views of the
  // lists taken before may no longer be valid.
  void Hozzafuz(const T* eleje, const T* vege) {
    if (eleje_.empty()) eleje_.push_back(0);
    if (tagok_.size() + static_cast<std::size_t>(vege - eleje) > UINT32_MAX) throw std::bad_alloc();
    tagok_.insert(tagok_.end(), eleje, vege);
    eleje_.push_back(static_cast<std::uint32_t>(tagok_.size()));
  }

  std::size_t Meret() const { return eleje_.empty() ? 0 : eleje_.size() - 1; }
  Szelet<T> operator[](std::size_t k) const {
    return Szelet<T>(tagok_.data() + eleje_[k], eleje_[k + 1] - eleje_[k]);
  }
  std::size_t Db(std::size_t k) const { return eleje_[k + 1] - eleje_[k]; }
  // The position of key k's first value in the flat array; values are then
  // numbered across all keys, which lets callers keep data per value.
  std::size_t Eleje(std::size_t k) const { return eleje_[k]; }
  // Where key k's bounds are kept, for a prefetch before Eleje or [k].
  const std::uint32_t* Hatar(std::size_t k) const { return eleje_.data() + k; }
  std::size_t Osszes() const { return tagok_.size(); }
  // The key whose list holds the value at flat position i; O(log keys).
  std::size_t Kulcsa(std::size_t i) const {
    return static_cast<std::size_t>(std::upper_bound(eleje_.begin(), eleje_.end(), i) -
                                    eleje_.begin()) -
           1;
  }
  const T& Tag(std::size_t i) const { return tagok_[i]; }

 private:
  std::vector<std::uint32_t> eleje_;  // key k's values are tagok_[eleje_[k] .. eleje_[k+1])
  std::vector<T> tagok_;
};

// Marks in `jelolt` every key that the keys of `sor` (marked already) reach
// along the lists, breadth first; `sor` ends holding all of them, in the order
// reached. O(keys reached + their values).
template <typename T>
void Bejar(const Szomszedsag<T>& el, std::vector<bool>& jelolt, std::vector<T>& sor) {
  for (std::size_t fej = 0; fej < sor.size(); ++fej) {
    for (const T v : el[static_cast<std::size_t>(sor[fej])]) {
      if (jelolt[static_cast<std::size_t>(v)]) continue;
      jelolt[static_cast<std::size_t>(v)] = true;
      sor.push_back(v);
    }
  }
}

// The strongly connected components of the graph on nodes 0..n-1 whose node
// v has the successors el(v, 0) .. el(v, fok(v) - 1): component numbers per
// node, numbered so that every edge leads to a component of the same or a
// smaller number (sinks first), in the order Tarjan's depth-first search
// (roots 0..n-1, edges in order) completes them. An explicit stack, so that a
// path of a million nodes needs no deep recursion; O(nodes + edges) time.
// Memory: one number per node (Pearce's form of the search: a node's visit
// number, lowered in place, stands for Tarjan's two, and a finished node's
// slot holds its component), plus the search's stacks.
template <typename Fok, typename El>
std::vector<std::uint32_t> Komponensek(std::size_t n, Fok fok, El el) {
  // szam[v]: 0 before v is reached; while v is on a stack, the lowest visit
  // number it is known to reach (all below `kovetkezo`); once its component
  // is done, that component counted down from n - 1, which is above every
  // number still in use, so a done node never lowers another.
  std::vector<std::uint32_t> szam(n, 0);
  struct Keret {
    std::uint32_t v;
    bool gyoker;    // nothing v reaches was visited before it
    std::size_t i;  // its next edge
  };
  std::vector<Keret> hivas;
  std::vector<std::uint32_t> verem;  // nodes done searching whose component is not
  std::uint32_t kovetkezo = 1;
  auto felso = static_cast<std::uint32_t>(n - 1);
  auto belep = [&](std::uint32_t v) {
    szam[v] = kovetkezo++;
    hivas.push_back(Keret{v, true, 0});
  };
  for (std::size_t gyoker = 0; gyoker < n; ++gyoker) {
    if (szam[gyoker] != 0) continue;
    belep(static_cast<std::uint32_t>(gyoker));
    while (!hivas.empty()) {
      Keret& k = hivas.back();
      const std::uint32_t v = k.v;
      if (k.i < fok(v)) {
        const auto w = static_cast<std::uint32_t>(el(v, k.i++));
        if (szam[w] == 0) {
          belep(w);  // k is not used past here: the push may move it
        } else if (szam[w] < szam[v]) {
          szam[v] = szam[w];
          k.gyoker = false;
        }
        continue;
      }
      const bool gyokere = k.gyoker;
      hivas.pop_back();
      if (gyokere) {
        // v and the nodes above it on `verem` are one component.
        --kovetkezo;
        while (!verem.empty() && szam[v] <= szam[verem.back()]) {
          szam[verem.back()] = felso;
          verem.pop_back();
          --kovetkezo;
        }
        szam[v] = felso--;
      } else {
        verem.push_back(v);
      }
      if (!hivas.empty() && szam[v] < szam[hivas.back().v]) {
        szam[hivas.back().v] = szam[v];
        hivas.back().gyoker = false;
      }
    }
  }
  // Counted down from n - 1 in the order completed; the first completed is 0.
  for (std::uint32_t& x : szam) x = static_cast<std::uint32_t>(n - 1) - x;
  return szam;
}

#endif  // FDPRESERVE_ADJACENCY_H_
