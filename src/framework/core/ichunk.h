#pragma once

#include "framework/core/text_encoding.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace iplug
{

/**
 * The largest state taken from a host, in bytes. A state of the plug-in holds a few kilobytes (its
 * XML text about 1.7 KB); a larger one is refused before it is copied or read.
 */
inline constexpr int kMaxStateBytes = 1024 * 1024;

/** Growable state buffer: the plug-in's state as bytes, appended and read at positions. */
class IChunkBuffer
{
public:
  /** Appends raw bytes; returns the new size. */
  int Put(const void* data, int size)
  {
    if (size > 0)
    {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      mBytes.insert(mBytes.end(), bytes, bytes + size);
    }
    return Size();
  }

  template <typename T>
  int Put(const T& value)
  {
    return Put(&value, static_cast<int>(sizeof(T)));
  }

  /** Reads bytes at a position; returns the position after them, or -1 when they do not fit. */
  int Get(void* data, int size, int startPos) const
  {
    if (startPos < 0 || size < 0 || startPos > Size() - size) return -1; // no sum to overflow
    std::memcpy(data, mBytes.data() + startPos, static_cast<size_t>(size));
    return startPos + size;
  }

  template <typename T>
  int Get(T& value, int startPos) const
  {
    return Get(&value, static_cast<int>(sizeof(T)), startPos);
  }

  /** Overwrites bytes already in the buffer; false when they do not lie inside it. */
  template <typename T>
  bool PutAt(int pos, const T& value)
  {
    if (pos < 0 || pos > Size() - static_cast<int>(sizeof(T))) return false;
    std::memcpy(mBytes.data() + pos, &value, sizeof(T));
    return true;
  }

  /** Appends a text as a 32-bit length followed by its bytes (no terminator); returns the new size. */
  int PutStr(std::string_view text)
  {
    Put(static_cast<std::int32_t>(text.size()));
    return Put(text.data(), static_cast<int>(text.size()));
  }

  /** Appends another chunk's bytes; returns the new size. */
  int PutChunk(const IChunkBuffer& other) { return Put(other.GetData(), other.Size()); }

  int Size() const { return static_cast<int>(mBytes.size()); }
  /** Bytes from a position to the end; 0 outside. */
  int Remaining(int pos) const { return pos >= 0 && pos <= Size() ? Size() - pos : 0; }
  void Clear() { mBytes.clear(); }
  std::uint8_t* GetData() { return mBytes.data(); }
  const std::uint8_t* GetData() const { return mBytes.data(); }

private:
  std::vector<std::uint8_t> mBytes;
};

/** A preset slot of the framework: a name and a state chunk. */
struct IPreset
{
  static constexpr size_t kMaxNameLength = 255;

  bool mInitialized = false;
  std::string mName = "empty";
  IChunkBuffer mChunk;

  /** A name as a slot keeps it: what cannot be drawn is replaced, and the name is cut between
      characters to at most kMaxNameLength bytes. */
  static std::string SlotName(std::string_view name)
  {
    return std::string(CutAtCharacter(SanitizeUtf8(name), kMaxNameLength));
  }
  void SetName(std::string_view name) { mName = SlotName(name); }
};

} // namespace iplug
