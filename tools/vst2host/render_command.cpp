// `render`: a WAV file (or the built-in test signal) through the effect into a WAV file, in 32-bit or
// 64-bit processing.
#include "host_audio/render_command.h"
#include "vst2host/cli_support.h"
#include "vst2host/commands.h"

#include <algorithm>
#include <ostream>

namespace vst2host::cli
{
using namespace iplug::vst2;
using host_audio::Source;

namespace
{

// The shared render options plus the VST2-only ones; empty chunk paths mean no chunk is loaded or
// saved.
struct Vst2RenderOptions
{
  host_audio::RenderOptions common;
  bool doublePrecision = false;
  std::string loadChunk;
  std::string saveChunk;
};

// The VST2-only options are built first and handed to parseRenderOptions, which parses them
// together with the common ones.
Vst2RenderOptions parseRender(const std::vector<std::string>& args)
{
  Vst2RenderOptions options;
  auto own = host_audio::CommandOptions("render")
                 .flag("--double", [&] { options.doublePrecision = true; })
                 .value("--load-chunk", [&](const std::string& v) { options.loadChunk = v; })
                 .value("--save-chunk", [&](const std::string& v) { options.saveChunk = v; });
  options.common = host_audio::parseRenderOptions(args, std::move(own), kPlugin);
  return options;
}

/** The effect's parameters by index, set as a host sets them. */
class Vst2Parameters final : public host_audio::ParameterAccess
{
public:
  // Holds a reference, so the effect must outlive this object.
  explicit Vst2Parameters(Effect& effect) : effect_(effect) {}

  // The parameter index serves as the id that setShown, setNormalized and shown receive back.
  std::vector<host_audio::ParameterName> names() override
  {
    std::vector<host_audio::ParameterName> names;
    for (const auto& p : effect_.parameters())
      names.push_back({static_cast<std::uint32_t>(p.index), p.name, p.shortName});
    return names;
  }
  // The text goes to the effect through effString2Parameter; the const_cast only fits the
  // dispatcher's non-const pointer, and a nonzero answer counts as success.
  bool setShown(std::uint32_t id, const std::string& text) override
  {
    return effect_.dispatch(effString2Parameter, static_cast<int32_t>(id), 0,
                            const_cast<char*>(text.c_str())) != 0;
  }
  // The normalized value is narrowed to float for the VST2 setParameter call.
  void setNormalized(std::uint32_t id, double value) override
  {
    effect_.setParameter(static_cast<int32_t>(id), static_cast<float>(value));
  }
  // Joins display and label with a space: "-20" and "dB" give "-20 dB"; an empty label gives the
  // display alone.
  std::string shown(std::uint32_t id) override
  {
    const auto p = effect_.parameter(static_cast<int32_t>(id));
    return p.label.empty() ? p.display : p.display + " " + p.label;
  }

private:
  Effect& effect_;
};

/**
 * The effect as the shared render loop drives it: a buffer for every pin of the record, the main
 * channels first, the key's after them; in 64-bit processing the samples go through double buffers.
 */
class Vst2Target final : public host_audio::RenderTarget
{
public:
  // Needs at least as many outputs as main channels and, with a key, twice as many inputs: stereo
  // with a key needs 4 inputs and 2 outputs. Buffers are made for every pin of the record, of
  // `frames` samples each.
  Vst2Target(Effect& effect, int mainChannels, bool keyFed, std::size_t frames, bool doublePrecision)
      : effect_(effect), mainChannels_(static_cast<std::size_t>(mainChannels)), keyFed_(keyFed),
        doublePrecision_(doublePrecision), inputs_(static_cast<std::size_t>(effect.raw()->numInputs)),
        outputs_(static_cast<std::size_t>(effect.raw()->numOutputs))
  {
    if (mainChannels_ > outputs_.channels.size() || (keyFed_ && 2 * mainChannels_ > inputs_.channels.size()))
      throw Error("the effect has too few pins for " + host_audio::channelsName(mainChannels));
    inputs_.allocate(frames);
    outputs_.allocate(frames);
  }

  // The first mainChannels_ input pins carry the main signal.
  std::span<float* const> mainInputs() override { return {inputs_.channels.data(), mainChannels_}; }
  std::span<float* const> keyInputs() override
  {
    // The key occupies the pins right after the main ones, one per main channel; without a key the
    // span is empty.
    return keyFed_ ? std::span<float* const>(inputs_.channels.data() + mainChannels_, mainChannels_)
                   : std::span<float* const>();
  }
  // Only the first mainChannels_ outputs reach the render loop; any further output pins are
  // processed but never read.
  std::span<float* const> outputs() override { return {outputs_.channels.data(), mainChannels_}; }

  // frames must not exceed the count given to the constructor, since every buffer holds exactly
  // that many samples.
  void process(std::size_t frames, bool /*mainSilent*/, bool /*keySilent*/) override
  {
    // Pins nothing feeds get silence.
    const std::size_t fed = keyFed_ ? 2 * mainChannels_ : mainChannels_;
    for (std::size_t c = fed; c < inputs_.channels.size(); ++c)
      std::fill_n(inputs_.channels[c], frames, 0.0f);
    const auto n = static_cast<int32_t>(frames);
    // In 32-bit processing the float pointer arrays go to the effect directly.
    if (!doublePrecision_)
    {
      effect_.process(inputs_.channels.data(), outputs_.channels.data(), n);
      return;
    }
    // Every input pin, the silenced ones included, is widened to double; afterwards every output
    // pin is narrowed back into its float buffer, where the render loop reads it.
    for (std::size_t c = 0; c < inputs_.channels.size(); ++c)
      std::copy_n(inputs_.channels[c], frames, inputs_.doubleChannels[c]);
    effect_.process(inputs_.doubleChannels.data(), outputs_.doubleChannels.data(), n);
    for (std::size_t c = 0; c < outputs_.channels.size(); ++c)
      for (std::size_t i = 0; i < frames; ++i)
        outputs_.channels[c][i] = static_cast<float>(outputs_.doubleChannels[c][i]);
  }

  // A host's UI thread: the editor's idle call, which also hands the effect's host calls on.
  void idle() override { effect_.dispatch(effEditIdle); }
  // The latency is taken from the effect at the time the render loop asks.
  std::int64_t latency() override { return effect_.latency(); }

private:
  // floats and doubles own the samples; channels and doubleChannels are the pointer arrays handed
  // to the effect. Both precisions are allocated whichever one is used.
  struct Pins
  {
    explicit Pins(std::size_t count) : channels(count), doubleChannels(count) {}
    void allocate(std::size_t frames)
    {
      // assign replaces every buffer, so the pointer arrays must be refreshed after each allocate,
      // which the loop below does.
      floats.assign(channels.size(), std::vector<float>(frames));
      doubles.assign(channels.size(), std::vector<double>(frames));
      for (std::size_t c = 0; c < channels.size(); ++c)
      {
        channels[c] = floats[c].data();
        doubleChannels[c] = doubles[c].data();
      }
    }
    std::vector<std::vector<float>> floats;
    std::vector<std::vector<double>> doubles;
    std::vector<float*> channels;
    std::vector<double*> doubleChannels;
  };

  Effect& effect_;
  const std::size_t mainChannels_;
  const bool keyFed_;
  const bool doublePrecision_;
  Pins inputs_;
  Pins outputs_;
};

} // namespace

// The order is fixed: chunk, parameters, sample rate, block size, arrangement and precision are
// set while the effect is suspended, then it is resumed and started, rendered, stopped and
// suspended before the chunk is saved.
void runRender(const std::vector<std::string>& args, std::ostream& out)
{
  const auto options = parseRender(args);
  const auto& common = options.common;
  // The effect takes a key only on pins of the input's channel count.
  host_audio::RenderInputs inputs(common, host_audio::KeyChannels::SameAsInput);
  const Source& source = inputs.input;

  Host host(common.hostName);
  auto loaded = loadEffect(common.plugin, host);
  Effect& effect = *loaded.effect;
  if (!options.loadChunk.empty()) loadChunk(effect, options.loadChunk);
  Vst2Parameters parameters(effect);
  // Parameters are applied after the chunk, so values from the command line override those the
  // chunk sets.
  const auto settingsText = host_audio::applyParameterSettings(parameters, common.parameters);

  effect.setSampleRate(source.sampleRate());
  effect.setBlockSize(common.blockSize);
  // The arrangement asks for the input's channel count on both the input and the output side.
  if (!effect.setSpeakerArrangement(source.channels(), source.channels()))
    throw Error("the effect refused a " + host_audio::channelsName(source.channels()) + " arrangement");
  // A refused precision request stops the run only when 64-bit was asked for; a refused 32-bit
  // request is ignored.
  if (effect.dispatch(effSetProcessPrecision, 0,
                      options.doublePrecision ? kProcessPrecision64 : kProcessPrecision32) == 0 &&
      options.doublePrecision)
    throw Error("the effect refused 64-bit processing");
  // 64-bit also needs the record's double-replacing flag, whatever the precision request answered.
  if (options.doublePrecision && !(effect.raw()->flags & effFlagsCanDoubleReplacing))
    throw Error("the effect does not process 64-bit samples");
  effect.resume();
  effect.dispatch(effStartProcess);

  // The target's buffers get the same block size the effect was told through setBlockSize.
  Vst2Target target(effect, source.channels(), inputs.key.has_value(),
                    static_cast<std::size_t>(common.blockSize), options.doublePrecision);
  const auto result = host_audio::render(inputs, target, common);

  effect.dispatch(effStopProcess);
  effect.suspend();
  std::size_t savedBytes = 0;
  // Zero bytes are reported unless a save path was given.
  if (!options.saveChunk.empty()) savedBytes = saveChunk(effect, options.saveChunk);

  host_audio::printRenderReport(
      out, common, inputs, {effect.effectName(), options.doublePrecision ? "64-bit" : "32-bit", settingsText},
      result);
  if (!options.saveChunk.empty())
    out << "Chunk: " << savedBytes << " bytes saved to " << options.saveChunk << '\n';
}

} // namespace vst2host::cli
