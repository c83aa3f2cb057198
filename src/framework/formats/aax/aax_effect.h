#pragma once

// What an effect's creation functions make: the effect-parameters object and the effect GUI
// object. The host owns what they return and ends it with Destroy().

#include "framework/formats/aax/aax_types.h"

class AAX_CEffectParameters
{
public:
  /** Effect initialisation: the host is about to use the object. */
  virtual AAX_Result Initialize() = 0;
  /** Ends the object; no call may reach it afterwards. */
  virtual void Destroy() = 0;

protected:
  AAX_CEffectParameters() = default;
  virtual ~AAX_CEffectParameters() = default;
  AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
  AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;
};

class AAX_CEffectGUI
{
public:
  /** Ends the object; no call may reach it afterwards. */
  virtual void Destroy() = 0;

protected:
  AAX_CEffectGUI() = default;
  virtual ~AAX_CEffectGUI() = default;
  AAX_CEffectGUI(const AAX_CEffectGUI&) = delete;
  AAX_CEffectGUI& operator=(const AAX_CEffectGUI&) = delete;
};

using AAX_CreateEffectParametersProc = AAX_CEffectParameters* (*)();
using AAX_CreateEffectGUIProc = AAX_CEffectGUI* (*)();

/**
 * A creation function as the effect descriptor takes it; its kind (AAX_EProcPtrID) tells which of
 * the two types it really has. Converting back to that type gives the original function.
 */
using AAX_Proc = void (*)();

inline AAX_Proc AAX_ProcOf(AAX_CreateEffectParametersProc proc)
{
  return reinterpret_cast<AAX_Proc>(proc);
}
inline AAX_Proc AAX_ProcOf(AAX_CreateEffectGUIProc proc)
{
  return reinterpret_cast<AAX_Proc>(proc);
}
