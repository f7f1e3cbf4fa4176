/*
 * Evaluates expression texts by rewriting them: the first parenthesised group is evaluated and its
 * value spliced back as text, then the text is split at the first operator of each level in turn
 * and both sides are evaluated recursively. Logic texts bottom out in EvaluateComparison, which
 * splits at the first comparison operator of a fixed list and compares the trimmed, unquoted sides
 * as strings.
 */
#include "snmp/QvExpression.h"

#include <cmath>

#include "snmp/QvErrors.h"
#include "base/SysUtils.h"

namespace {

constexpr size_t npos = std::string::npos;

// Infinity and NaN both become 0.
double Finite(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// Position of the ")" that closes the "(" at open, npos when there is none.
size_t Partner(const std::string& text, size_t open) {
    // Depth starts at 1 for the "(" at open, so in "(a(b)c)" with open 0 the inner pair cancels
    // and index 6 is returned.
    int depth = 1;
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i;
    }
    return npos;
}

// An operand that is not evaluated further: the keyword NOW or a leading number.
double PlainOperand(const std::string& text) {
    if (SameText(Trim(text), "NOW")) return Now();
    return Finite(LeadingFloat(text));
}

} // namespace

double EvaluateNumericExpression(const std::string& text) {
    // Only the first "(" is handled per call; later groups are reached by the recursion on the
    // spliced text.
    size_t open = text.find('(');
    if (open != npos) {
        size_t close = Partner(text, open);
        if (close != npos) {
            double inner = EvaluateNumericExpression(text.substr(open + 1, close - open - 1));
            return EvaluateNumericExpression(text.substr(0, open) + FloatToStr(inner) +
                                             text.substr(close + 1));
        }
    }
    size_t p;
    // Checking "+" and "-" before "*" and "/" makes them bind loosest: "2+3*4" splits at "+" into
    // 2 and 3*4, giving 14.
    if ((p = text.find('+')) != npos)
        return Finite(EvaluateNumericExpression(text.substr(0, p)) +
                      EvaluateNumericExpression(text.substr(p + 1)));
    if ((p = text.find('-')) != npos)
        return Finite(EvaluateNumericExpression(text.substr(0, p)) -
                      EvaluateNumericExpression(text.substr(p + 1)));
    // The text left of the first "*" may still hold a "/", which PlainOperand reads only up to its
    // leading number.
    if ((p = text.find('*')) != npos)
        return Finite(PlainOperand(text.substr(0, p)) *
                      EvaluateNumericExpression(text.substr(p + 1)));
    if ((p = text.find('/')) != npos) {
        double divisor = EvaluateNumericExpression(text.substr(p + 1));
        // The divisor is evaluated and tested first, so a zero divisor returns 0 without reading
        // the left operand.
        if (divisor == 0) return 0;
        return Finite(PlainOperand(text.substr(0, p)) / divisor);
    }
    return PlainOperand(text);
}

bool EvaluateLogicExpression(const std::string& text) {
    // Only the first quoted span shields operators.
    size_t q1 = text.find('"');
    size_t q2 = q1 == npos ? npos : text.find('"', q1 + 1);
    auto outside = [&](size_t pos) { return pos != npos && !(q2 != npos && pos > q1 && pos < q2); };
    size_t open = text.find('(');
    // Only the first "(" is considered, so one inside the quoted span stops the group step for the
    // whole text.
    size_t close = open == npos ? npos : Partner(text, open);
    if (close != npos && outside(open) && outside(close)) {
        bool inner = EvaluateLogicExpression(text.substr(open + 1, close - open - 1));
        return EvaluateLogicExpression(text.substr(0, open) + (inner ? "true" : "false") +
                                       text.substr(close + 1));
    }
    // "|" is split before "&", so "a&b|c" evaluates as (a&b)|c.
    size_t p = text.find('|');
    if (outside(p))
        return EvaluateLogicExpression(text.substr(0, p)) ||
               EvaluateLogicExpression(text.substr(p + 1));
    p = text.find('&');
    if (outside(p))
        return EvaluateLogicExpression(text.substr(0, p)) &&
               EvaluateLogicExpression(text.substr(p + 1));
    p = text.find('!');
    if (outside(p)) return !EvaluateLogicExpression(text.substr(1));
    return EvaluateComparison(text);
}

bool EvaluateComparison(const std::string& text) {
    // Each two-character operator precedes its one-character prefix; otherwise "a>=b" would split
    // at ">" with "=b" on the right.
    static const char* const kOperators[] = {"<>", ">=", "<=", ">", "<", "=", nullptr};
    std::string left, right;
    int op = SplitAtFirstOperator(kOperators, text, left, right);
    if (op < 0) {
        std::string word = Trim(text);
        if (SameText(word, "true")) return true;
        if (SameText(word, "false")) return false;
        RaiseQvCommonError(QVCOM_BAD_LOGIC_OPERAND);
    }
    // Trimming comes before unquoting, so blanks around the quotes are dropped but blanks inside
    // them stay.
    auto side = [](const std::string& s) {
        std::string v = StripQuotes(Trim(s));
        return SameText(v, "NOW") ? FloatToStr(Now()) : v;
    };
    int c = CompareStr(side(left), side(right));
    // op indexes kOperators; the default branch is index 5, "=".
    switch (op) {
    case 0:
        return c != 0;
    case 1:
        return c >= 0;
    case 2:
        return c <= 0;
    case 3:
        return c > 0;
    case 4:
        return c < 0;
    default:
        return c == 0;
    }
}

std::string StripQuotes(const std::string& text) {
    // A lone quote, or quotes at one end only, leave the text unchanged.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

int SplitAtFirstOperator(const char* const* operators, const std::string& text, std::string& left,
                         std::string& right) {
    for (int i = 0; operators && operators[i]; ++i) {
        size_t p = text.find(operators[i]);
        if (p != npos) {
            left = text.substr(0, p);
            right = text.substr(p + std::char_traits<char>::length(operators[i]));
            return i;
        }
    }
    return -1;
}

int SpanOfChars(const std::string& text, int start, const std::string& charSet) {
    // For "ab12c", start 3 and charSet "0123456789": i begins at 2, extends to 3, and 4 is
    // returned.
    if (start < 1 || static_cast<size_t>(start) > text.size()) return 0;
    size_t i = static_cast<size_t>(start) - 1;
    if (charSet.find(text[i]) == npos) return 0;
    while (i + 1 < text.size() && charSet.find(text[i + 1]) != npos)
        ++i;
    return static_cast<int>(i) + 1;
}
