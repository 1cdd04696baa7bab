// `fdpreserve_straightforward IN OUT`: the tool with the straightforward test,
// reading and writing exactly as `fdpreserve` does.
#include "model.h"
#include "straightforward.h"

int main(int argc, char** argv) { return Futtat(argc, argv, EgyszeruFuggosegorzo); }
