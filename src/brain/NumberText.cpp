/*
 * Turns a double into text in two steps: std::to_chars in scientific form gives the shortest
 * digits that read back to the same value, which are split into a sign, a bare digit string and a
 * decimal exponent, and the magnitude then picks the plain decimal layout or the mantissa, "E" and
 * exponent layout. The optional overload writes "null" for an absent value and otherwise
 * delegates.
 */
#include "brain/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "scene/Check.h"

namespace Varnek {

std::string numberText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x.
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  CHECK(error == std::errc());
  std::string scientific(buffer, end);
  const std::size_t e = scientific.find('e');
  CHECK(e != std::string::npos);
  std::string mantissa = scientific.substr(0, e);
  // atoi accepts the sign that to_chars writes, so "e+07" gives 7 and "e-04" gives -4.
  const int exponent = std::atoi(scientific.c_str() + e + 1);

  std::string sign;
  if (mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;

  const double magnitude = std::fabs(value);
  if (magnitude == 0.0 || (magnitude >= 1e-3 && magnitude < 1e7)) {
    std::string text;
    // Negative zero keeps the "-" taken from to_chars and reads "-0.0".
    if (magnitude == 0.0) {
      text = "0.0";
    } else if (exponent >= 0) {
      // For 52.6 the text is "5.26e+01": digits "526" and exponent 1 give the integral part "52"
      // and the fraction "6"; 1000 is "1e+03", so the integral part is padded to "1000" and the
      // fraction becomes "0".
      std::string integral = digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
      while (static_cast<int>(integral.size()) < exponent + 1) integral += '0';
      std::string fraction = digits.size() > static_cast<std::size_t>(exponent + 1)
                                 ? digits.substr(static_cast<std::size_t>(exponent + 1))
                                 : "0";
      text = integral + "." + fraction;
    } else {
      // 0.0015 is "1.5e-03": two zeros after the point, then "15".
      text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return sign + text;
  }
  // 1e7 gives "1.0E7" and 1.25e-4 gives "1.25E-4"; a single digit gets the fraction "0".
  std::string fraction = digits.size() > 1 ? digits.substr(1) : "0";
  return sign + digits.substr(0, 1) + "." + fraction + "E" + std::to_string(exponent);
}

std::string numberText(std::optional<double> value) {
  return value ? numberText(*value) : std::string("null");
}

}  // namespace Varnek
