#pragma once

#include <pthread.h>

#include <functional>

// Runs work on a thread with a small stack and waits for it: code that recurses once per list
// entry overflows it (and crashes the test) where a loop does not. False if no thread could run.
inline bool RunOnSmallStack(const std::function<void()>& work, std::size_t stackBytes = 256 * 1024)
{
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, stackBytes);
  pthread_t thread;
  const auto run = [](void* argument) -> void*
  {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  const bool started =
      pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  return started && pthread_join(thread, nullptr) == 0;
}
