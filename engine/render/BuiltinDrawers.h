// The drawers of the engine's own node kinds, registered once before the first drawing.
#pragma once

namespace engine {
class DrawContext;
class Node;
}  // namespace engine

namespace engine::render_detail {

/// Registers the drawers of SolidLayer, Sprite, TextLabel, NinePatch, ScrollPane and the cascading kinds.
void registerBuiltinDrawers();

/// Draws a TextLabel's text with the font, in the label's colour.
void drawTextLabel(const Node& node, DrawContext& context);

}  // namespace engine::render_detail
