/*
 * Turns the command line into an Options value, driven by one table of flags that also produces
 * the help text. parseOptions looks each word up in the table, gathers the value the entry asks
 * for and lets the entry's apply function check and store it. An apply function reports a bad
 * value by returning a message, and an empty string means success. Parsing ends at the first
 * message; rules between options are checked once all words are read.
 */
#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <functional>

namespace app {
namespace {

// Accepts plain decimal digits only, and the whole text must be a number: "12x" stops at the x and
// is refused, as is a value too large for 64 bits. On false, out may already have changed, since
// "12x" leaves 12 in it.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// One row of the option table. The form of valueName decides how parseOptions gathers the value,
// so it is more than help text.
struct Flag {
    const char* name;
    const char* valueName; // nullptr for a switch; in brackets when it may be left out
    const char* help;
    std::function<std::string(Options&, const std::string&)> apply; // returns an error
};

// An option naming a file, kept in `field`; an empty name is refused.
Flag fileFlag(const char* name, const char* help, std::optional<std::string> Options::*field) {
    // The name and the member pointer are captured by value because the function is called long
    // after this one has returned. The name must therefore be a literal or live as long as the
    // table.
    return {name, "FILE", help, [name, field](Options& o, const std::string& v) {
                if (v.empty())
                    return std::string(name) + " needs a file name";
                o.*field = v;
                return std::string();
            }};
}

const std::vector<Flag>& flags() {
    // Built on the first call and kept for the life of the process, so pointers to its rows stay
    // valid. The rows' order is the order of the help text.
    static const std::vector<Flag> table = {
        {"--headless", nullptr, "run with a fixed frame step and no window or audio device",
         [](Options& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--scene", "NAME", "start in scene NAME instead of the start-up scene",
         [](Options& o, const std::string& v) {
             // The literal is wrapped in std::string because both returns of a lambda without a
             // declared return type must have the same type.
             if (v.empty())
                 return std::string("--scene needs a scene name");
             o.scene = v;
             return std::string();
         }},
        {"--frames", "N", "stop after N frames",
         [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             // Zero is refused because play uses 0 to mean that no frame limit was given.
             if (!parseUnsigned(v, n) || n == 0)
                 return "--frames needs a positive whole number, not '" + v + "'";
             o.frames = n;
             return std::string();
         }},
        {"--store", "FILE", "keep the preferences in FILE",
         [](Options& o, const std::string& v) {
             if (v.empty())
                 return std::string("--store needs a file name");
             o.store = v;
             return std::string();
         }},
        {"--seed", "N",
         "seed the random generator with N (default: 1 headless or on a fixed step, else the "
         "clock)",
         [](Options& o, const std::string& v) {
             // Parsed straight into the options, which is harmless on failure since the message
             // ends the parse.
             if (!parseUnsigned(v, o.seed))
                 return "--seed needs a whole number, not '" + v + "'";
             // Tells an explicit --seed 1 from the default of 1; without it a window's game would
             // take its seed from the clock.
             o.seedGiven = true;
             return std::string();
         }},
        {"--autoplay", nullptr, "let the bot play: it dismisses the level's ready panel",
         [](Options& o, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"--campaign", nullptr,
         "with --autoplay: play the campaign through the menu from the start-up scene",
         [](Options& o, const std::string&) {
             o.campaign = true;
             return std::string();
         }},
        {"--difficulty", "N", "store difficulty N (0 Normal, 1 Hard, 2 Insane) before starting",
         [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             // The range is checked on the 64-bit number before the cast to int, so a huge value
             // is refused instead of wrapping into 0 to 2.
             if (!parseUnsigned(v, n) || n > 2)
                 return "--difficulty needs 0, 1 or 2, not '" + v + "'";
             o.difficulty = static_cast<int>(n);
             return std::string();
         }},
        {"--ship", "N", "store ship N (0 to 4) with its run values at its stored upgrade levels",
         [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             if (!parseUnsigned(v, n) || n > 4)
                 return "--ship needs 0, 1, 2, 3 or 4, not '" + v + "'";
             o.ship = static_cast<int>(n);
             return std::string();
         }},
        {"--admin", nullptr,
         "show the admin controls: Ruvuruzav buttons in the menu, a ship list in levels",
         [](Options& o, const std::string&) {
             o.admin = true;
             return std::string();
         }},
        {"--fps", "N", "headless: N frames per second, a frame step of 1/N s (default 60)",
         [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             // Zero has to be refused here: the frame step is computed as 1.0 / fps.
             if (!parseUnsigned(v, n) || n == 0 || n > kMaxFps)
                 return "--fps needs a whole number from 1 to " + std::to_string(kMaxFps) +
                        ", not '" + v + "'";
             o.fps = static_cast<int>(n);
             return std::string();
         }},
        {"--fixed-step", nullptr,
         "a window steps the game 1/N s (--fps) a frame, as fast as it draws, silent",
         [](Options& o, const std::string&) {
             o.fixedStep = true;
             return std::string();
         }},
        {"--screenshot", "FILE", "when the windowed run ends, save its last frame as a PNG",
         [](Options& o, const std::string& v) {
             if (v.empty())
                 return std::string("--screenshot needs a file name");
             o.screenshot = v;
             return std::string();
         }},
        fileFlag("--frame-brightness",
                 "in a window, write each frame's mean brightness (0 to 1), the picture's then "
                 "its 3 x 4 tiles', to FILE, a line a frame",
                 &Options::frameBrightness),
        fileFlag("--record", "when the run ends, write its replay (its start and input) to FILE",
                 &Options::record),
        fileFlag("--replay",
                 "play the replay FILE back (its seed, store and input), headless or in the window",
                 &Options::replay),
        {"--print-store", nullptr,
         "print every stored key with its type and value as JSON, then exit",
         [](Options& o, const std::string&) {
             o.printStore = true;
             return std::string();
         }},
        {"--list-scenes", nullptr, "print the scene names in build order as JSON, then exit",
         [](Options& o, const std::string&) {
             o.listScenes = true;
             return std::string();
         }},
        {"--data", "DIR", "read the data files from DIR instead of the built-in copy",
         [](Options& o, const std::string& v) {
             if (v.empty())
                 return std::string("--data needs a folder");
             o.dataDir = v;
             return std::string();
         }},
        {"--check-data", "[DIR]",
         "check every data file (of DIR, or of --data), print each fault, exit 1 if any",
         [](Options& o, const std::string& v) {
             // Without a folder checkDir stays unset, which leaves the folder from --data, or the
             // built-in copy, in use.
             o.checkData = true;
             if (!v.empty())
                 o.checkDir = v;
             return std::string();
         }},
        {"--compile-waves", "DIR",
         "compile every level's wave timeline into DIR/<level>.json, exit 1 if any is refused",
         [](Options& o, const std::string& v) {
             if (v.empty())
                 return std::string("--compile-waves needs a folder");
             o.compileWaves = v;
             return std::string();
         }},
        {"--balance", "[OUT_DIR]",
         "play every level, difficulty and ship; write OUT_DIR (docs)/balance.md and .svg",
         [](Options& o, const std::string& v) {
             // The default folder is filled in here because main recognises the command by this
             // optional holding a value.
             o.balance = v.empty() ? std::string("docs") : v;
             return std::string();
         }},
        {"--seeds", "N", "with --balance: fly every run with N seeds from --seed's (default 3)",
         [](Options& o, const std::string& v) {
             std::uint64_t n = 0;
             if (!parseUnsigned(v, n) || n == 0 || n > 100)
                 return "--seeds needs a whole number from 1 to 100, not '" + v + "'";
             o.seeds = static_cast<int>(n);
             return std::string();
         }},
        {"--time-source", "URL",
         "ask URL (http or https, its path ending in set_date.php) for the day instead of the "
         "build's address",
         [](Options& o, const std::string& v) {
             // Only the start and the end are compared, and case matters: a scheme in capitals or
             // a query after the file name is refused.
             if (!(v.starts_with("http://") || v.starts_with("https://")) ||
                 !v.ends_with("set_date.php"))
                 return "--time-source needs an http(s) address ending in set_date.php, not '" + v +
                        "'";
             o.timeSource = v;
             return std::string();
         }},
        {"--help", nullptr, "show this help",
         [](Options& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
    };
    return table;
}

} // namespace

// Reads the words from left to right, so an option given twice keeps its last value. When error is
// set, the options hold only what was applied before it. No words at all give the defaults.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const Flag* flag = nullptr;
        // The whole word must match, so "--fps=30" and shortened names are unknown options. The
        // names in the table are unique, so running on after a match changes nothing.
        for (const Flag& f : flags())
            if (arg == f.name)
                flag = &f;
        if (flag == nullptr) {
            r.error = "unknown option '" + arg + "'";
            return r;
        }
        std::string value;
        // Three cases follow from valueName: null is a switch, a leading bracket as in "[DIR]" an
        // optional value, anything else a required one.
        const bool optionalValue = flag->valueName != nullptr && flag->valueName[0] == '[';
        // In "--balance --seeds 5" the next word starts with dashes, so the value stays empty, the
        // folder becomes docs and --seeds is read as an option of its own.
        if (optionalValue) {
            // The value, when the next word is not another option.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                value = args[++i];
        } else if (flag->valueName != nullptr) {
            // A required value is the next word whatever it looks like, so "--frames -5" reaches
            // the option's own check and gets its message.
            if (i + 1 >= args.size()) {
                r.error = std::string(flag->name) + " needs a value (" + flag->valueName + ")";
                return r;
            }
            // Advancing i consumes the value, so the loop does not read it again as an option.
            value = args[++i];
        }
        // A switch receives an empty value, which it ignores.
        r.error = flag->apply(r.options, value);
        if (!r.error.empty())
            return r;
    }
    // Checked after the loop so that the order of the options does not matter: --campaign may come
    // before --autoplay. Only the first broken rule is reported.
    if (r.options.campaign && !r.options.autoplay)
        r.error = "--campaign needs --autoplay";
    else if (r.options.campaign && r.options.scene)
        r.error = "--campaign starts at the start-up scene; it takes no --scene";
    else if (r.options.replay && (r.options.autoplay || r.options.scene || r.options.ship ||
                                  r.options.difficulty || r.options.record))
        r.error = "--replay plays what it recorded: it takes no --autoplay, --scene, --ship, "
                  "--difficulty or --record";
    return r;
}

// Builds the help from the same table the parser uses, so a new row shows up here by itself. Help
// starts at column 24: "  --fps N" is 9 characters and gets padded, while "  --frame-brightness
// FILE" is 25 and grows to 26.
std::string usage() {
    std::string out = "usage: ruvu [options]\n";
    for (const Flag& f : flags()) {
        std::string left = std::string("  ") + f.name;
        if (f.valueName != nullptr)
            left += std::string(" ") + f.valueName;
        // A long option keeps its whole name, a space before its help.
        left.resize(std::max<std::size_t>(24, left.size() + 1), ' ');
        out += left + f.help + "\n";
    }
    return out;
}

} // namespace app
