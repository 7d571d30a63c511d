// MyHelpers: localising and re-fonting labels, nudging fonts down, and splitting labels into lines.
#include "MyHelpers.h"

#include <string>

#include "Constant.h"
#include "LocalizedString.h"
#include "engine/log/Log.h"
#include "engine/scene/TextLabel.h"

namespace {

constexpr const char* kTag = "MyHelpers";
// Labels of this size and up take the large font.
constexpr float kLargeFontSize = 18.0f;

// The font depends on the label's size: 18 and up gets the large one, 17.5 the normal one.
void localizeLabel(engine::TextLabel* label) {
  // NOTE: copy first: LocalizedString's fallback points into the label's own text.
  const std::string localized = LocalizedString(label->getText());
  label->setText(localized);
  label->setFontName(label->getFontSize() >= kLargeFontSize ? Constant::defaultFontNameJaLarge
                                                            : Constant::defaultFontNameJa);
}

}  // namespace

// Covers all descendants but not the node itself, so a label passed in directly stays as it is.
void MyHelpers::localizeStringAndFont(engine::Node* node) {
  if (node == nullptr) return;
  for (engine::Node* child : node->getChildren()) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(child)) localizeLabel(label);
    localizeStringAndFont(child);
  }
}

void MyHelpers::setFontAll(engine::Node* node, const std::string& font) {
  if (node == nullptr) return;
  for (engine::Node* child : node->getChildren()) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(child)) label->setFontName(font);
    localizeStringAndFont(child);
  }
}

void MyHelpers::adjustLabelPosition(engine::Node* node) {
  adjustLabelPosition(node, Constant::ADJUST_Y_FONTS);
}

// Walks all descendants and lowers each label whose font is listed by a share of its height: 40
// high with a factor of 0.1 moves down 4. The shift starts from the current position, so a second
// call moves the labels again.
void MyHelpers::adjustLabelPosition(engine::Node* node,
                                    const std::vector<std::pair<std::string, float>>& fonts) {
  if (node == nullptr) return;
  for (engine::Node* child : node->getChildren()) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(child)) {
      for (const auto& [font, factor] : fonts) {
        if (font != label->getFontName()) continue;
        label->setPositionY(label->getPositionY() - label->getBoundingBox().size.height * factor);
      }
    }
    adjustLabelPosition(child, fonts);
  }
}

// Gives a multi-line label its own line spacing by splitting it: the label keeps the first line,
// and each further line becomes a new sibling label with the same look.
void MyHelpers::changeLabelLineHeight(engine::TextLabel* label, float lineHeight) {
  if (label == nullptr) return;
  const std::vector<std::string> lines = MyHelpers::splitString(label->getText(), "\n");
  // A label already split holds a single line, so calling this again on it changes nothing.
  if (lines.size() < 2) return;
  engine::Node* parent = label->getParent();
  if (parent == nullptr) {
    engine::log(engine::LogPriority::Warn, kTag,
                "changeLabelLineHeight: the label has no parent for its lines");
    return;
  }
  // Measured before the text is cut to one line, because the top edge must be that of the whole
  // block.
  const engine::Rect box = label->getBoundingBox();
  const float x = label->getPositionX();
  const float top = box.getMinY() + box.size.height;
  // With the anchor at the top edge, lines hang down from top: for top 100 and a line height of 20
  // they sit at 100, 80 and 60.
  const engine::Vec2 anchor(label->getAnchorPoint().x, 1.0f);

  label->setText(lines[0]);
  label->setPosition(x, top);
  label->setAnchorPoint(anchor);
  for (size_t i = 1; i < lines.size(); ++i) {
    engine::TextLabel* line = engine::TextLabel::create(lines[i], label->getFontName(), label->getFontSize());
    if (line == nullptr) continue;
    line->setColor(label->getColor());
    line->setHorizontalAlignment(label->getHorizontalAlignment());
    line->setVerticalAlignment(label->getVerticalAlignment());
    line->setVisible(label->isVisible());
    line->setTag(label->getTag());
    line->setAnchorPoint(anchor);
    line->setPosition(x, top - static_cast<float>(i) * lineHeight);
    parent->addChild(line);
  }
}

void MyHelpers::changeLabelsLineHeight(const std::vector<engine::Node*>& nodes, float factor) {
  for (engine::Node* node : nodes) {
    auto* label = dynamic_cast<engine::TextLabel*>(node);
    if (label == nullptr) continue;
    changeLabelLineHeight(label, label->getFontSize() * factor);
  }
}
