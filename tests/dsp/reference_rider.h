/*
 * Runs each stereo frame through optional pre-filter sections, three level detectors, a gain
 * computer, a one-pole follower that smooths the chosen gain, optional delay rings and an output
 * stage, and updates level, peak, idle and clip meters. Reset must run before Configure: Reset
 * sizes the rings from the rate, and Configure sets their length and the meter coefficients. The
 * gain follower's coefficients are shared state: SetAttackRelease sets them, and ProcessSample
 * overwrites them each frame in whichever branch it takes.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The gain-ride engine written the plain way, as a yardstick for the optimised GainRider: every
// coefficient is recomputed with pow where the algorithm sets it, every meter value is converted
// to dB on every sample, nothing is cached. The optimised engine must match it bit for bit.
namespace reference
{
inline double Db(double v)
{
  return 8.685889638065037 * std::log(v);
}
inline double Lin(double d)
{
  return std::exp(d * 0.11512925464970228);
}
// Coefficient for a one-pole follower whose gap shrinks tenfold in t seconds; for t 0.01 and fs
// 48000 it is 10^(-1/480), so 480 samples give 0.1. C30 below shrinks the gap thirtyfold instead.
inline double C10(double t, double fs)
{
  return std::pow(10.0, -1.0 / (t * fs));
}
inline double C30(double t, double fs)
{
  return std::pow(30.0, -1.0 / (t * fs));
}

struct Section
{
  // x1 and x2 hold the last two inputs, y1 and y2 the last two outputs; the n-prefixed
  // coefficients are already divided by a0.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0, na1 = 0, na2 = 0, nb0 = 0, nb1 = 0, nb2 = 0;

  void Design(bool highPass, double f, double fs)
  {
    const double w0 = f * 6.283185307179586 / fs;
    // alpha is sin(w0) / 1.4; the high and low pass differ only in the numerator.
    const double sn = std::sin(w0), cs = std::cos(w0), alpha = sn / (0.7 + 0.7);
    double b0, b1, b2;
    if (highPass)
    {
      b0 = b2 = (1 + cs) * 0.5;
      b1 = -(1 + cs);
    }
    else
    {
      b0 = b2 = (1 - cs) * 0.5;
      b1 = 1 - cs;
    }
    const double a0 = 1 + alpha, a1 = -2 * cs, a2 = 1 - alpha;
    na1 = a1 / a0;
    na2 = a2 / a0;
    nb0 = b0 / a0;
    nb1 = b1 / a0;
    nb2 = b2 / a0;
  }

  double Process(double x)
  {
    // The tiny offset is added to the input and the output, and the stored x1 keeps the offset
    // input, so zero input with zero state still gives a nonzero output.
    const double xe = x + 1e-24;
    const double y = nb0 * xe + nb1 * x1 + nb2 * x2 - na1 * y1 - na2 * y2 + 1e-24;
    x2 = x1;
    x1 = xe;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct Follower
{
  double rise = 0, fall = 0, value = 0;
  void Process(double x)
  {
    // Rise is chosen only when the input is above the value; the value keeps fraction c of the
    // gap, e.g. value 0, x 1, c 0.9 gives 0.1.
    const double c = x > value ? rise : fall;
    value = (value - x) * c + x;
  }
};

struct Detector
{
  double y1 = 0, y2 = 0, g = 0, scale = 0;
  void Setup(double T, double fs)
  {
    // scale is always exp(0), i.e. 1, so Linear is a fixed multiple of y2; Setup also clears both
    // stages.
    g = (1 - std::exp(-6.283185307179586 / (T * fs))) * 0.5;
    scale = std::exp(-0.0 * 0.11512925464970228);
    y1 = y2 = 0;
  }
  void Process(double a, double b)
  {
    // Mean of the two rectified channels, plus a small floor; the second stage is fed back into
    // the first, and both are clamped at zero.
    const double x = (std::fabs(a) + std::fabs(b)) * 0.5 + 1e-15;
    const double u = y1 + g * (x - y2 * 0.49751243781094534 - y1);
    y1 = std::max(u, 0.0);
    y2 = std::max(y2 + g * (u - y2), 0.0);
  }
  double Linear() const { return 2.356194490192345 * y2 * scale; }
};

struct Peak
{
  double attack = 0, release = 0, value = 0;
  int hold = 0, counter = 0, state = 0;
  // State 0 never decays, 1 holds after a new peak, 4 releases. The counter must exceed hold, so
  // release begins on the hold+1-th sample after the last rise; with attack 0 a new peak is taken
  // at once. Values under 1e-8 snap to zero.
  double Process(double x)
  {
    const double v = std::fabs(x);
    if (v > value)
    {
      value = (value - v) * attack + v;
      counter = 0;
      state = 1;
    }
    else if (state == 1)
    {
      if (++counter > hold)
      {
        state = 4;
        value = (value - v) * release + v;
      }
    }
    else if (state == 4)
      value = (value - v) * release + v;
    if (value < 1e-8) value = 0;
    return value;
  }
};

struct Ring
{
  std::vector<double> buf;
  int length = 0, pos = 0;
  double Process(double x)
  {
    // Length 0 passes the sample straight through; otherwise a sample fed now returns length calls
    // later, e.g. 441.
    if (length == 0) return x;
    const double out = buf[pos];
    buf[pos] = x;
    if (++pos == length) pos = 0;
    return out;
  }
};

struct Rider
{
  Follower transientFast, transientSlow;
  Detector keyFast, mainFast, keySlow;
  Peak inPeak;
  Detector outSlow;
  Peak outPeak;
  Follower gain;
  Ring rings[6];
  Follower idleFollower;
  Peak clip;
  Section hpL, hpR, lpL, lpR;
  bool gainStarts = true; // the next frame starts the ride gain at the gain it asks for
  int capacity = 0, lookAheadLength = 0, lookAheadOn = 0;
  double inputLevel_db = 0, inputPeak_db = 0, outputLevel_db = 0, outputPeak_db = 0, gain_db = 0;
  double idleIndicator = 0, clipIndicator = 0;
  double attack_ms = 0, release_ms = 0, fs = 0, outL = 0, outR = 0;
  // Size of the terms each output sums (with Filter Focus the ridden band and the rest nearly cancel
  // where the gain is close to unity): the scale of the rounding error an output can carry.
  double outSizeL = 0, outSizeR = 0;

  void Reset(double rate)
  {
    hpL = hpR = lpL = lpR = Section{};
    // capacity is 480 at 48 kHz and 441 at 44.1 kHz; each ring gets at least one slot even when
    // capacity is below 1.
    capacity = int(rate * 0.01);
    for (Ring& r : rings)
    {
      r.buf.assign(std::size_t(std::max(capacity, 1)), 0.0);
      r.length = std::max(capacity, 1);
      r.pos = 0;
    }
    keyFast.Setup(0.01, rate);
    mainFast.Setup(0.01, rate);
    keySlow.Setup(0.27, rate);
    outSlow.Setup(0.27, rate);
    // Only value and state are cleared; hold, attack and release come from Configure. gainStarts
    // lets the first frame place the zeroed gain.
    for (Peak* p : {&inPeak, &outPeak, &clip}) p->value = 0, p->state = 0;
    gain.value = idleFollower.value = transientFast.value = transientSlow.value = 0;
    gainStarts = true;
    transientFast.rise = C30(0.001, rate);
    transientFast.fall = C30(0.2, rate);
    transientSlow.rise = C30(0.02, rate);
    transientSlow.fall = C30(0.2, rate);
  }

  void SetFilter(int mode, double lc, double hc, double rate)
  {
    double lo, hi;
    // Modes 1 to 3 use the given cut-offs, 4 to 6 fixed pairs; any other mode returns and keeps
    // the previous coefficients.
    if (mode >= 1 && mode <= 3)
      lo = lc, hi = hc;
    else if (mode == 4)
      lo = 300, hi = 3400;
    else if (mode == 5)
      lo = 300, hi = 10200;
    else if (mode == 6)
      lo = 50, hi = 1500;
    else
      return;
    hpL.Design(true, lo, rate);
    hpR.Design(true, lo, rate);
    lpL.Design(false, hi, rate);
    lpR.Design(false, hi, rate);
  }

  void SetAttackRelease(double a, double r, int mode, double rate)
  {
    fs = rate;
    attack_ms = a;
    // Mode 6 forces a 999999 ms release.
    release_ms = mode == 6 ? 999999 : r;
    gain.rise = C10(release_ms / 1000, rate);
    gain.fall = C10(a / 1000, rate);
  }

  void Configure(int mode, double lc, double hc, int la, double a, double r, double rate)
  {
    SetFilter(mode, lc, hc, rate);
    attack_ms = a;
    release_ms = mode == 6 ? 999999 : r;
    fs = rate;
    keyFast.Setup(0.01, rate);
    mainFast.Setup(0.01, rate);
    keySlow.Setup(0.27, rate);
    outSlow.Setup(0.27, rate);
    for (Peak* p : {&inPeak, &outPeak})
    {
      p->attack = 0;
      p->release = C10(0.1, rate);
      p->hold = int(2 * rate);
    }
    SetAttackRelease(attack_ms, release_ms, mode, rate);
    // The idle light closes its gap tenfold per second: after 0.5 s from 0 toward 1 it reads 1 -
    // 10^-0.5.
    idleFollower.rise = idleFollower.fall = std::pow(10.0, -1 / rate);
    clip.attack = 0;
    clip.release = C10(0.01, rate);
    clip.hold = int(3 * rate);
    lookAheadOn = la;
    // Rings shrink to min(buffer size, lookAheadLength), so 0 makes them pass through; their
    // contents are not cleared here.
    lookAheadLength = la ? capacity : 0;
    for (Ring& ring : rings)
      if (ring.length != lookAheadLength) ring.length = std::min(int(ring.buf.size()), lookAheadLength);
  }

  void ProcessSample(double mainL, double mainR, double keyL, double keyR, int mode, double thr, int autoRel,
                     double target, double minG, double maxG, double idleG, int power, double outG, int focus,
                     int automation, double automationG, int sideChain)
  {
    // Mode 0 or below keys on the main pair, any positive mode on the key pair.
    double uL = sideChain <= 0 ? mainL : keyL;
    double uR = sideChain <= 0 ? mainR : keyR;
    double fL = uL, fR = uR;
    if (mode == 1)
      fL = hpL.Process(uL), fR = hpR.Process(uR);
    else if (mode == 2)
      fL = lpL.Process(uL), fR = lpR.Process(uR);
    else if (mode >= 3 && mode <= 6)
    {
      fL = lpL.Process(hpL.Process(uL));
      fR = lpR.Process(hpR.Process(uR));
      // Mode 6 turns automatic release off for this frame only.
      if (mode == 6) autoRel = 0;
    }
    keyFast.Process(fL, fR);
    mainFast.Process(mainL, mainR);
    keySlow.Process(fL, fR);
    inPeak.Process(keySlow.Linear());

    double G, I;
    if (automation == 0 || automation == 1)
    {
      const double kdb = Db(keyFast.Linear());
      double lambda;
      if (power == 0)
        G = 1, I = 1, lambda = target;
      else if (kdb > thr)
      {
        // Mode 1 wants key minus main level, others target minus key. The clamp tests the minimum
        // first, so with min 3 above max -3 a wish of 2 gives -3 and a wish of 2.9 below... no:
        // only wishes below 3 that are also... a wish below 3 gives 3, anything else min(max,
        // wish).
        const double d = sideChain == 1 ? kdb - Db(mainFast.Linear()) : target - kdb;
        const double gdb = minG > d ? minG : std::min(maxG, d);
        G = Lin(gdb);
        I = 0;
        lambda = kdb;
        gain.rise = C10(release_ms / 1000, fs);
        gain.fall = C10(attack_ms / 1000, fs);
      }
      else
      {
        G = Lin(idleG);
        I = 1;
        lambda = target;
        gain.rise = C10(release_ms / 1000, fs);
        gain.fall = C10(attack_ms / 1000, fs);
      }
      if (autoRel != 0)
      {
        // r runs linearly from 10 ms at lambda = target to R at lambda = t, floored at 10. Target
        // -18, threshold -48, R 2000: k = -66.33, lambda -33 gives 1005 ms. Idle and power off set
        // lambda to target, hence 10 ms; a NaN r also becomes 10.
        const double t = std::min(thr, target - 0.1);
        const double R = std::max(release_ms, 11.0);
        const double k = (10 - R) / (target - t);
        double r = (10 - k * target) + k * lambda;
        if (!(r > 10)) r = 10;
        gain.rise = C10(r / 1000, fs);
        gain.fall = C10(attack_ms / 1000, fs);
      }
      if (mode == 6)
      {
        const double x = (std::fabs(uL) + std::fabs(uR)) * 0.5;
        transientFast.Process(x);
        transientSlow.Process(x);
        const double s = transientSlow.value, q = transientFast.value;
        // Above the threshold, ratio over 0.5 means the fast envelope is more than twice the slow
        // one; only then does release become ten times the attack.
        const double ratio = s > Lin(thr) ? 1 - std::clamp(s / q, 0.0, 1.0) : 0.0;
        if (ratio > 0.5)
        {
          gain.rise = C10(10 * attack_ms / 1000, fs);
          gain.fall = C10(attack_ms / 1000, fs);
        }
      }
    }
    else if (automation == 2 && power != 0)
      G = Lin(automationG), I = 0;
    else
      G = 1, I = 1;

    // The first frame after Reset puts the follower at the gain it asks for instead of rising from
    // zero.
    if (gainStarts) gain.value = std::fabs(G);
    gainStarts = false;
    gain.Process(std::fabs(G));
    const double g = gain.value;
    const double gdb = Db(g);
    // The gain was computed from undelayed input, so it leads the delayed audio by lookAheadLength
    // samples.
    if (lookAheadOn != 0)
    {
      fL = rings[0].Process(fL);
      fR = rings[1].Process(fR);
      uL = rings[2].Process(uL);
      uR = rings[3].Process(uR);
      mainL = rings[4].Process(mainL);
      mainR = rings[5].Process(mainR);
    }
    double oL, oR;
    // With focus keyed on the main pair, the part outside the filtered band passes at unity and
    // only the band is scaled.
    if (focus != 0 && sideChain <= 0)
      oL = (uL - fL) + g * fL, oR = (uR - fR) + g * fR;
    else if (sideChain > 0)
      oL = g * mainL, oR = g * mainR;
    else
      oL = g * uL, oR = g * uR;
    const double og = Lin(outG);
    outL = oL * og;
    outR = oR * og;
    const bool focused = focus != 0 && sideChain <= 0;
    outSizeL = focused ? (std::fabs(uL - fL) + std::fabs(g * fL)) * std::fabs(og) : std::fabs(outL);
    outSizeR = focused ? (std::fabs(uR - fR) + std::fabs(g * fR)) * std::fabs(og) : std::fabs(outR);
    const bool clipped = std::max(std::fabs(outL), std::fabs(outR)) > 1.0;
    outSlow.Process(outL, outR);
    outPeak.Process(outSlow.Linear());
    inputLevel_db = Db(keySlow.Linear());
    // A zero peak reads -144 instead of the log of zero.
    inputPeak_db = inPeak.value > 0 ? Db(inPeak.value) : -144;
    outputLevel_db = Db(outSlow.Linear());
    outputPeak_db = outPeak.value > 0 ? Db(outPeak.value) : -144;
    gain_db = gdb;
    idleFollower.Process(I);
    idleIndicator = idleFollower.value;
    clipIndicator = clip.Process(clipped ? 1 : 0);
  }
};
} // namespace reference
