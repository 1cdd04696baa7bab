// The interruption handler and the output it cuts, in child processes of
// their own (the handler ends the process it runs in): what the file holds and
// the status the process ends with, for an interruption at each point of a run.
#include "jelzes.h"

#include <gtest/gtest.h>

#ifndef _WIN32

#include <dirent.h>
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "decomposition.h"
#include "linefile.h"
#include "testing.h"

namespace {

namespace fs = std::filesystem;

constexpr Szovegmod kLinux{false, false};

class MegszakitasTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  IdeiglenesMappa mappa_{
      "fdpreserve_jelzes_" +
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

// Writes `sorok` to `ut` as the run does (with `helyben`, each line from
// memory where a line feed follows it, as Input gives it), closes it when
// `bezar`, and raises SIGTERM: the handler ends the process.
[[noreturn]] void Megszakit(const std::string& ut, const std::vector<std::string>& sorok,
                            bool bezar, bool helyben) {
  MegszakitasKezelese();
  Output ki(ut, kLinux);
  ki.Megszakithato();
  for (const std::string& sor : sorok) {
    if (!helyben) {
      ki.Hiext(sor);
      continue;
    }
    const std::string soremelessel = sor + "\n";
    ki.HiextHelyben(std::string_view(soremelessel.data(), sor.size()));
  }
  if (bezar) ki.Bezar();
  std::raise(SIGTERM);
  std::_Exit(3);  // the handler did not end the process
}

// An interruption cuts the output back to its length before the last line
// handed to Hiext (which may be the verdict, and counts only once the file is
// closed) and ends the process with status 1; after a close that succeeded
// it cuts nothing and the status is 0.
TEST_F(MegszakitasTest, CutsBackToWholeLines) {
  const std::string hosszu(kHosszuSor + 5, 'x');
  struct Eset {
    const char* nev;
    std::vector<std::string> sorok;
    bool bezar;
    int status;
    std::string vart;
  };
  const Eset esetek[] = {
      {"no line", {}, false, 1, ""},
      {"one line", {"A,B"}, false, 1, ""},
      {"three lines", {"A,B", "", "A->B"}, false, 1, "A,B\n\n"},
      {"a long line last", {"A,B", hosszu}, false, 1, "A,B\n"},
      {"a long line before the last", {hosszu, "A->B"}, false, 1, hosszu + "\n"},
      {"closed", {"A,B", "\nx"}, true, 0, "A,B\n\nx\n"},
  };
  for (const bool helyben : {false, true}) {
    for (const Eset& e : esetek) {
      const std::string ut = (mappa_.Ut() / "out").string();
      const std::string hol = std::string(e.nev) + (helyben ? " (in place)" : "");
      fs::remove(ut);
      EXPECT_EXIT(Megszakit(ut, e.sorok, e.bezar, helyben), ::testing::ExitedWithCode(e.status), "")
          << hol;
      EXPECT_EQ(FajlTartalma(ut), e.vart) << hol;
    }
  }
}

// Before any output there is nothing to cut, and the status is 1; a signal
// the caller had set to be ignored stays ignored.
TEST_F(MegszakitasTest, WithoutOutputAndIgnored) {
  EXPECT_EXIT(
      {
        MegszakitasKezelese();
        std::raise(SIGINT);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        MegszakitasKezelese();
        std::raise(SIGHUP);
        std::raise(SIGTERM);
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, SIG_IGN);
        MegszakitasKezelese();
        std::raise(SIGTERM);
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(4), "");
}

bool Tartja(const sigset_t& maszk) {
  return sigismember(&maszk, SIGINT) == 1 && sigismember(&maszk, SIGTERM) == 1 &&
         sigismember(&maszk, SIGHUP) == 1;
}

// A thread started while a Jelzesmentes lives holds the interruptions back for
// good; the caller's own mask is as before once it is gone.
TEST(JelzesmentesTest, ThreadStartedInsideTakesNone) {
  sigset_t elotte;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &elotte), 0);
  ASSERT_FALSE(Tartja(elotte));
  bool szalTartja = false;
  std::thread szal;
  {
    const Jelzesmentes jelzesmentes;
    szal = std::thread([&szalTartja] {
      sigset_t maszk;
      szalTartja = pthread_sigmask(SIG_BLOCK, nullptr, &maszk) == 0 && Tartja(maszk);
    });
  }
  szal.join();
  EXPECT_TRUE(szalTartja);
  sigset_t utana;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &utana), 0);
  EXPECT_FALSE(Tartja(utana));
}

#ifdef __linux__
// How many threads of this process hold SIGINT, SIGTERM and SIGHUP back, read
// from /proc (SigBlk: the mask in hexadecimal, bit N-1 for signal N).
int TartoSzalak() {
  int db = 0;
  DIR* mappa = opendir("/proc/self/task");
  if (mappa == nullptr) return -1;
  while (const dirent* e = readdir(mappa)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream be(std::string("/proc/self/task/") + e->d_name + "/status");
    std::string sor;
    while (std::getline(be, sor)) {
      if (sor.rfind("SigBlk:", 0) != 0) continue;
      const unsigned long long maszk = std::stoull(sor.substr(7), nullptr, 16);
      const auto bit = [maszk](int jel) { return (maszk >> (jel - 1)) & 1U; };
      if (bit(SIGINT) != 0 && bit(SIGTERM) != 0 && bit(SIGHUP) != 0) ++db;
    }
  }
  closedir(mappa);
  return db;
}

// The reading thread of the tool never takes an interruption: a handler there
// would cut the output while the writing thread went on writing past the cut.
TEST(SorkotegTest, ThreadTakesNoInterruption) {
  const int elotte = TartoSzalak();
  ASSERT_GE(elotte, 0);
  Felbontas f;
  SorkotegBeallitas kicsi;
  kicsi.sorok = 4;
  Sorkoteg koteg(f, true, kicsi);
  // A batch done on the thread: it is past its start, where the system
  // starts every thread with all signals held back for a moment.
  for (std::size_t i = 0; i <= kicsi.sorok; ++i) koteg.Hozzaad("A" + std::to_string(i));
  koteg.Kiurit();
  EXPECT_EQ(TartoSzalak(), elotte + 1);
}
#endif

}  // namespace

#endif  // _WIN32
