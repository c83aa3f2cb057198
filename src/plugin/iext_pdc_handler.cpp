/*
 * Hands a latency to the host only once the host is identified.
 */
#include "plugin/iext_pdc_handler.h"

#include "plugin/ferrolun2.h"

void IExtPDCHandler::ApplyLatency(Ferrolun2& plugin, int n)
{
  if (plugin.GetHost() != -1) plugin.ChangeLatency(n);
}
