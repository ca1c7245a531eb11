// Recipes of the sound effects: short chiptune blips, sweeps, chimes and fanfares.
#include "tools/samplegen/Sounds.h"
#include "tools/samplegen/Synth.h"

namespace {

// One note of a melody: waveform, MIDI note, start and length in seconds, volume.
Voice Tone(Waveform wave, int note, double start, double length, double volume = 0.5)
{
    // Callers adjust the returned voice before adding it to a synth. The decay is half again as
    // long as the note, so a plain tone is still falling towards its sustain level when its length
    // is up; recipes that want a flat note set sustain to 1.
    Voice v;
    v.wave = wave;
    v.freq = NoteFrequency(note);
    v.start = start;
    v.length = length;
    v.volume = volume;
    v.decay = length * 1.5;
    v.sustain = 0.3;
    v.release = 0.03;
    return v;
}

Voice Sweep(Waveform wave, double from, double to, double start, double length, double volume = 0.5)
{
    // Takes frequencies, not note numbers as Tone does, and glides from the first to the second
    // over the length. Decay and sustain keep the defaults of Voice.
    Voice v;
    v.wave = wave;
    v.freq = from;
    v.freqEnd = to;
    v.start = start;
    v.length = length;
    v.volume = volume;
    v.release = 0.02;
    return v;
}

// A soft bell: a sine with a quieter octave above, long decay.
void Bell(cSynth& s, int note, double start, double length, double volume = 0.5)
{
    // Half the length goes to the decay, down to silence, as sustain is 0. The second voice reuses
    // these settings an octave up: a volume of 0.5 becomes 0.175, and the shorter decay makes the
    // overtone fade before the main note.
    Voice v = Tone(WAVE_SINE, note, start, length, volume);
    v.decay = length * 0.5;
    v.sustain = 0;
    v.release = length * 0.5;
    s.Add(v);
    v.freq *= 2.0;
    v.volume *= 0.35;
    v.decay *= 0.6;
    s.Add(v);
}

std::vector<float> Cursor()
{
    cSynth s;
    Voice v = Tone(WAVE_SQUARE, 84, 0, 0.025, 0.4);
    v.duty = 0.25;
    s.Add(v);
    return s.Finish(0.45);
}

std::vector<float> Decide()
{
    cSynth s;
    // Rises a fifth, from E to B; Cancel starts on the same E and falls a fifth, so the direction
    // alone tells the two apart. The second note begins just as the first one's length ends.
    s.Add(Tone(WAVE_SQUARE, 76, 0, 0.05, 0.4));
    s.Add(Tone(WAVE_SQUARE, 83, 0.05, 0.09, 0.4));
    return s.Finish(0.55);
}

std::vector<float> Cancel()
{
    cSynth s;
    s.Add(Tone(WAVE_SQUARE, 76, 0, 0.05, 0.4));
    s.Add(Tone(WAVE_SQUARE, 69, 0.05, 0.08, 0.4));
    return s.Finish(0.5);
}

std::vector<float> Error()
{
    cSynth s;
    for (int k = 0; k < 2; ++k) {
        // Two buzzes with 0.03 seconds between them. Each is a pair of squares about a semitone
        // apart (a factor of 1.06), which rub against each other and sound harsh.
        Voice v = Tone(WAVE_SQUARE, 45, k * 0.11, 0.08, 0.5);
        v.sustain = 1;
        s.Add(v);
        v.freq *= 1.06;
        v.volume = 0.3;
        s.Add(v);
    }
    return s.Finish(0.55);
}

std::vector<float> Menu()
{
    cSynth s;
    const int notes[] = { 72, 76, 79, 84 };
    // A note begins 0.04 seconds after the one before but lasts 0.06, so the chord's notes overlap
    // slightly.
    for (int i = 0; i < 4; ++i) s.Add(Tone(WAVE_TRIANGLE, notes[i], i * 0.04, 0.06, 0.6));
    return s.Finish(0.6);
}

std::vector<float> Save()
{
    cSynth s;
    // A C major chord spread upwards. The bells ring into each other, and the last one is held
    // longest.
    Bell(s, 84, 0, 0.35);
    Bell(s, 88, 0.12, 0.35);
    Bell(s, 91, 0.24, 0.6);
    return s.Finish(0.6);
}

std::vector<float> Page()
{
    cSynth s;
    Voice v = Sweep(WAVE_NOISE, 4000, 12000, 0, 0.09, 0.4);
    // A third of the sound is attack, so the noise swells in like a rustle instead of clicking.
    v.attack = 0.03;
    s.Add(v);
    return s.Finish(0.35);
}

std::vector<float> Damage()
{
    cSynth s;
    s.Add(Sweep(WAVE_NOISE, 6000, 1500, 0, 0.12, 0.4));
    // The falling square outlasts the noise burst by 0.06 seconds, so the hit starts rough and
    // ends as a tone.
    Voice v = Sweep(WAVE_SQUARE, 600, 150, 0, 0.18, 0.45);
    v.duty = 0.3;
    s.Add(v);
    return s.Finish(0.65);
}

std::vector<float> PlayerDown()
{
    cSynth s;
    const int notes[] = { 79, 78, 77, 76, 74, 71, 67, 60 };
    for (int i = 0; i < 8; ++i) {
        // Seven short steps down, then the eighth note held for 0.4 seconds. Vibrato depth is 0
        // until that note, so the rate set on the others has no effect. A triangle doubles the
        // tune an octave lower with the same timing.
        Voice v = Tone(WAVE_SQUARE, notes[i], i * 0.09, i == 7 ? 0.4 : 0.08, 0.45);
        v.duty = 0.5;
        v.vibratoRate = 7;
        v.vibratoDepth = i == 7 ? 0.4 : 0;
        s.Add(v);
        s.Add(Tone(WAVE_TRIANGLE, notes[i] - 12, i * 0.09, i == 7 ? 0.4 : 0.08, 0.4));
    }
    return s.Finish(0.6);
}

std::vector<float> EnemyDown()
{
    cSynth s;
    s.Add(Sweep(WAVE_TRIANGLE, 900, 200, 0, 0.14, 0.6));
    // The noise enters 0.02 seconds late, leaving the tone's onset clear.
    s.Add(Sweep(WAVE_NOISE, 3000, 800, 0.02, 0.1, 0.3));
    return s.Finish(0.6);
}

std::vector<float> SpringJump()
{
    cSynth s;
    // The narrow pulse and quick vibrato on the rise set this apart from the plain sweep of Jump.
    Voice v = Sweep(WAVE_SQUARE, 250, 1100, 0, 0.16, 0.45);
    v.duty = 0.25;
    v.vibratoRate = 30;
    v.vibratoDepth = 0.5;
    s.Add(v);
    return s.Finish(0.55);
}

std::vector<float> Notice()
{
    cSynth s;
    Bell(s, 88, 0, 0.25);
    Bell(s, 93, 0.09, 0.45);
    return s.Finish(0.55);
}

std::vector<float> MessageTick()
{
    cSynth s;
    Voice v = Tone(WAVE_TRIANGLE, 91, 0, 0.02, 0.5);
    // Tone's release of 0.03 would last longer than the 0.02 second note itself, so it is cut to
    // keep the tick dry.
    v.release = 0.01;
    s.Add(v);
    return s.Finish(0.4);
}

std::vector<float> Warning()
{
    cSynth s;
    Voice v = Tone(WAVE_SQUARE, 86, 0, 0.07, 0.4);
    // Held level instead of fading, for a hard beep.
    v.sustain = 1;
    s.Add(v);
    return s.Finish(0.45);
}

std::vector<float> StageClear()
{
    cSynth s;
    // A short fanfare in C: rising arpeggio, then a held major chord with a trill on top.
    const int lead[] = { 67, 72, 76, 79, 76, 79 };
    const double at[] = { 0, 0.12, 0.24, 0.36, 0.54, 0.66 };
    const double len[] = { 0.1, 0.1, 0.1, 0.16, 0.1, 0.9 };
    for (int i = 0; i < 6; ++i) {
        // The tune is written an octave below its sound: 67 plays as 79. The three arrays run in
        // parallel, so a note added to one needs its entry in the others and a higher loop bound.
        Voice v = Tone(WAVE_SQUARE, lead[i] + 12, at[i], len[i], 0.35);
        v.duty = 0.25;
        v.sustain = 0.6;
        if (i == 5) { v.vibratoRate = 6; v.vibratoDepth = 0.25; v.release = 0.3; }
        s.Add(v);
    }
    const int chord[] = { 60, 64, 67 };
    for (int n : chord) {
        // Chord and bass start at 0.66 and last 0.9 like the final lead note; these numbers repeat
        // the last entries of at and len and must change with them.
        Voice v = Tone(WAVE_TRIANGLE, n, 0.66, 0.9, 0.3);
        v.sustain = 0.7;
        v.release = 0.3;
        s.Add(v);
    }
    Voice bass = Tone(WAVE_TRIANGLE, 48, 0.66, 0.9, 0.5);
    bass.release = 0.3;
    s.Add(bass);
    return s.Finish(0.7);
}

std::vector<float> OneUp()
{
    cSynth s;
    const int notes[] = { 76, 79, 88, 84, 86, 91 };
    for (int i = 0; i < 6; ++i) {
        // Notes start 0.08 seconds apart and last 0.07, so the small gaps keep the quick run
        // crisp.
        Voice v = Tone(WAVE_SQUARE, notes[i], i * 0.08, 0.07, 0.4);
        v.duty = 0.25;
        v.sustain = 0.8;
        s.Add(v);
    }
    return s.Finish(0.6);
}

std::vector<float> Ranking()
{
    cSynth s;
    const int notes[] = { 72, 76, 79, 84, 88, 91, 96 };
    // Two octaves of C major. Bells of 0.3 seconds start 0.06 apart, so up to five sound together,
    // at a lower volume than the default.
    for (int i = 0; i < 7; ++i) Bell(s, notes[i], i * 0.06, 0.3, 0.4);
    return s.Finish(0.6);
}

std::vector<float> Jump()
{
    cSynth s;
    Voice v = Sweep(WAVE_SQUARE, 300, 700, 0, 0.12, 0.45);
    v.duty = 0.5;
    s.Add(v);
    return s.Finish(0.5);
}

std::vector<float> Coin()
{
    cSynth s;
    Voice a = Tone(WAVE_SQUARE, 83, 0, 0.06, 0.4);
    a.duty = 0.25;
    a.sustain = 1;
    // The first note is a short level pickup. The second, a fourth higher, has a decay of 0.12 to
    // nothing, so it dies away well before its length of 0.3 is up.
    s.Add(a);
    Voice b = Tone(WAVE_SQUARE, 88, 0.06, 0.3, 0.4);
    b.duty = 0.25;
    b.decay = 0.12;
    b.sustain = 0;
    b.release = 0.1;
    s.Add(b);
    return s.Finish(0.5);
}

std::vector<float> Shot()
{
    cSynth s;
    Voice v = Sweep(WAVE_SQUARE, 1400, 300, 0, 0.11, 0.45);
    v.duty = 0.25;
    s.Add(v);
    return s.Finish(0.5);
}

std::vector<float> SwordSwing()
{
    cSynth s;
    Voice v = Sweep(WAVE_NOISE, 2000, 9000, 0, 0.07, 0.5);
    v.attack = 0.02;
    s.Add(v);
    // Starts at 0.07, when the first sweep ends, and at the same 9000, so the two join into one
    // swish that rises and falls.
    s.Add(Sweep(WAVE_NOISE, 9000, 3000, 0.07, 0.06, 0.4));
    return s.Finish(0.45);
}

std::vector<float> Hit()
{
    cSynth s;
    s.Add(Sweep(WAVE_NOISE, 8000, 2000, 0, 0.06, 0.5));
    s.Add(Sweep(WAVE_SQUARE, 300, 120, 0, 0.08, 0.4));
    return s.Finish(0.6);
}

std::vector<float> PowerUp()
{
    cSynth s;
    for (int i = 0; i < 10; ++i) {
        // Ten steps of three semitones, from 60 to 87, with a triangle a fifth above. Steps come
        // 0.045 seconds apart and last 0.05, so the climb has no gaps.
        Voice v = Tone(WAVE_SQUARE, 60 + i * 3, i * 0.045, 0.05, 0.35);
        v.duty = 0.3;
        v.sustain = 1;
        s.Add(v);
        s.Add(Tone(WAVE_TRIANGLE, 67 + i * 3, i * 0.045, 0.05, 0.3));
    }
    return s.Finish(0.55);
}

std::vector<float> Explosion()
{
    cSynth s;
    // The noise is gone after its 0.2 second decay, as sustain is 0; the low sine, which runs for
    // 0.35, carries the rumble on.
    Voice v = Sweep(WAVE_NOISE, 3000, 200, 0, 0.5, 0.7);
    v.decay = 0.2;
    v.sustain = 0;
    v.release = 0.2;
    s.Add(v);
    s.Add(Sweep(WAVE_SINE, 120, 40, 0, 0.35, 0.6));
    return s.Finish(0.75);
}

std::vector<float> Stomp()
{
    cSynth s;
    // One voice sweeps up while the other sweeps down, both from the start, for a squeak over a
    // thud.
    s.Add(Sweep(WAVE_SQUARE, 500, 900, 0, 0.05, 0.4));
    s.Add(Sweep(WAVE_TRIANGLE, 200, 80, 0, 0.08, 0.5));
    return s.Finish(0.55);
}

std::vector<float> Break()
{
    cSynth s;
    // Three bursts starting at 5000, 3800 and 2600, all falling to 700. Each begins halfway
    // through the one before, like pieces dropping in turn.
    for (int k = 0; k < 3; ++k) s.Add(Sweep(WAVE_NOISE, 5000 - k * 1200, 700, k * 0.04, 0.08, 0.45));
    return s.Finish(0.6);
}

std::vector<float> Door()
{
    cSynth s;
    s.Add(Sweep(WAVE_TRIANGLE, 180, 120, 0, 0.25, 0.5));
    s.Add(Sweep(WAVE_NOISE, 600, 300, 0, 0.2, 0.15));
    // The bell comes in at 0.25, the moment the creak's length is up.
    Bell(s, 79, 0.25, 0.3, 0.35);
    return s.Finish(0.55);
}

std::vector<float> Heal()
{
    cSynth s;
    const int notes[] = { 72, 79, 84, 88 };
    for (int i = 0; i < 4; ++i) Bell(s, notes[i], i * 0.08, 0.4, 0.45);
    // A faint high glide, at a volume of 0.08, laid under the bells from 0.1 to 0.5 seconds.
    Voice shimmer = Sweep(WAVE_SINE, 2000, 3000, 0.1, 0.4, 0.08);
    shimmer.vibratoRate = 18;
    shimmer.vibratoDepth = 1;
    s.Add(shimmer);
    return s.Finish(0.55);
}

}  // namespace

// Each row pairs a file path and a Japanese label with the function that renders the sound. More
// rows than the count will not compile, but fewer compile quietly and leave the last entries with
// null recipes, so count and rows must change together.
const SoundFile SystemSounds[SYSTEM_SOUND_COUNT] = {
    { "wave\\Cursor.wav",      "カーソル移動",     Cursor },
    { "wave\\Decide.wav",      "決定",             Decide },
    { "wave\\Cancel.wav",      "キャンセル",       Cancel },
    { "wave\\Error.wav",       "エラー",           Error },
    { "wave\\Menu.wav",        "メニュー呼出し",   Menu },
    { "wave\\Save.wav",        "セーブ",           Save },
    { "wave\\Page.wav",        "ページ切り替え",   Page },
    { "wave\\Damage.wav",      "ダメージ",         Damage },
    { "wave\\PlayerDown.wav",  "主人公死亡",       PlayerDown },
    { "wave\\EnemyDown.wav",   "敵死亡",           EnemyDown },
    { "wave\\Spring.wav",      "ブロックジャンプ", SpringJump },
    { "wave\\Notice.wav",      "メッセージ通知",   Notice },
    { "wave\\Message.wav",     "メッセージ進行",   MessageTick },
    { "wave\\Warning.wav",     "警告カウント",     Warning },
    { "wave\\StageClear.wav",  "ステージクリア",   StageClear },
    { "wave\\OneUp.wav",       "クリア後の1UP",    OneUp },
    { "wave\\Ranking.wav",     "ランキング登録",   Ranking },
};

// Row 0 stands for no sound and has no recipe, so code that walks the table must test the pointer
// before calling it. The real sounds therefore count from 1, with Jump first.
const SoundFile DatabaseSounds[DATABASE_SOUND_COUNT] = {
    { "",                      "なし",             nullptr },
    { "wave\\Jump.wav",        "ジャンプ",         Jump },
    { "wave\\Coin.wav",        "コイン",           Coin },
    { "wave\\Shot.wav",        "ショット",         Shot },
    { "wave\\Sword.wav",       "ソード",           SwordSwing },
    { "wave\\Hit.wav",         "ヒット",           Hit },
    { "wave\\PowerUp.wav",     "パワーアップ",     PowerUp },
    { "wave\\Explosion.wav",   "爆発",             Explosion },
    { "wave\\Stomp.wav",       "踏みつけ",         Stomp },
    { "wave\\Break.wav",       "ブロック破壊",     Break },
    { "wave\\Door.wav",        "扉",               Door },
    { "wave\\Heal.wav",        "回復",             Heal },
};
