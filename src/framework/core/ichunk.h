#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace iplug
{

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
    if (startPos < 0 || size < 0 || startPos + size > Size()) return -1;
    std::memcpy(data, mBytes.data() + startPos, static_cast<size_t>(size));
    return startPos + size;
  }

  template <typename T>
  int Get(T& value, int startPos) const
  {
    return Get(&value, static_cast<int>(sizeof(T)), startPos);
  }

  int Size() const { return static_cast<int>(mBytes.size()); }
  void Clear() { mBytes.clear(); }
  std::uint8_t* GetData() { return mBytes.data(); }
  const std::uint8_t* GetData() const { return mBytes.data(); }

private:
  std::vector<std::uint8_t> mBytes;
};

/** A preset slot of the framework: a name and a state chunk. */
struct IPreset
{
  bool mInitialized = false;
  std::string mName = "empty";
  IChunkBuffer mChunk;
};

} // namespace iplug
