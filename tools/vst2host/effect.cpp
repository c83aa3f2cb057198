/*
 * Drives one VST2 effect record through its dispatcher and function pointers. create() calls the
 * entry while Host::creating_ names the new Effect, so callbacks made during creation find their
 * owner; it then stores the Effect pointer in resvd1 for every later callback. Each call into the
 * record first checks effect_, so after close() calls do nothing and yield zero or empty values.
 * Texts come back through a fixed buffer, and chunks through a pointer the effect keeps, which
 * getChunk copies.
 */
#include "vst2host/effect.h"

#include <cstring>

namespace vst2host
{
using namespace iplug::vst2;

namespace
{

// Room for any text an effect gives; the interface's own limits are far smaller.
constexpr int kTextBufferSize = 256;

// strnlen stops at size, so text the effect leaves unterminated is cut at the buffer's end rather
// than read past it.
std::string bounded(const char* text, std::size_t size)
{
  return std::string(text, strnlen(text, size));
}

/** A speaker arrangement as the host passes it: type, channel count and eight speaker records. */
struct SpeakerArrangement
{
  VstSpeakerArrangementHead head;
  // Zeroed by the caller, so only the head's type and channel count carry values.
  char speakers[8][112];
};

} // namespace

Effect::Effect(Key, std::shared_ptr<Library> library, Host& host) : library_(std::move(library)), host_(host)
{
}

std::unique_ptr<Effect> Effect::create(std::shared_ptr<Library> library, PluginEntry entry, Host& host,
                                       std::string& error)
{
  if (!entry && library) entry = library->mainEntry();
  if (!entry)
  {
    error = "no entry to create the effect with";
    return nullptr;
  }
  auto effect = std::make_unique<Effect>(Key{}, std::move(library), host);
  // creating_ is cleared as soon as the entry returns. Until then Host::callback relies on it,
  // because resvd1 is not set yet.
  Host::creating_ = effect.get();
  AEffect* created = entry(&Host::callback);
  Host::creating_ = nullptr;
  // On each failure the Effect is destroyed with effect_ still null, so its destructor sends
  // nothing.
  if (!created)
  {
    error = "the entry returned no effect";
    return nullptr;
  }
  if (created->magic != kEffectMagic)
  {
    error = "the entry returned a record without the effect magic";
    return nullptr;
  }
  created->resvd1 = reinterpret_cast<intptr_t>(effect.get());
  effect->effect_ = created;
  return effect;
}

Effect::~Effect()
{
  close();
}

intptr_t Effect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
  return effect_ ? effect_->dispatcher(effect_, opcode, index, value, ptr, opt) : 0;
}

void Effect::open()
{
  // The thread is recorded before effOpen, so host calls made during effOpen can already be
  // compared with it.
  openedOn_ = std::this_thread::get_id();
  dispatch(effOpen);
}

void Effect::setSampleRate(double rate)
{
  sampleRate_ = rate;
  // The double is kept for audioMasterGetSampleRate answers, while the effect receives the rate as
  // a float in opt.
  dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void Effect::setBlockSize(int frames)
{
  blockSize_ = frames;
  dispatch(effSetBlockSize, 0, frames);
}

bool Effect::setSpeakerArrangement(int inputChannels, int outputChannels)
{
  // One channel is mono, two stereo, anything else user-defined; for example, six inputs give
  // kSpeakerArrUserDefined with 6 channels.
  const auto typeOf = [](int channels) {
    return channels == 1 ? kSpeakerArrMono : channels == 2 ? kSpeakerArrStereo : kSpeakerArrUserDefined;
  };
  SpeakerArrangement in{};
  SpeakerArrangement out{};
  in.head = {typeOf(inputChannels), inputChannels};
  out.head = {typeOf(outputChannels), outputChannels};
  // The input arrangement's address travels in value, the output's in ptr.
  return dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t>(&in), &out) != 0;
}

void Effect::resume()
{
  resumed_ = true;
  dispatch(effMainsChanged, 0, 1);
}

void Effect::suspend()
{
  resumed_ = false;
  dispatch(effMainsChanged, 0, 0);
}

void Effect::close()
{
  if (!effect_) return;
  // A resumed effect gets effMainsChanged 0 before effClose. effect_ is nulled last so that both
  // dispatches still reach the record.
  if (resumed_) suspend();
  dispatch(effClose);
  effect_ = nullptr;
}

void Effect::process(float** inputs, float** outputs, int32_t frames)
{
  if (effect_) effect_->processReplacing(effect_, inputs, outputs, frames);
}

void Effect::process(double** inputs, double** outputs, int32_t frames)
{
  if (effect_) effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
}

float Effect::getParameter(int32_t index) const
{
  return effect_ ? effect_->getParameter(effect_, index) : 0.0f;
}

void Effect::setParameter(int32_t index, float value)
{
  if (effect_) effect_->setParameter(effect_, index, value);
}

std::string Effect::text(int32_t opcode, int32_t index)
{
  // The zeroed buffer makes an effect that writes nothing yield an empty string.
  char buffer[kTextBufferSize] = {};
  dispatch(opcode, index, 0, buffer);
  return bounded(buffer, sizeof buffer);
}

ParameterDescription Effect::parameter(int32_t index)
{
  ParameterDescription p;
  p.index = index;
  p.shortName = text(effGetParamName, index);
  p.label = text(effGetParamLabel, index);
  p.display = text(effGetParamDisplay, index);
  p.value = getParameter(index);
  p.automatable = dispatch(effCanBeAutomated, index) != 0;
  VstParameterProperties properties{};
  // The properties' label becomes the long name only when the effect answers
  // effGetParameterProperties with a non-zero value.
  p.name = dispatch(effGetParameterProperties, index, 0, &properties) != 0
               ? bounded(properties.label, sizeof properties.label)
               : p.shortName;
  return p;
}

std::vector<ParameterDescription> Effect::parameters()
{
  std::vector<ParameterDescription> all;
  // parameterCount() is read again each step and is 0 after close().
  for (int32_t i = 0; i < parameterCount(); ++i) all.push_back(parameter(i));
  return all;
}

std::string Effect::effectName()
{
  return text(effGetEffectName);
}

std::string Effect::vendorString()
{
  return text(effGetVendorString);
}

std::string Effect::productString()
{
  return text(effGetProductString);
}

std::string Effect::programName()
{
  return text(effGetProgramName);
}

std::vector<std::uint8_t> Effect::getChunk(bool program)
{
  void* data = nullptr;
  // The effect points data at its own bytes and returns their size; the bytes are copied at once
  // into the vector.
  const intptr_t size = dispatch(effGetChunk, program ? 1 : 0, 0, &data);
  if (size <= 0 || !data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

bool Effect::setChunk(std::span<const std::uint8_t> bytes, bool program)
{
  // The size goes in value and the bytes in ptr; const_cast is there because the dispatcher takes
  // a non-const pointer. A non-zero answer means the effect accepted the chunk.
  return dispatch(effSetChunk, program ? 1 : 0, static_cast<intptr_t>(bytes.size()),
                  const_cast<std::uint8_t*>(bytes.data())) != 0;
}

} // namespace vst2host
