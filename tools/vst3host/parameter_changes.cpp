/*
 * Holds the parameter changes of one process block: ParameterChanges keeps one ParamValueQueue per
 * parameter id, and each queue keeps its points sorted by sample offset. The host fills the queues
 * through add, a plug-in through addParameterData and addPoint, and readers see the same queues.
 * Only the first used_ queues are live. clear lowers used_ and empties them, so later blocks reuse
 * the queue objects and their point storage.
 */
#include "vst3host/parameter_changes.h"

#include <algorithm>
#include <new>

namespace vst3host
{
using namespace Steinberg;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

namespace
{
template <typename Self, typename Interface>
tresult queryOne(Self* self, const TUID queried, void** obj)
{
  // *obj is nulled before the checks, so a caller gets null back with kNoInterface rather than
  // whatever it passed in.
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (queryAs<Interface>(queried, self, obj) || queryAs<FUnknown>(queried, self, obj)) return kResultOk;
  return kNoInterface;
}
} // namespace

ParamValueQueue::ParamValueQueue(ParamID id) : id_(id) {}

void ParamValueQueue::reset(ParamID id)
{
  id_ = id;
  points_.clear();
}

int32 PLUGIN_API ParamValueQueue::getPointCount()
{
  return static_cast<int32>(points_.size());
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
  if (index < 0 || static_cast<std::size_t>(index) >= points_.size()) return kResultFalse;
  sampleOffset = points_[static_cast<std::size_t>(index)].sampleOffset;
  value = points_[static_cast<std::size_t>(index)].value;
  return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
  if (sampleOffset < 0) return kInvalidArgument;
  // Binary search for the first point at or after the offset. With points at 0 and 64, adding 32
  // lands between them at index 1, and adding 64 finds the existing point.
  const auto at =
      std::lower_bound(points_.begin(), points_.end(), sampleOffset,
                       [](const ParameterPoint& p, int32 offset) { return p.sampleOffset < offset; });
  // An equal offset overwrites the value in place and reports the existing index, so the queue
  // never holds two points at one offset.
  if (at != points_.end() && at->sampleOffset == sampleOffset)
  {
    at->value = value;
    index = static_cast<int32>(at - points_.begin());
    return kResultOk;
  }
  try
  {
    const auto inserted = points_.insert(at, ParameterPoint{sampleOffset, value});
    index = static_cast<int32>(inserted - points_.begin());
  }
  catch (const std::bad_alloc&)
  {
    return kOutOfMemory;
  }
  return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::queryInterface(const TUID queried, void** obj)
{
  return queryOne<ParamValueQueue, Vst::IParamValueQueue>(this, queried, obj);
}

bool ParameterChanges::add(ParamID id, int32 sampleOffset, ParamValue value)
{
  int32 index = 0;
  // queueFor creates the queue on the first use of an id. It returns null only when growing the
  // queue list fails.
  auto* queue = queueFor(id, index);
  int32 pointIndex = 0;
  return queue && queue->addPoint(sampleOffset, value, pointIndex) == kResultOk;
}

void ParameterChanges::clear()
{
  // Only the used queues are emptied. Their id goes back to 0, and std::vector::clear keeps their
  // capacity.
  for (std::size_t i = 0; i < used_; ++i) queues_[i]->reset(0);
  used_ = 0;
}

void ParameterChanges::reserve(std::size_t queues, std::size_t pointsPerQueue)
{
  while (queues_.size() < queues) queues_.push_back(std::make_unique<ParamValueQueue>());
  for (auto& queue : queues_)
  {
    // Fill and empty once so that the vector keeps the capacity.
    for (std::size_t i = 0; i < pointsPerQueue; ++i)
    {
      int32 index = 0;
      // The offsets 0, 1, 2 ... are all distinct, so each call appends a point instead of
      // replacing one, which grows the vector to pointsPerQueue.
      queue->addPoint(static_cast<int32>(i), 0.0, index);
    }
    queue->reset(0);
  }
}

const ParamValueQueue* ParameterChanges::find(ParamID id) const
{
  for (std::size_t i = 0; i < used_; ++i)
    if (queues_[i]->getParameterId() == id) return queues_[i].get();
  return nullptr;
}

std::vector<ParameterPoint> ParameterChanges::points(ParamID id) const
{
  const auto* queue = find(id);
  return queue ? queue->points() : std::vector<ParameterPoint>{};
}

std::optional<ParamValue> ParameterChanges::lastValue(ParamID id) const
{
  const auto* queue = find(id);
  if (!queue || queue->points().empty()) return std::nullopt;
  return queue->points().back().value;
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
  return static_cast<int32>(used_);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
  if (index < 0 || static_cast<std::size_t>(index) >= used_) return nullptr;
  return queues_[static_cast<std::size_t>(index)].get();
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
  return queueFor(id, index);
}

ParamValueQueue* ParameterChanges::queueFor(ParamID id, int32& index)
{
  for (std::size_t i = 0; i < used_; ++i)
  {
    if (queues_[i]->getParameterId() == id)
    {
      index = static_cast<int32>(i);
      return queues_[i].get();
    }
  }
  try
  {
    // A queue object past used_ that is left over from an earlier block is reused. A new one is
    // allocated only when every queue is in use.
    if (used_ == queues_.size()) queues_.push_back(std::make_unique<ParamValueQueue>());
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
  queues_[used_]->reset(id);
  index = static_cast<int32>(used_);
  return queues_[used_++].get();
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID queried, void** obj)
{
  return queryOne<ParameterChanges, Vst::IParameterChanges>(this, queried, obj);
}

} // namespace vst3host
