/*
 * Runs table-driven checks on the expression helpers. The helpers cover arithmetic text, logic
 * text built from comparisons with |, & and !, comparisons against NOW, and three text helpers:
 * SplitAtFirstOperator, StripQuotes and SpanOfChars. Each parameter struct pairs an input text
 * with its expected result. LabelOf feeds that text both into the generated test name and into
 * gtest's printout, so a failing case shows its own input. Bad logic operands are expected to
 * throw an Exception carrying a fixed message instead of yielding a value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "snmp/QvExpression.h"
#include "base/Exception.h"
#include "base/SysUtils.h"
#include "support/CaseName.h"

namespace {

struct Numeric {
    const char* text;
    double value;
};

// The case's input text, used both for the generated test name and for the printed parameter.
std::string LabelOf(const Numeric& c) {
    return std::string(c.text);
}

// gtest finds this overload by argument-dependent lookup, so it must stay in the same namespace as
// Numeric.
void PrintTo(const Numeric& c, std::ostream* os) {
    *os << LabelOf(c);
}

class NumericExpression : public ::testing::TestWithParam<Numeric> {};

TEST_P(NumericExpression, Evaluates) {
    EXPECT_DOUBLE_EQ(EvaluateNumericExpression(GetParam().text), GetParam().value)
        << GetParam().text;
}

// The expected values are what the evaluator yields, not school arithmetic: "10-2-3" gives 11,
// that is 10-(2-3). Leading numbers are read and trailing text dropped, so "12abc" is 12 and "abc"
// is 0. Division by zero, 0/0 and any overflow all come out as 0, never as infinity or NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericExpression,
    ::testing::Values(Numeric{"2*(3+4)", 14}, Numeric{"(1+2)*(3+4)", 21}, Numeric{"((2))", 2},
                      Numeric{"10-2-3", 11},                     // right grouping
                      Numeric{"8/4/2", 4}, Numeric{"8/2*3", 24}, // plain left operand
                      Numeric{"-5", -5}, Numeric{"1+2*3", 7}, Numeric{"2*3+1", 7},
                      Numeric{"12abc", 12}, Numeric{"abc", 0}, Numeric{"", 0}, Numeric{"0.5*4", 2},
                      Numeric{"(1+2", 2},                          // unpaired "(" ignored
                      Numeric{"1/0", 0}, Numeric{"5/(2-2)", 0},    // division by zero
                      Numeric{"1E308*10", 0}, Numeric{"1E999", 0}, // overflow
                      Numeric{"1E308+1E308", 0}, Numeric{"0/0", 0}),
    [](const ::testing::TestParamInfo<Numeric>& info) {
        // Each generated name is built from the case's position and its text.
        return lmrtest::CaseName(info.index, LabelOf(info.param));
    });

// The result is bracketed by two Now() calls made around the evaluation. NOW is matched in either
// case, and "now-1" must land between before-1 and after-1.
TEST(NumericExpression, NowIsTheCurrentDayNumber) {
    double before = Now();
    double v = EvaluateNumericExpression("now-1");
    double after = Now();
    EXPECT_GE(v, before - 1);
    EXPECT_LE(v, after - 1);
    double w = EvaluateNumericExpression("NOW*2");
    EXPECT_GE(w, 2 * before);
    EXPECT_LE(w, 2 * Now());
}

struct Logic {
    const char* text;
    bool value;
};

std::string LabelOf(const Logic& c) {
    return std::string(c.text);
}

void PrintTo(const Logic& c, std::ostream* os) {
    *os << LabelOf(c);
}

class LogicExpression : public ::testing::TestWithParam<Logic> {};

TEST_P(LogicExpression, Evaluates) {
    EXPECT_EQ(EvaluateLogicExpression(GetParam().text), GetParam().value) << GetParam().text;
}

// Sides are compared as text, so "10>9" is false because '1' sorts before '9'. Quotes are stripped
// before comparing, so "\"1\"=1" holds, and operators inside quotes do not split. Once the left
// side decides | or &, the right side is not read, so "true|x" is true. In "!1=2" the ! applies to
// the whole comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogicExpression,
    ::testing::Values(Logic{"true", true}, Logic{"FALSE", false}, Logic{"10>9", false},
                      Logic{"10>=10", true}, Logic{"a<>b", true}, Logic{"b<=a", false},
                      Logic{"abc<abd", true}, Logic{"x=x", true}, Logic{" 1 = 1 ", true},
                      Logic{"\"1\"=1", true}, Logic{"\"a|b\"=\"a|b\"", true},
                      Logic{"\"a&b\"=\"a&c\"", false}, Logic{"true|x", true},
                      Logic{"false&x", false}, Logic{"!false", true}, Logic{"!1=2", true},
                      Logic{"1=1&2=2", true}, Logic{"1=2|2=2", true}, Logic{"(1=2|2=2)&3=3", true},
                      Logic{"!(1=1)", false}, Logic{"(true)", true}, Logic{"\"(x\"=\"(x\"", true}),
    [](const ::testing::TestParamInfo<Logic>& info) {
        return lmrtest::CaseName(info.index, LabelOf(info.param));
    });

TEST(LogicExpression, BadOperandsRaise) {
    // Each text must throw. ADD_FAILURE records a failure when the call returns instead. "false|x"
    // and "true&x" must read x, which is no logic value.
    for (const char* text : {"false|x", "true&x", "x", "", "!maybe"}) {
        try {
            EvaluateLogicExpression(text);
            ADD_FAILURE() << text;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "(QvCommon) Bad logic operand!");
            EXPECT_EQ(e.HelpContext(), -1);
        }
    }
}

// NOW on either side becomes the current day number as text, which is greater than 1 and unlike 0.
TEST(Comparison, NowSideIsTheDayNumberText) {
    EXPECT_TRUE(EvaluateComparison("NOW>1"));
    EXPECT_TRUE(EvaluateComparison("now<>0"));
}

TEST(SplitAtFirstOperator, TwoCharacterOperatorsWin) {
    // The list is null-terminated, with the two-character operators placed before their
    // one-character prefixes so "<>" is not split at "<". The returned index is a position in this
    // list.
    static const char* const ops[] = {"<>", ">=", "<=", ">", "<", "=", nullptr};
    struct Case {
        const char* text;
        int index;
        const char* left;
        const char* right;
    } cases[] = {
        {"a<>b", 0, "a", "b"},    {"a>=b", 1, "a", "b"}, {"a<=b", 2, "a", "b"},
        {"a>b", 3, "a", "b"},     {"a<b", 4, "a", "b"},  {"a=b=c", 5, "a", "b=c"},
        {"a=b>c", 3, "a=b", "c"}, {"abc", -1, "", ""},
    };
    // Operators are tried in list order, and the first one found anywhere in the text splits it.
    // So "a=b>c" splits at ">" (index 3) even though "=" comes earlier in the text. "a=b=c" splits
    // at its first "=". With no operator the result is -1 and both sides stay empty.
    for (const auto& c : cases) {
        std::string l, r;
        EXPECT_EQ(SplitAtFirstOperator(ops, c.text, l, r), c.index) << c.text;
        EXPECT_EQ(l, c.left) << c.text;
        EXPECT_EQ(r, c.right) << c.text;
    }
}

// Exactly one outer pair is removed, and only when the text starts and ends with a quote and has
// at least two characters. A lone quote or an unclosed one stays as it is.
TEST(TextHelpers, StripQuotes) {
    EXPECT_EQ(StripQuotes(""), "");
    EXPECT_EQ(StripQuotes("\""), "\"");
    EXPECT_EQ(StripQuotes("\"\""), "");
    EXPECT_EQ(StripQuotes("\"ab\""), "ab");
    EXPECT_EQ(StripQuotes("\"\"ab\"\""), "\"ab\"");
    EXPECT_EQ(StripQuotes("\"ab"), "\"ab");
    EXPECT_EQ(StripQuotes("ab"), "ab");
}

// The start position is 1-based. The result is the 1-based position of the last character in the
// run of set characters that begins there. In "ab123cd" from 3, the digits fill positions 3 to 5,
// giving 5. The result is 0 when the start character is not in the set or the start lies outside
// the text.
TEST(TextHelpers, SpanOfChars) {
    const std::string digits = "0123456789";
    EXPECT_EQ(SpanOfChars("ab123cd", 3, digits), 5);
    EXPECT_EQ(SpanOfChars("ab123", 3, digits), 5);
    EXPECT_EQ(SpanOfChars("ab123", 5, digits), 5);
    EXPECT_EQ(SpanOfChars("ab123", 1, digits), 0);
    EXPECT_EQ(SpanOfChars("ab123", 6, digits), 0);
    EXPECT_EQ(SpanOfChars("ab123", 0, digits), 0);
    EXPECT_EQ(SpanOfChars("", 1, digits), 0);
}

} // namespace
