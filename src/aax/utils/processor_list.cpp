/*
 * Owns a chain of processors and runs them one after another. Append links new nodes at the tail.
 * Get moves a cursor shared by all look-ups to the asked index. Broadcast stores the settings and
 * hands them to each item. Run passes audio through a scratch copy so each enabled item reads the
 * result of the one before.
 */
#include "aax/utils/processor_list.h"

#include "aax/utils/channel_buffers.h"

#include <utility>

ProcessorList::ItemList::~ItemList()
{
  // From head to tail, one node at a time: a long chain must not recurse.
  while (head) head = std::move(head->next);
}

ProcessorList::ProcessorList() : mItems(std::make_unique<ItemList>()) {}

ProcessorList::~ProcessorList() = default;

void ProcessorList::DeleteItem(ProcessorItem* item)
{
  delete item;
}

void ProcessorList::Append(std::unique_ptr<ProcessorItem> item)
{
  ItemList& list = *mItems;
  auto node = std::make_unique<Node>();
  // The item is moved under ItemDeleter, so it is freed through DeleteItem.
  node->item.reset(item.release());
  node->previous = list.tail;
  Node* const added = node.get();
  if (list.tail)
    list.tail->next = std::move(node);
  else
    list.head = std::move(node);
  list.tail = added;
  list.cursorNode = added;
  // The new node's index is the old count; appending to 3 items puts the cursor at index 3 and
  // makes the count 4.
  list.cursorIndex = list.count;
  ++list.count;
}

ProcessorItem* ProcessorList::Get(int index)
{
  ItemList& list = *mItems;
  // -1 means nothing has been appended yet, so there is no node to walk from.
  if (list.cursorIndex == -1) return nullptr;
  // Each walk stops at the end node it reaches, so Get(99) on 3 items returns the item at index 2.
  while (list.cursorIndex < index && list.cursorNode->next)
  {
    list.cursorNode = list.cursorNode->next.get();
    ++list.cursorIndex;
  }
  while (list.cursorIndex > index && list.cursorNode->previous)
  {
    list.cursorNode = list.cursorNode->previous;
    --list.cursorIndex;
  }
  return list.cursorNode->item.get();
}

int ProcessorList::Count() const
{
  return mItems->count;
}

void ProcessorList::Broadcast(int channels, int intSetting, double realSetting)
{
  mNumChannels = channels;
  mIntSetting = intSetting;
  mRealSetting = realSetting;
  for (int i = 0; i < Count(); ++i)
  {
    ProcessorItem* const item = Get(i);
    if (!item) continue;
    item->SetChannelCount(channels);
    item->SetIntSetting(intSetting);
    item->SetRealSetting(realSetting);
  }
}

void ProcessorList::Run(const double* const* inputs, double* const* outputs, int frames)
{
  // A negative channel count copies nothing rather than reaching the buffer helpers.
  const int channels = mNumChannels > 0 ? mNumChannels : 0;
  if (Count() == 0)
  {
    ChannelBuffers::Copy(inputs, outputs, frames, channels, 0);
    return;
  }
  // A fresh zeroed scratch is made per call. Each enabled item reads the scratch and writes the
  // outputs, which are then copied back as the next input. Example: A enabled, B disabled, C
  // enabled gives outputs = C(A(inputs)).
  const ChannelBuffers::Owned scratch = ChannelBuffers::Allocate(frames, channels);
  ChannelBuffers::Copy(inputs, scratch.get(), frames, channels, 0);
  bool processed = false;
  for (int i = 0; i < Count(); ++i)
  {
    ProcessorItem* const item = Get(i);
    if (!item || !item->IsEnabled()) continue;
    item->Process(scratch.get(), outputs, frames);
    ChannelBuffers::Copy(outputs, scratch.get(), frames, channels, 0);
    processed = true;
  }
  // With every item passed over, the result is the input itself.
  if (!processed) ChannelBuffers::Copy(scratch.get(), outputs, frames, channels, 0);
}
