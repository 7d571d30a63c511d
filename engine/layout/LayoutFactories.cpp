// Makes each class's node and applies its own properties; wires button and menu handlers.
#include "engine/layout/LayoutFactories.h"

#include "engine/scene/ImageMenuEntry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuEntry.h"
#include "engine/scene/SolidLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/NinePatch.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/PushButton.h"
#include "engine/ui/ScrollPane.h"
#include "engine/ui/TextField.h"

namespace engine::layout_factories {

namespace {

constexpr const char* kDefaultFont = "Helvetica";
constexpr float kDefaultFontSize = 12;

// A sprite of a file or frame name; an empty sprite, with a warning, when it does not load.
Sprite* imageOrPlaceholder(const std::string& name, const NodeDesc& desc, const LayoutSite& site) {
  if (Sprite* sprite = Sprite::create(name)) return sprite;
  site.warn(desc, "image " + name + " is missing; an empty sprite stands in");
  return Sprite::create();
}

// An optional image: null when the property is absent.
Sprite* optionalImage(const char* property, const NodeDesc& desc, const LayoutSite& site) {
  const std::string* name = desc.props.get<std::string>(property);
  return name ? imageOrPlaceholder(*name, desc, site) : nullptr;
}

// Takes the name strictly as a file, whereas imageOrPlaceholder accepts a frame name too. The new
// sprite starts with one reference: release gives it up on failure, and autorelease hands it to
// the pool on success, so a caller that wants to keep the sprite must retain it or add it to a
// parent.
Sprite* spriteOfFile(const std::string& file) {
  auto* sprite = new Sprite();
  if (!sprite->initWithFile(file)) {
    sprite->release();
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

// The fallthrough answer is the same as the "left" that makeTextLabel passes when the property is
// absent.
TextHAlign hAlignOf(const std::string& text) {
  if (text == "center") return TextHAlign::Center;
  if (text == "right") return TextHAlign::Right;
  return TextHAlign::Left;
}

// Top covers both the word "top" and any text not matched above.
TextVAlign vAlignOf(const std::string& text) {
  if (text == "center") return TextVAlign::Center;
  if (text == "bottom") return TextVAlign::Bottom;
  return TextVAlign::Top;
}

// The cap insets a node gives as border widths; a border it leaves out keeps a third of its side.
Rect capInsetsOf(const Props& props, const Size& picture) {
  // For a picture 30 wide with only capLeft 6, the right border stays 10, so the middle starts at
  // 6 and is 30 - 6 - 10 = 14 wide.
  float left = props.getFloat("capLeft", picture.width / 3);
  float right = props.getFloat("capRight", picture.width / 3);
  float top = props.getFloat("capTop", picture.height / 3);
  float bottom = props.getFloat("capBottom", picture.height / 3);
  return Rect(left, top, picture.width - left - right, picture.height - top - bottom);
}

// One given border is enough; capInsetsOf then fills in the other three.
bool hasCapInsets(const Props& props) {
  return props.has("capLeft") || props.has("capTop") || props.has("capRight") || props.has("capBottom");
}

// "both" has no test of its own and is reached as the fallback.
ScrollDirection directionOf(const std::string& text) {
  if (text == "horizontal") return ScrollDirection::Horizontal;
  if (text == "vertical") return ScrollDirection::Vertical;
  return ScrollDirection::Both;
}

// These words mirror the "returnKey" choices in the class table. A choice added there without a
// test here would quietly act as "default".
ReturnKey returnKeyOf(const std::string& text) {
  if (text == "done") return ReturnKey::Done;
  if (text == "send") return ReturnKey::Send;
  if (text == "search") return ReturnKey::Search;
  if (text == "go") return ReturnKey::Go;
  if (text == "next") return ReturnKey::Next;
  return ReturnKey::Default;
}

// Paired with the "inputMode" choices in the class table; "any" is the fallback, so a word without
// a test here ends up as Any.
InputMode inputModeOf(const std::string& text) {
  if (text == "email") return InputMode::EmailAddress;
  if (text == "numeric") return InputMode::Numeric;
  if (text == "phone") return InputMode::PhoneNumber;
  if (text == "url") return InputMode::Url;
  if (text == "decimal") return InputMode::Decimal;
  if (text == "singleLine") return InputMode::SingleLine;
  return InputMode::Any;
}

// Exactly one flag comes out, since the property holds a single word; "none" takes the fallback.
InputFlag inputFlagOf(const std::string& text) {
  if (text == "password") return InputFlag::Password;
  if (text == "sensitive") return InputFlag::Sensitive;
  if (text == "capitalWords") return InputFlag::CapitalWords;
  if (text == "capitalSentences") return InputFlag::CapitalSentences;
  if (text == "capitalAll") return InputFlag::CapitalAll;
  return InputFlag::None;
}

// The nine-patch made of a picture, or an empty one, with a warning, when the picture did not load.
NinePatch* ninePatchOrPlaceholder(NinePatch* made, const std::string& name, const NodeDesc& desc,
                                  const LayoutSite& site) {
  if (made) return made;
  site.warn(desc, "image " + name + " is missing; an empty nine-patch stands in");
  return NinePatch::create();
}

}  // namespace

Node* makeNode(const NodeDesc&, const LayoutSite&) {
  return Node::create();
}

Node* makeLayer(const NodeDesc&, const LayoutSite&) {
  return Layer::create();
}

Node* makeSolidLayer(const NodeDesc&, const LayoutSite&) {
  // Starts opaque white; the builder's applyCommon then sets "color" and "opacity" where the file
  // gives them.
  return SolidLayer::create(Color4B(255, 255, 255, 255));
}

Node* makeSprite(const NodeDesc& desc, const LayoutSite& site) {
  Sprite* sprite = nullptr;
  // The table allows at most one of "frame" and "file"; if a description holds both, the frame is
  // used and the file is not looked at.
  if (const std::string* frame = desc.props.get<std::string>("frame")) {
    sprite = Sprite::createWithSpriteFrameName(*frame);
    if (!sprite) site.warn(desc, "frame " + *frame + " is missing; an empty sprite stands in");
  } else if (const std::string* file = desc.props.get<std::string>("file")) {
    sprite = spriteOfFile(*file);
    if (!sprite) site.warn(desc, "image file " + *file + " is missing; an empty sprite stands in");
  }
  // Reached with no picture named as well as after a failed load, but only the failed load has
  // logged a warning.
  if (!sprite) sprite = Sprite::create();
  if (!sprite) return nullptr;
  sprite->setFlippedX(desc.props.getBool("flipX", false));
  sprite->setFlippedY(desc.props.getBool("flipY", false));
  return sprite;
}

Node* makeTextLabel(const NodeDesc& desc, const LayoutSite&) {
  const Props& props = desc.props;
  TextLabel* label = TextLabel::create(props.getString("text"), props.getString("font", kDefaultFont),
                                       props.getFloat("fontSize", kDefaultFontSize));
  if (!label) return nullptr;
  label->setHorizontalAlignment(hAlignOf(props.getString("hAlign", "left")));
  label->setVerticalAlignment(vAlignOf(props.getString("vAlign", "top")));
  return label;
}

Node* makePushButton(const NodeDesc& desc, const LayoutSite& site) {
  PushButton* button = PushButton::create();
  if (!button) return nullptr;
  // A state without an image is passed on as null. The empty sprite and its warning are kept for
  // an image that is named but does not load.
  button->setBackgroundForState(optionalImage("normal", desc, site), ButtonState::Normal);
  button->setBackgroundForState(optionalImage("highlighted", desc, site), ButtonState::Highlighted);
  button->setBackgroundForState(optionalImage("disabled", desc, site), ButtonState::Disabled);
  const Props& props = desc.props;
  // The title's font, size and color matter only together with "title"; without it no label is
  // made and they are not read.
  if (const std::string* title = props.get<std::string>("title")) {
    TextLabel* label = TextLabel::create(*title, props.getString("titleFont", kDefaultFont),
                                         props.getFloat("titleFontSize", kDefaultFontSize));
    if (label) label->setColor(props.getColor("titleColor", Color3B::WHITE));
    button->setTitleLabel(label);
  }
  // A Pair holds plain numbers, so the raw values are taken without resolving against the parent.
  if (const CoordPair* preferred = props.get<CoordPair>("preferredSize")) {
    button->setPreferredSize(Size(preferred->x.value, preferred->y.value));
  }
  button->setEnabled(props.getBool("enabled", true));
  return button;
}

Node* makeMenu(const NodeDesc& desc, const LayoutSite&) {
  Menu* menu = Menu::create();
  if (menu) menu->setEnabled(desc.props.getBool("enabled", true));
  return menu;
}

Node* makeMenuEntry(const NodeDesc& desc, const LayoutSite&) {
  MenuEntry* entry = MenuEntry::create();
  if (entry) entry->setEnabled(desc.props.getBool("enabled", true));
  return entry;
}

Node* makeImageMenuEntry(const NodeDesc& desc, const LayoutSite& site) {
  // The three images are arguments of one call, whose evaluation order C++ leaves open, so
  // warnings about missing ones may appear in any order.
  ImageMenuEntry* entry =
      ImageMenuEntry::create(optionalImage("normal", desc, site), optionalImage("selected", desc, site),
                             optionalImage("disabled", desc, site));
  if (entry) entry->setEnabled(desc.props.getBool("enabled", true));
  return entry;
}

// Called from bindAll once the whole tree exists, because the handler's target may be the root. A
// button that names no handler is skipped silently; a name that the owner does not resolve is
// reported, and the button stays in the tree.
void connectPushButton(Node* node, const NodeDesc& desc, const LayoutSite& site) {
  auto* button = dynamic_cast<PushButton*>(node);
  const std::string* name = desc.props.get<std::string>("onTouchUpInside");
  if (!button || !name) return;
  ControlHandler handler = site.resolveControl(desc, *name);
  if (!handler) {
    site.warn(desc, "no handler " + *name + " for its target; the button stays inert");
    return;
  }
  button->addTouchUpInsideHandler(std::move(handler));
}

// Serves both menu entry classes, which share this connector in the table. As with buttons, only a
// handler that is named but not found leads to a warning.
void connectMenuEntry(Node* node, const NodeDesc& desc, const LayoutSite& site) {
  auto* entry = dynamic_cast<MenuEntry*>(node);
  const std::string* name = desc.props.get<std::string>("onActivate");
  if (!entry || !name) return;
  MenuHandler handler = site.resolveMenu(desc, *name);
  if (!handler) {
    site.warn(desc, "no handler " + *name + " for its target; the entry stays inert");
    return;
  }
  // The entry's callback gets a MenuEntry*, while MenuHandler takes an Object*, so a lambda
  // bridges the two. It owns the handler by move, as the local one ends with this function.
  entry->setHandler([handler = std::move(handler)](MenuEntry* sender) { handler(sender); });
}

Node* makeNinePatch(const NodeDesc& desc, const LayoutSite& site) {
  const Props& props = desc.props;
  NinePatch* patch = nullptr;
  // Frame goes before file, as in makeSprite. With neither, an empty patch is made without a
  // warning.
  if (const std::string* frame = props.get<std::string>("frame")) {
    patch = ninePatchOrPlaceholder(NinePatch::createWithSpriteFrameName(*frame), *frame, desc, site);
  } else if (const std::string* file = props.get<std::string>("file")) {
    patch = ninePatchOrPlaceholder(NinePatch::createWithFile(*file), *file, desc, site);
  } else {
    patch = NinePatch::create();
  }
  // Has to wait until the patch exists, because a border left out is a third of the picture's
  // original size. When no border is given, setCapInsets is not called and the patch keeps the
  // insets it was created with.
  if (patch && hasCapInsets(props)) patch->setCapInsets(capInsetsOf(props, patch->getOriginalSize()));
  return patch;
}

Node* makeScrollPane(const NodeDesc& desc, const LayoutSite&) {
  const Props& props = desc.props;
  // The table marks "viewSize" as required; the empty Size covers a description that lacks it all
  // the same.
  const CoordPair* view = props.get<CoordPair>("viewSize");
  ScrollPane* pane = ScrollPane::create(view ? Size(view->x.value, view->y.value) : Size());
  if (!pane) return nullptr;
  // A pane that gives none of these scrolls both ways, clips to its bounds and takes touches.
  pane->setDirection(directionOf(props.getString("direction", "both")));
  pane->setClippingToBounds(props.getBool("clipping", true));
  pane->setTouchEnabled(props.getBool("touchEnabled", true));
  if (const CoordPair* offset = props.get<CoordPair>("contentOffset")) {
    pane->setContentOffset(Vec2(offset->x.value, offset->y.value));
  }
  return pane;
}

Node* makeTextField(const NodeDesc& desc, const LayoutSite& site) {
  const Props& props = desc.props;
  NinePatch* background = nullptr;
  // The background is optional: without the property the field is created with null, and with a
  // name that does not load it gets an empty nine-patch.
  if (const std::string* name = props.get<std::string>("background")) {
    background = ninePatchOrPlaceholder(NinePatch::create(*name), *name, desc, site);
  }
  // Created with an empty size, since "size" is a common property that the builder applies after
  // this factory returns.
  TextField* field = TextField::create(Size(), background);
  if (!field) return nullptr;
  field->setFont(props.getString("font", kDefaultFont), props.getFloat("fontSize", kDefaultFontSize));
  field->setFontColor(props.getColor("fontColor", Color3B::WHITE));
  field->setPlaceholderColor(props.getColor("placeholderColor", Color3B::GRAY));
  field->setPlaceholder(props.getString("placeholder"));
  field->setMaxLength(props.getInt("maxLength", -1));
  field->setReturnType(returnKeyOf(props.getString("returnKey", "default")));
  field->setInputMode(inputModeOf(props.getString("inputMode", "any")));
  field->setInputFlag(inputFlagOf(props.getString("inputFlag", "none")));
  field->setText(props.getString("text"));
  field->setEnabled(props.getBool("enabled", true));
  return field;
}

Node* makeParticleEmitter(const NodeDesc& desc, const LayoutSite& site) {
  const std::string file = desc.props.getString("file");
  ParticleEmitter* emitter = ParticleEmitter::create(file);
  if (!emitter) {
    site.warn(desc, "particle file " + file + " did not load; an idle emitter stands in");
    emitter = ParticleEmitter::create();
  }
  if (emitter) emitter->setAutoRemoveOnFinish(desc.props.getBool("autoRemove", false));
  return emitter;
}

}  // namespace engine::layout_factories
