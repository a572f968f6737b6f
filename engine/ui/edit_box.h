#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class EditBox;

class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// A text field. The platform keyboard is not here: a test plays the user with beginEditing,
// typeText and endEditing. Typed text is cut to the maximum length in characters (code
// points); setText from code is not cut and does not fire editBoxTextChanged.
class EditBox : public Widget {
  public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS,
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    // `background` is a sprite-frame name for the box (may be empty).
    static EditBox* create(const Size& size, const std::string& background = {});

    void setText(const std::string& text) { _text = text; }
    const std::string& getText() const { return _text; }
    void setFontName(const std::string& name) { _fontName = name; }
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(int size) { _fontSize = size; }
    int getFontSize() const { return _fontSize; }
    void setFont(const std::string& name, int size) { setFontName(name), setFontSize(size); }
    void setFontColor(const Color4B& color) { _fontColor = color; }
    const Color4B& getFontColor() const { return _fontColor; }
    void setPlaceHolder(const std::string& text) { _placeholder = text; }
    const std::string& getPlaceHolder() const { return _placeholder; }
    void setPlaceholderFont(const std::string& name, int size) {
        _placeholderFontName = name;
        _placeholderFontSize = size;
    }
    void setPlaceholderFontName(const std::string& name) { _placeholderFontName = name; }
    void setPlaceholderFontSize(int size) { _placeholderFontSize = size; }
    void setPlaceholderFontColor(const Color4B& color) { _placeholderColor = color; }
    const Color4B& getPlaceholderFontColor() const { return _placeholderColor; }
    // Negative: no limit.
    void setMaxLength(int length) { _maxLength = length; }
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag) { _inputFlag = flag; }
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }
    const std::string& getBackground() const { return _background; }
    bool isEditing() const { return _editing; }

    // The user's side. A tap on an enabled box begins editing too.
    void beginEditing();
    // Replaces the text as if typed (cut to the maximum length) and reports the change.
    void typeText(const std::string& text);
    // Ends editing; with `pressedReturn` the return key is reported after the end.
    void endEditing(bool pressedReturn = true);

    std::string getDisplayText() const override { return _text; }
    const char* getTypeName() const override { return "EditBox"; }
    void describe(PropertyList& properties) const override;

  private:
    EditBox() = default;
    bool initWithSize(const Size& size, const std::string& background);

    std::string _text;
    std::string _fontName;
    int _fontSize = 20;
    Color4B _fontColor = Color4B::WHITE;
    std::string _placeholder;
    std::string _placeholderFontName;
    int _placeholderFontSize = 20;
    Color4B _placeholderColor = Color4B(127, 127, 127, 255);
    int _maxLength = -1;
    InputMode _inputMode = InputMode::ANY;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* _delegate = nullptr;
    std::string _background;
    bool _editing = false;
};

}  // namespace engine::ui
