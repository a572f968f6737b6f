/*
 * Builds the edit box of the account dialogs in one pass, from creation through fonts, colours and
 * length limit to the keyboard settings, and hands it back without adding it to a parent.
 */
#include "game/account/account_input_box.h"

#include "game/core/data/game_options.h"

namespace Galdora {

namespace {

const engine::Color4B kAccountInputBoxPlaceholderColor(127, 127, 127, 255);

}  // namespace

engine::ui::EditBox* createAccountInputBox(const engine::Size& size, int fontSize,
                                           const engine::Color4B& color, int maxLength,
                                           engine::ui::EditBox::InputMode mode,
                                           engine::ui::EditBox::InputFlag flag) {
    auto* box = engine::ui::EditBox::create(size);
    if (!box) {
        return nullptr;
    }
    const std::string& font = GameOptions::getInstance()->getFirstFont();
    box->setFont(font, fontSize);
    // Typed text and placeholder share one font and size, so the text does not jump when typing
    // starts; colour alone tells them apart.
    box->setPlaceholderFont(font, fontSize);
    box->setFontColor(color);
    box->setPlaceholderFontColor(kAccountInputBoxPlaceholderColor);
    box->setMaxLength(maxLength);
    box->setInputMode(mode);
    box->setInputFlag(flag);
    box->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    return box;
}

}  // namespace Galdora
