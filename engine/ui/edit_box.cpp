/*
 * Plays the user's side of a text field: beginEditing opens a session, typeText replaces the text,
 * and endEditing closes the session. The _editing flag makes the begin and end reports come once
 * per session, and the delegate, which may be null, hears of them. A disabled box ignores taps and
 * typing, but an open session can still be ended.
 */
#include "engine/ui/edit_box.h"

#include "engine/base/utf.h"

namespace engine::ui {

EditBox* EditBox::create(const Size& size, const std::string& background) {
    return createRef(new EditBox(), [&](EditBox* e) { return e->initWithSize(size, background); });
}

bool EditBox::initWithSize(const Size& size, const std::string& background) {
    if (!Widget::init()) {
        return false;
    }
    setContentSize(size);
    _background = background;
    setTouchEnabled(true);
    addClickEventListener([this](Ref*) { beginEditing(); });
    return true;
}

void EditBox::beginEditing() {
    if (_editing || !isEnabled()) {
        return;
    }
    _editing = true;
    if (_delegate) {
        _delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::typeText(const std::string& text) {
    if (!isEnabled()) {
        return;
    }
    beginEditing();
    std::string typed = text;
    if (_maxLength >= 0) {
        typed = utf8Prefix(text, static_cast<size_t>(_maxLength));
    }
    // Compared after the cut: with a maximum of 3 and "abc" held, typing "abcd" is no change and
    // reports nothing.
    if (typed == _text) {
        return;
    }
    _text = typed;
    if (_delegate) {
        RefPtr<EditBox> self(this);
        _delegate->editBoxTextChanged(this, _text);
    }
}

void EditBox::endEditing(bool pressedReturn) {
    if (!_editing) {
        return;
    }
    // Cleared before the delegate runs, so a nested endEditing returns at once.
    _editing = false;
    if (_delegate) {
        // Keeps the box alive through both calls, as the first may release it.
        RefPtr<EditBox> self(this);
        _delegate->editBoxEditingDidEnd(this);
        // Tested again because the end report may have cleared the delegate.
        if (pressedReturn && _delegate) {
            _delegate->editBoxReturn(this);
        }
    }
}

void EditBox::describe(PropertyList& properties) const {
    Widget::describe(properties);
    properties.emplace_back("text", _inputFlag == InputFlag::PASSWORD
                                        ? std::string(utf8CodePointCount(_text), '*')
                                        : _text);
    if (!_placeholder.empty()) {
        properties.emplace_back("placeholder", _placeholder);
    }
    if (_maxLength >= 0) {
        properties.emplace_back("max", std::to_string(_maxLength));
    }
}

}  // namespace engine::ui
