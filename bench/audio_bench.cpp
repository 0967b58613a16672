// Sound: one frame's mirror of 64 playing 3D sources onto OpenAL (OpenAlAudio::mirror), against
// the same AL calls made directly with the values already at hand; the mirror's overhead is the
// ratio of the two. Both run on a loopback device, which mixes only when asked, so no mixing is
// timed.

#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/audio/openal_audio.h"
#include "engine/audio/synthesizer.h"

namespace lurk {
namespace {

// Two timed loops place the same 64 looping sources on the same circle from placeOf, so their
// times can be divided. PlayingRoom prepares the engine side, and its single engine step has to
// come before mirror is timed. The direct side opens a loopback device and context of its own, and
// has to make that context current before its first al call. After its loop each benchmark checks
// that the sources really sound or play, so a silent setup is reported as an error and not as a
// fast result.
constexpr int kSources = 64;
constexpr int kRate = 44100;
constexpr float kFrameSeconds = 0.02f;

SoundClip humClip() {
    SoundRecipe recipe;
    recipe.layers.push_back(SoundLayer{});  // a 440 Hz sine
    recipe.loop = true;
    SoundClip clip;
    clip.name = "Hum";
    clip.length = 1.0f;
    // The recipe is captured by value, as the lambda outlives this function. Its 1.0f has to agree
    // with the clip's length.
    clip.synthesize = [recipe] { return synthesize(recipe, 1.0f); };
    return clip;
}

vec3 placeOf(int i) {
    // 0.0982 is about 2π / 64, so 64 sources go round just once: source 16 has an angle of 1.57
    // and stands near (8, 1, 0). Heights of 1 to 4 keep the distances from the origin between
    // about 8.1 and 8.9.
    const float angle = static_cast<float>(i) * 0.0982f;  // round a circle
    return {8.0f * std::sin(angle), 1.0f + static_cast<float>(i % 4), 8.0f * std::cos(angle)};
}

struct PlayingRoom {
    PlayingRoom() : engine(benchEngineOptions()) {
        std::string problem;
        audio = OpenAlAudio::openLoopback(engine, kRate, problem);
        // The scene stays empty on failure, so users of the room have to test audio before
        // anything else.
        if (!audio) return;
        engine.scene().createObject("Listener").addComponent<Camera>();
        for (int i = 0; i < kSources; ++i) {
            SceneObject& object = engine.scene().createObject("Source" + std::to_string(i));
            object.transform().setPosition(placeOf(i));
            AudioSource& source = object.addComponent<AudioSource>();
            source.clip = &clip;
            source.loop = true;
            source.spatialBlend = 1.0f;
            source.rolloffMode = i % 2 ? RolloffMode::Linear : RolloffMode::Logarithmic;
            source.maxDistance = 30.0f;
            source.play();
        }
        engine.step(kFrameSeconds);  // every voice made and started
    }
    // Declared before the engine and so destroyed after it, because the sources in the scene hold
    // this clip's address.
    const SoundClip clip = humClip();
    Engine engine;
    std::unique_ptr<OpenAlAudio> audio;  // goes before the engine
};

void BM_MirrorOf64PlayingSources(benchmark::State& state) {
    PlayingRoom room;
    // The null test comes first, as sourceCount cannot be asked of a device that did not open.
    if (!room.audio || room.audio->sourceCount() != kSources) {
        state.SkipWithError("the loopback device did not open, or not every source got a voice");
        return;
    }
    for (auto _ : state) room.audio->mirror(kFrameSeconds);
    std::vector<float> mix;
    // Rendering happens once, after the timed loop. An empty mix leaves the peak at 0 and so fails
    // as well.
    room.audio->render(1024, mix);
    float peak = 0.0f;
    for (float sample : mix) peak = std::max(peak, std::abs(sample));
    if (room.audio->sourceCount() != kSources || peak == 0.0f) state.SkipWithError("the sources were not heard");
    state.counters["sources"] = kSources;
}
BENCHMARK(BM_MirrorOf64PlayingSources)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The same frame told to OpenAL by hand: the listener, then per source its placement, fade,
// gain, pitch, looping and a state read, from values worked out beforehand.
void BM_SameAlCallsDirect(benchmark::State& state) {
    // The loopback call is an extension, looked up at run time. A null result takes the same path
    // as a device that will not open.
    auto openDevice =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = openDevice ? openDevice(nullptr) : nullptr;
    // Pairs of name and value, ended by 0. A loopback context has to be told its channels, sample
    // type and rate, since no hardware supplies them.
    const int attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    if (!context) {
        state.SkipWithError("the loopback device did not open");
        if (device) alcCloseDevice(device);
        return;
    }
    alcMakeContextCurrent(context);
    // Without this OpenAL uses the context's one distance model and ignores the AL_DISTANCE_MODEL
    // set on each source below.
    alEnable(AL_SOURCE_DISTANCE_MODEL);
    const SoundClip clip = humClip();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes, two for each 16-bit sample: 44,100 samples make 88,200 bytes.
    alBufferData(buffer, AL_FORMAT_MONO16, clip.samples().data(), static_cast<ALsizei>(clip.samples().size() * 2), kRate);
    ALuint sources[kSources];
    alGenSources(kSources, sources);
    std::vector<vec3> places;
    for (int i = 0; i < kSources; ++i) {
        // OpenAL looks along -Z, so z is negated: source 0 at (0, 1, 8) becomes (0, 1, -8), ahead
        // of the listener. Doing it here keeps the conversion out of the timing.
        places.push_back(placeOf(i) * vec3(1, 1, -1));
        alSourcei(sources[i], AL_BUFFER, static_cast<ALint>(buffer));
        alSourcePlay(sources[i]);
    }
    // The first three numbers are the forward direction, the last three the up direction.
    const float orientation[6] = {0, 0, -1, 0, 1, 0};
    ALint playing = 0;
    for (auto _ : state) {
        alListener3f(AL_POSITION, 0, 0, 0);
        alListenerfv(AL_ORIENTATION, orientation);
        alListener3f(AL_VELOCITY, 0, 0, 0);
        // Reset each frame, so the check after the loop sees the last frame's count alone.
        playing = 0;
        for (int i = 0; i < kSources; ++i) {
            const ALuint s = sources[i];
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, places[i].x, places[i].y, places[i].z);
            alSource3f(s, AL_VELOCITY, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
            alSourcef(s, AL_REFERENCE_DISTANCE, 1.0f);
            alSourcef(s, AL_MAX_DISTANCE, 30.0f);
            alSourcei(s, AL_DISTANCE_MODEL, i % 2 ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
            alSourcef(s, AL_GAIN, 1.0f);
            alSourcef(s, AL_PITCH, 1.0f);
            alSourcei(s, AL_LOOPING, AL_TRUE);
            ALint st = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &st);
            playing += st == AL_PLAYING;
        }
    }
    if (playing != kSources) state.SkipWithError("not every source was playing");
    state.counters["sources"] = kSources;
    // Sources go before the buffer, since OpenAL refuses to delete a buffer still attached to a
    // source. The context is then released and destroyed before its device is closed.
    alDeleteSources(kSources, sources);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_SameAlCallsDirect)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lurk
