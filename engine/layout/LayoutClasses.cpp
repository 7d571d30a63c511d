// The class table: every class a layout file may name, with its properties and factory.
// NOTE: a new class (nine-slice sprite, scroll pane, …) is added here and nowhere else.
#include "engine/layout/LayoutClasses.h"

#include "engine/layout/LayoutFactories.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace layout_factories {
// The widget classes' factories, defined in LayoutFactories.cpp beside the others.
Node* makeNinePatch(const NodeDesc& desc, const LayoutSite& site);
Node* makeScrollPane(const NodeDesc& desc, const LayoutSite& site);
Node* makeTextField(const NodeDesc& desc, const LayoutSite& site);
Node* makeParticleEmitter(const NodeDesc& desc, const LayoutSite& site);
}  // namespace layout_factories

namespace {

namespace lf = layout_factories;

// Shared by the "target" property of buttons and menu entries. LayoutSite::targetOf singles out
// only "root", so a further word added here would mean the owner until it is handled there.
const std::vector<std::string> kTargets = {"owner", "root"};

// Appends to its own copy of the first list, so the caller's list is unchanged and the first
// list's entries stay in front, where findLayoutProp meets them first.
std::vector<PropSpec> join(std::vector<PropSpec> first, const std::vector<PropSpec>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Properties common to MenuEntry and ImageMenuEntry. The factories read "enabled",
// connectMenuEntry reads "onActivate" and LayoutSite::targetOf reads "target", so a rename here
// has to be made there too.
std::vector<PropSpec> menuEntryProps() {
  return {
      {"enabled", PropKind::Bool},
      {"onActivate", PropKind::Text},
      {"target", PropKind::Choice, Presence::Optional, kTargets},
  };
}

// Each row follows the member order of LayoutClass: name, own properties, role, factory, connector
// and, where given, the mutually exclusive properties. Property names must match the strings the
// factory reads, because Props::get answers null for an unknown name or another stored type, and
// the factory then uses its default as if the file had left the property out. A null connector
// makes bindAll skip the class.
std::vector<LayoutClass> widgetClasses() {
  return {
      {"NinePatch",
       {
           {"frame", PropKind::Text},
           {"file", PropKind::Text},
           {"capLeft", PropKind::Number},
           {"capTop", PropKind::Number},
           {"capRight", PropKind::Number},
           {"capBottom", PropKind::Number},
       },
       ClassRole::Plain,
       &lf::makeNinePatch,
       nullptr,
       {"frame", "file"}},
      {"ScrollPane",
       {
           {"viewSize", PropKind::Pair, Presence::Required},
           {"direction", PropKind::Choice, Presence::Optional, {"horizontal", "vertical", "both"}},
           {"clipping", PropKind::Bool},
           {"touchEnabled", PropKind::Bool},
           {"contentOffset", PropKind::Pair},
       },
       ClassRole::Plain,
       &lf::makeScrollPane,
       nullptr},
      {"TextField",
       {
           {"background", PropKind::Text},
           {"text", PropKind::Text},
           {"placeholder", PropKind::Text},
           {"font", PropKind::Text},
           {"fontSize", PropKind::Number},
           {"fontColor", PropKind::Color},
           {"placeholderColor", PropKind::Color},
           {"maxLength", PropKind::Int},
           {"returnKey",
            PropKind::Choice,
            Presence::Optional,
            {"default", "done", "send", "search", "go", "next"}},
           {"inputMode",
            PropKind::Choice,
            Presence::Optional,
            {"any", "email", "numeric", "phone", "url", "decimal", "singleLine"}},
           {"inputFlag",
            PropKind::Choice,
            Presence::Optional,
            {"none", "password", "sensitive", "capitalWords", "capitalSentences", "capitalAll"}},
           {"enabled", PropKind::Bool},
       },
       ClassRole::Plain,
       &lf::makeTextField,
       nullptr},
      {"ParticleEmitter",
       {
           {"file", PropKind::Text, Presence::Required},
           {"autoRemove", PropKind::Bool},
       },
       ClassRole::Plain,
       &lf::makeParticleEmitter,
       nullptr},
  };
}

// An empty property list, as for Node and Layer, means the class takes just the common properties.
// A row's role and connector are independent: Menu has a special role but nothing to connect,
// while PushButton is Plain and has a connector.
std::vector<LayoutClass> makeTable() {
  return {
      {"Node", {}, ClassRole::Plain, &lf::makeNode, nullptr},
      {"Layer", {}, ClassRole::Plain, &lf::makeLayer, nullptr},
      {"SolidLayer", {}, ClassRole::Plain, &lf::makeSolidLayer, nullptr},
      {"Sprite",
       {
           {"frame", PropKind::Text},
           {"file", PropKind::Text},
           {"flipX", PropKind::Bool},
           {"flipY", PropKind::Bool},
       },
       ClassRole::Plain,
       &lf::makeSprite,
       nullptr,
       {"frame", "file"}},
      {"TextLabel",
       {
           {"text", PropKind::Text},
           {"font", PropKind::Text},
           {"fontSize", PropKind::Number},
           {"hAlign", PropKind::Choice, Presence::Optional, {"left", "center", "right"}},
           {"vAlign", PropKind::Choice, Presence::Optional, {"top", "center", "bottom"}},
       },
       ClassRole::Plain,
       &lf::makeTextLabel,
       nullptr},
      {"PushButton",
       {
           {"normal", PropKind::Text},
           {"highlighted", PropKind::Text},
           {"disabled", PropKind::Text},
           {"title", PropKind::Text},
           {"titleFont", PropKind::Text},
           {"titleFontSize", PropKind::Number},
           {"titleColor", PropKind::Color},
           {"enabled", PropKind::Bool},
           {"preferredSize", PropKind::Pair},
           {"onTouchUpInside", PropKind::Text},
           {"target", PropKind::Choice, Presence::Optional, kTargets},
       },
       ClassRole::Plain,
       &lf::makePushButton,
       &lf::connectPushButton},
      {"Menu", {{"enabled", PropKind::Bool}}, ClassRole::Menu, &lf::makeMenu, nullptr},
      {"MenuEntry", menuEntryProps(), ClassRole::MenuEntry, &lf::makeMenuEntry, &lf::connectMenuEntry},
      {"ImageMenuEntry",
       join(menuEntryProps(),
            {
                {"normal", PropKind::Text, Presence::Required},
                {"selected", PropKind::Text},
                {"disabled", PropKind::Text},
            }),
       ClassRole::MenuEntry, &lf::makeImageMenuEntry, &lf::connectMenuEntry},
  };
}

}  // namespace

// The kinds match how applyCommon reads the values: "position" and "size" may hold percentages and
// are resolved, while "anchor" is a Pair whose raw numbers are used. The Opacity range of 0 to 255
// is what lets applyCommon narrow the int to uint8_t. A property added here takes effect only once
// applyCommon reads it, or the builder does so separately, as with "z".
const std::vector<PropSpec>& commonLayoutProps() {
  static const std::vector<PropSpec> props = {
      {"tag", PropKind::Int},         {"z", PropKind::Int},         {"name", PropKind::Text},
      {"position", PropKind::Point},  {"anchor", PropKind::Pair},   {"size", PropKind::Point},
      {"scale", PropKind::Number},    {"scaleX", PropKind::Number}, {"scaleY", PropKind::Number},
      {"rotation", PropKind::Number}, {"visible", PropKind::Bool},  {"color", PropKind::Color},
      {"opacity", PropKind::Opacity},
  };
  return props;
}

// Built on the first call and constant afterwards, so the pointers handed out by findLayoutClass
// and kept in the builder's list do not move. The basic classes come before the widgets.
const std::vector<LayoutClass>& layoutClasses() {
  static const std::vector<LayoutClass> table = [] {
    std::vector<LayoutClass> classes = makeTable();
    // The loop keeps the returned temporary alive until it ends, so each row can be moved out
    // instead of copied.
    for (LayoutClass& widget : widgetClasses()) classes.push_back(std::move(widget));
    return classes;
  }();
  return table;
}

// Compares names exactly, so "sprite" does not find "Sprite". The first match wins, and a null
// answer becomes the builder's "could not make a" error.
const LayoutClass* findLayoutClass(const std::string& name) {
  for (const LayoutClass& cls : layoutClasses()) {
    if (cls.name == name) return &cls;
  }
  return nullptr;
}

// The class's own properties are searched before the common ones, so a class may give a common
// name a different kind. The answer points into the given class or the static common list and must
// not outlive them.
const PropSpec* findLayoutProp(const LayoutClass& cls, const std::string& name) {
  for (const PropSpec& spec : cls.props) {
    if (spec.name == name) return &spec;
  }
  for (const PropSpec& spec : commonLayoutProps()) {
    if (spec.name == name) return &spec;
  }
  return nullptr;
}

// --- LayoutSite ---------------------------------------------------------------------------

void LayoutSite::warn(const NodeDesc& desc, const std::string& message) const {
  // A line reads like "menu.json: root.children[2] (Sprite): " followed by the message.
  log(LogPriority::Warn, "layout", mFileName + ": " + desc.path + " (" + desc.className + "): " + message);
}

// Anything other than "root", including a missing "target", means the owner. The root is null
// until setRoot has been called, so a connector that ran during the build would get null for
// "root".
Object* LayoutSite::targetOf(const NodeDesc& desc) const {
  if (desc.props.getString("target", "owner") == "root") return mRoot;
  return mOwner;
}

// The owner is asked even when the target is the root; the target is passed along so that the
// owner can decide whether to answer for it. An owner that does not implement HandlerResolver
// gives an empty function, which connectPushButton tests before attaching anything.
ControlHandler LayoutSite::resolveControl(const NodeDesc& desc, const std::string& handlerName) const {
  auto* resolver = dynamic_cast<HandlerResolver*>(mOwner);
  if (!resolver) return {};
  return resolver->resolveControl(targetOf(desc), handlerName);
}

// Follows the same route for menu entries. A null owner needs no check of its own, because
// dynamic_cast of a null pointer gives null and the empty handler is returned.
MenuHandler LayoutSite::resolveMenu(const NodeDesc& desc, const std::string& handlerName) const {
  auto* resolver = dynamic_cast<HandlerResolver*>(mOwner);
  if (!resolver) return {};
  return resolver->resolveMenu(targetOf(desc), handlerName);
}

}  // namespace engine
