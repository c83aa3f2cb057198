/*
 * Maps a channel count to the stem format whose low 16 bits hold that count.
 */
#include "framework/formats/aax/aax_stem_format.h"

namespace iplug
{

AAX_EStemFormat GetStemFormatForChannels(int channels)
{
  switch (channels)
  {
  case 1:
    return AAX_eStemFormat_Mono;
  case 2:
    return AAX_eStemFormat_Stereo;
  case 3:
    return AAX_eStemFormat_LCR;
  case 4:
    return AAX_eStemFormat_Quad;
  case 5:
    return AAX_eStemFormat_5_0;
  case 6:
    return AAX_eStemFormat_5_1;
  case 7:
    return AAX_eStemFormat_6_1;
  case 8:
    return AAX_eStemFormat_7_1;
  // Zero, negative and counts above eight land here: 9 gives None, whose channel count reads as 0.
  default:
    return AAX_eStemFormat_None;
  }
}

} // namespace iplug
