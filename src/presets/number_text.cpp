#include "presets/number_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <locale.h>
#include <system_error>

namespace ferrolun2
{

namespace
{

// The C library's own C locale object, made once; glibc hands out its built-in one for "C".
locale_t CLocale()
{
  static const locale_t sCLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return sCLocale;
}

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
  return c >= '0' && c <= '9';
}

double ReadC(const char* text, char** end)
{
  const locale_t c = CLocale();
  if (!c)
  {
    *end = const_cast<char*>(text);
    return 0.0;
  }
  return strtod_l(text, end, c);
}

} // namespace

std::string FormatParamValue(double value)
{
  // Room for the largest double with all its whole digits.
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  return error == std::errc() ? std::string(text, end) : std::string();
}

double ParseParamValue(const char* text)
{
  if (!text) return 0.0;
  char* end = nullptr;
  const double value = ReadC(text, &end);
  if (end == text) return 0.0;
  // Read again with the comma as the point; where the number had its point already, it stops there.
  if (*end == ',' && IsDigit(end[1]))
  {
    std::string pointed(text);
    pointed[static_cast<size_t>(end - text)] = '.';
    char* pointedEnd = nullptr;
    return ReadC(pointed.c_str(), &pointedEnd);
  }
  return value;
}

std::optional<int> ParseLeadingInt(std::string_view text)
{
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-'))
  {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  const char* last = std::find_if(text.data(), text.data() + text.size(), [](char c) { return !IsDigit(c); });
  long long magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), last, magnitude);
  if (error == std::errc::result_out_of_range) return negative ? INT_MIN : INT_MAX;
  const long long value = negative ? -magnitude : magnitude;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace ferrolun2
