#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.hpp"
#include "platform/store/preference_store.hpp"

namespace eng {

// Every stored value as one line of text to carry to another device: "RUVU1." and the entries
// in base64url, then "." and a checksum of them. Spaces and line breaks inside are ignored on
// reading, so a code wrapped by a mail or a chat still reads.
std::string progressCode(const PreferenceStore& store);
// The entries of a code, or nothing with `why` set: another version, a cut or changed code.
std::optional<std::vector<StoredEntry>> readProgressCode(std::string_view text, std::string& why);

// Where an exported code goes and an imported one comes from: the front end's own (a file
// beside the store on the desktop; on the web a download, the clipboard, the page's file picker
// or a pasted code).
class ProgressPort {
public:
    virtual ~ProgressPort() = default;

    struct Result {
        bool ok = false;
        std::string detail;  // the file it went to, or why it failed (not for translation)
        bool copied = false; // the code is on the clipboard as well
    };
    enum class Source { File, Pasted };
    using Received = std::function<void(std::optional<std::string> text, std::string error)>;

    virtual Result exportCode(const std::string& code) = 0;
    // Asks for a code (`ask`: the words for the player, in the game's language, where the
    // front end asks in words); `done` comes later on the main loop (or at once), with nothing
    // and an empty error when the player gave up.
    virtual void requestCode(Source source, const std::string& ask, Received done) = 0;
    // Whether the place the progress lives is kept for good: nothing when the front end cannot
    // say (the browser has not answered, or there is no such question).
    virtual std::optional<bool> storageKept() const { return std::nullopt; }
    // Where progress is kept, for the player: a folder, or nothing.
    virtual std::string where() const { return {}; }
    // Whether the pasted code has a way in on this front end.
    virtual bool canPaste() const { return false; }
};

// A code in a file "ruvuruzav-progress.txt" of a folder (the store's on the desktop), written
// whole or not at all.
class ProgressFile : public ProgressPort {
public:
    static constexpr const char* kFileName = "ruvuruzav-progress.txt";
    explicit ProgressFile(std::filesystem::path folder)
        : folder_(std::move(folder)) {}

    Result exportCode(const std::string& code) override;
    void requestCode(Source source, const std::string& ask, Received done) override;
    std::string where() const override;
    std::filesystem::path file() const { return folder_ / kFileName; }

private:
    std::filesystem::path folder_;
};

// The world's port; a file in the working folder until a front end sets its own.
class ProgressExchange : public System {
public:
    ProgressPort& port();
    void setPort(std::unique_ptr<ProgressPort> port) { port_ = std::move(port); }

private:
    std::unique_ptr<ProgressPort> port_;
};

} // namespace eng
