#pragma once

#include "framework/core/relaxed.h"

class Ferrolun2;

/** Holds the latency to report and hands it to the host once the host is known. */
class IExtPDCHandler
{
public:
  /** Reports n samples of latency, unless the host has not identified itself yet. */
  static void ApplyLatency(Ferrolun2& plugin, int n);

  iplug::Relaxed<int> mRequestedLatency{0};
};
