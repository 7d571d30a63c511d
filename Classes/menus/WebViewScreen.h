// What the help, information and campaign screens share: where the web view goes, the spinner and
// its load end, the banner, the language of the pages and closing the view when the screen leaves.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/menus/WebLinks.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace webscreen {

/// "ja" on a Japanese device, else "en".
std::string languageCode();
/// "%s" of the pattern replaced by languageCode().
std::string withLanguage(const std::string& pattern);

/// With banners off, "webParent" reaches 50 units lower and is 50 units taller.
void growOverBanner(engine::Node* webParent);
/// The world position of the lower-left corner of the node's bounding box.
engine::Vec2 worldOrigin(engine::Node* webParent);

/// The service's own roots, as the link decisions compare them.
std::vector<std::string> ownRoots();

/// Opens the view with a filter that decides from the shared state on the caller's thread and hands
/// each command to `perform` on the game thread, where `alive` must still answer true. The load-end
/// callback hides the spinner and its backdrop on the game thread. Answers the view id (0: none).
unsigned long openView(const std::string& address, engine::Vec2 origin, engine::Size size,
                       std::shared_ptr<weblinks::ViewState> state, weblinks::ViewState::Decider decider,
                       std::function<bool()> alive, std::function<void(const weblinks::Decision&)> perform,
                       std::function<void()> hideSpinner);

/// Closes the view and empties both standing callback slots.
void closeView(unsigned long viewId);

/// The banner of the help and information screens: moved to "adParent", or created there.
void placeBanner(engine::Node* adParent);

/// Tiles "bg_result" of "png4444_2.plist" over the node, when there is one.
void tileBackground(engine::Node* backgroundParent);

}  // namespace webscreen
