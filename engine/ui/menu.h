#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/scene.h"

namespace engine {
class Label;
}

namespace engine::ui {

// An item of a Menu: activated (its callback runs with the item as sender) when a touch that
// began on it ends on it.
class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setCallback(Callback callback) { _callback = std::move(callback); }
    // The item's rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

    const char* getTypeName() const override { return "MenuItem"; }
    void describe(PropertyList& properties) const override;

  protected:
    MenuItem() = default;
    bool initWithCallback(Callback callback);

  private:
    Callback _callback;
    bool _selected = false;
    bool _enabled = true;
};

// An item drawn with a normal picture, and optional selected and disabled pictures (any nodes,
// usually sprites); a state without its picture shows the normal one.
class MenuItemSprite : public MenuItem {
  public:
    // Null without a normal picture.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback) {
        return create(normal, selected, nullptr, std::move(callback));
    }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    const char* getTypeName() const override { return "MenuItemSprite"; }

  protected:
    MenuItemSprite() = default;
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

  private:
    void updateImages();
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// A sprite item from picture names: frames of loaded sheets, or else image files.
class MenuItemImage : public MenuItemSprite {
  public:
    // Null when the normal picture (or a named other one) is unknown.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback) {
        return create(normal, selected, {}, std::move(callback));
    }
    const char* getTypeName() const override { return "MenuItemImage"; }

  private:
    MenuItemImage() = default;
};

// A text item.
class MenuItemLabel : public MenuItem {
  public:
    static MenuItemLabel* create(Label* label, Callback callback);
    Label* getLabel() const { return _label; }
    void setEnabled(bool enabled) override;
    std::string getDisplayText() const override;
    const char* getTypeName() const override { return "MenuItemLabel"; }

  private:
    MenuItemLabel() = default;
    bool initWithLabel(Label* label, Callback callback);
    Label* _label = nullptr;
};

// A full-screen layer of items taking its touches one by one: the item under a touch's start is
// selected, follows the finger, and is activated when the touch ends on it. It swallows the
// touches it claims.
class Menu : public Layer {
  public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(Items*... items) {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    const char* getTypeName() const override { return "Menu"; }

  private:
    Menu() = default;
    bool initWithItems(const std::vector<MenuItem*>& items);
    MenuItem* itemForTouch(const Touch* touch) const;

    RefPtr<EventListenerTouchOneByOne> _listener;
    RefPtr<MenuItem> _selected;
    bool _enabled = true;
};

}  // namespace engine::ui
