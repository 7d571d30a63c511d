// Factories and handler connectors of the layout classes (used by the class table only).
#pragma once

#include "engine/layout/LayoutClasses.h"

namespace engine::layout_factories {

// Declares the functions that create a node from its checked description and the layout site. They
// share one signature, so a single function pointer type can refer to each of them.
Node* makeNode(const NodeDesc& desc, const LayoutSite& site);
Node* makeLayer(const NodeDesc& desc, const LayoutSite& site);
Node* makeSolidLayer(const NodeDesc& desc, const LayoutSite& site);
Node* makeSprite(const NodeDesc& desc, const LayoutSite& site);
Node* makeTextLabel(const NodeDesc& desc, const LayoutSite& site);
Node* makePushButton(const NodeDesc& desc, const LayoutSite& site);
Node* makeMenu(const NodeDesc& desc, const LayoutSite& site);
Node* makeMenuEntry(const NodeDesc& desc, const LayoutSite& site);
Node* makeImageMenuEntry(const NodeDesc& desc, const LayoutSite& site);

// Connectors take a node that already exists, so the matching factory has to run first.
void connectPushButton(Node* node, const NodeDesc& desc, const LayoutSite& site);
void connectMenuEntry(Node* node, const NodeDesc& desc, const LayoutSite& site);

}  // namespace engine::layout_factories
