// The text field's input rules: UTF-8 checks, the input mode's filter, the length limit, editing.
#include "engine/ui/TextField.h"

#include <cstdint>

#include "engine/log/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Checks text coming into the field and runs the editing state. Typed text is split into code
// points, filtered by the input mode and cut at the limit, then textChanged updates the label
// before the delegate hears of it. setText shares the validation and the cut but skips the filter
// and the delegate.
constexpr const char* kTag = "TextField";

bool isDigit(const std::string& point) {
  return point.size() == 1 && point[0] >= '0' && point[0] <= '9';
}

bool isOneOf(const std::string& point, const char* allowed) {
  // The size check keeps a multi-byte code point from matching by its first byte alone.
  return point.size() == 1 && std::string(allowed).find(point[0]) != std::string::npos;
}

bool isLineBreak(const std::string& point) {
  return point == "\n" || point == "\r";
}

}  // namespace

bool TextField::accepts(const std::string& point) const {
  switch (mInputMode) {
    case InputMode::Any:
      return true;
    case InputMode::Numeric:
      return isDigit(point);
    case InputMode::Decimal:
      return isDigit(point) || point == ".";
    case InputMode::PhoneNumber:
      return isDigit(point) || isOneOf(point, "+*#");
    case InputMode::EmailAddress:
    case InputMode::Url:
    case InputMode::SingleLine:
      return !isLineBreak(point);
  }
  return true;
}

void TextField::setText(const std::string& utf8Text) {
  if (!utf8::isValid(utf8Text)) {
    log(LogPriority::Warn, kTag, "setText with invalid UTF-8; the text is unchanged");
    return;
  }
  mText = mMaxLength > 0 ? utf8::prefix(utf8Text, size_t(mMaxLength)) : utf8Text;
  refreshLabel();
}

void TextField::setPlaceholder(const std::string& utf8Text) {
  if (!utf8::isValid(utf8Text)) {
    log(LogPriority::Warn, kTag, "placeholder with invalid UTF-8; unchanged");
    return;
  }
  mPlaceholder = utf8Text;
  refreshLabel();
}

void TextField::setMaxLength(int maxLength) {
  mMaxLength = maxLength;
  // Lowering the limit also cuts text already held, without telling the delegate: a limit of 3
  // turns "hello" into "hel".
  if (maxLength > 0 && utf8::length(mText) > size_t(maxLength)) {
    mText = utf8::prefix(mText, size_t(maxLength));
    refreshLabel();
  }
}

void TextField::beginEditing() {
  if (mEditing || !mEnabled) return;
  // The flag changes before the call, so a delegate calling beginEditing again returns at the
  // guard.
  mEditing = true;
  if (mDelegate) mDelegate->editBoxEditingDidBegin(this);
}

void TextField::endEditing() {
  if (!mEditing) return;
  mEditing = false;
  if (mDelegate) mDelegate->editBoxEditingDidEnd(this);
}

bool TextField::insertText(const std::string& utf8Text) {
  if (!mEnabled) return false;
  std::optional<std::vector<std::string>> points = utf8::split(utf8Text);
  if (!points) {
    log(LogPriority::Warn, kTag, "typed text is not valid UTF-8; dropped");
    return false;
  }
  beginEditing();
  // Counted after beginEditing, since the delegate may have set a new text there.
  size_t count = utf8::length(mText);
  const size_t limit = mMaxLength > 0 ? size_t(mMaxLength) : SIZE_MAX;
  std::string added;
  for (const std::string& point : *points) {
    if (count >= limit) break;
    // Refused points use up no room: in Numeric mode with limit 4 and text "12", typing "a345"
    // skips "a", adds "34" and stops at "5".
    if (!accepts(point)) continue;
    added += point;
    ++count;
  }
  if (added.empty()) return false;
  mText += added;
  textChanged();
  return true;
}

bool TextField::deleteBackward() {
  if (!mEnabled || mText.empty()) return false;
  beginEditing();
  mText = utf8::dropLast(mText);
  textChanged();
  return true;
}

void TextField::pressReturn() {
  if (!mEnabled) return;
  Ref<TextField> self(this);  // the delegate may close the popup holding the field
  // A field not being edited still gives the delegate a begin and an end before the return.
  beginEditing();
  endEditing();
  if (mDelegate) mDelegate->editBoxReturn(this);
}

void TextField::textChanged() {
  refreshLabel();
  // Holds the field through the callback, in which the delegate may release it.
  Ref<TextField> self(this);
  if (mDelegate) mDelegate->editBoxTextChanged(this, mText);
}

}  // namespace engine
