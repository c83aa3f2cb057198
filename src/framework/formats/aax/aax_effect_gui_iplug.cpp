/*
 * Creates the GUI object; a failed allocation gives null instead of throwing.
 */
#include "framework/formats/aax/aax_effect_gui_iplug.h"

#include <new>

namespace iplug
{

AAX_CEffectGUI* AAX_CEffectGUI_IPLUG::Create()
{
  return new (std::nothrow) AAX_CEffectGUI_IPLUG();
}

} // namespace iplug
