/*
 * Host numbers compared by the latency and automation policies, where kHostUnidentified (-1) marks
 * a host not yet known and no latency is reported to it.
 */
#pragma once

// Host numbers the plug-in's policies test.
inline constexpr int kHostUnidentified = -1;
inline constexpr int kHostProtools = 2;
inline constexpr int kHostCakewalk = 5;
inline constexpr int kHostFLStudio = 7;
inline constexpr int kHostAbletonLive = 9;
inline constexpr int kHostLogicPro = 21;
inline constexpr int kHostGarageband = 22;
inline constexpr int kHostStudioOne = 26;
inline constexpr int kHostBitwigStudio = 34;
inline constexpr int kHostWaveform = 38;
inline constexpr int kHostSadie = 45;
