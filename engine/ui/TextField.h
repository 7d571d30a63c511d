// An edit box: a one-field text input over a nine-slice background, typed into without a native keyboard.
#pragma once

#include <string>

#include "engine/scene/Listener.h"
#include "engine/scene/Node.h"

namespace engine {

class NinePatch;
class TextLabel;
class TextField;

/// The label of the keyboard's return key.
enum class ReturnKey { Default, Done, Send, Search, Go, Next };

/// What the field accepts. Numeric takes digits only, Decimal digits and ".", PhoneNumber digits and
/// "+*#"; every mode but Any drops line breaks.
enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };

/// How the text is treated; Password shows one dot per character.
enum class InputFlag { None, Password, Sensitive, CapitalWords, CapitalSentences, CapitalAll };

/// Told about editing. Not retained by the field.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual void editBoxEditingDidBegin(TextField*) {}
  /// After typing or deleting changed the text (not after setText).
  virtual void editBoxTextChanged(TextField*, const std::string&) {}
  virtual void editBoxEditingDidEnd(TextField*) {}
  /// The return key was pressed (after editing ended).
  virtual void editBoxReturn(TextField* field) = 0;
};

/// A text box of a given size (content size; anchor (0.5, 0.5)). Children: the background
/// stretched to the size, and a label left in the box showing the text, or the placeholder in its
/// colour while the text is empty.
///
/// Headless input stands in for the keyboard: insertText, deleteBackward and pressReturn act as
/// keys on this field, and a field not being edited starts editing first (as the tap that brings
/// the keyboard up). A tap released inside the field starts editing too; its swallowing listener
/// claims touches inside the field while it is enabled, visible in the tree and active.
///
/// Texts are UTF-8. The maximum length counts code points; input is cut at code points, never
/// inside a sequence. Invalid UTF-8 is dropped with a log line.
class TextField : public Node {
 public:
  static constexpr float kPadding = 5;

  /// A field of the size over the background (may be null).
  static TextField* create(const Size& size, NinePatch* background);
  TextField();
  ~TextField() override;
  bool init() override;
  bool init(const Size& size, NinePatch* background);

  // --- Text -------------------------------------------------------------------------------
  const std::string& getText() const { return mText; }
  /// Sets the text from code: cut to the maximum length; the input mode is not applied and the
  /// delegate is not told. Invalid UTF-8 leaves the text unchanged, with a log line.
  void setText(const std::string& utf8);
  const std::string& getPlaceholder() const { return mPlaceholder; }
  void setPlaceholder(const std::string& utf8);

  // --- Look -------------------------------------------------------------------------------
  void setFont(const std::string& fontName, float fontSize);
  const std::string& getFontName() const { return mFontName; }
  void setFontName(const std::string& fontName);
  float getFontSize() const { return mFontSize; }
  void setFontSize(float fontSize);
  const Color3B& getFontColor() const { return mFontColor; }
  void setFontColor(const Color3B& color);
  const Color3B& getPlaceholderColor() const { return mPlaceholderColor; }
  void setPlaceholderColor(const Color3B& color);
  /// Replaces the background (null removes it); it is stretched to the field's size.
  void setBackground(NinePatch* background);
  NinePatch* getBackground() const { return mBackground; }
  /// The label on show (the text, or the placeholder while the text is empty).
  TextLabel* getLabel() const { return mLabel; }
  /// Lays the background and the label out again.
  void setContentSize(const Size& size) override;

  // --- Input rules ------------------------------------------------------------------------
  /// Characters (code points) the text may hold; 0 or less: no limit (the default).
  int getMaxLength() const { return mMaxLength; }
  void setMaxLength(int maxLength);
  ReturnKey getReturnType() const { return mReturnType; }
  void setReturnType(ReturnKey key) { mReturnType = key; }
  InputMode getInputMode() const { return mInputMode; }
  void setInputMode(InputMode mode) { mInputMode = mode; }
  InputFlag getInputFlag() const { return mInputFlag; }
  void setInputFlag(InputFlag flag);
  TextFieldDelegate* getDelegate() const { return mDelegate; }
  void setDelegate(TextFieldDelegate* delegate) { mDelegate = delegate; }
  bool isEnabled() const { return mEnabled; }
  /// A disabled field takes no touch and no input, and stops editing.
  void setEnabled(bool enabled);

  // --- Editing (the keyboard) -------------------------------------------------------------
  bool isEditing() const { return mEditing; }
  /// Starts editing (the delegate hears editBoxEditingDidBegin); nothing when already editing.
  void beginEditing();
  /// Stops editing (editBoxEditingDidEnd); nothing when not editing.
  void endEditing();
  /// Types text: drops what the input mode refuses, keeps what fits the maximum length, and
  /// tells the delegate when the text changed. False when nothing was added.
  bool insertText(const std::string& utf8);
  /// Deletes the last character; false when the text was empty.
  bool deleteBackward();
  /// The return key: editing ends, then the delegate hears editBoxReturn.
  void pressReturn();

  SingleTouchListener* getTouchListener() const { return mListener; }
  /// Whether a world point lies inside the field.
  bool containsWorldPoint(Vec2 worldPoint) const;
  /// NOTE: leaving the running scene ends editing.
  void onExit() override;

 private:
  bool accepts(const std::string& codePoint) const;
  void refreshLabel();
  void layoutContent();
  void textChanged();
  bool claimsTouches() const;

  std::string mText;
  std::string mPlaceholder;
  std::string mFontName = "Helvetica";
  float mFontSize = 12;
  Color3B mFontColor = Color3B::WHITE;
  Color3B mPlaceholderColor = Color3B::GRAY;
  int mMaxLength = -1;
  ReturnKey mReturnType = ReturnKey::Default;
  InputMode mInputMode = InputMode::Any;
  InputFlag mInputFlag = InputFlag::None;
  TextFieldDelegate* mDelegate = nullptr;
  bool mEnabled = true;
  bool mEditing = false;
  bool mPressed = false;

  Ref<NinePatch> mBackground;
  Ref<TextLabel> mLabel;
  Ref<SingleTouchListener> mListener;
};

}  // namespace engine
