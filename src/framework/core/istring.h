/*
 * Wraps a std::string: a null pointer given to Set or Append counts as empty, so Get returns a
 * zero-terminated pointer in every case.
 */
#pragma once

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
  const char* Get() const { return mText.c_str(); }
  int GetLength() const { return static_cast<int>(mText.size()); }

private:
  std::string mText;
};

} // namespace iplug
