// What the plug-in menu's "About ..." shows, and the version check it opens in the browser.
#include "plugin/ferrolun2.h"

#include "framework/graphics/igraphics.h"
#include "plugin/host_id.h"

#include <cstdio>
#include <cstring>

std::string IMPlugPaths::ProductInfoText() const
{
  const Ferrolun2& plug = *mPlugin;
  iplug::IString host;
  // Host numbers outside 1..61 show as "Unknown".
  HostDisplayName(plug.GetHost(), host);
  iplug::IString text;
  // Each line is label, value and a newline.
  const auto line = [&text](const char* a, const char* b)
  {
    text.Append(a);
    text.Append(b);
    text.Append("\n");
  };
  line("Manufacturer: ", ferrolun2::kMfrName);
  line("Plugin name: ", ferrolun2::kPluginName);
  line("Version: ", ferrolun2::kVersionText);
  line("Build date: ", __DATE__);
  line("Build time: ", __TIME__);
  text.Append("\n");
  text.Append("Format: ");
  text.Append(plug.GetApiName());
  text.Append(" x64 (INTEL, NANOVG, OPENGL)\n");
  line("Host: ", host.Get());
  char numbers[256];
  // The text is the connected channel counts of bus 0 and bus 1, followed by their maxima in
  // brackets.
  std::snprintf(numbers, sizeof numbers, "%d-%d (%d-%d)", plug.ConnectedChannelCount(0),
                plug.ConnectedChannelCount(1), plug.MaxNChannels(0), plug.MaxNChannels(1));
  line("Channels: ", numbers);
  const int latency = plug.GetLatency();
  // Samples become milliseconds at the current rate: 480 samples at 48000 Hz show as "480 smp
  // (10.0 ms)".
  std::snprintf(numbers, sizeof numbers, "%d smp (%.1lf ms)", latency,
                latency * 1000.0 / plug.GetSampleRate());
  line("Plugin delay: ", numbers);
  std::snprintf(numbers, sizeof numbers, "%.2lf Hz", plug.GetSampleRate());
  line("Sample Rate: ", numbers);
  std::snprintf(numbers, sizeof numbers, "%d smp", plug.GetBlockSize());
  line("Block Size: ", numbers);
  text.Append("\n");
  text.Append("Trademarks:\n");
  text.Append("VST/VST3: Steinberg Media Technologies GmbH\n");
  text.Append("AAX: Avid Technology Inc.\n");
  text.Append("AU: Apple Inc.\n");
  return text.Get();
}

void IMPlugPaths::ShowProductInfo()
{
  if (iplug::igraphics::IGraphics* g = mPlugin->GetGraphics())
    g->ShowMessageDialog(ProductInfoText().c_str(), "About", iplug::igraphics::kMB_OK);
}

bool IMPlugPaths::CheckForUpdate(const char* productName, const char* versionText, const char* addressFormat)
{
  iplug::igraphics::IGraphics* g = mPlugin->GetGraphics();
  // Without an editor nothing opens; the result is false either way.
  if (!g) return false;
  char name[256] = {};
  // The name is copied into a 256-byte buffer, truncated to 255 characters; a null name becomes
  // empty.
  std::snprintf(name, sizeof name, "%s", productName ? productName : "");
  // A product name ending in "nogpu" is checked without that suffix.
  const size_t length = std::strlen(name);
  // For example, "Ferrolun2nogpu" is checked as "Ferrolun2".
  if (length >= 5 && std::strcmp(name + length - 5, "nogpu") == 0) name[length - 5] = '\0';
  char address[1025];
  // addressFormat must take two %s, the name first and then the version; the address is cut to
  // 1024 characters.
  std::snprintf(address, sizeof address, addressFormat, name, versionText ? versionText : "");
  g->OpenWebAddress(address);
  // Once the browser is opened, mouse capture is released and the cursor is shown again.
  g->ReleaseMouseCapture();
  g->SetCursorHidden(false, true);
  // Returns false in both paths.
  return false;
}
