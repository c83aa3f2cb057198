// Text forms of what the host recorded.
#pragma once

#include "aaxhost/description.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace aaxhost
{

// 'KRVL' for a four-character code of printable characters, else hexadecimal.
std::string fourChars(std::uint32_t code);
std::string stemFormatName(std::int32_t format);
// "0 (AAX_SUCCESS)", "-20004 (AAX_ERROR_NULL_OBJECT)", or the bare number.
std::string resultText(AAX_Result result);
// "2.0.19 (0x00020013)"
std::string versionText(std::uint32_t version);

void printDescription(const PluginDescription& description, std::ostream& out);

} // namespace aaxhost
