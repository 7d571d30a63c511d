// Builds nodes from the class table, then binds: handlers, members (file order), loaded hook.
#include "engine/layout/LayoutBuilder.h"

#include <vector>

#include "engine/layout/Binding.h"
#include "engine/layout/LayoutClasses.h"
#include "engine/log/Log.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Window.h"

namespace engine {

namespace {

// Turns a layout description into live nodes in two passes. The first goes depth first: it makes
// each node through its class's factory, applies the common properties and records the node in a
// flat list. The second walks that list to connect handlers and offer named nodes to the owner,
// and it waits for the finished tree because a handler may target the root. The list points into
// the description, which must therefore outlive the build.
struct BuiltNode {
  Node* node;
  const NodeDesc* desc;
  const LayoutClass* cls;
};

void applyCommon(Node* node, const Props& props, const Size& parentSize) {
  if (auto* size = props.get<CoordPair>("size")) node->setContentSize(size->resolveSize(parentSize));
  if (auto* anchor = props.get<CoordPair>("anchor"))
    node->setAnchorPoint(Vec2(anchor->x.value, anchor->y.value));
  if (auto* position = props.get<CoordPair>("position"))
    node->setPosition(position->resolvePoint(parentSize));
  // The single-axis scales follow the uniform one, so a node that gives "scale" and "scaleX" ends
  // with its own value on the x axis.
  if (auto* scale = props.get<float>("scale")) node->setScale(*scale);
  if (auto* scaleX = props.get<float>("scaleX")) node->setScaleX(*scaleX);
  if (auto* scaleY = props.get<float>("scaleY")) node->setScaleY(*scaleY);
  if (auto* rotation = props.get<float>("rotation")) node->setRotation(*rotation);
  if (auto* visible = props.get<bool>("visible")) node->setVisible(*visible);
  if (auto* color = props.get<Color3B>("color")) node->setColor(*color);
  if (auto* opacity = props.get<int>("opacity")) node->setOpacity(uint8_t(*opacity));
  if (auto* tag = props.get<int>("tag")) node->setTag(*tag);
  if (auto* name = props.get<std::string>("name")) node->setName(*name);
}

class TreeBuilder {
 public:
  TreeBuilder(const std::string& fileName, LayoutSite& site) : mFileName(fileName), mSite(site) {}

  const std::vector<BuiltNode>& built() const { return mBuilt; }

  Node* buildNode(const NodeDesc& desc, const Size& parentSize) {
    const LayoutClass* cls = findLayoutClass(desc.className);
    Node* node = cls ? cls->create(desc, mSite) : nullptr;
    if (!node) {
      log(LogPriority::Error, "layout",
          mFileName + ": " + desc.path + ": could not make a " + desc.className);
      return nullptr;
    }
    // Has to come before the children, whose percentages resolve against this node's content size:
    // "50%" of a 200-point width gives a child 100.
    applyCommon(node, desc.props, parentSize);
    mBuilt.push_back({node, &desc, cls});
    for (const NodeDesc& childDesc : desc.children) {
      Node* child = buildNode(childDesc, node->getContentSize());
      // One child that cannot be made fails the whole tree, as the null passes up through each
      // level to build.
      if (!child) return nullptr;
      node->addChild(child, childDesc.props.getInt("z", child->getLocalZOrder()));
    }
    return node;
  }

 private:
  const std::string& mFileName;
  LayoutSite& mSite;
  std::vector<BuiltNode> mBuilt;  // file order: a node before its children, children in order
};

void loadSheets(const LayoutDesc& layout, const std::string& fileName) {
  for (const std::string& sheet : layout.sheets) {
    // A sheet that fails is logged and skipped, and the build goes on.
    if (!FrameAtlas::instance().addSheet(sheet)) {
      log(LogPriority::Error, "layout", fileName + ": sheet " + sheet + " could not be loaded");
    }
  }
}

void bindAll(const std::vector<BuiltNode>& built, const LayoutSite& site) {
  // Handlers are all connected before the first member is offered to the owner.
  for (const BuiltNode& entry : built) {
    if (entry.cls->connect) entry.cls->connect(entry.node, *entry.desc, site);
  }
  auto* binder = dynamic_cast<MemberBinder*>(site.owner());
  if (!binder) return;
  for (const BuiltNode& entry : built) {
    if (!entry.desc->member.empty()) binder->bindMember(site.owner(), entry.desc->member, entry.node);
  }
}

}  // namespace

Node* LayoutBuilder::build(const LayoutDesc& layout, const std::string& fileName, Object* owner) {
  loadSheets(layout, fileName);
  LayoutSite site(fileName, owner);
  TreeBuilder builder(fileName, site);
  // Holds a reference to the root while the owner's binding and hook code runs below.
  Ref<Node> root = builder.buildNode(layout.root, windowSize());
  if (!root) return nullptr;
  // Children get their z through addChild; the root is not added to a parent here, so its z is set
  // directly.
  if (auto* z = layout.root.props.get<int>("z")) root->setLocalZOrder(*z);
  // Must precede bindAll, since connectors reach this pointer through targetOf when a node's
  // "target" is "root".
  site.setRoot(root);
  bindAll(builder.built(), site);
  if (auto* hook = dynamic_cast<LoadedHook*>(owner)) hook->onLayoutLoaded(root);
  return root;
}

}  // namespace engine
