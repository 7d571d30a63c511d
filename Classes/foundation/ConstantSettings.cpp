// Constants: reading the build's settings file and composing the texts that depend on it.
#include "Constant.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "ConstantValues.h"
#include "engine/json/JsonValue.h"
#include "engine/log/Log.h"
#include "engine/net/UrlPolicy.h"
#include "engine/resources/Files.h"

namespace Constant {

namespace {

// Reads the settings JSON into a fresh set of values, checks each field against its required form,
// composes the addresses that depend on the roots and then replaces gValues in one assignment.
// loadPackagedSettings locates the file under the asset root and passes it to loadSettings, which
// runs the steps in a fixed order: roots and secrets, links and ids, composed texts. A refused
// field becomes an empty text with a warning and does not stop the others, so a partly valid file
// still supplies its good values. gSettingsRead records that a read was attempted, not that it
// succeeded.
constexpr const char* kTag = "Constant";

// The form a configured value must have.
enum class Form { ServiceRoot, Link, AccessKey, HexKey, Credential, DigestSalt, GameServiceId, AdvertUnit };

bool isAsciiAlnum(char c) {
  // Plain ranges do not depend on the locale and accept negative char values, unlike std::isalnum.
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool isGameServiceIdChar(char c) {
  return isAsciiAlnum(c) || c == '-' || c == '_';
}

bool allOf(const std::string& text, size_t length, bool (*accept)(char)) {
  // The length must match exactly: for 16, texts of 15 or 17 characters fail, and so does an empty
  // one.
  if (text.size() != length) return false;
  for (char c : text) {
    if (!accept(c)) return false;
  }
  return true;
}

std::string toLower(std::string text) {
  // The cast is needed because std::tolower is undefined for negative char values, which bytes
  // above 0x7f can be.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool hasPrefixIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && toLower(text.substr(0, prefix.size())) == prefix;
}

// Printable ASCII without blanks; '%' is refused too, because several composed texts are formats.
bool isPlainUrlText(const std::string& text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // The bounds shut out control characters, the blank, DEL and the bytes of non-ASCII UTF-8. An
    // empty text never enters the loop and passes, so callers must refuse it by another test.
    if (u <= 0x20 || u >= 0x7f || c == '%') return false;
  }
  return true;
}

// Why a root is refused, empty when it is accepted: the HTTP client's own URL policy decides, so a root
// is accepted here exactly when requests to it would be sent; and the text must be plain, because the
// root is composed into format strings.
std::string serviceRootProblem(const std::string& root) {
  if (!isPlainUrlText(root)) return "a root is printable ASCII without blanks or '%'";
  const engine::UrlVerdict verdict = engine::checkUrl(root);
  if (verdict != engine::UrlVerdict::Allowed) return engine::describeVerdict(verdict);
  return std::string();
}

// The composed paths begin with "/", so a slash left on the root would be doubled. A root ending
// in "//" loses both, and a text made of slashes alone becomes empty.
std::string withoutTrailingSlashes(std::string root) {
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

bool isAcceptedLink(const std::string& link) {
  if (!isPlainUrlText(link)) return false;
  for (const char* scheme : {"https://", "http://", "market://"}) {
    if (hasPrefixIgnoringCase(link, scheme) && link.size() > std::string(scheme).size()) return true;
  }
  return false;
}

// A new Form needs a case here and in refusalReason; without one its values are refused by the
// final return.
bool hasForm(const std::string& value, Form form) {
  switch (form) {
    case Form::ServiceRoot:
      return isAcceptedServiceRoot(value);
    case Form::Link:
      return isAcceptedLink(value);
    case Form::AccessKey:
      return allOf(value, 16, isAsciiAlnum);
    case Form::HexKey:
      return allOf(value, 16, isLowerHex);
    case Form::Credential:
      return allOf(value, 8, isAsciiAlnum);
    case Form::DigestSalt:
      return allOf(value, 9, isAsciiAlnum);
    case Form::GameServiceId:
      return allOf(value, 18, isGameServiceIdChar);
    case Form::AdvertUnit:
      return allOf(value, 20, isAsciiAlnum);
  }
  return false;
}

// These texts repeat the lengths tested in hasForm, so change both together.
const char* refusalReason(Form form) {
  switch (form) {
    case Form::ServiceRoot:
      return "is refused; requests to it will not be sent";
    case Form::Link:
      return "is refused: a link must be an http, https or market address";
    case Form::AccessKey:
      return "is refused: an access key has 16 letters and digits";
    case Form::HexKey:
      return "is refused: this access key has 16 lower-case hexadecimal digits";
    case Form::Credential:
      return "is refused: the authentication pair has 8 letters and digits each";
    case Form::DigestSalt:
      return "is refused: a digest salt has 9 letters and digits";
    case Form::GameServiceId:
      return "is refused: a game-service id has 18 characters";
    case Form::AdvertUnit:
      return "is refused: an advert unit id has 20 letters and digits";
  }
  return "is refused";
}

// Reads the fields of one settings file into a fresh set of values.
class SettingsReader {
 public:
  explicit SettingsReader(const picojson::object& root) : mRoot(root) {}

  bool allAccepted() const { return mAllAccepted; }

  // The field's text when present, a string and of the right form; else empty, with a log line that
  // names the field (never the value).
  std::string read(const char* section, const char* field, Form form) {
    std::string name = std::string(section) + "." + field;
    const picojson::value* value = find(section, field);
    // The type is tested before get, because picojson treats get on another type as an error. A
    // key written as a bare number in the file is therefore refused, even if its digits would fit.
    if (value == nullptr || !value->is<std::string>()) return refuse(name, "is missing or not a text");
    std::string text = value->get<std::string>();
    // Roots take their own path so that the check and the returned text both use the form without
    // trailing slashes, and so that the log gives the exact problem.
    if (form == Form::ServiceRoot) {
      text = withoutTrailingSlashes(text);
      const std::string problem = serviceRootProblem(text);
      if (!problem.empty())
        return refuse(name, "is refused: " + problem + "; requests to it will not be sent");
      return text;
    }
    if (!hasForm(text, form)) return refuse(name, refusalReason(form));
    return text;
  }

  // A field of a nested object keyed by a number ("5", "111").
  std::string readKeyed(const char* section, const char* field, int key, Form form) {
    // The log name includes the key, for example "gameServices.clearAchievements.111".
    std::string name = std::string(section) + "." + field + "." + std::to_string(key);
    const picojson::value* table = find(section, field);
    if (table == nullptr || !table->is<picojson::object>()) return refuse(name, "is missing");
    const picojson::object& entries = table->get<picojson::object>();
    // JSON object keys are texts, so 111 is looked up as "111"; an entry written "0111" is not
    // found.
    auto it = entries.find(std::to_string(key));
    if (it == entries.end() || !it->second.is<std::string>()) return refuse(name, "is missing or not a text");
    const std::string& text = it->second.get<std::string>();
    if (!hasForm(text, form)) return refuse(name, refusalReason(form));
    return text;
  }

 private:
  // The result points into the parsed document. Null means that the section is absent or not an
  // object, or that the field is absent; the field's own type is left to the caller.
  const picojson::value* find(const char* section, const char* field) const {
    auto sectionIt = mRoot.find(section);
    if (sectionIt == mRoot.end() || !sectionIt->second.is<picojson::object>()) return nullptr;
    const picojson::object& fields = sectionIt->second.get<picojson::object>();
    auto fieldIt = fields.find(field);
    if (fieldIt == fields.end()) return nullptr;
    return &fieldIt->second;
  }

  // Returning the empty text lets callers log, mark the failure and give their result in one
  // return statement. The mark is never set back within a reader.
  std::string refuse(const std::string& name, const std::string& reason) {
    engine::logf(engine::LogPriority::Warn, kTag, "settings: %s %s", name.c_str(), reason.c_str());
    mAllAccepted = false;
    return std::string();
  }

  // Borrowed, so the parsed document must outlive the reader; loadSettings declares the document
  // first for that reason to hold.
  const picojson::object& mRoot;
  bool mAllAccepted = true;
};

// Root + path, or empty when the root was refused.
std::string compose(const std::string& root, const char* path) {
  // Without this test a refused root would leave a bare path such as "/campaign/morvesta/", which
  // is not empty and would pass for a configured value.
  if (root.empty()) return std::string();
  return root + path;
}

void readRootsAndSecrets(SettingsReader& reader, detail::ConfiguredValues* values) {
  values->serviceRoot = reader.read("service", "root", Form::ServiceRoot);
  values->campaignDownloadRoot = reader.read("service", "campaignDownloadRoot", Form::ServiceRoot);
  values->advertRoot = reader.read("service", "advertRoot", Form::ServiceRoot);
  values->wapiAccessKey = reader.read("keys", "wapiAccessKey", Form::AccessKey);
  // This key has the narrower form: an upper-case "A" is refused here but accepted in
  // wapiAccessKey.
  values->rankingAccessKey = reader.read("keys", "rankingAccessKey", Form::HexKey);
  values->campaignUser = reader.read("keys", "campaignUser", Form::Credential);
  values->campaignPassword = reader.read("keys", "campaignPassword", Form::Credential);
  values->userIdDigestSalt = reader.read("keys", "userIdDigestSalt", Form::DigestSalt);
  values->advertDigestSalt = reader.read("keys", "advertDigestSalt", Form::DigestSalt);
}

void readLinksAndIds(SettingsReader& reader, detail::ConfiguredValues* values) {
  values->appStore = reader.read("links", "appStore", Form::Link);
  values->appStoreAccount = reader.read("links", "appStoreAccount", Form::Link);
  values->appShare = reader.read("links", "appShare", Form::Link);
  values->webSite = reader.read("links", "webSite", Form::Link);
  values->socialPage = reader.read("links", "socialPage", Form::Link);

  values->leaderboardTotalClear = reader.read("gameServices", "leaderboardTotalClear", Form::GameServiceId);
  for (int kind : {5, 6}) {
    // The entry is created even when its id is refused, and then holds an empty text.
    values->leaderboards[kind] = reader.readKeyed("gameServices", "leaderboards", kind, Form::GameServiceId);
  }
  // The thresholds come from the entries emptyValues put there: one added there is asked for here,
  // while one found only in the file is ignored.
  for (auto& [threshold, id] : values->clearAchievements) {
    id = reader.readKeyed("gameServices", "clearAchievements", threshold, Form::GameServiceId);
  }
  for (auto& [kind, entry] : values->dealsAllClearAchievements) {
    // Only the id comes from the file; the flag keeps the false set by emptyValues.
    entry.first = reader.readKeyed("gameServices", "dealsAllClearAchievements", kind, Form::GameServiceId);
  }

  values->adTopJa = reader.read("adverts", "topJa", Form::AdvertUnit);
  values->adTopWw = reader.read("adverts", "topWw", Form::AdvertUnit);
  values->adPlayJa = reader.read("adverts", "playJa", Form::AdvertUnit);
  values->adPlayWw = reader.read("adverts", "playWw", Form::AdvertUnit);
  values->adResultJa = reader.read("adverts", "resultJa", Form::AdvertUnit);
  values->adResultWw = reader.read("adverts", "resultWw", Form::AdvertUnit);
}

// Runs after the roots are read. Each root fails on its own: a refused advertRoot empties only the
// two pause pages, and a refused campaignDownloadRoot only the download address.
void composeTexts(detail::ConfiguredValues* values) {
  const std::string& root = values->serviceRoot;
  values->helpUrl = compose(root, "/common_contents/brasquel/help/%s/pyramid.html");
  values->rulesUrl = compose(root, "/common_contents/solitaire/rules/%s/rules_pyramid.html");
  values->infoUrlJa = compose(root, "/common_contents/appinfo/android/ja/");
  values->infoUrlUs = compose(root, "/common_contents/appinfo/android/en/");
  // Roots cannot contain '%', so the only conversions are those written here, filled in this
  // order: "en", 5 and 12 end in "challenge/en/halvanis.html?g=5&d=12".
  values->dealShareUrl = compose(root, "/common_contents/brasquel/challenge/%s/halvanis.html?g=%d&d=%d");
  values->campaignBase = compose(root, "/common_contents/campaign/morvesta");
  // Builds on campaignBase, so it must follow the line above; an empty base makes this empty too.
  values->campaignTop = compose(values->campaignBase, "/html_%s/index_android.html");
  values->campaignDownload = compose(values->campaignDownloadRoot, "/campaign/morvesta/");
  values->adPauseJa = compose(values->advertRoot, "/housead_js/kelvo_as_ja.html");
  values->adPauseWw = compose(values->advertRoot, "/housead_js/kelvo_as_en.html");
}

// On failure the output text is left untouched. An empty file counts as read and gives an empty
// text, which is left to the JSON parse to judge.
bool readFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  *text = buffer.str();
  return true;
}

// Whether a settings file was read in this run, found or not: the start hook reads the packaged one
// only when the host has not read one already.
bool gSettingsRead = false;

}  // namespace

// Judges the text as given, whereas the settings reader strips trailing slashes first.
bool isAcceptedServiceRoot(const std::string& root) {
  return serviceRootProblem(root).empty();
}

bool loadSettings(const std::string& path) {
  // Clearing first means a failed load leaves empty values, not those of an earlier file. The flag
  // is set before the file is opened, so a failed attempt counts as read.
  detail::gValues = detail::emptyValues();
  gSettingsRead = true;
  std::string text;
  if (!readFile(path, &text)) {
    engine::logf(engine::LogPriority::Error, kTag,
                 "settings file %s cannot be read; configured values stay empty", path.c_str());
    return false;
  }
  picojson::value document;
  // The object requirement matters because the reader below takes the document as an object
  // without testing it again.
  if (!engine::parseJsonValue(text, document, "settings file " + path, engine::JsonTop::Object)) {
    engine::logf(engine::LogPriority::Error, kTag,
                 "settings file %s is not a JSON object; configured values stay empty", path.c_str());
    return false;
  }
  // Starts from emptyValues because readLinksAndIds walks its achievement entries; a
  // default-constructed set would lack them and no achievement id would be read.
  detail::ConfiguredValues values = detail::emptyValues();
  SettingsReader reader(document.get<picojson::object>());
  readRootsAndSecrets(reader, &values);
  readLinksAndIds(reader, &values);
  composeTexts(&values);
  // Assigned only once the texts are composed, so the constants do not show new roots beside texts
  // not yet built from them.
  detail::gValues = std::move(values);
  return reader.allAccepted();
}

bool settingsRead() {
  return gSettingsRead;
}

bool loadPackagedSettings() {
  const std::string root = engine::Files::instance().assetRoot();
  // An empty asset root gives the bare file name, since a leading "/" would turn it into an
  // absolute path.
  const std::string path = root.empty() ? PACKAGED_SETTINGS_FILE : root + "/" + PACKAGED_SETTINGS_FILE;
  if (!engine::Files::instance().isFile(path)) {
    resetSettings();
    // Must follow resetSettings, which clears the flag; in the other order settingsRead() would
    // deny that this attempt took place.
    gSettingsRead = true;
    engine::logf(engine::LogPriority::Error, kTag,
                 "no packaged settings file %s; service roots, keys and ids stay empty", path.c_str());
    return false;
  }
  return loadSettings(path);
}

// Unlike a failed load, this also clears the flag, so settingsRead() answers false until the next
// attempt.
void resetSettings() {
  detail::gValues = detail::emptyValues();
  gSettingsRead = false;
}

}  // namespace Constant
