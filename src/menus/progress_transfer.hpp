#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/store/progress_code.hpp"

namespace eng {
class Text;
} // namespace eng

// The options' progress panel: hands every stored value out as a code (the front end's file, a
// download, the clipboard) and takes one in, which replaces the whole store and builds the menu
// again. A code it cannot read changes nothing and says so in one message.
class ProgressTransfer : public eng::Component {
public:
    eng::Ref<eng::Text> status;            // where progress is kept, and whether it stays
    eng::Ref<eng::Text> message;           // what the last export or import did
    eng::Ref<eng::GameObject> pasteButton; // shown where a code can be pasted

    void onEnable() override;
    void ExportProgress();
    void ImportProgress(); // a file
    void PasteProgress();  // a code the player pastes
    // Replaces the store with the code's values between this scene and its rebuild, or says
    // why not and changes nothing.
    void importCode(const std::string& text);

private:
    // Shows the text table's `key` in `where`, its "{}" replaced by `detail`.
    void say(std::string_view key, std::string_view detail, const eng::Ref<eng::Text>& where);
    void request(eng::ProgressPort::Source source);
};
