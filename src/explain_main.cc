#include <cstdio>

#include "explain.h"

#ifdef __MINGW32__
// Arguments are taken as given, as the tool takes them (main.cc): the MinGW
// start-up code would otherwise replace `*` and `?` patterns by file names.
extern "C" int _dowildcard;
int _dowildcard = 0;
#endif

int main(int argc, char** argv) { return Magyaraz(argc, argv, stdout, stderr); }
