#pragma once
// The command lines of orcade and orcade-sim, read by CLI11. The library finds the flags and
// their values; each program checks the values itself, so that every message names its flag in
// the game's own words and stays as the tools that run the game expect it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace orc {

/// The whole text as a whole number; false for anything else (signs allowed, no trailing text).
bool parseWholeNumber(const std::string& text, long long& out);
/// The whole text as a number; false for anything else.
bool parseNumber(const std::string& text, double& out);
/// The whole text as a finite number a 32-bit float holds, rounded to the nearest float; false
/// for anything else: a number beyond the float's range (about ±3.4e38), infinity or NaN. A
/// number too small for a float is no fault: it rounds to the nearest one as any decimal does
/// (1e-40 to a subnormal, 1e-300 to zero with its sign).
bool parseFloat(const std::string& text, float& out);

/// "WIDTHxHEIGHT", up to five digits each; false for anything else.
bool parseSize(const std::string& text, int& width, int& height);

/// What a command line asks of a program before any run.
enum class CommandLineVerdict {
    Run,     ///< The options are read: run.
    Help,    ///< --help: print the usage on stdout, exit 0.
    Version, ///< --version: print the version on stdout, exit 0.
    Bad,     ///< The message says what is wrong: exit 2.
    Unknown, ///< A word that is no flag: the message, then the usage, on stderr; exit 2.
};

/// One program's flags and what a run gave them.
class CommandLine {
public:
    explicit CommandLine(const std::string& program);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    /// A flag followed by a value (`word` names it in --help); `help` says what it sets.
    void value(const std::string& flag, const std::string& word, const std::string& help);
    /// A flag alone.
    void flag(const std::string& flag, const std::string& help);
    /// A flag that may be followed by a value; given alone, its value reads as empty.
    void optionalValue(const std::string& flag, const std::string& word, const std::string& help);

    /// Reads `args` (without the program name). The one-line message when a word is no flag of
    /// this program ("unknown argument X"; `unknown` is then true) or a flag lacks its value.
    std::optional<std::string> parse(const std::vector<std::string>& args, bool& unknown);

    /// True when the flag was given.
    bool has(const std::string& flag) const;
    /// The value of the flag's last use; none when it was not given.
    std::optional<std::string> last(const std::string& flag) const;
    /// Every use of `flags`, in the order given: (flag, value).
    std::vector<std::pair<std::string, std::string>> inOrder(const std::set<std::string>& flags) const;
    /// One line per flag with its help, for --help.
    std::string flagHelp() const;

    /// The verdict on `args`: --help or --version whatever else the line holds; else the
    /// flags as the library reads them, then their values as `read` checks them (its message
    /// when one is wrong). `message` gets the line that says what is wrong.
    CommandLineVerdict judge(const std::vector<std::string>& args,
                             const std::function<std::optional<std::string>()>& read, std::string& message);

    // The flags both programs take alike. Each reads the flag's last value into `out` when it
    // was given and is right; the one-line message when it is wrong.
    std::optional<std::string> readSeed(uint32_t& out) const;         ///< --seed, 0..4294967295.
    std::optional<std::string> readFrames(int least, int& out) const; ///< --frames, `least` or more.
    std::optional<std::string> readFrameTime(double& out) const;      ///< --dt, 0 to 10 seconds.
    std::optional<std::string> readLanguage(std::string& out) const;  ///< --lang, en or ru.
    /// --data and --prefs, never empty: an empty name would read from the file system's root or
    /// quietly fall back to another store, neither of which was asked for.
    std::optional<std::string> readDataAndPrefs(std::string& dataDir, std::string& prefsFile) const;

private:
    std::unique_ptr<CLI::App> app_;                         ///< The library's parser.
    std::map<std::string, CLI::Option*> options_;           ///< Each flag's option, by flag.
    std::set<std::string> valueFlags_;                      ///< The flags that take a value.
    std::vector<std::pair<std::string, std::string>> help_; ///< (flag with its value word, help) in declaration order.
};

} // namespace orc
