#include "run.h"

#ifdef __MINGW32__
// The MinGW start-up code would replace an argument holding `*` or `?` by the
// names it matches, so a pattern could make the tool read or empty a file the
// user never named: arguments are taken as given. (MSVC expands nothing unless
// setargv.obj is linked in, and the build does not link it.)
extern "C" int _dowildcard;
int _dowildcard = 0;
#endif

int main(int argc, char** argv) { return Futtat(argc, argv); }
