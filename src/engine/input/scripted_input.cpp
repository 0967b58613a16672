/*
 * Turns a text script of timed input into changes of an InputState. Reading cuts the script into
 * lines and words, checks each line and stores it as an event, and the events are then sorted by
 * time. Each poll first undoes the one-poll presses left by the poll before, then applies the
 * events that have come due, going forward through the list with next_. The state carries what is
 * held from poll to poll, so a run needs the same state each time and times that do not go back; a
 * run from the start needs a new object from replayFrom.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/whole_file.h"
#include "engine/input/controls.h"
#include "platform/input.h"

namespace lurk {

namespace {

// The carriage return is among the blanks, so a script with Windows line ends gives the same
// words. The line feed is not, because read has already cut the text at it.
constexpr std::string_view kBlanks = " \t\r\v\f";

// The words are views into the line, not copies, so they last only as long as the script's text. A
// blank line gives an empty list.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t begin = line.find_first_not_of(kBlanks);
    while (begin != std::string_view::npos) {
        size_t end = line.find_first_of(kBlanks, begin);
        // No blank after the word: it is the last one and runs to the end of the line.
        if (end == std::string_view::npos) {
            end = line.size();
        }
        words.push_back(line.substr(begin, end - begin));
        begin = line.find_first_not_of(kBlanks, end);
    }
    return words;
}

// A finite number spelling the whole word; from_chars, unlike strtod, ignores the locale.
template <class Number>
std::optional<Number> parseNumber(std::string_view word) {
    // from_chars accepts no leading plus, so one is dropped: "+0.5" reads as 0.5. In "+-1" the
    // plus stays, and the word is refused; otherwise it would pass as -1.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-') {
        word.remove_prefix(1);
    }
    Number value{};
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // The test of `stop` refuses a word with something after the number, such as "1.5s", or "1.5"
    // read as an int. from_chars also reads "inf" and "nan" without an error, so they need the
    // last test.
    if (error != std::errc{} || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<vec2> parsePoint(std::string_view x, std::string_view y) {
    const std::optional<float> px = parseNumber<float>(x);
    const std::optional<float> py = parseNumber<float>(y);
    if (!px || !py) {
        return std::nullopt;
    }
    return vec2{*px, *py};
}

// The exception type matters: fromFile catches invalid_argument to put the path in front of the
// message.
[[noreturn]] void failLine(size_t line, const std::string& what) {
    throw std::invalid_argument("line " + std::to_string(line) + ": " + what);
}

std::string quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

// "Crouch, Drop, Fire": the names of one table of the controls.
std::string namesOf(const std::map<std::string, std::vector<DeviceInput>>& table) {
    std::string names;
    for (const auto& entry : table) names += (names.empty() ? "" : ", ") + entry.first;
    return names;
}

}  // namespace

// Takes button and axis names as they come, where fromFile accepts just those in
// defaultControls(). The key: and pad: names are checked either way.
std::unique_ptr<ScriptedInput> ScriptedInput::parse(const std::string& script) { return read(script, false); }

std::unique_ptr<ScriptedInput> ScriptedInput::read(const std::string& script, bool controlsNamesOnly) {
    const ControlMap& controls = defaultControls();
    auto input = std::make_unique<ScriptedInput>();
    std::string_view rest = script;
    size_t lineNumber = 0;
    while (!rest.empty()) {
        // Counted before blank lines and comments are skipped, so the number in a message is the
        // one an editor shows.
        ++lineNumber;
        const size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        // A last line without a newline is still read; `rest` then becomes empty and ends the
        // loop.
        rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);

        const std::vector<std::string_view> words = splitWords(line);
        // splitWords gives no empty words, so words[0][0] exists. A '#' makes a comment only at
        // the start of a line: in "1 press Fire # now" it is one word too many, and the line is
        // refused.
        if (words.empty() || words[0][0] == '#') {
            continue;
        }
        // Throws and so does not return: the code after a failed check can rely on what was
        // checked, such as the number of words or a value being there.
        const auto fail = [lineNumber](const std::string& what) { failLine(lineNumber, what); };

        Event event;
        const std::optional<double> time = parseNumber<double>(words[0]);
        if (!time || *time < 0.0) {
            fail("expected a time in seconds (a number >= 0) first, got " + quoted(words[0]));
        }
        event.time = *time;
        if (words.size() < 2) {
            fail("expected a verb after the time: hold, release, press, axis, pointer or finger");
        }
        const std::string_view verb = words[1];

        if (verb == "hold" || verb == "release" || verb == "press") {
            event.verb = verb == "hold"      ? Event::Verb::Hold
                         : verb == "release" ? Event::Verb::Release
                                             : Event::Verb::Press;
            if (words.size() < 3) {
                fail("expected a button name, key:<key> or pad:<button> after " + quoted(verb));
            }
            if (words.size() > 3) {
                fail("expected one name after " + quoted(verb) +
                     " (button names have no spaces), got more after " + quoted(words[2]));
            }
            const std::string_view name = words[2];
            if (name.starts_with("key:")) {
                // substr(4) is what follows the four characters of "key:"; the pad: branch cuts
                // its prefix the same way.
                event.key = keyFromName(std::string(name.substr(4)));
                if (event.key == Key::None) {
                    fail("unknown key " + quoted(name.substr(4)) +
                         " (expected a key such as key:Escape, key:A, key:Digit1, key:F5)");
                }
            } else if (name.starts_with("pad:")) {
                PadButton button;
                if (!padButtonFromName(std::string(name.substr(4)), button)) {
                    fail("unknown pad button " + quoted(name.substr(4)) +
                         " (expected a pad button such as pad:A, pad:B, pad:Start, pad:DpadUp)");
                }
                // An event carries a key, a pad button or a name. poll tests them in that order,
                // so the two left unset must stay at Key::None and empty.
                event.padButton = button;
            } else {
                if (controlsNamesOnly && !controls.buttons.contains(std::string(name))) {
                    fail("unknown button " + quoted(name) + " (the controls' buttons are " +
                         namesOf(controls.buttons) + "; keys are key:<key>, pad buttons pad:<button>)");
                }
                event.button = name;
            }
        } else if (verb == "axis") {
            event.verb = Event::Verb::Axis;
            if (words.size() < 4) {
                fail("expected '<seconds> axis <name> <value>'");
            }
            // The value is taken from the end because the name before it may be several words. "2
            // axis Mouse X 0.5" has five words: 0.5 is the value, and "Mouse" and "X" make the
            // name.
            const std::optional<float> value = parseNumber<float>(words.back());
            if (!value) {
                fail("expected a number as the axis value (last on the line), got " +
                     quoted(words.back()));
            }
            event.value = *value;
            // The name is every word between the verb and the value: "Mouse X" is one axis.
            // Joined by single spaces, so a stray tab or double space names the same axis.
            event.button = words[2];
            // Stops one word short of the end, where the value is. With the five words of "2 axis
            // Mouse X 0.5" it runs once and appends "X".
            for (size_t word = 3; word + 1 < words.size(); ++word) {
                event.button.append(" ").append(words[word]);
            }
            if (controlsNamesOnly && !controls.axes.contains(event.button)) {
                fail("unknown axis " + quoted(std::string_view(event.button)) + " (the controls' axes are " + namesOf(controls.axes) + ")");
            }
        } else if (verb == "pointer") {
            const std::string_view action = words.size() > 2 ? words[2] : std::string_view{};
            if (action == "down" || action == "move") {
                event.verb = action == "down" ? Event::Verb::PointerDown : Event::Verb::PointerMove;
                // The five words are the time, "pointer", the action, x and y. The count is
                // checked before words[3] and words[4] are touched.
                if (words.size() != 5) {
                    fail("expected 'pointer " + std::string(action) + " <x> <y>'");
                }
                const std::optional<vec2> point = parsePoint(words[3], words[4]);
                if (!point) {
                    fail("expected two numbers (pixels) after 'pointer " + std::string(action) +
                         "', got " + quoted(words[3]) + " " + quoted(words[4]));
                }
                event.point = *point;
            } else if (action == "up") {
                event.verb = Event::Verb::PointerUp;
                if (words.size() != 3) {
                    fail("expected nothing after 'pointer up'");
                }
            } else {
                fail("expected down, move or up after 'pointer'");
            }
        } else if (verb == "finger") {
            // Read as an int, so "1.5" and a number too large for an int are refused along with
            // words that are no number.
            const std::optional<int> id = words.size() > 2 ? parseNumber<int>(words[2]) : std::nullopt;
            if (!id || *id < 0) {
                fail("expected a finger id (a whole number >= 0) after 'finger', got " +
                     quoted(words.size() > 2 ? words[2] : std::string_view{}));
            }
            event.finger = *id;
            const std::string_view action = words.size() > 3 ? words[3] : std::string_view{};
            if (action == "down" || action == "move") {
                event.verb = action == "down" ? Event::Verb::FingerDown : Event::Verb::FingerMove;
                if (words.size() != 6) {
                    fail("expected 'finger <id> " + std::string(action) + " <x> <y>'");
                }
                const std::optional<vec2> point = parsePoint(words[4], words[5]);
                if (!point) {
                    fail("expected two numbers (pixels) after 'finger <id> " + std::string(action) +
                         "', got " + quoted(words[4]) + " " + quoted(words[5]));
                }
                event.point = *point;
            } else if (action == "up") {
                event.verb = Event::Verb::FingerUp;
                if (words.size() != 4) {
                    fail("expected nothing after 'finger <id> up'");
                }
            } else {
                fail("expected down, move or up after 'finger <id>'");
            }
        } else {
            fail("unknown verb " + quoted(verb) + " (expected hold, release, press, axis, pointer or finger)");
        }
        input->events_.push_back(std::move(event));
    }
    // Stable: changes written for the same moment apply in the order written.
    std::stable_sort(input->events_.begin(), input->events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return input;
}

// Throws runtime_error when the file cannot be read and invalid_argument when a line in it is
// wrong, so a caller can tell the two apart.
std::unique_ptr<ScriptedInput> ScriptedInput::fromFile(const std::string& path) {
    std::string text, problem;
    if (readWholeFile(path, text, problem) != FileRead::Read) {
        const std::string why = problem.empty() ? "" : ": it " + problem;
        throw std::runtime_error("cannot read input script '" + path + "'" + why);
    }
    try {
        return read(text, true);
    } catch (const std::invalid_argument& error) {
        throw std::invalid_argument(path + ": " + error.what());
    }
}

// Copies the events, already sorted, into a new object but not how far this one has got. Script
// times count from `realTime`: with 100 given, an event written at 2 comes due at 102.
std::unique_ptr<ScriptedInput> ScriptedInput::replayFrom(double realTime) const {
    auto replay = std::make_unique<ScriptedInput>();
    replay->events_ = events_;
    replay->origin_ = realTime;
    return replay;
}

// Writes only the changes to `state`, so whatever is held stays there until an event or the
// clean-up at the top takes it out.
void ScriptedInput::poll(double realTime, InputState& state) {
    // A press lasts one poll. Releasing first lets an event below hold it again.
    for (const std::string& button : releaseButtons_) {
        state.buttons.erase(button);
    }
    for (Key key : releaseKeys_) {
        state.keys.erase(key);
    }
    for (PadButton button : releasePadButtons_) {
        state.padButtons.erase(button);
    }
    if (releasePointer_) {
        state.pointerDown = false;
    }
    for (int finger : releaseFingers_) {
        state.touches.erase(finger);
    }
    // Emptied before the events run, because those fill the same sets with what the next poll has
    // to release.
    releaseButtons_.clear();
    releaseKeys_.clear();
    releasePadButtons_.clear();
    releasePointer_ = false;
    releaseFingers_.clear();
    // Local to this poll: a finger's up is put off only when its down came in the same poll. An up
    // that comes in a later poll acts at once.
    std::set<int> fingersWentDown;

    // `pressed` gathers what is pressed in this poll; a release of it waits for the next poll
    // so the press still shows for one frame.
    const auto change = [](Event::Verb verb, const auto& id, auto& held, auto& pressed) {
        switch (verb) {
            case Event::Verb::Hold:
                held.insert(id);
                // A hold after a press in the same poll turns it into a lasting hold by calling
                // off the release.
                pressed.erase(id);
                break;
            case Event::Verb::Press:
                held.insert(id);
                pressed.insert(id);
                break;
            case Event::Verb::Release:
                // Something pressed in this poll is already due for release in the next one, so
                // nothing needs doing here.
                if (!pressed.contains(id)) {
                    held.erase(id);
                }
                break;
            default:
                break;
        }
    };

    // A frame time summed up frame by frame drifts from the decimal times a script is written
    // in, by more as the run goes on; the slack keeps that drift from delaying an event a frame.
    const double due = realTime - origin_ + 1e-9 * std::max(1.0, std::abs(realTime));
    bool pointerWentDown = false;
    // One poll applies all events that have come due, so a long frame skips none. Stopping at the
    // first later one is right only because the list is sorted. The slack in `due` stays tiny: at
    // a realTime of 600 it is 6e-7 s.
    for (; next_ < events_.size() && events_[next_].time <= due; ++next_) {
        const Event& event = events_[next_];
        switch (event.verb) {
            case Event::Verb::Hold:
            case Event::Verb::Release:
            case Event::Verb::Press:
                // A key or pad pressed is the player off the touch screen.
                if ((event.key != Key::None || event.padButton) && event.verb != Event::Verb::Release) {
                    state.touchMode = false;
                }
                if (event.key != Key::None) {
                    change(event.verb, event.key, state.keys, releaseKeys_);
                } else if (event.padButton) {
                    change(event.verb, *event.padButton, state.padButtons, releasePadButtons_);
                } else {
                    // A named button says nothing about the device, so touchMode is left as it
                    // was.
                    change(event.verb, event.button, state.buttons, releaseButtons_);
                }
                break;
            case Event::Verb::Axis:
                // Not undone by the next poll: the axis keeps this value until another axis event
                // sets it, so a script writes 0 to let go.
                state.axes[event.button] = event.value;
                break;
            case Event::Verb::PointerDown:
                state.touchMode = false;
                state.pointerDown = true;
                state.pointer = event.point;
                pointerWentDown = true;
                // For down, up and down again in one poll: the last down calls off the release
                // that the up had put off, and the pointer stays down.
                releasePointer_ = false;
                break;
            case Event::Verb::PointerMove:
                state.touchMode = false;
                state.pointer = event.point;
                break;
            case Event::Verb::PointerUp:
                // Like a press and release in one poll: the tap shows for one frame.
                if (pointerWentDown) {
                    releasePointer_ = true;
                } else {
                    state.pointerDown = false;
                }
                break;
            case Event::Verb::FingerDown:
                state.touchMode = true;
                state.touches[event.finger] = event.point;
                fingersWentDown.insert(event.finger);
                // As for the pointer, a finger that comes down again in the same poll cancels its
                // waiting release.
                releaseFingers_.erase(event.finger);
                break;
            case Event::Verb::FingerMove:
                // A move of a finger that is not down is dropped; writing through touches[] would
                // create a touch that no down event began.
                if (auto finger = state.touches.find(event.finger); finger != state.touches.end()) {
                    finger->second = event.point;
                }
                break;
            case Event::Verb::FingerUp:
                if (fingersWentDown.contains(event.finger)) {
                    releaseFingers_.insert(event.finger);
                } else {
                    state.touches.erase(event.finger);
                }
                break;
        }
    }
}

}  // namespace lurk
