// Defaults of the handler resolver and the binding error line.
#include "engine/layout/Binding.h"

#include "engine/log/Log.h"

namespace engine {

ControlHandler HandlerResolver::resolveControl(Object*, const std::string&) {
  return {};
}

MenuHandler HandlerResolver::resolveMenu(Object*, const std::string&) {
  return {};
}

void logBindingError(const char* file, const char* function, int line) {
  logf(LogPriority::Error, "layout", "%s function:%s line:%d", file ? file : "", function ? function : "",
       line);
}

}  // namespace engine
