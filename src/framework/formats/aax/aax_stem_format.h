#pragma once

#include "framework/formats/aax/aax_types.h"

namespace iplug
{

/** The stem format with that many channels (1 to 8); AAX_eStemFormat_None for any other count. */
AAX_EStemFormat GetStemFormatForChannels(int channels);

} // namespace iplug
