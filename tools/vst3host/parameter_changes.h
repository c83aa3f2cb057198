// IParameterChanges / IParamValueQueue for the parameter changes of one process block.
#pragma once

#include "vst3host/host_object.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vst3host
{

struct ParameterPoint
{
  Steinberg::int32 sampleOffset = 0;
  Steinberg::Vst::ParamValue value = 0.0;
  bool operator==(const ParameterPoint&) const = default;
};

// The points of one parameter, kept in sample-offset order; a point at an offset that
// already has one replaces its value.
class ParamValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
  explicit ParamValueQueue(Steinberg::Vst::ParamID id = 0);
  ParamValueQueue(const ParamValueQueue&) = delete;
  ParamValueQueue& operator=(const ParamValueQueue&) = delete;
  virtual ~ParamValueQueue() = default;

  void reset(Steinberg::Vst::ParamID id);
  const std::vector<ParameterPoint>& points() const { return points_; }
  Steinberg::uint32 referenceCount() const { return refs_.value(); }

  Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id_; }
  Steinberg::int32 PLUGIN_API getPointCount() override;
  Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                         Steinberg::Vst::ParamValue& value) override;
  Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                         Steinberg::int32& index) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

private:
  Steinberg::Vst::ParamID id_;
  std::vector<ParameterPoint> points_;
  HostRefCount refs_;
};

// The changes of one block, one queue per parameter id in the order of first use. clear()
// keeps the queues' memory, so a host that reuses one object does not allocate per block
// once it has seen its largest block.
class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
  ParameterChanges() = default;
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;
  virtual ~ParameterChanges() = default;

  // Host side: adds (or replaces) one point; false for a negative offset.
  bool add(Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);
  void clear();
  // Pre-allocates room for this many queues of this many points each.
  void reserve(std::size_t queues, std::size_t pointsPerQueue);

  std::size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  const ParamValueQueue* find(Steinberg::Vst::ParamID id) const;
  // The points of a parameter; empty when it has no queue.
  std::vector<ParameterPoint> points(Steinberg::Vst::ParamID id) const;
  // The value of the last point of a parameter, if it has one.
  std::optional<Steinberg::Vst::ParamValue> lastValue(Steinberg::Vst::ParamID id) const;
  Steinberg::uint32 referenceCount() const { return refs_.value(); }

  Steinberg::int32 PLUGIN_API getParameterCount() override;
  Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
  Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                Steinberg::int32& index) override;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 PLUGIN_API addRef() override { return refs_.add(); }
  Steinberg::uint32 PLUGIN_API release() override { return refs_.remove(); }

private:
  ParamValueQueue* queueFor(Steinberg::Vst::ParamID id, Steinberg::int32& index);

  // unique_ptr keeps queue addresses stable while the vector grows.
  std::vector<std::unique_ptr<ParamValueQueue>> queues_;
  std::size_t used_ = 0;
  HostRefCount refs_;
};

} // namespace vst3host
