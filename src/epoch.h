// Jelolo: a set of small integers (0..n-1) that is emptied in O(1).
//
// Every index carries the epoch in which it was last marked; emptying the set
// starts a new epoch, so the marks of the old one stop counting without being
// touched. Only when the epochs run out (after `utolsoKor`, four billion by
// default) are all marks cleared and the count starts again. The engine's closures, queues and
// scratch sets are all of this kind: each use costs what it touches, never n.
#ifndef FDPRESERVE_EPOCH_H_
#define FDPRESERVE_EPOCH_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class Jelolo {
 public:
  // An empty set over 0..n-1. Epochs run 1..utolsoKor; tests make it small so
  // that the clearing happens within a few emptyings.
  explicit Jelolo(std::size_t n = 0, std::uint32_t utolsoKor = UINT32_MAX)
      : kor_(n, 0), utolso_(utolsoKor < 2 ? 2 : utolsoKor) {}

  // Makes room for indices up to n-1; the marks already set stay.
  void Meretez(std::size_t n) { kor_.resize(n, 0); }
  std::size_t Meret() const { return kor_.size(); }

  // Empties the set.
  void Urit() {
    if (most_ == utolso_) {
      std::fill(kor_.begin(), kor_.end(), 0);
      most_ = 0;
    }
    ++most_;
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
  std::uint32_t utolso_;            // the last epoch before the marks are cleared
  std::uint32_t most_ = 1;          // the current epoch; never 0
};

#endif  // FDPRESERVE_EPOCH_H_
