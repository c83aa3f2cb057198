// What the costliest texts at the caps take to read: preset files at the preset file cap through
// "Load preset ...", and states at the state cap through the state reader. Each shape takes as much
// of what costs TinyXML or the reader most as the limits let through, and fills the rest of the cap
// with a comment: nodes (each one memory TinyXML allocates), attributes with long names sharing a
// prefix (TinyXML compares each new one with the earlier ones of its element), nesting, parameters,
// entities; and the hostile shapes, which are refused.
#include "plugin_fixture.h"

#include "presets/file_io.h"
#include "presets/state_chunk.h"
#include "presets/xml_prescan.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace ferrolun2::test
{
namespace
{

const std::string kHead =
    "<?xml version=\"1.0\" ?>\n<PresetXMLTree version=\"1\"><PluginVendor>Korvel</PluginVendor>"
    "<PluginName>Ferrolun2</PluginName><PluginVersion>v2.0.19</PluginVersion>"
    "<Preset name=\"Big\"><Parameter>";
const std::string kTail = "</Parameter></Preset></PresetXMLTree>\n";
constexpr int kTreeNodes = 16; // the tree around the pieces, with the Param and the comment

std::string Attributes(int count, const std::string& namePrefix)
{
  std::string text = "<a";
  for (int i = 0; i < count; ++i) text += " " + namePrefix + std::to_string(i) + "=\"1\"";
  return text + "/>";
}

std::string Nested(int levels)
{
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a>";
  for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}

/**
 * A preset of `size` bytes: as many pieces (each of `nodes` nodes and attributes; 0 for pieces that
 * run together into one text) as fit in the size and in the node limit, inside a Param or (with
 * params) as Params, and a comment for the rest.
 */
std::string Filled(const std::string& piece, int nodes, size_t size, bool params = false)
{
  const std::string open = params ? "" : "<Param name=\"Attack ms\" val=\"55\">";
  const std::string close = params ? "" : "</Param>";
  std::string text = kHead + open;
  text.reserve(size);
  const size_t fixed = kHead.size() + open.size() + close.size() + kTail.size() + 7; // and "<!---->"
  const size_t fit = (size - fixed) / piece.size();
  const size_t count = nodes == 0 ? fit : std::min(fit, size_t((kMaxXmlNodes - kTreeNodes - 1) / nodes));
  for (size_t i = 0; i < count; ++i) text += piece;
  text += close + "<!--" + std::string(size - fixed - count * piece.size(), '-') + "-->";
  return text + kTail;
}

/** A text of `size` bytes made of one piece repeated after another. */
std::string Repeated(const std::string& first, const std::string& piece, size_t size)
{
  std::string text;
  text.reserve(size);
  while (text.size() + piece.size() <= size - first.size()) text += piece;
  return text + first;
}

enum Shape
{
  kNodes,
  kAttributesWithLongNames,
  kNesting,
  kParams,
  kEntities,
  kClosingTagsThenDeepNesting,
  kOneAttributeTooMany,
  kOneNodeTooMany,
};

std::string Text(Shape shape, size_t size)
{
  const int attributes = kMaxXmlAttributes;
  switch (shape)
  {
  case kNodes:
    return Filled("<a/>", 1, size);
  case kAttributesWithLongNames:
  {
    // Names as long as the room left lets them be, alike up to their last characters.
    const size_t elements = size_t((kMaxXmlNodes - kTreeNodes) / (attributes + 1));
    const size_t nameLength = size / elements / size_t(attributes) - 8;
    return Filled(Attributes(attributes, std::string(nameLength, 'n')), attributes + 1, size);
  }
  case kNesting:
    return Filled(Nested(kMaxXmlNesting - 4), kMaxXmlNesting - 4, size); // a Param is four levels deep
  case kParams:
    return Filled("<Param name=\"Attack ms\" val=\"55\" />", 3, size, true);
  case kEntities:
    return Filled("&amp;&#233;", 0, size);
  case kClosingTagsThenDeepNesting:
    return Repeated(Nested(kMaxXmlNesting + 1), "</a>", size);
  case kOneAttributeTooMany:
    return Repeated(Attributes(attributes + 1, "a"), "<a>", size);
  case kOneNodeTooMany:
    return Repeated("", "<a/>", size);
  }
  return {};
}

void LoadPresetFile(benchmark::State& state, Shape shape)
{
  const PluginPtr plugin = MakePlugin();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("ferrolun2-bench-" + std::to_string(getpid()) + ".kvp");
  const std::string text = Text(shape, size_t(kMaxPresetFileBytes));
  std::ofstream(path, std::ios::binary) << text;
  bool loaded = false;
  for (auto _ : state)
  {
    std::string name;
    loaded = plugin->_LoadPresetXML(*plugin, path, name, false, false);
    benchmark::DoNotOptimize(loaded);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
  state.counters["loaded"] = loaded;
}

void ReadState(benchmark::State& state, Shape shape)
{
  const PluginPtr plugin = MakePlugin();
  iplug::IChunkBuffer chunk;
  const StateChunkHeader header = BeginStateChunk(chunk);
  chunk.PutStr(Text(shape, size_t(iplug::kMaxStateBytes) - 64));
  EndStateChunk(chunk, header);
  bool applied = false;
  for (auto _ : state)
  {
    benchmark::DoNotOptimize(plugin->ReadStateChunk(chunk, 0, applied));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(chunk.Size()));
  state.counters["applied"] = applied;
}

#define FERROLUN2_SHAPE(shape)                                                                               \
  BENCHMARK_CAPTURE(LoadPresetFile, shape, shape)->Unit(benchmark::kMillisecond)->UseRealTime();             \
  BENCHMARK_CAPTURE(ReadState, shape, shape)->Unit(benchmark::kMillisecond)->UseRealTime()

FERROLUN2_SHAPE(kNodes);
FERROLUN2_SHAPE(kAttributesWithLongNames);
FERROLUN2_SHAPE(kNesting);
FERROLUN2_SHAPE(kParams);
FERROLUN2_SHAPE(kEntities);
FERROLUN2_SHAPE(kClosingTagsThenDeepNesting);
FERROLUN2_SHAPE(kOneAttributeTooMany);
FERROLUN2_SHAPE(kOneNodeTooMany);

} // namespace
} // namespace ferrolun2::test

BENCHMARK_MAIN();
