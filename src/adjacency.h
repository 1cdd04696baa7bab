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
// smaller number (sinks first). Tarjan's algorithm, with an explicit stack so
// that a path of a million nodes needs no deep recursion; O(nodes + edges).
template <typename Fok, typename El>
std::vector<std::uint32_t> Komponensek(std::size_t n, Fok fok, El el) {
  constexpr std::uint32_t kNincs = ~std::uint32_t{0};
  std::vector<std::uint32_t> sorszam(n, kNincs);
  std::vector<std::uint32_t> mely(n, 0);
  std::vector<std::uint32_t> komponens(n, kNincs);
  std::vector<std::uint32_t> verem;
  std::vector<std::pair<std::uint32_t, std::size_t>> hivas;  // node, its next edge
  std::uint32_t kovetkezo = 0;
  std::uint32_t komponensDb = 0;
  for (std::size_t gyoker = 0; gyoker < n; ++gyoker) {
    if (sorszam[gyoker] != kNincs) continue;
    auto belep = [&](std::uint32_t v) {
      sorszam[v] = mely[v] = kovetkezo++;
      verem.push_back(v);
      hivas.emplace_back(v, 0);
    };
    belep(static_cast<std::uint32_t>(gyoker));
    while (!hivas.empty()) {
      const std::uint32_t v = hivas.back().first;
      std::size_t& i = hivas.back().second;
      if (i < fok(v)) {
        const auto w = static_cast<std::uint32_t>(el(v, i++));
        if (sorszam[w] == kNincs) {
          belep(w);
        } else if (komponens[w] == kNincs) {
          mely[v] = std::min(mely[v], sorszam[w]);  // w is still on the stack
        }
        continue;
      }
      hivas.pop_back();
      if (!hivas.empty()) {
        const std::uint32_t szulo = hivas.back().first;
        mely[szulo] = std::min(mely[szulo], mely[v]);
      }
      if (mely[v] != sorszam[v]) continue;
      for (;;) {
        const std::uint32_t w = verem.back();
        verem.pop_back();
        komponens[w] = komponensDb;
        if (w == v) break;
      }
      ++komponensDb;
    }
  }
  return komponens;
}

#endif  // FDPRESERVE_ADJACENCY_H_
