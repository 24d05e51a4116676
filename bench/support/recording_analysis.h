#pragma once

#include <map>
#include <string>
#include <vector>

#include "sound_monitor.h"

namespace tt::bench {

// A sound the app was asked for, at a time on the monotonic clock; a stop of all sounds has an
// empty name.
struct Ask {
    double atMs = 0;
    std::string sound;
};

// What one sound alone sounds like, from a render of it: how long it stays above the silence
// level after its onset, and its loudest 50 ms.
struct SoundShape {
    int holdMs = 0;
    double loudestRms = 0;  // 16-bit units
};

// What a listener heard of a session of asks, judged from the recording alone: the asks only say
// when something should sound.
struct ListeningReport {
    int asks = 0;                              // sounds asked for (stops not counted)
    int heard = 0;                             // with an onset in the recording where the ask's time puts it
    double offsetMs = 0;                       // from an ask to its onset in the recording, typical
    int longestGapMs = 0;                      // longest stretch of silence while an asked sound should sound
    double longestGapAtS = 0;                  // where it starts, seconds into the recording
    int gapsOver = 0;                          // stretches longer than the limit given
    std::vector<std::pair<double, int>> gaps;  // each of those: where (s into the recording), how long (ms)
    int bursts = 0;                 // 50 ms stretches louder than any two sounds asked could be together
    double loudestRms = 0;          // the recording's loudest 50 ms
    double burstRms = 0;            // the level above which a stretch is a burst
    int peak = 0;                   // largest |sample|
    std::vector<double> burstsAtS;  // where each burst starts
};

// Silence: a millisecond whose largest sample is at most this (-66 dBFS).
constexpr int kSilentPeak = 16;

SoundShape shapeOf(const std::vector<float>& stereo, int rate);

// gapLimitMs: the gap counted as one (a device buffer). Asks of sounds without a shape are ignored.
ListeningReport listen(const std::vector<MonitorBlock>& blocks, double recordingStartMs,
                       const std::vector<Ask>& asks, const std::map<std::string, SoundShape>& shapes,
                       double gapLimitMs);

}  // namespace tt::bench
