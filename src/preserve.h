// The verdict the tool writes after the echo.
//
// The preservation test itself is the engine's (engine.h): a dependency X->Y
// is preserved when it follows from the union of the projections of the
// dependencies' closure onto the schemes. The same test on `Halmaz` lists,
// `Fuggosegorzo`, is the testing library's (model.h).
#ifndef FDPRESERVE_PRESERVE_H_
#define FDPRESERVE_PRESERVE_H_

#include <string>

// The verdict lines in ISO 8859-2 bytes, each behind a line feed, so that
// writing one puts an empty line before the verdict.
extern const std::string kFuggosegorzo;     // "függőségőrző"
extern const std::string kNemFuggosegorzo;  // "nem függőségőrző"

// The verdict line for `orzo`.
const std::string& Itelet(bool orzo);

#endif  // FDPRESERVE_PRESERVE_H_
