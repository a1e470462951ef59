/*
 * Turns a recipe's text lines into a flat list of voices and renders them to a stereo buffer.
 * SoundRecipe::read() hands a new recipe to a RecipeReader, which takes the lines from top to
 * bottom and adds voices with absolute start times in seconds. Tempo, beats, bars, instruments and
 * chords are state that later lines use at once, so they must be set before the lines that need
 * them. render() then mixes the voices, adds the echo, sets the peak and fades the end unless the
 * recipe loops.
 */
#include "sound/SoundRecipe.hpp"

#include <cmath>
#include <map>
#include <stdexcept>

#include "common/RecipeFile.hpp"

namespace tools {

// Gives a frequency in hertz. Text that starts with a digit is read as hertz; otherwise it is a
// capital note letter, an optional # or b, and an octave.
double SoundRecipe::pitch(const std::string& text) {
    if (text.empty()) throw std::runtime_error("empty pitch");
    if (std::isdigit(static_cast<unsigned char>(text[0])) != 0) return std::stod(text);
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const auto step = steps.find(text[0]);
    if (step == steps.end()) throw std::runtime_error("not a pitch: " + text);
    int semitone = step->second;
    std::size_t at = 1;
    // Moves `at` past the sign, so the octave starts at index 1 or 2. "Bb3" gives 11 - 1 = 10.
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
    if (at >= text.size()) throw std::runtime_error("pitch without octave: " + text);
    const int octave = std::stoi(text.substr(at));
    // MIDI numbering, where C4 is 60 and A4 is 69. A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz;
    // C4 lies nine semitones lower, about 261.63 Hz. Octave -1 is valid too: "C-1" is note 0.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

/// Turns recipe lines into voices; one instance per file.
class RecipeReader {
public:
    // Keeps a reference to the recipe and fills it in place, so the recipe has to outlive the
    // reader.
    RecipeReader(std::string path, SoundRecipe& recipe) : path_(std::move(path)), recipe_(recipe) {}

    // Reads each line, then checks what can be judged only for the whole file. Errors from a line
    // are thrown again with path and line number in front, so the helpers below need not know
    // where they are.
    void readAll() {
        for (const auto& line : RecipeFile::read(path_)) {
            try {
                readLine(line.words);
            } catch (const std::exception& e) {
                throw std::runtime_error(path_ + ":" + std::to_string(line.number) + ": " + e.what());
            }
        }
        if (recipe_.length_ <= 0) throw std::runtime_error(path_ + ": no length");
        if (recipe_.loop_) {
            // A loop has to last exactly its bars, or the repeat would fall off the beat. At tempo
            // 120 with 4 beats, 8 bars need a length of 16 s, give or take a millisecond.
            const double bars = barSeconds() * bars_;
            if (std::abs(bars - recipe_.length_) > 0.001)
                throw std::runtime_error(path_ + ": length " + std::to_string(recipe_.length_) + " s is not the " +
                                         std::to_string(bars_) + " bars' " + std::to_string(bars) + " s");
        }
    }

private:
    using Words = std::vector<std::string>;

    // Beats per bar times seconds per beat: 4 * 60 / 120 = 2 s with the defaults.
    [[nodiscard]] double barSeconds() const { return beats_ * 60.0 / tempo_; }
    // A bar is always cut into 16 steps, whatever its number of beats. A 2 s bar has steps of
    // 0.125 s.
    [[nodiscard]] double stepSeconds() const { return barSeconds() / 16.0; }

    // stod stops at the first character it cannot use, so the count of used characters is compared
    // with the length to refuse text such as "1.5x".
    static double number(const std::string& text) {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used != text.size()) throw std::runtime_error("not a number: " + text);
        return value;
    }

    /// "a-b" or "a": bars counted from 1, inclusive.
    std::pair<int, int> barRange(const std::string& text) const {
        // "3-6" gives {3, 6} and "3" gives {3, 3}. Without a dash, substr(0, npos) is the whole
        // text.
        const auto dash = text.find('-');
        const int a = std::stoi(text.substr(0, dash));
        const int b = dash == std::string::npos ? a : std::stoi(text.substr(dash + 1));
        // bars_ is 0 until a "bars" line is read, so every range is refused before that line.
        if (a < 1 || b < a || b > bars_)
            throw std::runtime_error("bars " + text + " outside 1-" + std::to_string(bars_));
        return {a, b};
    }

    /// Applies "key value" pairs from `from` on; returns the index after them.
    std::size_t options(const Words& w, std::size_t from, Voice& v) const {
        // An unknown word ends the loop without an error, and its index is returned. Callers pass
        // that to expectEnd(), which reports the word. A repeated key overwrites the earlier
        // value.
        std::size_t i = from;
        // Captures `i` by reference, so the message names the key being read, also when the second
        // vibrato value is the missing one.
        auto value = [&](std::size_t at) -> const std::string& {
            if (at >= w.size()) throw std::runtime_error(w[i] + " needs a value");
            return w[at];
        };
        for (; i < w.size();) {
            const std::string& key = w[i];
            if (key == "attack")
                v.attack = number(value(i + 1));
            else if (key == "decay")
                v.decay = number(value(i + 1));
            else if (key == "release")
                v.release = number(value(i + 1));
            else if (key == "gain")
                v.gain = number(value(i + 1));
            else if (key == "pan")
                v.pan = number(value(i + 1));
            else if (key == "glide")
                v.frequencyEnd = SoundRecipe::pitch(value(i + 1));
            else if (key == "pitch")
                v.frequency = SoundRecipe::pitch(value(i + 1));
            else if (key == "dur")
                v.duration = number(value(i + 1));
            else if (key == "bell")
                v.bellPartials = static_cast<int>(number(value(i + 1)));
            else if (key == "ratio")
                v.bellRatio = number(value(i + 1));
            else if (key == "sweep")
                v.cutoffEnd = number(value(i + 1));
            else if (key == "q")
                v.resonance = number(value(i + 1));
            else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
                (void)Voice::filterFromName(key, v.filter);
                v.cutoff = number(value(i + 1));
            } else if (key == "vibrato") {
                // The only key with two values; the extra increment here and the common step of 2
                // move past all three words.
                v.vibratoRate = number(value(i + 1));
                v.vibratoDepth = number(value(i + 2));
                ++i;
            } else {
                return i;
            }
            i += 2;
        }
        return i;
    }

    void expectEnd(const Words& w, std::size_t at) const {
        if (at != w.size()) throw std::runtime_error("unexpected '" + w[at] + "'");
    }

    /// "... at T for D [options]" after the notes of a tone, chord or noise line.
    void timed(const Words& w, std::size_t at, Voice& v, double* step = nullptr) const {
        // Tests at + 1 so that both the keyword and its value exist before either is read.
        if (at + 1 >= w.size() || w[at] != "at") throw std::runtime_error("expected 'at TIME'");
        v.start = number(w[at + 1]);
        at += 2;
        // Only "arp" passes a step pointer, and for it the step is required: "at T step S for D".
        if (step != nullptr) {
            if (at + 1 >= w.size() || w[at] != "step") throw std::runtime_error("expected 'step SECONDS'");
            *step = number(w[at + 1]);
            at += 2;
        }
        if (at + 1 >= w.size() || w[at] != "for") throw std::runtime_error("expected 'for SECONDS'");
        // Set before the options are read, so a "dur" option on the same line replaces it.
        v.duration = number(w[at + 1]);
        expectEnd(w, options(w, at + 2, v));
    }

    Voice::Wave wave(const std::string& name) const {
        Voice::Wave out = Voice::Wave::Sine;
        if (!Voice::waveFromName(name, out)) throw std::runtime_error("unknown wave " + name);
        return out;
    }

    /// The notes of a chord symbol (C, Am, G7, Fmaj7, Dm7, Gsus4, Csus2, Cadd9, Bdim) with its root in `octave`.
    static std::vector<double> chordNotes(const std::string& symbol, int octave) {
        // The root is one letter, or two with # or b, and the rest is the quality: "F#m7" splits
        // into "F#" and "m7", and a plain "C" leaves an empty quality, the major triad.
        std::size_t split = 1;
        if (symbol.size() > 1 && (symbol[1] == '#' || symbol[1] == 'b')) split = 2;
        const double root = SoundRecipe::pitch(symbol.substr(0, split) + std::to_string(octave));
        static const std::map<std::string, std::vector<int>> qualities = {
            {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
            {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}},   {"sus4", {0, 5, 7}},
            {"sus2", {0, 2, 7}},     {"add9", {0, 4, 7, 14}}, {"dim", {0, 3, 6}}};
        const auto found = qualities.find(symbol.substr(split));
        if (found == qualities.end()) throw std::runtime_error("unknown chord " + symbol);
        std::vector<double> out;
        // Each semitone multiplies the frequency by the twelfth root of 2. "Am" in octave 4 gives
        // 440, about 523.25 and about 659.26 Hz. The root comes first, which the bass and arpeggio
        // code rely on.
        for (const int semis : found->second) out.push_back(root * std::pow(2.0, semis / 12.0));
        return out;
    }

    const std::string& chordOf(int bar) const {
        const auto found = chords_.find(bar);
        if (found == chords_.end()) throw std::runtime_error("no chord for bar " + std::to_string(bar));
        return found->second;
    }

    // Finds only instruments defined on earlier lines. Callers copy the result before changing it,
    // so the stored instrument keeps its settings.
    const Voice& instrument(const std::string& name) const {
        const auto found = instruments_.find(name);
        if (found == instruments_.end()) throw std::runtime_error("unknown instrument " + name);
        return found->second;
    }

    void add(Voice v) { recipe_.voices_.push_back(v); }

    // Handles one line by its first word, so `w` must not be empty.
    void readLine(const Words& w) {
        const std::string& what = w[0];
        // The count includes the keyword: need(2) asks for one value after it.
        auto need = [&](std::size_t n) {
            if (w.size() < n) throw std::runtime_error(what + " needs more values");
        };
        if (what == "length") {
            need(2);
            recipe_.length_ = number(w[1]);
        } else if (what == "peak") {
            need(2);
            recipe_.peak_ = number(w[1]);
        } else if (what == "stereo") {
            recipe_.stereo_ = true;
        } else if (what == "echo") {
            need(4);
            recipe_.echoDelay_ = number(w[1]);
            recipe_.echoFeedback_ = number(w[2]);
            recipe_.echoTaps_ = static_cast<int>(number(w[3]));
        } else if (what == "tone") {
            need(3);
            Voice v;
            v.wave = wave(w[1]);
            v.frequency = SoundRecipe::pitch(w[2]);
            timed(w, 3, v);
            add(v);
        } else if (what == "noise") {
            need(2);
            Voice v;
            v.wave = wave(w[1]);
            timed(w, 2, v);
            add(v);
        } else if (what == "chord" || what == "arp") {
            need(3);
            std::size_t at = 2;
            // Pitches run up to the word "at". With none before it the list stays empty and the
            // line adds no voice.
            std::vector<double> notes;
            while (at < w.size() && w[at] != "at") notes.push_back(SoundRecipe::pitch(w[at++]));
            Voice v;
            v.wave = wave(w[1]);
            double step = 0;
            timed(w, at, v, what == "arp" ? &step : nullptr);
            for (std::size_t k = 0; k < notes.size(); ++k) {
                Voice note = v;
                note.frequency = notes[k];
                // A glide target is given for the first note, and the others move by the same
                // ratio. With notes of 200 and 300 Hz and a glide to 400, the second ends at 600.
                if (note.frequencyEnd > 0) note.frequencyEnd = v.frequencyEnd * notes[k] / notes[0];
                // For a chord `step` stays 0 and all notes start together; an arp starts each note
                // one step after the last.
                note.start = v.start + step * static_cast<double>(k);
                // Dividing by the square root of the note count keeps big chords from growing much
                // louder than small ones: four notes each get half the gain.
                if (what == "chord") note.gain = v.gain / std::sqrt(static_cast<double>(notes.size()));
                add(note);
            }
        } else if (what == "tempo") {
            need(2);
            tempo_ = number(w[1]);
            // A tempo line makes the recipe a stereo loop, which also turns on the length check in
            // readAll().
            recipe_.loop_ = true;
            recipe_.stereo_ = true;
        } else if (what == "beats") {
            need(2);
            beats_ = number(w[1]);
        } else if (what == "bars") {
            need(2);
            bars_ = static_cast<int>(number(w[1]));
        } else if (what == "instrument") {
            need(3);
            Voice v;
            v.wave = wave(w[2]);
            expectEnd(w, options(w, 3, v));
            // A second definition under the same name replaces the first for later lines only,
            // since voices already added are copies.
            instruments_[w[1]] = v;
        } else if (what == "chords") {
            need(3);
            // The chords fill consecutive bars: "chords 5 C G" sets bar 5 to C and bar 6 to G. A
            // later line may overwrite a bar.
            int bar = static_cast<int>(number(w[1]));
            for (std::size_t i = 2; i < w.size(); ++i) chords_[bar++] = w[i];
        } else if (what == "notes") {
            need(4);
            const Voice& base = instrument(w[1]);
            // Counts beats from the start of the piece, with bars numbered from 1. Bar 3 with 4
            // beats starts at beat 8, which is 4 s at tempo 120.
            double beat = (number(w[2]) - 1) * beats_;
            const double beatSeconds = 60.0 / tempo_;
            for (std::size_t i = 3; i < w.size(); ++i) {
                const auto colon = w[i].find(':');
                if (colon == std::string::npos) throw std::runtime_error("expected PITCH:BEATS, got " + w[i]);
                const double length = number(w[i].substr(colon + 1));
                const std::string name = w[i].substr(0, colon);
                // "r" is a rest: it adds no voice, but its beats still count below.
                if (name != "r") {
                    Voice v = base;
                    v.frequency = SoundRecipe::pitch(name);
                    v.start = beat * beatSeconds;
                    // The note is held for 95% of its time to leave a small gap, and the release
                    // is added on top. One beat at tempo 120 gives 0.475 s plus the release.
                    v.duration = length * beatSeconds * 0.95 + v.release;
                    add(v);
                }
                beat += length;
            }
        } else if (what == "pad" || what == "bass" || what == "arpeggio" || what == "drum") {
            need(3);
            const Voice& base = instrument(w[1]);
            const auto [first, last] = barRange(w[2]);
            const std::string pattern = w.size() > 3 ? w[3] : "";
            // A pad sounds through the whole bar and needs no pattern; the other three need one
            // character per step.
            if (what != "pad" && pattern.size() != 16) throw std::runtime_error("a pattern has 16 steps");
            const int octave = w.size() > 4 ? static_cast<int>(number(w[4])) : (what == "bass" ? 2 : 5);
            for (int bar = first; bar <= last; ++bar) {
                const double barStart = (bar - 1) * barSeconds();
                if (what == "pad") {
                    for (const double f : chordNotes(chordOf(bar), 4)) {
                        Voice v = base;
                        v.frequency = f;
                        v.start = barStart;
                        // The release is added after the full bar, so a pad fades out while the
                        // next bar's chord begins.
                        v.duration = barSeconds() + v.release;
                        add(v);
                    }
                    continue;
                }
                for (int s = 0; s < 16; ++s) {
                    const char c = pattern[static_cast<std::size_t>(s)];
                    // A dot is a step without a new hit.
                    if (c == '.') continue;
                    Voice v = base;
                    v.start = barStart + s * stepSeconds();
                    if (what == "drum") {
                        // 'X' is an accent at 1.35 times the gain, and any other character is a
                        // plain hit. Drums keep the pitch and duration of their instrument.
                        if (c == 'X') v.gain *= 1.35;
                    } else if (what == "bass") {
                        // Looks for the next hit, or the end of the bar, so dots hold the bass
                        // note. A hit at step 0 followed by one at step 4 lasts 4 * 0.125 * 0.9 =
                        // 0.45 s at the default tempo, plus the release.
                        int next = s + 1;
                        while (next < 16 && pattern[static_cast<std::size_t>(next)] == '.') ++next;
                        v.frequency = chordNotes(chordOf(bar), octave)[0];
                        v.duration = (next - s) * stepSeconds() * 0.9 + v.release;
                    } else {
                        const auto notes = chordNotes(chordOf(bar), octave);
                        // The digit picks a chord note, 0 being the root. 4, or an index past the
                        // chord's last note, plays the root an octave up: 3 does so on C, but on
                        // G7 it is the seventh.
                        const int index = c - '0';
                        if (index < 0 || index > 4) throw std::runtime_error("arpeggio steps are 0-4 or .");
                        v.frequency = index == 4 || index >= static_cast<int>(notes.size())
                                          ? notes[0] * 2
                                          : notes[static_cast<std::size_t>(index)];
                        // Longer than one step on purpose of overlap: at 0.125 s a step the note
                        // lasts 0.2 s plus the release and rings into the next one.
                        v.duration = stepSeconds() * 1.6 + v.release;
                    }
                    add(v);
                }
            }
        } else {
            throw std::runtime_error("unknown line '" + what + "'");
        }
    }

    std::string path_;
    SoundRecipe& recipe_;
    double tempo_ = 120;
    double beats_ = 4;
    // 0 until a "bars" line sets it; a loop without that line fails the length check.
    int bars_ = 0;
    std::map<std::string, Voice> instruments_;
    std::map<int, std::string> chords_;
};

// The reader lives only for this call. If it throws, no partly filled recipe reaches the caller.
SoundRecipe SoundRecipe::read(const std::string& path) {
    SoundRecipe recipe;
    RecipeReader(path, recipe).readAll();
    return recipe;
}

StereoBuffer SoundRecipe::render() const {
    StereoBuffer buffer(static_cast<std::size_t>(std::llround(length_ * StereoBuffer::kSampleRate)), loop_);
    // Each voice gets its own seed from its place in the list, so the same recipe passes the same
    // seeds every time. The product wraps at 32 bits, which is well defined for unsigned values.
    // Inserting a voice shifts the seeds of those after it.
    std::uint32_t seed = 1;
    for (const auto& v : voices_) buffer.render(v, seed++ * 2654435761U);
    if (echoTaps_ > 0) buffer.echo(echoDelay_, echoFeedback_, echoTaps_);
    // Comes after the echo, so the peak is set for the full mix with its repeats.
    buffer.normalize(static_cast<float>(peak_));
    // A one-shot sound is faded at the end so it does not stop with a click. A loop is left alone,
    // because a fade would be heard as a dip at each repeat.
    if (!loop_) buffer.fadeOut(0.01);
    return buffer;
}

}  // namespace tools
