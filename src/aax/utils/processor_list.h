#pragma once

#include <memory>

// What the items of a ProcessorList implement.
class ProcessorItem
{
public:
  virtual ~ProcessorItem() = default;
  virtual void Process(const double* const* inputs, double* const* outputs, int frames) = 0;
  virtual void SetChannelCount(int channels) = 0;
  virtual void SetIntSetting(int value) = 0;
  virtual void SetRealSetting(double value) = 0;
  virtual bool IsEnabled() = 0;
};

// A chain of processors in a doubly linked list that owns them. Look-ups walk from a cursor that
// stays at the node last reached, so a pass in index order costs one step per item.
class ProcessorList
{
public:
  ProcessorList();
  ProcessorList(const ProcessorList&) = delete;
  ProcessorList& operator=(const ProcessorList&) = delete;
  ~ProcessorList();

  // The cursor moves to the new item.
  void Append(std::unique_ptr<ProcessorItem> item);
  // Null on an empty chain; an index past either end gives the item at that end.
  ProcessorItem* Get(int index);
  int Count() const;
  // Stores the three settings and hands them to every item in order.
  void Broadcast(int channels, int intSetting, double realSetting);
  // Runs the enabled items in order over mNumChannels channels, each on the result of the one
  // before; the outputs hold the last result, or the inputs when no item is enabled.
  void Run(const double* const* inputs, double* const* outputs, int frames);
  static void DeleteItem(ProcessorItem* item);

  int mNumChannels = 0;
  int mIntSetting = 0;
  double mRealSetting = 0.0;

private:
  struct ItemDeleter
  {
    void operator()(ProcessorItem* item) const { DeleteItem(item); }
  };
  struct Node
  {
    std::unique_ptr<ProcessorItem, ItemDeleter> item;
    std::unique_ptr<Node> next;
    Node* previous = nullptr;
  };
  struct ItemList
  {
    ItemList() = default;
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    ~ItemList();

    std::unique_ptr<Node> head;
    Node* tail = nullptr;
    Node* cursorNode = nullptr;
    int cursorIndex = -1;
    int count = 0;
  };

  std::unique_ptr<ItemList> mItems;
};
