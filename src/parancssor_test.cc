#include "parancssor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// What a command line came to, as one string, so that a table row can say it.
std::string Leir(const Parancssor& p) {
  if (!p.hiba.empty()) return "error: " + p.hiba;
  std::string s;
  if (p.csendes) s += "q";
  if (p.csakVesztes) s += "l";
  if (p.json) s += "j";
  if (p.miert) s += "w";
  if (p.sugo) s += "h";
  if (p.verzio) s += "V";
  if (p.hajszaKeret != UINT64_MAX) s += " c=" + std::to_string(p.hajszaKeret);
  if (p.bemenet != nullptr) s += std::string(" in=") + p.bemenet;
  return s;
}

TEST(ParancssorTest, ReadsAsGnuToolsDo) {
  struct Eset {
    std::vector<const char*> args;
    const char* vart;
  };
  const Eset esetek[] = {
      {{"in.txt"}, " in=in.txt"},
      {{"-"}, " in=-"},
      {{"-q", "in.txt"}, "q in=in.txt"},
      {{"in.txt", "-q"}, "q in=in.txt"},
      {{"-ql", "in.txt"}, "ql in=in.txt"},
      {{"-lqjw", "in.txt"}, "qljw in=in.txt"},
      {{"--quiet", "--lost-only", "--json", "--why", "in.txt"}, "qljw in=in.txt"},
      {{"--lost", "in.txt"}, "l in=in.txt"},
      {{"--j", "in.txt"}, "j in=in.txt"},
      {{"-h"}, "h"},
      {{"--help"}, "h"},
      {{"--he"}, "h"},
      {{"--version"}, "V"},
      {{"--chase-limit=500", "in.txt"}, " c=500 in=in.txt"},
      {{"--chase-limit", "500", "in.txt"}, " c=500 in=in.txt"},
      {{"--chase=7", "in.txt"}, " c=7 in=in.txt"},
      {{"-c500", "in.txt"}, " c=500 in=in.txt"},
      {{"-c", "500", "in.txt"}, " c=500 in=in.txt"},
      {{"-qc9", "in.txt"}, "q c=9 in=in.txt"},
      {{"-qc", "9", "in.txt"}, "q c=9 in=in.txt"},
      {{"--", "-q"}, " in=-q"},
      {{"--", "-"}, " in=-"},
      {{"-q", "--", "--json"}, "q in=--json"},
      {{}, "error: no input file"},
      {{"-q"}, "error: no input file"},
      {{"a", "b"}, "error: one input file only, got 'a' and 'b'"},
      {{"--bogus", "in.txt"}, "error: unknown option '--bogus'"},
      {{"-x", "in.txt"}, "error: unknown option '-x'"},
      {{"-qx", "in.txt"}, "error: unknown option '-x'"},
      {{"--quiet=yes", "in.txt"}, "error: option '--quiet' takes no value"},
      {{"--chase-limit"}, "error: option '--chase-limit' needs a value"},
      {{"-c"}, "error: option '-c' needs a value"},
      {{"--chase-limit=", "in.txt"},
       "error: invalid value '' for --chase-limit (a whole number from 1)"},
      {{"--chase-limit=12x", "in.txt"},
       "error: invalid value '12x' for --chase-limit (a whole number from 1)"},
      {{"-c0", "in.txt"}, "error: invalid value '0' for --chase-limit (a whole number from 1)"},
      {{"--chase-limit=-5", "in.txt"},
       "error: invalid value '-5' for --chase-limit (a whole number from 1)"},
      {{"--chase-limit=99999999999999999999", "in.txt"},
       "error: invalid value '99999999999999999999' for --chase-limit (a whole number from 1)"},
      // "--" alone is a prefix of every long option.
      {{"--=1", "in.txt"}, "error: ambiguous option '--'"},
      {{"--l", "--l"}, "error: no input file"},
  };
  for (const Eset& e : esetek) {
    std::vector<const char*> argv{"fdpreserve-explain"};
    argv.insert(argv.end(), e.args.begin(), e.args.end());
    std::string sor;
    for (const char* a : e.args) sor += std::string(" ") + a;
    EXPECT_EQ(Leir(Ertelmez(static_cast<int>(argv.size()), argv.data())), e.vart)
        << "command line:" << sor;
  }
}

}  // namespace
