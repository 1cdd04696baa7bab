// Jelolo: a set of small integers (0..n-1) that is emptied in O(1).
//
// Every index carries the epoch in which it was last marked; emptying the set
// starts a new epoch, so the marks of the old one stop counting without being
// touched. Only when the 32-bit epoch wraps round are all marks cleared, once
// in four billion emptyings. The engine's closures, queues and scratch sets
// are all of this kind: each use costs what it touches, never n.
#ifndef FDPRESERVE_EPOCH_H_
#define FDPRESERVE_EPOCH_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class Jelolo {
 public:
  // An empty set over 0..n-1. `kezdoKor` is the first epoch; tests start just
  // below the wrap so that it happens within a few emptyings.
  explicit Jelolo(std::size_t n = 0, std::uint32_t kezdoKor = 1)
      : kor_(n, 0), most_(kezdoKor == 0 ? 1 : kezdoKor) {}

  // Makes room for indices up to n-1; the marks already set stay.
  void Meretez(std::size_t n) { kor_.resize(n, 0); }
  std::size_t Meret() const { return kor_.size(); }

  // Empties the set.
  void Urit() {
    if (++most_ == 0) {
      std::fill(kor_.begin(), kor_.end(), 0);
      most_ = 1;
    }
  }
  // Marks i; true when it was not marked.
  bool Betesz(std::size_t i) {
    if (kor_[i] == most_) return false;
    kor_[i] = most_;
    return true;
  }
  bool Benne(std::size_t i) const { return kor_[i] == most_; }
  void Kivesz(std::size_t i) { kor_[i] = 0; }

 private:
  std::vector<std::uint32_t> kor_;  // per index: the epoch of its last mark
  std::uint32_t most_;              // the current epoch; never 0
};

#endif  // FDPRESERVE_EPOCH_H_
