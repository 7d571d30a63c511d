// MyHelpers: printf-style texts and the log.
#include "MyHelpers.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

#include "MyOSService.h"

namespace {

// Formats into a fresh buffer of the fixed size; false when the buffer cannot be had or the format
// is rejected by the C library.
bool formatInto(std::string* out, const char* format, va_list args) {
  if (format == nullptr) return false;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[MyHelpers::kFormatBufferSize]);
  if (!buffer) return false;
  int written = std::vsnprintf(buffer.get(), MyHelpers::kFormatBufferSize, format, args);
  if (written < 0) return false;
  // NOTE: copied as a C string, so a formatted NUL ends the text, as the buffer rule implies.
  out->assign(buffer.get());
  return true;
}

}  // namespace

std::string MyHelpers::formatString(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  bool ok = formatInto(&text, format, args);
  va_end(args);
  if (!ok) return std::string();
  return text;
}

void MyHelpers::log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text;
  bool ok = formatInto(&text, format, args);
  va_end(args);
  if (!ok) return;
  MyOSService::log(text);
}
