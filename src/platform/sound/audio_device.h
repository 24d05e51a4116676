#pragma once

namespace tt {

// A device that plays interleaved stereo frames out of a buffer of its own, in real time; what an
// output feeds. Called on the audio thread only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int bufferFrames() const = 0;                    // the whole buffer
    virtual int freeFrames() = 0;                            // room in it now
    virtual int write(const float* stereo, int frames) = 0;  // frames taken, at most the room
};

}  // namespace tt
