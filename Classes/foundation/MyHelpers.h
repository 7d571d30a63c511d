// The game's toolkit: static helpers grouped by topic, each topic in its own MyHelpers<Topic>.cpp.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/base/Value.h"
#include "engine/net/HttpFields.h"

namespace engine {
class Node;
}

// Used by the scene-file, node, sprite and number-row helpers.
namespace engine {
class IntervalAction;
class Object;
class Scene;
class Sprite;
class TextLabel;
}  // namespace engine
class MyBaseScene;

// Used by the popup and toast queues.
namespace engine {
class Layer;
}  // namespace engine

// Used by the web-reply readers and the request forwarders. NOTE: picojson is only declared here;
// a file that calls the JSON helpers includes <picojson.h> itself.
namespace engine {
class JsonNode;
}  // namespace engine
namespace picojson {
class value;
}  // namespace picojson

class MyHelpers {
 public:
  // ---- Formatting and logging (MyHelpersFormat.cpp) ----

  /// Size of the format buffer: results are cut to kFormatBufferSize - 1 characters.
  static constexpr int kFormatBufferSize = 10240;

  /// printf-style text; longer results are cut to 10239 characters; empty when the buffer cannot be had.
  static std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
  /// Formats printf-style (same buffer rule) and writes the text to the platform log.
  static void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
  /// Does nothing: debug lines are switched off in this build.
  static void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2))) { (void)format; }

  // ---- Clock (MyHelpersTime.cpp) and date texts (MyHelpersDate.cpp) ----

  /// Wall-clock seconds since 1970 with microseconds, from the engine clock; -1 when it cannot be read.
  static double getCurrentTime();
  /// The local date and time now as "YYYY/MM/DD hh:mm:ss"; empty when the clock fails.
  static std::string getCurrentTimeStr();
  /// Seconds since 1970 of a local "%Y-%m-%d %H:%M:%S" text (fields that do not parse stay zero).
  static double strDateTimeTo19700101Sec(const std::string& text);
  /// Today's local date; month 1 to 12. The outputs are left as they are when the clock fails.
  static void getToday(int* year, int* month, int* day);

  // ---- Calendar arithmetic (MyHelpersCalendar.cpp) ----

  /// Steps (year, month) one month back.
  static void getPrevMonth(int* year, int* month);
  /// Steps (year, month) one month forward.
  static void getNextMonth(int* year, int* month);
  /// Gregorian leap year.
  static bool isLeapYear(int year);
  /// Days of the month; 31 for a month number outside 1 to 12.
  static int getLastDayFromYearMonth(int year, int month);
  /// Weekday of the local date, 0 = Sunday to 6 = Saturday; -1 when the system cannot convert it.
  static int getDayOfWeek(int year, int month, int day);
  /// Week rows (5 or 6) of a month calendar whose weeks start on Sunday.
  static int getWeeksOfMonth(int year, int month);

  // ---- Delayed calls (MyHelpersDelay.cpp) ----

  /// Runs callback once after `seconds` as an action of `node` (null: the running scene); 0 means the
  /// next frame. The callback dies with the node's actions: cleaning the node up first cancels it.
  /// For the game thread; a call from another thread is logged and handed over to it.
  static void delay(float seconds, std::function<void()> callback, engine::Node* node = nullptr);

  // ---- Files, version and geometry (MyHelpersMisc.cpp) ----

  /// The engine's writable folder for this application, ending with "/".
  static std::string getWritablePath();
  /// The application's version text as the platform gives it (cached there); empty when unknown.
  static std::string getAppVersion();
  /// Euclidean distance of two points, single precision.
  static float getDistanceWithPoint(engine::Vec2 a, engine::Vec2 b);

  // ---- Scene files and node tools (MyHelpersScene.cpp, MyHelpersNodes.cpp, MyHelpersLabels.cpp) ----

  /// A new scene holding the tree of a layout file ("<Name>.ccbi"), bindings delivered to the owner.
  /// Null, with a log line, when the file is missing or unreadable. The reader lives to the frame's end.
  static engine::Scene* createSceneWithCcbi(const std::string& file, engine::Object* owner);
  /// The tree of a layout file, bindings delivered to the owner; null (logged) when it cannot be read.
  static engine::Node* createNodeWithCcbi(const std::string& file, engine::Object* owner);
  /// Builds the file with `layer` as its owner, localises and places its labels and adds the tree
  /// to the layer; answers the tree, null (nothing added) when the file cannot be built.
  static engine::Node* addLocalizedCcbi(engine::Node* layer, const std::string& file);
  /// The first node with the tag under `node`, depth first (a node before its children, children in
  /// order); `node` itself is never answered. An untagged node (-1) never matches. Null when none.
  static engine::Node* findByTag(engine::Node* node, int tag);
  /// Every node with the tag under `node`, in findByTag's order.
  static std::vector<engine::Node*> findByTagAll(engine::Node* node, int tag);
  /// Localises every label under `node` and gives it the large font from size 18 up, else the
  /// normal one; `node` itself is not changed.
  static void localizeStringAndFont(engine::Node* node);
  /// Sets the font of the direct-child labels (text kept), then localizeStringAndFont on each child.
  static void setFontAll(engine::Node* node, const std::string& font);
  /// Moves down every label under `node` whose font is in Constant::ADJUST_Y_FONTS (height x factor).
  static void adjustLabelPosition(engine::Node* node);
  /// The same with the given (font, factor) list.
  static void adjustLabelPosition(engine::Node* node,
                                  const std::vector<std::pair<std::string, float>>& fonts);
  /// Lays a multi-line label out as one label per line, `lineHeight` apart, hanging from the old top
  /// edge; the extra lines are new labels beside it in its parent. One line: nothing changes.
  static void changeLabelLineHeight(engine::TextLabel* label, float lineHeight);
  /// changeLabelLineHeight(label, font size x factor) for each label of the list; others are skipped.
  static void changeLabelsLineHeight(const std::vector<engine::Node*>& nodes, float factor);
  /// The value under the key, or the one shared null value; never inserts.
  static const engine::Var& getValue(const engine::VarMap& map, const std::string& key);
  /// The screen layer on top of a scene: its last child when that is a screen, or the child before
  /// a popup or loading overlay lying over it. Null when there is none.
  static MyBaseScene* sceneToMyBaseScene(engine::Node* node);
  /// Pauses `node` and all its descendants, skipping the subtree of `except` (null: none).
  static void pauseAll(engine::Node* node, engine::Node* except);
  /// pauseAll(child, null) for each direct child; `node` itself keeps running.
  static void pauseChildrenAll(engine::Node* node);
  /// Resumes `node` and all its descendants.
  static void resumeAll(engine::Node* node);
  /// resumeAll(child) for each direct child.
  static void resumeChildrenAll(engine::Node* node);
  /// Fades every direct child out over `seconds`; answers a new fade-out of the same length for
  /// the caller to run on `node` itself.
  static engine::IntervalAction* fadeOutChildren(engine::Node* node, float seconds);

  // ---- Sprites, number rows and textures (MyHelpers{Sprites,Numbers,Textures}.cpp) ----

  /// The sprite sheet that is always loaded, again after every purge.
  static constexpr const char* kCommonSheet = "02_Common.plist";

  /// A new sprite: an image file when the name ends in ".png", else the named frame. Null when the
  /// picture is missing.
  static engine::Sprite* createSprite(const std::string& name);
  /// Gives the sprite the image file or the named frame; a missing picture leaves it unchanged.
  static void replaceTexture(const std::string& name, engine::Sprite* sprite);
  /// Shows the decimal text of `number` in the row, filled from the right (the rest hidden);
  /// characters without a sprite are skipped. Answers the count of characters.
  static int applyNumber(const std::vector<engine::Sprite*>& sprites, int number, const std::string& pattern);
  /// Shows a text of digits and ":" "." "#" "/" (frames "colon", "period", "sharp", "slash") the
  /// same way; answers its length.
  static int applyNumber(const std::vector<engine::Sprite*>& sprites, const std::string& text,
                         const std::string& pattern);
  /// Builds an empty row (count sprites on the pattern's 0, anchor (0, 0.5), children of parent),
  /// shows the number and centres the shown sprites on `centre`.
  static void applyNumberAndInitCenter(engine::Node* parent, engine::Vec2 centre, int count,
                                       std::vector<engine::Sprite*>& sprites, int number,
                                       const std::string& pattern);
  /// The same for a text.
  static void applyNumberAndInitCenter(engine::Node* parent, engine::Vec2 centre, int count,
                                       std::vector<engine::Sprite*>& sprites, const std::string& text,
                                       const std::string& pattern);
  /// Moves every sprite of the row left by half the width of its visible sprites.
  static void applyCenterToRight(const std::vector<engine::Sprite*>& sprites);
  /// Moves every sprite of the row right by half the width of its visible sprites.
  static void applyCenterToLeft(const std::vector<engine::Sprite*>& sprites);
  /// Covers the node's bounding box with copies of the picture, overlapping by one point.
  static void addTiledBackground(engine::Node* node, const std::string& name);
  /// Loads an image into the texture cache; true when a texture results.
  static bool addTextureCache(const std::string& path);
  /// True when the image file decodes; leaves no cache entry for the path.
  static bool isValidTextureImageFile(const std::string& path);
  /// isValidTextureImageFile of the sheet's image: the name with its first ".plist" made ".png".
  static bool isValidTextureAtlas(const std::string& name);
  /// Drops the textures, then the sprite frames, that nothing uses; then loads kCommonSheet again.
  static void removeUnusedSpriteFrame();
  /// Does nothing.
  static void dumpSpriteFrames() {}
  /// Called on the game thread once a picture is saved: the file's full path, or "" when it was not written.
  using SavedFileCallback = std::function<void(const std::string& path)>;
  /// Draws the sprite's current frame at its scale into a picture of its bounding-box size (whole
  /// points) and saves it without alpha as `fileName` (a plain ".png" name) in the writable folder,
  /// replacing the file whole or not at all. `callback` runs in a later frame; a failure is logged.
  static void saveTextureFile(engine::Sprite* sprite, const std::string& fileName,
                              SavedFileCallback callback);
  /// (red, green, blue, alpha) of a 0xAARRGGBB colour.
  static engine::Color4B color2Color4B(unsigned int colour);
  /// (red, green, blue) of a 0xAARRGGBB colour.
  static engine::Color3B color2Color3B(unsigned int colour);
  /// True on the short design screen: window height / width below 1.775 (320 x 480, not 320 x 568).
  static bool isUnder4InchDevice();
  /// False: there is no tablet layout.
  static bool isTablet() { return false; }
  /// 1.0.
  static float getScaledDensity() { return 1.0f; }

  // ---- Encodings and digests (MyHelpersEncoding.cpp) ----

  /// Percent-encoding for form values: letters, digits and "-" "." "_" "~" stay, every other byte
  /// becomes "%" and two lower-case hex digits (a space is %20).
  static std::string urlEncode(const std::string& text);
  /// Standard Base64 (RFC 4648) of the bytes, padded, no line breaks; empty for an empty text.
  static std::string base64Encode(const std::string& text);
  /// Lower-case hex text of `count` bytes, two characters per byte; empty for none.
  static std::string bin2String(const unsigned char* bytes, int count);
  /// The MD5 digest of the text's bytes as 32 lower-case hex characters.
  static std::string createMD5(const std::string& text);
  /// The six-digit transfer code of a user id ("%06d"); the same number gives the same code everywhere.
  static std::string createNumberFromNumber(int number);

  // ---- Text lists and link queries (MyHelpersLists.cpp) ----

  /// (deal, flag) pairs as the backup stores them.
  using IntBoolList = std::vector<std::pair<int, bool>>;

  /// The pieces between separators, in order; empty pieces stay ("" gives one empty piece).
  static std::vector<std::string> splitString(const std::string& text, const std::string& separator);
  /// (first, second) of each item that has a pair separator; other items are skipped.
  static std::vector<std::pair<std::string, std::string>> splitStringPair(const std::string& text,
                                                                          const std::string& itemSeparator,
                                                                          const std::string& pairSeparator);
  /// key=value items of a query joined by "&" (the later of equal keys wins); items that are not
  /// exactly one pair are skipped. No decoding.
  static std::map<std::string, std::string> parseUrlParams(const std::string& text);
  /// "12_1,15_0,40_1" of the pairs; empty for none.
  static std::string vectorIntBool2string(const IntBoolList& list);
  /// The pairs of an int-bool list text; reading stops at the first item without "_".
  static IntBoolList string2vectorIntBool(const std::string& text);
  /// Seconds of an "h:m:s.ss" text (any one character between the fields); 0 unless all parts read.
  static double hhmmss99ToSec(const std::string& text);
  /// The 249 country codes of the profile's picker, "JPN" first.
  static std::vector<std::string> getLangCodeList();

  // ---- High-score lists (MyHelpersHighScores.cpp) ----

  /// Longest name part of a high-score key ("<name>.<place>" must fit 255 characters).
  static constexpr size_t kMaxHighScoreNameLength = 253;

  /// The stored list of the name, best first (0 to 3 values of 1 or more); empty for a name too long.
  static std::vector<int> getHighScores(const std::string& name);
  /// Inserts a positive score in front of equal ones and stores the best three; answers its 0-based
  /// place, or -1 (nothing stored) when it is not positive, misses a full list or the name is too long.
  static int addHighScore(const std::string& name, int score);

  // ---- JSON readers and the preference import (MyHelpersJson.cpp) ----

  /// A JSON object as picojson holds it (picojson::object), spelled out so no <picojson.h> is needed.
  using JsonObject = std::map<std::string, picojson::value>;
  /// The type the system keeps under a preference key; None: the system keeps nothing there.
  enum class PreferenceType { Unknown, Bool, Int, Float, Double, String, None };
  /// Which members a JSON import may write; the default writes every member with its own type.
  struct PreferenceImportRules {
    /// Only keys starting with one of these are written; an empty list allows every key.
    std::vector<std::string> allowedPrefixes;
    /// Keys starting with one of these are never written.
    std::vector<std::string> refusedPrefixes;
    /// When set, a member is written only with the type the system keeps under its key (a number
    /// may fill an int, float or double); Unknown lets the member's JSON type decide; None refuses it.
    std::function<PreferenceType(const std::string& key)> storedType;
  };
  /// The rules of a restore: the backup's exported prefixes minus the ones kept apart, and the fixed
  /// type the system stores under each of those keys (a key of no known type is refused).
  static PreferenceImportRules restoreImportRules();
  /// Writes the members of the object into the preference store, in key order: bools, numbers (as
  /// ints, toward zero, clamped) and strings; other types are skipped. Without overwrite, keys the
  /// store already holds are left. Flushes at the end; answers how many members were written.
  static int json2MyUserDefault(const JsonObject& object, bool overwrite);
  /// The same, writing only what the rules allow; one log line names refused keys, never values.
  static int json2MyUserDefault(const JsonObject& object, bool overwrite, const PreferenceImportRules& rules);
  /// The object found along a "/"-separated path of object members; an empty object when any step
  /// is missing or not an object.
  static JsonObject picojsonGetObject(const JsonObject& object, const std::string& path);
  /// The first child of that name that reads as an int (a number, or a string with a leading
  /// decimal int); the default when none does.
  static int Json_getInt(const engine::JsonNode* node, const std::string& name, int defaultValue);
  /// The first child of that name that reads as a number (single precision; a string with ":" reads
  /// as hhmmss99ToSec); the default when none does.
  static double Json_getDouble(const engine::JsonNode* node, const std::string& name, double defaultValue);

  // ---- Web requests (MyHelpersRequests.cpp) ----

  /// Form fields in the order they are sent.
  using RequestFields = engine::HttpFields;
  using TreeReply = std::function<void(int status, const engine::JsonNode* root)>;
  using ValueReply = std::function<void(int status, const picojson::value& value)>;
  using TextReply = std::function<void(int status, const std::string& body)>;
  using DownloadReply = std::function<void(int status, bool ok)>;

  /// Form POST of the fields with the header lines; the callback runs once, on the game thread in a
  /// later frame, with the status (0 when no reply came) and the body read as a JSON tree (null
  /// when it does not parse; valid only during the callback).
  static void postRequest(const std::string& url, const std::vector<std::string>& headers,
                          const RequestFields& fields, TreeReply callback);
  /// The same with the body read as a picojson value (null when it does not parse).
  static void postRequest(const std::string& url, const std::vector<std::string>& headers,
                          const RequestFields& fields, ValueReply callback);
  /// The same with the raw body.
  static void postRequest(const std::string& url, const std::vector<std::string>& headers,
                          const RequestFields& fields, TextReply callback);
  /// Downloads into `path`: ok is true only when a status 200 body was written whole; otherwise the
  /// old file is left as it was.
  static void download(const std::string& url, const std::vector<std::string>& headers,
                       const RequestFields& fields, const std::string& path, DownloadReply callback);
  /// Whether a reply counts: status 200, a body that parsed and, when codes are given, a "ret"
  /// (-1 when missing) among them.
  static bool isReplySuccess(int status, const engine::JsonNode* root,
                             const std::vector<int>& acceptedRet = {});
  static bool isReplySuccess(int status, const picojson::value& reply,
                             const std::vector<int>& acceptedRet = {});

  // ---- Popup and toast queues, scene changes, the back key (MyHelpers{Popups,Toasts,BackKey}.cpp) ----

  /// What the queues and the screen base need of the play screen, the player data and the menus,
  /// which are built on top of this toolkit. Each owner fills its entries while it lives; an empty
  /// entry means "nothing there" (no play screen, no backup request, no campaign button...).
  struct Neighbours {
    /// True while a play screen is alive (PlayScene::getCurrentScene() not null).
    std::function<bool()> playScreenExists;
    /// The live play screen's pauseTimer() / resumeTimer().
    std::function<void()> pauseTimer;
    std::function<void()> resumeTimer;
    /// The live play screen's controller has a game in play (GameLogicBase::mPlaying).
    std::function<bool()> gameInPlay;
    /// The live play screen's saveGame().
    std::function<void()> saveGame;
    /// PlayScene::firstFlow (0 when no first-run guidance runs).
    std::function<int()> firstFlow;
    /// GameUser::bannerUse.
    std::function<bool()> bannerUse;
    /// Reads and clears GameUser::backupRequested.
    std::function<bool()> takeBackupRequest;
    /// GameUser::startBackupFlow().
    std::function<void()> startBackupFlow;
    /// SettingScene::loadCampaignButton(node).
    std::function<void(engine::Node*)> loadCampaignButton;
    /// CampaignScene::createScene().
    std::function<engine::Scene*()> createCampaignScene;
  };
  /// The one set of neighbour entries.
  static Neighbours& neighbours();

  /// One queued popup: the parent it was queued for (null: the running scene when it shows) and
  /// the popup, retained while queued.
  using PopupEntry = std::pair<engine::Ref<engine::Node>, engine::Ref<engine::Layer>>;
  /// The popup queue, first in first out; the front entry is the popup on screen.
  static std::vector<PopupEntry> sPopups;
  /// Run by the one-argument close when set; nothing sets it.
  static std::function<void()> closePopupCallback;

  /// One queued top toast. The entry holds references while queued (parent, toast and panel).
  struct ToastItem {
    engine::Ref<engine::Node> parent;
    engine::Ref<engine::Node> node;
    engine::Ref<engine::Node> panel;
    float seconds = 0;
  };
  /// The toast queue, first in first out; the front entry is the toast on screen.
  static std::vector<ToastItem> sToasts;

  /// Queues the popup for the parent (null: the running scene); shows it at once when the queue
  /// was empty.
  static void addPopupLayer(engine::Node* parent, engine::Layer* popup);
  /// Slides the popup's panel out in 0.1 s, then runs the common close path and the callback.
  static void removePopupLayer(engine::Layer* popup, std::function<void()> callback);
  /// The same with closePopupCallback; a null popup means the popup on screen (nothing happens
  /// when the queue is empty).
  static void removePopupLayer(engine::Layer* popup);
  /// Drops, and releases, every queued entry whose parent is not null.
  static void cancelPopupLayer();
  /// Drops, and releases, the popup's own entry, leaving the popup where it is: for a popup that
  /// goes away with its scene, so the scene change does not carry it into the next one.
  static void dropPopupLayer(engine::Layer* popup);
  /// True while the popup queue is not empty.
  static bool isPopuplayerDisplayed();
  /// The popup on screen (the queue's front), or null.
  static engine::Layer* frontPopup();
  /// True when the scene has children and its last child is a screen without a native view.
  static bool canAddPopupScene(engine::Scene* scene);
  /// The scene change every screen uses: drops parent-bound popups and the toast on screen, and
  /// carries the other queued popups into the new scene one frame after it starts.
  static void replaceScene(engine::Scene* scene);
  /// One back press, wherever it came from. Swallowed while a toast with its back-key block is on
  /// screen; else to the front popup's own rule (the queue's, or one laid on the running scene
  /// outside the queue when it lies over it), else to the loading overlay lying on top of the
  /// running scene, else to the screen of the running scene. Other toasts never take it.
  static void deliverBackKey();

  /// A plain text toast, not queued (Toast::createToast()->show(parent, text, seconds)).
  static void toast(engine::Node* parent, const std::string& text, float seconds);
  /// Builds a message toast (title, detail, optional icon) and queues it.
  static void toastTop(engine::Node* parent, const std::string& title, const std::string& detail,
                       const std::string& icon, float seconds, bool bannerOffset, bool blockBackKey);
  /// Queues a prepared toast (added hidden to the parent); shows it at once when the queue was empty.
  static void toastTop(engine::Node* parent, engine::Node* toastNode, engine::Node* panel, float seconds,
                       bool bannerOffset);
  /// Shows a toast now, whatever the queue holds: slides the panel down from the top edge in 0.3 s,
  /// holds it, slides it back in 0.3 s, then shows the next queued toast.
  static void toastTopForceImpl(engine::Node* parent, engine::Node* toastNode, engine::Node* panel,
                                float seconds, bool bannerOffset);
  /// Empties the toast queue; a toast on screen finishes its own run.
  static void cancelToastTop();
  /// Puts the queues and the neighbour entries back to their start (tests, a fresh run).
  static void resetPopupsAndToasts();

  /// Steps of the queues, public for the screens that build on them.
  static void showPopupLayerNow(engine::Node* parent, engine::Layer* popup);
  static void closePopupLayerCommon(engine::Layer* popup, const std::function<void()>& callback);
  static void showNextQueuedToast(engine::Node* toastNode);
};
