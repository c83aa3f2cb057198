/*
 * Maps a host program's name to a host number by case-folded substring search over an ordered
 * pattern table. IdentifyHost returns 0 when no pattern matches. HostDisplayName has a case for
 * each number from 1 to 61, which covers every nonzero number the table can return, and gives
 * "Unknown" for anything else, 0 included.
 */
#include "plugin/host_id.h"

#include <array>
#include <cstring>

namespace
{

// One entry of the search: a fragment and the host number it yields.
struct HostPattern
{
  // Matched as a plain substring against the folded name, so it must be lower case to ever match.
  const char* pattern;
  int host;
};

// In the order they are tried: the first pattern found anywhere in the lower-cased name decides.
// Longer names come before the names they contain ("vst live" before "live", "wavelab elements"
// before "wavelab"); "standalone" and "www" are tried last.
constexpr std::array kPatterns{
    HostPattern{"vst live", 57},
    HostPattern{"reaper", 1},
    HostPattern{"protools", 2},
    HostPattern{"cubase", 3},
    HostPattern{"nuendo", 4},
    HostPattern{"cakewalk", 5},
    HostPattern{"vegas", 6},
    HostPattern{"fruity", 7},
    HostPattern{"samplitude", 8},
    HostPattern{"live", 9},
    HostPattern{"tracktion", 10},
    HostPattern{"ntracks", 11},
    HostPattern{"melodyne", 12},
    HostPattern{"vstmanlib", 13},
    HostPattern{"aulab", 14},
    HostPattern{"forte", 15},
    HostPattern{"chainer", 16},
    HostPattern{"audition", 17},
    HostPattern{"orion", 18},
    HostPattern{"bias", 19},
    HostPattern{"sawstudio", 20},
    HostPattern{"logic", 21},
    HostPattern{"garageband", 22},
    HostPattern{"digital", 23},
    HostPattern{"audiomulch", 25},
    HostPattern{"presonus", 26},
    HostPattern{"vst3plugintesthost", 27},
    HostPattern{"ardour", 28},
    HostPattern{"renoise", 29},
    HostPattern{"openmpt", 30},
    HostPattern{"wavelab elements", 32},
    HostPattern{"wavelab", 31},
    HostPattern{"twistedwave", 33},
    HostPattern{"bitwig studio", 34},
    HostPattern{"reason", 36},
    HostPattern{"gwvst", 37},
    HostPattern{"waveform", 38},
    HostPattern{"audacity", 39},
    HostPattern{"acoustica", 40},
    HostPattern{"plugindoctor", 41},
    HostPattern{"izotope rx", 42},
    HostPattern{"savihost", 43},
    HostPattern{"blue cat's vst host", 44},
    HostPattern{"sadie", 45},
    HostPattern{"spectralayers", 46},
    HostPattern{"vsthost", 47},
    HostPattern{"vst plugin analyser", 48},
    HostPattern{"wavosaur", 49},
    HostPattern{"mixbus32c", 50},
    HostPattern{"kv_elementfx", 51},
    HostPattern{"element", 51},
    HostPattern{"juce vst host", 52},
    HostPattern{"komplete kontrol", 53},
    HostPattern{"vst3shell", 54},
    HostPattern{"com.uaudio.luna", 55},
    HostPattern{"audiogridderserver", 56},
    HostPattern{"equalizer apo", 58},
    HostPattern{"architect", 59},
    HostPattern{"izotope vst3 host", 60},
    HostPattern{"cantabile 3", 61},
    HostPattern{"standalone", 24},
    HostPattern{"www", 35},
};

} // namespace

int IdentifyHost(const char* name)
{
  // Only ASCII letters fold; every other byte is compared as it is. Longer names are cut.
  char lower[256] = {};
  if (name)
  {
    // The bound leaves the last byte zero, so lower stays terminated; with a null name it stays
    // empty and every search misses, giving 0.
    for (size_t i = 0; i < sizeof lower - 1 && name[i]; ++i)
    {
      const char c = name[i];
      // Unlike std::tolower this ignores the locale: non-ASCII capitals stay as they are.
      lower[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  // Table order decides, not where a match sits in the name or how long it is: "reaper live"
  // yields 1 because "reaper" is tried before "live", and "VST LIVE" yields 57, not 9.
  for (const HostPattern& p : kPatterns)
    if (std::strstr(lower, p.pattern)) return p.host;
  // 0 means unrecognized; HostDisplayName shows it as "Unknown".
  return 0;
}

void HostDisplayName(int host, iplug::IString& text)
{
  // Kept when host has no case below.
  const char* name = "Unknown";
  // Number 51 is reached from two patterns, "kv_elementfx" and "element"; 24 and 35 come from the
  // last two patterns tried.
  switch (host)
  {
  case 1:
    name = "Reaper";
    break;
  case 2:
    name = "Protools";
    break;
  case 3:
    name = "Cubase";
    break;
  case 4:
    name = "Nuendo";
    break;
  case 5:
    name = "Cakewalk";
    break;
  case 6:
    name = "Vegas";
    break;
  case 7:
    name = "FL Studio";
    break;
  case 8:
    name = "Samplitude";
    break;
  case 9:
    name = "Ableton Live";
    break;
  case 10:
    name = "Tracktion";
    break;
  case 11:
    name = "n-Track Studio";
    break;
  case 12:
    name = "Melodyne";
    break;
  case 13:
    name = "Vst-Scanner";
    break;
  case 14:
    name = "Aulab";
    break;
  case 15:
    name = "Forte";
    break;
  case 16:
    name = "Chainer";
    break;
  case 17:
    name = "Audition";
    break;
  case 18:
    name = "Orion";
    break;
  case 19:
    name = "Bias";
    break;
  case 20:
    name = "Sawstudio";
    break;
  case 21:
    name = "Logic Pro";
    break;
  case 22:
    name = "Garageband";
    break;
  case 23:
    name = "Digital Performer";
    break;
  case 24:
    name = "Standalone";
    break;
  case 25:
    name = "Audiomulch";
    break;
  case 26:
    name = "Studio One";
    break;
  case 27:
    name = "Vst3 Test Host";
    break;
  case 28:
    name = "Ardour";
    break;
  case 29:
    name = "Renoise";
    break;
  case 30:
    name = "OpenMPT";
    break;
  case 31:
    name = "Wavelab";
    break;
  case 32:
    name = "Wavelab Elements";
    break;
  case 33:
    name = "TwistedWave";
    break;
  case 34:
    name = "Bitwig Studio";
    break;
  case 35:
    name = "WWW";
    break;
  case 36:
    name = "Reason";
    break;
  case 37:
    name = "GoldWave";
    break;
  case 38:
    name = "Waveform";
    break;
  case 39:
    name = "Audacity";
    break;
  case 40:
    name = "Acoustica";
    break;
  case 41:
    name = "Plugindoctor";
    break;
  case 42:
    name = "Izotope RX";
    break;
  case 43:
    name = "Savihost";
    break;
  case 44:
    name = "Blue Cat's Vst Host";
    break;
  case 45:
    name = "Sadie";
    break;
  case 46:
    name = "SpectraLayers";
    break;
  case 47:
    name = "VSTHost";
    break;
  case 48:
    name = "VST Plugin Analyser";
    break;
  case 49:
    name = "Wavosaur";
    break;
  case 50:
    name = "Mixbus32C";
    break;
  case 51:
    name = "Kushview Element";
    break;
  case 52:
    name = "Juce VST Host";
    break;
  case 53:
    name = "NI Komplete Kontrol";
    break;
  case 54:
    name = "VST3Shell";
    break;
  case 55:
    name = "Luna";
    break;
  case 56:
    name = "AudioGridderServer";
    break;
  case 57:
    name = "VST Live";
    break;
  case 58:
    name = "Equalizer APO";
    break;
  case 59:
    name = "Architect";
    break;
  case 60:
    name = "Izotope VST3 Host";
    break;
  case 61:
    name = "Cantabile 3";
    break;
  default:
    break;
  }
  // Every path ends here, so text is always overwritten.
  text.Set(name);
}
