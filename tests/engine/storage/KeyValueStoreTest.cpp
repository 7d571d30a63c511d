// The key-value store: typed entries, flushing to a real file, damaged files and failed writes.
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <thread>

#include "StorageTestSupport.h"
#include "engine/storage/Plist.h"

namespace engine {
namespace {

using EntryType = KeyValueStore::EntryType;
using testing_support::FileSizeLimit;
using testing_support::LogCapture;
using testing_support::readBytes;
using testing_support::TempFolder;
using testing_support::UnprivilegedScope;
using testing_support::writeBytes;

// The store is one instance shared by the whole process, so it is cleared before and after each
// test. Otherwise entries, or the path of a deleted folder, would carry over.
class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { store.clear(); }
  void TearDown() override { store.clear(); }

  // Opens the store on the file again, as the next run of the app would.
  void reopen() {
    // Clearing first makes sure that what is read afterwards came from the file and not from
    // memory.
    store.clear();
    ASSERT_TRUE(store.open(path));
  }

  // Any failure of stat counts as absent, not just a missing file.
  bool exists(const std::string& file) const {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0;
  }

  // Declaration order matters: path is built from folder, so folder has to be constructed first.
  TempFolder folder;
  LogCapture logs;
  KeyValueStore& store = KeyValueStore::instance();
  const std::string path = folder.file("UserDefault.plist");
};

TEST_F(KeyValueStoreTest, MissingKeysAnswerTheDefault) {
  ASSERT_TRUE(store.open(path));
  EXPECT_FALSE(store.getBool("absent"));
  EXPECT_TRUE(store.getBool("absent", true));
  EXPECT_EQ(store.getInt("absent"), 0);
  EXPECT_EQ(store.getInt("absent", -4), -4);
  EXPECT_EQ(store.getFloat("absent"), 0.0f);
  EXPECT_EQ(store.getFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(store.getDouble("absent"), 0.0);
  EXPECT_EQ(store.getDouble("absent", 2.25), 2.25);
  EXPECT_EQ(store.getString("absent"), "");
  EXPECT_EQ(store.getString("absent", "x"), "x");
  EXPECT_FALSE(store.exists("absent"));
  EXPECT_EQ(store.typeOf("absent"), EntryType::None);
  EXPECT_TRUE(store.keys().empty());  // reading never adds a key
}

// No file is opened here: entries can be set, read and removed purely in memory.
TEST_F(KeyValueStoreTest, EntriesKeepTheTypeOfTheirLastSetter) {
  store.setBool("b", true);
  store.setInt("i", -3);
  store.setFloat("f", 0.25f);
  store.setDouble("d", 0.25);
  store.setString("s", "text");
  EXPECT_EQ(store.typeOf("b"), EntryType::Bool);
  EXPECT_EQ(store.typeOf("i"), EntryType::Int);
  EXPECT_EQ(store.typeOf("f"), EntryType::Float);
  EXPECT_EQ(store.typeOf("d"), EntryType::Double);
  EXPECT_EQ(store.typeOf("s"), EntryType::String);
  // The keys come back sorted, not in the order b, i, f, d, s in which they were set.
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"b", "d", "f", "i", "s"}));

  // The last setter wins for the type as well as the value; nothing of the old integer remains.
  store.setString("i", "now text");
  EXPECT_EQ(store.typeOf("i"), EntryType::String);
  EXPECT_EQ(store.getString("i"), "now text");
  store.setInt("s", 9);
  EXPECT_EQ(store.typeOf("s"), EntryType::Int);

  store.remove("b");
  EXPECT_FALSE(store.exists("b"));
  EXPECT_EQ(store.typeOf("b"), EntryType::None);
  EXPECT_TRUE(store.getBool("b", true));
  store.remove("never there");
  // Five keys less "b" leave four. Removing an unknown key changes nothing.
  EXPECT_EQ(store.keys().size(), 4u);
}

TEST_F(KeyValueStoreTest, ReadingAnEntryOfAnotherTypeConvertsPlainly) {
  store.setString("digits", "42");
  store.setString("word", "hello");
  store.setInt("zero", 0);
  store.setInt("seven", 7);
  store.setBool("yes", true);
  store.setFloat("tenth", 0.1f);
  store.setDouble("half", 0.5);
  EXPECT_EQ(store.getInt("digits", -1), 42);
  EXPECT_EQ(store.getDouble("digits"), 42.0);
  EXPECT_EQ(store.getInt("word", -1), 0);  // present, so not the default
  // The default is true so that the result can only come from converting the stored 0. With the
  // usual default of false, a missing key would look the same.
  EXPECT_FALSE(store.getBool("zero", true));
  EXPECT_TRUE(store.getBool("seven"));
  EXPECT_EQ(store.getString("seven"), "7");
  EXPECT_EQ(store.getInt("yes"), 1);
  EXPECT_EQ(store.getString("yes"), "true");
  // The text is the shortest form that suits a float. Formatting the value widened to a double
  // would show digits such as 0.10000000149.
  EXPECT_EQ(store.getString("tenth"), "0.1");
  EXPECT_EQ(store.getFloat("tenth"), 0.1f);
  EXPECT_EQ(store.getFloat("half"), 0.5f);
  // Conversion to int drops the fraction, so 0.5 becomes 0.
  EXPECT_EQ(store.getInt("half"), 0);
}

TEST_F(KeyValueStoreTest, SettersDoNotWriteUntilFlush) {
  ASSERT_TRUE(store.open(path));
  store.setInt("options.cardNo", 3);
  // Opening a path with no file does not create one; the first flush does.
  EXPECT_FALSE(exists(path));
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(exists(path));
  const std::string flushed = readBytes(path);
  store.setInt("options.cardNo", 4);
  EXPECT_EQ(readBytes(path), flushed);
  // The single entry shows that the flush left no temporary file beside the target.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"UserDefault.plist"});
}

TEST_F(KeyValueStoreTest, EveryTypeSurvivesAFlushAndReopen) {
  ASSERT_TRUE(store.open(path));
  store.setBool("t", true);
  store.setBool("f", false);
  store.setInt("max", std::numeric_limits<int>::max());
  store.setInt("min", std::numeric_limits<int>::min());
  store.setInt("zero", 0);
  store.setFloat("float", 0.1f);
  store.setFloat("floatWhole", 2.0f);
  // The smallest positive float. It becomes 0 if it is written with a fixed number of decimals or
  // flushed to zero while parsing.
  store.setFloat("floatTiny", std::numeric_limits<float>::denorm_min());
  store.setDouble("double", 0.1);
  store.setDouble("doubleWhole", 2.0);
  store.setDouble("doubleInf", -std::numeric_limits<double>::infinity());
  store.setString("empty", "");
  // Holds what XML text tends to lose: markup characters, quotes, outer spaces and a carriage
  // return, which an XML parser turns into a newline unless it is escaped.
  store.setString("text", " <&> \"quoted\" \xE6\x97\xA5\xE6\x9C\xAC\n\r\t");
  // The length is given because the literal contains a NUL, at which a plain C string would end.
  // XML 1.0 does not allow the bytes 0x01 and 0x00, and 0xFF is not valid UTF-8, so this value
  // cannot be stored as ordinary text.
  store.setString("bytes", std::string("\x01\0\xFF", 3));
  // The lowest 64-bit integer, too large for the int setter, so it travels as a string and must
  // not be turned into a number on the way.
  store.setString("userId.long", "-9223372036854775808");
  ASSERT_TRUE(store.flush());
  reopen();

  struct Expect {
    const char* key;
    EntryType type;
  };
  const Expect types[] = {{"t", EntryType::Bool},
                          {"f", EntryType::Bool},
                          {"max", EntryType::Int},
                          {"min", EntryType::Int},
                          {"zero", EntryType::Int},
                          {"float", EntryType::Float},
                          {"floatWhole", EntryType::Float},
                          {"floatTiny", EntryType::Float},
                          {"double", EntryType::Double},
                          {"doubleWhole", EntryType::Double},
                          {"doubleInf", EntryType::Double},
                          {"empty", EntryType::String},
                          {"text", EntryType::String},
                          {"bytes", EntryType::String},
                          {"userId.long", EntryType::String}};
  for (const Expect& e : types) EXPECT_EQ(store.typeOf(e.key), e.type) << e.key;
  // The table lists each key once, so equal counts mean that the file added no extra entries.
  EXPECT_EQ(store.keys().size(), std::size(types));

  EXPECT_TRUE(store.getBool("t"));
  // The default is the opposite of the stored value, here and for "zero" and "empty" below. Losing
  // the entry would therefore show, and a stored false, 0 or empty string is not taken for a
  // missing key.
  EXPECT_FALSE(store.getBool("f", true));
  EXPECT_EQ(store.getInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.getInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.getInt("zero", 5), 0);
  EXPECT_EQ(store.getFloat("float"), 0.1f);  // exactly the float that was set
  EXPECT_EQ(store.getFloat("floatWhole"), 2.0f);
  EXPECT_EQ(store.getFloat("floatTiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.getDouble("double"), 0.1);  // exactly the double, not widened from a float
  EXPECT_EQ(store.getDouble("doubleWhole"), 2.0);
  EXPECT_EQ(store.getDouble("doubleInf"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(store.getString("empty", "x"), "");
  EXPECT_EQ(store.getString("text"), " <&> \"quoted\" \xE6\x97\xA5\xE6\x9C\xAC\n\r\t");
  EXPECT_EQ(store.getString("bytes"), std::string("\x01\0\xFF", 3));
  EXPECT_EQ(store.getString("userId.long"), "-9223372036854775808");
}

TEST_F(KeyValueStoreTest, TheFileRecordsEachEntryWithItsType) {
  ASSERT_TRUE(store.open(path));
  store.setFloat("f", 1.5f);
  store.setDouble("d", 1.5);
  store.setInt("i", 1);
  ASSERT_TRUE(store.flush());
  const std::optional<Var> root = Plist::parse(readBytes(path));
  ASSERT_TRUE(root.has_value());
  const VarMap& entries = lookup(root->asMap(), "entries").asMap();
  EXPECT_EQ(lookup(root->asMap(), "version"), Var(1));
  // The format is a root with a version of 1 and a dict of entries, each a record of type and
  // value. The type has to be stored because 1.5 looks the same as a float and as a double; 1.5 is
  // exact in both, so it can be compared directly.
  EXPECT_EQ(lookup(entries, "f"), Var(VarMap{{"type", Var("float")}, {"value", Var(1.5)}}));
  EXPECT_EQ(lookup(entries, "d"), Var(VarMap{{"type", Var("double")}, {"value", Var(1.5)}}));
  EXPECT_EQ(lookup(entries, "i"), Var(VarMap{{"type", Var("int")}, {"value", Var(1)}}));
}

TEST_F(KeyValueStoreTest, OpeningAMissingFileStartsEmpty) {
  // Set before any file is open. Opening replaces the contents in memory, so this entry must be
  // gone even though the file is missing.
  store.setInt("left over", 1);
  // A missing file is the normal first start and counts as success, unlike a damaged one, for
  // which open returns false.
  EXPECT_TRUE(store.open(path));
  EXPECT_TRUE(store.keys().empty());
  EXPECT_EQ(store.filePath(), path);
  EXPECT_FALSE(exists(path));
  EXPECT_FALSE(exists(path + ".corrupt"));
}

TEST_F(KeyValueStoreTest, OpeningAnotherFileDropsUnflushedEntries) {
  ASSERT_TRUE(store.open(path));
  store.setInt("kept", 1);
  ASSERT_TRUE(store.flush());
  // Opening the other file neither flushes this entry nor carries it over, so the first file still
  // holds just "kept" when it is opened again.
  store.setInt("unflushed", 2);
  ASSERT_TRUE(store.open(folder.file("other.plist")));
  EXPECT_TRUE(store.keys().empty());
  ASSERT_TRUE(store.open(path));
  EXPECT_EQ(store.keys(), std::vector<std::string>{"kept"});
}

TEST_F(KeyValueStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsWithDefaults) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first case passes a length because its bytes begin with NUL and would otherwise make an
  // empty string. The later ones are well-formed or nearly so but break the expected layout,
  // including a version above 1, which is treated as damage and not read on trust.
  const Case cases[] = {
      {"garbage", std::string("\x00\x9f garbage <dict>", 16)},
      {"empty file", ""},
      {"cut short", "<plist><dict><key>version</key><integer>1</integer><key>entries</key><dict>"},
      {"not a dict", "<plist><array/></plist>"},
      {"no version", "<plist><dict><key>entries</key><dict/></dict></plist>"},
      {"later version",
       "<plist><dict><key>version</key><integer>2</integer><key>entries</key><dict/></dict></plist>"},
      {"no entries", "<plist><dict><key>version</key><integer>1</integer></dict></plist>"},
  };
  for (const Case& c : cases) {
    store.clear();
    ::unlink((path + ".corrupt").c_str());  // each case starts with no copy set aside
    LogCapture local;
    writeBytes(path, c.bytes);
    // False reports the damage, yet the store stays usable: it is empty, answers defaults, and can
    // be flushed to the same path.
    EXPECT_FALSE(store.open(path)) << c.name;
    EXPECT_TRUE(local.has(LogPriority::Error, "damaged file")) << c.name;
    EXPECT_FALSE(exists(path)) << c.name;
    EXPECT_EQ(readBytes(path + ".corrupt"), c.bytes) << c.name;
    EXPECT_TRUE(store.keys().empty()) << c.name;
    EXPECT_EQ(store.getInt("options.cardNo", 7), 7) << c.name;

    // The next flush writes a fresh file and leaves the damaged bytes where they were put.
    store.setInt("options.cardNo", 2);
    // This flush is allowed because the damaged bytes are already at the .corrupt name, so nothing
    // is lost by writing the path anew.
    ASSERT_TRUE(store.flush()) << c.name;
    EXPECT_EQ(readBytes(path + ".corrupt"), c.bytes) << c.name;
    reopen();
    EXPECT_EQ(store.getInt("options.cardNo"), 2) << c.name;
  }
}

TEST_F(KeyValueStoreTest, ADamagedEntryIsDroppedButTheOthersAreKept) {
  // One root with five entries: "good" and "wholeFloat" are usable. The others have a string where
  // an int is declared, a type the store does not know, and a bare integer in place of a record. A
  // float may be stored as an integer, so 3 reads back as 3.0.
  const std::string bytes =
      "<plist><dict><key>version</key><integer>1</integer><key>entries</key><dict>"
      "<key>good</key><dict><key>type</key><string>int</string><key>value</key><integer>5</integer></dict>"
      "<key>wrongValue</key><dict><key>type</key><string>int</string><key>value</key><string>5</string></"
      "dict>"
      "<key>unknownType</key><dict><key>type</key><string>long</string><key>value</key><integer>5</integer></"
      "dict>"
      "<key>notARecord</key><integer>5</integer>"
      "<key>wholeFloat</key><dict><key>type</key><string>float</string><key>value</key><integer>3</integer></"
      "dict>"
      "</dict></dict></plist>";
  writeBytes(path, bytes);
  // One bad entry is enough for false, although the good ones were loaded.
  EXPECT_FALSE(store.open(path));
  // The names are listed in sorted order, not in the order of the file, where wrongValue comes
  // first.
  EXPECT_TRUE(logs.has(LogPriority::Error, "bad entries: notARecord, unknownType, wrongValue"));
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"good", "wholeFloat"}));
  EXPECT_EQ(store.getInt("good"), 5);
  EXPECT_EQ(store.typeOf("wholeFloat"), EntryType::Float);
  EXPECT_EQ(store.getFloat("wholeFloat"), 3.0f);
  // The whole file is set aside, good entries included, so the dropped ones can still be looked
  // up. Until the next flush the good entries exist in memory and in this copy.
  EXPECT_EQ(readBytes(path + ".corrupt"), bytes);
  EXPECT_FALSE(exists(path));
}

// The first free name is taken: ".corrupt", then ".corrupt.1", then ".corrupt.2". An earlier copy
// is not overwritten while a name is free.
TEST_F(KeyValueStoreTest, EachDamagedFileKeepsItsOwnSetAsideCopy) {
  for (const char* bytes : {"first damage", "second damage", "third damage"}) {
    writeBytes(path, bytes);
    EXPECT_FALSE(store.open(path)) << bytes;
    EXPECT_FALSE(exists(path)) << bytes;
  }
  EXPECT_EQ(readBytes(path + ".corrupt"), "first damage");
  EXPECT_EQ(readBytes(path + ".corrupt.1"), "second damage");
  EXPECT_EQ(readBytes(path + ".corrupt.2"), "third damage");
  EXPECT_EQ(folder.entries(),
            (std::vector<std::string>{"UserDefault.plist.corrupt", "UserDefault.plist.corrupt.1",
                                      "UserDefault.plist.corrupt.2"}));
  EXPECT_TRUE(logs.has(LogPriority::Error, "moved the damaged file to " + path + ".corrupt.2"));
}

// Damages 1 to 5 fill the five names. Number 6 finds none free and replaces 5 in ".corrupt.4",
// then 7 replaces 6. The four oldest copies stay, and the total never grows past five.
TEST_F(KeyValueStoreTest, AtFiveSetAsideCopiesTheNewestReplacesTheLastOne) {
  for (int i = 1; i <= 7; ++i) {
    writeBytes(path, "damage " + std::to_string(i));
    EXPECT_FALSE(store.open(path)) << i;
  }
  EXPECT_EQ(readBytes(path + ".corrupt"), "damage 1");
  EXPECT_EQ(readBytes(path + ".corrupt.1"), "damage 2");
  EXPECT_EQ(readBytes(path + ".corrupt.2"), "damage 3");
  EXPECT_EQ(readBytes(path + ".corrupt.3"), "damage 4");
  EXPECT_EQ(readBytes(path + ".corrupt.4"), "damage 7");
  EXPECT_EQ(folder.entries().size(), 5u);
}

TEST_F(KeyValueStoreTest, AFreedNameIsTakenAgainFirst) {
  // With ".corrupt" free and ".corrupt.1" in use, the search must start at the first name and not
  // after the highest number.
  writeBytes(path + ".corrupt.1", "kept");
  writeBytes(path, "damaged");
  EXPECT_FALSE(store.open(path));
  EXPECT_EQ(readBytes(path + ".corrupt"), "damaged");
  EXPECT_EQ(readBytes(path + ".corrupt.1"), "kept");
}

TEST_F(KeyValueStoreTest, AnUnmovableDamagedFileIsNeverOverwritten) {
  writeBytes(path, "damaged");
  // Fills the first four of the five names, which leaves the last as the one place to go.
  for (int slot = 0; slot < 4; ++slot) {
    writeBytes(path + (slot == 0 ? ".corrupt" : ".corrupt." + std::to_string(slot)), "older");
  }
  // A folder in the way of the rename and the copy, in the last name the damaged file could take.
  ASSERT_EQ(::mkdir((path + ".corrupt.4").c_str(), 0700), 0);
  // A file cannot be renamed onto a folder, and with something inside, the folder cannot be
  // removed by a plain rmdir either.
  writeBytes(path + ".corrupt.4/inside", "x");
  EXPECT_FALSE(store.open(path));
  EXPECT_TRUE(logs.has(LogPriority::Error, "cannot keep the damaged file apart"));
  store.setInt("k", 1);
  // The failed move is remembered: since the damaged bytes are still at the path, flush refuses to
  // write there and the file keeps its contents.
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(readBytes(path), "damaged");
}

TEST_F(KeyValueStoreTest, FlushWithoutAFileFails) {
  store.setInt("k", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(logs.has(LogPriority::Error, "flush before open"));
  // A refused flush does not discard entries, so they can still be written once a file is open.
  EXPECT_EQ(store.getInt("k"), 1);
}

TEST_F(KeyValueStoreTest, FlushIntoAMissingFolderFails) {
  const std::string missing = folder.file("gone/UserDefault.plist");
  // Opening succeeds, since a file in a missing folder is just a missing file. The problem appears
  // at the flush, which cannot create anything there.
  ASSERT_TRUE(store.open(missing));
  store.setInt("k", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(logs.has(LogPriority::Error, missing));
  EXPECT_EQ(store.getInt("k"), 1);  // still there for a later flush
}

TEST_F(KeyValueStoreTest, AFailedFlushLeavesTheOldFileUntouched) {
  ASSERT_TRUE(store.open(path));
  store.setInt("old", 1);
  ASSERT_TRUE(store.flush());
  const std::string before = readBytes(path);
  // Fifty values of 40 characters are 2000 bytes before any markup, far more than the 16 bytes of
  // growth allowed below, so the write has to fail partway.
  for (int i = 0; i < 50; ++i) store.setString("key" + std::to_string(i), std::string(40, 'v'));
  {
    FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 16);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(store.flush());
  }
  EXPECT_EQ(readBytes(path), before);
  // The partly written temporary must be gone as well, leaving the old file alone in the folder.
  EXPECT_EQ(folder.entries(), std::vector<std::string>{"UserDefault.plist"});
  {
    // With mode 0555 no file can be created in the folder, so this flush fails at its start and
    // not in the middle. The permission bits do not hold back root, which is why the scope below
    // is needed when the tests run as root.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    UnprivilegedScope asNobody;
    EXPECT_FALSE(store.flush());
  }
  ::chmod(folder.path().c_str(), 0700);
  EXPECT_EQ(readBytes(path), before);
  ASSERT_TRUE(store.flush());  // the entries were kept for this one
  reopen();
  // The fifty new keys and "old" make 51, so neither failed flush lost an entry.
  EXPECT_EQ(store.keys().size(), 51u);
}

TEST_F(KeyValueStoreTest, ClearForgetsEntriesAndTheFile) {
  ASSERT_TRUE(store.open(path));
  store.setInt("k", 1);
  store.clear();
  EXPECT_TRUE(store.keys().empty());
  // The path is forgotten too, so the flush below has no target and fails instead of writing an
  // empty store over a file.
  EXPECT_EQ(store.filePath(), "");
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(exists(path));
}

TEST_F(KeyValueStoreTest, CallsFromSeveralThreadsAreSerialised) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Thread and counter together make each key unique, for example "t2.17". No other thread
        // writes it, so the value read back must be the one just set.
        const std::string key = "t" + std::to_string(t) + "." + std::to_string(i);
        store.setInt(key, i);
        EXPECT_EQ(store.getInt(key, -1), i);
        // The results of these two calls are ignored. They are here to read shared state, the full
        // key list included, while other threads insert.
        store.exists("t0.0");
        store.keys();
      }
    });
  }
  // The threads must finish before the count is taken: 4 x 500 distinct keys are 2000, and a lost
  // insertion would make it smaller.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(store.keys().size(), static_cast<size_t>(kThreads * kPerThread));
}

TEST_F(KeyValueStoreTest, TypeNames) {
  // The names are C strings, so they are compared by content; EXPECT_EQ would compare pointers.
  EXPECT_STREQ(KeyValueStore::entryTypeName(EntryType::None), "none");
  EXPECT_STREQ(KeyValueStore::entryTypeName(EntryType::Float), "float");
  EXPECT_STREQ(KeyValueStore::entryTypeName(EntryType::Double), "double");
}

}  // namespace
}  // namespace engine
