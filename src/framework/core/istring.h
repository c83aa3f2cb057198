#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace iplug
{

/** Growable zero-terminated UTF-8 text. */
class IString
{
public:
  IString() = default;
  explicit IString(const char* text) { Set(text); }

  void Set(const char* text) { mText = text ? text : ""; }
  void Append(const char* text)
  {
    if (text) mText += text;
  }
  /** Appends printf-style text of at most maxLength characters. */
  void AppendFormatted(int maxLength, const char* format, ...) __attribute__((format(printf, 3, 4)))
  {
    if (maxLength <= 0 || !format) return;
    std::string buffer(static_cast<size_t>(maxLength) + 1, '\0');
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (n > 0) mText.append(buffer.data(), static_cast<size_t>(n < maxLength ? n : maxLength));
  }

  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }
  const std::string& Str() const { return mText; }

private:
  std::string mText;
};

} // namespace iplug
