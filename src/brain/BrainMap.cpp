#include "brain/BrainMap.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "scene/Check.h"

namespace {

struct Default {
  const char* key;
  double value;
};

// clang-format off
constexpr Default kDefaults[] = {
  {"f1_max",        10},    {"f1_split",      5},
  {"f2_q",          9},     {"f2_r",          5},     {"f2_b",          3},
  {"f2_k",          3},     {"f2_p",          1},     {"f2_lb",         -0.5},
  {"f2_ip",         -0.5},  {"f2_dp",         -0.5},  {"f2_m",          0.1},
  {"f3",            0.2},
  {"f4",            0.01},
  {"f5_offset",     0.5},   {"f5_div",        52.6},
  {"f6_1_offset",   0.5},   {"f6_1_div",      1},     {"f6_2_offset",   0.25},
  {"f6_2_div",      1},
  {"f7_offset",     2},     {"f7_div",        15},
  {"f8_ka",         3},
  {"f9_x",          0.8},   {"f9_y",          0.8},
  {"f10_o",         1},     {"f10_t",         0.75},
  {"f11_offset",    0.3},
  {"f12_offset",    0.3},   {"f12_div",       16},
  {"f13_offset",    0.3},   {"f13_div",       10},    {"f13_cmin",      -0.5},
  {"f14_offset",    0.2},   {"f14_offset_p",  0.25},  {"f14_offset_a",  0.05},
  {"f15_1_offset",  1},     {"f15_1_div",     9},     {"f15_2_offset",  0.5},
  {"f15_2_div",     9},     {"f15_3_offset",  0.25},  {"f15_3_div",     9},
  {"f15_4_offset",  0.1},   {"f15_4_div",     16},
  {"f16_offset",    0.25},  {"f16_div",       16},
  {"f17",           1},
  {"f18_offset",    0.5},   {"f18_div",       9},
  {"f19_inc",       0.2},   {"f19_dec",       -0.2},
  {"f20_idx",       4},     {"f20_div",       400},
  {"f21_offset",    0.01},  {"f21_div",       50},
  {"f22_div",       15},
  {"f23",           -3},
  {"f24_offset",    -1.5},  {"f24_div",       9},
  {"f25",           0.25},
  {"f26_offset",    0.1},   {"f26_div1",      60},    {"f26_div2",      30},
  {"f27",           -0.5},
  {"f28_offset",    0.2},   {"f28_div",       8},     {"f28_2_offset",  0.75},
  {"f28_3_offset",  0.15},
  {"f29_offset",    0.5},   {"f29_div",       15},
  {"f30",           0.5},
  {"f31_div",       1},
  {"f32_mul",       10},    {"f32_off",       0},
};
// clang-format on

static_assert(std::size(kDefaults) == 73);

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The decimal exponent of the leading non-zero digit of digits "intPart.fracPart" times
// 10^exponent; only its sign matters, to tell an overflow from an underflow.
long long leadingExponent(std::string_view intPart, std::string_view fracPart, long long exponent) {
  for (std::size_t i = 0; i < intPart.size(); ++i)
    if (intPart[i] != '0') return static_cast<long long>(intPart.size() - i - 1) + exponent;
  for (std::size_t i = 0; i < fracPart.size(); ++i)
    if (fracPart[i] != '0') return exponent - static_cast<long long>(i) - 1;
  return 0;
}

[[noreturn]] void notANumber(std::string_view text) {
  throw std::runtime_error("Not a number: \"" + std::string(text) + "\"");
}

// Reads a decimal number: an optional sign, digits with an optional point (or a point followed
// by digits), an optional exponent; or "NaN" or "Infinity", each with an optional sign. Anything
// else (hexadecimal forms, type suffixes, trailing text) is refused.
double parseNumber(std::string_view text) {
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (rest == "Infinity")
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();

  std::size_t i = 0;
  const std::size_t intStart = i;
  while (i < rest.size() && isDigit(rest[i])) ++i;
  const std::string_view intPart = rest.substr(intStart, i - intStart);
  std::string_view fracPart;
  if (i < rest.size() && rest[i] == '.') {
    const std::size_t fracStart = ++i;
    while (i < rest.size() && isDigit(rest[i])) ++i;
    fracPart = rest.substr(fracStart, i - fracStart);
  }
  if (intPart.empty() && fracPart.empty()) notANumber(text);
  long long exponent = 0;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) {
      negativeExponent = rest[i] == '-';
      ++i;
    }
    const std::size_t expStart = i;
    while (i < rest.size() && isDigit(rest[i])) {
      // Saturate: an exponent this large already means infinity or zero.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (rest[i] - '0');
      ++i;
    }
    if (i == expStart) notANumber(text);
    if (negativeExponent) exponent = -exponent;
  }
  if (i != rest.size()) notANumber(text);

  double value = 0.0;
  const auto [end, error] =
      std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Too large for a double reads as infinity, too small as zero.
    value = leadingExponent(intPart, fracPart, exponent) > 0
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  } else if (error != std::errc() || end != rest.data() + rest.size()) {
    notANumber(text);
  }
  return negative ? -value : value;
}

// Splits the file's text into lines. A line ends at a line feed, a carriage return, or a
// carriage return followed by a line feed; a last line without an end still counts.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string readFile(const std::string& fileName) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (!file) throw std::runtime_error(fileName + " (" + std::strerror(errno) + ")");
  std::string text;
  char buffer[4096];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  // A directory opens but fails on the first read (EISDIR).
  const int readError = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (readError) throw std::runtime_error(fileName + " (" + std::strerror(readError) + ")");
  return text;
}

}  // namespace

BrainMap::BrainMap(const std::optional<std::string>& fileName) {
  for (const Default& entry : kDefaults) entries_.emplace(entry.key, entry.value);
  if (!fileName) return;

  const std::string text = readFile(*fileName);
  for (std::string_view line : splitLines(text)) {
    // A line without a blank or with a key outside the table is refused without a message.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) throw std::runtime_error("");
    const auto entry = entries_.find(std::string(line.substr(0, blank)));
    if (entry == entries_.end()) throw std::runtime_error("");
    entry->second = parseNumber(trim(line.substr(blank + 1)));
  }
}

double BrainMap::get(const std::string& key) const {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) {
    std::cout << "Key/value " << key << " missing." << std::endl;
    CHECK_FAILED("brain-map key present");
  }
  return entry->second;
}
