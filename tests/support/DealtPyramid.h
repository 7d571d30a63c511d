// Pyramid dealing a given deal string instead of choosing one, for tests and benchmarks that play
// a chosen table.
#pragma once

#include "Classes/rules/Pyramid.h"
#include "support/DealtGame.h"

namespace play_test {

using DealtPyramid = Dealt<Pyramid>;

}  // namespace play_test
