/*
 * Fills a hint's header and body from a random pick and, separately, fades a text in, holds it and
 * fades it out. The fade is a chain of two routines: the first starts the second after the hold,
 * and both step by the frame's game time, so their length does not hang on the frame rate.
 */
#include "interface/gui_hints.hpp"

#include "interface/translate_text.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"

void GUIHints::start() {
    // Stored before the call, because HintArchive numbers the header from hintPicked and not from
    // its argument.
    hintPicked = world().random().range(0, static_cast<int>(hintArchive.size()));
    HintArchive(hintPicked);
}

void GUIHints::HintArchive(int index) {
    // The index must fit both lists: hintArchive's length bounds the pick, but the texts come from
    // hints, which may be shorter.
    if (index < 0 || index >= static_cast<int>(hintArchive.size()) ||
        index >= static_cast<int>(hints.size()))
        return;
    const HintText& hint = hints[static_cast<std::size_t>(index)];
    // Counted from 1, so a hintPicked of 0 reads "Hint 1" before the title.
    const std::string number = std::to_string(hintPicked + 1);
    if (eng::GameObject* header = hintHeader.get())
        if (auto* pair = header->getComponent<TranslateText>())
            pair->set(englishPrefix + number + hint.englishTitle,
                      frenchPrefix + number + hint.frenchTitle);
    if (eng::GameObject* body = hintBody.get())
        if (auto* pair = body->getComponent<TranslateText>())
            pair->set(hint.englishBody, hint.frenchBody);
}

void GUIFadeInOut::start() {
    fadeInObj = getComponent<eng::Text>();
    if (eng::Text* text = fadeInObj.get())
        text->text = textString;
}

void GUIFadeInOut::CallFadeObject() {
    startRoutine(FadeTextToFullAlpha());
}

eng::Routine GUIFadeInOut::FadeTextToFullAlpha() {
    if (fadeInObj.get() == nullptr)
        co_return;
    fadeInObj.get()->color.a = 0.0f;
    // Not clamped: the last step may leave the alpha a little above 1.
    while (eng::Text* text = fadeInObj.get()) {
        if (text->color.a >= 1.0f)
            break;
        // With a fadeTime of 0.5, a frame of 0.125 s adds 0.25, so four such frames reach full
        // alpha.
        text->color.a += world().time().deltaTime / fadeTime;
        co_await eng::nextFrame();
    }
    co_await eng::waitSeconds(waitForSec);
    startRoutine(FadeTextToZeroAlpha());
}

eng::Routine GUIFadeInOut::FadeTextToZeroAlpha() {
    if (fadeInObj.get() == nullptr)
        co_return;
    fadeInObj.get()->color.a = 1.0f;
    while (eng::Text* text = fadeInObj.get()) {
        // Not clamped either: the last step may leave the alpha a little below 0.
        if (text->color.a <= 0.0f)
            break;
        text->color.a -= world().time().deltaTime / fadeTime;
        co_await eng::nextFrame();
    }
}
