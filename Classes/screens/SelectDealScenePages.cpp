// SelectDealScene: the page of squares, its cleared marks and page picture, and the page turns.
#include "SelectDealScene.h"

#include <algorithm>

#include "Classes/cardgame/DatabaseManager.h"
#include "Classes/cardgame/Games.h"
#include "Classes/foundation/Constant.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/resources/Texture.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/MenuEntry.h"
#include "engine/ui/PushButton.h"

namespace {
// Fills the grid with one page of deals, opens the squares of cleared ones, sets the page's
// background picture and slides between pages. The arrows, dots and flicks only change mPage and
// start the slide; updatePage then dresses the squares from mPage while the grid is off screen and
// schedules revealClearedSquares. The same squares serve every page: entry n of mSquares keeps its
// place in the grid and only its tag and look change. Code that runs after a delay must therefore
// check which deal a square shows by then.
constexpr const char* kClosedFrame = "square_close";
constexpr const char* kSelectedFrame = "square_selected";
constexpr float kSlideSeconds = 0.15f;
// Counted from the moment the page is filled, halfway through the turn. The slide back in takes
// 0.15 of it, so the database query and the picture load fall after the movement has ended.
constexpr float kMarksDelayAfterSlide = 0.3f;
// Must stay longer than the delay of the cleared marks, at most 0.3 here: revealClearedSquares
// also dresses the selected square if it is cleared, and the highlight has to come last.
constexpr float kSelectedDelay = 1.0f;
// Decoded page pictures a screen keeps: the page shown and the ones a flick either way comes back from.
constexpr std::size_t kKeptPagePictures = 3;
constexpr engine::Color3B kWhite{255, 255, 255};

/// Frames no square shows yet go in every purge of unused frames (each scene change and popup close);
/// adding the loaded sheet again gives them back at little cost.
void keepSquareFrames() {
  engine::FrameAtlas::instance().addSheet(SelectDealScene::kSquareSheet);
}

void enableButton(engine::PushButton* button, bool enabled) {
  if (button == nullptr) return;
  button->setEnabled(enabled);
  button->setOpacity(enabled ? 255 : 128);
}
}  // namespace

// Deal 437 on page 4 is entry 37. On page 3 the same deal gives 137, past the 100 squares, and
// null is returned; before the first page is filled the result is null too.
MySprite* SelectDealScene::squareOfDeal(int deal) const {
  const int n = deal - mPage * kDealsPerPage;
  if (deal < 0 || n < 0 || n >= static_cast<int>(mSquares.size())) return nullptr;
  return mSquares[static_cast<size_t>(n)];
}

// The selected square is raised above its neighbours. Deselecting relies on mOpened and
// mOpenFrame, which revealClearedSquares must have set for a cleared deal to get its open picture
// back.
void SelectDealScene::dressSquare(MySprite* square, bool selected) {
  keepSquareFrames();
  if (selected) {
    square->setSpriteFrame(kSelectedFrame);
    square->setLocalZOrder(1);
    square->setColor(kWhite);
    return;
  }
  square->setSpriteFrame(square->mOpened ? square->mOpenFrame : std::string(kClosedFrame));
  square->setLocalZOrder(0);
  square->setColor(square->mOpened ? kWhite : kClosedTint);
}

// Shows page mPage with all squares closed; the cleared marks follow after marksDelay seconds and
// the highlight later still. Squares are made on first need and in order, so a new one always
// lands at index n.
void SelectDealScene::updatePage(engine::Node* grid, float marksDelay) {
  if (grid == nullptr) return;
  keepSquareFrames();
  for (int n = 0; n < kDealsPerPage; ++n) {
    const int d = mPage * kDealsPerPage + n;
    const bool exists = n < static_cast<int>(mSquares.size());
    // Past the last deal, squares left from a fuller page are hidden and none are made: with 950
    // deals, page 9 shows entries 0 to 49.
    if (d >= mDealCount) {
      if (exists) mSquares[static_cast<size_t>(n)]->setVisible(false);
      continue;
    }
    if (!exists) {
      MySprite* made = MySprite::createWithSpriteFrameName(kClosedFrame);
      if (made == nullptr) return;
      mSquares.push_back(made);
      // The first square's width sets the spacing for all later ones.
      if (mSquareSize == 0) {
        mSquareSize = static_cast<int>(made->getBoundingBox().size.width);
        mSquareGap = 0;
      }
      const float w = static_cast<float>(mSquareSize);
      const float step = w + static_cast<float>(mSquareGap);
      // The bounding box includes the grid's scale, but children are placed in unscaled units, so
      // the scale is divided out: a box 210 high at scale 0.7 gives 300. The lower bound prevents
      // a division by zero.
      const float height = grid->getBoundingBox().size.height / std::max(grid->getScale(), 0.001f);
      made->setAnchorPoint({0.5f, 0.5f});
      // Rows run downwards from the top edge. With squares 30 wide, entry 23 is in column 3 and
      // row 2, so its centre is at x 105 and 75 below the top.
      made->setPosition({w * 0.5f + step * static_cast<float>(n % kColumns),
                         height - step * static_cast<float>(n / kColumns) - w * 0.5f});
      grid->addChild(made);
    }
    MySprite* square = mSquares[static_cast<size_t>(n)];
    square->setLocalZOrder(0);
    square->setVisible(true);
    square->setSpriteFrame(kClosedFrame);
    square->setColor(kClosedTint);
    square->setTag(d);
    square->mOpened = false;
    if (d != mSelectedDeal) continue;
    square->setLocalZOrder(1);
    // The counted reference keeps the screen alive until the delayed call has run.
    engine::Ref<SelectDealScene> self(this);
    MyHelpers::delay(kSelectedDelay, [self, d] {
      // The page may have turned since: the square then shows another deal.
      MySprite* now = self->squareOfDeal(d);
      if (self->mSelectedDeal != d || now == nullptr || now->getTag() != d) return;
      keepSquareFrames();
      now->setSpriteFrame(kSelectedFrame);
      now->setColor(kWhite);
    });
  }
  enableButton(leftButton, mPage > 0);
  enableButton(leftButtonUnder, mPage > 0);
  enableButton(rightButton, mPage < mPageCount - 1);
  enableButton(rightButtonUnder, mPage < mPageCount - 1);
  // Dots carry tags from 1, so page 0 has tag 1. The loop ends at the first missing dot.
  for (int i = 0; i < mPageCount && menu != nullptr; ++i) {
    auto* dot = dynamic_cast<engine::MenuEntry*>(menu->getChildByTag(i + 1));
    if (dot == nullptr) break;
    if (i == mPage) {
      dot->selected();
    } else {
      dot->unselected();
    }
  }
  runAction(engine::act::chain(
      {engine::act::wait(marksDelay), engine::act::call([this] { revealClearedSquares(); })}));
}

// Runs after the wait set by updatePage and reads mPage at that time. Entry n of the marks belongs
// to square n, and the shorter of the two lists ends the loop.
void SelectDealScene::revealClearedSquares() {
  if (sCurrentScene != this) return;
  keepSquareFrames();
  const auto marks = DatabaseManager::getInstance()->selectPlayedAndClearedFromIndex(
      mGameKind, mPage * kDealsPerPage, kDealsPerPage);
  for (size_t n = 0; n < marks.size() && n < mSquares.size(); ++n) {
    if (!marks[n].second) continue;
    MySprite* square = mSquares[n];
    // Remembered on the square so that dressSquare can restore the open look. Entry 0 gets picture
    // 2, entries 1 and 10 picture 1, and entry 11 picture 2 again.
    square->mOpened = true;
    // A checkerboard of the two open pictures.
    square->mOpenFrame = MyHelpers::formatString("square_open%d", ((n / 10 + n % 10) % 2 == 1) ? 1 : 2);
    square->setSpriteFrame(square->mOpenFrame);
    square->setColor(kWhite);
  }
  const std::vector<int> kinds = Games::getGames();
  const auto found = std::find(kinds.begin(), kinds.end(), mGameKind);
  const int k = found == kinds.end() ? -1 : static_cast<int>(found - kinds.begin());
  // The sheet number joins the kind's position and the page: position 2 and page 3 give 24, and
  // the picture inside is "square_bg03_04".
  const std::string sheet = MyHelpers::formatString("06_Deal_Select_b%d.plist", k * 10 + mPage + 1);
  engine::FrameAtlas& atlas = engine::FrameAtlas::instance();
  // Has to come before addSheet, which can then find the decoded picture in the store.
  reusePagePicture(sheet);
  atlas.addSheet(sheet);
  if (buttonArea != nullptr) {
    MyHelpers::replaceTexture(MyHelpers::formatString("square_bg%02d_%02d", k + 1, mPage + 1), buttonArea);
    keepPagePicture(sheet);
  }
  // The grid keeps its picture once set, so the page's sheet need not stay loaded.
  if (!mPageSheet.empty()) atlas.removeSheet(mPageSheet);
  mPageSheet = sheet;
}

// The list's own reference keeps a picture alive after the store has dropped it. A sheet not in
// the list changes nothing and is loaded in the usual way.
void SelectDealScene::reusePagePicture(const std::string& sheet) const {
  for (const auto& [name, texture] : mPagePictures) {
    if (name != sheet) continue;
    engine::TextureStore& store = engine::TextureStore::instance();
    if (store.find(texture->key()) == nullptr) store.add(texture.get());
    return;
  }
}

// Needs buttonArea, which the caller has tested. A sheet seen again moves to the back, and the
// front one goes when there are more than three: with 1, 2, 3 kept, returning to 2 gives 1, 3, 2,
// and page 4 then leaves 3, 2, 4.
void SelectDealScene::keepPagePicture(const std::string& sheet) {
  engine::Texture* texture = buttonArea->getTexture();
  if (texture == nullptr) return;
  mPagePictures.erase(std::remove_if(mPagePictures.begin(), mPagePictures.end(),
                                     [&sheet](const auto& kept) { return kept.first == sheet; }),
                      mPagePictures.end());
  mPagePictures.emplace_back(sheet, engine::Ref<engine::Texture>(texture));
  if (mPagePictures.size() > kKeptPagePictures) mPagePictures.erase(mPagePictures.begin());
}

// mPage must already hold the new page. Going forward in a window 320 wide, the grid leaves by 320
// to the left, is filled, jumps to 320 right of home and slides in.
void SelectDealScene::updatePageWithAnime(bool toNext) {
  if (buttonArea == nullptr) return;
  float d = engine::Runtime::instance().windowSize().width;
  if (toNext) d = -d;
  const engine::Vec2 away = buttonArea->getPosition() + engine::Vec2(d, 0);
  const engine::Vec2 before = mGridHome - engine::Vec2(d, 0);
  // A turn begun during another one replaces it. The grid leaves from wherever it is but still
  // ends at mGridHome, and the page filled is the latest mPage.
  buttonArea->stopAllActions();
  buttonArea->runAction(engine::act::chain({
      engine::act::glideTo(kSlideSeconds, away),
      engine::act::call([this] { updatePage(buttonArea, kMarksDelayAfterSlide); }),
      engine::act::placeAt(before),
      engine::act::glideTo(kSlideSeconds, mGridHome),
  }));
}

// Flicks go through the button handlers, which use neither argument, so the same click lock, sound
// and page limits apply.
void SelectDealScene::onFlick(int direction) {
  if (direction == 3) onClickRight(nullptr, engine::ButtonEvent::TouchUpInside);
  if (direction == 4) onClickLeft(nullptr, engine::ButtonEvent::TouchUpInside);
}

void SelectDealScene::onClickLeft(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  // The sound is played on the first page too; only the turn is left out.
  if (mPage <= 0) return;
  --mPage;
  updatePageWithAnime(false);
}

void SelectDealScene::onClickRight(engine::Object* sender, engine::ButtonEvent event) {
  (void)sender;
  (void)event;
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_S);
  mPageCount = mDealCount / kDealsPerPage + (mDealCount % kDealsPerPage != 0 ? 1 : 0);
  // Pages count from 0, so with 10 pages the last is 9 and no turn follows.
  if (mPage >= mPageCount - 1) return;
  ++mPage;
  updatePageWithAnime(true);
}

void SelectDealScene::onClickPageDot(engine::Object* sender) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  auto* dot = dynamic_cast<engine::MenuEntry*>(sender);
  if (dot == nullptr) return;
  const int old = mPage;
  // Undoes the offset of 1 in the dots' tags.
  mPage = dot->getTag() - 1;
  if (mPage != old) {
    updatePageWithAnime(mPage > old);
    return;
  }
  // No turn follows a tap on the current page's dot, so updatePage will not restore its selected
  // look; it is set here.
  dot->selected();
}
