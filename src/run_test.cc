#include "run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "alloc_failure.h"
#include "halmaz.h"
#include "linefile.h"
#include "model.h"
#include "preserve.h"

namespace {

namespace fs = std::filesystem;

std::string Olvas(const fs::path& ut) {
  std::ifstream be(ut, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(be), {});
}

// Memory that runs out at any point of a run, from the first allocation to the
// last: the run ends with status 1, never by a crash, and the output holds
// whole lines of the echo and no verdict. Once enough allocations succeed, the
// run is complete.
TEST(RunTest, AllocationFailureGivesStatusOne) {
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_run_allocation";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "in").string(), ki = (mappa / "out").string();
  const std::string bemenet = "A,B\nB,C\n\nA->B\nB->C\nA->C\n";
  std::ofstream(be, std::ios::binary) << bemenet;
  // The echo in the platform's line ends.
  std::string echo;
  for (const char c : bemenet) {
    if (c == '\n' && HelyiSzovegmod().crlf_) echo += '\r';
    echo += c;
  }
  const char* argv[] = {"fdpreserve", be.c_str(), ki.c_str()};
  long k = 0;
  for (;; ++k) {
    ASSERT_LT(k, 100000) << "the run never completed";
    fs::remove(ki);
    int status = -1;
    {
      const Hiany hiany(k);
      status = Futtat(3, argv);
    }
    const std::string kimenet = Olvas(ki);
    if (status == 0) {
      EXPECT_EQ(kimenet.substr(0, echo.size()), echo);
      EXPECT_GT(kimenet.size(), echo.size()) << "no verdict";
      break;
    }
    ASSERT_EQ(status, 1) << "memory ran out after " << k << " allocations";
    ASSERT_EQ(echo.compare(0, kimenet.size(), kimenet), 0)
        << "after " << k << " allocations the output is not the start of the echo";
    ASSERT_TRUE(kimenet.empty() || kimenet.back() == '\n')
        << "after " << k << " allocations the output ends inside a line";
  }
  EXPECT_GT(k, 0);
  fs::remove_all(mappa);
}

// Deciders that fail as the library or the system may: any exception, not
// only the files' and memory's own, must end the run with status 1, the output
// holding the echo, each line whole, and no verdict.
bool LogikaiHiba(const std::vector<Halmaz>& /*semak*/, const std::vector<Halmaz>& /*fuggosegek*/) {
  throw std::logic_error("a broken invariant");
}
bool RendszerHiba(const std::vector<Halmaz>& /*semak*/, const std::vector<Halmaz>& /*fuggosegek*/) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}
bool IdegenHiba(const std::vector<Halmaz>& /*semak*/, const std::vector<Halmaz>& /*fuggosegek*/) {
  throw 42;
}

TEST(RunTest, AnyExceptionGivesStatusOne) {
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_run_exception";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "in").string(), ki = (mappa / "out").string();
  const std::string bemenet = "A,B\n\n\nB,C\nA->C\n";
  std::ofstream(be, std::ios::binary) << bemenet;
  std::string echo;
  for (const char c : std::string("A,B\n\nB,C\nA->C\n")) {
    if (c == '\n' && HelyiSzovegmod().crlf_) echo += '\r';
    echo += c;
  }
  const char* argv[] = {"fdpreserve", be.c_str(), ki.c_str()};
  const struct {
    const char* nev;
    Elemzo elemzo;
  } esetek[] = {{"std::logic_error", LogikaiHiba},
                {"std::system_error", RendszerHiba},
                {"an int", IdegenHiba}};
  for (const auto& e : esetek) {
    fs::remove(ki);
    EXPECT_EQ(Futtat(3, argv, e.elemzo), 1) << e.nev;
    EXPECT_EQ(Olvas(ki), echo) << e.nev;
  }
  fs::remove_all(mappa);
}

// The output of whole runs, byte for byte, where the reading rules meet the
// writing: runs of empty lines folded and dropped at the end, an empty line
// before a last line without its line feed, the mark echoed and no part of a
// name, CR LF read as LF.
TEST(RunTest, EchoAndVerdict) {
  const fs::path mappa = fs::temp_directory_path() / "fdpreserve_run_echo";
  fs::remove_all(mappa);
  fs::create_directories(mappa);
  const std::string be = (mappa / "in").string(), ki = (mappa / "out").string();
  const std::string jel = "\xEF\xBB\xBF";
  struct Eset {
    std::string bemenet;
    std::string echo;  // with LF line ends
    bool orzo;
  };
  const Eset esetek[] = {
      {"A,B\n\nA->B", "A,B\n\nA->B\n", true},
      {"A,B\n\n\n\nC->B\n", "A,B\n\nC->B\n", false},
      {"\nA\n\n", "\nA\n", true},
      {"A->B\n\n\n", "A->B\n", false},
      {"", "", true},
      {"\n\n", "", true},
      {jel + "\r\n\r\nA,B\r\n\r\nA->B", jel + "\n\nA,B\n\nA->B\n", true},
      {jel + "A,B\nA->B\n", jel + "A,B\nA->B\n", true},
  };
  const char* argv[] = {"fdpreserve", be.c_str(), ki.c_str()};
  for (const Eset& e : esetek) {
    std::ofstream(be, std::ios::binary) << e.bemenet;
    fs::remove(ki);
    ASSERT_EQ(Futtat(3, argv), 0) << ::testing::PrintToString(e.bemenet);
    std::string vart;
    for (const char c : e.echo + Itelet(e.orzo) + "\n") {
      if (c == '\n' && HelyiSzovegmod().crlf_) vart += '\r';
      vart += c;
    }
    EXPECT_EQ(Olvas(ki), vart) << ::testing::PrintToString(e.bemenet);
  }
  fs::remove_all(mappa);
}

}  // namespace
