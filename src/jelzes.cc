#include "jelzes.h"

#include <atomic>

#ifndef _WIN32
#include <pthread.h>
#include <unistd.h>
#endif

#ifndef _WIN32

namespace {

// What the handler reads; lock-free atomics, which a handler may read.
std::atomic<int> kimenet{-1};         // its own descriptor on the output, or -1
std::atomic<std::uint64_t> hossz{0};  // the length to cut the output back to
std::atomic<bool> kesz{false};        // the run is complete

constexpr int kMegszakitok[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t MegszakitoHalmaz() {
  sigset_t halmaz;
  sigemptyset(&halmaz);
  for (const int jel : kMegszakitok) sigaddset(&halmaz, jel);
  return halmaz;
}

}  // namespace

// C linkage, as the system calls it; static, as nothing else does.
extern "C" {
static void Megszakitva(int /*jel*/) {
  if (kesz.load()) _exit(0);
  const int fd = kimenet.load();
  if (fd >= 0) {
    // A pipe or a device cannot be cut: status 1 is then the only sign.
    const int vagva = ftruncate(fd, static_cast<off_t>(hossz.load()));
    static_cast<void>(vagva);
  }
  _exit(1);
}
}

void IrasiJelzesekKi() {
  std::signal(SIGPIPE, SIG_IGN);
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void MegszakitasKezelese() {
  if constexpr (!std::atomic<std::uint64_t>::is_always_lock_free) return;
  kesz.store(false);
  hossz.store(0);
  struct sigaction uj {};
  uj.sa_handler = Megszakitva;
  uj.sa_mask = MegszakitoHalmaz();  // one interruption at a time
  uj.sa_flags = 0;
  for (const int jel : kMegszakitok) {
    struct sigaction regi {};
    if (sigaction(jel, nullptr, &regi) != 0 || regi.sa_handler == SIG_IGN) continue;
    sigaction(jel, &uj, nullptr);
  }
}

void MegszakitasKimenete(int fd) {
  MegszakitasElenged();
  hossz.store(0);
  kimenet.store(dup(fd));
}

// Once a line: a release store, a plain one where a sequentially consistent
// store would fence the processor at every line. The handler runs on the
// thread that writes the output (the others block the interruptions), which
// sees its own store; another thread would see it as soon as the hardware
// makes it visible, which is all a cut needs.
void MegszakitasHossza(std::uint64_t h) { hossz.store(h, std::memory_order_release); }

void MegszakitasKesz() { kesz.store(true); }

void MegszakitasElenged() {
  const int fd = kimenet.exchange(-1);
  if (fd >= 0) close(fd);
}

Jelzesmentes::Jelzesmentes() {
  const sigset_t halmaz = MegszakitoHalmaz();
  pthread_sigmask(SIG_BLOCK, &halmaz, &regi_);
}

Jelzesmentes::~Jelzesmentes() { pthread_sigmask(SIG_SETMASK, &regi_, nullptr); }

#else  // _WIN32

void IrasiJelzesekKi() {}
void MegszakitasKezelese() {}
void MegszakitasKimenete(int /*fd*/) {}
void MegszakitasHossza(std::uint64_t /*h*/) {}
void MegszakitasKesz() {}
void MegszakitasElenged() {}
Jelzesmentes::Jelzesmentes() = default;
Jelzesmentes::~Jelzesmentes() = default;

#endif
