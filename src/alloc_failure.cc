#include "alloc_failure.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> keret{-1};  // allocations left before they fail; negative: no limit
std::atomic<long> elok{0};    // blocks handed out and not yet released

void* Foglal(std::size_t meret) {
  if (keret.load() >= 0 && keret.fetch_sub(1) <= 0) {
    keret.store(0);
    throw std::bad_alloc();
  }
  void* p = std::malloc(meret == 0 ? 1 : meret);
  if (p == nullptr) throw std::bad_alloc();
  ++elok;
  return p;
}

void* FoglalCsendben(std::size_t meret) noexcept {
  try {
    return Foglal(meret);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Felszabadit(void* p) noexcept {
  if (p == nullptr) return;
  --elok;
  std::free(p);
}

}  // namespace

Hiany::Hiany(long k) { keret.store(k); }

Hiany::~Hiany() { keret.store(-1); }

long ElokBlokkok() { return elok.load(); }

// The replacements. Every form allocates through Foglal and releases through
// Felszabadit, so a block never meets a deallocator of another family (which
// AddressSanitizer would report).
void* operator new(std::size_t meret) { return Foglal(meret); }
void* operator new[](std::size_t meret) { return Foglal(meret); }
void* operator new(std::size_t meret, const std::nothrow_t& /*unused*/) noexcept {
  return FoglalCsendben(meret);
}
void* operator new[](std::size_t meret, const std::nothrow_t& /*unused*/) noexcept {
  return FoglalCsendben(meret);
}
void operator delete(void* p) noexcept { Felszabadit(p); }
void operator delete[](void* p) noexcept { Felszabadit(p); }
void operator delete(void* p, std::size_t /*meret*/) noexcept { Felszabadit(p); }
void operator delete[](void* p, std::size_t /*meret*/) noexcept { Felszabadit(p); }
void operator delete(void* p, const std::nothrow_t& /*unused*/) noexcept { Felszabadit(p); }
void operator delete[](void* p, const std::nothrow_t& /*unused*/) noexcept { Felszabadit(p); }
