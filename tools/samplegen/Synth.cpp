// Voice rendering and mixing.
#include "tools/samplegen/Synth.h"
#include "tools/samplegen/WaveFile.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Sums voices into one shared buffer of doubles and turns that buffer into float samples. Add
// computes a voice sample by sample from a running phase, shapes it with an envelope and adds it
// at its start time, so voices can overlap. Finish then filters, scales and fades the whole mix;
// it overwrites the buffer as it filters, so it belongs after the last Add.
const double TWO_PI = 6.283185307179586;
}

double NoteFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void cSynth::Add(const Voice& v)
{
    const size_t first = (size_t)(v.start * SAMPLE_RATE);
    const size_t count = (size_t)((v.length + v.release) * SAMPLE_RATE);
    if (m_vMix.size() < first + count) m_vMix.resize(first + count, 0.0);
    double phase = 0, held = 0;
    uint32_t noise = 0x9E3779B9u ^ (uint32_t)(v.freq * 1000);
    for (size_t i = 0; i < count; ++i) {
        double t = (double)i / SAMPLE_RATE;
        double progress = std::min(1.0, t / std::max(v.length, 1e-6));
        double f = v.freq;
        // The sweep is geometric, so equal times give equal musical intervals: from 400 Hz to 100
        // Hz it passes 200 Hz halfway through the length.
        if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, progress);
        if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(TWO_PI * v.vibratoRate * t));
        double prev = phase;
        phase += f / SAMPLE_RATE;
        if (phase >= 1.0) phase -= std::floor(phase);
        double s = 0;
        switch (v.wave) {
        case WAVE_SQUARE:   s = phase < v.duty ? 1.0 : -1.0; break;
        case WAVE_TRIANGLE: s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
        case WAVE_SINE:     s = std::sin(TWO_PI * phase); break;
        case WAVE_SAW:      s = 2 * phase - 1; break;
        case WAVE_NOISE:
            // A wrapped phase marks a new period: noise draws its next value there and holds it in
            // between, which is how freq sets its rate.
            if (phase < prev || i == 0) {
                noise = noise * 1664525u + 1013904223u;
                held = ((noise >> 8) & 0xFFFF) / 32768.0 - 1.0;
            }
            s = held;
            break;
        }
        double env = std::min(1.0, t / std::max(v.attack, 1e-6));
        env *= v.sustain + (1.0 - v.sustain) * std::exp(-t / v.decay);
        if (t > v.length) env *= std::max(0.0, 1.0 - (t - v.length) / std::max(v.release, 1e-6));
        m_vMix[first + i] += s * env * v.volume;
    }
}

std::vector<float> cSynth::Finish(double level)
{
    // A gentle one-pole low-pass takes the edge off the raw waveforms.
    double y = 0, peak = 1e-9;
    const double a = 0.55;
    for (double& s : m_vMix) {
        y += a * (s - y);
        s = y;
        // The tiny starting peak keeps the division below defined for a silent mix.
        peak = std::max(peak, std::fabs(s));
    }
    std::vector<float> out(m_vMix.size());
    for (size_t i = 0; i < m_vMix.size(); ++i) out[i] = (float)(m_vMix[i] / peak * level);
    // A few milliseconds of fade at the end so that no sound ends with a click.
    size_t fade = std::min<size_t>(out.size(), SAMPLE_RATE / 200);
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= (float)i / fade;
    return out;
}
