// Stored Pyramid deals with their solutions: the packaged database of this build (kinds 5 and 6),
// and small databases the tool writes on request for the kinds the packaged one leaves out.
#pragma once

#include "rules/StoredDeals.h"

namespace pyramid_test {

using livetable::generatedRows;
using livetable::packagedDatabasePath;
using livetable::packagedRows;
using livetable::packagedSample;

}  // namespace pyramid_test
