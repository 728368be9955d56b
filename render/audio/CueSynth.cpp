// Sections: [voices] oscillators, envelopes and the mixing buffer; [cues] one function per
// sound; [music] the two background tracks; [table] names to functions.
#include "render/audio/CueSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/AudioSource.h"
#include "engine/Log.h"

namespace render {

namespace {

// ---- [voices] ---------------------------------------------------------------------------

constexpr float kTau = 6.28318530718f;

// The shapes don't share a peak level: Sine and Triangle reach 1, Square about 0.8, Saw about
// 0.89, and Bell's three sines can add up to at most 1.5. An amp that suits one wave therefore
// sounds different on another.
enum class Wave { Sine, Triangle, Square, Saw, Bell };

// Equal temperament with note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880 and
// 57 gives 220. Fractional notes work too.
float Midi(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

// Deterministic noise, so every start makes the same sounds.
struct Noise {
    uint32_t state;
    // The multiplication wraps in 32 bits and throws neighbouring seeds such as 30 and 31 far
    // apart, so bursts with consecutive seeds don't start alike.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Only the upper 24 bits are used, because the low bits of such a generator repeat
        // quickly. They fit a float exactly, and the division maps 0..16777215 to -1 up to just
        // under 1.
        return static_cast<float>(state >> 8) / 8388608.f - 1.f;
    }
};

// One cycle of each periodic wave, read with linear interpolation: the music's thousands of
// notes would otherwise spend most of the start-up time in sin().
constexpr int kTableSize = 4096;

// Each table has one entry more than the cycle has steps, so that Lookup() can read i + 1 at the
// last step without wrapping.
struct Tables {
    float sine[kTableSize + 1], square[kTableSize + 1], saw[kTableSize + 1];
    Tables() {
        for (int i = 0; i <= kTableSize; ++i) {
            double x = 6.283185307179586 * i / kTableSize;
            sine[i] = static_cast<float>(std::sin(x));
            // The tanh flattens the sine's tops into a square with rounded edges; its peak is
            // tanh(3) * 0.8, about 0.8.
            square[i] = static_cast<float>(std::tanh(3.0 * std::sin(x)) * 0.8);
            double sum = 0;  // a few harmonics only: bright but not harsh
            for (int k = 1; k <= 6; ++k) sum += std::sin(x * k) / k;
            // The six harmonics peak at about 1.62 in sum, so 0.55 brings the wave to about 0.89.
            saw[i] = static_cast<float>(sum * 0.55);
        }
    }
};

const Tables& T() {
    // Built on the first call and shared from then on, so the first note pays for filling the
    // tables.
    static const Tables tables;
    return tables;
}

// The phase counts cycles, not radians, and may be negative or above 1, as only its fraction is
// used. For example 0.25 gives p = 1024, the top of the sine.
float Lookup(const float* table, float phase) {
    float p = (phase - std::floor(phase)) * kTableSize;
    int i = static_cast<int>(p);
    // A tiny negative phase can round to a fraction of exactly 1, which would give i = 4096 and a
    // read past the end. With the clamp, f becomes 1 and the result is the last entry.
    if (i >= kTableSize) i = kTableSize - 1;
    float f = p - static_cast<float>(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

float Osc(Wave w, float phase) {
    const Tables& t = T();
    switch (w) {
        case Wave::Sine:
            return Lookup(t.sine, phase);
        case Wave::Triangle: {
            float p = phase - std::floor(phase);
            // Starts at 1, falls to -1 at half a cycle and climbs back. The wave doesn't begin at
            // zero, so the note's attack ramp is what keeps its start soft.
            return 4.f * std::fabs(p - 0.5f) - 1.f;
        }
        case Wave::Square:
            return Lookup(t.square, phase);
        case Wave::Saw:
            return Lookup(t.saw, phase);
        case Wave::Bell:
            return Lookup(t.sine, phase) + 0.35f * Lookup(t.sine, phase * 2.76f) +
                   0.15f * Lookup(t.sine, phase * 5.4f);
    }
    return 0;
}

// A sound being built: a buffer of a fixed length; a looping one wraps what runs past its end
// to its start, so the loop joins without a seam.
struct Buffer {
    std::vector<float> s;
    bool loop;
    float rate;
    // The length is rounded to whole samples and fixed here; nothing added later makes the buffer
    // grow. At 22050 Hz, 24 s gives 529200 samples.
    Buffer(float seconds, bool isLoop, int sampleRate)
        : s(static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate))), 0.f),
          loop(isLoop),
          rate(static_cast<float>(sampleRate)) {}
    size_t size() const { return s.size(); }
    // Mixes by adding, so overlapping notes sum and may pass 1 until Finish() scales them. In a
    // one-shot, samples outside the buffer are dropped, which cuts a note that runs too long.
    void Add(long i, float v) {
        // An empty loop must leave here: with n = 0 the wrapping below would subtract nothing and
        // never end.
        if (s.empty()) return;
        const long n = static_cast<long>(s.size());
        // With 100 samples, index 105 lands on 5 and index -3 on 97.
        if (loop) {
            while (i >= n) i -= n;
            while (i < 0) i += n;
        }
        if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
    }
};

// The cues fill this with designated initialisers, which must follow the order of the fields, so
// moving a field breaks the calls that name it.
struct Note {
    float start = 0;  // seconds
    // Doesn't include the release: a note sounds for duration + release seconds.
    float duration = 0.2f;
    float freq = 440;
    float freqEnd = 0;  // glide target (0: none)
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    float attack = 0.005f;
    // The time in which the level falls to about 37 %: with 0.15 s it is at 37 % after 0.15 s and
    // at 14 % after 0.3 s.
    float decay = 0.15f;  // exponential decay time after the attack
    float release = 0.02f;
    float vibrato = 0;  // semitone depth at 5.5 Hz
};

// Adds a note with an attack ramp, an exponential decay and a short release tail.
void Play(Buffer& b, const Note& n) {
    const long first = std::lround(n.start * b.rate);
    // The release is added to the count, so the fade-out happens after the duration rather than
    // inside it.
    const long count = std::lround((n.duration + n.release) * b.rate);
    // The glide is exponential (even in pitch); the decay is a per-sample factor.
    const long glideEnd = std::max(1L, std::lround(n.duration * b.rate));
    // The per-sample factor that reaches freqEnd after glideEnd samples. From 260 to 820 Hz over
    // 0.12 s at 44100 Hz that is 5292 steps of about 1.000217, passing about 462 Hz halfway, the
    // middle in pitch rather than in hertz.
    const float glideStep =
        n.freqEnd > 0 ? std::pow(n.freqEnd / n.freq, 1.f / static_cast<float>(glideEnd)) : 1.f;
    const float decayStep = std::exp(-1.f / (n.decay * b.rate));
    float f = n.freq, decay = 1.f, phase = 0;
    for (long k = 0; k < count; ++k) {
        float t = static_cast<float>(k) / b.rate;
        float fk = f;
        // One semitone is a change of about 5.78 %, hence 0.0578. The wobble goes into fk and not
        // into f, otherwise it would build up from sample to sample and pull the glide off its
        // target.
        if (n.vibrato > 0) fk *= 1.f + 0.0578f * n.vibrato * Osc(Wave::Sine, 5.5f * t);
        // The pitch stops moving when the duration is over, so the release holds the target
        // frequency.
        if (k < glideEnd) f *= glideStep;
        // The phase is summed step by step instead of being computed as frequency times time,
        // which would make the wave jump whenever the frequency changes.
        phase += fk / b.rate;
        if (phase > 1.f) phase -= 1.f;
        float env;
        if (t < n.attack) {
            env = t / n.attack;
        } else {
            env = decay;
            // The decay advances only once the attack is over, so it starts from full level where
            // the ramp ends, however long the attack is.
            decay *= decayStep;
        }
        // The release is a straight fade laid over the decay: with a duration of 0.12 s and a
        // release of 0.02 s the factor is 0.5 at 0.13 s. The max keeps a last sample rounded past
        // the end from turning negative.
        if (t > n.duration) env *= std::max(0.f, 1.f - (t - n.duration) / n.release);
        b.Add(first + k, n.amp * env * Osc(n.wave, phase));
    }
}

// Filtered noise between two times; `shape` gives the level over 0..1 of the span.
void NoiseBurst(Buffer& b, float start, float duration, float amp, float cutoffHz, uint32_t seed,
                const std::function<float(float)>& shape, float highpassHz = 0) {
    Noise noise(seed);
    const long first = std::lround(start * b.rate);
    const long count = std::lround(duration * b.rate);
    // Coefficient of a one-pole low-pass filter: 700 Hz at 44100 Hz gives about 0.095. A lower
    // cutoff also takes away more of the noise's energy, so the same amp sounds quieter.
    float a = 1.f - std::exp(-kTau * cutoffHz / b.rate);
    float ah = highpassHz > 0 ? 1.f - std::exp(-kTau * highpassHz / b.rate) : 0.f;
    float lp = 0, hp = 0;
    for (long k = 0; k < count; ++k) {
        lp += a * (noise.Next() - lp);
        float v = lp;
        if (ah > 0) {
            // A second low-pass follows the already filtered noise, and subtracting it leaves the
            // band between highpassHz and cutoffHz.
            hp += ah * (lp - hp);
            v = lp - hp;
        }
        // The shape's argument runs from 0 to just under 1. A burst of zero samples never gets
        // here, so count can't be a zero divisor.
        b.Add(first + k, amp * shape(static_cast<float>(k) / static_cast<float>(count)) * v);
    }
}

// Scales to a peak of `peak`; short clips get a few milliseconds of fade at both ends so they
// never click.
std::vector<float> Finish(Buffer& b, float peak = 0.85f) {
    float m = 0;
    for (float v : b.s) m = std::max(m, std::fabs(v));
    // A silent buffer stays as it is; scaling it would divide by zero.
    if (m > 0)
        for (float& v : b.s) v *= peak / m;
    // Loops are left out because a fade at both ends would put a dip at every repeat. The fade
    // follows the scaling, so a one-shot whose loudest sample lies within it ends up a little
    // below the peak.
    if (!b.loop) {
        // At 44100 Hz this is 176 samples; the cap at a quarter of the clip keeps the two fades of
        // a very short one from meeting.
        size_t fade = std::min(b.size() / 4, static_cast<size_t>(0.004f * b.rate));
        for (size_t i = 0; i < fade; ++i) {
            float g = static_cast<float>(i) / static_cast<float>(fade);
            b.s[i] *= g;
            b.s[b.size() - 1 - i] *= g;
        }
    }
    // Takes the samples out of the buffer, so this must be the last use of it. A member isn't
    // moved by a plain return, which would copy the whole clip.
    return std::move(b.s);
}

// ---- [cues] -----------------------------------------------------------------------------

// Two equal parts become one: a bright rising chime.
void Merge(Buffer& b) {
    const float notes[] = {72, 76, 79, 84};
    // The notes of a C major chord start 0.06 s apart but last 0.35 s, so they pile up into the
    // chord. The decay grows from 0.18 to 0.30 s, which lets the top note ring longest.
    for (int i = 0; i < 4; ++i)
        Play(b, {.start = 0.06f * static_cast<float>(i),
                 .duration = 0.35f,
                 .freq = Midi(notes[i]),
                 .amp = 0.4f,
                 .wave = Wave::Bell,
                 .decay = 0.18f + 0.04f * static_cast<float>(i)});
    // A faint note one octave above the last one, starting 0.06 s after it.
    Play(b, {.start = 0.24f, .duration = 0.3f, .freq = Midi(96), .amp = 0.1f, .decay = 0.12f});
}

// A part lands on the desk: a round pop.
void AddPart(Buffer& b) {
    Play(b, {.duration = 0.12f, .freq = 260, .freqEnd = 820, .amp = 0.7f, .decay = 0.07f});
    // Twenty milliseconds of noise on top of the gliding tone mark the moment of contact.
    NoiseBurst(b, 0, 0.02f, 0.25f, 5000, 3, [](float u) { return 1.f - u; });
}

// Two parts trade places: a quick swoop down and back up.
void Swap(Buffer& b) {
    Play(b, {.duration = 0.12f,
             .freq = 740,
             .freqEnd = 470,
             .amp = 0.45f,
             .wave = Wave::Triangle,
             .decay = 0.1f});
    // Starts exactly when the first glide's duration ends; that glide's 0.02 s release overlaps it
    // and hides the change.
    Play(b, {.start = 0.12f,
             .duration = 0.14f,
             .freq = 520,
             .freqEnd = 880,
             .amp = 0.45f,
             .wave = Wave::Triangle,
             .decay = 0.1f});
}

// Lift-off: a rumble that swells into a roar.
void LiftOff(Buffer& b) {
    // The layers are measured from the buffer, so the sound stretches with the clip length instead
    // of being cut or leaving silence.
    const float len = static_cast<float>(b.size()) / b.rate;
    NoiseBurst(b, 0, len, 1.f, 700, 11, [](float u) {
        // Rises to full level at a third of the span, holds until 0.7 and falls to zero at the
        // end; at u = 0.85 it is at 0.5.
        return std::min(1.f, u * 3.f) * (u > 0.7f ? (1.f - u) / 0.3f : 1.f);
    });
    NoiseBurst(
        b, 0.2f, len - 0.2f, 0.35f, 3000, 12, [](float u) { return std::sin(3.14159f * u) * 0.8f; },
        600);
    // The duration leaves out 0.3 s and the release puts it back, so the tone fades out right at
    // the end of the clip.
    Play(b, {.duration = len - 0.3f,
             .freq = 46,
             .freqEnd = 70,
             .amp = 0.5f,
             .wave = Wave::Triangle,
             .attack = 0.4f,
             .decay = 3.f,
             .release = 0.3f});
}

// The rocket hits the ground: a boom and a crackle.
void Explode(Buffer& b) {
    Play(b, {.duration = 0.9f,
             .freq = 90,
             .freqEnd = 28,
             .amp = 0.9f,
             .decay = 0.35f,
             .release = 0.2f});
    // The level falls to e^-5, under 1 %, by the end of the 1.5 s.
    NoiseBurst(b, 0, 1.5f, 0.9f, 1400, 21, [](float u) { return std::exp(-u * 5.f); });
    Noise pops(22);
    for (int i = 0; i < 9; ++i) {
        // The pops are 0.12 s apart, each shifted by up to 0.04 s either way, so the gaps vary
        // between 0.04 and 0.2 s. The fixed seed gives the same crackle on every run.
        float at = 0.1f + 0.12f * static_cast<float>(i) + 0.04f * pops.Next();
        // Each pop is softer than the one before, from 0.3 down to about 0.06 for the ninth, and
        // has its own seed so that they don't sound identical.
        NoiseBurst(b, at, 0.05f, 0.3f * std::exp(-0.2f * static_cast<float>(i)), 6000,
                   30 + static_cast<uint32_t>(i), [](float u) { return 1.f - u; });
    }
}

// Heat on the shield: a hiss with a shiver.
void HeatShield(Buffer& b) {
    // The noise is kept between 2500 and 9000 Hz. One sine arch fades it in and out, and 14 cycles
    // over the span, about 18 a second, swing the level between 0.4 and 1 of that arch.
    NoiseBurst(
        b, 0, 0.78f, 0.8f, 9000, 41,
        [](float u) { return std::sin(3.14159f * u) * (0.7f + 0.3f * std::sin(kTau * 14.f * u)); },
        2500);
}

// The engine in flight: a steady loop of rumble and hum whose frequencies fit the loop
// exactly, with the noise filtered round the loop so its end runs into its start.
void Fly(Buffer& b) {
    const size_t n = b.size();
    const float len = static_cast<float>(n) / b.rate;
    Noise noise(51);
    std::vector<float> raw(n);
    // The noise is stored first because both filter passes must read the same samples; fresh noise
    // in the second pass would break the join.
    for (float& v : raw) v = noise.Next();
    float a = 1.f - std::exp(-kTau * 500.f / b.rate);
    float lp = 0;
    // The first pass writes nothing: it only brings the filter to the state it has at the loop's
    // end, so the first sample written continues from the last.
    for (int pass = 0; pass < 2; ++pass)  // the second pass starts from the end's state
        for (size_t i = 0; i < n; ++i) {
            lp += a * (raw[i] - lp);
            if (pass == 1) b.s[i] += 0.9f * lp;
        }
    const float hum[] = {55.f, 82.5f, 110.f};
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / b.rate;
        // Unlike the hum, this frequency isn't fitted to the loop: 8 Hz meets itself at the join
        // only when the length is a multiple of 0.125 s.
        float flutter = 0.85f + 0.15f * std::sin(kTau * 8.f * t);
        float h = 0;
        // Rounding to whole cycles per loop makes each hum end where it began. In a 1.5 s loop
        // 82.5 Hz would make 123.75 cycles, so it is played as 124, about 82.67 Hz.
        for (int k = 0; k < 3; ++k)
            h += std::sin(kTau * std::round(hum[k] * len) / len * t) / static_cast<float>(k + 1);
        // The flutter acts on the noise alone, and the hum stays steady beneath it.
        b.s[i] = b.s[i] * flutter + 0.25f * h;
    }
}

// Money: a handful of coins, then a bright ring.
void Sell(Buffer& b) {
    // Start time and pitch of each coin, paired by index. The uneven gaps and pitches keep the
    // coins from sounding like a scale.
    const float at[] = {0.f, 0.07f, 0.15f, 0.2f};
    const float f[] = {2100.f, 2500.f, 2300.f, 2800.f};
    for (int i = 0; i < 4; ++i) {
        Play(b, {.start = at[i], .duration = 0.12f, .freq = f[i], .amp = 0.3f, .decay = 0.06f});
        // A second tone at 1.5 times the frequency, half as loud and fading sooner, gives the coin
        // its metallic edge.
        Play(
            b,
            {.start = at[i], .duration = 0.12f, .freq = f[i] * 1.5f, .amp = 0.15f, .decay = 0.05f});
    }
    // This and the next note start together, five semitones apart, 0.08 s after the last coin.
    Play(b, {.start = 0.28f,
             .duration = 0.36f,
             .freq = Midi(88),
             .amp = 0.35f,
             .wave = Wave::Bell,
             .decay = 0.2f});
    Play(b, {.start = 0.28f,
             .duration = 0.36f,
             .freq = Midi(93),
             .amp = 0.25f,
             .wave = Wave::Bell,
             .decay = 0.2f});
}

// The parachute opens: a rush of cloth and a soft thump.
void Parachute(Buffer& b) {
    // The squared shape is at only a quarter of its level halfway and loudest when it stops at
    // 0.55 s; the thump from 0.5 s covers that sudden end.
    NoiseBurst(
        b, 0, 0.55f, 0.7f, 1800, 61, [](float u) { return u * u; }, 300);
    Play(
        b,
        {.start = 0.5f, .duration = 0.3f, .freq = 140, .freqEnd = 70, .amp = 0.8f, .decay = 0.12f});
    NoiseBurst(b, 0.5f, 0.35f, 0.3f, 900, 62, [](float u) { return std::exp(-u * 6.f); });
}

// The blueprint bar fills: a rising, ticking sweep.
void FillBar(Buffer& b) {
    // Climbs two octaves. The decay of 2 s is long against the 0.72 s sweep, so the tone still has
    // about 70 % of its level at the top.
    Play(b, {.duration = 0.72f,
             .freq = 300,
             .freqEnd = 1200,
             .amp = 0.3f,
             .wave = Wave::Triangle,
             .attack = 0.02f,
             .decay = 2.f,
             .release = 0.06f});
    // Eight ticks 0.09 s apart divide the 0.72 s sweep evenly, rising from 900 to 1740 Hz.
    for (int i = 0; i < 8; ++i)
        Play(b, {.start = 0.09f * static_cast<float>(i),
                 .duration = 0.03f,
                 .freq = 900.f + 120.f * static_cast<float>(i),
                 .amp = 0.2f,
                 .decay = 0.02f});
}

// A highlight switches: a tiny tick.
void Highlight(Buffer& b) {
    Play(b, {.duration = 0.05f,
             .freq = 2600,
             .amp = 0.6f,
             .attack = 0.001f,
             .decay = 0.02f,
             .release = 0.03f});
    // The same tick one octave lower at half the level, fading slightly slower to give it some
    // body.
    Play(b, {.duration = 0.05f,
             .freq = 1300,
             .amp = 0.3f,
             .attack = 0.001f,
             .decay = 0.025f,
             .release = 0.03f});
}

// A blueprint level gained: an upbeat arpeggio into a chord.
void LevelUp(Buffer& b) {
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        Play(b, {.start = 0.08f * static_cast<float>(i),
                 .duration = 0.12f,
                 .freq = Midi(notes[i]),
                 .amp = 0.35f,
                 .wave = Wave::Square,
                 .decay = 0.12f});
    // The chord comes in at 0.36 s, just as the last arpeggio note, started at 0.24 s and 0.12 s
    // long, goes into its release.
    for (float note : {84.f, 88.f, 91.f})
        Play(b, {.start = 0.36f,
                 .duration = 0.6f,
                 .freq = Midi(note),
                 .amp = 0.22f,
                 .wave = Wave::Square,
                 .attack = 0.01f,
                 .decay = 0.35f,
                 .release = 0.2f,
                 .vibrato = 0.15f});
}

// A star grabbed: a high sparkle.
void ClickStar(Buffer& b) {
    Play(b,
         {.duration = 0.15f, .freq = Midi(100), .amp = 0.4f, .wave = Wave::Bell, .decay = 0.08f});
    // Seven semitones higher, and it starts while the first note is still sounding.
    Play(b, {.start = 0.07f,
             .duration = 0.22f,
             .freq = Midi(107),
             .amp = 0.35f,
             .wave = Wave::Bell,
             .decay = 0.1f});
}

// Fuel gone: the engine coughs and dies away.
void FuelDepleted(Buffer& b) {
    // The gaps between coughs are irregular on purpose of effect: 0.16, 0.12, 0.17, 0.13 and 0.22
    // s, with the longest before the last.
    const float at[] = {0.f, 0.16f, 0.28f, 0.45f, 0.58f, 0.8f};
    for (int i = 0; i < 6; ++i) {
        // Falls from 1 to 0.3 over the six coughs, while the tone under them sinks from 70 to 40
        // Hz.
        float level = 1.f - 0.14f * static_cast<float>(i);
        NoiseBurst(b, at[i], 0.09f, 0.8f * level, 900, 71 + static_cast<uint32_t>(i),
                   [](float u) { return std::sin(3.14159f * u); });
        Play(b, {.start = at[i],
                 .duration = 0.08f,
                 .freq = 70.f - 6.f * static_cast<float>(i),
                 .amp = 0.5f * level,
                 .wave = Wave::Triangle,
                 .decay = 0.06f});
    }
    // A falling whine that begins within the last cough, so no silence comes between them.
    Play(b, {.start = 0.85f,
             .duration = 0.3f,
             .freq = 300,
             .freqEnd = 80,
             .amp = 0.2f,
             .wave = Wave::Triangle,
             .decay = 0.2f});
}

// Button clicks, one voice each so they are told apart.
void ChoiceButton(Buffer& b) {
    Play(b, {.duration = 0.06f,
             .freq = 1200,
             .amp = 0.5f,
             .attack = 0.001f,
             .decay = 0.03f,
             .release = 0.05f});
    // One octave above and quieter, fading sooner, so it colours only the start of the click.
    Play(b, {.duration = 0.06f,
             .freq = 2400,
             .amp = 0.2f,
             .attack = 0.001f,
             .decay = 0.02f,
             .release = 0.05f});
}
void CloseButton(Buffer& b) {
    // The pitch falls here, while the settings button's rises; that direction is the main
    // difference between the two.
    Play(b, {.duration = 0.1f,
             .freq = 900,
             .freqEnd = 480,
             .amp = 0.5f,
             .wave = Wave::Triangle,
             .attack = 0.002f,
             .decay = 0.05f,
             .release = 0.04f});
}
void SettingsButton(Buffer& b) {
    Play(b, {.duration = 0.12f,
             .freq = 560,
             .freqEnd = 1050,
             .amp = 0.5f,
             .wave = Wave::Triangle,
             .attack = 0.002f,
             .decay = 0.07f,
             .release = 0.05f});
}
void RocketsAndUpgradeButton(Buffer& b) {
    Play(b, {.duration = 0.1f, .freq = Midi(79), .amp = 0.4f, .wave = Wave::Bell, .decay = 0.07f});
    // Begins when the first note's duration ends, seven semitones above it.
    Play(b, {.start = 0.1f,
             .duration = 0.16f,
             .freq = Midi(86),
             .amp = 0.4f,
             .wave = Wave::Bell,
             .decay = 0.1f});
}

// Success: a little major fanfare.
void Win(Buffer& b) {
    const float melody[] = {72, 76, 79, 84, 79, 84};
    const float at[] = {0, 0.12f, 0.24f, 0.36f, 0.6f, 0.72f};
    // Melody and start times are paired by index. The sixth note is the long one: it lasts 0.8 s
    // instead of 0.14 s, decays slowly and alone has vibrato.
    for (int i = 0; i < 6; ++i)
        Play(b, {.start = at[i],
                 .duration = i == 5 ? 0.8f : 0.14f,
                 .freq = Midi(melody[i]),
                 .amp = 0.35f,
                 .wave = Wave::Square,
                 .decay = i == 5 ? 0.6f : 0.12f,
                 .release = 0.15f,
                 .vibrato = i == 5 ? 0.2f : 0.f});
    // The chord enters at 0.72 s together with the last melody note and lies at least an octave
    // below it.
    for (float note : {60.f, 64.f, 67.f})
        Play(b, {.start = 0.72f,
                 .duration = 0.85f,
                 .freq = Midi(note),
                 .amp = 0.2f,
                 .wave = Wave::Saw,
                 .attack = 0.03f,
                 .decay = 0.8f,
                 .release = 0.2f});
}

// Failure: a falling minor line.
void Lose(Buffer& b) {
    const float notes[] = {67, 66, 65};
    // Three semitone steps, 0.3 s apart; each note's 0.26 s and its release nearly fill the step.
    for (int i = 0; i < 3; ++i)
        Play(b, {.start = 0.3f * static_cast<float>(i),
                 .duration = 0.26f,
                 .freq = Midi(notes[i]),
                 .amp = 0.4f,
                 .wave = Wave::Saw,
                 .attack = 0.02f,
                 .decay = 0.4f});
    // Carries the line on from 65 to 64 and then slides two semitones further down while it fades.
    Play(b, {.start = 0.9f,
             .duration = 0.6f,
             .freq = Midi(64),
             .freqEnd = Midi(62),
             .amp = 0.4f,
             .wave = Wave::Saw,
             .attack = 0.02f,
             .decay = 0.6f,
             .release = 0.08f,
             .vibrato = 0.3f});
}

// ---- [music] ----------------------------------------------------------------------------

struct Song {
    float bpm;
    int bars;
    std::vector<std::vector<float>> chords;  // per bar, midi notes (root first)
    std::vector<float> melody;               // one note per eighth, 0 = rest; repeats
    // Base of the hi-hat seeds, to which the beat's number is added: 12 bars from 100 use 100 to
    // 147, so a base of 200 doesn't repeat them.
    uint32_t seed;
};

// A light, bouncy loop: kick and hats, a bass on eighths, a soft pad, plucked arpeggios and a
// melody over the later bars. Every voice wraps round the loop's end.
void MakeSong(Buffer& b, const Song& song) {
    // The notes fill bars * 4 * beat seconds, and this must match the clip length the buffer was
    // made with. In a shorter buffer the last bars would wrap onto the first; a longer one would
    // end in silence.
    const float beat = 60.f / song.bpm;
    const float eighth = beat / 2;
    for (int bar = 0; bar < song.bars; ++bar) {
        // Chords repeat when there are fewer than bars, so four chords serve twelve bars. The list
        // must not be empty, as its size is the divisor.
        const auto& chord = song.chords[static_cast<size_t>(bar) % song.chords.size()];
        const float t0 = static_cast<float>(bar) * 4 * beat;
        for (int k = 0; k < 4; ++k) {
            float t = t0 + static_cast<float>(k) * beat;
            // The kick falls on the first and third beat, a quick drop from 110 to 42 Hz.
            if (k % 2 == 0)
                Play(b, {.start = t,
                         .duration = 0.18f,
                         .freq = 110,
                         .freqEnd = 42,
                         .amp = 0.55f,
                         .attack = 0.002f,
                         .decay = 0.09f,
                         .release = 0.05f});
            // The hat sits half a beat after every beat, between the kicks.
            NoiseBurst(
                b, t + eighth, 0.04f, 0.12f, 9000, song.seed + static_cast<uint32_t>(bar * 4 + k),
                [](float u) { return 1.f - u; }, 5000);
        }
        for (int e = 0; e < 8; ++e) {
            float t = t0 + static_cast<float>(e) * eighth;
            // The bass plays two octaves below the chord's root and jumps up seven semitones on
            // the fourth and eighth eighth. For root 60 the half bar is 36, 36, 36, 43.
            Play(b, {.start = t,
                     .duration = eighth * 0.8f,
                     .freq = Midi(chord[0] - 24.f + (e % 4 == 3 ? 7.f : 0.f)),
                     .amp = 0.32f,
                     .wave = Wave::Triangle,
                     .attack = 0.004f,
                     .decay = 0.25f,
                     .release = 0.03f});
            // Steps through the chord an octave up, one note per eighth. Three notes against eight
            // eighths give 0, 1, 2, 0, 1, 2, 0, 1, starting over with each bar.
            Play(b, {.start = t,
                     .duration = eighth,
                     .freq = Midi(chord[static_cast<size_t>(e) % chord.size()] + 12.f),
                     .amp = 0.09f,
                     .wave = Wave::Bell,
                     .attack = 0.003f,
                     .decay = 0.12f,
                     .release = 0.05f});
        }
        // The pad's 0.3 s release runs into the next bar while that bar's chord takes 0.3 s to
        // rise, so the chords blend; the last bar's tail does so with the first bar.
        for (float note : chord)
            Play(b, {.start = t0,
                     .duration = 4 * beat,
                     .freq = Midi(note),
                     .amp = 0.05f,
                     .wave = Wave::Saw,
                     .attack = 0.3f,
                     .decay = 6.f,
                     .release = 0.3f});
        if (bar >= 4) {
            for (int e = 0; e < 8; ++e) {
                // The position counts from the start of the song, not from where the melody
                // enters. With 32 notes, bar 4 begins at index 32, which is 0 again, so the tune
                // still starts at its beginning.
                float note = song.melody[(static_cast<size_t>(bar) * 8 + static_cast<size_t>(e)) %
                                         song.melody.size()];
                // A rest must be skipped, because Midi(0) is a real, very low pitch and not
                // silence.
                if (note <= 0) continue;
                Play(b, {.start = t0 + static_cast<float>(e) * eighth,
                         .duration = eighth * 1.6f,
                         .freq = Midi(note),
                         .amp = 0.14f,
                         .wave = Wave::Square,
                         .attack = 0.01f,
                         .decay = 0.3f,
                         .release = 0.06f,
                         .vibrato = 0.1f});
            }
        }
    }
}

// The melody's 32 eighths fill four bars, so it is heard twice, in bars 4 to 7 and 8 to 11 counted
// from 0.
void Music0(Buffer& b) {
    // C major, 120 bpm, 12 bars = 24 s: C - Am - F - G three times.
    MakeSong(b, {120,
                 12,
                 {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
                 {76, 0, 79, 0, 81, 79, 76, 0, 72, 0, 74, 76, 74, 0, 0, 0,
                  72, 0, 74, 0, 77, 76, 74, 0, 71, 0, 74, 0,  79, 0, 0, 0},
                 100});
}

// The chords are written out for all ten bars because the ending leaves the four-bar pattern. The
// melody plays once in full from bar 4, and its first half returns over the last two bars.
void Music1(Buffer& b) {
    // A minor, 100 bpm, 10 bars = 24 s: Am - F - C - G twice, then F - G.
    MakeSong(b, {100,
                 10,
                 {{57, 60, 64},
                  {53, 57, 60},
                  {60, 64, 67},
                  {55, 59, 62},
                  {57, 60, 64},
                  {53, 57, 60},
                  {60, 64, 67},
                  {55, 59, 62},
                  {53, 57, 60},
                  {55, 59, 62}},
                 {69, 0, 72, 76, 0, 74, 72, 0, 69, 0, 72, 0, 74, 72, 71, 0,
                  72, 0, 76, 79, 0, 77, 76, 0, 74, 0, 71, 0, 67, 0,  0,  0},
                 200});
}

// A claim: a quick rising bell arpeggio over a sparkle of coins, gone within half a second.
void Claim(Buffer& b) {
    const float notes[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i)
        Play(b, {.start = 0.05f * static_cast<float>(i),
                 .duration = 0.18f,
                 .freq = Midi(notes[i]),
                 .amp = 0.3f,
                 .wave = Wave::Bell,
                 .decay = 0.12f});
    // Keeps the 0.05 s spacing of the arpeggio as its fifth and highest note, but rings longer.
    Play(b, {.start = 0.2f,
             .duration = 0.24f,
             .freq = Midi(95),
             .amp = 0.22f,
             .wave = Wave::Bell,
             .decay = 0.14f,
             .release = 0.08f});
    NoiseBurst(b, 0.f, 0.12f, 0.12f, 7000, 91, [](float u) { return 1.f - u; });
}

// ---- [table] ----------------------------------------------------------------------------

struct Entry {
    // A plain function pointer: a cue gets nothing but the buffer, whose length, rate and looping
    // are settled before it is called.
    void (*make)(Buffer&);
    // Decides whether notes wrap round the end and whether the ends are faded, and is passed on in
    // the clip.
    bool loop;
    float peak;
    bool music = false;  // made at the lower music rate
};

// A new cue needs a row here and also a positive length from engine::AudioSource under the same
// name; with either missing, Synthesize() returns an empty clip.
const std::map<std::string, Entry>& Table() {
    static const std::map<std::string, Entry> table = {
        {"merge", {Merge, false, 0.85f}},
        {"addpart", {AddPart, false, 0.85f}},
        {"swap", {Swap, false, 0.85f}},
        {"liftOff", {LiftOff, false, 0.9f}},
        {"explode", {Explode, false, 0.95f}},
        {"heatShield", {HeatShield, false, 0.7f}},
        {"fly", {Fly, true, 0.8f}},
        {"sell", {Sell, false, 0.85f}},
        {"parachute", {Parachute, false, 0.85f}},
        {"fillBar", {FillBar, false, 0.8f}},
        {"highlight", {Highlight, false, 0.7f}},
        {"levelUp", {LevelUp, false, 0.85f}},
        {"clickStar", {ClickStar, false, 0.8f}},
        {"fuelDepleted", {FuelDepleted, false, 0.9f}},
        {"choice_buttons", {ChoiceButton, false, 0.7f}},
        {"close_buttons_2", {CloseButton, false, 0.7f}},
        {"rockets_and_upgrade_buttons", {RocketsAndUpgradeButton, false, 0.75f}},
        {"settings_button", {SettingsButton, false, 0.7f}},
        {"win", {Win, false, 0.85f}},
        {"claim", {Claim, false, 0.8f}},
        {"lose", {Lose, false, 0.85f}},
        {"music/0", {Music0, true, 0.8f, true}},
        {"music/1", {Music1, true, 0.8f, true}},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& CueSynth::CueNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // The map is sorted by key, so the names come out in that order, "addpart" first and "win"
        // last, whatever the order of the rows in the table.
        for (const auto& [name, entry] : Table()) out.push_back(name);
        return out;
    }();
    return names;
}

// Looks up the recipe and the length, has the recipe mix into a zeroed buffer, then scales it.
// Nothing is cached, so a second call does the whole work again and gives the same samples.
CueClip CueSynth::Synthesize(const std::string& name) {
    CueClip clip;
    clip.name = name;
    // Set before the checks so that an empty clip also carries a valid rate.
    clip.sampleRate = kSampleRate;
    auto it = Table().find(name);
    const float length = engine::AudioSource::DefaultClipLength(name);
    if (it == Table().end() || length <= 0.f) {
        engine::Log::Warn(
            engine::Format("no sound is made for cue \"%s\"; it stays silent", name.c_str()));
        return clip;
    }
    // At the music rate a 24 s track takes 529200 samples instead of 1058400. The buffer gets the
    // same rate, so pitch and timing don't change.
    clip.sampleRate = it->second.music ? CueSynth::kMusicSampleRate : kSampleRate;
    Buffer b(length, it->second.loop, clip.sampleRate);
    it->second.make(b);
    clip.loop = it->second.loop;
    clip.samples = Finish(b, it->second.peak);
    return clip;
}

// A cue that fails still adds its empty clip, so the result lines up with CueNames() index by
// index.
std::vector<CueClip> CueSynth::SynthesizeAll() {
    std::vector<CueClip> out;
    for (const std::string& name : CueNames()) out.push_back(Synthesize(name));
    return out;
}

}  // namespace render
