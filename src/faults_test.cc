// Read failures injected below the tool, at the level of the file descriptor:
// a read that fails after lines were already echoed must end the run with
// status 1, keep every line echoed so far and write no verdict. These need
// POSIX descriptors, pipes and signals; the black-box faults cover the rest.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "linefile.h"
#include "run.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;

class FaultsTest : public ::testing::Test {
 protected:
  IdeiglenesMappa mappa_{
      "fdpreserve_faults_" +
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
      std::to_string(getpid())};
};

// The descriptor this process holds open on `ut`, or -1.
int Leiro(const fs::path& ut) {
  struct stat cel;
  if (stat(ut.c_str(), &cel) != 0) return -1;
  for (int fd = 0; fd < 1024; ++fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_dev == cel.st_dev && st.st_ino == cel.st_ino) return fd;
  }
  return -1;
}

// The input's descriptor is replaced under it by one open for writing only, so
// the next block it reads fails (EBADF) in the middle of the file.
TEST_F(FaultsTest, InputReadFailsMidway) {
  const fs::path ut = mappa_.Ut() / "in";
  std::string tartalom;
  for (int i = 0; i < 200000; ++i) tartalom += "L" + std::to_string(i) + "\n";  // ~1.3 MB
  std::ofstream(ut, std::ios::binary) << tartalom;

  Input be(ut.string());
  std::string sor;
  Status st = Ok;
  be.Read(sor, st);
  ASSERT_EQ(sor, "L0");
  const int fd = Leiro(ut);
  ASSERT_GE(fd, 0);
  const int csak_iras = open("/dev/null", O_WRONLY);
  ASSERT_GE(csak_iras, 0);
  ASSERT_EQ(dup2(csak_iras, fd), fd);
  close(csak_iras);

  // The lines of the block already read still come, in order; then the failed
  // read is reported, never End.
  int i = 1;
  try {
    for (;; ++i) {
      be.Read(sor, st);
      ASSERT_EQ(st, Ok) << "line " << i;
      ASSERT_EQ(sor, "L" + std::to_string(i));
    }
  } catch (Exception e) {
    EXPECT_EQ(e, ReadError);
  }
  EXPECT_LT(i, 200000);
}

void Semmi(int /*jel*/) {}

// A whole run reads from a pipe that gives a few hundred kilobytes of lines and
// then fails: the writer keeps the pipe open, and a signal without SA_RESTART
// interrupts the blocked read (EINTR). The run must end with status 1 and the
// output must hold exactly the lines echoed before, with no verdict.
TEST_F(FaultsTest, RunReadFailsMidway) {
  const fs::path cso = mappa_.Ut() / "pipe";
  const fs::path ki = mappa_.Ut() / "out";
  ASSERT_EQ(mkfifo(cso.c_str(), 0600), 0);
  const std::string sor = "A,B\n";
  const int sorok = 100000;

  struct sigaction uj = {}, regi = {};
  uj.sa_handler = Semmi;
  sigemptyset(&uj.sa_mask);
  uj.sa_flags = 0;  // no SA_RESTART: the blocked read returns EINTR
  ASSERT_EQ(sigaction(SIGUSR1, &uj, &regi), 0);

  std::atomic<int> iro_fd{-1};
  std::atomic<bool> megirva{false};
  std::thread iro([&] {
    const int fd = open(cso.c_str(), O_WRONLY);
    iro_fd = fd;
    if (fd < 0) return;
    std::string adat;
    for (int i = 0; i < sorok; ++i) adat += sor;
    for (std::size_t kesz = 0; kesz < adat.size();) {
      const ssize_t n = write(fd, adat.data() + kesz, adat.size() - kesz);
      if (n <= 0) break;
      kesz += static_cast<std::size_t>(n);
    }
    megirva = true;
  });

  std::atomic<int> status{-1};
  const std::string be_ut = cso.string(), ki_ut = ki.string();
  std::thread futo([&] {
    const char* argv[] = {"fdpreserve", be_ut.c_str(), ki_ut.c_str()};
    status = Futtat(3, argv);
  });

  // Once everything is written and the output has stopped growing, the run is
  // blocked in a read that waits for more: interrupt it until it gives up.
  using namespace std::chrono_literals;
  const auto hatarido = std::chrono::steady_clock::now() + 20s;
  std::uintmax_t meret = 0;
  int nyugodt = 0;
  while (status == -1 && std::chrono::steady_clock::now() < hatarido) {
    std::this_thread::sleep_for(20ms);
    std::error_code hiba;
    const std::uintmax_t most = fs::file_size(ki, hiba);
    if (hiba || !megirva || most == 0 || most != meret) {
      meret = hiba ? 0 : most;
      nyugodt = 0;
      continue;
    }
    if (++nyugodt >= 5) pthread_kill(futo.native_handle(), SIGUSR1);
  }
  const bool elakadt = status == -1;
  if (iro_fd >= 0) close(iro_fd);  // unblocks a run that is still reading
  iro.join();
  futo.join();
  sigaction(SIGUSR1, &regi, nullptr);

  ASSERT_FALSE(elakadt) << "the run did not end on the failed read";
  EXPECT_EQ(status, 1);
  const std::string kimenet = FajlTartalma(ki);
  ASSERT_FALSE(kimenet.empty());
  ASSERT_EQ(kimenet.size() % sor.size(), 0u) << "a line was cut";
  EXPECT_LT(kimenet.size(), sorok * sor.size());
  std::string vart;
  for (std::size_t i = 0; i < kimenet.size() / sor.size(); ++i) vart += sor;
  EXPECT_EQ(kimenet, vart);
}

}  // namespace

#endif  // _WIN32
