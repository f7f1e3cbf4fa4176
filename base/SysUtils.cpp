/*
 * Implements the text, number, file-name and date-time helpers declared in SysUtils.h on top of
 * the C and C++ standard libraries. The integer readers share one pattern: skip blanks, take a
 * sign, add digits with an overflow test before each step, then check the range. The strict
 * readers (StrToInt, ParseDecimal, StrToFloat) reject trailing text, while LeadingInt and
 * LeadingFloat stop at it. Dates are a day count since 1899-12-30 plus a fraction of the day.
 * EncodeDateTime and DecodeDateTime convert through a count since 1970-01-01 moved by
 * kEpochOffset, and FormatDateTime and TryStrToDateTime build on those two.
 */
#include "base/SysUtils.h"

#include "os/Path.h"
#include "base/Exception.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>

std::string IntToStr(long long value) {
    return std::to_string(value);
}
std::string UIntToStr(unsigned long long value) {
    return std::to_string(value);
}

std::string IntToHex(unsigned long long value, int digits) {
    char buf[32];
    // The digit count is clamped to 0..16, the most a 64-bit value needs in hex. %0*llX pads with
    // zeros to that width but never cuts, so IntToHex(255, 4) gives "00FF" and IntToHex(255, 1)
    // gives "FF".
    std::snprintf(buf, sizeof buf, "%0*llX", digits < 0 ? 0 : (digits > 16 ? 16 : digits), value);
    return buf;
}

// Shared by StrToInt and StrToIntDef. It returns true and sets out only when the whole trimmed
// text is one signed decimal or "$"/"0x" hexadecimal number; on false, out is left untouched.
static bool ParseInteger(const std::string& text, long long& out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    size_t i = 0;
    bool neg = false;
    // The sign comes before the hex prefix, so "-$10" reads as -16 but "$-10" fails.
    if (t[i] == '+' || t[i] == '-') {
        neg = t[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it ("-", "0x") is rejected here rather than read as
    // zero.
    if (i >= t.size()) return false;
    unsigned long long v = 0;
    for (; i < t.size(); ++i) {
        int d;
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (std::isdigit(c))
            d = c - '0';
        else if (base == 16 && std::isxdigit(c))
            d = std::toupper(c) - 'A' + 10;
        else
            return false;
        // The overflow test runs before the step: v*base+d must stay within 64 unsigned bits, so
        // the headroom is divided rather than v multiplied. Any digit beyond that limit returns
        // false.
        if (v > (~0ULL - static_cast<unsigned>(d)) / static_cast<unsigned>(base)) return false;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    // Only decimal text is held to the signed range, and the negative side allows one more, so
    // "-9223372036854775808" reads while "9223372036854775808" fails.
    if (base == 10) {
        if (!neg && v > static_cast<unsigned long long>(INT64_MAX)) return false;
        if (neg && v > static_cast<unsigned long long>(INT64_MAX) + 1ULL) return false;
    }
    // Negating in unsigned arithmetic avoids signed overflow for the most negative value.
    out = neg ? static_cast<long long>(0ULL - v) : static_cast<long long>(v);
    return true;
}

long long StrToInt(const std::string& text) {
    long long v;
    if (!ParseInteger(text, v)) throw EConvertError("'" + text + "' is not a valid integer value");
    return v;
}

long long StrToIntDef(const std::string& text, long long defaultValue) {
    long long v;
    return ParseInteger(text, v) ? v : defaultValue;
}

// Unlike ParseInteger, blanks after the digits are not trimmed, so "12 " gives false, and no hex
// prefix is taken.
bool ParseDecimal(const std::string& text, long long& value) {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isdigit(c)) return false;
        // Same pre-step overflow test, but against INT64_MAX, so the largest negative result is
        // -INT64_MAX.
        if (v > (INT64_MAX - (c - '0')) / 10) return false;
        v = v * 10 + (c - '0');
    }
    value = negative ? -v : v;
    return true;
}

long long DecimalOr(const std::string& text, long long fallback) {
    long long v = fallback;
    // v starts at fallback only so that it is initialised; on false the fallback is returned
    // anyway.
    return ParseDecimal(text, v) ? v : fallback;
}

long long LeadingInt(const std::string& text) {
    size_t i = 0;
    // Only spaces and tabs are skipped here, and a text with no digits ("ab", "-") gives 0.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    unsigned long long v = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        unsigned d = static_cast<unsigned>(text[i] - '0');
        if (v > (~0ULL - d) / 10) break; // stop before overflow: read as far as it can
        v = v * 10 + d;
    }
    // Digits that fit 64 unsigned bits but not the signed range saturate, so
    // "-99999999999999999999" gives -INT64_MAX.
    if (v > static_cast<unsigned long long>(INT64_MAX)) v = INT64_MAX;
    return neg ? -static_cast<long long>(v) : static_cast<long long>(v);
}

double LeadingFloat(const std::string& text, bool* found) {
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s, &end);
    // strtod skips leading whitespace itself; end != s means it consumed some number.
    bool ok = end != s;
    // strtod also reads "inf", "nan" and hexadecimal floats; the class library did not.
    if (ok) {
        const char* p = s;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p == '+' || *p == '-') ++p;
        // After strtod has accepted something, the text is checked again: after blanks and a sign
        // the first character must be a digit or a dot, so "inf" and "nan" count as not found.
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
            ok = false;
        else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            // A hexadecimal float counts as found but gives 0, the value of its leading zero
            // alone.
            v = 0;
        }
    }
    if (!ok) v = 0;
    if (found) *found = ok;
    return v;
}

double StrToFloat(const std::string& text) {
    std::string t = Trim(text);
    bool found = false;
    double v = LeadingFloat(t, &found);
    char* end = nullptr;
    // strtod runs a second time only for its end pointer, which must reach the end of the trimmed
    // text: " 1.5 " gives 1.5, while "1.5x" raises.
    std::strtod(t.c_str(), &end);
    if (!found || *end != '\0')
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return v;
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value); // 15 significant digits
    std::string s = buf;
    size_t epos = s.find('e');
    // The exponent printed by %e is that of the first significant digit: 1234.5 prints as
    // 1.23450000000000e+03, exponent 3.
    int exponent = std::atoi(s.c_str() + epos + 1);
    std::string mant = s.substr(0, epos);
    double mag = std::fabs(std::strtod(s.c_str(), nullptr));
    // Scientific form is used for exponents of 15 or more and for magnitudes below 1e-5. The
    // mantissa loses its trailing zeros and a bare dot, so 1e20 gives "1E20" and -2.5e-7 gives
    // "-2.5E-7".
    if (exponent >= 15 || mag < 1e-5) {
        size_t dot = mant.find('.');
        if (dot != std::string::npos) {
            while (!mant.empty() && mant.back() == '0')
                mant.pop_back();
            if (!mant.empty() && mant.back() == '.') mant.pop_back();
        }
        return mant + "E" + std::to_string(exponent);
    }
    // Fixed form with 14-exponent decimals keeps 15 significant digits. 1234.5 has exponent 3, so
    // it gets 11 decimals, "1234.50000000000", trimmed to "1234.5"; values below 1 get more
    // decimals.
    int decimals = 14 - exponent;
    if (decimals < 0) decimals = 0;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

std::string TrimLeft(const std::string& text) {
    size_t i = 0;
    // Every character up to ' ' counts as blank, so tabs, line ends and other control characters
    // are stripped too.
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    return text.substr(i);
}

std::string TrimRight(const std::string& text) {
    size_t n = text.size();
    while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' ')
        --n;
    return text.substr(0, n);
}

std::string Trim(const std::string& text) {
    return TrimLeft(TrimRight(text));
}

std::string UpperCase(const std::string& text) {
    std::string r = text;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCase(const std::string& text) {
    std::string r = text;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

int CompareText(const std::string& a, const std::string& b) {
    // Case is ignored only for ASCII letters, since UpperCase changes no other byte.
    return UpperCase(a).compare(UpperCase(b));
}

bool SameText(const std::string& a, const std::string& b) {
    // UpperCase keeps lengths, so the size test only shortcuts unequal texts and changes no
    // result.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

int CompareStr(const std::string& a, const std::string& b) {
    return a.compare(b);
}

std::string SubStr(const std::string& text, int start, int count) {
    if (count <= 0) return "";
    // The bounds are kept in long long so start+count cannot overflow int. SubStr("abcdef", 0, 3)
    // covers positions 0..2, of which only 1..2 exist, giving "ab"; SubStr("abc", 3, 5) gives "c".
    long long first = start < 1 ? 1 : start;
    long long last = static_cast<long long>(start) + count - 1;
    if (last > static_cast<long long>(text.size())) last = static_cast<long long>(text.size());
    if (first > last) return "";
    return text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

int Pos(const std::string& sub, const std::string& text) {
    // An empty sub counts as absent (0), not as found at position 1.
    if (sub.empty()) return 0;
    size_t p = text.find(sub);
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string StringOfChar(char c, int count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

// Every delimiter ends a part, so n delimiters give n+1 parts: "a,,b" gives a, an empty part and
// b, and an empty text gives one empty part.
std::vector<std::string> SplitString(const std::string& text, char delimiter) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (c == delimiter) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

std::string StringReplaceAll(const std::string& text, const std::string& from,
                             const std::string& to) {
    if (from.empty()) return text;
    constexpr size_t npos = std::string::npos;
    std::string out;
    size_t pos = 0;
    // The search goes on in the source text after each match, so replacing "a" by "aa" in "aa"
    // gives "aaaa" and stops.
    for (size_t hit; (hit = text.find(from, pos)) != npos; pos = hit + from.size())
        out.append(text, pos, hit - pos).append(to);
    out.append(text, pos, npos);
    return out;
}

std::string ExtractFileName(const std::string& path) {
    return os::ExtractFileName(path);
}

std::string ExtractFilePath(const std::string& path) {
    return os::ExtractFilePath(path);
}

std::string ExtractFileExt(const std::string& path) {
    std::string name = ExtractFileName(path);
    // rfind is applied to the name alone, so a dot in a directory never counts: "dir.x/file" has
    // no extension, and "a.tar.gz" gives ".gz".
    size_t p = name.rfind('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

// Civil date <-> day number (days since 1970-01-01), proleptic Gregorian.
static long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March so that the leap day is the year's last day; January and
    // February belong to the year before.
    y -= m <= 2;
    // 400-year eras of 146097 days repeat exactly; subtracting 399 makes the division round down
    // for negative years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // doy is the day within the March-based year: 1 March (m=3) gives (153*0+2)/5 = 0, and 1
    // January (m=1) gives (153*10+2)/5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras; yoe takes out
// the era's leap days before dividing by 365.
static void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// A negative day count; subtracting it turns a count based on 1970-01-01 into one based on
// 1899-12-30.
static const long long kEpochOffset = DaysFromCivil(1899, 12, 30); // relative to 1970-01-01

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                     kEpochOffset;
    // The time of day becomes a fraction of 86,400,000 ms, so 12:00:00 adds 0.5.
    double frac = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
    return static_cast<double>(days) + frac;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec) {
    // Non-finite or far-out values decode as 0, midnight of 1899-12-30, so the civil conversion
    // never sees a huge count.
    if (!std::isfinite(value) || std::fabs(value) > 1e9) value = 0;
    // floor rather than truncation: -0.25 decodes as day -1 at 18:00, because the fraction is
    // measured forward from the start of the day.
    double whole = std::floor(value);
    long long ms = std::llround((value - whole) * 86400000.0);
    long long days = static_cast<long long>(whole);
    // Rounding to whole milliseconds can reach a full day; that day then rolls into the next date
    // instead of showing 24:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        ++days;
    }
    CivilFromDays(days + kEpochOffset, year, month, day);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
    struct timeval tv;
    // The milliseconds come from the same gettimeofday reading as the seconds, so the two agree.
    gettimeofday(&tv, nullptr);
    struct tm lt;
    time_t t = tv.tv_sec;
    localtime_r(&t, &lt);
    return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                          lt.tm_sec, static_cast<int>(tv.tv_usec / 1000));
}

// A token that runs past the end of s is no match.
static bool StartsWithNoCase(const std::string& s, size_t i, const char* token) {
    for (size_t k = 0; token[k]; ++k) {
        if (i + k >= s.size()) return false;
        if (std::toupper(static_cast<unsigned char>(s[i + k])) !=
            std::toupper(static_cast<unsigned char>(token[k])))
            return false;
    }
    return true;
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    const std::string uf = UpperCase(format);
    // Decided once for the whole format: an am/pm code anywhere puts every h on the 12-hour clock.
    bool twelve = (uf.find("AM/PM") != std::string::npos || uf.find("A/P") != std::string::npos ||
                   uf.find("AMPM") != std::string::npos);
    auto two = [](int v) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", v);
        return std::string(b);
    };
    std::string out;
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Quoted text is copied without its quotes, and an unclosed quote runs to the end of the
        // format.
        if (c == '\'' || c == '"') {
            size_t end = format.find(c, i + 1);
            if (end == std::string::npos) end = format.size();
            out += format.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (StartsWithNoCase(format, i, "AMPM")) {
            out += h < 12 ? "AM" : "PM";
            i += 4;
        } else if (StartsWithNoCase(format, i, "AM/PM")) {
            // Only the case of the code's first letter chooses between am and AM; AMPM always
            // prints upper case.
            bool upper = format[i] == 'A';
            out += h < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
        } else if (StartsWithNoCase(format, i, "A/P")) {
            bool upper = format[i] == 'A';
            out += h < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
        } else if (u == 'Y') {
            size_t n = 0;
            while (i + n < format.size() &&
                   std::toupper(static_cast<unsigned char>(format[i + n])) == 'Y')
                ++n;
            // Any run of y is one code: one or two give the last two digits, three or more the
            // four-digit year.
            if (n <= 2)
                out += two(y % 100);
            else {
                char b[16];
                std::snprintf(b, sizeof b, "%04d", y);
                out += b;
            }
            i += n;
        } else if (u == 'M' || u == 'D' || u == 'H' || u == 'N' || u == 'S') {
            // A letter followed by the same letter, in either case, is the padded form. A third
            // letter starts a new code, so "mmm" in January prints "011".
            bool doubled = i + 1 < format.size() &&
                           std::toupper(static_cast<unsigned char>(format[i + 1])) == u;
            int v = 0;
            switch (u) {
            case 'M':
                v = mo;
                break;
            case 'D':
                v = d;
                break;
            case 'H':
                // On the 12-hour clock, hours 0 and 12 both show as 12.
                v = twelve ? (h % 12 == 0 ? 12 : h % 12) : h;
                break;
            case 'N':
                v = mi;
                break;
            default:
                v = s;
                break;
            }
            out += doubled ? two(v) : std::to_string(v);
            i += doubled ? 2 : 1;
        } else if (StartsWithNoCase(format, i, "ZZZ")) {
            char b[8];
            std::snprintf(b, sizeof b, "%03d", ms);
            out += b;
            i += 3;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool TryStrToDateTime(const std::string& text, TDateTime& value) {
    std::string t = Trim(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char sep1 = 0, sep2 = 0;
    int consumed = 0;
    // %n records how far the date reached, and fewer than five fields fail. %c takes any single
    // character, so the separators are checked next.
    if (std::sscanf(t.c_str(), "%d%c%d%c%d%n", &y, &sep1, &mo, &sep2, &d, &consumed) < 5)
        return false;
    // Both separators must match: "y/m-d" fails.
    if (!((sep1 == '/' && sep2 == '/') || (sep1 == '-' && sep2 == '-'))) return false;
    std::string rest = Trim(t.substr(static_cast<size_t>(consumed)));
    if (!rest.empty()) {
        int n = 0, c2 = 0;
        // Once a time part is present it needs hours and minutes; the seconds are optional.
        if (std::sscanf(rest.c_str(), "%d:%d%n", &h, &mi, &n) < 2) return false;
        if (std::sscanf(rest.c_str() + n, ":%d%n", &s, &c2) == 1) n += c2;
        std::string ampm = UpperCase(Trim(rest.substr(static_cast<size_t>(n))));
        // 12-hour times take hours 1..12 only: 12 PM stays 12, 12 AM becomes 0 and 1 PM becomes
        // 13.
        if (ampm == "PM" || ampm == "P") {
            if (h < 1 || h > 12) return false;
            if (h != 12) h += 12;
        } else if (ampm == "AM" || ampm == "A") {
            if (h < 1 || h > 12) return false;
            if (h == 12) h = 0;
        } else if (!ampm.empty()) {
            return false;
        }
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 ||
        s < 0 || y < 1 || y > 9999)
        return false;
    // Parts the text left out stay 0, and milliseconds are always 0.
    value = EncodeDateTime(y, mo, d, h, mi, s);
    return true;
}

TDateTime StrToDateTime(const std::string& text) {
    TDateTime v;
    if (!TryStrToDateTime(text, v))
        throw EConvertError("'" + text + "' is not a valid date and time");
    return v;
}
