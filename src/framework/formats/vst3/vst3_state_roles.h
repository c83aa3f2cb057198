#pragma once

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace iplug
{

// IComponent and IEditController both name their state calls setState and getState; an object that
// is both would answer the two with one function. These bases give each role a name of its own.

class Vst3ComponentStateRole : public Steinberg::Vst::IComponent
{
public:
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) final { return readComponentState(state); }
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) final { return writeComponentState(state); }

protected:
  virtual Steinberg::tresult readComponentState(Steinberg::IBStream* state) = 0;
  virtual Steinberg::tresult writeComponentState(Steinberg::IBStream* state) = 0;
};

class Vst3ControllerStateRole : public Steinberg::Vst::IEditController
{
public:
  Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) final { return readControllerState(state); }
  Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) final { return writeControllerState(state); }

protected:
  virtual Steinberg::tresult readControllerState(Steinberg::IBStream* state) = 0;
  virtual Steinberg::tresult writeControllerState(Steinberg::IBStream* state) = 0;
};

} // namespace iplug
