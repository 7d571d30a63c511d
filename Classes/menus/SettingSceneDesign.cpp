// SettingScene: the design tab's three rows (card fronts, card backs, table backgrounds), the
// selection of a design and the download of one that is not on the device yet.
#include "SettingScene.h"

#include <algorithm>

#include "Classes/foundation/Constant.h"
#include "Classes/foundation/GameOptions.h"
#include "Classes/foundation/LocalizedString.h"
#include "Classes/foundation/MyBaseScene.h"
#include "Classes/foundation/MyHelpers.h"
#include "Classes/foundation/MyOSService.h"
#include "Classes/foundation/MyScrollView.h"
#include "Classes/foundation/Sound.h"
#include "Classes/player/ContentsManager.h"
#include "Classes/player/GameUser.h"
#include "engine/actions/Actions.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Files.h"
#include "engine/resources/FrameAtlas.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/NinePatch.h"

namespace {

constexpr const char* kTag = "SettingScene";
// Seconds a finished download keeps its icon, slightly more than the 2.0 given to the completion
// toast. Until the icon goes, select turns the design away.
constexpr float kIconDelaySeconds = 2.1f;

// Looked up at each use, not kept, because a download can end after the player has moved to
// another scene.
engine::Scene* runningScene() {
  return engine::Runtime::instance().runningScene();
}

// How many downloadable designs of a kind the row shows: the unlocked ones that have a list entry
// (a restore or a shorter list may leave the count above the list).
int shownDownloads(int unlocked, size_t listLength) {
  // With 10 unlocked and 6 list entries this gives 6; a negative count gives 0. The result added
  // to the built-in count therefore never runs past the list.
  return std::clamp(unlocked, 0, static_cast<int>(listLength));
}

}  // namespace

/// What differs between the three rows.
struct SettingScene::RowSpec {
  const char* kind;  // ContentsManager kind
  // Designs 0 to builtIn - 1 ship with the app. Download numbers follow directly, so design n has
  // list index n - builtIn: card front 3 is entry 1.
  int builtIn;
  const char* builtInFrame;
  const char* downloadFrame;
  int visible;  // at most this many thumbnails in view
  const char* selectedFrame;
  int changeCode;
  // Used for the download record and the download request. Background 4 is file 5, while card back
  // 4 is file 4.
  int fileOffset;  // file number = design number + this
  const char* question;
  // The first current number for which the row starts scrolled: the rows of cards from their
  // at-most-visible count, the backgrounds already from the fifth.
  int scrollFrom;
};

// The tables are filled by position, so their values must stay in the field order of RowSpec. They
// are static, which lets callbacks fetch a row again by its kind long after the click.
const SettingScene::RowSpec& SettingScene::rowSpec(Design design) {
  static const RowSpec kFronts{ContentsManager::CARD_KEY,
                               2,
                               "settings_themes_thumbnail_cardfront_%02d",
                               "settings_themes_thumbnail_cardfront_%02d",
                               7,
                               "settings_themes_thumbnail_card_selected",
                               CHANGED_OPTION_CARD,
                               1,
                               "card%d",
                               7};
  static const RowSpec kBacks{ContentsManager::CARD_BACK_KEY,
                              4,
                              "settings_themes_thumbnail_cardback_%02d",
                              "thumbnail_cardback_%02d",
                              7,
                              "settings_themes_thumbnail_card_selected",
                              CHANGED_OPTION_CARD_BACK,
                              0,
                              "card%d",
                              7};
  static const RowSpec kBackgrounds{ContentsManager::BACKGROUND_KEY,
                                    4,
                                    "settings_themes_thumbnail_background_%02d",
                                    "thumbnail_background_%02d",
                                    5,
                                    "settings_themes_thumbnail_background_selected",
                                    CHANGED_OPTION_BACKGROUND,
                                    1,
                                    "background%d",
                                    4};
  switch (design) {
    case Design::CardFront:
      return kFronts;
    case Design::CardBack:
      return kBacks;
    case Design::Background:
      return kBackgrounds;
  }
  return kFronts;
}

// Returns a reference to the member pointer, so buildRow can assign the new content node through
// it. The pointer is null until a row has been built.
engine::Node*& SettingScene::containerOf(Design design) {
  switch (design) {
    case Design::CardFront:
      return cardContainer;
    case Design::CardBack:
      return cardBackContainer;
    case Design::Background:
      return backgroundContainer;
  }
  return cardContainer;
}

// Null when the layout bound no node for the row; callers check for that and go without the row.
engine::Node* SettingScene::placeOf(Design design) const {
  switch (design) {
    case Design::CardFront:
      return cardParent;
    case Design::CardBack:
      return cardBackParent;
    case Design::Background:
      return backgroundParent;
  }
  return nullptr;
}

// The reference leads straight into GameOptions: assigning to it changes the choice in memory at
// once, and GameOptions::save must follow to keep it.
int& SettingScene::currentNumber(Design design) {
  GameOptions* options = GameOptions::getInstance();
  switch (design) {
    case Design::CardFront:
      return options->cardNo;
    case Design::CardBack:
      return options->cardBackNo;
    case Design::Background:
      return options->backgroundNo;
  }
  return options->cardNo;
}

namespace {

// The list entry's URL of downloadable design n, or "" when the list has no such entry.
std::string downloadUrl(int designKind, int index) {
  // designKind is the Design value as an int, since a free function can't name the private enum: 0
  // fronts, 1 backs, otherwise backgrounds. Reordering the enum would silently pick the wrong list
  // here and in unlockedShown.
  const GameUser* user = GameUser::getInstance();
  if (index < 0) return {};
  const auto at = static_cast<size_t>(index);
  if (designKind == 0)
    return at < user->downloadCards.size() ? user->downloadCards[at].second : std::string();
  if (designKind == 1)
    return at < user->downloadCardBacks.size() ? user->downloadCardBacks[at].second : std::string();
  return at < user->downloadBackgrounds.size() ? user->downloadBackgrounds[at].url : std::string();
}

int unlockedShown(int designKind) {
  const GameUser* user = GameUser::getInstance();
  if (designKind == 0) return shownDownloads(user->unlockedCardCount, user->downloadCards.size());
  if (designKind == 1) return shownDownloads(user->unlockedCardBackCount, user->downloadCardBacks.size());
  return shownDownloads(user->unlockedBackgroundCount, user->downloadBackgrounds.size());
}

bool loadThumbnailSheet() {
  ContentsManager* contents = ContentsManager::getInstance();
  const std::string plist = MyHelpers::getWritablePath() + "thumbnail.plist";
  const std::string png = MyHelpers::getWritablePath() + "thumbnail.png";
  // The record, the plist and a valid image must all be present before the sheet is added. If one
  // is missing or adding fails, the download is requested and false is returned whatever its
  // outcome, so the rows being built show the built-in designs alone.
  if (!contents->downloadedContents[ContentsManager::THUMBNAIL_KEY].empty() &&
      engine::Files::instance().isFile(plist) && MyHelpers::isValidTextureImageFile(png)) {
    if (engine::FrameAtlas::instance().addSheet(plist)) return true;
  }
  GameUser::getInstance()->downloadThumbnail("");
  return false;
}

}  // namespace

// Needs both the record and the file, so a design whose file has vanished is offered for download
// again. The record is looked up by file number but the path is built from the design number:
// background 4 checks record 5 and passes 4 for the path.
bool SettingScene::isOnDisk(Design design, int n) {
  const RowSpec& spec = rowSpec(design);
  const int file = n + spec.fileOffset;
  if (!ContentsManager::getInstance()->isDownloaded(spec.kind, file)) return false;
  const std::string path = design == Design::CardBack
                               ? MyHelpers::getWritablePath() + spec.kind + std::to_string(n) + ".png"
                               : ContentsManager::getSpriteFrameName(spec.kind, n);
  return engine::Files::instance().isFile(path);
}

// Builds the rows from scratch. Afterwards a tap goes through onClickDesign to select, which
// either stores and marks the design or hands it to askDownload. The rows share the numbers in
// GameOptions and find their nodes by tag. The sheet is loaded first because the thumbnails are
// created by frame name.
void SettingScene::setupDesign() {
  const bool sheetLoaded = loadThumbnailSheet();
  // Clearing first keeps a second call from stacking rows. The container members still point at
  // the old content until buildRow replaces them, so nothing may use them in between.
  for (engine::Node* place : {cardParent, cardBackParent, backgroundParent})
    if (place != nullptr) place->removeAllChildren();
  buildRow(Design::CardFront, sheetLoaded);
  buildRow(Design::CardBack, sheetLoaded);
  buildRow(Design::Background, sheetLoaded);
}

void SettingScene::buildRow(Design design, bool sheetLoaded) {
  engine::Node* place = placeOf(design);
  if (place == nullptr) return;
  const RowSpec& spec = rowSpec(design);
  MyScrollView* view = MyScrollView::create(place->getContentSize(), nullptr);
  if (view == nullptr) return;
  place->addChild(view);
  view->setDirection(engine::ScrollDirection::Horizontal);
  engine::Node* content = engine::Node::create();
  // Must be set before the select call at the end, which finds the thumbnail to mark through this
  // member.
  containerOf(design) = content;
  view->setContainer(content);

  const int y = static_cast<int>(place->getBoundingBox().size.height * 0.5f);
  // Without the sheet, download designs are left out entirely instead of being logged one by one
  // as missing.
  const int downloads = sheetLoaded ? unlockedShown(static_cast<int>(design)) : 0;
  const int length = spec.builtIn + downloads;
  int x = 0;
  int step = 0;
  int firstWidth = 0;
  int shown = 0;
  for (int n = 0; n < length; ++n) {
    const bool builtIn = n < spec.builtIn;
    // Frame names count from 1: card back 0 is settings_themes_thumbnail_cardback_01, and card
    // back 4, the first download, is thumbnail_cardback_05.
    const std::string frame =
        MyHelpers::formatString(builtIn ? spec.builtInFrame : spec.downloadFrame, n + 1);
    engine::Sprite* thumbnail = MyHelpers::createSprite(frame);
    if (thumbnail == nullptr) {
      engine::logf(engine::LogPriority::Warn, kTag, "thumbnail %s is missing; design %d is not offered",
                   frame.c_str(), n);
      continue;
    }
    const float w = thumbnail->getBoundingBox().size.width;
    // Tests shown, not n, so a missing first thumbnail leaves no gap. x is the centre of the
    // current thumbnail: at width 100 the centres are 55, 160 and 265, with a step of 105.
    if (shown == 0) {
      x = static_cast<int>(w * 0.5f + 5);
      firstWidth = static_cast<int>(w);
    } else if (builtIn) {
      step = static_cast<int>(w + 5);
      x += step;
    } else {
      x = static_cast<int>(static_cast<float>(x) + w + 5);
    }
    ++shown;
    thumbnail->setPosition(static_cast<float>(x), static_cast<float>(y));
    // The tag is the design number, even when an earlier design was skipped. Taps and select rely
    // on it, so design numbers must stay below the marker tags 101 and 109.
    thumbnail->setTag(n);
    content->addChild(thumbnail, 1);
    // Built-in designs need no file check; a download icon goes on the others that are not on the
    // device.
    if (builtIn || isOnDisk(design, n)) continue;
    if (engine::NinePatch* icon =
            engine::NinePatch::createWithSpriteFrameName("settings_themes_icon_download")) {
      icon->setAnchorPoint(engine::Vec2(0, 1));
      icon->setPosition(0, thumbnail->getContentSize().height);
      icon->setTag(TAG_DOWNLOAD_ICON);
      thumbnail->addChild(icon, 2);
    }
  }
  view->setTapCallback([this, design](engine::Vec2, engine::Node* child) {
    // The selection frame is also a child of the content and can be hit by a tap. Its tag 109 is
    // dropped here, or it would be taken for a design number.
    if (child == nullptr || child->getTag() > 100) return;
    onClickDesign(design, child);
  });
  // x is the last centre, so a full width plus 5 leaves room beyond the last thumbnail: centre 265
  // and width 100 give 370.
  view->setContentSize(
      engine::Size(static_cast<float>(x + firstWidth + 5), view->getBoundingBox().size.height));
  const int current = currentNumber(design);
  // The upper bound leaves out the campaign number 98, which has no thumbnail to scroll to.
  const bool scroll = spec.scrollFrom <= current && current <= 97;
  // Stops the row from scrolling past its end. With 12 card fronts, 7 visible and number 9
  // current, steps is min(9, 5) = 5, and a step of 105 gives an offset of -525.
  const int steps = std::min(current, length - spec.visible);
  view->setContentOffset(scroll ? engine::Vec2(static_cast<float>(-(steps * step)), 0) : engine::Vec2(0, 0));
  // Draws the marks without storing anything. If the current design is a download whose file is
  // gone, this already asks to download it; the campaign number leaves the row unmarked.
  select(design, current, false);
}

void SettingScene::selectCard(int n, bool store) {
  select(Design::CardFront, n, store);
}
void SettingScene::selectCardBack(int n, bool store) {
  select(Design::CardBack, n, store);
}
void SettingScene::selectBackground(int n, bool store) {
  select(Design::Background, n, store);
}

// Makes design n the marked one and, with store, the saved one. The checks on downloads come
// before any change, so a design that is not on the device leaves the old choice and its marks in
// place.
void SettingScene::select(Design design, int n, bool store) {
  if (n == CAMPAIGN_DESIGN_NO) return;
  const RowSpec& spec = rowSpec(design);
  engine::Node* place = placeOf(design);
  if (n >= spec.builtIn) {
    if (!isOnDisk(design, n)) return askDownload(design, n);
    // Without the sheet there is no thumbnail for a download; a design on the device then passes
    // this check and can still be stored.
    engine::Node* thumbnail = place != nullptr ? MyHelpers::findByTag(place, n) : nullptr;
    // The download has just finished and its icon is still shown.
    if (thumbnail != nullptr && thumbnail->getChildByTag(TAG_DOWNLOAD_ICON) != nullptr) return;
  }
  int& current = currentNumber(design);
  if (n != current && place != nullptr) {
    // A selection leaves two marks with the same tag, the frame in the content and the icon inside
    // the thumbnail, so the search covers everything below the place. When n is already current,
    // as in a fresh row, there is nothing old to remove.
    for (engine::Node* mark : MyHelpers::findByTagAll(place, TAG_SELECTED_MARK)) mark->removeFromParent();
  }
  if (store) {
    // Must come before the campaign checks. With front and back both 98, choosing front 1 stores
    // 1, then resets the back to 0 through a nested select. That call finds the front at 1, no
    // longer 98, and so does not bounce back here.
    current = n;
    GameOptions* options = GameOptions::getInstance();
    // The campaign design is one set of front and back: a regular choice of either leaves it.
    if (design == Design::CardFront && options->cardBackNo == CAMPAIGN_DESIGN_NO) {
      options->cardBackNo = 0;
      // The nested call marks back 0 in its own row, and the play screen is told separately
      // because the caller reports just the kind that was clicked.
      selectCardBack(0, true);
      changedOption(CHANGED_OPTION_CARD_BACK);
    } else if (design == Design::CardBack && options->cardNo == CAMPAIGN_DESIGN_NO) {
      options->cardNo = 0;
      selectCard(0, true);
      changedOption(CHANGED_OPTION_CARD);
    }
    // Comes after the campaign reset, so both numbers are saved together.
    options->save();
  }
  engine::Node* content = containerOf(design);
  if (content == nullptr) return;
  engine::Node* thumbnail = content->getChildByTag(n);
  // The choice is already stored here; a design without a thumbnail merely gets no marks.
  if (thumbnail == nullptr) return;
  if (engine::NinePatch* frame = engine::NinePatch::createWithSpriteFrameName(spec.selectedFrame)) {
    frame->setPosition(thumbnail->getPosition());
    frame->setTag(TAG_SELECTED_MARK);
    // Order 0 puts the frame behind the thumbnails, which are added at order 1. It shares their
    // parent, so it can take the thumbnail's position unchanged.
    content->addChild(frame, 0);
  }
  if (engine::NinePatch* icon =
          engine::NinePatch::createWithSpriteFrameName("settings_themes_icon_selected")) {
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size size = thumbnail->getContentSize();
    // This icon is a child of the thumbnail, so its centre is measured in the thumbnail's own
    // size, not in row coordinates.
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    icon->setTag(TAG_SELECTED_MARK);
    thumbnail->addChild(icon);
  }
}

void SettingScene::onClickCard(engine::Object* sender, engine::ButtonEvent /*event*/) {
  onClickDesign(Design::CardFront, sender);
}
void SettingScene::onClickCardBack(engine::Object* sender, engine::ButtonEvent /*event*/) {
  onClickDesign(Design::CardBack, sender);
}
void SettingScene::onClickBackground(engine::Object* sender, engine::ButtonEvent /*event*/) {
  onClickDesign(Design::Background, sender);
}

void SettingScene::onClickDesign(Design design, engine::Object* sender) {
  if (ignoreClick()) return;
  Sound::getInstance()->playSE(Constant::SE::OK_L);
  auto* node = dynamic_cast<engine::Node*>(sender);
  // Tapping the current design plays the click but stores nothing and sends no option change.
  if (node == nullptr || node->getTag() == currentNumber(design)) return;
  select(design, node->getTag(), true);
  changedOption(rowSpec(design).changeCode);
}

// Asks the player, then downloads design n. A finished download does not select the design; that
// takes another tap once the icon is gone.
void SettingScene::askDownload(Design design, int n) {
  const RowSpec& spec = rowSpec(design);
  const std::string url = downloadUrl(static_cast<int>(design), n - spec.builtIn);
  if (url.empty()) {
    engine::logf(engine::LogPriority::Warn, kTag, "design %d of %s has no download entry", n, spec.kind);
    return;
  }
  // The player sees numbers from 1, so card front 3 is asked about as card4.
  const std::string message =
      MyHelpers::formatString(spec.question, n + 1) + LocalizedString("をダウンロードしますか？");
  // The reference keeps the popup object alive through the question and the download, even if it
  // is closed meanwhile. Being alive does not mean being open, hence the getInstance checks below.
  engine::Ref<SettingScene> popup(this);
  MyOSService::confirm("", message, [popup, design, n, url](bool yes) {
    if (!yes) return;
    const RowSpec& row = rowSpec(design);
    ContentsManager::getInstance()->downloadSpriteFrame(
        row.kind, n + row.fileOffset, url, [popup, design, n](bool ok) {
          const char* text = ok ? LocalizedString("ダウンロードが完了しました。")
                                : LocalizedString("ダウンロードが失敗しました。");
          MyHelpers::toastTop(runningScene(), "", text, "", 2.0f, true, false);
          // The toast above appears even after the popup was closed, but the icon is handled just
          // for the popup that is still the open one.
          if (!ok || SettingScene::getInstance() != popup.get()) return;
          popup->runAction(
              engine::act::chain({engine::act::wait(kIconDelaySeconds), engine::act::call([popup, design, n] {
                                    // Checked again because the popup can close during the wait.
                                    // The thumbnail is also looked up afresh, as setupDesign may
                                    // have rebuilt the row since.
                                    if (SettingScene::getInstance() != popup.get()) return;
                                    engine::Node* content = popup->containerOf(design);
                                    engine::Node* thumbnail = content ? content->getChildByTag(n) : nullptr;
                                    if (thumbnail == nullptr) return;
                                    if (engine::Node* icon = thumbnail->getChildByTag(TAG_DOWNLOAD_ICON))
                                      icon->removeFromParent();
                                  })}));
        });
  });
}

void SettingScene::onClickDownloadTest(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  downloadTest(Design::CardFront);
}
void SettingScene::onClickDownloadTest2(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {
  downloadTest(Design::CardBack);
}
void SettingScene::onClickDownloadTest3(engine::Object* /*sender*/, engine::ButtonEvent /*event*/) {}

// Fetches the next list entry without asking, taking the number of recorded downloads as its
// index. This relies on entries being downloaded in list order. The callers pass card fronts or
// card backs.
void SettingScene::downloadTest(Design design) {
  MyHelpers::toast(runningScene(), LocalizedString("ダウンロードを開始しました。"), 3.0f);
  const RowSpec& spec = rowSpec(design);
  const GameUser* user = GameUser::getInstance();
  const size_t listLength =
      design == Design::CardFront ? user->downloadCards.size() : user->downloadCardBacks.size();
  const auto recorded = ContentsManager::getInstance()->downloadedContents[spec.kind].size();
  if (recorded >= listLength) {
    MyHelpers::toast(runningScene(), LocalizedString("全てダウンロード済みです。"), 3.0f);
    return;
  }
  const int c = static_cast<int>(recorded);
  const std::string url = downloadUrl(static_cast<int>(design), c);
  // Two recorded card backs give c = 2 and file 2 + 4 + 0 = 6. The callback captures nothing, so
  // it does not depend on the popup still existing.
  ContentsManager::getInstance()->downloadSpriteFrame(
      spec.kind, c + spec.builtIn + spec.fileOffset, url, [](bool ok) {
        const char* text = ok ? LocalizedString("ダウンロードが終了しました。")
                              : LocalizedString("ダウンロードが失敗しました。");
        MyHelpers::toast(runningScene(), text, 3.0f);
      });
}
