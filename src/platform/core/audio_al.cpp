// Audio on OpenAL Soft: one playback device and context for the process, and
// for every Sound one AL buffer holding its samples and one AL source playing
// them, so a Sound is a single voice.
//
// OpenAL mixes on a thread of its own; the game only loads, pitches, starts
// and frees sounds from its own thread. Every call first looks for the device
// (and the Sound's voice), so a game without a device makes the same calls and
// hears nothing. Float samples become 16-bit PCM at load time: one buffer
// format whatever extensions the device offers.
#include <AL/al.h>
#include <AL/alc.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

struct AudioDevice {
    ALCdevice* device;
    ALCcontext* context;  // current while the device is open
};

AudioDevice audio = {};

// What Sound.stream.buffer points at while the sound is loaded.
struct SoundVoice {
    ALuint buffer;
    ALuint source;
};

// The wave layouts a Sound can be made from, and the AL buffer format each
// becomes: 32-bit float waves are converted to 16-bit PCM.
struct BufferFormat {
    unsigned int sampleSize;  // bits per sample of the wave
    unsigned int channels;
    ALenum alFormat;
};

constexpr BufferFormat kBufferFormats[] = {
    {16, 1, AL_FORMAT_MONO16},
    {16, 2, AL_FORMAT_STEREO16},
    {32, 1, AL_FORMAT_MONO16},
    {32, 2, AL_FORMAT_STEREO16},
};

constexpr unsigned int kPcmBytes = 2;     // bytes of one 16-bit sample
constexpr float kPcmFullScale = 32767.0f;  // 16-bit value of a float sample 1.0

const BufferFormat* findBufferFormat(const Wave& wave) {
    for (const BufferFormat& format : kBufferFormats) {
        if (format.sampleSize == wave.sampleSize && format.channels == wave.channels) {
            return &format;
        }
    }
    return nullptr;
}

// The voice of a loaded Sound; nullptr when there is no device or the sound
// has no buffer, which every call on a Sound then ignores.
SoundVoice* voiceOf(const Sound& sound) {
    if (audio.context == nullptr) {
        return nullptr;
    }
    return static_cast<SoundVoice*>(sound.stream.buffer);
}

// Fills an AL buffer with the wave's samples as 16-bit PCM. False when the
// samples could not be converted or AL refused them.
bool fillBuffer(ALuint buffer, const Wave& wave, const BufferFormat& format) {
    uint64_t samples = uint64_t(wave.frameCount) * wave.channels;
    uint64_t bytes = samples * kPcmBytes;
    if (bytes > uint64_t(INT_MAX)) {
        return false;
    }
    if (wave.sampleSize == 16) {
        alBufferData(buffer, format.alFormat, wave.data, ALsizei(bytes), ALsizei(wave.sampleRate));
        return alGetError() == AL_NO_ERROR;
    }
    int16_t* pcm = static_cast<int16_t*>(MemAlloc(unsigned(bytes)));
    if (pcm == nullptr) {
        return false;
    }
    const float* source = static_cast<const float*>(wave.data);
    for (uint64_t i = 0; i < samples; ++i) {
        float clamped = std::fmin(std::fmax(source[i], -1.0f), 1.0f);
        pcm[i] = int16_t(std::lrint(clamped * kPcmFullScale));
    }
    alBufferData(buffer, format.alFormat, pcm, ALsizei(bytes), ALsizei(wave.sampleRate));
    MemFree(pcm);
    return alGetError() == AL_NO_ERROR;
}

}  // namespace

void InitAudioDevice() {
    if (audio.context != nullptr) {
        TraceLog(LOG_WARNING, "AUDIO: Device already initialized");
        return;
    }
    beginQuietDeviceProbe();
    audio.device = alcOpenDevice(nullptr);
    if (audio.device != nullptr) {
        audio.context = alcCreateContext(audio.device, nullptr);
        if (audio.context != nullptr && alcMakeContextCurrent(audio.context) != ALC_TRUE) {
            alcDestroyContext(audio.context);
            audio.context = nullptr;
        }
        if (audio.context == nullptr) {
            alcCloseDevice(audio.device);
            audio.device = nullptr;
        }
    }
    endQuietDeviceProbe();
    if (audio.context == nullptr) {
        TraceLog(LOG_WARNING, "AUDIO: No sound device to play on; the game runs silent");
        return;
    }
    ALCint frequency = 0;
    alcGetIntegerv(audio.device, ALC_FREQUENCY, 1, &frequency);
    TraceLog(LOG_INFO, "AUDIO: Device initialized successfully");
    TraceLog(LOG_INFO, "    > Device:        %s",
             alcGetString(audio.device, ALC_DEVICE_SPECIFIER));
    TraceLog(LOG_INFO, "    > Sample rate:   %d", int(frequency));
}

// Closing a device that never opened is what a game without sound does at
// every exit: nothing to say.
void CloseAudioDevice() {
    if (audio.context == nullptr) {
        return;
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(audio.context);
    alcCloseDevice(audio.device);
    audio = {};
    TraceLog(LOG_INFO, "AUDIO: Device closed successfully");
}

bool IsAudioDeviceReady() {
    return audio.context != nullptr;
}

Sound LoadSoundFromWave(Wave wave) {
    Sound sound = {};
    if (audio.context == nullptr || wave.data == nullptr || wave.frameCount == 0 ||
        wave.sampleRate == 0) {
        return sound;
    }
    const BufferFormat* format = findBufferFormat(wave);
    if (format == nullptr) {
        TraceLog(LOG_WARNING, "SOUND: Unsupported wave format (%u bit, %u channels)",
                 wave.sampleSize, wave.channels);
        return sound;
    }
    alGetError();
    SoundVoice voice = {};
    alGenBuffers(1, &voice.buffer);
    bool made = alGetError() == AL_NO_ERROR && fillBuffer(voice.buffer, wave, *format);
    if (made) {
        alGenSources(1, &voice.source);
        made = alGetError() == AL_NO_ERROR;
    }
    if (made) {
        // The game has no listener to place sounds around: every voice plays
        // centred on it.
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcei(voice.source, AL_BUFFER, ALint(voice.buffer));
        made = alGetError() == AL_NO_ERROR;
    }
    SoundVoice* owned = made ? static_cast<SoundVoice*>(MemAlloc(sizeof(SoundVoice))) : nullptr;
    if (owned == nullptr) {
        alDeleteSources(1, &voice.source);
        alDeleteBuffers(1, &voice.buffer);
        alGetError();
        TraceLog(LOG_WARNING, "SOUND: Failed to create buffer");
        return sound;
    }
    *owned = voice;
    sound.stream.buffer = owned;
    sound.stream.sampleRate = wave.sampleRate;
    sound.stream.sampleSize = kPcmBytes * 8;
    sound.stream.channels = wave.channels;
    sound.frameCount = wave.frameCount;
    return sound;
}

void UnloadSound(Sound sound) {
    SoundVoice* voice = static_cast<SoundVoice*>(sound.stream.buffer);
    if (voice == nullptr) {
        return;
    }
    // After the device has closed, its context took the AL objects with it.
    if (audio.context != nullptr) {
        alDeleteSources(1, &voice->source);
        alDeleteBuffers(1, &voice->buffer);
    }
    MemFree(voice);
}

void UnloadWave(Wave wave) {
    MemFree(wave.data);
}

void PlaySound(Sound sound) {
    SoundVoice* voice = voiceOf(sound);
    if (voice == nullptr) {
        return;
    }
    // A rewind stops a voice that is still sounding, so the play starts it
    // again from its first frame.
    alSourceRewind(voice->source);
    alSourcePlay(voice->source);
}

void StopSound(Sound sound) {
    SoundVoice* voice = voiceOf(sound);
    if (voice != nullptr) {
        alSourceStop(voice->source);
    }
}

bool IsSoundPlaying(Sound sound) {
    SoundVoice* voice = voiceOf(sound);
    if (voice == nullptr) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void SetSoundPitch(Sound sound, float pitch) {
    SoundVoice* voice = voiceOf(sound);
    if (voice != nullptr) {
        alSourcef(voice->source, AL_PITCH, pitch);
    }
}
