// A push button: per-state backgrounds, an optional title, an enabled flag and touch-up handlers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Listener.h"
#include "engine/scene/Node.h"

namespace engine {

class TextLabel;

/// What a button reports to its handlers.
enum class ButtonEvent { TouchDown, DragEnter, DragExit, TouchUpInside, TouchUpOutside, TouchCancel };

/// The look a button shows.
enum class ButtonState { Normal, Highlighted, Disabled };

/// A button node. It shows the background of its state (highlighted while pressed, disabled while
/// not enabled; a state without its own background shows the normal one) and an optional title.
/// Anchor (0.5, 0.5). Its content size is the preferred size when one is set, else the normal
/// background's size, else the title's.
///
/// Its swallowing SingleTouchListener claims a touch that lands inside the button (world points
/// converted into the button's space) while the button is enabled and visible with all its
/// ancestors. Release inside fires TouchUpInside; a disabled button fires nothing.
class PushButton : public Node {
 public:
  using Handler = std::function<void(Object* sender, ButtonEvent event)>;

  static PushButton* create();
  PushButton();
  ~PushButton() override;
  /// A button showing the node as its normal background.
  static PushButton* createWithBackground(Node* normalBackground);
  bool init() override;
  bool init(Node* normalBackground);

  // --- State ------------------------------------------------------------------------------
  bool isEnabled() const { return mEnabled; }
  /// A disabled button shows the disabled look, takes no touch and drops a press in progress.
  void setEnabled(bool enabled);
  bool isHighlighted() const { return mHighlighted; }
  /// The state whose look is on show.
  ButtonState getState() const;

  // --- Look -------------------------------------------------------------------------------
  /// Sets (null: clears) the background of a state; the node becomes a child of the button and
  /// the one it replaces is removed with clean-up.
  void setBackgroundForState(Node* background, ButtonState state);
  /// The background shown in the state: its own, or the normal one when it has none.
  Node* getBackgroundForState(ButtonState state) const;
  /// Whether the state has a background of its own.
  bool hasOwnBackground(ButtonState state) const;

  /// Sets the title text, creating the title label (font "Helvetica", size 12) when there is none.
  void setTitle(const std::string& text);
  /// The title text; "" without a title label.
  std::string getTitle() const;
  /// The title label, or null.
  TextLabel* getTitleLabel() const { return mTitle; }
  /// Replaces the title label (null removes it).
  void setTitleLabel(TextLabel* label);

  /// Size the button takes; (0, 0) means "from the normal background".
  const Size& getPreferredSize() const { return mPreferredSize; }
  void setPreferredSize(const Size& size);
  /// Keeps the backgrounds and title centred. NOTE: a later change of look sizes the button
  /// again from its content unless a preferred size is set.
  void setContentSize(const Size& size) override;

  // --- Handlers ---------------------------------------------------------------------------
  /// Adds a handler for an event; handlers of one event run in the order they were added.
  void addHandler(ButtonEvent event, Handler handler);
  /// Adds a handler run when a press is released inside the button.
  void addTouchUpInsideHandler(Handler handler) {
    addHandler(ButtonEvent::TouchUpInside, std::move(handler));
  }
  void removeAllHandlers();
  /// Whether any handler listens for the event.
  bool hasHandler(ButtonEvent event) const;
  /// Runs the handlers of an event with this button as sender (the button is kept alive).
  void sendEvent(ButtonEvent event);

  SingleTouchListener* getTouchListener() const { return mListener; }
  /// Whether a world point lies inside the button's content rectangle.
  bool containsWorldPoint(Vec2 worldPoint) const;
  /// Whether the button would claim a touch at all (enabled, visible in the tree, active).
  bool claimsTouches() const;

  /// NOTE: leaving the running scene drops a press in progress.
  void onExit() override;

 private:
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch);
  void touchCancelled(Touch* touch);
  void setHighlighted(bool highlighted);
  void layoutContent();
  void updateShownBackground();

  bool usesBackground(const Node* node) const;

  // Children of the button; held so that a look removed by other code never dangles.
  Ref<Node> mBackgrounds[3];  // by ButtonState
  Ref<TextLabel> mTitle;
  Size mPreferredSize;
  bool mEnabled = true;
  bool mHighlighted = false;
  bool mPressed = false;  // a claimed touch is in progress
  bool mInsideAtLastMove = false;
  std::vector<std::pair<ButtonEvent, Handler>> mHandlers;
  Ref<SingleTouchListener> mListener;
};

}  // namespace engine
