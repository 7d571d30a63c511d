// Values: types, plain conversions, the shared null and lookups that never insert.
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Pins down how a Var takes its type from a constructor, how its const readings convert without
// failing, and how its mutable accessors change it. The conversion tests run tables of one value
// with its expected readings, so a rule is seen across all types at once. Equality and lookup come
// later and lean on the single shared null, which is recognised by its address. These limits are
// the ends at which wide integers and large doubles are clamped.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(ValueTest, ConstructorsGiveTheirTypes) {
  struct Case {
    const char* name;
    Var value;
    Var::Type type;
  };
  // The argument's C++ type decides, not its content: 7, 7.0 and "7" give three different types. A
  // null char pointer becomes an empty String rather than Null, so isNull() is false for it.
  const Case cases[] = {
      {"nothing", Var(), Var::Type::Null},
      {"bool", Var(false), Var::Type::Bool},
      {"int", Var(7), Var::Type::Int},
      {"double", Var(7.0), Var::Type::Double},
      {"float widens to double", Var(0.5f), Var::Type::Double},
      {"literal", Var("7"), Var::Type::String},
      {"std::string", Var(std::string("7")), Var::Type::String},
      {"null char pointer", Var(static_cast<const char*>(nullptr)), Var::Type::String},
      {"size_t", Var(size_t{3}), Var::Type::Int},
      {"long", Var(-3L), Var::Type::Int},
      {"list", Var(VarList{}), Var::Type::List},
      {"map", Var(VarMap{}), Var::Type::Map},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.type(), c.type) << c.name;
    EXPECT_EQ(c.value.isNull(), c.type == Var::Type::Null) << c.name;
  }
  EXPECT_EQ(Var(static_cast<const char*>(nullptr)).asString(), "");
}

TEST(ValueTest, WideIntegersAreClampedNotWrapped) {
  // Wrapping to 32 bits would turn 5,000,000,000 into 705,032,704 and the largest size_t into -1.
  // The byte 200 must stay positive, not become -56.
  EXPECT_EQ(Var(5'000'000'000LL).asInt(), kIntMax);
  EXPECT_EQ(Var(-5'000'000'000LL).asInt(), kIntMin);
  EXPECT_EQ(Var(std::numeric_limits<size_t>::max()).asInt(), kIntMax);
  EXPECT_EQ(Var(static_cast<unsigned char>(200)).asInt(), 200);
}

TEST(ValueTest, ReadingsConvertPlainly) {
  struct Case {
    const char* name;
    Var value;
    int asInt;
    uint8_t asByte;
    bool asBool;
    double asDouble;
    const char* asString;
  };
  const double nan = std::nan("");
  // In each row asByte is the low byte of asInt: 300 gives 300 - 256 = 44, -1 gives 255, and 1e20
  // is first clamped to the largest int, whose low byte is 255. Doubles are cut towards zero, but
  // asBool looks at the full value, so 0.5 is true although its int is 0. Text is read as a
  // leading decimal number with any tail ignored, so "0x10" is 0; the word "true" in either case
  // is true with the number 0.
  const Case cases[] = {
      {"null", Var(), 0, 0, false, 0.0, ""},
      {"true", Var(true), 1, 1, true, 1.0, "true"},
      {"false", Var(false), 0, 0, false, 0.0, "false"},
      {"int 300", Var(300), 300, 44, true, 300.0, "300"},
      {"int 256", Var(256), 256, 0, true, 256.0, "256"},
      {"int -1", Var(-1), -1, 255, true, -1.0, "-1"},
      {"int 0", Var(0), 0, 0, false, 0.0, "0"},
      {"double 2.9", Var(2.9), 2, 2, true, 2.9, "2.9"},
      {"double -2.9", Var(-2.9), -2, 254, true, -2.9, "-2.9"},
      {"double 3", Var(3.0), 3, 3, true, 3.0, "3"},
      {"double 0.5", Var(0.5), 0, 0, true, 0.5, "0.5"},
      {"huge double", Var(1e20), kIntMax, 255, true, 1e20, "1e+20"},
      {"very negative double", Var(-1e20), kIntMin, 0, true, -1e20, "-1e+20"},
      {"text 42", Var("42"), 42, 42, true, 42.0, "42"},
      {"text with blanks and tail", Var(" \t42abc"), 42, 42, true, 42.0, " \t42abc"},
      {"text -7.5", Var("-7.5"), -7, 249, true, -7.5, "-7.5"},
      {"text +3", Var("+3"), 3, 3, true, 3.0, "+3"},
      {"text .25", Var(".25"), 0, 0, true, 0.25, ".25"},
      {"text 1e3", Var("1e3"), 1000, 232, true, 1000.0, "1e3"},
      {"text no digits", Var("abc"), 0, 0, false, 0.0, "abc"},
      {"text hex is not a number", Var("0x10"), 0, 0, false, 0.0, "0x10"},
      {"text inf is not a number", Var("inf"), 0, 0, false, 0.0, "inf"},
      {"text 0", Var("0"), 0, 0, false, 0.0, "0"},
      {"text empty", Var(""), 0, 0, false, 0.0, ""},
      {"text true", Var("true"), 0, 0, true, 0.0, "true"},
      {"text TRUE", Var("TRUE"), 0, 0, true, 0.0, "TRUE"},
      {"text false", Var("false"), 0, 0, false, 0.0, "false"},
      {"list", Var(VarList{Var(1)}), 0, 0, false, 0.0, ""},
      {"map", Var(VarMap{{"a", Var(1)}}), 0, 0, false, 0.0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.asInt(), c.asInt) << c.name;
    EXPECT_EQ(c.value.asByte(), c.asByte) << c.name;
    EXPECT_EQ(c.value.asBool(), c.asBool) << c.name;
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble) << c.name;
    EXPECT_EQ(c.value.asString(), c.asString) << c.name;
  }
  // NaN has no place in the table, since its asDouble would never compare equal. As an int it is
  // 0, not a clamped limit.
  EXPECT_EQ(Var(nan).asInt(), 0);
  EXPECT_FALSE(Var(nan).asBool());
  // Text too large for a double becomes infinity, which the int reading then clamps.
  EXPECT_EQ(Var("1e999").asInt(), kIntMax);
  EXPECT_TRUE(std::isinf(Var("1e999").asDouble()));
  EXPECT_FLOAT_EQ(Var(0.1).asFloat(), 0.1f);
  EXPECT_FLOAT_EQ(Var("2.5").asFloat(), 2.5f);
}

TEST(ValueTest, DoublesPrintInTheirShortestExactForm) {
  for (const double d : {0.1, 1.0 / 3.0, 123456789.125, 1e-300, -0.000125}) {
    // Compared exactly, not within a tolerance: 1/3 printed with six digits would read back as
    // 0.333333 and fail.
    EXPECT_EQ(Var(Var(d).asString()).asDouble(), d) << d;
  }
}

TEST(ValueTest, ListAndMapReadingsOfOtherTypesAreEmpty) {
  // A scalar isn't wrapped into a one-element list, and a map doesn't offer its values as one.
  for (const Var& v : {Var(), Var(1), Var("x"), Var(VarMap{{"a", Var(1)}})}) {
    EXPECT_TRUE(v.asList().empty());
  }
  for (const Var& v : {Var(), Var(1), Var("x"), Var(VarList{Var(1)})}) {
    EXPECT_TRUE(v.asMap().empty());
  }
}

TEST(ValueTest, MutableListAndMapTurnTheVarIntoThatType) {
  Var v(5);
  // Calling list() on an Int drops the 5 and starts an empty list, so the result holds only the
  // pushed element.
  v.list().push_back(Var(1));
  ASSERT_EQ(v.type(), Var::Type::List);
  v.list().push_back(Var(2));
  EXPECT_EQ(v.asList().size(), 2u);  // a list stays a list: list() does not reset it

  // map() discards the two list elements in the same way. Code that only wants to read must use
  // asList() or asMap(), which leave the value alone.
  v.map()["k"] = Var("x");
  ASSERT_EQ(v.type(), Var::Type::Map);
  EXPECT_EQ(v.asMap().size(), 1u);
  EXPECT_TRUE(v.asList().empty());
  v.map()["j"] = Var(1);
  EXPECT_EQ(v.asMap().size(), 2u);
}

TEST(ValueTest, CopiesAreDeep) {
  Var original(VarMap{{"pile", Var(VarList{Var(1), Var(2)})}});
  Var copy = original;
  // Both accessors find the type they want, so this edits the nested list in place. If the copies
  // shared storage, the original would show 3 elements too.
  copy.map()["pile"].list().push_back(Var(3));
  EXPECT_EQ(lookup(original.asMap(), "pile").asList().size(), 2u);
  EXPECT_EQ(lookup(copy.asMap(), "pile").asList().size(), 3u);
  EXPECT_FALSE(original == copy);
}

TEST(ValueTest, EqualityNeedsTheSameTypeAndContent) {
  EXPECT_EQ(Var(1), Var(1));
  // No conversion takes place before comparing, even where the readings agree: 1, 1.0, true and
  // "1" all read as the int 1.
  EXPECT_FALSE(Var(1) == Var(1.0));
  EXPECT_FALSE(Var(true) == Var(1));
  EXPECT_FALSE(Var("1") == Var(1));
  EXPECT_FALSE(Var() == Var(""));
  EXPECT_EQ(Var(), Var::null());
  const Var a(VarList{Var(VarMap{{"x", Var(1)}}), Var("s")});
  const Var b(VarList{Var(VarMap{{"x", Var(1)}}), Var("s")});
  // Differs from a only in 1.0 for 1, two levels down, so the strict type rule must reach into
  // nested values.
  const Var c(VarList{Var(VarMap{{"x", Var(1.0)}}), Var("s")});
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
}

TEST(ValueTest, TheSharedNullIsOneValue) {
  // Addresses are compared here, not values, because lookup's answer for a missing key is
  // identified that way.
  EXPECT_EQ(&Var::null(), &Var::null());
  EXPECT_TRUE(Var::null().isNull());
}

TEST(ValueTest, LookupAnswersTheStoredValueOrTheSharedNullAndNeverInserts) {
  const VarMap map{{"score", Var(120)}, {"open", Var(true)}};
  const Var& missing = lookup(map, "absent");
  // A missing key yields a reference to the shared null, so the readings below work on it without
  // a check first. Two different missing keys give the same address.
  EXPECT_EQ(&missing, &Var::null());
  EXPECT_EQ(&lookup(map, "other"), &Var::null());
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.count("absent"), 0u);
  EXPECT_EQ(missing.asInt(), 0);
  EXPECT_FALSE(missing.asBool());
  EXPECT_EQ(missing.asString(), "");

  // A found value is the map's own element, not a copy, so the reference is good only as long as
  // that entry exists.
  EXPECT_EQ(&lookup(map, "score"), &map.at("score"));
  EXPECT_EQ(lookup(map, "score").asInt(), 120);
}

TEST(ValueTest, TypeNamesForLogLines) {
  EXPECT_STREQ(Var::typeName(Var::Type::Null), "null");
  EXPECT_STREQ(Var::typeName(Var::Type::Double), "double");
  EXPECT_STREQ(Var::typeName(Var::Type::Map), "map");
  EXPECT_TRUE(Var(1).isNumber());
  // A bool counts as a number, but numeric text doesn't, even though asInt() can read it.
  EXPECT_TRUE(Var(true).isNumber());
  EXPECT_FALSE(Var("1").isNumber());
}

}  // namespace
}  // namespace engine
