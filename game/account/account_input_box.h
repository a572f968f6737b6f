#pragma once

#include "engine/base/geometry.h"
#include "engine/ui/edit_box.h"

namespace Galdora {

// The text input box of the account dialogs: the language's font at the size and colour given,
// a grey placeholder, the "done" return key, at most maxLength characters. The caller places it.
// Null when the box cannot be made.
engine::ui::EditBox* createAccountInputBox(const engine::Size& size, int fontSize,
                                           const engine::Color4B& color, int maxLength,
                                           engine::ui::EditBox::InputMode mode,
                                           engine::ui::EditBox::InputFlag flag);

}  // namespace Galdora
