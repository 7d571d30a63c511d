// The window size shared by the director and the scene and layer constructors.
#include "engine/scene/Window.h"

namespace engine {
namespace {
Size gWindowSize;
}

Size windowSize() {
  return gWindowSize;
}

void setWindowSize(Size size) {
  gWindowSize = size;
}

}  // namespace engine
