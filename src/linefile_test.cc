#include "linefile.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "alloc_failure.h"

namespace {

namespace fs = std::filesystem;

constexpr Szovegmod kLinux{false, false};
constexpr Szovegmod kWindows{true, true};

class LineFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mappa_ = fs::temp_directory_path() /
             ("fdpreserve_linefile_" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(mappa_);
    fs::create_directories(mappa_);
  }
  void TearDown() override { fs::remove_all(mappa_); }

  std::string Ir(const std::string& nev, const std::string& tartalom) {
    std::string ut = (mappa_ / nev).string();
    std::ofstream(ut, std::ios::binary) << tartalom;
    return ut;
  }
  static std::string Olvas(const std::string& ut) {
    std::ifstream be(ut, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(be), {});
  }
  // Every read up to and including the one that reports End, into a string.
  static std::vector<std::pair<std::string, Status>> Sorok(const std::string& ut, Szovegmod mod,
                                                           std::size_t blokk = kOlvasoBlokk) {
    Input be(ut, mod, blokk);
    std::vector<std::pair<std::string, Status>> sorok;
    Status st = Ok;
    while (st == Ok) {
      std::string sor = "junk";
      be.Read(sor, st);
      sorok.emplace_back(sor, st);
    }
    return sorok;
  }
  // The same, read as views; a view that is not followed by a line feed in
  // memory is given as "no line feed after <line>".
  static std::vector<std::pair<std::string, Status>> Nezetek(const std::string& ut, Szovegmod mod,
                                                             std::size_t blokk = kOlvasoBlokk) {
    Input be(ut, mod, blokk);
    std::vector<std::pair<std::string, Status>> sorok;
    Status st = Ok;
    while (st == Ok) {
      std::string_view sor = "junk";
      be.Read(sor, st);
      // The byte after the view, which the writer sends with it.
      const char* utana = sor.data() == nullptr ? nullptr : sor.data() + sor.size();
      const bool soremeles = utana != nullptr && *utana == '\n';
      const bool kell = st == Ok || !sor.empty();
      sorok.emplace_back((kell && !soremeles ? "no line feed after " : "") + std::string(sor), st);
    }
    return sorok;
  }

  fs::path mappa_;
};

TEST_F(LineFileTest, ReadTable) {
  using S = std::vector<std::pair<std::string, Status>>;
  struct Eset {
    std::string tartalom;
    Szovegmod mod;
    S vart;
    std::size_t blokk = kOlvasoBlokk;
  };
  const Eset esetek[] = {
      {"", kLinux, {{"", End}}},
      {"A", kLinux, {{"A", End}}},
      {"A\n", kLinux, {{"A", Ok}, {"", End}}},
      {"\n", kLinux, {{"", Ok}, {"", End}}},
      {"A\n\nB", kLinux, {{"A", Ok}, {"", Ok}, {"B", End}}},
      // A CR directly before LF is dropped; any other CR stays.
      {"A\r\nB\r\n", kLinux, {{"A", Ok}, {"B", Ok}, {"", End}}},
      {"A\r\r\nB\rC\r", kLinux, {{"A\r", Ok}, {"B\rC\r", End}}},
      {"\r\r\r", kLinux, {{"\r\r\r", End}}},
      // 0x1A is an ordinary byte on Linux and ends the input on Windows.
      {"A\x1A"
       "B\nC",
       kLinux,
       {{"A\x1A"
         "B",
         Ok},
        {"C", End}}},
      {"A\x1A"
       "B\nC",
       kWindows,
       {{"A", End}}},
      {"A\n\x1A\nB", kWindows, {{"A", Ok}, {"", End}}},
      {std::string("\0\n\0", 3), kLinux, {{std::string(1, '\0'), Ok}, {std::string(1, '\0'), End}}},
      // Blocks of 3 bytes, the smallest: a CR that ends a block, before an LF
      // or not, and at the end of the file; lines longer than a block; the end
      // of the file at the end of a block; a 0x1A in a later block.
      {"AB\r\nC\r\n", kLinux, {{"AB", Ok}, {"C", Ok}, {"", End}}, 3},
      {"A\r\r\nB", kLinux, {{"A\r", Ok}, {"B", End}}, 3},
      {"AB\r", kLinux, {{"AB\r", End}}, 3},
      {"ABCDEFGHIJ\nKLMNOPQ\r\n\nR",
       kLinux,
       {{"ABCDEFGHIJ", Ok}, {"KLMNOPQ", Ok}, {"", Ok}, {"R", End}},
       3},
      {"ABCDE\nF\x1A\nG", kWindows, {{"ABCDE", Ok}, {"F", End}}, 4},
      {"ABCDEF", kLinux, {{"ABCDEF", End}}, 3},
  };
  for (const Eset& e : esetek) {
    const std::string ut = Ir("be", e.tartalom);
    EXPECT_EQ(Sorok(ut, e.mod, e.blokk), e.vart)
        << ::testing::PrintToString(e.tartalom) << (e.mod.ctrl_z_vege_ ? " (Windows)" : "")
        << " in blocks of " << e.blokk;
    EXPECT_EQ(Nezetek(ut, e.mod, e.blokk), e.vart)
        << "as views: " << ::testing::PrintToString(e.tartalom)
        << (e.mod.ctrl_z_vege_ ? " (Windows)" : "") << " in blocks of " << e.blokk;
  }
}

// Lines and CR LF pairs that straddle the read blocks.
TEST_F(LineFileTest, LongLinesAcrossBlocks) {
  const std::string hosszu(1 << 20, 'x');
  const std::string tartalom = hosszu + "\r\n" + std::string((1 << 18) - 1, 'y') + "\r\nz";
  const auto sorok = Sorok(Ir("be", tartalom), kLinux);
  ASSERT_EQ(sorok.size(), 3u);
  EXPECT_EQ(sorok[0].first, hosszu);
  EXPECT_EQ(sorok[1].first, std::string((1 << 18) - 1, 'y'));
  EXPECT_EQ(sorok[2], std::make_pair(std::string("z"), End));
}

// A view points into the block it was read into unless the line had to be
// gathered; the room of a gathered last line is given back by reading on.
TEST_F(LineFileTest, ViewsInPlaceAndGathered) {
  const std::string tartalom = "AB\nCD\r\n" + std::string(100, 'x') + "\nlast";
  Input be(Ir("be", tartalom), kLinux, 64);
  std::string_view elso;
  std::string_view masodik;
  Status st = Ok;
  be.Read(elso, st);
  const char* const blokk = elso.data();
  be.Read(masodik, st);
  EXPECT_EQ(masodik, "CD");
  EXPECT_EQ(masodik.data(), blokk + 3) << "a line inside the block is not copied";
  const char* utana = masodik.data() + masodik.size();
  EXPECT_EQ(*utana, '\n') << "the CR became the line feed after the line";
  std::string_view sor;
  be.Read(sor, st);
  EXPECT_EQ(sor, std::string(100, 'x'));
  be.Read(sor, st);
  EXPECT_EQ(st, End);
  EXPECT_EQ(sor, "last");
  EXPECT_GE(be.Tarolt(), std::size_t{100});
  be.Read(sor, st);
  EXPECT_EQ(st, End);
  EXPECT_TRUE(sor.empty());
  EXPECT_LT(be.Tarolt(), std::size_t{64});
}

TEST_F(LineFileTest, ReadAfterEndKeepsLine) {
  Input be(Ir("be", "A"), kLinux);
  std::string sor;
  Status st = Ok;
  be.Read(sor, st);
  ASSERT_EQ(st, End);
  sor = "kept";
  be.Read(sor, st);
  EXPECT_EQ(sor, "kept");
  EXPECT_EQ(st, End);
}

TEST_F(LineFileTest, UnopenableInput) {
  EXPECT_THROW(Input((mappa_ / "missing").string()), Exception);
  EXPECT_THROW(Input(mappa_.string()), Exception);  // a folder
}

// Memory that runs out while the input is opened is reported as memory
// exhaustion, never as a file that cannot be opened, and leaks nothing.
TEST_F(LineFileTest, InputOutOfMemoryIsNotOpenError) {
  const std::string ut = Ir("be", "A,B\nA->B\n");
  for (long k = 0;; ++k) {
    ASSERT_LT(k, 100) << "the input never opened";
    const long elotte = ElokBlokkok();
    bool nyitva = false;
    try {
      const Hiany hiany(k);
      Input be(ut);
      nyitva = true;
    } catch (const std::bad_alloc&) {
    } catch (Exception e) {
      ADD_FAILURE() << "after " << k << " allocations: Exception " << e << ", not std::bad_alloc";
    }
    EXPECT_EQ(ElokBlokkok(), elotte) << "after " << k << " allocations";
    if (nyitva) break;
  }
}

// A UTF-16 byte-order mark refuses the input with its own exception; a UTF-8
// one stays in the first line (reading.h says what it means there). The same
// bytes anywhere else, or only some of them, are ordinary bytes of a name.
TEST_F(LineFileTest, ByteOrderMarks) {
  struct Eset {
    std::string tartalom;
    bool elutasitva;  // EncodingError
  };
  const Eset esetek[] = {
      {std::string("\xFF\xFE"
                   "A\0,\0B\0\n\0",
                   10),
       true},                                            // UTF-16 LE
      {std::string("\xFE\xFF\0A\0,\0B\0\n", 10), true},  // UTF-16 BE
      {"\xFF\xFE", true},
      {std::string("\xFF\xFE\0\0", 4), true},  // UTF-32 LE starts alike
      {"\xFF", false},
      {"\xFE", false},
      {"\xFF\xFF\n", false},
      {"\xFE\xFE", false},
      {"A\xFF\xFE", false},
      {"\n\xFE\xFF", false},
      {"", false},
      {"\xEF\xBB\xBF"
       "A,B\nC",
       false},
      {"\xEF\xBB\xBF", false},
      {"\xEF\xBB\xBF\r\nA", false},
      {"\xEF\xBB\xBF\xEF\xBB\xBF"
       "A",
       false},  // only the first is a mark
      {"\xEF\xBB"
       "A",
       false},
      {"A\xEF\xBB\xBF", false},
      {"\n\xEF\xBB\xBF", false},
  };
  for (const Eset& e : esetek) {
    const std::string ut = Ir("be", e.tartalom);
    const std::string nev = ::testing::PrintToString(e.tartalom);
    try {
      Input be(ut, kLinux, 3);
      EXPECT_FALSE(e.elutasitva) << nev << " was read";
      // The first line keeps the mark.
      std::string sor;
      Status st = Ok;
      be.Read(sor, st);
      std::string vart = e.tartalom.substr(0, e.tartalom.find('\n'));
      if (!vart.empty() && vart.back() == '\r') vart.pop_back();
      EXPECT_EQ(sor, vart) << nev;
    } catch (Exception kivetel) {
      EXPECT_TRUE(e.elutasitva) << nev << " was refused";
      EXPECT_EQ(kivetel, EncodingError) << nev;
    }
  }
}

TEST_F(LineFileTest, OutputLineEnds) {
  for (const Szovegmod mod : {kLinux, kWindows}) {
    const std::string ut = (mappa_ / "ki").string();
    {
      Output ki(ut, mod);
      ki.Hiext("A");
      ki.Hiext("");
      ki.Hiext("\nX");
      ki.Hiext("B\r");
      // Each line is in the file as soon as Hiext returns.
      EXPECT_EQ(Olvas(ut).size(), mod.crlf_ ? 14u : 9u);
      ki.Bezar();
    }
    EXPECT_EQ(Olvas(ut), mod.crlf_ ? "A\r\n\r\n\r\nX\r\nB\r\r\n" : "A\n\n\nX\nB\r\n");
  }
}

// A line written in place goes out as Hiext writes it, in either line-end
// mode, with nothing of the caller's memory beyond its line feed.
TEST_F(LineFileTest, OutputInPlace) {
  const std::string sorok[] = {"A", "", "B\r", std::string(kHosszuSor + 3, 'L')};
  for (const Szovegmod mod : {kLinux, kWindows}) {
    const std::string helyben = (mappa_ / "helyben").string();
    const std::string masolva = (mappa_ / "masolva").string();
    {
      Output h(helyben, mod);
      Output m(masolva, mod);
      for (const std::string& sor : sorok) {
        const std::string tarolva = sor + "\nJUNK";
        h.HiextHelyben(std::string_view(tarolva.data(), sor.size()));
        m.Hiext(sor);
        EXPECT_EQ(Olvas(helyben), Olvas(masolva)) << "after a line of " << sor.size() << " bytes";
      }
      h.Bezar();
      m.Bezar();
    }
    EXPECT_EQ(Olvas(helyben), Olvas(masolva));
    if (!mod.crlf_) {
      EXPECT_EQ(Olvas(helyben), "A\n\nB\r\n" + sorok[3] + "\n");
    }
  }
}

// Lines around the length from which a line is written without a copy: the
// same bytes either way, and each line whole in the file when Hiext returns.
TEST_F(LineFileTest, LongLinesOut) {
  for (const Szovegmod mod : {kLinux, kWindows}) {
    const std::string ut = (mappa_ / "ki").string();
    std::string vart;
    {
      Output ki(ut, mod);
      for (const std::size_t hossz : {kHosszuSor - 1, kHosszuSor, 3 * kHosszuSor}) {
        const std::string sor = std::string(hossz / 2, 'a') + "\n" + std::string(hossz / 2, 'b');
        ki.Hiext(sor);
        const std::string veg = mod.crlf_ ? "\r\n" : "\n";
        vart.append(hossz / 2, 'a').append(veg).append(hossz / 2, 'b').append(veg);
        EXPECT_EQ(Olvas(ut), vart) << "a line of " << hossz << " bytes";
      }
      ki.Bezar();
    }
    EXPECT_EQ(Olvas(ut), vart);
  }
}

TEST_F(LineFileTest, OutputEmptiesExistingFile) {
  const std::string ut = Ir("ki", "old content");
  Output ki(ut, kLinux);
  EXPECT_EQ(Olvas(ut), "");
}

TEST_F(LineFileTest, OutputFailures) {
  EXPECT_THROW(Output((mappa_ / "no" / "such" / "folder").string()), Exception);
  if (fs::exists("/dev/full")) {
    Output hosszu("/dev/full", kLinux);
    EXPECT_THROW(hosszu.Hiext(std::string(kHosszuSor, 'A')), Exception);
    Output ki("/dev/full", kLinux);
    EXPECT_THROW(ki.Hiext("A"), Exception);
    // The output is closed after a failed write: nothing more goes in.
    EXPECT_THROW(ki.Hiext("B"), Exception);
    EXPECT_NO_THROW(ki.Bezar());
  }
}

TEST_F(LineFileTest, SameFile) {
  const std::string a = Ir("a", "x");
  Ir("b", "x");
  fs::create_hard_link(a, mappa_ / "kemeny");
  std::error_code nincs_link;
  fs::create_symlink(a, mappa_ / "puha", nincs_link);
  auto ugyanaz = [](const std::string& be, const std::string& ki) {
    return Input(be, kLinux).UgyanazaFajl(ki);
  };
  EXPECT_TRUE(ugyanaz(a, a));
  EXPECT_TRUE(ugyanaz(a, (mappa_ / "." / "a").string()));
  EXPECT_TRUE(ugyanaz(a, (mappa_ / "kemeny").string()));
#ifdef _WIN32
  // Windows gives symbolic links to privileged users only (MinGW makes none);
  // its names are case-blind and take either slash.
  EXPECT_TRUE(ugyanaz(a, (mappa_ / "A").string()));
  EXPECT_TRUE(ugyanaz(a, mappa_.string() + "/a"));
  EXPECT_TRUE(ugyanaz(a, mappa_.string() + "\\a"));
  if (!nincs_link) {
    EXPECT_TRUE(ugyanaz((mappa_ / "puha").string(), a));
  }
#else
  ASSERT_FALSE(nincs_link);
  EXPECT_TRUE(ugyanaz((mappa_ / "puha").string(), a));
  EXPECT_TRUE(ugyanaz(a, (mappa_ / "puha").string()));
#endif
  EXPECT_FALSE(ugyanaz(a, (mappa_ / "b").string()));
  EXPECT_FALSE(ugyanaz(a, (mappa_ / "new").string()));
}

#ifndef _WIN32
// A FIFO is neither a regular file nor a folder, and is still one file by all
// its names. The test holds it open for reading and writing, so opening it
// does not wait for a writer; a block of three bytes is all the input asks for.
TEST_F(LineFileTest, SameFifo) {
  const std::string fifo = (mappa_ / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_hard_link(fifo, mappa_ / "kemeny");
  fs::create_symlink(fifo, mappa_ / "puha");
  const std::string masik = Ir("masik", "x");
  const int fd = open(fifo.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "AB\n", 3), 3);
  {
    Input be(fifo, kLinux, 3);
    EXPECT_TRUE(be.UgyanazaFajl(fifo));
    EXPECT_TRUE(be.UgyanazaFajl((mappa_ / "kemeny").string()));
    EXPECT_TRUE(be.UgyanazaFajl((mappa_ / "puha").string()));
    EXPECT_FALSE(be.UgyanazaFajl(masik));
    EXPECT_FALSE(be.UgyanazaFajl("/dev/null"));
  }
  close(fd);
}
#endif

}  // namespace
