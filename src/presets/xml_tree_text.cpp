#include "presets/xml_tree_text.h"

#include <cstdio>

namespace ferrolun2
{

namespace
{

// Far deeper than the four levels of a preset, far shallower than what exhausts a stack.
constexpr int kMaxNesting = 64;

// How deep the elements of a text nest, as far as a scan can tell without parsing: quoted
// attribute values, comments, CDATA and declarations are stepped over. An unfinished construct
// ends the scan; the parser then refuses the text.
int NestingDepth(std::string_view text)
{
  int depth = 0;
  int deepest = 0;
  size_t i = 0;
  const auto skipPast = [&](std::string_view end)
  {
    const size_t at = text.find(end, i);
    i = at == std::string_view::npos ? text.size() : at + end.size();
  };
  while (i < text.size())
  {
    if (text[i] != '<')
    {
      ++i;
      continue;
    }
    if (text.substr(i, 4) == "<!--")
    {
      skipPast("-->");
      continue;
    }
    if (text.substr(i, 9) == "<![CDATA[")
    {
      skipPast("]]>");
      continue;
    }
    const bool closing = i + 1 < text.size() && text[i + 1] == '/';
    const bool special = i + 1 < text.size() && (text[i + 1] == '?' || text[i + 1] == '!');
    // The rest of the tag, stepping over quoted values.
    char quote = 0;
    size_t j = i + 1;
    for (; j < text.size(); ++j)
    {
      if (quote)
      {
        if (text[j] == quote) quote = 0;
      }
      else if (text[j] == '"' || text[j] == '\'')
        quote = text[j];
      else if (text[j] == '>')
        break;
    }
    const bool selfClosing = j < text.size() && j > i + 1 && text[j - 1] == '/';
    if (!special)
    {
      if (closing)
        --depth;
      else if (!selfClosing)
        deepest = std::max(deepest, ++depth);
    }
    i = j + 1;
  }
  return deepest;
}

} // namespace

std::string VersionText(int version)
{
  char text[64];
  std::snprintf(text, sizeof text, "v%d.%d.%d", (version >> 16) & 0xFFFF, (version >> 8) & 0xFF,
                version & 0xFF);
  return text;
}

std::string PrintTree(const TiXmlDocument& document)
{
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  document.Accept(&printer);
  return printer.Str();
}

bool ParseTree(TiXmlDocument& document, std::string_view text)
{
  if (text.empty() || NestingDepth(text) > kMaxNesting) return false;
  // TinyXML reads a zero-terminated text. Bytes are taken one by one: preset names are stored in the
  // Windows code page without a declared encoding, and must not be read as UTF-8 sequences that
  // swallow the quote behind them.
  const std::string copy(text);
  document.Parse(copy.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  return !document.Error();
}

double ParamValue(const TiXmlElement& param)
{
  double value = 0.0;
  if (const char* text = param.Attribute("val")) std::sscanf(text, "%lf", &value);
  return value;
}

int FindParamByName(const iplug::IPluginBase& plugin, const char* name)
{
  if (!name) return -1;
  for (int i = 0; i < plugin.NParams(); ++i)
    if (plugin.GetParam(i)->GetName() == name) return i;
  return -1;
}

} // namespace ferrolun2
